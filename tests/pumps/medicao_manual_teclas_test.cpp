// The dipstick readings' window taken by the keyboard as an operator types it: on every row the
// digits open the volume's entry and Enter stores it and goes to the next row, whichever widget of
// the window has the keyboard then.
#include "pumps/tanks/forms/frmmedicaotanques_manual.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The keys go where a real keyboard sends them: to the widget that has the focus now.
void digite(const QString& texto) {
    for (QChar c : texto) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, c.toLatin1());
    }
}

void tecle(Qt::Key tecla) {
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClick(foco, tecla);
}

}  // namespace

TEST(MedicaoManualTeclas, DigitsAndEnterOnEachRowFillEveryRow) {
    TfrmMedicaoTanques_ManualForm janela;
    MedicaoTanquesManual& m = janela.logica();
    for (int tanque = 1; tanque <= 4; ++tanque)
        m.Lista << MedicaoTanquesManual::Linha{tanque, QStringLiteral("GASOLINA"), QString(), Valor::deInteiro(30000)};
    janela.mostreLista();
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    for (int linha = 0; linha < 4; ++linha) {
        SCOPED_TRACE(linha);
        digite(QStringLiteral("999") + QString::number(linha));
        tecle(Qt::Key_Return);
        EXPECT_EQ(m.Lista[linha].volume, QStringLiteral("9.99") + QString::number(linha));
    }
    EXPECT_EQ(m.Selecionada, 0);
}
