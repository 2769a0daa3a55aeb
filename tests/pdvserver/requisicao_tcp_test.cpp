// The till's side of the TCP requests on real loopback sockets: what it sends, where, when it
// sends nothing, how it waits and what the operator and the log are told when it fails.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/md5.h"
#include "server/rede_teste.h"
#include "server/links/requisicao_tcp.h"
#include "server/estado_servidor.h"
#include "pdvserver/gatilho_fila.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A peer that keeps what each connection sent and answers it, when told to, on its first read.
class PontaCruaTeste : public QObject {
public:
    explicit PontaCruaTeste(QByteArray resposta = {}) : resposta_(std::move(resposta)) {
        servidor_.listen(QHostAddress::Any, 0);
        QObject::connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection()) {
                recebidos << QByteArray();
                const qsizetype i = recebidos.size() - 1;
                QObject::connect(s, &QIODevice::readyRead, this, [this, s, i] {
                    recebidos[i] += s->readAll();
                    if (!resposta_.isEmpty()) s->write(resposta_);
                });
            }
        });
    }
    int porta() const { return servidor_.serverPort(); }
    QList<QByteArray> recebidos;

private:
    QTcpServer servidor_;
    QByteArray resposta_;
};

class RequisicaoTCPTest : public ::testing::Test {
protected:
    void SetUp() override {
        estadoServidor() = EstadoServidor();
        configRequisicoesTCP() = ConfigRequisicoesTCP();
        configRequisicoesTCP().ServidorTCPHabilitado = true;
        frmMain().NomeMaquina = QStringLiteral("PDV01");
        frmMain().BancoAut.Maquina.clear();
    }
    void TearDown() override { configRequisicoesTCP() = ConfigRequisicoesTCP(); }
    void useAPorta(int porta) {
        configRequisicoesTCP().leiaPorta = [porta](const QString&) { return QString::number(porta); };
    }
    // The next "ATENÇÃO" box is answered Ok; its text is kept.
    void espereAtencao() {
        operador.conduza(TfrmMyTimerDialog::NomeForma, [this](QDialog& d) {
            auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
            EXPECT_EQ(dialogo.logica().titulo(), "ATENÇÃO");
            atencoes << dialogo.logica().mensagem();
            return int(mrOk);
        });
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    QStringList atencoes;
};

TEST_F(RequisicaoTCPTest, DisparoLevaAsLinhasOFromENaoRespondaEOEOF) {
    PontaCruaTeste servidor;
    useAPorta(servidor.porta());
    EXPECT_TRUE(DispareFilaOnLine(10));
    ASSERT_TRUE(AguardeCondicaoTeste([&] { return !servidor.recebidos.isEmpty() && servidor.recebidos[0].endsWith("\r\n"); }, 2000));
    const QByteArray cobertas = "ACTION=DISPARO_FILA_ONLINE\r\nCICLOS=10\r\n*FROM=PDV01\r\n*NAO_RESPONDA\r\n";
    EXPECT_EQ(servidor.recebidos[0], cobertas + "*EOF=" + Md5::deBytes(cobertas) + "\r\n");
    EXPECT_EQ(frmMain().PortaTCPServidor, servidor.porta());
}

TEST_F(RequisicaoTCPTest, ChegaAoGatilhoEVoltaComAResposta) {
    GatilhoFilaEmissao gatilho;
    const int porta = PortaLivreTeste();
    configRequisicoesTCP().gravePorta = [](const QString&, const QString&) { return true; };
    ASSERT_TRUE(gatilho.AbraPortaTCPFilaEmissao(porta));
    useAPorta(porta);
    QString saida = "lixo";
    EXPECT_TRUE(EnvieRequisicaoTCP({"ACTION=DISPARO_FILA_ONLINE", "CICLOS=8"}, 5, saida));
    EXPECT_EQ(saida.toLatin1(), RespostaRequisicaoOK());
    EXPECT_EQ(estadoServidor().CiclosImediatosFilaOnLine, 8);
}

struct CasoMarcadores {
    const char* nome;
    bool habilitado;      // SERVER_TCP.ON at start
    bool desligado;       // SERVER_TCP.OFF now
    int conexoes;
};

class MarcadoresTCPTest : public RequisicaoTCPTest, public ::testing::WithParamInterface<CasoMarcadores> {};

TEST_P(MarcadoresTCPTest, SemMarcadorNadaSaiMasOResultadoESucesso) {
    const CasoMarcadores& c = GetParam();
    if (c.habilitado) estacao.escreva("DATA/SERVER_TCP.ON", "");
    if (c.desligado) estacao.escreva("DATA/SERVER_TCP.OFF", "");
    LeiaMarcadorServidorTCP();
    PontaCruaTeste servidor;
    useAPorta(servidor.porta());
    EXPECT_TRUE(DispareFilaOnLine(0));
    AguardeCondicaoTeste([&] { return servidor.recebidos.size() >= c.conexoes && c.conexoes > 0; }, 500);
    EXPECT_EQ(servidor.recebidos.size(), c.conexoes);
}

INSTANTIATE_TEST_SUITE_P(Casos, MarcadoresTCPTest,
                         ::testing::Values(CasoMarcadores{"SemOn", false, false, 0}, CasoMarcadores{"OnEOff", true, true, 0},
                                           CasoMarcadores{"SoOff", false, true, 0}, CasoMarcadores{"SoOn", true, false, 1}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(PortaServidorTCPTest, ValorInutilizavelDa7464) {
    const std::pair<const char*, int> casos[] = {{"0", 7464},      {"-5", 7464},       {"abc", 7464},  {"", 7464},
                                                 {"7500", 7500},   {" 7465 ", 7465},   {"12.5", 7464}, {"65535", 65535},
                                                 {"65536", 7464},  {"70000", 7464},    {"4294967297", 7464}};
    for (const auto& [valor, porta] : casos) EXPECT_EQ(PortaServidorDoTexto(QString::fromLatin1(valor)), porta) << valor;

    configRequisicoesTCP().NomeEstacao = QStringLiteral("CAIXA2");
    QString estacaoLida;
    configRequisicoesTCP().leiaPorta = [&](const QString& estacao) {
        estacaoLida = estacao;
        return QStringLiteral("-5");
    };
    frmMain().PortaTCPServidor = 1;
    EXPECT_EQ(LeiaPortaServidorTCP(), 7464);
    EXPECT_EQ(frmMain().PortaTCPServidor, 7464);
    EXPECT_EQ(estacaoLida, "CAIXA2");
    configRequisicoesTCP() = ConfigRequisicoesTCP();
}

TEST(DestinoServidorTCPTest, EnderecoOuNomeDaMaquinaDaAutomacao) {
    struct Caso {
        const char* config;
        const char* endereco;
        const char* host;
    };
    for (const Caso& c : {Caso{"", "", "LOCALHOST"}, Caso{"192.168.0.10", "192.168.0.10", ""},
                          Caso{"SERVIDOR", "", "SERVIDOR"}, Caso{"192.168.0.300", "", "192.168.0.300"}}) {
        frmMain().BancoAut.Maquina = QString::fromLatin1(c.config);
        const DestinoTCP d = DestinoServidorTCP(7464);
        EXPECT_EQ(d.endereco, c.endereco) << c.config;
        EXPECT_EQ(d.host, c.host) << c.config;
        EXPECT_EQ(d.entreAspas(), '"' + QString::fromLatin1(c.endereco) + c.host + '"');
    }
    frmMain().BancoAut.Maquina.clear();
}

TEST_F(RequisicaoTCPTest, SemRespostaNoPrazoAvisaERegistraSemASenha) {
    PontaCruaTeste mudo;
    useAPorta(mudo.porta());
    espereAtencao();
    QString saida;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(EnvieRequisicaoTCP({"ACTION=CONSULTA", "SENHA=segredo123"}, 5, saida));
    const qint64 ms = t.elapsed();
    EXPECT_GE(ms, 5000);
    EXPECT_LT(ms, 6500);
    const QString mensagem = "Sem resposta do servidor em \"LOCALHOST:" + QString::number(mudo.porta()) + "\".";
    EXPECT_EQ(saida, mensagem);
    EXPECT_EQ(atencoes, QStringList{"ATENÇÃO - Conexão TCP/IP\r\r" + mensagem});
    const QString log = LogServidorTCPTeste();
    EXPECT_TRUE(log.contains("REQUISICAO: ACTION=CONSULTA\r\nSENHA=***\r\nERRO: " + mensagem)) << log.toStdString();
    EXPECT_FALSE(log.contains("segredo123"));
}

// A server starting again within the connection wait still gets the request.
TEST_F(RequisicaoTCPTest, ServidorQueVoltaDentroDaEsperaRecebe) {
    GatilhoFilaEmissao gatilho;
    configRequisicoesTCP().gravePorta = [](const QString&, const QString&) { return true; };
    const int porta = PortaLivreTeste();
    useAPorta(porta);
    QTimer::singleShot(1200, &gatilho, [&] { gatilho.AbraPortaTCPFilaEmissao(porta); });
    QString saida;
    EXPECT_TRUE(EnvieRequisicaoTCP({"ACTION=DISPARO_FILA_ONLINE", "CICLOS=4"}, 5, saida));
    EXPECT_EQ(saida.toLatin1(), RespostaRequisicaoOK());
    EXPECT_EQ(estadoServidor().CiclosImediatosFilaOnLine, 4);
}

TEST_F(RequisicaoTCPTest, HostRecebeAsLinhasComoSaoEMostraOProgresso) {
    PontaCruaTeste servidor("PEMUPDV_SERVERIMP");
    QList<int> progresso;
    QString saida;
    EXPECT_TRUE(EnvieRequisicaoTCPHost({"Quem é o servidor?"}, 10, saida, "127.0.0.1", servidor.porta(),
                                       [&](int p) { progresso << p; }));
    EXPECT_EQ(saida, "PEMUPDV_SERVERIMP");
    EXPECT_EQ(servidor.recebidos, QList<QByteArray>{"Quem \xe9 o servidor?\r\n"});
    ASSERT_FALSE(progresso.isEmpty());
    EXPECT_TRUE(std::all_of(progresso.begin(), progresso.end(), [](int p) { return p >= 0 && p <= 100; }));
    // No log and no box, whatever happens.
    EXPECT_FALSE(EnvieRequisicaoTCPHost({"x"}, 1, saida, "127.0.0.1", 0));
    EXPECT_EQ(saida.toStdString(), "NÃO foi possível conectar na porta 0 do servidor em \"127.0.0.1\".");
    EXPECT_EQ(LogServidorTCPTeste(), QString());
}

TEST(LinhasTCPTest, LinhasDoTextoComoUmaListaDeTexto) {
    EXPECT_EQ(LinhasDoTexto("a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(LinhasDoTexto("a\r\n\r\n"), QStringList({"a", ""}));
    EXPECT_EQ(LinhasDoTexto(""), QStringList());
    EXPECT_EQ(LinhasParaLog({"Senha_Gerente=1", "PASSWORD=x", "CICLOS=1"}), "Senha_Gerente=***\r\nPASSWORD=***\r\nCICLOS=1\r\n");
}

}  // namespace
