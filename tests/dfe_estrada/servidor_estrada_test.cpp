// The whole road on the demonstration station: a request row written as a station writes it, the
// PDV server's spooler numbering, signing and starting the transmitter program, the simulated
// tax authority answering, and the row ending in its status with the authority's protocol.
#include "common/config_ini.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "dfe_estrada/estrada_teste.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QSet>
#include <QThread>
#include <QProcess>
#include <QTcpServer>

using namespace EstradaTeste;

namespace {

int PortaLivreEstrada() {
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 7466;
}

QString LogsServidorEstrada(const QString& pasta) {
    QString texto;
    const QDir d(pasta + QStringLiteral("LOG/PDV"));
    for (const QString& nome : d.entryList(QDir::Files)) {
        QFile f(d.filePath(nome));
        if (f.open(QIODevice::ReadOnly)) texto += QString::fromLatin1(f.readAll());
    }
    return texto;
}

class EstradaServidor : public Estacao {
protected:
    static void SetUpTestSuite() {
        prepare(true);
        // The back office's NFC-e options name the issuer's certificate; the loopback stands for
        // the internet, so the server works on-line.
        namespace K = ConstantesVerificacao;
        ASSERT_TRUE(SalveListaComControle({QStringLiteral("OP69_Ambiente=2"),
                                           QStringLiteral("OP69_CertificadoDigital_SubjectName=") + QLatin1String(Sujeito),
                                           QStringLiteral("OP69_TipoCertificado=1"), QStringLiteral("Op69_IdToken=000001"),
                                           QStringLiteral("Op69_CSC=CSC-TESTE")},
                                          frmMain().PastaDados + QStringLiteral("WC6169069.PEMU"), K::ListaFiscalP1,
                                          K::ListaFiscalP2));
        QStringList config;
        CarregueConfigINI(config);
        GraveINI(QStringLiteral("PDV Server"), QStringLiteral("HostsInternet"), QStringLiteral("127.0.0.1"), config);
        ASSERT_TRUE(SalveConfigINI(config));
    }
    void SetUp() override {
        Estacao::SetUp();
        inicieServidor();
    }
    void TearDown() override { pareServidor(); }

    // Starts the server and waits for its start to be logged (the log keeps earlier starts).
    void inicieServidor() {
        const int inicios = LogsServidorEstrada(pasta()).count(QLatin1String("Servidor iniciado"));
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.remove(QStringLiteral("FIREBIRD"));  // the server takes the station's own engine
        servidor_.setProcessEnvironment(ambiente);
        servidor_.setProcessChannelMode(QProcess::MergedChannels);
        servidor_.start(QStringLiteral(PDV_PROGRAMA),
                        {dir_->path(), QStringLiteral("/SQLSERVER"), QStringLiteral("/NFCE:") + QString::fromLatin1(Spooler),
                         QStringLiteral("/TCP:%1").arg(PortaLivreEstrada())});
        ASSERT_TRUE(servidor_.waitForStarted(5000));
        ASSERT_TRUE(Espere([&] { return LogsServidorEstrada(pasta()).count(QLatin1String("Servidor iniciado")) > inicios; },
                           60000))
            << servidor_.readAll().toStdString();
    }
    // SIGKILL: the transmitter it started dies with it.
    void mateServidor() {
        ::kill(pid_t(servidor_.processId()), SIGKILL);
        ASSERT_TRUE(servidor_.waitForFinished(10000));
    }
    void pareServidor() {
        if (servidor_.state() == QProcess::NotRunning) return;
        servidor_.terminate();
        if (!servidor_.waitForFinished(15000)) {
            servidor_.kill();
            servidor_.waitForFinished(5000);
        }
    }
    // The spooler serves the rows that carry the name of the machine it runs on (the name after
    // /NFCE: is the stations' emitting machine, which must have at least 4 characters).
    static QString spooler() { return QHostInfo::localHostName(); }

    // A request as a station queues it: the document with the number and key placeholders the
    // spooler fills in, status 0.
    int32_t requisite(int tipoEmissao = 1) {
        const int32_t id = celula(QStringLiteral("select gen_id(DFE_MAIN_G1, 1) from RDB$DATABASE")).toInt();
        DFeTeste::NFCe n;
        n.numero = 999999999;
        n.tipoEmissao = tipoEmissao;
        const QString k = n.chaveCalculada();
        QString xml = n.xml();
        xml.replace(QStringLiteral("<cDV>%1</cDV>").arg(k.right(1)), QStringLiteral("#$[cDV]$#"));
        xml.replace(QStringLiteral("<nNF>999999999</nNF>"), QStringLiteral("<nNF>#$[NUMERONF]$#</nNF>"));
        xml.replace(k, QStringLiteral("[CH]") + k.left(25) + QStringLiteral("#$[NUMERONF]$#") + k.mid(34, 9) +
                           QStringLiteral("[/CH]"));
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "insert into DFE_MAIN (INDEXFIELD, INDEXFIELD_CUPOM_MAIN, MODELO, SERIE, STATUS, NOME_SPOOLER, "
            "SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, TP_AMB, TP_EMIS, XML_PEDIDO, SYNC_NOTA_SEGURA) values (:ID, null, 65, "
            "1, 0, :SPOOLER, 'PDV01', current_timestamp, 2, :TPEMIS, :XML, current_timestamp)"));
        q->parametro(QStringLiteral("ID"), id);
        q->parametro(QStringLiteral("SPOOLER"), spooler());
        q->parametro(QStringLiteral("TPEMIS"), tipoEmissao);
        q->parametro(QStringLiteral("XML"), xml);
        EXPECT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
        return id;
    }
    int espereFinal(int32_t id, int limiteMs = 60000) {
        Espere([&] { return StatusDFe::final(status(id)); }, limiteMs);
        return status(id);
    }
    // The number the next document of series 1 takes from the generator.
    int proximoNumero() {
        const QString atual = celula(QStringLiteral("select gen_id(DFE_NUMERONF_001_G2, 0) from RDB$DATABASE"));
        return atual.isEmpty() ? 1 : atual.toInt() + 1;
    }

    QProcess servidor_;
};

}  // namespace

TEST_F(EstradaServidor, ARequestIsIssuedWithTheAuthoritysProtocol) {
    const int32_t id = requisite();
    const int final = espereFinal(id);
    const DadosDFe d = dados(id);
    ASSERT_EQ(final, StatusDFe::Emitido) << d.MENSAGEM_ERRO.toStdString() << LogsServidorEstrada(pasta()).toStdString();
    EXPECT_GT(d.NUMERONF, 0);
    EXPECT_EQ(d.CHAVE_ACESSO.mid(25, 9).toInt(), d.NUMERONF);
    const auto [cStat, nProt] = naSefaz(d.CHAVE_ACESSO);
    EXPECT_EQ(cStat, 100);
    EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, nProt);
    EXPECT_TRUE(d.XML_RETORNO.contains(QStringLiteral("<nNF>%1</nNF>").arg(d.NUMERONF)));
}

TEST_F(EstradaServidor, ARejectedNumberGoesToTheNextDocumentAndDeniedOnesStaySpent) {
    const int numero = proximoNumero();
    sefaz().roteiro(QStringLiteral("nfce %1 rejeitar 778 Rejeição: Informado NCM inexistente\nnfce %2 denegar 302\n")
                        .arg(numero)
                        .arg(numero + 1)
                        .toUtf8());
    const int32_t rejeitado = requisite();
    EXPECT_EQ(espereFinal(rejeitado), StatusDFe::RejeitadoNaoConsumida) << dados(rejeitado).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(rejeitado).NUMERONF, numero);
    sefaz().roteiro(QStringLiteral("nfce %1 denegar 302\n").arg(numero + 1).toUtf8());
    // The next document takes the number the authority did not consume.
    const int32_t seguinte = requisite();
    EXPECT_EQ(espereFinal(seguinte), StatusDFe::Emitido) << dados(seguinte).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(seguinte).NUMERONF, numero);
    EXPECT_EQ(status(rejeitado), StatusDFe::RejeitadoConsumida);
    const int32_t denegado = requisite();
    EXPECT_EQ(espereFinal(denegado), StatusDFe::UsoDenegado);
    EXPECT_EQ(dados(denegado).NUMERONF, numero + 1);
    const int32_t depois = requisite();
    EXPECT_EQ(espereFinal(depois), StatusDFe::Emitido);
    EXPECT_EQ(dados(depois).NUMERONF, numero + 2);
    for (int n = numero; n <= numero + 2; ++n) EXPECT_EQ(documentosNaSefaz(1, n), 1) << n;
}

TEST_F(EstradaServidor, ContingencyDocumentsAreSentOnceTheAuthorityAnswersAgain) {
    sefaz().roteiro("conexao recusar\n");
    // The station asks for an off-line document after failures of communication.
    const int32_t id = requisite(9);
    EXPECT_EQ(espereFinal(id), StatusDFe::EmitidoContingencia) << dados(id).MENSAGEM_ERRO.toStdString();
    sefaz().roteiro({});
    ASSERT_TRUE(Espere([&] { return status(id) == StatusDFe::ContingenciaTransmitido; }, 150000))
        << status(id) << ' ' << dados(id).MENSAGEM_ERRO.toStdString();
    const DadosDFe d = dados(id);
    EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, naSefaz(d.CHAVE_ACESSO).second);
    EXPECT_EQ(d.CHAVE_ACESSO.mid(34, 1), QStringLiteral("9"));
}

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
        while (!p.chegou(id) && t.elapsed() < 30000) QThread::msleep(2);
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
        Espere([&] { return StatusDFe::final(status(id)) && status(id) != StatusDFe::TimeOut; }, 150000);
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
