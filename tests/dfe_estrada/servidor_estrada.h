#pragma once
// The demonstration station with its PDV server running as the program itself (/SQLSERVER in the
// NFC-e mode), the simulated tax authority and the transmitter program beside it, and the
// station's requests written into the queue as a station writes them.
#include "common/arquivos_opcoes.h"
#include "common/campos.h"
#include "common/config_ini.h"
#include "common/escala_janelas.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/spooler/config_spooler.h"
#include "dfe_estrada/estrada_teste.h"
#include "server/estado_servidor.h"
#include "support/portas_teste.h"

#include <QDirIterator>
#include <QHostInfo>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

#include <chrono>
#include <future>

namespace EstradaTeste {

inline int PortaLivreEstrada() {
    const quint16 porta = PortaLivreForaDasEfemeras();
    return porta != 0 ? porta : 7466;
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

// The road's windows (the authority's answer window, the passes' gaps, the transmitter's time
// limits) at 1/12 of a real station's, each still above the work it waits for.
inline constexpr int EscalaJanelasEstrada = 12;
inline QString EscalaAdotadaEstrada() {
    return QStringLiteral("Janelas do spooler na escala de teste 1/%1").arg(EscalaJanelasEstrada);
}
inline QString LogsSistemaEstrada(const QString& pasta) {
    QString texto;
    const QDir d(pasta + QStringLiteral("LOG/PDV"));
    for (const QString& nome : d.entryList({QStringLiteral("SYSTEM*")}, QDir::Files)) {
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
        // This station's documents are issued in series 1 by the server's machine: started without
        // /IP, the server goes by the computer's own name.
        QStringList registros;
        for (const QString& maquina : {QString::fromLatin1(Spooler), QHostInfo::localHostName()})
            registros << QStringLiteral("SPOOLER=") +
                             JunteCamposDelimitadosLista(DelimitadorCampos, {maquina, QStringLiteral("1")});
        for (const char* nome : {"WC6169070.PEMU", "WC6169081.PEMU"})
            ASSERT_TRUE(GraveArquivoOpcoes(QString::fromLatin1(nome), frmMain().PastaDados + QLatin1String(nome), registros));
        QStringList config;
        CarregueConfigINI(config);
        GraveINI(QStringLiteral("PDV Server"), QStringLiteral("HostsInternet"), QStringLiteral("127.0.0.1"), config);
        // The issuer the certificate names, where the server's documents and services take it from.
        GraveINI(QStringLiteral("Dados da Empresa"), QStringLiteral("CNPJ"), QStringLiteral("12345678000195"), config);
        GraveINI(QStringLiteral("Dados da Empresa"), QStringLiteral("UF"), QStringLiteral("SP"), config);
        ASSERT_TRUE(SalveConfigINI(config));
        // This process's till counts its waits at the scale of the server it talks to, as a till
        // of such a station would.
        qputenv("PDV_ESCALA_JANELAS_TESTE", QByteArray::number(EscalaJanelasEstrada));
        ASSERT_EQ(AdoteEscalaJanelasTeste(), EscalaJanelasEstrada);
    }
    static void TearDownTestSuite() {
        qunsetenv("PDV_ESCALA_JANELAS_TESTE");
        DefinaEscalaJanelas(1);
        configSpooler() = ConfigSpooler();
        estadoServidor().IntervaloFilaContingencia = EstadoServidor().IntervaloFilaContingencia;
        Estacao::TearDownTestSuite();
    }
    void SetUp() override {
        Estacao::SetUp();
        inicieServidor();
    }
    void TearDown() override { pareServidor(); }

    // Starts the server and waits for its start to be logged (the log keeps earlier starts).
    void inicieServidor() {
        const int inicios = LogsServidorEstrada(pasta()).count(QLatin1String("Servidor iniciado"));
        const int escalas = LogsSistemaEstrada(pasta()).count(EscalaAdotadaEstrada());
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.remove(QStringLiteral("FIREBIRD"));  // the server takes the station's own engine
        // The road's windows at the tests' scale, in the server and the transmitters it starts.
        ambiente.insert(QStringLiteral("PDV_ESCALA_JANELAS_TESTE"), QString::number(EscalaJanelasEstrada));
        ASSERT_NE(DeemPortaPOSLivre(dir_->path()), 0);
        servidor_.setProcessEnvironment(ambiente);
        servidor_.setProcessChannelMode(QProcess::MergedChannels);
        servidor_.start(QStringLiteral(PDV_PROGRAMA),
                        {dir_->path(), QStringLiteral("/SQLSERVER"), QStringLiteral("/NFCE:") + QString::fromLatin1(Spooler),
                         QStringLiteral("/TCP:%1").arg(PortaLivreEstrada())});
        ASSERT_TRUE(servidor_.waitForStarted(5000));
        const bool iniciou =
            EspereAte([&] { return LogsServidorEstrada(pasta()).count(QLatin1String("Servidor iniciado")) > inicios; }, 60000);
        ASSERT_TRUE(iniciou) << servidor_.readAll().toStdString() << pilhasServidor().toStdString();
        // A station of the test environment takes the scale: the server says so before it serves.
        ASSERT_TRUE(EspereAte([&] { return LogsSistemaEstrada(pasta()).count(EscalaAdotadaEstrada()) > escalas; }, 60000))
            << LogsSistemaEstrada(pasta()).right(2000).toStdString();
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
    // SIGKILL: the transmitter it started dies with it. The embedded engine's process-shared
    // mutexes (the lock table of each database) are not robust: a process killed while it holds
    // one leaves every other process on that database waiting for ever. So the server is stopped
    // first, and killed only once a fresh attachment to each of the station's databases goes
    // through beside it (the stopped server holds none of those mutexes); otherwise it runs on a
    // moment and is stopped again.
    void mateServidor() {
        const pid_t pid = pid_t(servidor_.processId());
        for (int tentativa = 0;; ++tentativa) {
            ::kill(pid, SIGSTOP);
            esperePararServidor(pid);
            auto sondagem = std::async(std::launch::async, [] { return bancosAtendem(); });
            if (sondagem.wait_for(std::chrono::milliseconds(500)) == std::future_status::ready || tentativa >= 100) {
                ::kill(pid, SIGKILL);
                break;
            }
            ::kill(pid, SIGCONT);
            sondagem.wait();
            QThread::msleep(3);
        }
        ASSERT_TRUE(servidor_.waitForFinished(10000));
    }
    static void esperePararServidor(pid_t pid) {
        for (int i = 0; i < 500; ++i) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly)) return;
            const QByteArray linha = stat.readAll();
            const qsizetype fim = linha.lastIndexOf(')');
            if (fim < 0 || linha.mid(fim + 2, 1) == "T" || linha.mid(fim + 2, 1) == "t") return;
            QThread::msleep(1);
        }
    }
    // A fresh attachment to each database of the station, each with a read.
    static bool bancosAtendem() {
        QDirIterator it(pasta(), {QStringLiteral("*.FDB")}, QDir::Files, QDirIterator::Subdirectories);
        bool ok = true;
        while (it.hasNext()) {
            Conexao c;
            c.BancoDados = it.next();
            if (!c.conecte()) continue;
            Consulta q(&c);
            q.definaSQL(QStringLiteral("select 1 from RDB$DATABASE"));
            ok = q.abra() && ok;
            q.feche();
            c.desconecte();
        }
        return ok;
    }
    void pareServidor() {
        if (servidor_.state() == QProcess::NotRunning) return;
        servidor_.terminate();
        if (!servidor_.waitForFinished(15000)) {
            servidor_.kill();
            servidor_.waitForFinished(5000);
        }
    }
    // This test's till as an NFC-e till whose documents go to this server, series 1, with no
    // test-environment notice at each closing.
    static void sejaCaixaNFCe() {
        EstadoMain& m = frmMain();
        m.TipoDFe = TipoDFe::NFCe;
        m.MaquinaEmissoraDFe = spooler();
        ConfiguracaoDFe& c = configDFe();
        c.DFeSerie = 1;
        c.DFeAmbiente = 1;
        c.NFCeAmbiente = 0;
    }
    // The spooler serves the rows that carry the name of the machine it runs on (the name after
    // /NFCE: is the stations' emitting machine, which must have at least 4 characters).
    static QString spooler() { return QHostInfo::localHostName(); }

    // A request as a station queues it: the document with the number and key placeholders the
    // spooler fills in, status 0.
    int32_t requisite(int tipoEmissao = 1, int32_t cupom = 0) {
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
            "SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, TP_AMB, TP_EMIS, XML_PEDIDO, SYNC_NOTA_SEGURA) values (:ID, :CUPOM, 65, "
            "1, 0, :SPOOLER, 'PDV01', current_timestamp, 2, :TPEMIS, :XML, current_timestamp)"));
        q->parametro(QStringLiteral("ID"), id);
        q->parametro(QStringLiteral("CUPOM"), cupom > 0 ? ValorSQL(cupom) : ValorSQL());
        q->parametro(QStringLiteral("SPOOLER"), spooler());
        q->parametro(QStringLiteral("TPEMIS"), tipoEmissao);
        q->parametro(QStringLiteral("XML"), xml);
        EXPECT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
        return id;
    }
    int espereFinal(int32_t id, int limiteMs = 60000) {
        EspereAte([&] { return StatusDFe::final(status(id)); }, limiteMs);
        return status(id);
    }
    // A sale's temporary coupon as the sale closing leaves it while its document is asked for.
    int32_t crieVenda() {
        const int32_t cupom = celula(QStringLiteral("select gen_id(CUPOM_G1, 1) from RDB$DATABASE")).toInt();
        EXPECT_TRUE(rode(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, SERVER_FLUSH, NUMERO_COO, NUMERO_CCF, CLIENTE_COD, "
                                        "CLIENTE_CODPEMU, TOTAL) values (%1, -1, -1, -65, 0, 0, 8)")
                             .arg(cupom)));
        return cupom;
    }
    // The number the next document of series 1 takes from the generator.
    int proximoNumero() {
        const QString atual = celula(QStringLiteral("select gen_id(DFE_NUMERONF_001_G2, 0) from RDB$DATABASE"));
        return atual.isEmpty() ? 1 : atual.toInt() + 1;
    }

    QProcess servidor_;
};

}  // namespace EstradaTeste
