// An NFC-e from the station's request to status 1000 on the loopback, all our own steps in one
// process: the station's request (the trigger to the PDV server, the unconfirmed-issue mark, the
// row), the spooler's on-line pass (number, key, signature, schema check, status 11), the
// transmitter's work (configuration, certificate, the SOAP request over HTTPS with the client
// certificate, the outcome written into the row) and the station's read of its row. The simulated
// authority answers at once from a thread of its own.
//
// The waits of the polling are not in it and are reported apart: the server's on-line timer (the
// pass runs on its next tick, at most 1 s), the station's read of its row (every 2 s) and the
// start of the transmitter program (measured here: the process up to its command line, beside a
// bare process start). Floors of the same run: the engine's insert and commit of the same row,
// and one status request to the same authority over a new TLS connection.
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "common/estado.h"
#include "common/operador.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"
#include "dfe/certificados_dfe_teste.h"
#include "dfe/externo/certificado_dfe.h"
#include "dfe/externo/configuracao_dfe.h"
#include "dfe/externo/servidores_sefaz.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/simulador/sefaz_simulada.h"
#include "dfe/spooler/config_spooler.h"
#include "dfe/spooler/fila_spooler.h"
#include "dfe/spooler/transmissor_spooler.h"
#include "dfe/transmissor/canal_sefaz.h"
#include "dfe/transmissor/mensagens_sefaz.h"
#include "dfe/transmissor/transmissor.h"
#include "server/links/requisicao_tcp.h"
#include "support/dfe_documento_teste.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <numeric>

namespace dfe_bench {

namespace {

constexpr const char* SpoolerBench = "SERVIDOR01";

// The authority in a thread of its own, as a peer on the loopback.
class SefazEmThread {
public:
    SefazEmThread(const QString& estado, const QString& certificados) {
        thread_.start();
        contexto_.moveToThread(&thread_);
        QMetaObject::invokeMethod(&contexto_, [&] {
            sefaz_ = new SefazSimulada(estado, certificados, PastaEsquemasDFe());
            QString erro;
            if (sefaz_->inicie(0, erro)) porta_ = sefaz_->porta();
        }, Qt::BlockingQueuedConnection);
    }
    ~SefazEmThread() {
        QMetaObject::invokeMethod(&contexto_, [this] {
            sefaz_->pare();
            delete sefaz_;
        }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    quint16 porta() const { return porta_; }

private:
    QThread thread_;
    QObject contexto_;
    SefazSimulada* sefaz_ = nullptr;
    quint16 porta_ = 0;
};

// The PDV server's trigger listener: takes the station's pokes and drops them (the pass they ask
// for is run by the bench itself).
class GatilhoMudo {
public:
    GatilhoMudo() {
        servidor_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor_, &QTcpServer::newConnection, &servidor_, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection()) {
                QObject::connect(s, &QIODevice::readyRead, s, [s] { s->readAll(); });
                QObject::connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        configRequisicoesTCP().ServidorTCPHabilitado = true;
        const int porta = servidor_.serverPort();
        configRequisicoesTCP().leiaPorta = [porta](const QString&) { return QString::number(porta); };
    }
    ~GatilhoMudo() { configRequisicoesTCP() = ConfigRequisicoesTCP(); }

private:
    QTcpServer servidor_;
};

// The transmitter's work in this process, timed, instead of the program's start.
class TransmissorNoProcesso final : public TransmissorDFe {
public:
    bool Dispare(const QStringList& argumentos) override {
        ParametrosTransmissor p;
        QString erro;
        if (!InterpreteLinhaTransmissor(argumentos, p, erro)) return false;
        QElapsedTimer t;
        t.start();
        saida = ExecuteTransmissor(p);
        ns += t.nsecsElapsed();
        return true;
    }
    int saida = -1;
    qint64 ns = 0;
};

struct EstacaoDFeBench {
    QTemporaryDir dir;
    std::unique_ptr<SefazEmThread> sefaz;
    QString configuracao, urlStatus, arquivoAC, pedido;
    bool pronta = false;
    QString falha;

    EstacaoDFeBench() {
        const QString certificados = CertificadosTeste::pasta();
        if (certificados.isEmpty()) {
            falha = QStringLiteral("certificados de teste não gerados");
            return;
        }
        const QString pasta = dir.path() + u'/';
        EstadoMain& m = frmMain();
        m.definaPastas(pasta);
        for (const QString& p : {m.PastaPDV, m.PastaDados, m.PastaLog, m.PastaTemp, pasta + "DATA/BD", pasta + "NFCE"})
            QDir().mkpath(p);
        m.NomeMaquina = QString::fromLatin1(SpoolerBench);
        m.MaquinaEmissoraDFe = QString::fromLatin1(SpoolerBench);
        m.ModoDFeAtivo = true;
        m.TipoDFe = TipoDFe::NFCe;
        m.BancoLocal = m.BancoServer = ConfigBancoDados();
        m.BancoLocal.Maquina = QStringLiteral("LOCALHOST");
        m.BancoServer.Path = pasta + "DATA/BD/";
        for (const char* nome : {"PEMUPDV.FDB", "PEMUPDV_SERVER.FDB"}) {
            Conexao c;
            c.BancoDados = pasta + "DATA/BD/" + nome;
            if (!c.crieBanco()) {
                falha = QStringLiteral("banco não criado");
                return;
            }
        }
        if (!BD().FB_IniciarBancoLocal() || !BD().FB_IniciarBancoSERVER() || !TBDVersion::AtualizarEstruturaBD()) {
            falha = QStringLiteral("bancos da estação não iniciados");
            return;
        }
        if (!CertificadosTeste::instale(certificados, pasta) ||
            !QFile::copy(QDir(certificados).filePath(QStringLiteral("ac.pem")), pasta + "CERTIFICADOS/ac-sefaz.pem")) {
            falha = QStringLiteral("certificados não instalados");
            return;
        }
        QDir().mkpath(pasta + "SEFAZ");
        sefaz = std::make_unique<SefazEmThread>(pasta + "SEFAZ", certificados);
        if (sefaz->porta() == 0) {
            falha = QStringLiteral("autoridade simulada não iniciada");
            return;
        }
        QString lista = QStringLiteral("[GERAL]\r\nArquivoAC=CERTIFICADOS/ac-sefaz.pem\r\n[SP]\r\n"
                                       "QRCode=https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode\r\n");
        for (const char* s : {ServicoSefaz::Autorizacao, ServicoSefaz::RetAutorizacao, ServicoSefaz::Consulta,
                              ServicoSefaz::Evento, ServicoSefaz::Inutilizacao, ServicoSefaz::Status})
            lista += QStringLiteral("%1=https://127.0.0.1:%2/ws/%1\r\n").arg(QLatin1String(s)).arg(sefaz->porta());
        QFile f(pasta + "NFCE/nfceServidoresHom.ini");
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(lista.toLatin1());
        f.close();
        urlStatus = QStringLiteral("https://127.0.0.1:%1/ws/%2").arg(sefaz->porta()).arg(QLatin1String(ServicoSefaz::Status));
        arquivoAC = pasta + "CERTIFICADOS/ac-sefaz.pem";
        configuracao = QStringLiteral("Ambiente=2\r\nCNPJ=12345678000195\r\nUF=SP\r\nPinCode=\r\n"
                                      "ArquivoServidoresHom=NFCE\\nfceServidoresHom.ini\r\nTipoCertificado=1\r\n"
                                      "NomeCertificado=%1\r\nCFG_NFCe_Cliente_IdToken=000001\r\n"
                                      "CFG_NFCe_Cliente_CSC=CSC-BENCH\r\nVersaoManual=400\r\n")
                           .arg(QLatin1String(CertificadosTeste::Sujeito));
        servicosSpooler() = ServicosSpooler();
        servicosSpooler().MonteConfiguracao = [this](int, bool) { return configuracao; };
        // The document as the station queues it: number, key and check digit left to the spooler.
        DFeTeste::NFCe n;
        n.numero = 999999999;
        pedido = DFe_MarqueNumeracaoPendente(n.xml(), n.chaveCalculada());
        pronta = true;
    }
    ~EstacaoDFeBench() {
        servicosSpooler() = ServicosSpooler();
        sefaz.reset();
        TBD::libere();
        EstadoMain& m = frmMain();
        m.ModoDFeAtivo = false;
        m.TipoDFe = 0;
        m.MaquinaEmissoraDFe.clear();
        m.BDLocalConectado = m.BDServerConectado = false;
    }
};

double msDe(qint64 ns) { return double(ns) / 1e6; }

void BM_RequisicaoAteEmitido(benchmark::State& state) {
    AplicacaoBench();
    // Its own station, given back when done: the benches that follow run without the document mode.
    EstacaoDFeBench e;
    if (!e.pronta) {
        state.SkipWithError(e.falha.toStdString().c_str());
        return;
    }
    // A failed trigger would ask the operator: none here.
    static OperadorAutomatico operador;
    instaleOperador(&operador);
    GatilhoMudo gatilho;
    TransmissorNoProcesso transmissor;
    instaleTransmissorDFe(&transmissor);
    SpoolerFilaDFe fila;
    std::shared_ptr<const CertificadoA1> certificado;
    QString erro;
    if (!CertificadoA1Guardado(PastaCertificadosDFe(PastaEstacaoDFe()), QString::fromLatin1(CertificadosTeste::Sujeito),
                               QString(), certificado, erro)) {
        instaleTransmissorDFe(nullptr);
        state.SkipWithError(erro.toStdString().c_str());
        return;
    }
    CanalSefazHttps canal(*certificado, e.arquivoAC);
    const QByteArray consulta = EnvelopeSoapSefaz(
        QString::fromLatin1(ServicoSefaz::Status),
        QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                       "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"));
    std::vector<double> totais;
    qint64 pedido = 0, passe = 0, leitura = 0, pisoCommit = 0, pisoTls = 0;
    const qint64 transmissorAntes = transmissor.ns;
    int32_t pisoId = 1000000;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const int32_t id = DFe_Insert(0, TipoDFe::NFCe, 1, e.pedido, 1, 1, relogio().agora(), QStringLiteral("PDV01"),
                                      QString::fromLatin1(SpoolerBench), StatusDFe::Pendente);
        const qint64 tPedido = t.nsecsElapsed();
        const qint64 transmissorInicio = transmissor.ns;
        t.start();
        fila.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        const qint64 tPasse = t.nsecsElapsed() - (transmissor.ns - transmissorInicio);
        t.start();
        DadosDFe d;
        const bool lida = DFe_RetorneDados(id, d);
        const qint64 tLeitura = t.nsecsElapsed();
        if (id <= 0 || !lida || d.STATUS != StatusDFe::Emitido) {
            state.SkipWithError(("documento não emitido: " + QString::number(d.STATUS) + u' ' + d.MENSAGEM_ERRO)
                                    .toStdString()
                                    .c_str());
            break;
        }
        pedido += tPedido;
        passe += tPasse;
        leitura += tLeitura;
        totais.push_back(msDe(tPedido + tPasse + (transmissor.ns - transmissorInicio) + tLeitura));

        // The floors: the same row inserted and committed by the engine alone, and one request
        // over a new TLS connection to the same authority.
        ConsultaPtr q;
        TransacaoPtr tr;
        BD().FB_CriarQueryServer(q, tr);
        q->definaSQL(QStringLiteral(
            "insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, "
            "SOLICITACAO_DATAHORA, TP_AMB, TP_EMIS, XML_PEDIDO) values (:ID, 65, 1, 0, 'PISO', 'PDV01', "
            "current_timestamp, 2, 1, :XML)"));
        q->parametro(QStringLiteral("ID"), ++pisoId);
        q->parametro(QStringLiteral("XML"), e.pedido);
        t.start();
        const bool gravado = BD().FB_EXECSQLPROTECTED_Query(*q, *tr);
        pisoCommit += t.nsecsElapsed();
        t.start();
        const RespostaSefaz r = canal.envie(e.urlStatus, AcaoSoapSefaz(QString::fromLatin1(ServicoSefaz::Status)), consulta, 5000);
        pisoTls += t.nsecsElapsed();
        if (!gravado || r.situacao != RespostaSefaz::Respondida) {
            state.SkipWithError("piso não medido");
            break;
        }
    }
    instaleTransmissorDFe(nullptr);
    if (totais.empty()) return;
    const double vezes = double(totais.size());
    const double total = std::accumulate(totais.begin(), totais.end(), 0.0) / vezes;
    state.counters["alvo_ms"] = 50;
    state.counters["p95_ms"] = PercentilMs(totais, 0.95);
    state.counters["pedido_ms"] = msDe(pedido) / vezes;
    state.counters["fila_ms"] = msDe(passe) / vezes;
    state.counters["transmissor_ms"] = msDe(transmissor.ns - transmissorAntes) / vezes;
    state.counters["leitura_ms"] = msDe(leitura) / vezes;
    state.counters["piso_commit_ms"] = msDe(pisoCommit) / vezes;
    state.counters["piso_tls_ms"] = msDe(pisoTls) / vezes;
    // The waits left out: the next tick of the server's on-line timer and the station's next read.
    state.counters["espera_tick_max_ms"] = 1000;
    state.counters["espera_leitura_max_ms"] = 2000;
    RelateRazao(state, total, msDe(pisoCommit + pisoTls) / vezes);
}
BENCHMARK(BM_RequisicaoAteEmitido)->Iterations(20)->Unit(benchmark::kMillisecond);

// The transmitter program's start, up to its reading of the command line (here one it refuses,
// so that it ends there), beside the start of a program that does nothing.
void BM_PartidaTransmissor(benchmark::State& state) {
    QTemporaryDir pasta;
    const auto rode = [&](const QString& programa, qint64& ns) {
        QProcess p;
        p.setWorkingDirectory(pasta.path());
        QElapsedTimer t;
        t.start();
        p.start(programa, {});
        const bool ok = p.waitForFinished(10000);
        ns += t.nsecsElapsed();
        return ok;
    };
    qint64 transmissor = 0, vazio = 0;
    for (auto _ : state) {
        if (!rode(QStringLiteral(PDV_TRANSMISSOR), transmissor) || !rode(QStringLiteral("/bin/true"), vazio)) {
            state.SkipWithError("programa não terminou");
            return;
        }
    }
    const double vezes = double(state.iterations());
    RelateRazao(state, msDe(transmissor) / vezes, msDe(vazio) / vezes);
}
BENCHMARK(BM_PartidaTransmissor)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace dfe_bench
