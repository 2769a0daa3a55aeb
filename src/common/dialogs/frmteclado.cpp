#include "common/dialogs/frmteclado.h"

#include "common/envio_teclas.h"
#include "common/estado.h"
#include "common/formularios.h"
#include "common/operador.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace {

QPointer<TfrmTeclado> g_teclado;

// The caption's look by the kind of key.
QFont fonteDaTecla(const QString& nome, const QString& legenda) {
    if (nome.size() >= 2 && nome.startsWith(u'F') && nome.mid(1).toInt() > 0) return FonteArial(23, true);
    if (legenda.size() > 1) return FonteArial(15, true);
    if (legenda.size() == 1 && legenda[0].isLetter()) return FonteArial(33, false);
    return FonteArial(39, false);
}

QString setaDa(const QString& nome) {
    if (nome == u"UP") return QStringLiteral("▲");
    if (nome == u"DOWN") return QStringLiteral("▼");
    if (nome == u"LEFT") return QStringLiteral("◀");
    if (nome == u"RIGHT") return QStringLiteral("▶");
    if (nome == u"BACKSPACE") return QStringLiteral("⌫");
    if (nome == u"ARRASTAR") return QStringLiteral("✥");
    return {};
}

// Keeps the keyboard docked in a form at the form's bottom, centred, when the form is resized.
class AncoraTeclado final : public QObject {
public:
    explicit AncoraTeclado(QWidget* forma) : QObject(forma), forma_(forma) {
        setObjectName(QStringLiteral("AncoraTeclado"));
        forma->installEventFilter(this);
    }
    void posicione() const {
        TfrmTeclado* t = TfrmTeclado::instancia();
        if (!t || t->parentWidget() != forma_) return;
        t->move(qMax(0, (forma_->width() - t->width()) / 2), qMax(0, forma_->height() - t->height()));
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == forma_ && evento->type() == QEvent::Resize) posicione();
        return false;
    }

private:
    QWidget* forma_;
};

}  // namespace

bool PosicioneTeclado(QWidget* forma) {
    if (!forma || !frmMain().TelaToque()) return false;
    TfrmTeclado* atual = TfrmTeclado::instancia();
    if (atual && atual->parentWidget() == forma) return false;
    const int largura = TfrmTeclado::LarguraTeclado(), altura = TfrmTeclado::AlturaTeclado();
    if (!forma->findChild<AncoraTeclado*>(QStringLiteral("AncoraTeclado"), Qt::FindDirectChildrenOnly)) {
        // Grown once: the keyboard taken by a pick list and given back finds the room still there.
        // A maximized form keeps the screen and makes the room inside it.
        const bool maximizada = forma->isMaximized() || forma->isFullScreen();
        const QSize antes = forma->size();
        // The room is counted from the layout's least width when that is more than the form's
        // width yet, so the grown form is the keyboard's width and no wider.
        const int base = forma->layout() ? qMax(antes.width(), forma->layout()->minimumSize().width()) : antes.width();
        const int novaLargura = maximizada ? antes.width() : qMax(base, largura);
        const int esquerda = qMax(0, novaLargura - base) / 2;
        if (QLayout* l = forma->layout()) {
            const QMargins m = l->contentsMargins();
            l->setContentsMargins(m.left() + esquerda, m.top(), m.right() + qMax(0, novaLargura - base) - esquerda,
                                  m.bottom() + altura);
        } else {
            for (QWidget* w : forma->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!w->isWindow()) w->move(w->pos() + QPoint(esquerda, 0));
        }
        if (!maximizada) {
            const QSize depois(novaLargura, antes.height() + altura);
            if (forma->minimumSize() == forma->maximumSize()) forma->setFixedSize(depois);
            else forma->resize(depois);
            // Centred again, so the grown form stays on the screen.
            if (forma->isWindow()) CentralizeForm(forma);
        }
        new AncoraTeclado(forma);
    }
    TfrmTeclado* t = TfrmTeclado::MostreTeclado(forma, uint16_t(qMax(0, forma->height() - altura)),
                                                uint16_t(qMax(0, (forma->width() - largura) / 2)), false);
    t->raise();
    return true;
}

TfrmTeclado::TfrmTeclado(QWidget* pai) : QFrame(pai) {
    setObjectName(QStringLiteral("TfrmTeclado"));
    setFixedSize(TecladoTela::Largura, TecladoTela::Altura);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(34, 58, 76));
    setPalette(p);
    setFrameShape(QFrame::Box);
    // Its own background: the window it is docked in may paint its children through a style sheet.
    setStyleSheet(QStringLiteral("TfrmTeclado { border: 1px solid silver; background: rgb(34, 58, 76); }"));
    for (const TecladoTela::Tecla& t : logica_.teclas()) {
        auto* f = new QFrame(this);
        f->setGeometry(t.lugar);
        f->setFocusPolicy(Qt::NoFocus);
        f->setAutoFillBackground(true);
        auto* l = new QLabel(f);
        l->setGeometry(0, 0, t.lugar.width(), t.lugar.height());
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);  // presses reach the key
        QString cor = QStringLiteral("white");
        if (t.nome == u"ESC") cor = QStringLiteral("red");
        else if (t.nome == u"ENTER") cor = QStringLiteral("lime");
        else if (t.nome.startsWith(u'F') && t.nome.size() >= 2) cor = QStringLiteral("silver");
        l->setStyleSheet("color: " + cor + ';');
        l->setFont(fonteDaTecla(t.nome, t.legenda));
        l->setObjectName(QStringLiteral("legenda"));
        if (t.nome == u"ARRASTAR") f->setToolTip(QStringLiteral("Arrastar teclado"));
        f->installEventFilter(this);
        teclas_.insert(t.nome, f);
    }
    pinte();
}

void TfrmTeclado::pinte() {
    for (auto it = teclas_.cbegin(); it != teclas_.cend(); ++it) {
        QPalette p = it.value()->palette();
        p.setColor(QPalette::Window, logica_.cor(it.key()));
        it.value()->setPalette(p);
        const QString legenda = logica_.legenda(it.key());
        if (auto* l = it.value()->findChild<QLabel*>(QStringLiteral("legenda")))
            l->setText(legenda.isEmpty() ? setaDa(it.key()) : legenda);
        it.value()->update();
    }
}

void TfrmTeclado::pressione(const QString& nome) {
    // The press shows before the keys are typed.
    const QString texto = logica_.pressione(nome);
    pinte();
    QCoreApplication::processEvents();
    if (!texto.isEmpty()) TSendkeys().SendKeys(texto);
}

void TfrmTeclado::solte(const QString& nome) {
    logica_.solte(nome);
    pinte();
}

bool TfrmTeclado::eventFilter(QObject* objeto, QEvent* evento) {
    const QString nome = teclas_.key(static_cast<QFrame*>(objeto));
    if (nome.isEmpty()) return QFrame::eventFilter(objeto, evento);
    auto* m = static_cast<QMouseEvent*>(evento);
    if (nome == u"ARRASTAR") {
        if (evento->type() == QEvent::MouseButtonPress) {
            arrasto_ = m->globalPosition().toPoint() - pos();
            return true;
        }
        if (evento->type() == QEvent::MouseMove && (m->buttons() & Qt::LeftButton)) {
            move(m->globalPosition().toPoint() - arrasto_);
            return true;
        }
        return false;
    }
    if (evento->type() == QEvent::MouseButtonPress) {
        pressione(nome);
        return true;
    }
    if (evento->type() == QEvent::MouseButtonRelease) {
        solte(nome);
        return true;
    }
    return false;
}

TfrmTeclado* TfrmTeclado::MostreTeclado(QWidget* pai, uint16_t topo, uint16_t esquerda, bool arrastar) {
    if (g_teclado) {
        g_teclado->hide();
        g_teclado->deleteLater();
        g_teclado = nullptr;
    }
    auto* t = new TfrmTeclado(pai);
    t->teclas_.value(QStringLiteral("ARRASTAR"))->setVisible(arrastar);
    t->move(esquerda, topo);
    t->show();
    g_teclado = t;
    return t;
}

void TfrmTeclado::RestaureCoresTeclas() {
    if (!g_teclado) return;
    g_teclado->logica_.restaureCores();
    g_teclado->pinte();
}

TfrmTeclado* TfrmTeclado::instancia() { return g_teclado; }

TfrmTelaPDV_DefinicaoCores::TfrmTelaPDV_DefinicaoCores()
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Definição de cores"));
    setFixedSize(376, 328);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "TfrmTelaPDV_DefinicaoCores { background: rgb(16, 34, 48); }"
        "QPushButton { color: silver; background: rgb(16, 34, 48); border: none; font: bold 13px Arial; }"
        "QPushButton:hover { color: yellow; background: rgb(34, 58, 76); }"));
    auto* titulo = new QLabel(QStringLiteral("   Definição de cores"), this);
    titulo->setGeometry(0, 0, width(), 27);
    titulo->setFont(FonteArial(13, true));
    titulo->setStyleSheet(QStringLiteral("background: rgb(34, 58, 76); color: white;"));
    arrastePor(titulo);
    auto* texto = new QLabel(QStringLiteral("Selecione o plano de cores desejado :"), this);
    texto->setGeometry(22, 40, 332, 20);
    texto->setFont(FonteArial(15, true));
    texto->setStyleSheet(QStringLiteral("color: white;"));
    lista_ = new QListWidget(this);
    lista_->setGeometry(22, 68, 332, 203);
    lista_->setFrameShape(QFrame::NoFrame);
    lista_->setFont(FonteArial(15, true));
    lista_->setStyleSheet(QStringLiteral("QListWidget { background: rgb(0, 0, 51); color: white; }"));
    connect(lista_, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (sincronizando_) return;
        logica_.selecione(linha);
    });
    auto botao = [this](const QString& legenda, int x) {
        auto* b = new QPushButton(legenda, this);
        b->setGeometry(x, 286, 160, 28);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        return b;
    };
    connect(botao(QStringLiteral("ESC - Sair"), 22), &QPushButton::clicked, this, [this] {
        logica_.cancele();
        sincronize();
    });
    connect(botao(QStringLiteral("ENTER - Selecionar"), 194), &QPushButton::clicked, this, [this] {
        logica_.confirme();
        sincronize();
    });
}

void TfrmTelaPDV_DefinicaoCores::sincronize() {
    if (encerrado_) return;
    if (logica_.fechado()) {
        encerrado_ = true;
        done(logica_.gravado() ? mrOk : mrCancel);
        return;
    }
    sincronizando_ = true;
    if (lista_->count() == 0)
        for (const QString& e : logica_.entradas()) lista_->addItem(e.left(200).trimmed());
    lista_->setCurrentRow(logica_.selecionada());
    sincronizando_ = false;
}

void TfrmTelaPDV_DefinicaoCores::keyPressEvent(QKeyEvent* evento) {
    if (logica_.FormKeyDown(evento->key(), evento->modifiers())) {
        sincronize();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmTelaPDV_DefinicaoCores::escape() {
    logica_.cancele();
    sincronize();
}

int TfrmTelaPDV_DefinicaoCores::MostreDefinicaoCores() {
    TfrmTelaPDV_DefinicaoCores d;
    d.logica_.prepare();
    CentralizeForm(&d);
    d.sincronize();
    return operador().exibaModal(d, QLatin1String(NomeForma)) == mrOk && d.logica_.gravado() ? mrOk : mrCancel;
}
