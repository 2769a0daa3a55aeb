// The PDV server killed (SIGKILL) in the middle of its passes and started again: every document
// ends issued once under its one number, or failed with a clear status and nothing at the
// authority; none is issued twice and no number goes to two documents.
#include "dfe_estrada/servidor_estrada.h"

#include "dfe/fila/documentos_venda_dfe.h"
#include "dfe/fila/espera_dfe.h"
#include "dfe/fila/recuperacao_dfe.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <QThread>

#include <algorithm>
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
    // (The time-out pass, every minute, consults the authority about a send left unanswered.)
    for (int32_t id : ids)
        EXPECT_TRUE(Espere([&] { return StatusDFe::final(status(id)) && status(id) != StatusDFe::TimeOut; }, 150000))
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

namespace {

// A sale as its till sees it: the coupons it used (a till started again closes the sale anew
// under another one), its last request, and whether its till dies with the kill.
struct VendaQueda {
    const char* estado;
    const char* morre;  // "servidor", "caixa", "ambos"
    QList<int32_t> cupons;
    int32_t id = 0;
};

bool doCaixa(const VendaQueda& v) { return QLatin1String(v.morre) != QLatin1String("servidor"); }
bool doServidor(const VendaQueda& v) { return QLatin1String(v.morre) != QLatin1String("caixa"); }

}  // namespace

TEST_F(EstradaServidor, ServerTillOrBothKilledAtEachStateEveryAuthorisedDocumentIsOnOneKeptSaleOrCancelled) {
    EstadoMain& m = frmMain();
    m.TipoDFe = TipoDFe::NFCe;
    const auto numerado = [&](int32_t id) { return dados(id).NUMERONF > 0; };
    const auto naSefazJa = [&](int32_t id) {
        const QString chave = dados(id).CHAVE_ACESSO;
        return chave.size() == 44 && naSefaz(chave).first != 0;
    };
    struct Estado {
        const char* nome;
        bool segurarNaSefaz;
        std::function<bool(int32_t)> chegou;
    };
    const Estado estados[] = {
        {"queued", false, [](int32_t) { return true; }},
        {"numbered", false, numerado},
        {"sent", true, [&](int32_t id) { return status(id) == StatusDFe::Emitindo; }},
        {"held by the authority", true, naSefazJa},
        {"answered", false, [&](int32_t id) { return StatusDFe::final(status(id)); }},
    };
    std::vector<VendaQueda> vendas;
    for (const Estado& e : estados)
        for (const char* morre : {"servidor", "caixa", "ambos"}) vendas.push_back(VendaQueda{e.nome, morre, {}, 0});
    for (VendaQueda& v : vendas) {
        SCOPED_TRACE(std::string(v.estado) + " / " + v.morre);
        const Estado& e = *std::find_if(std::begin(estados), std::end(estados),
                                        [&](const Estado& x) { return QLatin1String(x.nome) == QLatin1String(v.estado); });
        const int proximo = proximoNumero();
        QString roteiro;
        if (e.segurarNaSefaz)
            for (int n = proximo; n < proximo + 4; ++n) roteiro += QStringLiteral("nfce %1 atraso 8\n").arg(n);
        sefaz().roteiro(roteiro.toUtf8());
        const bool fila = QLatin1String(v.estado) == QLatin1String("queued");
        // Queued: the server dies before any pass takes the request.
        if (fila && doServidor(v)) mateServidor();
        v.cupons << crieVenda();
        v.id = requisite(1, v.cupons.last());
        ASSERT_TRUE(DFe_GraveTerceiraPerna(v.id));
        if (!fila) {
            QElapsedTimer espera;
            espera.start();
            while (!e.chegou(v.id) && espera.elapsed() < 60000) QThread::msleep(2);
            ASSERT_TRUE(e.chegou(v.id)) << v.id << ' ' << status(v.id);
            if (doServidor(v)) mateServidor();
        }
        sefaz().roteiro({});
        if (doServidor(v)) inicieServidor();
    }

    // Each till goes on as the sale closing does: a live one waits for its document, takes it
    // when issued, otherwise gives it up and asks again once the earlier one is known; a till
    // started again settles its mark and closes the sale anew under a new coupon.
    const auto confirme = [&](VendaQueda& v, int32_t id) {
        const int32_t numero = dados(id).NUMERONF;
        EXPECT_TRUE(rode(QStringLiteral("update CUPOM_MAIN set NUMERO_COO = %1, SERVER_FLUSH = 0 where INDEXFIELD = %2")
                             .arg(numero)
                             .arg(v.cupons.last())));
        DFe_LimpeTerceiraPerna();
    };
    std::vector<bool> mantidas(vendas.size(), false);
    for (VendaQueda& v : vendas) {
        if (!doCaixa(v)) continue;
        SCOPED_TRACE(std::string(v.estado) + " / " + v.morre);
        ASSERT_TRUE(DFe_GraveTerceiraPerna(v.id));
        ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(true));
        v.cupons << crieVenda();
        v.id = requisite(1, v.cupons.last());
    }
    for (int rodada = 0; rodada < 4; ++rodada) {
        std::vector<size_t> desistidas;
        for (size_t i = 0; i < vendas.size(); ++i) {
            if (mantidas[i]) continue;
            VendaQueda& v = vendas[i];
            SCOPED_TRACE(std::string(v.estado) + " / " + v.morre);
            EsperaDocumentoDFe espera(TipoDFe::NFCe, {}, [](int ms) { QTest::qWait(ms); });
            espera.servidorAtende = {};
            const EsperaDocumentoDFe::Resultado r = espera.aguarde(v.id);
            const LeituraEsperaDFe l = espera.leitura();
            if (r == EsperaDocumentoDFe::Resultado::Emitido) {
                DocumentoAnteriorVendaDFe d;
                d.id = v.id;
                d.dono = l.dono;
                if (l.dono.isEmpty() || DFe_AssumaDocumentoDaVenda(d, v.cupons.last())) {
                    confirme(v, v.id);
                    mantidas[i] = true;
                    continue;
                }
            }
            ASSERT_TRUE(DFe_GraveTerceiraPerna(v.id));
            ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(false));
            DFe_MoveCupomParaTimeOut(v.cupons.last(), l.status);
            desistidas.push_back(i);
        }
        if (desistidas.empty()) break;
        // Before another number for a sale: its earlier document, known (the time-out pass
        // consults it).
        ASSERT_TRUE(Espere(
            [&] {
                for (size_t i : desistidas) {
                    DocumentoAnteriorVendaDFe anterior;
                    if (DFe_SituacaoAnteriorDaVenda(vendas[i].cupons.last(), TipoDFe::NFCe, 0, anterior) ==
                        SituacaoAnteriorVendaDFe::Desconhecido)
                        return false;
                }
                return true;
            },
            180000));
        for (size_t i : desistidas) {
            VendaQueda& v = vendas[i];
            DocumentoAnteriorVendaDFe anterior;
            if (DFe_SituacaoAnteriorDaVenda(v.cupons.last(), TipoDFe::NFCe, 0, anterior) ==
                    SituacaoAnteriorVendaDFe::Autorizado &&
                DFe_AssumaDocumentoDaVenda(anterior, v.cupons.last())) {
                confirme(v, anterior.id);
                mantidas[i] = true;
                continue;
            }
            v.id = requisite(1, v.cupons.last());
        }
    }
    for (size_t i = 0; i < vendas.size(); ++i) EXPECT_TRUE(mantidas[i]) << vendas[i].estado << " / " << vendas[i].morre;

    // Documents authorised after their tills gave up on them are cancelled by the spooler's
    // time-out pass (every minute): wait until none is left without its cancellation.
    QStringList ids;
    for (const VendaQueda& v : vendas)
        for (int32_t c : v.cupons) ids << QString::number(c);
    const QString cupons = ids.join(u',');
    const auto pendentes = [&] {
        return celula(QStringLiteral(
                          "select count(*) from DFE_MAIN D where D.MODELO = 65 and (D.INDEXFIELD_CUPOM_MAIN in (%1) or "
                          "D.INDEXFIELD_CUPOM_MAIN_TIMEOUT in (%1)) and "
                          "(D.STATUS in (0, 10, 11, 901) or (D.STATUS in (1000, 1001, 1002) and D.TIMEOUT_OWNER is not null "
                          "and not exists (select 1 from DFE_MAIN C where C.INDEXFIELD_DFE_CANCELAMENTO = D.INDEXFIELD "
                          "and C.STATUS in (1009, 91009)))) and D.SOLICITACAO_ESTACAO = 'PDV01'")
                          .arg(cupons))
            .toInt();
    };
    EXPECT_TRUE(Espere([&] { return pendentes() == 0; }, 240000)) << pendentes();

    // The authority's record against the station's rows: every key of these sales it holds as
    // authorised (and not cancelled) is on exactly one kept sale, and each sale has exactly one.
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select D.INDEXFIELD, D.CHAVE_ACESSO, D.NUMERONF, coalesce(D.INDEXFIELD_CUPOM_MAIN, "
                                "D.INDEXFIELD_CUPOM_MAIN_TIMEOUT, 0) as CUPOM from DFE_MAIN D where D.MODELO = 65 and "
                                "D.CHAVE_ACESSO is not null and coalesce(D.INDEXFIELD_CUPOM_MAIN, D.INDEXFIELD_CUPOM_MAIN_TIMEOUT, 0) in (%1)")
                     .arg(cupons));
    ASSERT_TRUE(BD().FB_OpenQuery(*q));
    QMap<QString, QSet<int32_t>> cuponsDaChave;
    for (; !q->eof(); q->proximo()) {
        const QString chave = q->campo(QStringLiteral("CHAVE_ACESSO")).texto().trimmed();
        const int32_t cupom = q->campo(QStringLiteral("CUPOM")).inteiro();
        const QString mantido = celula(QStringLiteral("select count(*) from CUPOM_MAIN where INDEXFIELD = %1 and "
                                                      "NUMERO_COO = %2 and SERVER_FLUSH >= 0")
                                           .arg(cupom)
                                           .arg(q->campo(QStringLiteral("NUMERONF")).inteiro()));
        if (mantido.toInt() > 0) cuponsDaChave[chave].insert(cupom);
        else cuponsDaChave[chave];
    }
    q->feche();
    t->confirme();
    QMap<int32_t, int> chavesDoCupom;
    for (auto it = cuponsDaChave.cbegin(); it != cuponsDaChave.cend(); ++it) {
        if (!autorizadoNaSefaz(it.key())) continue;
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << " authorised with no kept sale and no cancellation";
        for (int32_t c : it.value()) ++chavesDoCupom[c];
    }
    for (const VendaQueda& v : vendas) {
        int autorizadas = 0;
        for (int32_t c : v.cupons) autorizadas += chavesDoCupom.value(c);
        EXPECT_EQ(autorizadas, 1) << v.estado << " / " << v.morre;
    }
}
