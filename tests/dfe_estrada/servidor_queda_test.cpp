// The PDV server killed (SIGKILL) in the middle of its passes and started again: every document
// ends issued once under its one number, or failed with a clear status and nothing at the
// authority; none is issued twice and no number goes to two documents.
#include "dfe_estrada/servidor_estrada.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>

#include <vector>

using namespace EstradaTeste;

TEST_F(EstradaServidor, KilledInItsPassesAndStartedAgainEachDocumentEndsOnceWithOneNumber) {
    // Where the server dies: right after a pass took the request (numbering), once it has its
    // number and is being signed, and once the transmitter it started has the authority holding
    // the request (stored as authorised, the answer still on its way).
    const int primeiro = proximoNumero();
    QString atrasos;
    for (int n = primeiro; n < primeiro + 6; ++n) atrasos += QStringLiteral("nfce %1 atraso 5\n").arg(n);
    struct Parada {
        const char* nome;
        QByteArray roteiro;
        std::function<bool(int32_t)> chegou;
    };
    const Parada paradas[] = {
        {"numbering", {}, [&](int32_t id) { return status(id) != StatusDFe::Pendente; }},
        {"signing", {}, [&](int32_t id) { return dados(id).NUMERONF > 0 || status(id) >= StatusDFe::Emitindo; }},
        {"transmitter started", atrasos.toUtf8(),
         [&](int32_t id) {
             const QString chave = dados(id).CHAVE_ACESSO;
             return chave.size() == 44 && naSefaz(chave).first != 0;
         }},
    };
    std::vector<int32_t> ids;
    for (const Parada& p : paradas) {
        SCOPED_TRACE(p.nome);
        sefaz().roteiro(p.roteiro);
        const int32_t id = requisite();
        ids.push_back(id);
        QElapsedTimer t;
        t.start();
        while (!p.chegou(id) && t.elapsed() < 60000) QThread::msleep(2);
        // Killed elsewhere, the server would not test the step this stage names.
        ASSERT_TRUE(p.chegou(id)) << id << ' ' << status(id) << ' ' << dados(id).MENSAGEM_ERRO.toStdString();
        mateServidor();
        sefaz().roteiro({});
        // A send the dead server left at 11 is declared timed out by the next server once its
        // time limit has passed; the rows are made that old rather than waiting for it.
        ASSERT_TRUE(rode(QStringLiteral("update DFE_MAIN set SPOOLER_DATAHORA_INICIO = dateadd(-600 second to "
                                        "current_timestamp) where STATUS = 11")));
        inicieServidor();
    }
    // Each document ends issued once under its one number, or, when the time limit of its request
    // passed while no server ran, failed with a clear status and nothing at the authority.
    // (The time-out pass, every minute, consults the authority about a send left unanswered; a
    // key it does not know stays held for the answer window, which the server started again
    // counts from its own start: the dead run's counter died with it.)
    for (int32_t id : ids)
        EXPECT_TRUE(EspereAte([&] { return StatusDFe::final(status(id)) && status(id) != StatusDFe::TimeOut; }, 330000))
            << id << ' ' << status(id) << ' ' << dados(id).MENSAGEM_ERRO.toStdString();
    QSet<int> numeros;
    QSet<QString> emitidas;
    for (int32_t id : ids)
        if (status(id) == StatusDFe::Emitido) emitidas.insert(dados(id).CHAVE_ACESSO);
    for (int32_t id : ids) {
        const DadosDFe d = dados(id);
        if (d.STATUS != StatusDFe::Emitido) {
            EXPECT_TRUE(d.STATUS == StatusDFe::SemRespostaServidor || d.STATUS == StatusDFe::RejeitadoNaoConsumida)
                << id << ' ' << d.STATUS << ' ' << d.MENSAGEM_ERRO.toStdString();
            // Its number, never consumed, may have gone to a later document (the same key here).
            EXPECT_TRUE(naSefaz(d.CHAVE_ACESSO).first == 0 || emitidas.contains(d.CHAVE_ACESSO)) << id;
            continue;
        }
        EXPECT_GT(d.NUMERONF, 0);
        EXPECT_FALSE(numeros.contains(d.NUMERONF)) << d.NUMERONF;
        numeros.insert(d.NUMERONF);
        EXPECT_EQ(d.CHAVE_ACESSO.mid(25, 9).toInt(), d.NUMERONF);
        EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, naSefaz(d.CHAVE_ACESSO).second);
        EXPECT_EQ(documentosNaSefaz(1, d.NUMERONF), 1) << d.NUMERONF;
    }
    // The authority authorised the last one before its server died: found by the consultation.
    EXPECT_EQ(status(ids.back()), StatusDFe::Emitido) << dados(ids.back()).MENSAGEM_ERRO.toStdString();
}
