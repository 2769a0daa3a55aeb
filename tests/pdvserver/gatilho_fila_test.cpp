// The server's trigger listener on a real loopback socket: the check line, the forced-cycle
// counter, and the frames it drops (with their log line) while it goes on serving.
#include "common/md5.h"
#include "server/rede_teste.h"
#include "server/links/requisicao_tcp.h"
#include "server/estado_servidor.h"
#include "pdvserver/gatilho_fila.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class GatilhoFilaTest : public ::testing::Test {
protected:
    void SetUp() override {
        estadoServidor() = EstadoServidor();
        estadoServidor().ProximaFilaOnLine = Valor::deBruto(999'0000);
        configRequisicoesTCP() = ConfigRequisicoesTCP();
        configRequisicoesTCP().gravePorta = [this](const QString& estacao, const QString& valor) {
            gravadas << estacao + '=' + valor;
            return true;
        };
        frmMain().NomeMaquina = QStringLiteral("PDV01");
        porta = PortaLivreTeste();
        ASSERT_TRUE(gatilho.AbraPortaTCPFilaEmissao(porta));
    }
    void TearDown() override { configRequisicoesTCP() = ConfigRequisicoesTCP(); }

    QByteArray envie(const QByteArray& bytes, int esperaMs = 300) { return TroqueBytesTeste(porta, {bytes}, esperaMs); }
    static QByteArray pedido(const QStringList& linhas, bool responder = true) {
        return MonteRequisicaoTCP(linhas, responder ? 5 : 0, QStringLiteral("PDV01"));
    }
    static QStringList disparo(const QString& ciclos) {
        return {QStringLiteral("ACTION=DISPARO_FILA_ONLINE"), QStringLiteral("CICLOS=") + ciclos};
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    GatilhoFilaEmissao gatilho;
    QStringList gravadas;
    int porta = 0;
};

TEST_F(GatilhoFilaTest, AberturaGravaPortaEMostraRotulo) {
    QStringList rotulos;
    QObject::connect(&gatilho, &GatilhoFilaEmissao::rotuloPorta,
                     [&](const QString& texto, const QColor& cor) { rotulos << texto + ' ' + cor.name(); });
    const int outra = PortaLivreTeste();
    ASSERT_TRUE(gatilho.AbraPortaTCPFilaEmissao(outra));
    const QString p = QString::number(outra);
    EXPECT_EQ(rotulos, QStringList({"|  Porta TCP " + p + " : DESCONECTADO #ffff00", "|  Porta TCP " + p + " : CONECTADO #00ffff"}));
    EXPECT_EQ(gravadas.last(), "PDV01=" + p);
    EXPECT_TRUE(gatilho.ativo());

    // A port already taken leaves the listener closed and says so.
    QTcpServer ocupado;
    ASSERT_TRUE(ocupado.listen(QHostAddress::Any, 0));
    rotulos.clear();
    EXPECT_FALSE(gatilho.AbraPortaTCPFilaEmissao(ocupado.serverPort()));
    EXPECT_EQ(rotulos.last(), "|  Porta TCP " + QString::number(ocupado.serverPort()) + " : DESCONECTADO #ffff00");
    EXPECT_TRUE(LogServidorTCPTeste().contains(QString::fromUtf8("a porta TCP ") + QString::number(ocupado.serverPort()) +
                                               QString::fromUtf8(" já está em uso por outro programa")))
        << LogServidorTCPTeste().toStdString();
}

// A number that is no port is refused before it is filed for the tills: never cut to 16 bits.
TEST_F(GatilhoFilaTest, PortaForaDaFaixaRecusadaSemGravar) {
    for (const int porta : {70000, 65536, 0, -1}) {
        gravadas.clear();
        EXPECT_FALSE(gatilho.AbraPortaTCPFilaEmissao(porta)) << porta;
        EXPECT_TRUE(gravadas.isEmpty()) << porta;
        EXPECT_FALSE(gatilho.ativo()) << porta;
    }
    EXPECT_TRUE(LogServidorTCPTeste().contains("Porta TCP inválida: 70000")) << LogServidorTCPTeste().toStdString();
    // Nothing reaches REGS through the filing itself either.
    EXPECT_FALSE(GravePortaServidorTCP(70000));
    EXPECT_TRUE(gravadas.isEmpty());
}

TEST_F(GatilhoFilaTest, RespostaTrazSuaLinhaDeVerificacao) {
    const QByteArray esperada = "RESULT=OK\r\n*EOF=" + Md5::deBytes("RESULT=OK\r\n") + "\r\n\r\n";
    EXPECT_EQ(RespostaRequisicaoOK(), esperada);
    EXPECT_EQ(envie(pedido(disparo("10"))), esperada);
    EXPECT_EQ(estadoServidor().CiclosImediatosFilaOnLine, 10);
    EXPECT_EQ(estadoServidor().ProximaFilaOnLine, Valor());
    EXPECT_EQ(estadoServidor().IntervaloFilaOnLine, 120);
}

struct CasoQuadro {
    const char* nome;
    QByteArray quadro;
    bool respondido;   // "RESULT=OK" came back
    int ciclos;        // the counter afterwards
    const char* log;   // a piece of the log line, or empty when none is written
};

const QByteArray CobertasTeste = "ACTION=DISPARO_FILA_ONLINE\r\nCICLOS=4\r\n*FROM=PDV01\r\n";

class QuadrosGatilhoTest : public GatilhoFilaTest, public ::testing::WithParamInterface<CasoQuadro> {};

TEST_P(QuadrosGatilhoTest, VerificaODigestoAntesDeAgir) {
    const CasoQuadro& c = GetParam();
    const QByteArray resposta = envie(c.quadro);
    EXPECT_EQ(resposta.startsWith("RESULT=OK\r\n"), c.respondido) << resposta.toStdString();
    if (!c.respondido) {
        EXPECT_TRUE(resposta.isEmpty()) << resposta.toStdString();
    }
    EXPECT_EQ(estadoServidor().CiclosImediatosFilaOnLine, c.ciclos);
    if (*c.log) EXPECT_TRUE(LogServidorTCPTeste().contains(QString::fromUtf8(c.log))) << LogServidorTCPTeste().toStdString();
    else EXPECT_EQ(LogServidorTCPTeste(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, QuadrosGatilhoTest,
    ::testing::Values(
        CasoQuadro{"DigestoCobreFromECadaCRLF", CobertasTeste + "*EOF=" + Md5::deBytes(CobertasTeste) + "\r\n", true, 4, ""},
        CasoQuadro{"DigestoEmMaiusculasRecusado", CobertasTeste + "*EOF=" + Md5::deBytes(CobertasTeste).toUpper() + "\r\n",
                   false, 0, "Falha de CheckSum"},
        CasoQuadro{"DigestoSemOUltimoCRLFRecusado",
                   CobertasTeste + "*EOF=" + Md5::deBytes(CobertasTeste.chopped(2)) + "\r\n", false, 0, "Falha de CheckSum"},
        CasoQuadro{"DigestoSemFromRecusado",
                   CobertasTeste + "*EOF=" + Md5::deBytes("ACTION=DISPARO_FILA_ONLINE\r\nCICLOS=4\r\n") + "\r\n", false, 0,
                   "Falha de CheckSum"},
        CasoQuadro{"NaoRespondaCobertoSemResposta",
                   CobertasTeste + "*NAO_RESPONDA\r\n*EOF=" + Md5::deBytes(CobertasTeste + "*NAO_RESPONDA\r\n") + "\r\n",
                   false, 4, ""},
        CasoQuadro{"UmaLinhaSo", "ACTION=DISPARO_FILA_ONLINE\r\n", false, 0, "Protocolo fora do padrão"},
        CasoQuadro{"SemLinhaDeVerificacao", CobertasTeste, false, 0, "Falha de CheckSum"},
        CasoQuadro{"DigestoSemAMarcaRecusado", CobertasTeste + Md5::deBytes(CobertasTeste) + "\r\n", false, 0,
                   "Falha de CheckSum"},
        CasoQuadro{"MarcaDentroDoDigestoRecusada",
                   CobertasTeste + Md5::deBytes(CobertasTeste).insert(10, "*EOF=") + "\r\n", false, 0, "Falha de CheckSum"},
        CasoQuadro{"MarcaDepoisDoDigestoRecusada", CobertasTeste + Md5::deBytes(CobertasTeste) + "*EOF=\r\n", false, 0,
                   "Falha de CheckSum"},
        CasoQuadro{"MarcaRepetidaRecusada", CobertasTeste + "*EOF=*EOF=" + Md5::deBytes(CobertasTeste) + "\r\n", false,
                   0, "Falha de CheckSum"},
        CasoQuadro{"OutraAcaoSemResposta",
                   "ACTION=OUTRA\r\n*FROM=PDV01\r\n*EOF=" + Md5::deBytes("ACTION=OUTRA\r\n*FROM=PDV01\r\n") + "\r\n", false, 0,
                   "ACTION=OUTRA"},
        CasoQuadro{"ChavesSemDiferencaDeCaixa",
                   "action=DISPARO_FILA_ONLINE\r\n  ciclos=6\r\n*EOF=" +
                       Md5::deBytes("action=DISPARO_FILA_ONLINE\r\n  ciclos=6\r\n") + "\r\n",
                   true, 6, ""},
        CasoQuadro{"AcaoComCaixaDiferenteNaoConta",
                   "ACTION=disparo_fila_online\r\n*EOF=" + Md5::deBytes("ACTION=disparo_fila_online\r\n") + "\r\n", false, 0,
                   "ACTION=disparo_fila_online"},
        CasoQuadro{"BytesBinarios", QByteArray("\x00\x01\xff\xfe\r\n\x80\x81\r\n", 10), false, 0, "Falha de CheckSum"}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoContador {
    int antes;
    QString pedido;
    int depois;
};

class ContadorGatilhoTest : public GatilhoFilaTest, public ::testing::WithParamInterface<CasoContador> {};

// The counter never goes down here, and the next pass is due at once whatever the count.
TEST_P(ContadorGatilhoTest, ContadorSoSobe) {
    const CasoContador& c = GetParam();
    estadoServidor().CiclosImediatosFilaOnLine = c.antes;
    EXPECT_TRUE(envie(pedido(disparo(c.pedido))).startsWith("RESULT=OK"));
    EXPECT_EQ(estadoServidor().CiclosImediatosFilaOnLine, c.depois);
    EXPECT_EQ(estadoServidor().ProximaFilaOnLine, Valor());
}

INSTANTIATE_TEST_SUITE_P(Casos, ContadorGatilhoTest,
                         ::testing::Values(CasoContador{7, "3", 7}, CasoContador{2, "10", 10}, CasoContador{0, "abc", 0},
                                           CasoContador{5, "-4", 5}, CasoContador{0, "", 0},
                                           // A count no till asks for is held to the limit.
                                           CasoContador{0, "2000000000", 100}));

TEST_F(GatilhoFilaTest, QuadrosRuinsDescartadosEOServidorSegueAtendendo) {
    // Garbage, a request cut short by its peer, one past the size limit and one split in two reads.
    EXPECT_EQ(envie(QByteArray(300, '\x07')), QByteArray());
    const QByteArray bom = pedido(disparo("3"));
    EXPECT_EQ(TroqueBytesTeste(porta, {bom.left(20)}, 0, true), QByteArray());
    EXPECT_EQ(envie(QByteArray(gatilho.limites().bytesPorConexao + 10, 'A') + "\r\n" + bom), QByteArray());
    EXPECT_EQ(TroqueBytesTeste(porta, {bom.left(30), bom.mid(30)}, 300), QByteArray());
    AguardeMilissegundos(50);
    EXPECT_EQ(estadoServidor().CiclosImediatosFilaOnLine, 0);
    const QString log = LogServidorTCPTeste();
    EXPECT_EQ(log.count("Requisição descartada de 127.0.0.1:"), 4) << log.toStdString();

    // The till's own request still gets through.
    configRequisicoesTCP().ServidorTCPHabilitado = true;
    configRequisicoesTCP().leiaPorta = [this](const QString&) { return QString::number(porta); };
    QString saida;
    EXPECT_TRUE(EnvieRequisicaoTCP(disparo("3"), 5, saida));
    EXPECT_EQ(saida.toLatin1(), RespostaRequisicaoOK());
    EXPECT_EQ(estadoServidor().CiclosImediatosFilaOnLine, 3);
}

TEST_F(GatilhoFilaTest, ConexaoAlemDoLimiteDeBytesFechada) {
    GatilhoFilaEmissao::Limites limites = gatilho.limites();
    limites.bytesPorConexao = 1000;
    gatilho.definaLimites(limites);
    // Each read is a request of its own; the connection ends once it has carried the limit.
    const QByteArray bom = pedido(disparo("2"));
    EXPECT_EQ(TroqueBytesTeste(porta, {bom, QByteArray(1000, 'A')}, 300), RespostaRequisicaoOK());
    EXPECT_TRUE(LogServidorTCPTeste().contains("mais de 1000 bytes.")) << LogServidorTCPTeste().toStdString();
    EXPECT_EQ(estadoServidor().CiclosImediatosFilaOnLine, 2);
}

TEST_F(GatilhoFilaTest, ConexaoAbertaAlemDoPrazoFechada) {
    GatilhoFilaEmissao::Limites limites = gatilho.limites();
    limites.prazoConexaoMs = 200;
    gatilho.definaLimites(limites);
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(porta));
    ASSERT_TRUE(AguardeCondicaoTeste([&] { return s.state() == QAbstractSocket::ConnectedState; }, 2000));
    EXPECT_TRUE(AguardeCondicaoTeste([&] { return s.state() == QAbstractSocket::UnconnectedState; }, 2000));
    EXPECT_TRUE(LogServidorTCPTeste().contains("conexão aberta além de 200 ms.")) << LogServidorTCPTeste().toStdString();
    EXPECT_TRUE(envie(pedido(disparo("1"))).startsWith("RESULT=OK"));
}

TEST_F(GatilhoFilaTest, ConexoesAlemDoLimiteRecusadas) {
    GatilhoFilaEmissao::Limites limites = gatilho.limites();
    limites.conexoesSimultaneas = 2;
    gatilho.definaLimites(limites);
    QTcpSocket a, b, c;
    for (QTcpSocket* s : {&a, &b, &c}) s->connectToHost(QHostAddress::LocalHost, quint16(porta));
    EXPECT_TRUE(AguardeCondicaoTeste([&] { return LogServidorTCPTeste().contains("conexões simultâneas acima de 2."); }, 2000));
    a.abort();
    b.abort();
    c.abort();
    EXPECT_TRUE(AguardeCondicaoTeste([&] { return envie(pedido(disparo("1"))).startsWith("RESULT=OK"); }, 2000));
}

// Peers holding every connection the listener takes: each uses up its own share only, and a till
// of another address is still served.
TEST_F(GatilhoFilaTest, PontasQueSeguramConexoesNaoTiramAVagaDeOutroPDV) {
    GatilhoFilaEmissao::Limites limites = gatilho.limites();
    limites.conexoesSimultaneas = 8;
    limites.conexoesPorEndereco = 4;
    gatilho.definaLimites(limites);
    std::vector<std::unique_ptr<QTcpSocket>> pontas;
    for (int e = 10; e < 14; ++e)
        for (int i = 0; i < 5; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            ASSERT_TRUE(s->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(e))));
            s->connectToHost(QHostAddress::LocalHost, quint16(porta));
            pontas.push_back(std::move(s));
        }
    // Every connection was taken or turned away (the listener's log tells each refusal).
    ASSERT_TRUE(AguardeCondicaoTeste([&] { return LogServidorTCPTeste().count("Requisição descartada de 127.0.0.1") >= 12; }, 5000))
        << LogServidorTCPTeste().toStdString();
    QTcpSocket pdv;
    ASSERT_TRUE(pdv.bind(QHostAddress(QStringLiteral("127.0.0.2"))));
    QByteArray resposta;
    QObject::connect(&pdv, &QTcpSocket::connected, &pdv, [&] { pdv.write(pedido(disparo("4"))); });
    QObject::connect(&pdv, &QTcpSocket::readyRead, &pdv, [&] { resposta += pdv.readAll(); });
    pdv.connectToHost(QHostAddress::LocalHost, quint16(porta));
    EXPECT_TRUE(AguardeCondicaoTeste([&] { return resposta.contains("RESULT=OK"); }, 5000)) << LogServidorTCPTeste().toStdString();
    EXPECT_EQ(estadoServidor().CiclosImediatosFilaOnLine, 4);
    const QString log = LogServidorTCPTeste();
    EXPECT_TRUE(log.contains("conexões simultâneas desta ponta acima de 4.")) << log.toStdString();
}

TEST_F(GatilhoFilaTest, EnxurradaResumidaNumaLinhaPorMinuto) {
    RelogioFixo relogio(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    instaleRelogio(&relogio);
    {
        GatilhoFilaEmissao enxurrada;
        GatilhoFilaEmissao::Limites limites = enxurrada.limites();
        limites.linhasLogPorMinuto = 2;
        enxurrada.definaLimites(limites);
        const int outra = PortaLivreTeste();
        ASSERT_TRUE(enxurrada.AbraPortaTCPFilaEmissao(outra));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(TroqueBytesTeste(outra, {"lixo\r\n"}, 0, true), QByteArray());
        AguardeMilissegundos(200);
        EXPECT_EQ(LogServidorTCPTeste().count("Requisição descartada"), 2);
        relogio.avance(60000);
        EXPECT_EQ(TroqueBytesTeste(outra, {"lixo\r\n"}, 0, true), QByteArray());
        AguardeMilissegundos(200);
        const QString log = LogServidorTCPTeste();
        EXPECT_TRUE(log.contains("3 requisições descartadas sem linha própria no último minuto.")) << log.toStdString();
        EXPECT_EQ(log.count("Requisição descartada"), 3);
        // The good ones are served all the same.
        EXPECT_TRUE(TroqueBytesTeste(outra, {pedido(disparo("1"))}, 300).startsWith("RESULT=OK"));
    }
    instaleRelogio(nullptr);
}

struct CasoPonta {
    const char* endereco;
    bool aceita;
};

TEST(PontaGatilhoTest, SoARedeDaEstacao) {
    const QList<QPair<QHostAddress, int>> redes{QHostAddress::parseSubnet("200.10.20.0/24")};
    for (const CasoPonta& c : {CasoPonta{"127.0.0.1", true}, CasoPonta{"::1", true}, CasoPonta{"192.168.0.10", true},
                               CasoPonta{"10.1.2.3", true}, CasoPonta{"172.20.0.5", true}, CasoPonta{"172.32.0.5", false},
                               CasoPonta{"169.254.3.4", true}, CasoPonta{"::ffff:192.168.1.7", true},
                               CasoPonta{"fe80::1", true}, CasoPonta{"200.10.20.99", true}, CasoPonta{"200.10.21.99", false},
                               CasoPonta{"8.8.8.8", false}, CasoPonta{"2001:db8::1", false}})
        EXPECT_EQ(GatilhoFilaEmissao::PontaDaRedeEstacao(QHostAddress(QString::fromLatin1(c.endereco)), redes), c.aceita)
            << c.endereco;
}

}  // namespace
