// The sales screen driven by keys as an operator uses it, offscreen: products, a quantity before
// "*", a scale label and a nozzle reach the grid and the subtotal on the window; an item is
// cancelled; the screen is saved as a picture beside the test program.
#include "sales/frmvendas_main.h"
#include "sales/venda_teste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

class FrmVendasMain : public VendaTeste {
protected:
    void teclas(QWidget& w, const QString& texto) { QTest::keyClicks(&w, texto); }
    void enter(QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); }
};

}  // namespace

TEST_F(FrmVendasMain, AnOperatorSellsByKeysAndSeesTheSale) {
    TurnoVenda turno;
    turno.Chave = abraTurno();
    ASSERT_GT(turno.Chave, 0);
    turno.DescricaoCaixa = QStringLiteral("CAIXA PISTA 01");
    turno.Bicos = QStringLiteral("[1][2][3][4][5][6][7][8]");
    turno.Operador = FuncionarioVenda{3, 17, 1017, QStringLiteral("MARIA DA SILVA")};
    TfrmVendas_Main tela(turno);
    ASSERT_EQ(tela.logica().FormShow(), ResultadoAbertura::Pronta);
    tela.show();
    EXPECT_EQ(tela.rotuloStatus()->text(), "CAIXA LIVRE");
    EXPECT_EQ(tela.rotuloSubTotal()->text(), "0,00");

    teclas(tela, CodigoDemo(0));
    EXPECT_EQ(tela.edicao(CampoVenda::Cod)->text(), CodigoDemo(0));
    enter(tela);
    EXPECT_EQ(tela.edicao(CampoVenda::Qde)->text(), "1,000");
    enter(tela);
    teclas(tela, "3*" + CodigoDemo(23));
    enter(tela);
    teclas(tela, EtiquetaBalanca(1250));
    enter(tela);
    teclas(tela, "1");
    enter(tela);
    EXPECT_EQ(tela.edicao(CampoVenda::Tipo)->text(), "BICO 01 - GASOLINA COMUM");
    teclas(tela, "50");
    enter(tela);
    enter(tela);

    QTableWidget* grade = tela.grade();
    ASSERT_EQ(grade->rowCount(), 4);
    EXPECT_EQ(grade->item(0, 0)->text(), "001");
    EXPECT_TRUE(grade->item(3, 1)->text().startsWith("00000010000000 GASOLINA COMUM")) << grade->item(3, 1)->text().toStdString();
    EXPECT_EQ(tela.rotuloSubTotal()->text(), "129,48");
    EXPECT_EQ(tela.rotuloStatus()->text(), "");
    EXPECT_EQ(tela.logica().PDV_QdeItens(), "6 itens");
    EXPECT_EQ(linhasOPN().size(), 4);

    // The second item cancelled with F5.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualItemRect(grade->item(1, 0)).center());
    EXPECT_EQ(tela.logica().foco(), CampoVenda::Lista);
    espereMensagem("Deseja realmente cancelar a venda do item \"004 - GASOLINA COMUM\"?", mrYes);
    QTest::keyClick(&tela, Qt::Key_F5);
    EXPECT_EQ(grade->item(3, 0)->text(), "***");
    QTest::keyClick(&tela, Qt::Key_Escape);
    EXPECT_EQ(tela.logica().foco(), CampoVenda::Cod);
    EXPECT_EQ(grade->item(3, 0)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(tela.rotuloSubTotal()->text(), "79,48");

    tela.resize(1280, 800);
    QApplication::processEvents();
    const QString arquivo = QCoreApplication::applicationDirPath() + "/tela_vendas.png";
    EXPECT_TRUE(tela.grab().save(arquivo)) << arquivo.toStdString();
}

// The bottom bar names the shift by its whole key, padded to six digits, never cut.
TEST(FrmVendasMainCaixa, TheShiftIsShownByItsWholeKey) {
    const struct {
        int32_t chave;
        const char* texto;
    } casos[] = {{15, "000015 - PISTA"}, {2000002, "2000002 - PISTA"}, {0, ""}};
    for (const auto& caso : casos) {
        TelaVendas tela;
        TurnoVenda turno;
        turno.Chave = caso.chave;
        turno.DescricaoCaixa = QStringLiteral("PISTA");
        tela.definaTurno(turno);
        EXPECT_EQ(tela.PDV_Caixa(), QString::fromLatin1(caso.texto));
    }
}
