// The windows of a sale as a person meets them on the demonstration station: the sales screen
// with its pump panel fits 800x600 and 1024x768 with every control laid out, on screen and
// uncut, and its keys are its own while the main form with the same hot keys stays open behind.
#include "app/estacao_demo.h"
#include "demo_teste.h"
#include "app/frmmain.h"
#include "cash/caixas.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/estado.h"
#include "pumps/forms/frmvendas_listavisualbicos.h"
#include "registry/produtos/produtos.h"
#include "sales/frmvendas_main.h"
#include "sales/tela_vendas.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString lista(const QStringList& l) { return l.join('\n'); }

TEST(JanelasVendaTest, TheSalesScreenFitsSmallScreensAndKeepsItsKeys) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
    TfrmMain principal;
    ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);
    principal.show();
    const int32_t chave = AbraTurnoPistaDemo();
    ASSERT_GT(chave, 0);
    RegCaixaTotal turno;
    ASSERT_TRUE(LeiaCaixaTotal(chave, turno));
    servicosCaixa().AbraTelaVendas(turno, QStringLiteral("PISTA"), {}, {}, 0);
    QPointer<TfrmVendas_Main> vendas = frmVendas_Main();
    ASSERT_TRUE(vendas);
    ASSERT_NE(vendas->findChild<TfrmVendas_ListaVisualBicos*>(), nullptr) << "the demo station's pump panel";

    EXPECT_EQ(lista(ControlesForaDeLayout(vendas)), QString());
    const QSize minimo = vendas->minimumSizeHint();
    for (const QSize tela : {QSize(800, 600), QSize(1024, 768)}) {
        const std::string caso = QStringLiteral("%1x%2").arg(tela.width()).arg(tela.height()).toStdString();
        EXPECT_LE(minimo.width(), tela.width()) << caso;
        EXPECT_LE(minimo.height(), tela.height()) << caso;
        vendas->showNormal();
        DimensioneJanela(vendas, tela);
        EXPECT_EQ(vendas->size(), tela) << caso;
        EXPECT_EQ(lista(ControlesForaDaJanela(vendas)), QString()) << caso;
        EXPECT_EQ(lista(RotulosCortados(vendas)), QString()) << caso;
    }

    // An item sold by keys on the small screen, its lines whole in the grid, then F5 (a products
    // hot key of the main form) cancels it.
    DimensioneJanela(vendas, QSize(800, 600));
    QApplication::setActiveWindow(vendas);
    vendas->setFocus();
    const QString barras = QString::number(ReturnCodigoBarrasProduto_ByIndex(5).parteInteira());
    QTest::keyClicks(vendas, barras);
    QTest::keyClick(vendas, Qt::Key_Return);
    QTest::keyClick(vendas, Qt::Key_Return);
    QTableWidget* grade = vendas->grade();
    ASSERT_EQ(grade->rowCount(), 1);
    const QFontMetrics fm(grade->font());
    for (const QString& linha : grade->item(0, 1)->text().split('\n'))
        EXPECT_LE(fm.horizontalAdvance(linha), grade->columnWidth(1)) << linha.toStdString();
    operador.responda(mrYes);
    QTest::keyClick(vendas, Qt::Key_F5);
    EXPECT_EQ(grade->item(0, 0)->text(), "***") << "F5 reached the sales screen";
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_TRUE(operador.pedidos()[0].texto.startsWith("Deseja realmente cancelar a venda do item"))
        << operador.pedidos()[0].texto.toStdString();
    EXPECT_TRUE(operador.formas().isEmpty());

    delete vendas.data();
    EncerreProgramaDemo(principal);
}

}  // namespace
