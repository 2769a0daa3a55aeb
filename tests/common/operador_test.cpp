#include "common/operador.h"

#include "common/dialogs/caixa_mensagem.h"
#include "common/mensagens.h"

#include "support/impressao.h"
#include "support/operador_roteirizado.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

TEST(Operador, ScriptAnswersInOrderAndDrivesModalForms) {
    OperadorRoteirizado op;
    op.responda(mrYes).responda(mrOk, "1234").conduza("TfrmTeste", [](QDialog& d) {
        d.setWindowTitle("visto");
        return int(mrOk);
    });
    PedidoOperador p;
    p.tipo = TipoPedido::Pergunta;
    EXPECT_EQ(operador().responda(p).codigo, mrYes);
    p.tipo = TipoPedido::Texto;
    EXPECT_EQ(operador().responda(p).texto, "1234");
    QDialog dialogo;
    EXPECT_EQ(operador().exibaModal(dialogo, "TfrmTeste"), mrOk);
    EXPECT_EQ(dialogo.windowTitle(), "visto");
}

// The Qt operator the program installs: the box the program describes, and what each button,
// Esc and Enter answer. A timer plays the operator once the box is up.
namespace {

void quandoAbrir(std::function<void(QWidget&)> acao) {
    auto* espera = new QTimer;
    QObject::connect(espera, &QTimer::timeout, [espera, acao] {
        QWidget* caixa = QApplication::activeModalWidget();
        if (!caixa) return;
        espera->stop();
        espera->deleteLater();
        acao(*caixa);
        // A box the operator's move did not close fails the test instead of waiting for ever.
        QTimer::singleShot(3000, [aberta = QPointer<QWidget>(caixa)] {
            if (!aberta) return;
            ADD_FAILURE() << "the box stayed open";
            if (auto* d = qobject_cast<QDialog*>(aberta.data())) d->done(QDialog::Rejected);
        });
    });
    espera->start(5);
}

std::function<void(QWidget&)> cliqueEm(const QString& legenda) {
    return [legenda](QWidget& caixa) {
        for (QAbstractButton* b : caixa.findChildren<QAbstractButton*>())
            if (b->text() == legenda) return b->click();
        ADD_FAILURE() << "no button " << legenda.toStdString();
    };
}

std::function<void(QWidget&)> tecla(Qt::Key k) {
    return [k](QWidget& caixa) { QTest::keyClick(&caixa, k); };
}

}  // namespace

TEST(OperadorQt, EachButtonAnswersItsResult) {
    const struct {
        const char* caso;
        QStringList botoes;
        std::function<void(QWidget&)> operador;
        int resposta;
    } casos[] = {
        {"Sim", {"&Sim", "&Não"}, cliqueEm("&Sim"), mrYes},
        {"Não", {"&Sim", "&Não"}, cliqueEm("&Não"), mrNo},
        {"Esc where there is Cancelar", {"OK", "Cancelar"}, tecla(Qt::Key_Escape), mrCancel},
        {"Esc where there is Não", {"&Sim", "&Não"}, tecla(Qt::Key_Escape), mrNo},
        {"Enter on the default OK", {}, tecla(Qt::Key_Return), mrOk},
        {"a caption of the caller's own", {"Gravar", "Descartar"}, cliqueEm("Descartar"), 101},
        {"Repetir", {"&Abortar", "&Repetir", "Ignorar"}, cliqueEm("&Repetir"), mrRetry},
    };
    OperadorQt qt;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        PedidoOperador p;
        p.tipo = TipoPedido::Pergunta;
        p.titulo = "Confirmação";
        p.texto = "Deseja continuar?";
        p.botoes = c.botoes;
        quandoAbrir(c.operador);
        EXPECT_EQ(qt.responda(p).codigo, c.resposta);
    }
}

TEST(OperadorQt, TheBoxShowsTheRequest) {
    OperadorQt qt;
    PedidoOperador p;
    p.tipo = TipoPedido::Erro;
    p.titulo = "ERRO";
    p.texto = "Falha na impressora!";
    p.botoes = {"OK"};
    QString titulo, texto;
    quandoAbrir([&](QWidget& w) {
        auto& caixa = dynamic_cast<TfrmCaixaMensagem&>(w);
        titulo = caixa.windowTitle();
        texto = caixa.texto()->toPlainText();
        caixa.botoes().value(0)->click();
    });
    EXPECT_EQ(qt.responda(p).codigo, mrOk);
    EXPECT_EQ(titulo, "ERRO");
    EXPECT_EQ(texto, "Falha na impressora!");
}

TEST(OperadorQt, PromptsAndPickLists) {
    OperadorQt qt;
    PedidoOperador texto;
    texto.tipo = TipoPedido::Texto;
    texto.valorInicial = "12";
    quandoAbrir([](QWidget& w) {
        QLineEdit* campo = w.findChild<QLineEdit*>();
        ASSERT_TRUE(campo);
        EXPECT_EQ(campo->text(), "12");
        campo->end(false);
        QTest::keyClicks(campo, "34");
        QTest::keyClick(&w, Qt::Key_Return);
    });
    const RespostaOperador r = qt.responda(texto);
    EXPECT_EQ(r.codigo, mrOk);
    EXPECT_EQ(r.texto, "1234");

    texto.valorInicial.clear();
    quandoAbrir(tecla(Qt::Key_Escape));
    EXPECT_EQ(qt.responda(texto).codigo, mrCancel);

    PedidoOperador escolha;
    escolha.tipo = TipoPedido::Escolha;
    escolha.botoes = {"Dinheiro", "Cheque", "Cartão"};
    escolha.padrao = 2;
    quandoAbrir(tecla(Qt::Key_Return));
    const RespostaOperador e = qt.responda(escolha);
    EXPECT_EQ(e.codigo, 2);
    EXPECT_EQ(e.texto, "Cartão");
}

// A form shown while a device's talk holds the input gets the operator's keys (a form under the
// block would never see one), and the input stays free when it closes: a block taken back then
// would outlive its holder, who may have let it go inside the form.
TEST(OperadorQt, AFormGetsTheInputTheTalkWasHolding) {
    BloqueieTecladoMouse();
    QDialog forma;
    bool bloqueadoNaForma = true;
    QTimer::singleShot(0, &forma, [&] {
        bloqueadoNaForma = TecladoMouseBloqueados();
        forma.accept();
    });
    EXPECT_EQ(OperadorQt().exibaModal(forma, QStringLiteral("Forma")), int(QDialog::Accepted));
    EXPECT_FALSE(bloqueadoNaForma);
    EXPECT_FALSE(TecladoMouseBloqueados());
}

// A form that hides and shows itself inside its loop (to get out of the way of a message, say)
// ends that loop while it is up again; once the operator's call returns, the other windows take
// keys and clicks as before.
namespace {

class JanelaAtras final : public QWidget {
public:
    int teclas = 0, cliques = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++teclas; }
    void mousePressEvent(QMouseEvent*) override { ++cliques; }
};

class FormaQueSeEsconde final : public QDialog {
protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() != Qt::Key_F4) return QDialog::keyPressEvent(e);
        hide();
        QApplication::processEvents();
        show();
    }
};

}  // namespace

TEST(OperadorQt, AFormShownAgainAfterItsLoopEndedLeavesTheOtherWindowsFree) {
    JanelaAtras atras;
    atras.resize(300, 200);
    atras.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&atras));
    FormaQueSeEsconde forma;
    QTimer::singleShot(20, &forma, [&forma] { QTest::keyClick(forma.windowHandle(), Qt::Key_F4); });
    QTimer::singleShot(3000, &forma, [&forma] {
        ADD_FAILURE() << "the form stayed in its loop";
        forma.done(QDialog::Rejected);
    });
    operador().exibaModal(forma, "FormaQueSeEsconde");
    EXPECT_FALSE(forma.isVisible());
    QTest::keyClick(atras.windowHandle(), Qt::Key_F11);
    QTest::mouseClick(atras.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::qWait(20);
    EXPECT_EQ(atras.teclas, 1) << "the keyboard is locked";
    EXPECT_EQ(atras.cliques, 1) << "the mouse is locked";
}
