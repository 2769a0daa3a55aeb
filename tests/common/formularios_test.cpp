#include "common/edit_alinhado.h"
#include "common/formularios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A form with one field of every kind, all filled in.
struct FormCampos {
    QWidget form;
    QLineEdit* simples = new QLineEdit(QStringLiteral("texto"), &form);
    QLineEdit* mascarado = new QLineEdit(&form);
    EditAlinhado* alinhado = new EditAlinhado(&form);
    QComboBox* combo = new QComboBox(&form);
    QSpinBox* spin = new QSpinBox(&form);
    QCheckBox* caixa1 = new QCheckBox(&form);
    QCheckBox* caixa2 = new QCheckBox(&form);
    QWidget* painel = new QWidget(&form);
    QLineEdit* noPainel = new QLineEdit(QStringLiteral("dentro"), painel);

    FormCampos() {
        mascarado->setInputMask(QStringLiteral("99/99/9999"));
        mascarado->setText(QStringLiteral("01022024"));
        alinhado->setText(QStringLiteral("alinhado"));
        combo->setEditable(true);
        combo->addItems({"A", "B", "C"});
        spin->setValue(5);
    }
};

}  // namespace

TEST(Formularios, LimpeEditsClearsPlainAndAlignedBoxesOnly) {
    FormCampos f;
    LimpeEdits(&f.form);
    EXPECT_EQ(f.simples->text(), QString());
    EXPECT_EQ(f.alinhado->text(), QString());
    EXPECT_EQ(f.noPainel->text(), QString());
    EXPECT_EQ(f.mascarado->text(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(f.combo->currentText(), QStringLiteral("A"));
    EXPECT_EQ(f.spin->value(), 5);

    LimpeMaskEdits(&f.form);
    EXPECT_EQ(f.mascarado->text(), QStringLiteral("//"));
    LimpeEdits(nullptr);
    LimpeMaskEdits(nullptr);
}

TEST(Formularios, CheckBoxesAndCombos) {
    FormCampos f;
    MarqueCheckBoxes(&f.form, true);
    EXPECT_TRUE(f.caixa1->isChecked() && f.caixa2->isChecked());
    MarqueCheckBoxes(&f.form, false);
    EXPECT_FALSE(f.caixa1->isChecked() || f.caixa2->isChecked());
    DefinaIndiceCombos(&f.form, 2);
    EXPECT_EQ(f.combo->currentIndex(), 2);
    DefinaIndiceCombos(&f.form, -1);
    EXPECT_EQ(f.combo->currentIndex(), -1);
}

TEST(Formularios, DefinaCorCamposColoursEveryField) {
    FormCampos f;
    const QColor cor(10, 20, 30);
    DefinaCorCampos(&f.form, cor);
    EXPECT_EQ(f.simples->palette().color(QPalette::Base), cor);
    EXPECT_EQ(f.mascarado->palette().color(QPalette::Base), cor);
    EXPECT_EQ(f.combo->palette().color(QPalette::Base), cor);
    EXPECT_EQ(f.alinhado->corFocado(), cor);
    EXPECT_EQ(f.alinhado->corSemFoco(), cor);
    EXPECT_EQ(f.alinhado->palette().color(QPalette::Base), cor);
    DefinaCorCampos(nullptr, cor);
}

TEST(Formularios, EditAlinhadoShowsItsFocusColour) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* alinhado = new EditAlinhado;
    auto* outro = new QLineEdit;
    layout->addWidget(alinhado);
    layout->addWidget(outro);
    alinhado->definaCores(Qt::yellow, Qt::white);
    form.show();
    form.activateWindow();
    alinhado->setFocus();
    QCoreApplication::processEvents();
    if (!alinhado->hasFocus()) GTEST_SKIP() << "no window focus on this platform";
    EXPECT_EQ(alinhado->palette().color(QPalette::Base), QColor(Qt::yellow));
    outro->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(alinhado->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST(Formularios, PosicaoCentralizadaNeverLeavesTheScreen) {
    const struct { QSize tela, form; QPoint posicao; } casos[] = {
        {{1024, 768}, {800, 600}, {112, 84}},
        {{1025, 769}, {100, 100}, {462, 334}},
        {{800, 600}, {1024, 768}, {0, 0}},
        {{800, 600}, {800, 600}, {0, 0}},
    };
    for (const auto& c : casos) EXPECT_EQ(PosicaoCentralizada(c.tela, c.form), c.posicao);

    QWidget form;
    form.resize(200, 100);
    CentralizeForm(&form);
    const QSize tela = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(form.pos(), PosicaoCentralizada(tela, form.frameGeometry().size()));
}

TEST(Formularios, DefinaFormSempreVisivelKeepsTheWindowWhereItWas) {
    QWidget form;
    form.setGeometry(40, 50, 300, 200);
    form.show();
    const QRect antes = form.geometry();
    EXPECT_TRUE(DefinaFormSempreVisivel(&form, true));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.geometry().size(), antes.size());
    EXPECT_TRUE(DefinaFormSempreVisivel(&form, false));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(DefinaFormSempreVisivel(nullptr, true));
}

// A dialog inside exec() put on top (or back) stays open: changing a shown window's flags would
// hide it, and hiding a dialog ends its exec().
TEST(Formularios, DefinaFormSempreVisivelNeverEndsADialog) {
    for (const bool noTopo : {true, false}) {
        QDialog dialogo;
        if (!noTopo) dialogo.setWindowFlag(Qt::WindowStaysOnTopHint);
        bool abertoDepois = false;
        QTimer::singleShot(50, &dialogo, [&] { EXPECT_TRUE(DefinaFormSempreVisivel(&dialogo, noTopo)); });
        QTimer::singleShot(250, &dialogo, [&] {
            abertoDepois = dialogo.isVisible();
            dialogo.done(7);
        });
        EXPECT_EQ(dialogo.exec(), 7) << "the dialog ended before its own answer";
        EXPECT_TRUE(abertoDepois);
        EXPECT_EQ(bool(dialogo.windowFlags() & Qt::WindowStaysOnTopHint), noTopo);
    }
}
