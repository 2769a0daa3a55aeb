// The payment screen's wallet on a station with the bank's settings: the order made, paid by the
// simulated bank's customer, finished and stored with its cart, then refunded from the sales
// screen's refund screen.
#include "app/carteira_programa.h"
#include "common/estado.h"
#include "common/valores.h"
#include "partners/exchange/troca_auxiliar.h"
#include "partners/wallet/carteira_simulada_itau.h"
#include "partners/wallet/config_carteira.h"
#include "partners/wallet/estorno_carteira.h"
#include "partners/wallet/itau_main.h"
#include "payment/carteira/pagamento_carteira.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CarteiraPrograma, VendaPagaNoBancoGuardadaEEstornada) {
    EstacaoTemporaria estacao;
    CrieBancosEstacaoTeste(estacao.pasta());
    const QString banco = estacao.pasta() + "BANCO";
    QString erro;
    ASSERT_TRUE(GereCertificadosCarteiraSimulada(banco, "Senha15Digitos1", erro)) << erro.toStdString();
    QFile::copy(banco + "/CDI.p12", estacao.pasta() + "CDI.p12");
    QFile::copy(banco + "/CA.PEM", estacao.pasta() + "PEMUNET_CA.PEM");
    ServicoCarteiraItauSimulado servico;
    const quint16 porta = servico.inicie(PDV_CARTEIRA_ITAU_SIMULADA, banco, "K-1", "S-1");
    ASSERT_NE(porta, 0);
    const partners::ConfiguracaoAuxiliar auxiliar = partners::configuracaoAuxiliar();
    partners::configuracaoAuxiliar().comandoPEMUNET = PDV_AUXILIAR_PARCEIROS;
    partners::configuracaoAuxiliar().intervaloTomadaMs = 50;
    partners::configuracaoAuxiliar().intervaloProgressoMs = 50;
    ConfiguracaoItau& c = configuracaoItau();
    c.urlApi = QStringLiteral("https://127.0.0.1:%1").arg(porta);
    c.urlToken = c.urlApi + "/api/oauth/token";
    c.apiKey = "K-1";
    c.clientSecret = "S-1";
    c.senhaCertificado = "Senha15Digitos1";
    estacao.escreva("DATA/WC6169101.SET",
                    "CONTRATO_INDEXFIELD=CT\r\nCONTRATO_STATUS=Ativo\r\nCONTRATO_CLIENTE_CNPJ=11222333000181\r\n"
                    "LOJA_INDEXFIELD=LJ\r\nLOJA_STATUS=Ativo\r\nCOD_FORMA_PAGAMENTO=10\r\n"
                    "TERMINAL=\xfe" "127.0.0.1\xfe\xfe" "A\xfe\xfe" "B\xfe\xfe" "C\xfe\xfe" "QR-1\xfe\r\n");
    CarregueCarteiraDigital();
    InstaleCarteiraDigitalPrograma();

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

    instaleServicoCarteira(nullptr);
    partners::configuracaoAuxiliar() = auxiliar;
    configuracaoItau() = ConfiguracaoItau{};
    carteiraDigital().cliente.reset();
    TBD::libere();
}

}  // namespace
