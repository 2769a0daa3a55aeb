// Message boxes, the blocking of input and the discarding of piled-up input.
#include "common/calendario.h"
#include "common/dialogs/caixa_mensagem.h"
#include "common/mensagens.h"
#include "support/espera_teste.h"
#include "support/operador_roteirizado.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <functional>

namespace {

const QString TituloAplicacao = QStringLiteral("Pemu Sistemas - Módulo PDV");

class MensagensTest : public ::testing::Test {
protected:
    void SetUp() override {
        tituloAnterior_ = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(TituloAplicacao);
    }
    void TearDown() override {
        DesbloqueieTecladoMouse();
        QGuiApplication::setApplicationDisplayName(tituloAnterior_);
    }
    QString tituloAnterior_;
};

TEST_F(MensagensTest, MostreMensagemEscolhePeloPrefixo) {
    const struct { const char* mensagem; TipoPedido tipo; QString titulo; } casos[] = {
        {"Erro ao gravar o cupom", TipoPedido::Erro, "Erro"},
        {"ERRO.Função inválida", TipoPedido::Erro, "Erro"},
        {"erro minúsculo", TipoPedido::Erro, "Erro"},
        {"ATENÇÃO: gaveta aberta", TipoPedido::Atencao, "Atenção"},
        {"ATENÇÃO", TipoPedido::Atencao, "Atenção"},
        {"atenção: minúsculas", TipoPedido::Simples, TituloAplicacao},
        {"Atenção: vira ATENçãO", TipoPedido::Simples, TituloAplicacao},
        {"Cupom gravado.", TipoPedido::Simples, TituloAplicacao},
        {" ERRO com espaço antes", TipoPedido::Simples, TituloAplicacao},
        {"", TipoPedido::Simples, TituloAplicacao},
    };
    for (const auto& c : casos) {
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        MostreMensagem(QString::fromUtf8(c.mensagem));
        ASSERT_EQ(operador.pedidos().size(), 1);
        const PedidoOperador& p = operador.pedidos()[0];
        EXPECT_EQ(p.tipo, c.tipo) << c.mensagem;
        EXPECT_EQ(p.titulo, c.titulo) << c.mensagem;
        EXPECT_EQ(p.texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(p.botoes, QStringList{"OK"}) << c.mensagem;
    }
}

TEST_F(MensagensTest, CaixasDeErroEInformacao) {
    const struct {
        std::function<void()> mostre;
        TipoPedido tipo;
        QString titulo;
    } casos[] = {
        {[] { MostreErro("Falha"); }, TipoPedido::Erro, "Erro"},
        {[] { MostreInformacao("Falha"); }, TipoPedido::Informacao, QStringLiteral("Informação")},
        {[] { MostreErroTitulo(QStringLiteral("Gravação"), "Falha"); }, TipoPedido::Erro,
         QStringLiteral("Gravação")},
        {[] { MostreErroCodigo(12, "Falha"); }, TipoPedido::Erro, "(ERRO.12)"},
        {[] { MostreErroCodigo(-3, "Falha"); }, TipoPedido::Erro, "(ERRO.-3)"},
    };
    for (const auto& c : casos) {
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        c.mostre();
        ASSERT_EQ(operador.pedidos().size(), 1);
        const PedidoOperador& p = operador.pedidos()[0];
        EXPECT_EQ(p.tipo, c.tipo) << c.titulo.toStdString();
        EXPECT_EQ(p.titulo, c.titulo);
        EXPECT_EQ(p.texto, "Falha");
        EXPECT_EQ(p.botoes, QStringList{"OK"});
        EXPECT_EQ(p.padrao, 0);
    }
}

TEST_F(MensagensTest, MostreDialogoMensagemBotoesPadraoEResposta) {
    const QStringList todos = {"&Sim", "&Não", "OK", "Cancelar", "&Abortar", "&Repetir", "&Todos", "&Ajuda"};
    const struct {
        BotoesMensagem botoes;
        int padrao;
        QStringList legendas;
        int indicePadrao;
        int resposta;
    } casos[] = {
        {mbYes | mbNo, mrNo, {"&Sim", "&Não"}, 1, mrNo},
        {mbYes | mbNo | mbCancel, mrYes, {"&Sim", "&Não", "Cancelar"}, 0, mrCancel},
        {mbRetry | mbAbort | mbCancel, mrRetry, {"Cancelar", "&Abortar", "&Repetir"}, 2, mrAbort},
        {mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbAll | mbHelp, mrAll, todos, 6, mrAll},
        {mbOK | mbCancel, mrYes, {"OK", "Cancelar"}, -1, mrOk},
        {mbOK, mrOk, {"OK"}, 0, mrOk},
    };
    for (const auto& c : casos) {
        OperadorRoteirizado operador;
        operador.responda(c.resposta);
        EXPECT_EQ(MostreDialogoMensagem("Confirma?", "Gravar o cupom?", mtConfirmation, 0, c.padrao, c.botoes),
                  c.resposta);
        ASSERT_EQ(operador.pedidos().size(), 1);
        const PedidoOperador& p = operador.pedidos()[0];
        EXPECT_EQ(p.botoes, c.legendas);
        EXPECT_EQ(p.padrao, c.indicePadrao) << c.legendas.join(',').toStdString();
        EXPECT_EQ(p.tipo, TipoPedido::Pergunta);
        EXPECT_EQ(p.titulo, "Confirma?");
        EXPECT_EQ(p.texto, "Gravar o cupom?");
    }
}

TEST_F(MensagensTest, TiposDoDialogo) {
    const struct { TipoMensagem tipo; TipoPedido pedido; } casos[] = {
        {mtWarning, TipoPedido::Atencao},     {mtError, TipoPedido::Erro},
        {mtInformation, TipoPedido::Informacao}, {mtConfirmation, TipoPedido::Pergunta},
        {mtCustom, TipoPedido::Simples},
    };
    for (const auto& c : casos) {
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        MostreDialogoMensagem("T", "M", c.tipo, 0, mrOk, mbOK);
        ASSERT_EQ(operador.pedidos().size(), 1);
        EXPECT_EQ(operador.pedidos()[0].tipo, c.pedido) << c.tipo;
    }
}

// The real dialog: the default answer takes the default button, and Enter answers with it.
TEST_F(MensagensTest, EnterRespondeOBotaoPadraoNaCaixaReal) {
    QString padrao;
    QPointer<TfrmCaixaMensagem> caixa;
    QTimer::singleShot(0, [&] {
        caixa = qobject_cast<TfrmCaixaMensagem*>(QApplication::activeModalWidget());
        if (!caixa) return;
        if (caixa->botaoPadrao()) padrao = caixa->botaoPadrao()->text();
        QTest::keyClick(caixa.data(), Qt::Key_Return);
    });
    // Never left waiting, whatever happens above; the guard dies with the test.
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [] {
        if (auto* w = QApplication::activeModalWidget()) w->close();
    });
    guarda.start(5000);
    const int r = MostreDialogoMensagem("Confirma?", "Gravar?", mtConfirmation, 0, mrNo, mbYes | mbNo);
    EXPECT_EQ(padrao, QStringLiteral("&Não"));
    EXPECT_EQ(r, mrNo);
}

// The real dialog: Esc answers Cancelar when the box has it, else Não.
TEST_F(MensagensTest, EscRespondeCancelarOuNaoNaCaixaReal) {
    const struct { BotoesMensagem botoes; int esperado; } casos[] = {
        {mbYes | mbNo, mrNo},
        {mbYes | mbNo | mbCancel, mrCancel},
        {mbOK, mrOk},
    };
    for (const auto& c : casos) {
        QTimer::singleShot(0, [] {
            if (auto* w = QApplication::activeModalWidget()) QTest::keyClick(w, Qt::Key_Escape);
        });
        QTimer guarda;
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, [] {
            if (auto* w = QApplication::activeModalWidget()) w->close();
        });
        guarda.start(5000);
        EXPECT_EQ(MostreDialogoMensagem("Confirma?", "Gravar?", mtConfirmation, 0, mrYes, c.botoes),
                  c.esperado);
    }
}

// A widget that counts what reaches it.
class Sonda : public QWidget {
public:
    int teclas = 0, cliques = 0, outros = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++teclas; }
    void mousePressEvent(QMouseEvent*) override { ++cliques; }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) ++outros;
        return QWidget::event(e);
    }
};

class EntradaTest : public MensagensTest {
protected:
    void SetUp() override {
        MensagensTest::SetUp();
        sonda_.resize(100, 100);
        sonda_.show();
    }
    void tecle() { QTest::keyClick(&sonda_, Qt::Key_A); }
    void clique() { QTest::mouseClick(&sonda_, Qt::LeftButton); }
    Sonda sonda_;
};

TEST_F(EntradaTest, BloqueioSeguraTeclasECliquesDoOperador) {
    BloqueieTecladoMouse();
    BloqueieTecladoMouse();  // twice is still one block
    tecle();
    clique();
    EXPECT_EQ(sonda_.teclas, 0);
    EXPECT_EQ(sonda_.cliques, 0);
    // The program's own keys still pass.
    QKeyEvent propria(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QCoreApplication::sendEvent(&sonda_, &propria);
    EXPECT_EQ(sonda_.teclas, 1);

    DesbloqueieTecladoMouse();
    tecle();
    clique();
    EXPECT_EQ(sonda_.teclas, 2);
    EXPECT_EQ(sonda_.cliques, 1);
    DesbloqueieTecladoMouse();  // unblocking twice is harmless
}

TEST_F(EntradaTest, AtalhoNaoDisparaBloqueado) {
    QAction atalho(&sonda_);
    atalho.setShortcut(Qt::Key_F11);
    atalho.setShortcutContext(Qt::WidgetShortcut);
    sonda_.addAction(&atalho);
    sonda_.setFocusPolicy(Qt::StrongFocus);
    sonda_.activateWindow();
    sonda_.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sonda_));
    int disparos = 0;
    QObject::connect(&atalho, &QAction::triggered, [&disparos] { ++disparos; });

    QTest::keyClick(&sonda_, Qt::Key_F11);
    ASSERT_EQ(disparos, 1);
    BloqueieTecladoMouse();
    QTest::keyClick(&sonda_, Qt::Key_F11);
    EXPECT_EQ(disparos, 1);
    DesbloqueieTecladoMouse();
    QTest::keyClick(&sonda_, Qt::Key_F11);
    EXPECT_EQ(disparos, 2);
}

// An operator that, when asked, checks whether the operator's keys reach the screen.
class OperadorQueTecla final : public Operador {
public:
    explicit OperadorQueTecla(std::function<void()> tecle) : tecle_(std::move(tecle)) {
        instaleOperador(this);
    }
    ~OperadorQueTecla() override { instaleOperador(nullptr); }
    RespostaOperador responda(const PedidoOperador&) override {
        tecle_();
        return {mrOk, {}};
    }
    int exibaModal(QDialog&, const QString&) override { return mrCancel; }

private:
    std::function<void()> tecle_;
};

TEST_F(EntradaTest, TodaCaixaDevolveAEntradaAntesDeMostrar) {
    const struct { const char* nome; std::function<void()> mostre; } casos[] = {
        {"MostreMensagem", [] { MostreMensagem("Aviso"); }},
        {"MostreErro", [] { MostreErro("Falha"); }},
        {"MostreInformacao", [] { MostreInformacao("Pronto"); }},
        {"MostreErroTitulo", [] { MostreErroTitulo("T", "Falha"); }},
        {"MostreErroCodigo", [] { MostreErroCodigo(12, "Falha"); }},
        {"MostreDialogoMensagem", [] { MostreDialogoMensagem("T", "M", mtConfirmation, 0, mrYes, mbYes | mbNo); }},
        {"ValideData", [] { ValideData("31/04/2026"); }},
    };
    for (const auto& c : casos) {
        int teclasNaCaixa = -1;
        OperadorQueTecla operador([&] {
            const int antes = sonda_.teclas;
            tecle();
            teclasNaCaixa = sonda_.teclas - antes;
        });
        BloqueieTecladoMouse();
        c.mostre();
        EXPECT_EQ(teclasNaCaixa, 1) << c.nome << ": input still blocked while the box showed";
        const int antes = sonda_.teclas;
        tecle();
        EXPECT_EQ(sonda_.teclas - antes, 1) << c.nome << ": input blocked after the box";
    }
}

TEST_F(EntradaTest, CaixasDeErroEInformacaoVoltamOCursorNormal) {
    const struct { const char* nome; std::function<void()> mostre; bool volta; } casos[] = {
        {"MostreErro", [] { MostreErro("Falha"); }, true},
        {"MostreInformacao", [] { MostreInformacao("Pronto"); }, true},
        {"MostreMensagem", [] { MostreMensagem("Aviso"); }, false},
    };
    for (const auto& c : casos) {
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        c.mostre();
        EXPECT_EQ(QGuiApplication::overrideCursor() == nullptr, c.volta) << c.nome;
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
}

TEST_F(EntradaTest, LimpeFilasDescartamSoOSeuTipo) {
    const struct {
        const char* nome;
        std::function<void()> limpe;
        int teclas, cliques;
    } casos[] = {
        {"LimpeFilaTeclado", LimpeFilaTeclado, 0, 1},
        {"LimpeFilaMouse", LimpeFilaMouse, 1, 0},
    };
    for (const auto& c : casos) {
        sonda_.teclas = sonda_.cliques = sonda_.outros = 0;
        QCoreApplication::postEvent(&sonda_, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        QCoreApplication::postEvent(&sonda_, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                                                             QPointF(5, 5), Qt::LeftButton,
                                                             Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&sonda_, new QEvent(QEvent::User));
        c.limpe();
        QCoreApplication::processEvents();
        EXPECT_EQ(sonda_.teclas, c.teclas) << c.nome;
        EXPECT_EQ(sonda_.cliques, c.cliques) << c.nome;
        EXPECT_EQ(sonda_.outros, 1) << c.nome;
    }
}

// A window that counts its paints, and an object whose posted event types a key on it: the key
// the operator types while the queue is being emptied.
class SondaPintada : public Sonda {
public:
    int pinturas = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++pinturas; }
};
class TecladoDuranteLimpeza : public QObject {
public:
    explicit TecladoDuranteLimpeza(QWidget& alvo) : alvo_(alvo) {}
    bool tecleu = false;

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        QTest::keyClick(&alvo_, Qt::Key_B);
        tecleu = true;
        return true;
    }

private:
    QWidget& alvo_;
};

// The keyboard's flush drops the keys waiting and those arriving while it runs, and leaves the
// screens' paint to the program's next wait: a form about to close is not laid out and painted
// for it, and no paint asked before is lost.
TEST_F(EntradaTest, LimpeFilaTecladoDescartaTeclasSemPintarAsJanelas) {
    SondaPintada janela;
    janela.resize(100, 100);
    janela.show();
    ASSERT_TRUE(EspereAte([&] { return janela.pinturas > 0; }));
    TecladoDuranteLimpeza teclado(janela);
    janela.update();
    QCoreApplication::postEvent(&janela, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    QCoreApplication::postEvent(&teclado, new QEvent(QEvent::User));
    const int pinturas = janela.pinturas;
    LimpeFilaTeclado();
    EXPECT_TRUE(teclado.tecleu);
    EXPECT_EQ(janela.teclas, 0);
    EXPECT_EQ(janela.pinturas, pinturas) << "the flush painted the window";
    EXPECT_TRUE(EspereAte([&] { return janela.pinturas > pinturas; }))
        << "the paint asked before the flush was lost";
    QTest::keyClick(&janela, Qt::Key_C);
    EXPECT_EQ(janela.teclas, 1);
}

// A timer the flush's pass runs may open a wait of its own (a box): its window is painted while it
// waits, not only once the flush is over.
TEST_F(EntradaTest, UmaEsperaAbertaDuranteALimpezaEPintada) {
    SondaPintada janela;
    janela.resize(100, 100);
    janela.show();
    ASSERT_TRUE(EspereAte([&] { return janela.pinturas > 0; }));
    bool pintadaNaEspera = false;
    QTimer::singleShot(0, &janela, [&] {
        const int antes = janela.pinturas;
        janela.update();
        QEventLoop espera;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, &espera, [&] {
            if (janela.pinturas > antes) {
                pintadaNaEspera = true;
                espera.quit();
            }
        });
        vigia.start(5);
        QTimer::singleShot(10000, &espera, &QEventLoop::quit);
        espera.exec();
    });
    LimpeFilaTeclado();
    EXPECT_TRUE(pintadaNaEspera) << "the box opened during the flush was never painted";
}

using FuncaoStrlen = size_t (*)(const char*);

TEST(CarregueFuncaoDLL, AchaSoOQueExiste) {
    const struct { const char* biblioteca; const char* funcao; bool achou; } casos[] = {
        {"libc.so.6", "strlen", true},
        {"libc.so.6", "FuncaoQueNaoExiste", false},
        {"libbibliotecaquenaoexiste.so", "strlen", false},
    };
    for (const auto& c : casos) {
        QFunctionPointer f = reinterpret_cast<QFunctionPointer>(&std::strlen);
        EXPECT_EQ(CarregueFuncaoDLL(c.biblioteca, c.funcao, f), c.achou) << c.biblioteca << " " << c.funcao;
        EXPECT_EQ(f != nullptr, c.achou);
        if (f) {
            EXPECT_EQ(reinterpret_cast<FuncaoStrlen>(f)("abc"), 3u);
        }
    }
}

}  // namespace
