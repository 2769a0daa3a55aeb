// A kit sold beside other items and closed with a discount at closing: its own row records the
// kit and counts nowhere, so the discount reaches each item once, the printer and the stored
// coupon agree, and the grand-total check finds no divergence.
#include "coupon/estado_cupom.h"
#include "fechamento/fechamento_teste.h"
#include "support/textos_teste.h"

#include <QFile>

namespace {

using teste::v;

class KitFechamento : public FechamentoTeste {};

TEST_F(KitFechamento, AKitsOwnRowCountsNowhereAndIsStoredAfterItsLastComponent) {
    // A first sale gives the printer a grand total, which the store checks from then on.
    vendaItens();
    const int32_t primeiro = cooAtual();
    F11({{"1", ValorToTexto(tela().SubTotal())}});
    confiraVendaGravada(primeiro, estadoECF().TotalUltimoCupom);
    estadoCupom().GTAberturaCupom = estadoECF().GrandeTotal;
    ASSERT_GT(estadoCupom().GTAberturaCupom.bruto(), 0);

    vendaItens();
    digite("K" + CodigoDemo(800001));
    Enter();
    ASSERT_EQ(tela().texto(CampoVenda::Tipo), "KIT");
    Enter();
    const QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 4);
    for (const RegCupomProduto& i : itens) EXPECT_NE(i.leia<"TIPOITEM">(), 4);
    ASSERT_EQ(tela().documento().linhasKit().size(), 1);
    const RegCupomProduto linhaKit = tela().documento().linhasKit()[0];
    EXPECT_EQ(linhaKit.leia<"NUMERO_ITEM">(), 4) << "the kit's last component";
    const Valor subTotal = tela().SubTotal();

    // The discount at closing, then the sale paid at its new subtotal.
    operador_.conduza(TfrmVendas_Pgto::NomeForma, [](QDialog& d) {
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        t.FormKeyDown(Qt::Key_Minus);
        return t.fechada() ? t.resultado().resultado : 0;
    });
    operador_.responda(mrOk, "2,00");
    esperadas_ << QStringLiteral("Digite o valor em reais ou percentual seguido de %.");
    tecla(Qt::Key_F11);
    EXPECT_EQ(tela().SubTotal(), subTotal - v("2,00"));
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(subTotal - v("2,00"))}});
    const int32_t chave = confiraVendaGravada(coo, subTotal - v("2,00"));

    QStringList numeros;
    for (const QString& c : comandosECF())
        if (c.startsWith("AcrescimoDescontoItemMFD")) numeros << c.section(' ', 1).section('|', 0, 0);
    EXPECT_EQ(numeros, (QStringList{"1", "2", "3", "4"})) << "each item once";
    EXPECT_EQ(estadoECF().TotalUltimoCupom, subTotal - v("2,00"));

    QFile log(frmMain().PastaLog + QStringLiteral("DIVERGENCIA GRANDE TOTAL.LOG"));
    EXPECT_FALSE(log.exists()) << (log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string());
    QVector<RegCupomProduto> gravados;
    ASSERT_TRUE(LerCupomItensPorIndexField(chave, gravados));
    ASSERT_EQ(gravados.size(), 5);
    Valor soma;
    QList<RegCupomProduto> kits;
    for (const RegCupomProduto& g : gravados) {
        if (g.leia<"TIPOITEM">() == 4) kits << g;
        else soma += g.leia<"TOTAL">();
    }
    EXPECT_EQ(soma, subTotal - v("2,00"));
    ASSERT_EQ(kits.size(), 1);
    EXPECT_EQ(kits[0].leia<"NUMERO_ITEM">(), 4);
    EXPECT_EQ(kits[0].leia<"TOTAL">(), linhaKit.leia<"TOTAL">());
    EXPECT_TRUE(kits[0].leia<"DESCACRES_ITEM">().zero());
    EXPECT_FALSE(kits[0].leia<"CANCELADO">());
}

}  // namespace
