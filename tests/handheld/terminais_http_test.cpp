// The terminals' pages through our bridge stand-in and a real HTTP client, with the station's
// server database and employees: the service answers on its own thread, only for the bridge.
#include "common/codec.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "handheld/ponte_simulada.h"
#include "handheld/servidor_pos.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "support/bancos_servidor_teste.h"
#include "support/espera_teste.h"
#include "support/estacao_temporaria.h"
#include "support/tabela_http_teste.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

#include <sched.h>

namespace {

const QByteArray SegredoPonte = "segredo-desta-instalacao";
const QByteArray AgenteTeclado = "Browser_POS-SiTef/B04.01.00/VX690/11223344/x";
const QByteArray AgenteToque = "Browser_POS-SiTef/1.0.0/GPOS700.GETNET-2.1/55667788";

void GraveVendedor(int indice, int codigo, int codigoPemu, const QString& nome, const QString& senha) {
    RegFuncionario f;
    f.grave<"INDEXFIELD">(indice);
    f.grave<"CODIGO">(codigo);
    f.grave<"CODIGOPEMU">(codigoPemu);
    f.grave<"NOME">(nome);
    f.grave<"SENHA">(senha);
    ASSERT_EQ(GraveFuncionario(f), 0);
}

QByteArray LeiaBytesArquivo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TerminaisHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        CrieBancosEstacaoTeste(estacao_.pasta());
        if (HasFatalFailure()) return;
        GraveVendedor(1, 12, 1012, QStringLiteral("MARIA.ANA SILVA"), QString::number(ReturnCodigoSenha("4321")));
        GraveVendedor(2, 34, 1034, QStringLiteral("<B>JOSE</B>"),
                      ReturnHashSenha("777", QChar(ConstantesVerificacao::SenhaFuncionarioIgnorado),
                                      ConstantesVerificacao::SenhaFuncionarioDivisor));
        ponte_ = std::make_unique<PontePOSSimulada>(QHostAddress::LocalHost, 0, SegredoPonte);
        ASSERT_TRUE(ponte_->escute());
        config_.EnderecoServidorPHP = ponte_->endereco();
        config_.NomeEmpresa = QStringLiteral("POSTO <TESTE>");
        config_.CNPJEmpresa = QStringLiteral("11222333000181");
        config_.CodigosGerente = QStringLiteral("|1034|");
    }

    void inicie(ConfigPOS config, QList<QHostAddress> hosts = {QHostAddress(QHostAddress::LocalHost)},
                int limiteLeituraMs = ServidorPOS::LimiteLeituraMs) {
        ServidorPOS::Parametros p;
        p.limiteLeituraMs = limiteLeituraMs;
        p.config = std::move(config);
        p.bancoServidor = estacao_.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB";
        p.segredoPonte = SegredoPonte;
        p.arquivoSequencias = estacao_.pasta() + "DATA/PONTE_POS.SEQ";
        p.hostsPonte = std::move(hosts);
        p.endereco = QHostAddress::LocalHost;
        p.porta = 0;
        servidor_ = std::make_unique<ServidorPOS>(p);
        QString motivo;
        ASSERT_TRUE(servidor_->inicie(motivo)) << motivo.toStdString();
        ponte_->definaServidor(servidor_->porta());
    }

    void TearDown() override {
        if (servidor_) servidor_->pare();
    }

    QString pagina(const QString& caminho, const QByteArray& agente = AgenteTeclado) {
        QNetworkRequest pedido(QUrl(ponte_->endereco() + caminho));
        pedido.setHeader(QNetworkRequest::UserAgentHeader, agente);
        QNetworkReply* r = rede_.get(pedido);
        QEventLoop laco;
        QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        if (!r->isFinished()) laco.exec();
        status_ = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString html = Codec::deWin1252(r->readAll());
        r->deleteLater();
        return html;
    }

    QString campoSessao(const QString& campo) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL("select VALOR from VERUZID_FIELDS where INDEXFIELD='127.0.0.1' and CAMPO=:CAMPO");
        q->parametro("CAMPO", ValorSQL(campo));
        if (!q->abra() || q->eof()) return QStringLiteral("<nenhum>");
        return q->campo("VALOR").texto();
    }

    EstacaoTemporaria estacao_;
    ConfigPOS config_;
    std::unique_ptr<PontePOSSimulada> ponte_;
    std::unique_ptr<ServidorPOS> servidor_;
    QNetworkAccessManager rede_;
    int status_ = 0;
};

TEST_F(TerminaisHttpTest, VendedorEntraPorCodigoESenhaEVeOMenu) {
    config_.DesabilitarLoginCartao = true;
    inicie(config_);
    const QString login = pagina("veruzid.php/req");
    EXPECT_EQ(status_, 200);
    EXPECT_TRUE(login.contains("value=\"LOGIN_MANUAL\"")) << login.toStdString();
    EXPECT_TRUE(login.contains("POSTO &lt;TESTE&gt;")) << login.toStdString();

    const QString menu = pagina("veruzid.php/req?action=login_manual&LOGIN=0124321");
    EXPECT_TRUE(menu.contains("- MENU PRINCIPAL    -<br>")) << menu.toStdString();
    EXPECT_TRUE(menu.contains("action=main_pgab\">Pgto abastecimento   </a>"));
    EXPECT_TRUE(menu.contains("Sair ANA")) << menu.toStdString();
    EXPECT_FALSE(menu.contains("Pgto avulso"));
    EXPECT_EQ(campoSessao("VENDEDOR_LOGIN"), "MARIA.ANA SILVA");
    EXPECT_EQ(campoSessao("VENDEDOR_CODIGOPEMU"), "1012");
    EXPECT_EQ(campoSessao("VENDEDOR_SENHA"), "<nenhum>");

    // Logged in, the plain address shows the menu; the exit link logs out.
    EXPECT_TRUE(pagina("veruzid.php/req?action=MAIN").contains("MENU PRINCIPAL"));
    EXPECT_TRUE(pagina("veruzid.php/req?action=login").contains("LOGIN_MANUAL"));
    EXPECT_EQ(campoSessao("VENDEDOR_LOGIN"), "<nenhum>");
}

// What the card application leaves in the session after a card reading.
void CartaoLido(const QString& codResp, const QString& trilha, const QString& pan) {
    const std::pair<const char*, QString> campos[] = {
        {"SITEF_CODRESP", codResp}, {"SITEF_TRILHA1_MASCARADO", trilha}, {"SITEF_PAN_CARTAO_MASCARADO", pan}};
    for (const auto& [campo, valor] : campos)
        RodeNoServidorTeste(QStringLiteral("update or insert into VERUZID_FIELDS (INDEXFIELD, CAMPO, VALOR) values "
                                           "('127.0.0.1', '%1', '%2') matching (INDEXFIELD, CAMPO)")
                                .arg(QLatin1String(campo), valor));
}

TEST_F(TerminaisHttpTest, CartaoDoVendedor) {
    config_.CodigoEmpresa = 1;
    inicie(config_);
    struct Caso { QString codResp, trilha, pan; const char* trecho; };
    const Caso casos[] = {
        {"13", "", "", "TECLE ENTRA"},
        {"0", "", "12345", "do(a) operador(a)!<br>> COD SITEF: 12345"},
        {"0", "", "<b>12", "COD SITEF: &lt;b&gt;12<p>"},
        {"0", "1234560100000012", "", "BIN incorreto!<br>> 1234560100000012<br>"},
        {"0", "9935220200000012", "", "TIPO incorreto!<br>> 9935220200000012<br>"},
        {"0", "9935220100000099", "", "Nenhum vendedor(a)<br>> associado ao cartão"},
        {"0", "", "858512<b>x*002012", "pertence a esta<br>> empresa (002)"},
        {"0", "9935220100000012", "", "MENU PRINCIPAL"},
        {"0", "", "858512******001012", "MENU PRINCIPAL"},
    };
    for (const Caso& c : casos) {
        EXPECT_TRUE(pagina("veruzid.php/req?action=LOGIN").contains("TECLE ENTRA"));
        CartaoLido(c.codResp, c.trilha, c.pan);
        const QString html = pagina("veruzid.php/req?action=GET_CARTAO");
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.trecho))) << c.trilha.toStdString() << c.pan.toStdString() << "\n"
                                                                << html.toStdString();
        EXPECT_FALSE(html.contains("<b>"));
    }
}

TEST_F(TerminaisHttpTest, CartaoDeCorrentista) {
    inicie(config_);
    const QString menu = pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
    struct Caso { QString trilha; const char* trecho; };
    const Caso casos[] = {
        {"993522", "de correntista!<br>> COD SITEF: 993522"},
        {"9935209000123001", "BIN incorreto!"},
        {"9935228000123001", "TIPO incorreto!"},
        {"9935229000000001", "Codigo ZERO!<br>> 9935229000000001<br>"},
    };
    for (const Caso& c : casos) {
        EXPECT_TRUE(pagina("veruzid.php/req?action=cc_consulta_cartao").contains("getsitef_cartao.php"));
        EXPECT_EQ(campoSessao("GETCARTAO_TIPO"), "CORRENTISTA_CONSULTA");
        CartaoLido("0", c.trilha, "");
        const QString html = pagina("veruzid.php/req?action=GET_CARTAO");
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.trecho))) << c.trilha.toStdString() << "\n" << html.toStdString();
        EXPECT_TRUE(html.contains("value=\"MAINMENU\""));
    }
}

TEST_F(TerminaisHttpTest, RecusasDoLoginDigitado) {
    inicie(config_);
    struct Caso { const char* login; const char* trecho; };
    const Caso casos[] = {
        {"12a4321", "dígitos, seguido de<br>sua senh&#97;."},
        {"0004321", "dígitos, seguido de<br>sua senh&#97;."},
        {"01243", "Informe uma senh&#97;<br>de acess&#111;<br>com pelo menos<br>3 dígitos!"},
        {"0994321", "Vendedor com código<br>99 NÃO encontrado"},
        {"0129999", "MARIA.ANA SILVA,"},
        {"034778", "&lt;B&gt;JOSE&lt;/B&gt;,"},
    };
    for (const Caso& c : casos) {
        const QString html = pagina(QStringLiteral("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=") + c.login);
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.trecho))) << c.login << "\n" << html.toStdString();
        EXPECT_TRUE(html.contains("name=\"action\" value=\"LOGIN\"")) << c.login;
        EXPECT_FALSE(html.contains("<B>")) << c.login;
    }
    // The digest form of the stored password logs in too; a manager sees the "=" banners.
    const QString menu = pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=034777");
    EXPECT_TRUE(menu.contains("= MENU PRINCIPAL    =<br>")) << menu.toStdString();
    EXPECT_TRUE(menu.contains("Pgto avulso"));
}

// A password set at the till is kept only in the protected form, the record's field blanked: the
// terminal checks it there, and stores nothing.
TEST_F(TerminaisHttpTest, SenhaDefinidaNoCaixa) {
    GraveVendedor(3, 56, 1056, QStringLiteral("PEDRO"), QString());
    ASSERT_TRUE(GraveSenhaFuncionario(3, QStringLiteral("2468")));
    inicie(config_);
    EXPECT_TRUE(pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0562469").contains("PEDRO,"));
    const QByteArray antes = LeiaBytesArquivo(ArquivoSenhasFuncionarios());
    const QString menu = pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0562468");
    EXPECT_TRUE(menu.contains("MENU PRINCIPAL")) << menu.toStdString();
    EXPECT_EQ(campoSessao("VENDEDOR_CODIGOPEMU"), "1056");
    EXPECT_EQ(LeiaBytesArquivo(ArquivoSenhasFuncionarios()), antes);
}

TEST_F(TerminaisHttpTest, NavegadorQueNaoEDeTerminalEVersaoErradaDaPonte) {
    inicie(config_);
    const QString desktop = pagina("veruzid.php/req", "Mozilla/5.0 (X11; Linux x86_64)");
    EXPECT_TRUE(desktop.contains("Acesso NAO reconhecido como realizado a partir de um POS. Navegacao NEGADA!"));
    ponte_->versao = QStringLiteral("0.99<script>");
    const QString versao = pagina("veruzid.php/req");
    EXPECT_TRUE(versao.contains("em execucao (0.99&lt;script&gt;) <br>incorreta!")) << versao.toStdString();
}

TEST_F(TerminaisHttpTest, TerminalDeToqueRecebeAPaginaAdaptada) {
    inicie(config_);
    const QString login = pagina("veruzid.php/req", AgenteToque);
    EXPECT_TRUE(login.contains("IDENTIFIQUE-SE :<br>")) << login.toStdString();
    EXPECT_TRUE(login.contains("APP v2.1"));
    const QString menu = pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321", AgenteToque);
    EXPECT_TRUE(menu.contains(">Pagamento de abastecimento</a>")) << menu.toStdString();
    EXPECT_FALSE(menu.contains("MENU PRINCIPAL"));
    EXPECT_FALSE(menu.contains("<p>"));
}

QByteArray Envie(quint16 porta, const QByteArray& bytes) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, porta);
    EXPECT_TRUE(s.waitForConnected());
    s.write(bytes);
    QByteArray resposta;
    while (s.state() == QAbstractSocket::ConnectedState && !resposta.endsWith("\n\r") && s.waitForReadyRead())
        resposta += s.readAll();
    return resposta;
}

const QStringList LinhasMenu{"QUERY.ACTION=MAIN", "SYSTEM.REMOTE_ADDR=10.0.0.45",
                             "SYSTEM.USER_AGENT=" + QString::fromLatin1(AgenteTeclado), "SYSTEM.VERSAO_PHP=1.00"};

TEST_F(TerminaisHttpTest, HostQueNaoEAPonteNaoEAtendido) {
    inicie(config_, {QHostAddress(QStringLiteral("10.9.9.9"))});
    EXPECT_EQ(Envie(servidor_->porta(), quadro_ponte::Monte(LinhasMenu, SegredoPonte)), QByteArray());
    EXPECT_EQ(servidor_->requisicoesAtendidas(), 0);
}

TEST_F(TerminaisHttpTest, SoAPonteComOSegredoEAtendida) {
    inicie(config_);
    const auto envie = [&](const QByteArray& bytes) { return Envie(servidor_->porta(), bytes); };
    const QStringList& linhas = LinhasMenu;
    EXPECT_TRUE(envie(quadro_ponte::Monte(linhas, SegredoPonte)).contains("</html>"));
    EXPECT_EQ(envie(quadro_ponte::Monte(linhas, "adivinhado")), QByteArray());
    EXPECT_EQ(envie("QUERY.ACTION=MAIN\nSYSTEM.REMOTE_ADDR=10.0.0.45\n\n"), QByteArray());
    EXPECT_EQ(servidor_->requisicoesRecusadas(), 2);
}

// A browser on another loopback address: the request's target as it would type it. The bridge
// answers on this thread's events.
QString PaginaDe(quint16 portaPonte, const QString& origem, const QByteArray& alvo, const QByteArray& agente) {
    QTcpSocket s;
    EXPECT_TRUE(s.bind(QHostAddress(origem)));
    QByteArray resposta;
    QEventLoop laco;
    QObject::connect(&s, &QTcpSocket::connected, &s, [&] {
        s.write("GET " + alvo + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + agente + "\r\n\r\n");
    });
    QObject::connect(&s, &QTcpSocket::readyRead, &s, [&] { resposta += s.readAll(); });
    QObject::connect(&s, &QTcpSocket::disconnected, &laco, &QEventLoop::quit);
    QObject::connect(&s, &QTcpSocket::errorOccurred, &laco, &QEventLoop::quit);
    QTimer::singleShot(60000, &laco, &QEventLoop::quit);
    s.connectToHost(QHostAddress::LocalHost, portaPonte);
    laco.exec();
    resposta += s.readAll();
    return Codec::deWin1252(resposta);
}

// A terminal never reaches another's session, nor poses as another model, through a line feed in
// a field's name: the bridge keeps it out of the line, and the server refuses a frame that has one.
TEST_F(TerminaisHttpTest, UmTerminalNaoTomaASessaoDeOutro) {
    config_.DesabilitarLoginCartao = true;
    inicie(config_);
    ASSERT_TRUE(pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321").contains("MENU PRINCIPAL"));
    const quint16 porta = ponte_->porta();
    const QString outro = PaginaDe(porta, "127.0.0.2", "/veruzid.php/req?action=MAIN&X%0ASYSTEM.REMOTE_ADDR=127.0.0.1",
                                   AgenteTeclado);
    EXPECT_TRUE(outro.contains("LOGIN_MANUAL")) << outro.toStdString();
    EXPECT_FALSE(outro.contains("MENU PRINCIPAL")) << outro.toStdString();
    EXPECT_EQ(campoSessao("VENDEDOR_LOGIN"), "MARIA.ANA SILVA");

    // The service is off for every terminal but a smartphone: a keypad terminal cannot claim to be one.
    servidor_->pare();
    config_.DesabilitarLoginCartao = false;
    ServidorPOS::Parametros p;
    p.config = config_;
    p.bancoServidor = estacao_.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB";
    p.segredoPonte = SegredoPonte;
    p.hostsPonte = {QHostAddress(QHostAddress::LocalHost)};
    p.endereco = QHostAddress::LocalHost;
    p.porta = 0;
    p.mensagemServicoInativo = QStringLiteral("SERVICO INATIVO");
    servidor_ = std::make_unique<ServidorPOS>(p);
    QString motivo;
    ASSERT_TRUE(servidor_->inicie(motivo)) << motivo.toStdString();
    ponte_->definaServidor(servidor_->porta());
    const QString fingido = PaginaDe(
        porta, "127.0.0.2",
        "/veruzid.php/req?action=LOGIN&X%0ASYSTEM.USER_AGENT=Browser_POS-SiTef/1.0/SMARTPHONE-2.5/999", AgenteTeclado);
    EXPECT_TRUE(fingido.contains("SERVICO INATIVO")) << fingido.toStdString();

    // The frame itself: a SYSTEM. key twice, or a line that is no key, is refused whole.
    const QStringList casos[] = {
        LinhasMenu + QStringList{"SYSTEM.REMOTE_ADDR=127.0.0.1"},
        {"QUERY.ACTION=MAIN", "QUERY.X", "SYSTEM.REMOTE_ADDR=10.0.0.45", "SYSTEM.USER_AGENT=" + QString::fromLatin1(AgenteTeclado),
         "SYSTEM.VERSAO_PHP=1.00"},
        {"QUERY.ACTION=MAIN", "system.remote_addr=127.0.0.1", "SYSTEM.REMOTE_ADDR=10.0.0.45",
         "SYSTEM.USER_AGENT=" + QString::fromLatin1(AgenteTeclado), "SYSTEM.VERSAO_PHP=1.00"},
    };
    for (const QStringList& linhas : casos)
        EXPECT_EQ(Envie(servidor_->porta(), quadro_ponte::Monte(linhas, SegredoPonte)), QByteArray()) << linhas.join('|').toStdString();
    EXPECT_TRUE(Envie(servidor_->porta(), quadro_ponte::Monte(LinhasMenu, SegredoPonte)).contains("SERVICO INATIVO"));
    EXPECT_EQ(servidor_->requisicoesRecusadas(), int(std::size(casos)));
}

// A signed frame taken on the way is not taken again, nor one stamped long ago.
TEST_F(TerminaisHttpTest, QuadroRepetidoOuAntigoERecusado) {
    inicie(config_);
    const QByteArray quadro = quadro_ponte::Monte(LinhasMenu, SegredoPonte);
    EXPECT_TRUE(Envie(servidor_->porta(), quadro).contains("</html>"));
    EXPECT_EQ(Envie(servidor_->porta(), quadro), QByteArray());
    const qint64 antigo = QDateTime::currentMSecsSinceEpoch() - (quadro_ponte::JanelaSegundos + 10) * 1000;
    EXPECT_EQ(Envie(servidor_->porta(), quadro_ponte::Monte(LinhasMenu, SegredoPonte, antigo)), QByteArray());
    EXPECT_EQ(servidor_->requisicoesRecusadas(), 2);
    EXPECT_TRUE(Envie(servidor_->porta(), quadro_ponte::Monte(LinhasMenu, SegredoPonte)).contains("</html>"));
}

// The sequences taken live on the disk: a frame served before the server started again is a replay
// after it too.
TEST_F(TerminaisHttpTest, QuadroAtendidoAntesDeReiniciarOServidorERecusadoDepois) {
    inicie(config_);
    const QByteArray quadro = quadro_ponte::Monte(LinhasMenu, SegredoPonte);
    EXPECT_TRUE(Envie(servidor_->porta(), quadro).contains("</html>"));
    servidor_->pare();
    servidor_.reset();
    inicie(config_);
    EXPECT_EQ(Envie(servidor_->porta(), quadro), QByteArray());
    EXPECT_EQ(servidor_->requisicoesRecusadas(), 1);
    EXPECT_TRUE(Envie(servidor_->porta(), quadro_ponte::Monte(LinhasMenu, SegredoPonte)).contains("</html>"));
}

// The bridge frames each browser request exactly, or refuses it: the framing table of every HTTP
// server of ours, each request served counted by the PDV server.
TEST_F(TerminaisHttpTest, APonteEnquadraCadaPedidoOuORecusa) {
    inicie(config_);
    TabelaHttp::Servidor s;
    s.porta = ponte_->porta();
    s.metodo = "POST";
    s.alvo = "/veruzid.php/req";
    s.cabecalhos = {"User-Agent: " + AgenteTeclado, "Content-Type: application/x-www-form-urlencoded"};
    s.corpo = "action=MAIN&CAMPO=valor+longo+o+bastante";
    s.atendidos = [&] { return servidor_->requisicoesAtendidas(); };
    TabelaHttp::VerifiqueTabela(s);
    EXPECT_EQ(servidor_->requisicoesRecusadas(), 0);
}

// An amount typed in centavos that does not fit is refused with the page's message, before any
// arithmetic; an encoded "+" reaches the server as a plus.
TEST_F(TerminaisHttpTest, ValorQueNaoCabeERecusado) {
    inicie(config_);
    ASSERT_TRUE(pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=034777").contains("MENU PRINCIPAL"));
    struct Caso { const char* acao; const char* valor; bool recusado; };
    const Caso casos[] = {
        {"PGAV_GETDADOS", "92233720368547758", true},
        {"PGAV_GETDADOS", "9223372036854775807", true},
        {"PGAV_GETDADOS", "1000000000000", true},
        {"PGAV_GETDADOS", "99999999999999999999", true},
        {"PGAV_GETDADOS", "-5", true},
        {"PGAV_GETDADOS", "1000", false},
        {"PGPRESET_GETDADOS", "4611686018427392904", true},
        {"PGPRESET_GETDADOS", "184467440737095517", true},
        {"PGPRESET_GETDADOS", "5000", false},
    };
    for (const Caso& c : casos) {
        const QString html = pagina(QStringLiteral("veruzid.php/req?action=%1&VALOR=%2&FORMAPG=DEB&BICO=1")
                                        .arg(QLatin1String(c.acao), QLatin1String(c.valor)));
        EXPECT_EQ(html.contains("Informe um valor<br>valido para receber!"), c.recusado) << c.acao << " " << c.valor << "\n"
                                                                                          << html.toStdString();
    }
    const QString mais = pagina("veruzid.php/req?action=PGAV_GETDADOS&VALOR=%2B1000&FORMAPG=DEB");
    EXPECT_FALSE(mais.contains("valido para receber!")) << mais.toStdString();
    const QString branco = pagina("veruzid.php/req?action=PGAV_GETDADOS&VALOR=+1000x&FORMAPG=DEB");
    EXPECT_TRUE(branco.contains("valido para receber!")) << branco.toStdString();
}

// An action the dispatcher does not know shows the main menu, or the login page to a terminal
// with nobody logged in.
TEST_F(TerminaisHttpTest, AcaoDesconhecidaLevaAoMenuOuAoLogin) {
    config_.DesabilitarLoginCartao = true;
    inicie(config_);
    const QString login = pagina("veruzid.php/req?action=NAO_EXISTE");
    EXPECT_TRUE(login.contains("value=\"LOGIN_MANUAL\"")) << login.toStdString();
    ASSERT_TRUE(pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321").contains("MENU PRINCIPAL"));
    const QString menu = pagina("veruzid.php/req?action=getsitef_cartao");
    EXPECT_TRUE(menu.contains("MENU PRINCIPAL")) << menu.toStdString();
    EXPECT_FALSE(menu.contains("nesta versao"));
}

// A request is counted before its page leaves the server: the bridge that has its page finds it
// counted, even when it runs the very moment the page is written (this thread and the server's on
// one core, where writing the page hands that core to the reader).
TEST_F(TerminaisHttpTest, APaginaQueChegouJaEstaContada) {
    // This thread on one core until the test ends; the server's thread, started below, inherits it.
    struct UmNucleo {
        cpu_set_t antes;
        bool ok = false;
        UmNucleo() {
            cpu_set_t um;
            CPU_ZERO(&um);
            CPU_SET(sched_getcpu(), &um);
            ok = sched_getaffinity(0, sizeof antes, &antes) == 0 && sched_setaffinity(0, sizeof um, &um) == 0;
        }
        ~UmNucleo() {
            if (ok) sched_setaffinity(0, sizeof antes, &antes);
        }
    } nucleo;
    ASSERT_TRUE(nucleo.ok);
    inicie(config_);
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, servidor_->porta());
    EXPECT_TRUE(s.waitForConnected());
    QByteArray recebido;
    for (int pedido = 1; pedido <= 200 && !HasFailure(); ++pedido) {
        s.write(quadro_ponte::Monte(LinhasMenu, SegredoPonte));
        while (s.state() == QAbstractSocket::ConnectedState && recebido.count("</html>") < pedido && s.waitForReadyRead(30000))
            recebido += s.readAll();
        ASSERT_EQ(recebido.count("</html>"), pedido);
        EXPECT_EQ(servidor_->requisicoesAtendidas(), pedido);
    }
    servidor_->pare();
}

// The bridge may send the next request on the same connection, even in the same packet: each is
// read whole and answered in order, and a request that never completes is cut at the time limit.
TEST_F(TerminaisHttpTest, CadaRequisicaoDaConexaoEAtendidaNoPrazo) {
    inicie(config_, {QHostAddress(QHostAddress::LocalHost)}, 1500);
    // Each frame of its own: the server takes a signed frame once.
    const QByteArray quadro = quadro_ponte::Monte(LinhasMenu, SegredoPonte),
                     segundo = quadro_ponte::Monte(LinhasMenu, SegredoPonte),
                     terceiro = quadro_ponte::Monte(LinhasMenu, SegredoPonte);
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, servidor_->porta());
    ASSERT_TRUE(s.waitForConnected());
    // two requests in one write, and the first half of a third
    s.write(quadro + segundo + terceiro.left(terceiro.size() / 2));
    QByteArray resposta;
    QElapsedTimer relogio;
    relogio.start();
    while (s.state() == QAbstractSocket::ConnectedState && resposta.count("</html>") < 2 && relogio.elapsed() < 60000)
        if (s.waitForReadyRead(1000)) resposta += s.readAll();
    EXPECT_EQ(resposta.count("</html>"), 2) << resposta.toStdString();
    // the server counts a request before its page leaves
    EXPECT_EQ(servidor_->requisicoesAtendidas(), 2);
    // the third never completes: the connection is dropped once its time is up
    relogio.restart();
    while (s.state() == QAbstractSocket::ConnectedState && relogio.elapsed() < 30000) s.waitForReadyRead(200);
    EXPECT_NE(s.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(servidor_->requisicoesRecusadas(), 1);
    EXPECT_EQ(servidor_->requisicoesAtendidas(), 2);
}

// A whole frame followed in the same read by one the server refuses: the first is answered (it is
// taken now and the bridge may not send it again), then the connection is closed.
TEST_F(TerminaisHttpTest, QuadroValidoAntesDeUmRecusadoEAtendido) {
    inicie(config_);
    const QByteArray valido = quadro_ponte::Monte(LinhasMenu, SegredoPonte),
                     recusado = quadro_ponte::Monte(LinhasMenu, QByteArray("outro segredo"));
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, servidor_->porta());
    ASSERT_TRUE(s.waitForConnected());
    s.write(valido + recusado);
    QByteArray resposta;
    QElapsedTimer relogio;
    relogio.start();
    while (s.state() == QAbstractSocket::ConnectedState && relogio.elapsed() < 60000)
        if (s.waitForReadyRead(1000)) resposta += s.readAll();
    resposta += s.readAll();
    EXPECT_EQ(resposta.count("</html>"), 1) << resposta.toStdString();
    EXPECT_NE(s.state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(EspereAte([&] { return servidor_->requisicoesAtendidas() >= 1; }, 30000));
    EXPECT_EQ(servidor_->requisicoesAtendidas(), 1);
    EXPECT_EQ(servidor_->requisicoesRecusadas(), 1);
}

}  // namespace

namespace {
// The bridge program ends in order on SIGTERM while it is busy: browsers sending endless bodies and
// requests for a server that does not answer.
TEST(PonteProcesso, SIGTERMEncerraEmOrdemMesmoOcupada) {
    QTemporaryDir pasta;
    QFile segredo(pasta.filePath("PONTE_POS.KEY"));
    ASSERT_TRUE(segredo.open(QIODevice::WriteOnly));
    segredo.write("segredo-de-teste\n");
    segredo.close();
    QTcpServer mudo;  // accepts and never answers
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    QProcess ponte;
    ponte.start(QStringLiteral(PDV_PONTE_POS_SIMULADA),
                {"0", QString::number(mudo.serverPort()), segredo.fileName()});
    ASSERT_TRUE(ponte.waitForStarted(10000));
    while (!ponte.canReadLine() && ponte.waitForReadyRead(10000)) {}
    const QUrl url(QString::fromLatin1(ponte.readLine().trimmed()));
    ASSERT_TRUE(url.port() > 0);
    std::vector<std::unique_ptr<QTcpSocket>> navegadores;
    for (int i = 0; i < 16; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, quint16(url.port()));
        ASSERT_TRUE(s->waitForConnected(5000));
        if (i % 2 == 0) {
            s->write("POST /veruzid.php HTTP/1.1\r\nContent-Length: 60000\r\n\r\n" + QByteArray(30000, 'x'));
        } else {
            s->write("GET /veruzid.php/req?action=MAIN HTTP/1.1\r\nUser-Agent: x\r\n\r\n");
        }
        s->flush();
        navegadores.push_back(std::move(s));
    }
    for (auto& s : navegadores) s->waitForBytesWritten(1000);
    ASSERT_EQ(::kill(pid_t(ponte.processId()), SIGTERM), 0);
    EXPECT_TRUE(ponte.waitForFinished(10000));
    EXPECT_EQ(ponte.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ponte.exitCode(), 0);
    if (ponte.state() != QProcess::NotRunning) {
        ponte.kill();
        ponte.waitForFinished(5000);
    }
}
}  // namespace

namespace {
// The bridge ends in order on SIGTERM while the server database keeps it waiting: here a database
// server that takes the connection and never answers holds its attach.
TEST(PonteProcesso, SIGTERMEncerraEmOrdemDuranteEsperaDoBanco) {
    QTemporaryDir pasta;
    QFile segredo(pasta.filePath("PONTE_POS.KEY"));
    ASSERT_TRUE(segredo.open(QIODevice::WriteOnly));
    segredo.write("segredo-de-teste\n");
    segredo.close();
    QTcpServer bancoMudo;
    ASSERT_TRUE(bancoMudo.listen(QHostAddress::LocalHost));
    QProcess ponte;
    ponte.start(QStringLiteral(PDV_PONTE_POS_SIMULADA),
                {"0", "1", segredo.fileName(),
                 QStringLiteral("127.0.0.1/%1:%2").arg(bancoMudo.serverPort()).arg(pasta.filePath("PEMUPDV_SERVER.FDB"))});
    ASSERT_TRUE(ponte.waitForStarted(10000));
    // The bridge is inside its attach once the database server has its connection.
    ASSERT_TRUE(bancoMudo.waitForNewConnection(10000));
    std::unique_ptr<QTcpSocket> conexao(bancoMudo.nextPendingConnection());
    ASSERT_TRUE(conexao);
    conexao->waitForReadyRead(5000);
    ASSERT_EQ(::kill(pid_t(ponte.processId()), SIGTERM), 0);
    EXPECT_TRUE(ponte.waitForFinished(10000));
    EXPECT_EQ(ponte.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ponte.exitCode(), 0);
    if (ponte.state() != QProcess::NotRunning) {
        ponte.kill();
        ponte.waitForFinished(5000);
    }
}
}  // namespace
