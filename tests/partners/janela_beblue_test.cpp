// The cashback window as a person meets it, on the Qt operator's own loops (offscreen): the
// identification page opened as a document opens, F4 without a seller refused with its message,
// and after that message the window back for the operator and the sale's window taking keys
// and clicks again once it is left.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/operador.h"
#include "coupon/abertura_cupom.h"
#include "partners/cashback/frmbeblue_main.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/cashback/tela_beblue.h"
#include "support/estacao_temporaria.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Stands for the sales screen: counts the F11 presses and the clicks it is given.
class JanelaVenda final : public QWidget {
public:
    int f11 = 0, cliques = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F11) ++f11;
    }
    void mousePressEvent(QMouseEvent*) override { ++cliques; }
};

// The operator at the screen, through the window system as a keyboard would: F4 on the cashback
// window, Enter on each message, Esc on the cashback window once a message was answered.
class OperadorNaTela {
public:
    OperadorNaTela() {
        relogio_.setInterval(10);
        QObject::connect(&relogio_, &QTimer::timeout, [this] { olhe(); });
        relogio_.start();
    }
    QStringList mensagens;
    int vezesBeBlue = 0;  // times the cashback window came up
    bool saiu = false;    // Esc was given to it

private:
    static void tecle(QWidget* w, int tecla) {
        QTimer::singleShot(0, w, [janela = QPointer<QWidget>(w), tecla] {
            if (janela && janela->windowHandle()) QTest::keyClick(janela->windowHandle(), Qt::Key(tecla));
        });
    }
    void olhe() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (auto* m = qobject_cast<TfrmMyTimerDialog*>(w)) {
            if (m == respondida_) return;
            respondida_ = m;
            mensagens << m->logica().mensagem();
            tecle(m, Qt::Key_Return);
        } else if (w->objectName() == QLatin1String(TfrmBeBlue_Main::Nome)) {
            // Once before the message, once after it.
            if (vezesBeBlue > mensagens.size()) return;
            ++vezesBeBlue;
            saiu = !mensagens.isEmpty();
            tecle(w, saiu ? Qt::Key_Escape : Qt::Key_F4);
        }
    }
    QTimer relogio_;
    QPointer<QWidget> respondida_;
};

class JanelaBeBlue : public ::testing::Test {
protected:
    void SetUp() override {
        instaleOperador(nullptr);
        opcoesBeBlue().Ativo = true;
        configAberturaCupom().ParceiroCashbackAtivo = true;
        venda_.resize(640, 480);
        venda_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&venda_));
    }
    void TearDown() override {
        opcoesBeBlue() = OpcoesBeBlue();
        configAberturaCupom().ParceiroCashbackAtivo = false;
    }
    EstacaoTemporaria estacao_;
    JanelaVenda venda_;
};

TEST_F(JanelaBeBlue, AfterTheSellerMessageTheWindowComesBackAndTheSaleTakesKeysAndClicksWhenItIsLeft) {
    QString vendedor = "x", cliente = "y";
    {
        OperadorNaTela pessoa;
        // F4 with no seller is refused: the message, then the window again until Esc.
        EXPECT_FALSE(IdentifiqueClienteBeBlue(0, 0, vendedor, cliente));
        EXPECT_EQ(pessoa.mensagens, QStringList{QStringLiteral("Selecione o funcionário responsável pela venda!")});
        EXPECT_EQ(pessoa.vezesBeBlue, 2) << "the window must come back after the message";
        EXPECT_TRUE(pessoa.saiu);
    }
    EXPECT_TRUE(vendedor.isEmpty() && cliente.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The sale goes on: F11 and a click reach its window.
    QTest::keyClick(venda_.windowHandle(), Qt::Key_F11);
    QTest::mouseClick(venda_.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::qWait(20);
    EXPECT_EQ(venda_.f11, 1) << "the keyboard is locked";
    EXPECT_EQ(venda_.cliques, 1) << "the mouse is locked";
}

}  // namespace
