// The payment screen's wallet on a station with the bank's settings: the order made, paid by the
// simulated bank's customer, finished and stored with its cart, then refunded from the sales
// screen's refund screen.
#include "app/carteira_programa.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/rede.h"
#include "common/valores.h"
#include "partners/exchange/troca_auxiliar.h"
#include "partners/wallet/carteira_simulada_itau.h"
#include "partners/wallet/config_carteira.h"
#include "partners/wallet/estorno_carteira.h"
#include "partners/wallet/itau_main.h"
#include "payment/carteira/carteira_digital.h"
#include "payment/carteira/pagamento_carteira.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A station with the wallet's settings and the simulated bank on the loopback; this computer's own
// address is a till too (the settling asks as this computer, as the sales screen's payment does).
class CarteiraPrograma : public ::testing::Test {
protected:
    void SetUp() override {
        CrieBancosEstacaoTeste(estacao.pasta());
        QString erro;
        ASSERT_TRUE(GereCertificadosCarteiraSimulada(banco, "Senha15Digitos1", erro)) << erro.toStdString();
        QFile::copy(banco + "/CDI.p12", estacao.pasta() + "CDI.p12");
        QFile::copy(banco + "/CA.PEM", estacao.pasta() + "PEMUNET_CA.PEM");
        const quint16 porta = servico.inicie(PDV_CARTEIRA_ITAU_SIMULADA, banco, "K-1", "S-1");
        ASSERT_NE(porta, 0);
        auxiliar = partners::configuracaoAuxiliar();
        partners::configuracaoAuxiliar().comandoPEMUNET = PDV_AUXILIAR_PARCEIROS;
        partners::configuracaoAuxiliar().intervaloTomadaMs = 50;
        partners::configuracaoAuxiliar().intervaloProgressoMs = 50;
        ConfiguracaoItau& c = configuracaoItau();
        c.urlApi = QStringLiteral("https://127.0.0.1:%1").arg(porta);
        c.urlToken = c.urlApi + "/api/oauth/token";
        c.apiKey = "K-1";
        c.clientSecret = "S-1";
        c.senhaCertificado = "Senha15Digitos1";
        QString nome, endereco;
        ReturnNomeIPComputador(nome, endereco, erro);
        const QByteArray terminalDoComputador =
            endereco.isEmpty() || endereco == QLatin1String("127.0.0.1")
                ? QByteArray()
                : "TERMINAL=\xfe" + endereco.toLatin1() + "\xfe\xfe" "D\xfe\xfe" "E\xfe\xfe" "F\xfe\xfe" "QR-2\xfe\r\n";
        estacao.escreva("DATA/WC6169101.SET",
                        "CONTRATO_INDEXFIELD=CT\r\nCONTRATO_STATUS=Ativo\r\nCONTRATO_CLIENTE_CNPJ=11222333000181\r\n"
                        "LOJA_INDEXFIELD=LJ\r\nLOJA_STATUS=Ativo\r\nCOD_FORMA_PAGAMENTO=10\r\n"
                        "TERMINAL=\xfe" "127.0.0.1\xfe\xfe" "A\xfe\xfe" "B\xfe\xfe" "C\xfe\xfe" "QR-1\xfe\r\n" +
                            terminalDoComputador);
        CarregueCarteiraDigital();
        InstaleCarteiraDigitalPrograma();
    }
    void TearDown() override {
        instaleServicoCarteira(nullptr);
        partners::configuracaoAuxiliar() = auxiliar;
        configuracaoItau() = ConfiguracaoItau{};
        carteiraDigital().cliente.reset();
        TBD::libere();
    }
    // The simulated bank's journal of calls, and its fault switches.
    QString jornal() const {
        QFile f(banco + "/JORNAL.TXT");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void falhas(const QByteArray& linhas) const {
        QFile f(banco + "/FALHAS.INI");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linhas);
    }
    // The payment screen's wallet for an order of the sale, without items.
    PagamentoCarteira pagamentoDe(int32_t documento, const char* valor) const {
        PedidoCarteira pedido;
        pedido.documento = documento;
        pedido.valor = TextoToValor(valor);
        return PagamentoCarteira(pedido, "127.0.0.1", estacao.pasta() + "QR.BMP", [](const QString&, const QString& arquivo) {
            QFile f(arquivo);
            return f.open(QIODevice::WriteOnly) && f.write("BM") == 2;
        });
    }
    EstacaoTemporaria estacao;
    const QString banco = estacao.pasta() + "BANCO";
    ServicoCarteiraItauSimulado servico;
    partners::ConfiguracaoAuxiliar auxiliar;
};

TEST_F(CarteiraPrograma, VendaPagaNoBancoGuardadaEEstornada) {
    PedidoCarteira pedido;
    pedido.documento = 5;
    pedido.valor = TextoToValor("50,00");
    pedido.itens << ItemPedidoCarteira{1, TextoToValor("10"), TextoToValor("5,00"), "GASOLINA COMUM"};
    const QString qr = estacao.pasta() + "QR.BMP";
    QString qrTexto;
    PagamentoCarteira pagamento(pedido, "127.0.0.1", qr, [&](const QString& texto, const QString& arquivo) {
        qrTexto = texto;
        QFile f(arquivo);
        return f.open(QIODevice::WriteOnly) && f.write("BM") == 2;
    });
    pagamento.FormShow();
    for (int i = 0; i < 10 && !pagamento.fechada(); ++i) pagamento.TimerTick();
    ASSERT_EQ(pagamento.resultado(), 1);
    EXPECT_EQ(qrTexto, "QR-1");
    const int64_t carrinho = pagamento.pedido().numero;
    EXPECT_GT(carrinho, 0);
    auto armazenado = TItauPedido::LocalizePorCarrinho(int32_t(carrinho), BD().FB_ConexaoServerDaThread());
    ASSERT_TRUE(armazenado);
    EXPECT_EQ(armazenado->status, StatusPedidoItau::Finalizado);
    EXPECT_EQ(armazenado->valor, TextoToValor("50,00"));
    EXPECT_FALSE(armazenado->transacaoId.isEmpty());

    OperadorRoteirizado operador;
    operador.responda(mrOk);
    EstornoCarteiraDigital estorno;
    estorno.FormShow();
    estorno.digiteCarrinho(QString::number(carrinho));
    estorno.Consulta();
    estorno.Estorne();
    EXPECT_EQ(estorno.resultado(), carrinho);
    EXPECT_EQ(TItauPedido::LocalizePorCarrinho(int32_t(carrinho), BD().FB_ConexaoServerDaThread())->status,
              StatusPedidoItau::Cancelado);
}

// The bank made the order and then answered the till's queries past the helper's limit: the
// operator, told the customer may have paid, took another form and the coupon was stored. The
// order stays noted; the customer paid it meanwhile, and the refund screen refunds it by its cart
// (the bank tells the transaction the till never read). The settling that follows finds it
// refunded and refunds nothing more.
TEST_F(CarteiraPrograma, UmPedidoRespondidoDepoisDoLimiteEPagoEEstornadoPeloCarrinho) {
    // The bank's answers past this limit are lost to the till.
    partners::configuracaoAuxiliar().limiteProgressoS = 3;
    const auto estornos = [this] { return int(jornal().count(" estorno ")); };

    PagamentoCarteira pagamento = pagamentoDe(6, "20,00");
    pagamento.FormShow();
    pagamento.TimerTick();
    ASSERT_EQ(pagamento.pagina(), PagamentoCarteira::Pagina::QRCode);
    const int64_t carrinho = pagamento.pedido().numero;
    // The bank's answers come after the helper's limit from now on.
    falhas("LENTO=6000\n");
    OperadorRoteirizado operador;
    QString aviso;
    operador.conduza(TfrmMyTimerDialog::NomeForma, [&aviso](QDialog& d) {
        aviso = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrOk);
    });
    pagamento.TimerTick();
    ASSERT_EQ(pagamento.resultado(), 3);
    EXPECT_TRUE(aviso.contains("pode ter sido pago pelo cliente")) << aviso.toStdString();
    operador.responda(mrOk);
    QFile::remove(banco + "/FALHAS.INI");

    // The coupon stored with another form: the order stays noted.
    EXPECT_TRUE(ApaguePedidosCarteiraDaVenda(6));
    ASSERT_EQ(PedidosCarteiraAnotados().size(), 1);
    EstornoCarteiraDigital estorno;
    estorno.FormShow();
    estorno.digiteCarrinho(QString::number(carrinho));
    estorno.Consulta();
    ASSERT_TRUE(estorno.pedidoCarregado());
    estorno.Estorne();
    EXPECT_EQ(estorno.resultado(), carrinho);
    EXPECT_EQ(TItauPedido::LocalizePorCarrinho(int32_t(carrinho), BD().FB_ConexaoServerDaThread())->status,
              StatusPedidoItau::Cancelado);
    EXPECT_EQ(estornos(), 1);
    EXPECT_TRUE(AcertePedidosCarteiraDeixados(7, true));
    EXPECT_EQ(estornos(), 1) << "refunded once";
    for (const PedidoCarteira& p : PedidosCarteiraAnotados()) EXPECT_EQ(p.status, StatusCarteira::Cancelado);
}

// The bank made the order but its answer to the creation came past the helper's limit, and so did
// the query after it: the till never learnt the order's id. The settling that follows sends the
// cart again, the bank answers with the order it made, and the order is cancelled there: one
// order at the bank, none left waiting.
TEST_F(CarteiraPrograma, UmPedidoCriadoSemRespostaEAchadoPeloCarrinhoECancelado) {
    partners::configuracaoAuxiliar().limiteProgressoS = 3;
    // The till holds a token already: only the orders' calls are late.
    carteiraDigital().cliente->ObtenhaAccessToken();
    falhas("LENTO=6000\n");
    PagamentoCarteira pagamento = pagamentoDe(8, "12,00");
    OperadorRoteirizado operador;
    QString aviso;
    operador.conduza(TfrmMyTimerDialog::NomeForma, [&aviso](QDialog& d) {
        aviso = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrOk);
    });
    pagamento.FormShow();
    pagamento.TimerTick();
    ASSERT_EQ(pagamento.resultado(), 3);
    EXPECT_TRUE(aviso.contains("pode ter sido pago pelo cliente")) << aviso.toStdString();
    QFile::remove(banco + "/FALHAS.INI");
    EXPECT_EQ(jornal().count("pedido criado "), 1) << jornal().toStdString();
    ASSERT_EQ(PedidosCarteiraAnotados().size(), 1);
    EXPECT_TRUE(PedidosCarteiraAnotados()[0].identificador.isEmpty()) << "the creation's answer never came";

    EXPECT_TRUE(AcertePedidosCarteiraDeixados(9, true));
    EXPECT_EQ(jornal().count("pedido criado "), 1) << jornal().toStdString();
    EXPECT_EQ(jornal().count("pedido cancelado "), 1) << jornal().toStdString();
    for (const PedidoCarteira& p : PedidosCarteiraAnotados()) EXPECT_EQ(p.status, StatusCarteira::Cancelado);
    const auto armazenado = TItauPedido::LocalizePorCarrinho(int32_t(pagamento.pedido().numero), BD().FB_ConexaoServerDaThread());
    ASSERT_TRUE(armazenado);
    EXPECT_EQ(armazenado->status, StatusPedidoItau::Cancelado);
}

// The bank's answers to the reads come cut, without the order's status, and the customer pays
// meanwhile: the payment fails telling the operator the customer may have paid, and neither it
// nor the settling takes the order for one the bank never had. Once the answers come whole, the
// settling refunds it, once.
TEST_F(CarteiraPrograma, UmaRespostaSemStatusNaoEhPedidoDesconhecido) {
    PagamentoCarteira pagamento = pagamentoDe(10, "15,00");
    pagamento.FormShow();
    pagamento.TimerTick();
    ASSERT_EQ(pagamento.pagina(), PagamentoCarteira::Pagina::QRCode);
    falhas("SEM_STATUS\n");
    OperadorRoteirizado operador;
    QStringList avisos;
    const auto aviso = [&operador, &avisos] {
        operador.conduza(TfrmMyTimerDialog::NomeForma, [&avisos](QDialog& d) {
            avisos << static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
    };
    aviso();
    for (int i = 0; i < 10 && !pagamento.fechada(); ++i) pagamento.TimerTick();
    ASSERT_EQ(pagamento.resultado(), 3);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains("pode ter sido pago pelo cliente")) << avisos[0].toStdString();
    EXPECT_TRUE(jornal().contains("cliente Pagamento Realizado")) << jornal().toStdString();

    aviso();
    EXPECT_FALSE(AcertePedidosCarteiraDeixados(11, true));
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_TRUE(avisos[1].contains("não pôde ser consultado")) << avisos[1].toStdString();
    ASSERT_EQ(PedidosCarteiraAnotados().size(), 1);
    EXPECT_NE(PedidosCarteiraAnotados()[0].status, StatusCarteira::Cancelado);
    EXPECT_EQ(jornal().count(" estorno "), 0) << jornal().toStdString();
    EXPECT_EQ(jornal().count("pedido cancelado "), 0) << jornal().toStdString();

    QFile::remove(banco + "/FALHAS.INI");
    aviso();
    EXPECT_TRUE(AcertePedidosCarteiraDeixados(11, true));
    ASSERT_EQ(avisos.size(), 3);
    EXPECT_TRUE(avisos[2].contains("foi ESTORNADO")) << avisos[2].toStdString();
    EXPECT_EQ(jornal().count(" estorno "), 1) << jornal().toStdString();
    for (const PedidoCarteira& p : PedidosCarteiraAnotados()) EXPECT_EQ(p.status, StatusCarteira::Cancelado);
    EXPECT_EQ(TItauPedido::LocalizePorCarrinho(int32_t(pagamento.pedido().numero), BD().FB_ConexaoServerDaThread())->status,
              StatusPedidoItau::Cancelado);
}

// The bank tells the order paid with another amount than the sale's: that is not this sale's
// payment. The payment ends without it (the order is never finished at the bank) and the operator
// is told why; the order stays noted as paid with another amount, and the settling once the sale
// ends refunds it, telling so.
TEST_F(CarteiraPrograma, UmPagamentoDeOutroValorNaoEhOPagamentoDaVenda) {
    falhas("VALOR_PAGO=5.00\n");
    PagamentoCarteira pagamento = pagamentoDe(12, "20,00");
    OperadorRoteirizado operador;
    QStringList avisos;
    const auto aviso = [&operador, &avisos] {
        operador.conduza(TfrmMyTimerDialog::NomeForma, [&avisos](QDialog& d) {
            avisos << static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
    };
    aviso();
    pagamento.FormShow();
    for (int i = 0; i < 10 && !pagamento.fechada(); ++i) pagamento.TimerTick();
    ASSERT_EQ(pagamento.resultado(), 3);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(jornal().contains("cliente Pagamento Realizado")) << jornal().toStdString();
    const QString numero = QString::number(pagamento.pedido().numero);
    EXPECT_TRUE(avisos[0].contains("o servidor informa o pedido " + numero +
                                   " (situação \"Pagamento Realizado\") com o valor R$ 5,00, e não R$ 20,00: não é o "
                                   "pagamento desta venda"))
        << avisos[0].toStdString();
    EXPECT_FALSE(jornal().contains("status PED000001 Pedido Finalizado")) << jornal().toStdString();
    ASSERT_EQ(PedidosCarteiraAnotados().size(), 1);
    EXPECT_TRUE(PedidosCarteiraAnotados()[0].outroValor);
    EXPECT_EQ(PedidosCarteiraAnotados()[0].status, StatusCarteira::Pago);

    // The sale stored with another form: the order stays noted, and the settling refunds it.
    EXPECT_TRUE(ApaguePedidosCarteiraDaVenda(12));
    ASSERT_EQ(PedidosCarteiraAnotados().size(), 1) << "a payment of another amount never leaves with the sale";
    aviso();
    EXPECT_TRUE(AcertePedidosCarteiraDeixados(12, true));
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_TRUE(avisos[1].contains("que o servidor informou pago com outro valor que não o da venda, foi ESTORNADO"))
        << avisos[1].toStdString();
    EXPECT_EQ(jornal().count(" estorno "), 1) << jornal().toStdString();
    const auto armazenado = TItauPedido::LocalizePorCarrinho(int32_t(pagamento.pedido().numero), BD().FB_ConexaoServerDaThread());
    ASSERT_TRUE(armazenado);
    EXPECT_EQ(armazenado->status, StatusPedidoItau::Cancelado);
    for (const PedidoCarteira& p : PedidosCarteiraAnotados()) EXPECT_EQ(p.status, StatusCarteira::Cancelado);
}

}  // namespace
