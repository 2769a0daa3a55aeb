// The exchange with the partners' helper program: the request file's lines per user, the
// progress codes, a round trip through our helper to an HTTP server on the loopback, each of the
// helper's faults ending with its message (never a hang), and the reading of a partner's reply.
#include "common/erro.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/processos.h"
#include "partners/exchange/troca_auxiliar.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

using namespace partners;

namespace {

// An HTTP server on the loopback served by the test's own event loop (the exchange's waits run
// it): it notes each request and answers one fixed body.
class ServidorHTTPTeste {
public:
    explicit ServidorHTTPTeste(QByteArray resposta) : resposta_(std::move(resposta)) {
        servidor_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection()) {
                auto* recebido = new QByteArray;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, recebido] {
                    *recebido += s->readAll();
                    const int fim = recebido->indexOf("\r\n\r\n");
                    if (fim < 0) return;
                    int tamanho = 0;
                    for (const QByteArray& l : recebido->left(fim).split('\n'))
                        if (l.toLower().startsWith("content-length:")) tamanho = l.mid(15).trimmed().toInt();
                    if (recebido->size() < fim + 4 + tamanho) return;
                    pedidos.append(*recebido);
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(resposta_.size()) + "\r\n\r\n" + resposta_);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, [s, recebido] {
                    delete recebido;
                    s->deleteLater();
                });
            }
        });
    }
    QString url(const QString& caminho) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(servidor_.serverPort()).arg(caminho);
    }
    QList<QByteArray> pedidos;

private:
    QTcpServer servidor_;
    QByteArray resposta_;
};

class TrocaAuxiliar : public ::testing::Test {
protected:
    void SetUp() override {
        // The private folders counted are this station's: other tests' exchanges run beside it.
        temporaria_ = qgetenv("TMPDIR");
        QDir().mkpath(estacao_.pasta() + "TMP");
        qputenv("TMPDIR", (estacao_.pasta() + "TMP").toLocal8Bit());
        anterior_ = configuracaoAuxiliar();
        ConfiguracaoAuxiliar& c = configuracaoAuxiliar();
        c.comandoPEMUNET = c.comandoDIDURIDID = QString::fromUtf8(PDV_AUXILIAR_PARCEIROS);
        c.intervaloTomadaMs = 50;
        // Limits far above a busy machine's slowest helper start: the cases of a helper that never
        // takes the request or never answers set the short ones they are about.
        c.olhadasTomada = 600;
        c.intervaloProgressoMs = 50;
        c.limiteProgressoS = 60;
        // The exchanges' private folders of this test only (other programs share the system's).
        c.pastaTemporaria = estacao_.pasta() + "TMP";
        QDir().mkpath(c.pastaTemporaria);
        resposta_ = estacao_.pasta() + "PEMUNET.TXT";
    }
    void TearDown() override {
        configuracaoAuxiliar() = anterior_;
        if (temporaria_.isEmpty()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", temporaria_);
    }
    void falhas(const QByteArray& linhas) { estacao_.escreva("AUXILIAR_FALHAS.TXT", linhas); }
    RequisicaoAuxiliar requisicao(const QString& url) const {
        RequisicaoAuxiliar r;
        r.arquivoResposta = resposta_;
        r.url = url;
        r.metodo = "POST";
        return r;
    }
    // The exchange leaves nothing of its own in the temporary folder.
    static int pastasPrivadas() {
        return QDir(configuracaoAuxiliar().pastaTemporaria).entryList({"pdv-auxiliar-*"}, QDir::Dirs | QDir::NoDotAndDotDot).size();
    }

    EstacaoTemporaria estacao_;
    ConfiguracaoAuxiliar anterior_;
    QString resposta_;
    QByteArray temporaria_;
};

TEST(LinhasRequisicao, CadaUsuarioEscreveAsLinhasDaSuaAcaoNaOrdem) {
    RequisicaoAuxiliar r;
    r.arquivoResposta = "/p/PEMUNET.TXT";
    r.url = "https://h/x";
    r.cabecalhos = {{"x-a", "1"}, {"Authorization", "Bearer T"}};
    r.metodo = "GET";
    r.autorizacao = "u:s";
    r.tokenPortador = "TK";
    r.senhaCertificado = "SENHA";
    const QStringList fim = {"TITULO=", "MSG=", "CANCEL=F", "ONTOP=F", "BARRA_WIN=F"};
    const QStringList inicio = {"ARQ_RESP_LOCATION=/p/PEMUNET.TXT", "URL=https://h/x", "PARAMETROS="};
    const struct {
        UsuarioAuxiliar usuario;
        QString acao;
        QStringList linhasAcao;
    } casos[] = {
        {UsuarioAuxiliar::Cashback, "HTTPS_JSON", {"PARAMETROS_HEADER=x-a=1&Authorization=Bearer T", "METHOD=GET"}},
        {UsuarioAuxiliar::CarteiraDigital,
         "CARTEIRA_DIGITAL_ITAU",
         {"PARAMETROS_HEADER=x-a=1&Authorization=Bearer T", "METHOD=GET", "CERTIFICADO_CAMINHO=CDI.p12",
          "CERTIFICADO_SENHA=SENHA"}},
        {UsuarioAuxiliar::CupomDesconto,
         "HTTP_POST",
         {"AUTHORIZATION=u:s", "PARAMETROS_HEADER=Content-Type=application/x-www-form-urlencoded; charset=UTF-8"}},
        {UsuarioAuxiliar::Reabastecimento, "HTTP_POST", {"PARAMETROS_HEADER=Authorization=Bearer TK"}},
        {UsuarioAuxiliar::Zumpy, "HTTPS_POST", {}},
    };
    for (const auto& c : casos) {
        // The resupply posting always writes its position, 0 when none.
        const QStringList posicao =
            c.usuario == UsuarioAuxiliar::Reabastecimento ? QStringList{"LEFT=0", "TOP=0"} : QStringList{};
        const QStringList esperadas = QStringList{"ACTION=" + c.acao} + inicio + c.linhasAcao + fim + posicao;
        EXPECT_EQ(LinhasRequisicaoAuxiliar(c.usuario, r), esperadas) << c.acao.toStdString();
    }
}

TEST(LinhasRequisicao, PosicaoSoQuandoMaiorQueZero) {
    const struct {
        int left, top;
        QStringList fim;
    } casos[] = {
        {0, 0, {"BARRA_WIN=F"}},
        {-5, -1, {"BARRA_WIN=F"}},
        {10, 0, {"BARRA_WIN=F", "LEFT=10"}},
        {0, 7, {"BARRA_WIN=F", "TOP=7"}},
        {3, 4, {"BARRA_WIN=F", "LEFT=3", "TOP=4"}},
    };
    for (const auto& c : casos) {
        RequisicaoAuxiliar r;
        r.left = c.left;
        r.top = c.top;
        const QStringList l = LinhasRequisicaoAuxiliar(UsuarioAuxiliar::Zumpy, r);
        EXPECT_EQ(l.mid(l.size() - c.fim.size()), c.fim) << c.left << ' ' << c.top;
    }
}

TEST(LinhasRequisicao, CorpoFicaNumaLinha) {
    RequisicaoAuxiliar r;
    r.parametros = "{\"a\":1,\r\n\"b\":2}";
    EXPECT_TRUE(LinhasRequisicaoAuxiliar(UsuarioAuxiliar::Zumpy, r).contains("PARAMETROS={\"a\":1,  \"b\":2}"));
}

TEST(ProgressoAuxiliar, SoUmNumeroDepoisDeMSGEncerra) {
    const struct {
        QString linha;
        int codigo;
    } casos[] = {{"MSG=1", 1}, {"MSG=3", 3}, {"MSG= 7 ", 7}, {"MSG=0", 0}, {"MSG=ABC", 0},
                 {"MSG=", 0},  {"", 0},      {"%=100", 0},  {"XMSG=1", 1}};
    for (const auto& c : casos) EXPECT_EQ(CodigoProgressoAuxiliar(c.linha), c.codigo) << c.linha.toStdString();
}

TEST_F(TrocaAuxiliar, IdaEVoltaPeloAuxiliarAteUmServidorHTTP) {
    ServidorHTTPTeste servidor(R"({"status":"ok","valor":12.5})");
    RequisicaoAuxiliar r = requisicao(servidor.url("/api/v1/vendas"));
    r.parametros = R"({"cpf":"123"})";
    r.cabecalhos = {{"x-chave", "abc"}, {"Authorization", "Bearer segredo123"}};
    r.metodo = "PUT";
    const ResultadoAuxiliar res = EnvieRequisicaoPEMUNET(UsuarioAuxiliar::Cashback, r);
    ASSERT_TRUE(res.ok) << res.mensagem.toStdString();
    ASSERT_EQ(servidor.pedidos.size(), 1);
    const QByteArray pedido = servidor.pedidos.first();
    EXPECT_TRUE(pedido.startsWith("PUT /api/v1/vendas HTTP/1.1")) << pedido.constData();
    EXPECT_TRUE(pedido.contains("x-chave: abc\r\n"));
    EXPECT_TRUE(pedido.contains("Authorization: Bearer segredo123\r\n"));
    EXPECT_TRUE(pedido.endsWith(R"({"cpf":"123"})"));
    EXPECT_EQ(pastasPrivadas(), 0);

    const RetornoParceiro ret = LeiaRetornoParceiro(ArquivosDoParceiro(UsuarioAuxiliar::Cashback), resposta_, " Action: /vendas");
    ASSERT_TRUE(ret.ok) << ret.mensagem.toStdString();
    EXPECT_EQ(ret.json.object().value("status").toString(), "ok");
    EXPECT_FALSE(QFile::exists(resposta_));
    // The helper's own log names the call, never its secrets.
    const QByteArray log = estacao_.leia("PEMUNET.LOG");
    EXPECT_TRUE(log.contains("HTTPS_JSON PUT")) << log.constData();
    EXPECT_FALSE(log.contains("segredo123"));
}

TEST_F(TrocaAuxiliar, AutorizacaoBasicaETokenChegamComoCabecalhos) {
    ServidorHTTPTeste servidor("{}");
    RequisicaoAuxiliar r = requisicao(servidor.url("/cupom"));
    r.autorizacao = "usuario:senhaSecreta";
    r.parametros = "a=1&b=2";
    ASSERT_TRUE(EnvieRequisicaoPEMUNET(UsuarioAuxiliar::CupomDesconto, r).ok);
    r.tokenPortador = "tokenSecreto";
    ASSERT_TRUE(EnvieRequisicaoPEMUNET(UsuarioAuxiliar::Reabastecimento, r).ok);
    ASSERT_EQ(servidor.pedidos.size(), 2);
    EXPECT_TRUE(servidor.pedidos[0].startsWith("POST /cupom"));
    EXPECT_TRUE(servidor.pedidos[0].contains("Authorization: Basic " + QByteArray("usuario:senhaSecreta").toBase64()));
    EXPECT_TRUE(servidor.pedidos[0].contains("Content-Type: application/x-www-form-urlencoded; charset=UTF-8"));
    EXPECT_TRUE(servidor.pedidos[1].contains("Authorization: Bearer tokenSecreto"));
    const QByteArray log = estacao_.leia("PEMUNET.LOG");
    EXPECT_FALSE(log.contains("senhaSecreta"));
    EXPECT_FALSE(log.contains("tokenSecreto"));
}

TEST_F(TrocaAuxiliar, CadaFalhaDoAuxiliarTerminaComSuaMensagem) {
    ServidorHTTPTeste servidor("{}");
    const QString log = '"' + frmMain().PastaPrograma + "PEMUNET.LOG\"";
    const ConfiguracaoAuxiliar folgada = configuracaoAuxiliar();
    ConfiguracaoAuxiliar tomadaCurta = folgada, respostaCurta = folgada;
    tomadaCurta.olhadasTomada = 20;
    respostaCurta.limiteProgressoS = 2;
    const struct {
        QByteArray falha;
        UsuarioAuxiliar usuario;
        QString mensagem;
        const ConfiguracaoAuxiliar* limites = nullptr;
    } casos[] = {
        {"NAO_TOMA", UsuarioAuxiliar::Cashback,
         "Arquivo PEMUNET.JAR não foi executado, verifique se o Java está instalado em seu computador", &tomadaCurta},
        {"NAO_TOMA", UsuarioAuxiliar::Zumpy,
         "Arquivo DIDURIDID.JAR não foi executado, verifique se o Java está instalado em seu computador", &tomadaCurta},
        {"MORRE", UsuarioAuxiliar::Cashback, "Programa PEMUNET.jar sem resposta após 2 segundos.", &respostaCurta},
        {"LENTO=8000", UsuarioAuxiliar::Reabastecimento, "Programa PEMUNET.jar sem resposta após 2 segundos.",
         &respostaCurta},
        {"CODIGO=3", UsuarioAuxiliar::Cashback, "SEM CONEXÃO COM A INTERNET! Verifique as conexões."},
        {"CODIGO=3", UsuarioAuxiliar::CupomDesconto,
         "SEM CONEXÃO COM A INTERNET! Verifique as conexões e tente novamente. Se o problema persistir, entre em "
         "contato com a administração ou com o responsável pela informática."},
        {"CODIGO=9", UsuarioAuxiliar::Cashback,
         "Código de retorno desconhecido: 9. Os detalhes do retorno encontram-se no arquivo de LOG: " + log},
        {"CODIGO=9", UsuarioAuxiliar::Reabastecimento,
         "Código de retorno desconhecido: 9. Entre em contato com a Pemu Sistemas para análise do LOG " + log},
        {"CODIGO=-2", UsuarioAuxiliar::Zumpy,
         "Código de retorno desconhecido: -2. Entre em contato com a Pemu Sistemas para análise do LOG \"" +
             frmMain().PastaPrograma + "DIDURIDID.LOG\""},
        {"SEM_ARQUIVO", UsuarioAuxiliar::Cashback,
         "Erro em disco ao criar arquivo de resposta! Verifique o espaço disponível em disco."},
        {"SEM_ARQUIVO", UsuarioAuxiliar::Zumpy,
         "Erro em disco ao criar arquivo de resposta! Verifique o espaço disponível em disco e tente novamente. Se o "
         "problema persistir, entre em contato com a administração ou com o responsável pela informática."},
    };
    for (const auto& c : casos) {
        falhas(c.falha);
        configuracaoAuxiliar() = c.limites ? *c.limites : folgada;
        const ResultadoAuxiliar res = EnvieRequisicaoPEMUNET(c.usuario, requisicao(servidor.url("/x")));
        EXPECT_FALSE(res.ok) << c.falha.constData();
        EXPECT_EQ(res.mensagem, c.mensagem) << c.falha.constData();
    }
    EXPECT_EQ(pastasPrivadas(), 0);
}

TEST_F(TrocaAuxiliar, RespostaAntigaNuncaPassaPorNova) {
    ServidorHTTPTeste servidor("{}");
    estacao_.escreva("PEMUNET.TXT", R"({"resposta":"de ontem"})");
    falhas("SEM_ARQUIVO");
    const ResultadoAuxiliar res = EnvieRequisicaoPEMUNET(UsuarioAuxiliar::Cashback, requisicao(servidor.url("/x")));
    EXPECT_FALSE(res.ok);
    EXPECT_FALSE(QFile::exists(resposta_));
}

TEST_F(TrocaAuxiliar, ServidorQueNaoAtendeEhSemConexao) {
    QTcpServer fechado;
    fechado.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = fechado.serverPort();
    fechado.close();
    const ResultadoAuxiliar res =
        EnvieRequisicaoPEMUNET(UsuarioAuxiliar::Cashback, requisicao(QStringLiteral("http://127.0.0.1:%1/x").arg(porta)));
    EXPECT_EQ(res.mensagem, QStringLiteral("SEM CONEXÃO COM A INTERNET! Verifique as conexões."));
}

TEST_F(TrocaAuxiliar, AuxiliarAusente) {
    configuracaoAuxiliar().comandoPEMUNET = estacao_.pasta() + "nao-existe";
    configuracaoAuxiliar().comandoDIDURIDID = "javaw -jar DIDURIDID.jar";
    EXPECT_EQ(EnvieRequisicaoPEMUNET(UsuarioAuxiliar::Cashback, requisicao("http://127.0.0.1:1/")).mensagem,
              "Arquivo PEMUNET.JAR não existe");
    EXPECT_EQ(EnvieRequisicaoPEMUNET(UsuarioAuxiliar::Zumpy, requisicao("http://127.0.0.1:1/")).mensagem,
              "Arquivo DIDURIDID.JAR não existe");
}

TEST_F(TrocaAuxiliar, CarteiraLevantaAFalhaComOPrefixo) {
    falhas("CODIGO=5");
    try {
        EnvieRequisicaoPEMUNET(UsuarioAuxiliar::CarteiraDigital, requisicao("http://127.0.0.1:1/"));
        FAIL() << "sem erro";
    } catch (const ErroSistema& e) {
        EXPECT_EQ(e.mensagem(), "Falha ao enviar requisição ao servidor utilizando PEMUNET.jar: Código de retorno desconhecido: 5");
    }
}

// The request is kept in a folder only its owner can enter, and gone when the exchange ends.
TEST_F(TrocaAuxiliar, RequisicaoNumaPastaPrivada) {
    const QString copia = estacao_.pasta() + "COPIA";
    estacao_.escreva("auxiliar.sh", QStringLiteral(
        "stat -c %a \"$(dirname \"$1\")\" > '%1.PASTA'; dirname \"$1\" > '%1.DIR'; cp \"$1.J\" '%1.J'; rm \"$1.J\"; echo '{}' > '%2'; "
        "printf '%%=100\\r\\nMSG=1\\r\\n' > \"$1.R\"\n").arg(copia, resposta_).toUtf8());
    configuracaoAuxiliar().comandoPEMUNET = "/bin/sh " + estacao_.pasta() + "auxiliar.sh";
    RequisicaoAuxiliar r = requisicao("https://banco/x");
    r.senhaCertificado = "SENHA15DIGITOS1";
    const ResultadoAuxiliar res = EnvieRequisicaoPEMUNET(UsuarioAuxiliar::CarteiraDigital, r);
    ASSERT_TRUE(res.ok) << res.mensagem.toStdString();
    EXPECT_EQ(estacao_.leia("COPIA.PASTA").trimmed(), "700");
    // A folder of the exchange's own, gone with it.
    const QString pasta = QString::fromUtf8(estacao_.leia("COPIA.DIR").trimmed());
    EXPECT_FALSE(pasta.isEmpty());
    EXPECT_NE(QDir(pasta), QDir(frmMain().PastaPrograma));
    EXPECT_FALSE(QDir(pasta).exists());
    EXPECT_TRUE(estacao_.leia("COPIA.J").contains("CERTIFICADO_SENHA=SENHA15DIGITOS1\r\n"));
    EXPECT_EQ(pastasPrivadas(), 0);
}

// A helper that never answers, before or after taking the request: the operator's key, confirmed,
// ends the exchange at once with its message, the helper ended and its folder gone.
TEST_F(TrocaAuxiliar, OperadorDesisteDeAuxiliarQueNaoResponde) {
    const QString pid = estacao_.pasta() + "AUXILIAR.PID";
    const struct {
        const char* script;
    } casos[] = {
        {"echo $$ > '%1'; exec sleep 600\n"},               // never takes the request
        {"rm \"$1.J\"; echo $$ > '%1'; exec sleep 600\n"},  // takes it, never writes a code
    };
    configuracaoAuxiliar().olhadasTomada = 600;
    configuracaoAuxiliar().limiteProgressoS = 30;
    for (const auto& c : casos) {
        QFile::remove(pid);
        estacao_.escreva("auxiliar.sh", QString::fromLatin1(c.script).arg(pid).toUtf8());
        configuracaoAuxiliar().comandoPEMUNET = "/bin/sh " + estacao_.pasta() + "auxiliar.sh";
        // The operator presses the key once the helper is up.
        QTimer tecla;
        QObject::connect(&tecla, &QTimer::timeout, [&] {
            if (!QFile::exists(pid)) return;
            frmMain().MarqueTeclaProcessamento();
            tecla.stop();
        });
        tecla.start(10);
        OperadorRoteirizado op;
        op.responda(mrYes);
        const ResultadoAuxiliar res = EnvieRequisicaoPEMUNET(UsuarioAuxiliar::Cashback, requisicao("http://127.0.0.1:1/"));
        EXPECT_FALSE(res.ok) << c.script;
        EXPECT_EQ(res.mensagem, "Programa PEMUNET.jar sem resposta: comunicação cancelada pelo operador.") << c.script;
        ASSERT_EQ(op.pedidos().size(), 1);
        EXPECT_EQ(op.pedidos()[0].titulo, "ESC pressionado");
        EXPECT_FALSE(ProcessoDoArquivoVivo(pid)) << c.script;
        EXPECT_EQ(pastasPrivadas(), 0) << c.script;
    }
}

TEST_F(TrocaAuxiliar, AuxiliarRecusaTextoDeVerificacaoErrado) {
    ServidorHTTPTeste servidor("{}");
    const QString base = estacao_.pasta() + "REQ1";
    const QByteArray conteudo = "ACTION=HTTPS_JSON\r\nARQ_RESP_LOCATION=" + resposta_.toUtf8() + "\r\nURL=" +
                                servidor.url("/x").toUtf8() + "\r\nPARAMETROS=\r\nMETHOD=GET\r\n";
    estacao_.escreva("REQ1.J", conteudo);
    QProcess p;
    p.setWorkingDirectory(estacao_.pasta());
    p.start(QString::fromUtf8(PDV_AUXILIAR_PARCEIROS), {base, QString(32, u'0')});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_TRUE(estacao_.leia("REQ1.R").contains("MSG=2"));
    EXPECT_TRUE(servidor.pedidos.isEmpty());
    EXPECT_FALSE(QFile::exists(resposta_));
    // The right text is taken.
    estacao_.escreva("REQ1.J", conteudo);
    p.start(QString::fromUtf8(PDV_AUXILIAR_PARCEIROS), {base, TextoVerificacaoRequisicao(conteudo)});
    while (p.state() != QProcess::NotRunning) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(estacao_.leia("REQ1.R").contains("MSG=1"));
    EXPECT_EQ(servidor.pedidos.size(), 1);
}

TEST_F(TrocaAuxiliar, LeituraDoRetornoDoParceiro) {
    const ArquivosParceiro arquivos = ArquivosDoParceiro(UsuarioAuxiliar::CarteiraDigital);
    const QString pasta = frmMain().PastaPrograma;
    const struct {
        QByteArray texto;
        bool ok;
        QString mensagem;
    } casos[] = {
        {"", false, "Arquivo de retorno em branco"},
        {"  \r\n ", false, "Arquivo de retorno em branco"},
        {"<html><body>erro 502</body></html>", false, "Um arquivo contendo o detalhe do erro foi salvo em " + pasta + "ITAU_ERROR.HTML"},
        {R"({"data":{"id_pedido":"P1"}})", true, ""},
    };
    for (const auto& c : casos) {
        estacao_.escreva("PEMUNET.TXT", c.texto);
        const RetornoParceiro r = LeiaRetornoParceiro(arquivos, resposta_, " Action: /p");
        EXPECT_EQ(r.ok, c.ok) << c.texto.constData();
        EXPECT_EQ(r.mensagem, c.mensagem) << c.texto.constData();
    }
    EXPECT_EQ(estacao_.leia("ITAU_ERROR.HTML").trimmed(), "<html><body>erro 502</body></html>");
    // Blanks before the page: not an HTML page, so the JSON reader refuses it.
    estacao_.escreva("PEMUNET.TXT", " <html>x</html>");
    const RetornoParceiro html = LeiaRetornoParceiro(arquivos, resposta_, " Action: /p");
    EXPECT_FALSE(html.ok);
    EXPECT_TRUE(html.mensagem.startsWith("Retorno inválido do servidor: ")) << html.mensagem.toStdString();
    // Missing reply.
    EXPECT_EQ(LeiaRetornoParceiro(arquivos, resposta_, " Action: /p").mensagem,
              "Impossível ler o arquivo de retorno no caminho: " + resposta_);
}

TEST_F(TrocaAuxiliar, LogDoParceiroSoQuandoExiste) {
    const ArquivosParceiro arquivos = ArquivosDoParceiro(UsuarioAuxiliar::CarteiraDigital);
    estacao_.escreva("PEMUNET.TXT", R"({"a":1})");
    LeiaRetornoParceiro(arquivos, resposta_, " Action: /pedidos");
    EXPECT_FALSE(QFile::exists(estacao_.pasta() + "ITAU_LOG.TXT"));
    estacao_.escreva("ITAU_LOG.TXT", "");
    estacao_.escreva("PEMUNET.TXT", R"({"a":1})");
    LeiaRetornoParceiro(arquivos, resposta_, " Action: /pedidos");
    estacao_.escreva("PEMUNET.TXT", R"({"access_token":"TOKEN-SECRETO"})");
    LeiaRetornoParceiro(arquivos, resposta_, " URL: https://banco/api/oauth/token", false);
    const QByteArray log = estacao_.leia("ITAU_LOG.TXT");
    EXPECT_TRUE(log.contains(" Action: /pedidos\n\r{\"a\":1}")) << log.constData();
    EXPECT_TRUE(log.contains(" URL: https://banco/api/oauth/token")) << log.constData();
    EXPECT_FALSE(log.contains("TOKEN-SECRETO"));
}

}  // namespace

namespace {
// The tills and the server share the program folder: each call's reply has a name of its own,
// the process's id and the call's number before the extension.
TEST(RespostaExclusiva, CadaChamadaDeCadaProcessoTemSeuArquivo) {
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QStringList nomes;
    for (const char* nome : {"PEMUNET.TXT", "PEMUNET.TXT", "RessuprimentoBR.LOG", "SEMEXTENSAO"})
        nomes << ArquivoRespostaExclusivo("/pasta/", QString::fromLatin1(nome));
    EXPECT_EQ(QSet<QString>(nomes.begin(), nomes.end()).size(), 4) << nomes.join(' ').toStdString();
    const QRegularExpression forma(QStringLiteral("^/pasta/(PEMUNET|RessuprimentoBR|SEMEXTENSAO)_") + pid +
                                   QStringLiteral("_[0-9]+(\\.TXT|\\.LOG|)$"));
    for (const QString& n : nomes) EXPECT_TRUE(forma.match(n).hasMatch()) << n.toStdString();
}
}  // namespace
