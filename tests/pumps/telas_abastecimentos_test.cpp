// The windows over the panel and the list: tiles with the nozzles' counts and last values, the
// grid with the value's colours, the operator's double click that sells the row.
#include "abastecimentos_teste.h"

#include "pumps/area_abastecimentos.h"
#include "pumps/forms/frmvendas_listavisualabastecimentos.h"
#include "pumps/forms/frmvendas_listavisualbicos.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>

namespace {

class TelasAbastecimentosTest : public AbastecimentosTeste {};

TEST_F(TelasAbastecimentosTest, TheOperatorSeesTheFuelingsAndSellsOneByDoubleClick) {
    abasteca("01", "10,000");
    abasteca("01", "5,000");
    const int32_t terceiro = abasteca("04", "20,000", "4,000");
    abraTela();
    AreaAbastecimentos area;
    area.resize(320, 700);
    area.show();
    TfrmVendas_ListaVisualBicos& painel = *area.painel();
    EXPECT_EQ(painel.rotuloQtde(1)->text(), "2");
    EXPECT_EQ(painel.rotuloUltimoValor(1)->text(), "29,00");
    EXPECT_EQ(painel.rotuloQtde(4)->text(), "1");
    EXPECT_TRUE(painel.rotuloQtde(2)->text().isEmpty());
    EXPECT_FALSE(painel.rotuloQtde(9)->isVisible()) << "the demo station has eight nozzles";
    QTableWidget* grade = area.lista()->grade();
    ASSERT_EQ(grade->rowCount(), 3);
    EXPECT_EQ(grade->item(2, ColunaAbast::Valor)->text(), "80,00");
    EXPECT_EQ(area.lista()->rotuloTotal()->text(), "3 abastecimentos.");

    // A click on tile 4 shows only its fueling; a double click sells it.
    painel.logica().FiltreBico(4);
    ASSERT_EQ(grade->rowCount(), 1);
    emit grade->cellDoubleClicked(0, 0);
    ASSERT_EQ(tela().documento().itens().size(), 1);
    EXPECT_EQ(tela().documento().itens()[0].leia<"INDEXFIELD_PEMUAUT">(), terceiro);
    EXPECT_EQ(coluna("PDV_SELECAO", terceiro), "100001");

    // A fueling of nozzle 2, then sold: its tile keeps the last value as history,
    // greyed, beside nozzle 1's value of fuelings still to pay.
    const int32_t segundo = abasteca("02", "2,000", "5,000");
    painel.logica().SoliciteRecarga();
    painel.logica().FB_RefreshInfo();
    ASSERT_EQ(painel.rotuloQtde(2)->text(), "1");
    EXPECT_TRUE(painel.rotuloUltimoValor(2)->styleSheet().contains("white"));
    execute({QStringLiteral("update ABASTECIMENTOS set DELETED = 'T' where INDEXFIELD = %1").arg(segundo)});
    painel.logica().SoliciteRecarga();
    painel.logica().FB_RefreshInfo();
    EXPECT_TRUE(painel.rotuloQtde(2)->text().isEmpty());
    EXPECT_EQ(painel.rotuloUltimoValor(2)->text(), "10,00");
    EXPECT_TRUE(painel.rotuloUltimoValor(2)->styleSheet().contains("#7F8C99")) << "a paid nozzle's value is greyed";
    EXPECT_EQ(painel.rotuloUltimoValor(2)->toolTip(), QString::fromUtf8("Último abastecimento, já pago"));
    EXPECT_TRUE(painel.rotuloUltimoValor(1)->styleSheet().contains("white")) << "a value still to pay is not";
}

}  // namespace
