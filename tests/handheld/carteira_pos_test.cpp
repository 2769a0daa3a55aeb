// A fueling paid at a terminal with the digital wallet: the order made at the simulated bank with
// the fueling's cart, its QR text on the page (a field for the touch-screen terminals), the
// attendant's "Consultar pagamento" until the customer paid or refused, and the payment recorded
// once with the wallet's payment form.
#include "estacao_pos_teste.h"
#include "navegador_teste.h"
#include "handheld/carteira_pos.h"
#include "partners/exchange/troca_auxiliar.h"
#include "partners/wallet/carteira_simulada_itau.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString ApiKeyPOS = QStringLiteral("6a1f0c2e-8d4b-4e7a-9c3f-1b2d3e4f5a6b");
const QString SegredoBancoPOS = QStringLiteral("0f9e8d7c-6b5a-4938-8271-605f4e3d2c1b");
const QString SenhaP12POS = QStringLiteral("Teste15Digitos9");
const QByteArray AgenteLio = "Browser_POS-SiTef/1.0.0/LIO.V2-1.2/99887766";

class CarteiraPOSTest : public EstacaoPOSTeste {
protected:
    static void SetUpTestSuite() {
        certificados_ = new QTemporaryDir;
        QString erro;
        ASSERT_TRUE(GereCertificadosCarteiraSimulada(certificados_->path(), SenhaP12POS, erro)) << erro.toStdString();
    }
    static void TearDownTestSuite() { delete certificados_; }

    void SetUp() override {
        EstacaoPOSTeste::SetUp();
        if (HasFatalFailure()) return;
        const QDir c(certificados_->path());
        pastaBanco_ = estacao.pasta() + "BANCO/";
        QDir().mkpath(pastaBanco_);
        for (const char* n : {"CA.PEM", "SERVIDOR.PEM", "SERVIDOR.KEY"}) QFile::copy(c.filePath(n), pastaBanco_ + n);
        QFile::copy(c.filePath("CDI.p12"), estacao.pasta() + "CDI.p12");
        QFile::copy(c.filePath("CA.PEM"), estacao.pasta() + "PEMUNET_CA.PEM");
        const quint16 porta = banco_.inicie(PDV_CARTEIRA_ITAU_SIMULADA, pastaBanco_, ApiKeyPOS, SegredoBancoPOS);
        ASSERT_NE(porta, 0);
        anteriorAux_ = partners::configuracaoAuxiliar();
        partners::ConfiguracaoAuxiliar& a = partners::configuracaoAuxiliar();
        a.comandoPEMUNET = PDV_AUXILIAR_PARCEIROS;
        a.intervaloTomadaMs = 20;
        a.intervaloProgressoMs = 20;
        a.limiteProgressoS = 5;
        anteriorItau_ = configuracaoItau();
        ConfiguracaoItau& i = configuracaoItau();
        i.urlApi = QStringLiteral("https://127.0.0.1:%1").arg(porta);
        i.urlToken = i.urlApi + "/api/oauth/token";
        i.apiKey = ApiKeyPOS;
        i.clientSecret = SegredoBancoPOS;
        i.senhaCertificado = SenhaP12POS;
        // The QR text is the back office's: it reaches the page escaped.
        estacao.escreva("DATA/WC6169101.SET",
                        "CONTRATO_INDEXFIELD=CT01\r\nCONTRATO_STATUS=Ativo\r\nCONTRATO_CLIENTE_CNPJ=11222333000181\r\n"
                        "LOJA_INDEXFIELD=LJ01\r\nLOJA_STATUS=Ativo\r\nCOD_FORMA_PAGAMENTO=10\r\n"
                        "TERMINAL=\xfe" "127.0.0.1\xfe\xfe" "A\xfe\xfe" "B\xfe\xfe" "C\xfe\xfe" "QR-POS-1&x=<1>\xfe\r\n");
        CarregueCarteiraDigital();
        config.Carteira = CarteiraPOSDaEstacao();
        ASSERT_TRUE(config.Carteira);
        config.CarteiraDigitalAtiva = config.Carteira->ativa;
        config.CidadeEmpresa = QStringLiteral("CURITIBA");
        ASSERT_TRUE(ponte->conecteSessoes(estacao.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB"));
        inicie();
    }
    void TearDown() override {
        EstacaoPOSTeste::TearDown();
        banco_.pare();
        partners::configuracaoAuxiliar() = anteriorAux_;
        configuracaoItau() = anteriorItau_;
        carteiraDigital().cliente.reset();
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
    QString pedidosBanco() const {
        QFile f(pastaBanco_ + "PEDIDOS.JSON");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The seller logged in and a 20,00 fueling chosen; the page of its payment choices.
    QString escolha(const QByteArray& agente, int32_t& id) {
        entre("0124321", agente);
        id = abasteca("01", "4,000");
        return pagina(QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=%1").arg(id), agente);
    }
    QString transacoes() { return LinhaDoServidorTeste("select count(*) from VERUZID_TRANSACOES"); }

    static QTemporaryDir* certificados_;
    QString pastaBanco_;
    ServicoCarteiraItauSimulado banco_;
    partners::ConfiguracaoAuxiliar anteriorAux_;
    ConfiguracaoItau anteriorItau_;
};
QTemporaryDir* CarteiraPOSTest::certificados_ = nullptr;

TEST_F(CarteiraPOSTest, TerminalDeTecladoPagaNaCarteiraUmaVez) {
    int32_t id = 0;
    EXPECT_TRUE(escolha(AgenteTecladoPOS, id).contains("action=PGAB_CARDIG"));
    // A card attempt refused before leaves its answer in the session: it is not the wallet's.
    for (const auto& [campo, valor] : {std::pair{"SITEF_CODRESP", "4"}, {"SITEF_CODTRANS", "1"}, {"SITEF_VALOR", "999"}})
        RodeNoServidorTeste(QStringLiteral("update or insert into VERUZID_FIELDS (INDEXFIELD, CAMPO, VALOR) values "
                                           "('127.0.0.1', '%1', '%2') matching (INDEXFIELD, CAMPO)")
                                .arg(QLatin1String(campo), QLatin1String(valor)));
    // No order at the bank yet: the page submits itself to have it made.
    const QString inicio = pagina("veruzid.php/req?action=PGAB_CARDIG");
    EXPECT_TRUE(inicio.contains("> Processando, aguarde...")) << inicio.toStdString();
    EXPECT_TRUE(inicio.contains("getsitef_trn1.php\" method=\"GET\">"));
    EXPECT_TRUE(inicio.contains("document.frmMain.submit()"));
    EXPECT_FALSE(inicio.contains("name=\"VALOR\""));

    const QString qr = pagina("getsitef_trn1.php?IMP_01=x");
    EXPECT_TRUE(qr.contains("<pre>\\qrcodestart 0 1 QR-POS-1&amp;x=&lt;1&gt;\\qrcodeend</pre>")) << qr.toStdString();
    EXPECT_TRUE(qr.contains("Consultar pagamento"));
    EXPECT_TRUE(qr.contains("action=PGAB_CARDIG_CANCEL"));
    EXPECT_FALSE(qr.contains("action=MAIN\"")) << "no way back while the customer pays";
    EXPECT_FALSE(qr.contains("document.frmMain.submit()"));
    EXPECT_TRUE(jornal().contains("pedido criado PED000001 valor 20.00")) << jornal().toStdString();
    EXPECT_TRUE(pedidosBanco().contains("\"descricao\": \"Bico: 01 - GC\"")) << pedidosBanco().toStdString();

    const QString espera = pagina("getsitef_trn1.php");
    EXPECT_TRUE(espera.contains("> Aguardando pagamento...")) << espera.toStdString();
    EXPECT_EQ(transacoes(), "0");

    const QString pago = pagina("getsitef_trn1.php");
    EXPECT_TRUE(pago.contains("R$ 20,00")) << pago.toStdString();
    EXPECT_TRUE(pago.contains("registrado!"));
    EXPECT_EQ(LinhaDoServidorTeste("select COD_TRANSACAO, VALOR, FORMA_PGTO, SITEF_CODRESP, SITEF_NSU_SITEF from VERUZID_TRANSACOES"),
              QStringLiteral("%1|20|10|0|1").arg(id));
    EXPECT_EQ(naAutomacao(QStringLiteral("select VALOR_PAGO from ABASTECIMENTOS where INDEXFIELD = %1").arg(id)), "20");
    EXPECT_EQ(naAutomacao(QStringLiteral("select FORMA_PGTO from ABASTECIMENTOS_PGTO where INDEXFIELD = %1").arg(id)), "10");
    EXPECT_EQ(LinhaDoServidorTeste("select STATUS, VALOR from CARTEIRADIGITAL_ITI_PEDIDO"), "Pedido Finalizado|20");
    EXPECT_TRUE(jornal().contains("status PED000001 Pedido Finalizado"));

    // Asked again: nothing more is recorded.
    const QString repetida = pagina("getsitef_trn1.php");
    EXPECT_TRUE(repetida.contains("Pagamento *NAO*")) << repetida.toStdString();
    EXPECT_EQ(transacoes(), "1");
    EXPECT_EQ(naAutomacao(QStringLiteral("select count(*) from ABASTECIMENTOS_PGTO where INDEXFIELD = %1").arg(id)), "1");
}

TEST_F(CarteiraPOSTest, DuasConsultasAoMesmoTempoRegistramUmaVez) {
    int32_t id = 0;
    escolha(AgenteTecladoPOS, id);
    pagina("veruzid.php/req?action=PGAB_CARDIG");
    pagina("getsitef_trn1.php");
    // The bank answers slowly: the second consultation arrives while the first one waits.
    falhas("CONSULTAS=1\nLENTO=400\n");
    QList<QNetworkReply*> respostas;
    for (int i = 0; i < 2; ++i) {
        QNetworkRequest pedido(QUrl(ponte->endereco() + "getsitef_trn1.php"));
        pedido.setHeader(QNetworkRequest::UserAgentHeader, AgenteTecladoPOS);
        respostas << rede.get(pedido);
    }
    QStringList paginas;
    for (QNetworkReply* r : respostas) {
        QEventLoop laco;
        QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        if (!r->isFinished()) laco.exec();
        paginas << Codec::deWin1252(r->readAll());
        r->deleteLater();
    }
    EXPECT_EQ(paginas.filter("registrado!").size(), 1) << paginas.join("\n----\n").toStdString();
    EXPECT_EQ(paginas.filter("Pagamento *NAO*").size(), 1) << paginas.join("\n----\n").toStdString();
    EXPECT_EQ(transacoes(), "1");
    EXPECT_EQ(naAutomacao(QStringLiteral("select count(*) from ABASTECIMENTOS_PGTO where INDEXFIELD = %1").arg(id)), "1");
}

// Paid at the bank but not finished there, then not stored here: the terminal keeps its order and
// the next polls finish, store and record it; no second order is made for the fueling.
TEST_F(CarteiraPOSTest, PedidoPagoQueNaoFinalizouNemGravouNaoGeraOutroPedido) {
    int32_t id = 0;
    escolha(AgenteTecladoPOS, id);
    pagina("veruzid.php/req?action=PGAB_CARDIG");
    pagina("getsitef_trn1.php");
    falhas("CONSULTAS=0\nRECUSA_STATUS\n");
    const QString recusado = pagina("getsitef_trn1.php");
    EXPECT_TRUE(recusado.contains("Falha ao realizar venda com carteira digital")) << recusado.toStdString();
    EXPECT_EQ(transacoes(), "0");

    falhas("CONSULTAS=0\n");
    // The store refused while the switch table has a row (the server keeps the trigger it read).
    RodeNoServidorTeste(QStringLiteral("create table RECUSA_PEDIDO_TESTE (X integer)"));
    RodeNoServidorTeste(QStringLiteral("insert into RECUSA_PEDIDO_TESTE values (1)"));
    RodeNoServidorTeste(QStringLiteral("create exception E_PEDIDO_TESTE 'recusado'"));
    RodeNoServidorTeste(QStringLiteral("create trigger T_PEDIDO_TESTE for CARTEIRADIGITAL_ITI_PEDIDO before insert or update "
                                       "as begin if (exists(select 1 from RECUSA_PEDIDO_TESTE)) then exception E_PEDIDO_TESTE; end"));
    const QString semGravar = pagina("getsitef_trn1.php");
    EXPECT_TRUE(semGravar.contains("Falha ao realizar venda com carteira digital")) << semGravar.toStdString();
    EXPECT_TRUE(jornal().contains("status PED000001 Pedido Finalizado")) << jornal().toStdString();
    EXPECT_EQ(transacoes(), "0");

    // Another fueling gets neither that order nor a new one.
    const int32_t outro = abasteca("02", "2,000");
    pagina(QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=%1").arg(outro));
    const QString outroPedido = pagina("veruzid.php/req?action=PGAB_CARDIG");
    EXPECT_TRUE(outroPedido.contains("ja pago na carteira digital")) << outroPedido.toStdString();
    EXPECT_FALSE(jornal().contains("PED000002")) << jornal().toStdString();
    pagina(QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=%1").arg(id));

    // The attendant asks for the wallet again: the same order, not a new one.
    RodeNoServidorTeste(QStringLiteral("delete from RECUSA_PEDIDO_TESTE"));
    pagina("veruzid.php/req?action=PGAB_CARDIG");
    const QString pago = pagina("getsitef_trn1.php");
    EXPECT_TRUE(pago.contains("registrado!")) << pago.toStdString();
    EXPECT_FALSE(jornal().contains("PED000002")) << jornal().toStdString();
    EXPECT_EQ(LinhaDoServidorTeste("select INDEXFIELD, STATUS from CARTEIRADIGITAL_ITI_PEDIDO"), "PED000001|Pedido Finalizado");
    EXPECT_EQ(transacoes(), "1");
    EXPECT_EQ(naAutomacao(QStringLiteral("select count(*) from ABASTECIMENTOS_PGTO where INDEXFIELD = %1").arg(id)), "1");
}

// The till's own settings may change while the terminals are served: their thread keeps the copy
// taken when the service started.
TEST_F(CarteiraPOSTest, TerminaisUsamAsConfiguracoesDoInicioDoServico) {
    int32_t id = 0;
    escolha(AgenteTecladoPOS, id);
    configuracaoItau().urlApi = QStringLiteral("https://127.0.0.1:1");
    configuracaoItau().urlToken = QStringLiteral("https://127.0.0.1:1/api/oauth/token");
    partners::configuracaoAuxiliar().comandoPEMUNET = QStringLiteral("/nao/existe/auxiliar");
    falhas("CONSULTAS=1\n");
    pagina("veruzid.php/req?action=PGAB_CARDIG");
    const QString qr = pagina("getsitef_trn1.php");
    EXPECT_TRUE(qr.contains("Consultar pagamento")) << qr.toStdString();
    const QString pago = pagina("getsitef_trn1.php");
    EXPECT_TRUE(pago.contains("registrado!")) << pago.toStdString();
    EXPECT_EQ(transacoes(), "1");
}

TEST_F(CarteiraPOSTest, PedidoRecusadoPeloClienteOuCanceladoNoTerminalNadaRegistra) {
    int32_t id = 0;
    escolha(AgenteTecladoPOS, id);
    falhas("PAGAMENTO=RECUSADO\nCONSULTAS=1\n");
    pagina("veruzid.php/req?action=PGAB_CARDIG");
    pagina("getsitef_trn1.php");
    const QString recusado = pagina("getsitef_trn1.php");
    EXPECT_TRUE(recusado.contains("Pedido cancelado!")) << recusado.toStdString();

    // A new order, given up by the attendant before the customer pays.
    falhas("");
    pagina("veruzid.php/req?action=PGAB_CARDIG");
    EXPECT_TRUE(pagina("getsitef_trn1.php").contains("action=PGAB_CARDIG_CANCEL"));
    const QString cancelado = pagina("veruzid.php/req?action=PGAB_CARDIG_CANCEL");
    EXPECT_TRUE(cancelado.contains("Cancelado!")) << cancelado.toStdString();
    EXPECT_TRUE(cancelado.contains("Pedido do carrinho: 2"));
    EXPECT_TRUE(jornal().contains("pedido cancelado PED000002")) << jornal().toStdString();
    // Its page asked for again: the order is gone from the terminal.
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGAB_CARDIG_CANCEL").contains("Pedido selecionado sem identifica"));

    EXPECT_EQ(transacoes(), "0");
    EXPECT_EQ(naAutomacao(QStringLiteral("select count(*) from ABASTECIMENTOS_PGTO where INDEXFIELD = %1").arg(id)), "0");
}

// The customer pays while the attendant goes back to the menu: the order stays on the terminal
// and is recorded once at its fueling's next result, with no second order at the bank.
TEST_F(CarteiraPOSTest, PagoEnquantoOAtendenteVoltaAoMenuRegistraUmaVez) {
    int32_t id = 0;
    escolha(AgenteTecladoPOS, id);
    pagina("veruzid.php/req?action=PGAB_CARDIG");
    pagina("getsitef_trn1.php");
    EXPECT_TRUE(jornal().contains("pedido criado PED000001")) << jornal().toStdString();
    falhas("CONSULTAS=1\n");
    EXPECT_TRUE(pagina("veruzid.php/req?action=MAIN").contains("MENU PRINCIPAL"));
    EXPECT_TRUE(jornal().contains("cliente Pagamento Realizado PED000001")) << jornal().toStdString();
    EXPECT_FALSE(jornal().contains("pedido cancelado")) << jornal().toStdString();

    pagina(QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=%1").arg(id));
    pagina("veruzid.php/req?action=PGAB_CARDIG");
    const QString pago = pagina("getsitef_trn1.php");
    EXPECT_TRUE(pago.contains("registrado!")) << pago.toStdString();
    EXPECT_FALSE(jornal().contains("PED000002")) << jornal().toStdString();
    EXPECT_EQ(transacoes(), "1");
    EXPECT_EQ(naAutomacao(QStringLiteral("select count(*) from ABASTECIMENTOS_PGTO where INDEXFIELD = %1").arg(id)), "1");
}

// A waiting order is cancelled at the bank before the terminal lets it go (menu, login); while
// the bank cannot answer, or refuses the "Cancelar", it stays and no other order is made.
TEST_F(CarteiraPOSTest, PedidoEmEsperaLiberadoECanceladoNoBanco) {
    int32_t id = 0;
    escolha(AgenteTecladoPOS, id);
    falhas("CONSULTAS=99\n");
    pagina("veruzid.php/req?action=PGAB_CARDIG");
    pagina("getsitef_trn1.php");
    EXPECT_TRUE(pagina("veruzid.php/req?action=MAIN").contains("MENU PRINCIPAL"));
    EXPECT_TRUE(jornal().contains("pedido cancelado PED000001")) << jornal().toStdString();

    // The bank down at the menu: kept; the next wallet payment is refused rather than a new order.
    pagina(QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=%1").arg(id));
    pagina("veruzid.php/req?action=PGAB_CARDIG");
    pagina("getsitef_trn1.php");
    EXPECT_TRUE(jornal().contains("pedido criado PED000002")) << jornal().toStdString();
    falhas("CONSULTAS=99\nRECUSA\n");
    pagina("veruzid.php/req?action=MAIN");
    const QString cancelar = pagina("veruzid.php/req?action=PGAB_CARDIG_CANCEL");
    EXPECT_TRUE(cancelar.contains("Falha ao cancelar pedido")) << cancelar.toStdString();
    pagina(QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=%1").arg(id));
    const QString outro = pagina("veruzid.php/req?action=PGAB_CARDIG");
    EXPECT_TRUE(outro.contains("Falha ao iniciar venda com carteira digital")) << outro.toStdString();
    EXPECT_FALSE(jornal().contains("PED000003")) << jornal().toStdString();
    EXPECT_FALSE(jornal().contains("pedido cancelado PED000002")) << jornal().toStdString();

    // The bank back: the login page cancels it there before letting it go.
    falhas("CONSULTAS=99\n");
    pagina("veruzid.php/req?action=LOGIN");
    EXPECT_TRUE(jornal().contains("pedido cancelado PED000002")) << jornal().toStdString();
    EXPECT_EQ(transacoes(), "0");
}

TEST_F(CarteiraPOSTest, TerminalDeTelaDeToqueRecebeOQRNoCampo) {
    int32_t id = 0;
    escolha(AgenteLio, id);
    const QString inicio = pagina("veruzid.php/req?action=PGAB_CARDIG", AgenteLio);
    EXPECT_TRUE(inicio.contains("<input type=\"hidden\" name=\"ITAUQRCODE\" value=\"AGUARDE\">")) << inicio.toStdString();
    EXPECT_TRUE(inicio.contains("method=\"SITEF\""));
    const QString qr = pagina("getsitef_trn1.php?ITAUQRCODE=AGUARDE", AgenteLio);
    EXPECT_TRUE(qr.contains("name=\"ITAUQRCODE\" value=\"QR-POS-1&amp;x=&lt;1&gt;\"")) << qr.toStdString();
    EXPECT_TRUE(qr.contains("document.frmMain.submit()"));
    // The terminal's application answers 4: the order is cancelled at the bank.
    ponte->respostasCartao = {{QStringLiteral("4")}};
    const QString cancelado = pagina("getsitef_trn1.php?ITAUQRCODE=QR", AgenteLio);
    EXPECT_TRUE(cancelado.contains("Pedido cancelado!")) << cancelado.toStdString();
    EXPECT_TRUE(jornal().contains("pedido cancelado PED000001"));
    EXPECT_EQ(transacoes(), "0");
}

TEST_F(CarteiraPOSTest, NoNavegadorOVendedorRecebeNaCarteira) {
    QTemporaryDir perfil;
    const auto dom = [&](const QString& caminho) {
        return DomNavegador(perfil.path(), QString::fromLatin1(AgenteTecladoPOS), ponte->endereco() + caminho, true);
    };
    EXPECT_TRUE(dom("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321").contains("MENU PRINCIPAL"));
    const int32_t id = abasteca("02", "3,000");
    const QString escolhas = dom(QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=%1").arg(id));
    EXPECT_TRUE(escolhas.contains("Carteira Digital")) << escolhas.toStdString();
    falhas("CONSULTAS=1\n");
    // The page submits itself: the order is made at the bank and its QR text shown.
    const QString qr = dom("veruzid.php/req?action=PGAB_CARDIG");
    EXPECT_TRUE(qr.contains("qrcodestart 0 1 QR-POS-1&amp;x=&lt;1&gt;")) << qr.toStdString();
    EXPECT_TRUE(qr.contains("Consultar pagamento"));
    const QString pago = dom("getsitef_trn1.php");
    EXPECT_TRUE(pago.contains("registrado!")) << pago.toStdString();
    EXPECT_TRUE(pago.contains("R$ 15,00"));
    EXPECT_EQ(LinhaDoServidorTeste("select COD_TRANSACAO, VALOR, FORMA_PGTO from VERUZID_TRANSACOES"),
              QStringLiteral("%1|15|10").arg(id));
    EXPECT_EQ(naAutomacao(QStringLiteral("select VALOR_PAGO from ABASTECIMENTOS where INDEXFIELD = %1").arg(id)), "15");
}

}  // namespace

// A poll whose consultation fails keeps the order the bank knows: the customer's payment made
// meanwhile is recorded when the attendant asks for the fueling's wallet payment again, with no
// second order.
TEST_F(CarteiraPOSTest, ConsultaQueFalhaNaoLargaOPedido) {
    int32_t id = 0;
    escolha(AgenteTecladoPOS, id);
    pagina("veruzid.php/req?action=PGAB_CARDIG");
    pagina("getsitef_trn1.php");
    EXPECT_TRUE(jornal().contains("pedido criado PED000001")) << jornal().toStdString();
    falhas("RECUSA\n");
    pagina("getsitef_trn1.php");
    falhas("CONSULTAS=1\n");
    pagina(QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=%1").arg(id));
    pagina("veruzid.php/req?action=PGAB_CARDIG");
    const QString pago = pagina("getsitef_trn1.php");
    EXPECT_TRUE(pago.contains("registrado!")) << pago.toStdString();
    EXPECT_FALSE(jornal().contains("PED000002")) << jornal().toStdString();
    EXPECT_EQ(transacoes(), "1");
    EXPECT_EQ(naAutomacao(QStringLiteral("select count(*) from ABASTECIMENTOS_PGTO where INDEXFIELD = %1").arg(id)), "1");
}

namespace {

// A paid order refunded from the terminal: its cart looked up, refunded at the bank, stored as
// cancelled and its proof printed below the main menu.
TEST_F(CarteiraPOSTest, PedidoPagoEstornadoPeloCarrinho) {
    int32_t id = 0;
    escolha(AgenteTecladoPOS, id);
    pagina("veruzid.php/req?action=PGAB_CARDIG");
    pagina("getsitef_trn1.php?IMP_01=x");
    pagina("getsitef_trn1.php");
    ASSERT_TRUE(pagina("getsitef_trn1.php").contains("registrado!"));
    const QString carrinho = LinhaDoServidorTeste("select CARRINHO_ID from CARTEIRADIGITAL_ITI_PEDIDO");
    ASSERT_FALSE(LinhaDoServidorTeste("select TRANSACAO_ID from CARTEIRADIGITAL_ITI_PEDIDO").isEmpty());

    entre("0124321");
    const QString confirma = pagina("veruzid.php/req?action=PGAB_CARDIG_CONFIRMAR&NUM_CARRINHO=" + carrinho);
    EXPECT_TRUE(confirma.contains("> STATUS:<br>Pedido Finalizado<br>")) << confirma.toStdString();
    EXPECT_TRUE(confirma.contains("> VALOR:<br>20,00<br>"));
    const QString estorno = pagina("veruzid.php/req?action=PGAB_CARDIG_ESTORNO");
    EXPECT_TRUE(estorno.contains("Pedido do carrinho: " + carrinho + "<br>Estornado com sucesso!")) << estorno.toStdString();
    EXPECT_TRUE(jornal().contains("estorno")) << jornal().toStdString();
    EXPECT_EQ(LinhaDoServidorTeste("select STATUS from CARTEIRADIGITAL_ITI_PEDIDO"), "Cancelado");
    const QString prova = pagina("veruzid.php/req?action=PGAB_CARDIG_ESTORNO_IMPRIMIR");
    EXPECT_TRUE(prova.contains("<PRE> STATUS: Cancelado</PRE>")) << prova.toStdString();
    EXPECT_TRUE(prova.contains("<PRE> CARRINHO N°: " + carrinho + "</PRE>"));
    // The refund's order never takes the place of a payment's: a new wallet payment starts afresh.
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGAB_CARDIG_ESTORNO").contains("Informações do pedido são inválidas"));
}

}  // namespace
