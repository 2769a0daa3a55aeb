#pragma once
// The demonstration station with its PDV server running as the program itself (/SQLSERVER in the
// NFC-e mode), the simulated tax authority and the transmitter program beside it, and the
// station's requests written into the queue as a station writes them.
#include "common/config_ini.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "dfe_estrada/estrada_teste.h"

#include <QHostInfo>
#include <QProcess>
#include <QTcpServer>

namespace EstradaTeste {

inline int PortaLivreEstrada() {
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 7466;
}

inline QString LogsServidorEstrada(const QString& pasta) {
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
        // The issuer the certificate names, where the server's documents and services take it from.
        GraveINI(QStringLiteral("Dados da Empresa"), QStringLiteral("CNPJ"), QStringLiteral("12345678000195"), config);
        GraveINI(QStringLiteral("Dados da Empresa"), QStringLiteral("UF"), QStringLiteral("SP"), config);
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
        const bool iniciou =
            Espere([&] { return LogsServidorEstrada(pasta()).count(QLatin1String("Servidor iniciado")) > inicios; }, 60000);
        ASSERT_TRUE(iniciou) << servidor_.readAll().toStdString() << pilhasServidor().toStdString();
    }
    // A start that never ends: where each of the server's threads waits, when gdb is at hand.
    QString pilhasServidor() {
        if (servidor_.state() != QProcess::Running) return QStringLiteral("\nthe server ended");
        QProcess gdb;
        gdb.setProcessChannelMode(QProcess::MergedChannels);
        gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(servidor_.processId()), QStringLiteral("-batch"),
                                          QStringLiteral("-ex"), QStringLiteral("thread apply all bt 25")});
        if (!gdb.waitForFinished(60000)) gdb.kill();
        return QStringLiteral("\n") + QString::fromLocal8Bit(gdb.readAll()).right(20000);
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

}  // namespace EstradaTeste
