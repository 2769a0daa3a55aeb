// The digital wallet: its settings file, its order record and JSON, and its client talking to the
// simulated bank over HTTPS with the till's client certificate through the helper program: a sale
// paid at the bank and refunded, and each of the bank's faults ending in its message.
#include "common/config_ini.h"
#include "common/erro.h"
#include "common/estado.h"
#include "common/valores.h"
#include "partners/exchange/troca_auxiliar.h"
#include "partners/wallet/carteira_simulada_itau.h"
#include "partners/wallet/config_carteira.h"
#include "partners/wallet/demo_carteira.h"
#include "partners/wallet/estorno_carteira.h"
#include "partners/wallet/itau_main.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"
#include "server/links/frmclient_server.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "support/tabela_http_teste.h"

#include <QSslCertificate>
#include <QSslKey>

#include <gtest/gtest.h>

namespace {

const QString ApiKey = QStringLiteral("6a1f0c2e-8d4b-4e7a-9c3f-1b2d3e4f5a6b");
const QString Segredo = QStringLiteral("0f9e8d7c-6b5a-4938-8271-605f4e3d2c1b");
const QString SenhaP12 = QStringLiteral("Teste15Digitos9");

QByteArray configuracao(const QByteArray& extra = {}) {
    return "ACCESS_TOKEN=\r\nCONTRATO_INDEXFIELD=CT01\r\nCONTRATO_STATUS=Ativo\r\n"
           "CONTRATO_CLIENTE_RAZAO_SOCIAL=POSTO TESTE LTDA\r\nCONTRATO_CLIENTE_CNPJ=11222333000181\r\n"
           "LOJA_INDEXFIELD=LJ01\r\nLOJA_DESCRICAO=LOJA TESTE\r\nLOJA_STATUS=Ativo\r\n"
           "LOJA_ENDERECO_LOGRADOURO=RUA A\r\nLOJA_ENDERECO_CIDADE=CURITIBA\r\n" +
           extra;
}

TEST(ConfiguracaoCarteira, CasosDoArquivo) {
    EstacaoTemporaria estacao;
    const QString arquivo = estacao.pasta() + "WC6169101.SET";
    const struct {
        QByteArray extra;
        bool le;
        int caixas;
        bool ativo;
    } casos[] = {
        {"COD_FORMA_PAGAMENTO=10\r\n", true, 0, true},
        {"COD_FORMA_PAGAMENTO=0\r\n", true, 0, false},
        {"", true, 0, false},
        {"COD_FORMA_PAGAMENTO=10\r\nTERMINAL=\xfe" "10.0.0.5\xfe\xfe" "A\xfe\xfe" "B\xfe\xfe" "C\xfe\xfe" "QR-5\xfe\r\n"
         "TERMINAL=\xfe" "10.0.0.6\xfe\xfe" "A\xfe\xfe" "B\xfe\xfe" "C\xfe\xfe" "QR-6\xfe\r\n",
         true, 2, true},
        {"COD_FORMA_PAGAMENTO=10\r\nTERMINAL=\xfe" "10.0.0.5\xfe\xfe" "A\xfe\r\n", false, 0, false},
    };
    for (const auto& c : casos) {
        estacao.escreva("WC6169101.SET", configuracao(c.extra));
        TfrmConfig_OP101 config;
        try {
            config.CarregueConfiguracao(arquivo);
            EXPECT_TRUE(c.le) << c.extra.constData();
        } catch (const ErroSistema& e) {
            EXPECT_FALSE(c.le) << c.extra.constData();
            EXPECT_TRUE(e.mensagem().startsWith("Falha ao ler dados da configuração: ")) << e.mensagem().toStdString();
            continue;
        }
        EXPECT_EQ(config.loja->caixas.size(), c.caixas);
        EXPECT_EQ(config.codigoFormaPagamento != 0, c.ativo);
        EXPECT_EQ(config.loja->LocalizeCaixa("10.0.0.7"), nullptr);
        if (c.caixas == 2) {
            ASSERT_NE(config.loja->LocalizeCaixa("10.0.0.6"), nullptr);
            EXPECT_EQ(config.loja->LocalizeCaixa("10.0.0.6")->qrCode(), "QR-6");
        }
    }
}

// The bank's credentials: an older CONFIG.INI's are moved into the owner-only file and taken out
// of CONFIG.INI; after the start no file others may read holds them, and a key file opened to
// others is closed again before it is read.
TEST(ConfiguracaoCarteira, SegredosSoNoArquivoDoDono) {
    EstacaoTemporaria estacao;
    const ConfiguracaoItau anterior = configuracaoItau();
    const QString config = estacao.pasta() + "CONFIG.INI", chave = estacao.pasta() + ArquivoSegredosItau;
    const QFileDevice::Permissions aberto = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther;
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther;
    estacao.escreva("CONFIG.INI", "[Geral]\r\nX=1\r\n[Carteira Digital - Configuracoes]\r\nUrlApi=https://banco/api\r\n"
                                  "ApiKey=K-ANTIGA-1\r\nClientSecret=S-ANTIGO-2\r\nSenhaCertificado=P-ANTIGA-3\r\n");
    QFile::setPermissions(config, aberto);
    const auto carregue = [&] {
        configuracaoItau() = ConfiguracaoItau{};
        QStringList lista;
        ASSERT_TRUE(CarregueINI(config, lista));
        CarregueConfiguracaoItau(lista);
        EXPECT_EQ(configuracaoItau().urlApi, "https://banco/api");
        EXPECT_EQ(configuracaoItau().apiKey, "K-ANTIGA-1");
        EXPECT_EQ(configuracaoItau().clientSecret, "S-ANTIGO-2");
        EXPECT_EQ(configuracaoItau().senhaCertificado, "P-ANTIGA-3");
    };
    const auto nenhumAberto = [&] {
        for (QDirIterator it(estacao.pasta(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString arquivo = it.next();
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
            const QByteArray bytes = f.readAll();
            if (bytes.contains("K-ANTIGA-1") || bytes.contains("S-ANTIGO-2") || bytes.contains("P-ANTIGA-3"))
                EXPECT_FALSE(QFile::permissions(arquivo) & outros) << arquivo.toStdString();
        }
    };
    carregue();
    nenhumAberto();
    EXPECT_FALSE(estacao.leia("CONFIG.INI").contains("ANTIG"));
    EXPECT_TRUE(estacao.leia("CONFIG.INI").contains("UrlApi=https://banco/api"));
    EXPECT_EQ(QFile::permissions(chave) & outros, QFileDevice::Permissions{});
    // Read again, from the protected file alone; then once more after someone opened it to others.
    carregue();
    QFile::setPermissions(chave, aberto);
    carregue();
    nenhumAberto();
    configuracaoItau() = anterior;
}

// The demo station's bank credentials are in the protected file only, and read from there.
TEST(ConfiguracaoCarteira, DemoGuardaSegredosNoArquivoDoDono) {
    EstacaoTemporaria estacao;
    const ConfiguracaoItau anterior = configuracaoItau();
    ASSERT_TRUE(CrieCarteiraItauDemo(estacao.pasta()));
    const QByteArray config = estacao.leia("CONFIG.INI");
    EXPECT_TRUE(config.contains("Simulador=S"));
    EXPECT_FALSE(config.contains("ApiKey")) << config.constData();
    EXPECT_FALSE(config.contains("ClientSecret")) << config.constData();
    EXPECT_EQ(QFile::permissions(estacao.pasta() + ArquivoSegredosItau),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    QStringList lista;
    ASSERT_TRUE(CarregueINI(estacao.pasta() + "CONFIG.INI", lista));
    CarregueConfiguracaoItau(lista);
    EXPECT_TRUE(configuracaoItau().simulador);
    EXPECT_FALSE(configuracaoItau().apiKey.isEmpty());
    EXPECT_FALSE(configuracaoItau().clientSecret.isEmpty());
    EXPECT_EQ(configuracaoItau().senhaCertificado, ConfiguracaoItau{}.senhaCertificado);
    configuracaoItau() = anterior;
}

TEST(ConfiguracaoCarteira, AtivoSoComOTextoExato) {
    EstacaoTemporaria estacao;
    estacao.escreva("DATA/WC6169101.SET", configuracao("COD_FORMA_PAGAMENTO=10\r\n"));
    CarregueCarteiraDigital();
    ASSERT_TRUE(carteiraDigital().cliente);
    EXPECT_TRUE(carteiraDigital().cliente->CarteiraDigitalAtiva());
    carteiraDigital().config.loja->status = "ativo";
    EXPECT_FALSE(carteiraDigital().cliente->CarteiraDigitalAtiva());
    estacao.escreva("DATA/WC6169101.SET", configuracao("COD_FORMA_PAGAMENTO=0\r\n"));
    CarregueCarteiraDigital();
    EXPECT_FALSE(carteiraDigital().cliente->CarteiraDigitalAtiva());
}

TEST(PedidoItau, JSONDoPedido) {
    TItauPedido p;
    p.municipio = "CURITIBA";
    p.valor = TextoToValor("12,5");
    p.carrinhoId = 7;
    EXPECT_EQ(p.JSON(),
              "{ \"id_pedido\":null, \"municipio\":\"CURITIBA\", \"valor\":12.50, \"valor_desconto\":0.00, \"valor_premio\":0.00,"
              " \"id_carrinho\":7, \"status\":null, \"id_transacao\":null}");
    p.itens << TItauPedidoItem{"1", TextoToValor("4,99"), TextoToValor("2"), "OLEO \"5W30\"\\X"};
    const QJsonDocument d = QJsonDocument::fromJson(p.JSON().toUtf8());
    ASSERT_TRUE(d.isObject()) << p.JSON().toStdString();
    EXPECT_EQ(d["itens_pedido"][0]["descricao"].toString(), "OLEO \"5W30\"\\X");
    EXPECT_EQ(d["itens_pedido"][0]["quantidade_item"].toDouble(), 2.0);
}

TEST(PedidoItau, LeituraDoRetorno) {
    TItauPedido p;
    LeiaPedidoRetorno(QJsonDocument::fromJson(R"({"data":{"id_pedido":"P9","valor":"12.50","id_carrinho":31,
        "status":"Pagamento Realizado","id_transacao":"T1","itens_pedido":[{"id_item":"1","valor":"3.10","quantidade_item":"2.000","descricao":"X"}]}})")
                          .object(),
                      p);
    EXPECT_EQ(p.idPedido, "P9");
    EXPECT_EQ(p.valor, TextoToValor("12,5"));
    EXPECT_EQ(p.valorDesconto, Valor());
    EXPECT_EQ(p.carrinhoId, 31);
    EXPECT_EQ(p.transacaoId, "T1");
    ASSERT_EQ(p.itens.size(), 1);
    EXPECT_EQ(p.itens[0].quantidade, TextoToValor("2"));
}

class CarteiraItau : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        estacao_ = new EstacaoTemporaria;
        CrieBancosEstacaoTeste(estacao_->pasta());
        certificados_ = new QTemporaryDir;
        QString erro;
        ASSERT_TRUE(GereCertificadosCarteiraSimulada(certificados_->path(), SenhaP12, erro)) << erro.toStdString();
    }
    static void TearDownTestSuite() {
        TBD::libere();
        delete estacao_;
        delete certificados_;
    }
    void SetUp() override {
        RodeNoServidorTeste("delete from CARTEIRADIGITAL_ITI_PEDIDO");
        const QDir c(certificados_->path());
        pastaBanco_ = estacao_->pasta() + "BANCO/";
        QDir(pastaBanco_).removeRecursively();
        QDir().mkpath(pastaBanco_);
        for (const char* n : {"CA.PEM", "SERVIDOR.PEM", "SERVIDOR.KEY"}) QFile::copy(c.filePath(n), pastaBanco_ + n);
        QFile::remove(estacao_->pasta() + "CDI.p12");
        QFile::remove(estacao_->pasta() + "PEMUNET_CA.PEM");
        QFile::copy(c.filePath("CDI.p12"), estacao_->pasta() + "CDI.p12");
        QFile::copy(c.filePath("CA.PEM"), estacao_->pasta() + "PEMUNET_CA.PEM");
        const quint16 porta = banco_.inicie(PDV_CARTEIRA_ITAU_SIMULADA, pastaBanco_, ApiKey, Segredo);
        ASSERT_NE(porta, 0);
        anteriorAux_ = partners::configuracaoAuxiliar();
        partners::ConfiguracaoAuxiliar& a = partners::configuracaoAuxiliar();
        a.comandoPEMUNET = PDV_AUXILIAR_PARCEIROS;
        a.intervaloTomadaMs = 50;
        a.intervaloProgressoMs = 50;
        a.limiteProgressoS = 3;
        anteriorItau_ = configuracaoItau();
        ConfiguracaoItau& i = configuracaoItau();
        i.urlApi = QStringLiteral("https://127.0.0.1:%1").arg(porta);
        i.urlToken = i.urlApi + "/api/oauth/token";
        i.apiKey = ApiKey;
        i.clientSecret = Segredo;
        i.senhaCertificado = SenhaP12;
        estacao_->escreva("DATA/WC6169101.SET",
                          configuracao("COD_FORMA_PAGAMENTO=10\r\nTERMINAL=\xfe" "127.0.0.1\xfe\xfe" "A\xfe\xfe" "B\xfe\xfe"
                                       "C\xfe\xfe" "QR-CAIXA-1\xfe\r\n"));
        CarregueCarteiraDigital();
        cliente_ = carteiraDigital().cliente.get();
        caixa_ = carteiraDigital().config.loja->LocalizeCaixa("127.0.0.1");
    }
    void TearDown() override {
        banco_.pare();
        partners::configuracaoAuxiliar() = anteriorAux_;
        configuracaoItau() = anteriorItau_;
    }
    void falhas(const QByteArray& linhas) {
        QFile f(pastaBanco_ + "FALHAS.INI");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linhas);
    }
    QString jornal() const {
        QFile f(pastaBanco_ + "JORNAL.TXT");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static void preencha(TItauPedido& p) {
        p.carrinhoId = p.NovoIndexField();
        p.dataHoraCriacao = TextoToValor("45000");
        p.municipio = "CURITIBA";
        p.valor = TextoToValor("50");
        p.itens << TItauPedidoItem{"1", TextoToValor("5,00"), TextoToValor("10"), "GASOLINA COMUM"};
    }
    QString falhaDe(const std::function<void()>& f) {
        try {
            f();
        } catch (const ErroSistema& e) {
            return e.mensagem();
        }
        return {};
    }

    static EstacaoTemporaria* estacao_;
    static QTemporaryDir* certificados_;
    QString pastaBanco_;
    ServicoCarteiraItauSimulado banco_;
    partners::ConfiguracaoAuxiliar anteriorAux_;
    ConfiguracaoItau anteriorItau_;
    TItauMain* cliente_ = nullptr;
    const TItauLojaCaixa* caixa_ = nullptr;
};

EstacaoTemporaria* CarteiraItau::estacao_ = nullptr;
QTemporaryDir* CarteiraItau::certificados_ = nullptr;

TEST_F(CarteiraItau, VendaPagaNoBancoEEstornada) {
    ASSERT_NE(caixa_, nullptr);
    TItauPedido p(BD().FB_ConexaoServerDaThread());
    preencha(p);
    ASSERT_GT(p.carrinhoId, 0);
    cliente_->CriePedido(*caixa_, p);
    EXPECT_FALSE(p.idPedido.isEmpty());
    EXPECT_FALSE(cliente_->accessToken.isEmpty());
    p.GraveRegistro();
    // The customer pays after the till has read the order twice.
    for (int i = 0; i < 5 && p.status != StatusPedidoItau::Pago; ++i) cliente_->ConsultePedido(*caixa_, p);
    ASSERT_EQ(p.status, StatusPedidoItau::Pago);
    EXPECT_EQ(p.valor, TextoToValor("50"));
    ASSERT_EQ(p.itens.size(), 1);
    EXPECT_EQ(p.itens[0].descricao, "GASOLINA COMUM");
    p.status = StatusPedidoItau::Finalizado;
    cliente_->AltereStatusPedido(*caixa_, p);
    p.GraveRegistro();

    auto lido = TItauPedido::LocalizePorCarrinho(p.carrinhoId, BD().FB_ConexaoServerDaThread());
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->idPedido, p.idPedido);
    EXPECT_EQ(lido->status, StatusPedidoItau::Finalizado);
    EXPECT_FALSE(lido->transacaoId.isEmpty());
    cliente_->EstorneTransacao(*lido);
    EXPECT_EQ(lido->status, StatusPedidoItau::Cancelado);
    lido->GraveRegistro();
    EXPECT_EQ(TItauPedido::LocalizePorCarrinho(p.carrinhoId, BD().FB_ConexaoServerDaThread())->status, StatusPedidoItau::Cancelado);
    EXPECT_TRUE(jornal().contains("estorno " + p.transacaoId)) << jornal().toStdString();
    // A second refund of the same transaction is refused by the bank.
    EXPECT_TRUE(falhaDe([&] { cliente_->EstorneTransacao(*lido); }).startsWith("Falha ao estorna transação: "));
    // Nothing of the exchange is left with the secrets: no reply, no log of them.
    EXPECT_FALSE(QFile::exists(estacao_->pasta() + "PEMUNET.TXT"));
    QFile log(estacao_->pasta() + "PEMUNET.LOG");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray l = log.readAll();
    EXPECT_FALSE(l.contains(SenhaP12.toUtf8()));
    EXPECT_FALSE(l.contains(Segredo.toUtf8()));
    EXPECT_FALSE(l.contains(cliente_->accessToken.toUtf8()));
}

TEST_F(CarteiraItau, PedidoCanceladoAntesDoPagamento) {
    TItauPedido p(BD().FB_ConexaoServerDaThread());
    preencha(p);
    cliente_->CriePedido(*caixa_, p);
    cliente_->CancelePedido(*caixa_, p);
    EXPECT_EQ(p.status, StatusPedidoItau::Cancelado);
    cliente_->ConsultePedido(*caixa_, p);
    EXPECT_EQ(p.status, StatusPedidoItau::Cancelado);
}

// A cancellation or refund answered with an empty or null data, or with another order's, is no
// cancellation of this order: it stays as it was, and the call fails.
TEST_F(CarteiraItau, CancelamentoOuEstornoRespondidoPorOutroPedidoNaoEhFeito) {
    TItauPedido p(BD().FB_ConexaoServerDaThread());
    preencha(p);
    cliente_->CriePedido(*caixa_, p);
    for (int i = 0; i < 5 && p.status != StatusPedidoItau::Pago; ++i) cliente_->ConsultePedido(*caixa_, p);
    ASSERT_EQ(p.status, StatusPedidoItau::Pago);
    ASSERT_FALSE(p.transacaoId.isEmpty());
    TItauPedido aberto(BD().FB_ConexaoServerDaThread());
    preencha(aberto);
    cliente_->CriePedido(*caixa_, aberto);
    cliente_->ConsultePedido(*caixa_, aberto);
    const QString situacao = aberto.status;
    for (const char* mentira : {"VAZIA", "NULA", "OUTRO"}) {
        SCOPED_TRACE(mentira);
        falhas(QByteArray("RESPOSTA_CANCELAMENTO=") + mentira + "\n");
        EXPECT_TRUE(falhaDe([&] { cliente_->CancelePedido(*caixa_, aberto); }).startsWith("Falha ao cancelar o pedido: "));
        EXPECT_EQ(aberto.status, situacao);
        EXPECT_TRUE(falhaDe([&] { cliente_->EstorneTransacao(p); }).startsWith("Falha ao estorna transação: "));
        EXPECT_EQ(p.status, StatusPedidoItau::Pago);
    }
    falhas("");
    cliente_->CancelePedido(*caixa_, aberto);
    EXPECT_EQ(aberto.status, StatusPedidoItau::Cancelado);
    cliente_->EstorneTransacao(p);
    EXPECT_EQ(p.status, StatusPedidoItau::Cancelado);
}

TEST_F(CarteiraItau, PedidoApagadoNaoEhEncontradoPeloCarrinho) {
    TItauPedido p(BD().FB_ConexaoServerDaThread());
    preencha(p);
    p.idPedido = "PX";
    p.deleted = true;
    p.GraveRegistro();
    EXPECT_FALSE(TItauPedido::LocalizePorCarrinho(p.carrinhoId, BD().FB_ConexaoServerDaThread()));
}

TEST_F(CarteiraItau, TokenRenovadoAteTresVezes) {
    TItauPedido p(BD().FB_ConexaoServerDaThread());
    preencha(p);
    falhas("TOKEN_INVALIDO=3\n");
    cliente_->CriePedido(*caixa_, p);
    EXPECT_FALSE(p.idPedido.isEmpty());
    EXPECT_EQ(jornal().count("token emitido"), 4);
    falhas("TOKEN_INVALIDO=4\n");
    EXPECT_EQ(falhaDe([&] { cliente_->CriePedido(*caixa_, p); }),
              "Falha ao criar pedido: Falha ao enviar requisição ao servidor do Itaú: Foram feitas três tentativas de gerar "
              "o ACCESS_TOKEN sem sucesso.");
}

TEST_F(CarteiraItau, CadaFalhaDoBancoComSuaMensagem) {
    const QString prefixo = "Falha ao criar pedido: Falha ao enviar requisição ao servidor do Itaú: ";
    const struct {
        QByteArray falha;
        QString inicio;
    } casos[] = {
        {"RECUSA\n", prefixo + "Erro ocorrido no servidor: {\"errorCode\":\"400\",\"message\":\"Requisição recusada pelo banco\"}"},
        {"LIXO\n", prefixo + "Retorno inválido do servidor: "},
        {"SILENCIO\n",
         prefixo + "Falha ao enviar requisição ao servidor utilizando PEMUNET.jar: Programa PEMUNET.jar sem resposta após 3 segundos."},
        {"LENTO=200\n", ""},
    };
    cliente_->ObtenhaAccessToken();
    for (const auto& c : casos) {
        falhas(c.falha);
        TItauPedido p(BD().FB_ConexaoServerDaThread());
        preencha(p);
        const QString m = falhaDe([&] { cliente_->CriePedido(*caixa_, p); });
        if (c.inicio.isEmpty()) EXPECT_TRUE(m.isEmpty()) << m.toStdString();
        else EXPECT_TRUE(m.startsWith(c.inicio)) << c.falha.constData() << m.toStdString();
        EXPECT_EQ(p.idPedido.isEmpty(), !c.inicio.isEmpty());
    }
}

TEST_F(CarteiraItau, SemOCertificadoDoCaixaOBancoNaoAtende) {
    configuracaoItau().senhaCertificado = "SenhaErrada0000";
    TItauPedido p(BD().FB_ConexaoServerDaThread());
    preencha(p);
    EXPECT_EQ(falhaDe([&] { cliente_->CriePedido(*caixa_, p); }),
              "Falha ao criar pedido: Falha ao enviar requisição ao servidor do Itaú: Falha ao obter o ACCESS TOKEN: Falha ao "
              "enviar requisição ao servidor utilizando PEMUNET.jar: Código de retorno desconhecido: 2");
    // A call that carries no client certificate is refused at the handshake.
    partners::RequisicaoAuxiliar r;
    r.arquivoResposta = estacao_->pasta() + "PEMUNET.TXT";
    r.url = configuracaoItau().urlToken;
    r.metodo = "POST";
    r.parametros = "grant_type=client_credentials&client_id=" + ApiKey + "&client_secret=" + Segredo;
    const partners::ResultadoAuxiliar res = partners::EnvieRequisicaoPEMUNET(partners::UsuarioAuxiliar::Cashback, r);
    EXPECT_FALSE(res.ok);
    EXPECT_TRUE(res.mensagem.startsWith("Código de retorno desconhecido: 2")) << res.mensagem.toStdString();
    EXPECT_FALSE(jornal().contains("token emitido"));
}

// The bank frames each call exactly, or refuses it: the framing table of every HTTP server of
// ours, each call served counted in its journal.
TEST_F(CarteiraItau, CadaChamadaEEnquadradaExatamenteOuRecusada) {
    TabelaHttp::Servidor s;
    s.porta = quint16(QUrl(configuracaoItau().urlApi).port());
    QFile p12(estacao_->pasta() + "CDI.p12");
    ASSERT_TRUE(p12.open(QIODevice::ReadOnly));
    QSslKey chave;
    QSslCertificate certificado;
    ASSERT_TRUE(QSslCertificate::importPkcs12(&p12, &chave, &certificado, nullptr, SenhaP12.toUtf8()));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(pastaBanco_ + "CA.PEM"));
    tls.setLocalCertificate(certificado);
    tls.setPrivateKey(chave);
    s.tls = tls;
    s.metodo = "POST";
    s.alvo = "/api/oauth/token";
    s.cabecalhos = {"Content-Type: application/x-www-form-urlencoded"};
    s.corpo = "grant_type=client_credentials&client_id=" + ApiKey.toUtf8() + "&client_secret=" + Segredo.toUtf8();
    s.atendidos = [this] { return int(jornal().count(QStringLiteral("POST /api/oauth/token"))); };
    TabelaHttp::VerifiqueTabela(s);
}

}  // namespace

namespace {

// The refund screen's rules: the look-up's and the refund's own checks, and a paid order refunded
// at the bank and stored cancelled.
TEST_F(CarteiraItau, TelaDeEstorno) {
    Conexao* servidor = BD().FB_ConexaoServerDaThread();
    TItauPedido aberto(servidor);
    preencha(aberto);
    aberto.idPedido = "SEMTRANSACAO";
    aberto.GraveRegistro();
    TItauPedido apagado(servidor);
    preencha(apagado);
    apagado.idPedido = "APAGADO";
    apagado.deleted = true;
    apagado.GraveRegistro();

    OperadorRoteirizado operador;
    const struct {
        QString carrinho;
        bool consulta;
        QString mensagem;
    } casos[] = {
        {"", true, "Pedido não selecionado."},
        {"99999", true, "Pedido não encontrado."},
        {QString::number(apagado.carrinhoId), true, "Pedido não encontrado."},
        {"", false, "Selecione um pedido."},
        {QString::number(aberto.carrinhoId), false, "Esse pedido não pode ser estornado, transação não finalizada."},
    };
    for (const auto& c : casos) {
        EstornoCarteiraDigital tela;
        tela.FormShow();
        tela.digiteCarrinho(c.carrinho);
        if (!c.consulta && !c.carrinho.isEmpty()) tela.Consulta();
        operador.responda(mrOk);
        if (c.consulta) tela.Consulta();
        else tela.Estorne();
        ASSERT_FALSE(operador.pedidos().isEmpty());
        EXPECT_TRUE(operador.pedidos().last().texto.contains(c.mensagem)) << operador.pedidos().last().texto.toStdString();
        EXPECT_FALSE(tela.fechado());
        EXPECT_EQ(tela.resultado(), -1);
    }

    // A wallet sale paid at the bank, then refunded from the screen.
    TItauPedido pago(servidor);
    preencha(pago);
    cliente_->CriePedido(*caixa_, pago);
    for (int i = 0; i < 5 && pago.status != StatusPedidoItau::Pago; ++i) cliente_->ConsultePedido(*caixa_, pago);
    ASSERT_EQ(pago.status, StatusPedidoItau::Pago);
    pago.GraveRegistro();
    EstornoCarteiraDigital tela;
    tela.FormShow();
    tela.digiteCarrinho(QString::number(pago.carrinhoId) + "x");
    tela.Consulta();
    ASSERT_TRUE(tela.pedidoCarregado());
    EXPECT_EQ(tela.status(), StatusPedidoItau::Pago);
    EXPECT_EQ(tela.valor(), "50,00");
    operador.responda(mrOk);
    tela.Estorne();
    EXPECT_TRUE(operador.pedidos().last().texto.contains(" Estornado com sucesso!"));
    EXPECT_TRUE(tela.fechado());
    EXPECT_EQ(tela.resultado(), pago.carrinhoId);
    EXPECT_EQ(TItauPedido::LocalizePorCarrinho(pago.carrinhoId, servidor)->status, StatusPedidoItau::Cancelado);
    // Changing the cart drops the order loaded.
    tela.digiteCarrinho("1");
    EXPECT_FALSE(tela.pedidoCarregado());
}

// The refund tells its steps in the link's status window, which stays above every window: it is
// hidden before the refund's message shows (else the message waits unseen under it), refunded or
// not; the sales screen's status line is left alone.
class OperadorQueVeOStatus final : public Operador {
public:
    OperadorQueVeOStatus() : anterior_(&operador()) { instaleOperador(this); }
    ~OperadorQueVeOStatus() override { instaleOperador(anterior_ == this ? nullptr : anterior_); }
    RespostaOperador responda(const PedidoOperador& pedido) override {
        vistos << pedido.texto + " | " +
                      (TfrmClient_Server::instancia() ? TfrmClient_Server::instancia()->textoMensagem() : QString());
        return RespostaOperador{mrOk, {}};
    }
    int exibaModal(QDialog&, const QString& nome) override {
        ADD_FAILURE() << nome.toStdString();
        return mrCancel;
    }
    QStringList vistos;

private:
    Operador* anterior_;
};

TEST_F(CarteiraItau, EstornoMostraSeusPassosNaJanelaDeStatus) {
    Conexao* servidor = BD().FB_ConexaoServerDaThread();
    TItauPedido pago(servidor);
    preencha(pago);
    cliente_->CriePedido(*caixa_, pago);
    for (int i = 0; i < 5 && pago.status != StatusPedidoItau::Pago; ++i) cliente_->ConsultePedido(*caixa_, pago);
    ASSERT_EQ(pago.status, StatusPedidoItau::Pago);
    pago.GraveRegistro();
    frmMain().MostrarStatus(QString());
    LinkServidor& link = TfrmClient_Server::garantaFormulario().link();
    QStringList passos;
    const auto anterior = link.aoMudarMensagem;
    link.aoMudarMensagem = [&passos, anterior](const QString& texto, bool visivel) {
        passos << texto;
        if (anterior) anterior(texto, visivel);
    };
    OperadorQueVeOStatus operador;
    EstornoCarteiraDigital tela;
    tela.FormShow();
    tela.Estorne();  // nothing loaded
    tela.digiteCarrinho(QString::number(pago.carrinhoId));
    tela.Consulta();
    ASSERT_TRUE(tela.pedidoCarregado());
    tela.Estorne();
    link.aoMudarMensagem = anterior;
    EXPECT_EQ(passos, QStringList({"Inicializando estorno no servidor Itaú. Aguarde...", "",
                                   "Inicializando estorno no servidor Itaú. Aguarde...",
                                   "Comunicando com servidor Itaú, aguarde...", ""}));
    EXPECT_EQ(operador.vistos, QStringList({"Selecione um pedido. | ", "\r\r Pedido do cainho: " +
                                                                         QString::number(pago.carrinhoId) +
                                                                         "\r Estornado com sucesso! | "}));
    EXPECT_TRUE(frmMain().StatusPDV.isEmpty());
    TfrmClient_Server::FecheFormulario();
}

}  // namespace
