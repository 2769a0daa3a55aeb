// The back-office link against a back office of the test's own on a loopback port, in a thread
// of its own: the login block, the back office's actions and their status lines, this program's
// requests and how they end, the watchdog's reconnection, and the option file.
#include "common/erro.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/parada.h"
#include "common/socket_texto.h"
#include "common/verificacao_constantes.h"
#include "server/links/retaguarda/simulador_link.h"
#include "server/links/tcpgas/link_retaguarda.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"
#include "support/retaguarda_teste.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

namespace {

class LinkRetaguarda : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        estacao_ = new EstacaoTemporaria;
        CrieBancosEstacaoTeste(estacao_->pasta());
    }
    static void TearDownTestSuite() {
        delete estacao_;
        estacao_ = nullptr;
    }
    void SetUp() override {
        TemposLinkRetaguarda& t = temposLinkRetaguarda();
        anteriores_ = t;
        t.passoMs = 20;
        t.conexaoMs = 3000;
        t.respostaSaidaMs = 4000;
        t.confirmacaoPrecoMs = 20;
        frmMain().CNPJ = QStringLiteral("12.345.678/0001-95");
        frmMain().NumeroPDV = 7;
    }
    void TearDown() override { temposLinkRetaguarda() = anteriores_; }

    static std::unique_ptr<TTCPGasServer_Main> inicieLink(int porta) {
        auto link = std::make_unique<TTCPGasServer_Main>();
        link->Host = QStringLiteral("127.0.0.1");
        link->Porta = porta;
        link->start();
        EXPECT_TRUE(EspereAte([&] { return link->Conectado(); }));
        return link;
    }

    static EstacaoTemporaria* estacao_;
    TemposLinkRetaguarda anteriores_;
};
EstacaoTemporaria* LinkRetaguarda::estacao_ = nullptr;

TEST_F(LinkRetaguarda, LogsInAndAnswersTheBackOfficesActionsByTheirStatus) {
    struct Caso {
        const char* acao;
        QStringList status;
        const char* resposta;  // nullptr: nothing comes back
    };
    const Caso casos[] = {
        {"CheckConnection", {"PROCESSANDO"}, "OK"},
        {"CheckConnection", {"ESTOU NA FILA", "ESTOU NA FILA", "PROCESSANDO"}, "OK"},
        {"checkconnection", {"PROCESSANDO"}, nullptr},         // names are case-sensitive
        {"CheckConnection", {"falha ao consultar"}, nullptr},  // a failure status in small letters
        {"PedidoCompraReceber", {"PROCESSANDO"}, nullptr},
        // this station reads no pumps: no automation connection of its own
        {"AutomacaoInfo", {"PROCESSANDO"},
         "Falha ao ler informações da automação: Falha ao ler data hora da automação\r\n"},
        {"CheckConnection", {"PROCESSANDO"}, "OK"},
    };
    QString login;
    std::atomic<bool> fim{false};
    RetaguardaTeste retaguarda([&](QTcpServer& servidor) {
        auto s = aceiteRet(servidor, &login);
        ASSERT_TRUE(s);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.acao);
            envieRet(*s, QString::fromLatin1(c.acao));
            EXPECT_EQ(recebaRet(*s), u"START");
            for (const QString& st : c.status) envieRet(*s, st);
            if (c.resposta) EXPECT_EQ(recebaRet(*s), QString::fromUtf8(c.resposta));
            else EXPECT_TRUE(silencioRet(*s, 300));
        }
        fim = true;
    });
    auto link = inicieLink(retaguarda.porta());
    EXPECT_EQ(link->ValidacaoConexao(), u"LOGIN ACEITO");
    ASSERT_TRUE(EspereAte([&] { return fim.load(); }, 20000));
    link.reset();
    const QStringList linhas = login.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 8) << login.toStdString();  // seven lines, each with its line end
    EXPECT_EQ(linhas[0], u"CONEXAO_FINALIDADE=GERAL");
    EXPECT_EQ(linhas[1], u"CLIENT_TIPO=PEMUPDV");
    EXPECT_LE(linhas[2].size(), 22);
    EXPECT_TRUE(linhas[4].startsWith(QStringLiteral("CLIENT_MAQUINA_ID_PEMU=")) && linhas[4].size() > 23);
    EXPECT_EQ(linhas[5], u"CLIENT_IDCOPIA=7");
    EXPECT_EQ(linhas[6], u"CLIENT_CNPJ=12345678000195");
    EXPECT_TRUE(linhas[7].isEmpty());
}

TEST_F(LinkRetaguarda, SendsAnElectronicDocumentRowByItsNumber) {
    RodeNoServidorTeste(QStringLiteral(
        "INSERT INTO DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, SOLICITACAO_ESTACAO, "
        "SOLICITACAO_DATAHORA, XML_PEDIDO, XML_RETORNO) VALUES (41, 65, 1, 1234, 1000, 'CAIXA1', CURRENT_TIMESTAMP, "
        "'<p/>', '<nfe>' || ASCII_CHAR(13) || ASCII_CHAR(10) || '</nfe>')"));
    QString linhas, falha;
    std::atomic<bool> fim{false};
    RetaguardaTeste retaguarda([&](QTcpServer& servidor) {
        auto s = aceiteRet(servidor);
        ASSERT_TRUE(s);
        for (const char* numero : {"1234", "999"}) {
            envieRet(*s, QStringLiteral("GetDFE"));
            EXPECT_EQ(recebaRet(*s), u"START");
            envieRet(*s, QStringLiteral("PROCESSANDO"));
            envieRet(*s, QStringLiteral("NUMERONF=%1\r\n").arg(QLatin1String(numero)));
            (QLatin1String(numero) == QLatin1String("1234") ? linhas : falha) = recebaRet(*s);
            if (QLatin1String(numero) == QLatin1String("1234")) envieRet(*s, QStringLiteral("OK"));
        }
        fim = true;
    });
    auto link = inicieLink(retaguarda.porta());
    ASSERT_TRUE(EspereAte([&] { return fim.load(); }));
    link.reset();
    EXPECT_EQ(linhas, QStringLiteral("SUCESSO\r\nINDEXFIELD=41\r\nINDEXFIELD_CUPOM_MAIN=\r\nINDEXFIELD_CUPOM_MAIN_TIMEOUT=\r\n"
                                     "INDEXFIELD_DFE_CANCELAMENTO=0\r\nMODELO=65\r\nSERIE=1\r\nNUMERONF=1234\r\n"
                                     "STATUS=1000\r\nXML_RETORNO=<nfe>\r\n</nfe>\r\n"));
    EXPECT_EQ(falha, u"Falha ao ler dados do DFE na base de dados\r\n");
}

TEST_F(LinkRetaguarda, OwnRequestsEndWithTheBackOfficesAnswerOrTheirFailure) {
    struct Caso {
        const char* nome;
        std::function<void(QTcpSocket&)> retaguarda;  // after the action was received
        QString esperado;
    };
    const QString cliente = QStringLiteral("{\"id\":0,\"cpf_cnpj\":\"123.456.789-09\"}");
    const auto atenda = [cliente](const QString& resposta) {
        return [cliente, resposta](QTcpSocket& s) {
            envieRet(s, QStringLiteral("START"));
            envieRet(s, QStringLiteral("PROCESSANDO"));
            EXPECT_EQ(recebaRet(s), cliente + QStringLiteral("\r\n"));
            envieRet(s, resposta);
        };
    };
    const Caso casos[] = {
        {"answered", atenda(QStringLiteral("[OK]{\"id\":5}")), QStringLiteral("[OK]{\"id\":5}")},
        {"busy back office", [](QTcpSocket& s) { envieRet(s, QStringLiteral("CONEXAO OCUPADA")); },
         QStringLiteral("Conexão ocupada")},
        {"back office asks meanwhile",
         [&](QTcpSocket& s) {
             envieRet(s, QStringLiteral("CheckConnection"));
             EXPECT_EQ(recebaRet(s), u"CONEXAO OCUPADA");
             atenda(QStringLiteral("[NOVO_OK]{\"id\":6}"))(s);
         },
         QStringLiteral("[NOVO_OK]{\"id\":6}")},
        {"failure status", [](QTcpSocket& s) {
             envieRet(s, QStringLiteral("START"));
             envieRet(s, QStringLiteral("FALHA: cadastro bloqueado"));
         },
         QStringLiteral("Falha ao processar requisição: Resposta servidor: FALHA: cadastro bloqueado")},
        {"connection dropped", [](QTcpSocket& s) { s.abort(); },
         QStringLiteral("Falha geral ao processar requisição: Socket desconectou")},
    };
    std::atomic<int> vez{-1};
    std::atomic<bool> visto{false};
    RetaguardaTeste retaguarda([&](QTcpServer& servidor) {
        auto s = aceiteRet(servidor);
        ASSERT_TRUE(s);
        for (int i = 0; i < int(std::size(casos)); ++i) {
            EXPECT_EQ(recebaRet(*s), u"ConsultarClienteExistente");
            casos[i].retaguarda(*s);
            vez = i;
        }
        // the link connects and logs in again after the drop
        auto nova = aceiteRet(servidor);
        EXPECT_TRUE(nova);
        EXPECT_TRUE(EspereAte([&] { return visto.load(); }));
    });
    auto link = inicieLink(retaguarda.porta());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(EspereAte([&] { return link->Conectado() && !link->Requisicao(); }));
        EXPECT_EQ(link->EnvieRequisicao(QStringLiteral("ConsultarClienteExistente"), cliente + QStringLiteral("\r\n")),
                  c.esperado);
    }
    EXPECT_TRUE(EspereAte([&] { return link->Conectado(); }));
    visto = true;
}

TEST_F(LinkRetaguarda, RefusedRequestsAndATimeOutLeaveTheLinkUsable) {
    TTCPGasServer_Main parado;
    const auto erro = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ErroSistema& e) {
            return e.mensagem();
        }
        return QString();
    };
    EXPECT_EQ(erro([&] { parado.EnvieRequisicao(QStringLiteral("CadastrarCliente"), {}); }),
              u"Servidor não está conectado!");
    temposLinkRetaguarda().respostaSaidaMs = 500;
    std::atomic<bool> expirou{false}, entradaAberta{false}, ocupadoVisto{false}, fimRetaguarda{false};
    RetaguardaTeste retaguarda([&](QTcpServer& servidor) {
        auto s = aceiteRet(servidor);
        ASSERT_TRUE(s);
        // an own request the back office never answers
        EXPECT_EQ(recebaRet(*s), u"CadastrarCliente");
        EXPECT_TRUE(EspereAte([&] { return expirou.load(); }));
        // an action of the back office holds the link while this program asks
        envieRet(*s, QStringLiteral("CheckConnection"));
        EXPECT_EQ(recebaRet(*s), u"START");
        entradaAberta = true;
        EXPECT_TRUE(EspereAte([&] { return ocupadoVisto.load(); }));
        envieRet(*s, QStringLiteral("PROCESSANDO"));
        EXPECT_EQ(recebaRet(*s), u"OK");
        // and a request after all that is served
        EXPECT_EQ(recebaRet(*s), u"ConsultarClienteExistente");
        envieRet(*s, QStringLiteral("START"));
        envieRet(*s, QStringLiteral("PROCESSANDO"));
        EXPECT_EQ(recebaRet(*s), u"CPF=1\r\n");
        envieRet(*s, QStringLiteral("[OK]"));
        EspereAte([&] { return fimRetaguarda.load(); });
    });
    auto link = inicieLink(retaguarda.porta());
    EXPECT_EQ(erro([&] { link->EnvieRequisicao(QStringLiteral("  "), {}); }), u"O parâmetro Action é obrigatório!");
    EXPECT_EQ(erro([&] { link->EnvieRequisicao(QStringLiteral("CadastrarCliente"), QStringLiteral("CPF=1")); }),
              u"TIMEOUT ao processar requisição de saída");
    expirou = true;
    ASSERT_TRUE(EspereAte([&] { return entradaAberta.load() && link->Requisicao(); }));
    EXPECT_EQ(erro([&] { link->EnvieRequisicao(QStringLiteral("ConsultarClienteExistente"), {}); }), u"Conexão ocupada");
    ocupadoVisto = true;
    temposLinkRetaguarda().respostaSaidaMs = 4000;
    ASSERT_TRUE(EspereAte([&] { return !link->Requisicao(); }));
    EXPECT_EQ(link->EnvieRequisicao(QStringLiteral("ConsultarClienteExistente"), QStringLiteral("CPF=1")), u"[OK]");
    // A stop of the program ends the wait at once instead of after the back office's time.
    temposLinkRetaguarda().respostaSaidaMs = 60000;
    SoliciteParada();
    QElapsedTimer parada;
    parada.start();
    EXPECT_EQ(erro([&] { link->EnvieRequisicao(QStringLiteral("CadastrarCliente"), QStringLiteral("CPF=2")); }),
              u"TIMEOUT ao processar requisição de saída");
    EXPECT_LT(parada.elapsed(), 2000);
    CanceleParada();
    fimRetaguarda = true;
}

TEST_F(LinkRetaguarda, WatchdogReconnectsALinkTheBackOfficeLeftSilent) {
    temposLinkRetaguarda().ociosoWatchdogMs = 400;
    QString segundoLogin;
    RetaguardaTeste retaguarda([&](QTcpServer& servidor) {
        auto primeira = aceiteRet(servidor);
        ASSERT_TRUE(primeira);
        auto segunda = aceiteRet(servidor, &segundoLogin);
        EXPECT_TRUE(segunda);
    });
    auto link = inicieLink(retaguarda.porta());
    TTCPGasServer_AntiCongelamentoConexao watchdog(*link);
    watchdog.start();
    EXPECT_TRUE(EspereAte([&] { return !segundoLogin.isEmpty(); }, 8000));
    watchdog.requestInterruption();
    watchdog.wait();
    EXPECT_TRUE(segundoLogin.startsWith(QStringLiteral("CONEXAO_FINALIDADE=GERAL\r\n")));
}

TEST_F(LinkRetaguarda, StrayBytesDropTheConnectionAndTheNextCycleReconnects) {
    QString segundoLogin;
    std::atomic<bool> respondida{false};
    RetaguardaTeste retaguarda([&](QTcpServer& servidor) {
        auto primeira = aceiteRet(servidor);
        ASSERT_TRUE(primeira);
        primeira->write("\x01xyz\n");
        envieRet(*primeira, QStringLiteral("CheckConnection"));
        // the link answers nothing on a stream out of step: it hangs up and logs in again
        auto segunda = aceiteRet(servidor, &segundoLogin);
        ASSERT_TRUE(segunda);
        envieRet(*segunda, QStringLiteral("CheckConnection"));
        EXPECT_EQ(recebaRet(*segunda), u"START");
        envieRet(*segunda, QStringLiteral("PROCESSANDO"));
        EXPECT_EQ(recebaRet(*segunda), u"OK");
        respondida = true;
    });
    auto link = inicieLink(retaguarda.porta());
    EXPECT_TRUE(EspereAte([&] { return respondida.load(); }, 20000));
    link.reset();
    EXPECT_TRUE(segundoLogin.startsWith(QStringLiteral("CONEXAO_FINALIDADE=GERAL\r\n")));
}

TEST_F(LinkRetaguarda, ARefusedLoginIsNoLinkAndEachNewAttemptWaitsLonger) {
    const struct {
        const char* validacao;
        bool recusado;
    } casos[] = {
        {"LOGIN ACEITO", false}, {"OK", false},
        {"", true}, {"FALHA: CNPJ não cadastrado", true}, {"falha na validação", true},
        {"Erro de licença", true}, {"CONEXÃO RECUSADA", true}, {"Recusada: cópia inválida", true},
        {"NÃO AUTORIZADO", true}, {"Negado", true}, {"INVÁLIDO", true},
    };
    for (const auto& c : casos) EXPECT_EQ(LoginRecusado(QString::fromUtf8(c.validacao)), c.recusado) << c.validacao;

    temposLinkRetaguarda().esperaFalhaMs = 300;
    temposLinkRetaguarda().esperaFalhaMaximaMs = 2000;
    std::vector<qint64> tentativas;
    std::atomic<bool> fim{false};
    QElapsedTimer relogio;
    relogio.start();
    RetaguardaTeste retaguarda([&](QTcpServer& servidor) {
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(servidor.waitForNewConnection(10000));
            std::unique_ptr<QTcpSocket> s(servidor.nextPendingConnection());
            s->setParent(nullptr);
            tentativas.push_back(relogio.elapsed());
            EXPECT_TRUE(recebaRet(*s).startsWith(QStringLiteral("CONEXAO_FINALIDADE=GERAL\r\n")));
            envieRet(*s, QString::fromUtf8("FALHA: CNPJ não autorizado"));
            s->waitForDisconnected(5000);
        }
        fim = true;
    });
    TTCPGasServer_Main link;
    link.Host = QStringLiteral("127.0.0.1");
    link.Porta = retaguarda.porta();
    link.start();
    bool conectouAlgumaVez = false;
    EXPECT_TRUE(EspereAte([&] {
        conectouAlgumaVez = conectouAlgumaVez || link.Conectado();
        return fim.load();
    }, 20000));
    EXPECT_FALSE(conectouAlgumaVez);
    EXPECT_EQ(link.ValidacaoConexao(), QString::fromUtf8("FALHA: CNPJ não autorizado"));
    link.requestInterruption();
    link.wait();
    ASSERT_EQ(tentativas.size(), 4u);
    // 0.3 s, 0.6 s, 1.2 s: each wait at least the double of the one before
    EXPECT_GE(tentativas[1] - tentativas[0], 300);
    EXPECT_GE(tentativas[2] - tentativas[1], 600);
    EXPECT_GE(tentativas[3] - tentativas[2], 1200);
}

TEST_F(LinkRetaguarda, TheSimulatedBackOfficeServesTheStationAndRefusesItsLoginOnCue) {
    const QString pasta = estacao_->pasta() + QStringLiteral("RETAGUARDA_LINK/");
    QDir(pasta).removeRecursively();
    SimuladorLinkRetaguarda simulador(pasta, 0, 300);
    ASSERT_TRUE(simulador.inicie());
    {
        auto link = inicieLink(simulador.porta());
        const QString cpf = QStringLiteral("CPFCNPJ=123.456.789-09");
        EXPECT_EQ(link->EnvieRequisicao(QStringLiteral("ConsultarClienteExistente"), cpf), u"[NAO_ENCONTRADO]");
        EXPECT_EQ(link->EnvieRequisicao(QStringLiteral("CadastrarCliente"), cpf + QStringLiteral("\r\nNOME=ANA")), u"[NOVO_OK]");
        EXPECT_EQ(link->EnvieRequisicao(QStringLiteral("CadastrarCliente"), cpf + QStringLiteral("\r\nNOME=ANA")), u"[JA_EXISTE]");
        EXPECT_EQ(link->EnvieRequisicao(QStringLiteral("ConsultarClienteExistente"), cpf),
                  QStringLiteral("[OK]\r\nCPFCNPJ=123.456.789-09"));
        // its check of the idle link is answered
        EXPECT_TRUE(EspereAte([&] {
            QFile f(pasta + QStringLiteral("LINK.LOG"));
            return f.open(QIODevice::ReadOnly) && f.readAll().contains("P: OK");
        }));
        link->requestInterruption();
        link->wait();
    }
    QFile(pasta + QStringLiteral("LOGIN_RECUSADO.ON")).open(QIODevice::WriteOnly);
    TTCPGasServer_Main recusado;
    recusado.Host = QStringLiteral("127.0.0.1");
    recusado.Porta = simulador.porta();
    recusado.start();
    EXPECT_TRUE(EspereAte([&] { return recusado.ValidacaoConexao().startsWith(QStringLiteral("FALHA")); }));
    EXPECT_FALSE(recusado.Conectado());
    EXPECT_EQ(simulador.logins(), 1);
}

TEST_F(LinkRetaguarda, OptionFileSwitchesTheLinkOnlyWhenItPassesItsCheck) {
    EstadoMain& e = frmMain();
    namespace K = ConstantesVerificacao;
    QDir().mkpath(e.PastaShare);
    const QString compartilhado = e.PastaShare + QStringLiteral("WC6169002.PEMU");
    QFile::remove(e.PastaDados + QStringLiteral("WC6169002.PEMU"));
    EXPECT_FALSE(CarregueOpcoesConexaoTCP());
    EXPECT_FALSE(opcoesConexaoTCP().Ativa);
    EXPECT_EQ(opcoesConexaoTCP().Porta, 0);

    ASSERT_TRUE(SalveListaComControle({QStringLiteral("OP2_AtivarConexao_TCP_ComunicacaoCOM_PEMUPDV=T"),
                                       QStringLiteral("OP2_ServerTCP_IP_MachineServerTCP=10.0.0.5"),
                                       QStringLiteral("OP2_ServerTCP_Porta_MachineServerTCP=6001")},
                                      compartilhado, K::ListaListasP1, K::ListaListasP2));
    EXPECT_TRUE(CarregueOpcoesConexaoTCP());
    EXPECT_TRUE(opcoesConexaoTCP().Ativa);
    EXPECT_EQ(opcoesConexaoTCP().Endereco, u"10.0.0.5");
    EXPECT_EQ(opcoesConexaoTCP().Porta, 6001);
    EXPECT_FALSE(QFile::exists(compartilhado));

    // a damaged copy in the share folder leaves the working one as it was
    QFile f(compartilhado);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("OP2_AtivarConexao_TCP_ComunicacaoCOM_PEMUPDV=F\r\nlixo\r\n");
    f.close();
    EXPECT_TRUE(CarregueOpcoesConexaoTCP());
    EXPECT_TRUE(opcoesConexaoTCP().Ativa);
    EXPECT_EQ(opcoesConexaoTCP().Porta, 6001);
    QFile::remove(compartilhado);

    // A port that is no port is never cut to 16 bits: it stays 0 and the link does not start.
    for (const char* porta : {"70000", "65536", "-1", "6OO1"}) {
        ASSERT_TRUE(SalveListaComControle({QStringLiteral("OP2_AtivarConexao_TCP_ComunicacaoCOM_PEMUPDV=T"),
                                           QStringLiteral("OP2_ServerTCP_IP_MachineServerTCP=10.0.0.5"),
                                           QStringLiteral("OP2_ServerTCP_Porta_MachineServerTCP=") + porta},
                                          compartilhado, K::ListaListasP1, K::ListaListasP2));
        EXPECT_TRUE(CarregueOpcoesConexaoTCP()) << porta;
        EXPECT_EQ(opcoesConexaoTCP().Porta, 0) << porta;
    }
}

}  // namespace
