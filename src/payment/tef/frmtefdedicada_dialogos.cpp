#include "payment/tef/frmtefdedicada_dialogos.h"

#include "common/controles.h"
#include "common/operador.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr Qt::WindowFlags Borda = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

void monteCabecalho(QDialog& d, QVBoxLayout* layout) {
    d.setStyleSheet(QStringLiteral("QDialog { background: white; border: 1px solid #000080; }"));
    auto* cabecalho = new QLabel(QStringLiteral("SiTef - Transferência eletrônica de fundos"), &d);
    cabecalho->setStyleSheet(QStringLiteral("background: #000080; color: white; padding: 4px;"));
    layout->addWidget(cabecalho);
}

void centralize(QWidget& w) {
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        w.move(area.x() + (area.width() - w.width()) / 2, area.y() + (area.height() - w.height()) / 2);
    }
}

bool enter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// F5 goes back and Esc cancels, in every dialog that has both; true when the key was one of them.
template <class Logica>
bool volteOuCancele(QDialog& dialogo, const QKeyEvent* e, Logica& logica) {
    if (e->key() == Qt::Key_F5) {
        logica.F5();
        dialogo.accept();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        logica.Esc();
        dialogo.reject();
        return true;
    }
    return false;
}

}  // namespace

// --- Field entry --------------------------------------------------------------------------------

TfrmTEFDedicada_LeituraCampo::TfrmTEFDedicada_LeituraCampo() : QDialog(nullptr, Borda) {
    setObjectName(QString::fromLatin1(NomeForma));
    auto* layout = new QVBoxLayout(this);
    monteCabecalho(*this, layout);
    titulo_ = new QLabel(this);
    titulo_->setWordWrap(true);
    edit_ = new QLineEdit(this);
    layout->addWidget(titulo_);
    layout->addWidget(edit_);
    layout->addWidget(new QLabel(QStringLiteral("ENTER - Confirmar   F5 - Voltar   ESC - Cancelar"), this));
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.definaTexto(t);
        if (edit_->text() != logica_.texto()) edit_->setText(logica_.texto());
    });
}

void TfrmTEFDedicada_LeituraCampo::atualize() {
    titulo_->setText(logica_.titulo());
    edit_->setMaxLength(logica_.maximo() > 0 ? logica_.maximo() : 32767);
    edit_->setEchoMode(logica_.modo() == LeituraCampoTEF::Senha ? QLineEdit::Password : QLineEdit::Normal);
    edit_->setText(logica_.texto());
    setFixedWidth(std::max(logica_.largura(), 320));
    adjustSize();
    centralize(*this);
}

int TfrmTEFDedicada_LeituraCampo::Execute(int modo, const QString& titulo, int minimo, int maximo, QString& texto) {
    TfrmTEFDedicada_LeituraCampo f;
    f.logica_.prepare(modo, titulo, minimo, maximo);
    f.atualize();
    operador().exibaModal(f, QString::fromLatin1(NomeForma));
    if (!f.logica_.concluido()) return LeituraCampoTEF::Cancelar;
    texto = f.logica_.resultado() == LeituraCampoTEF::Valor ? f.logica_.resposta() : QString();
    return f.logica_.resultado();
}

void TfrmTEFDedicada_LeituraCampo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    edit_->setFocus();
    QTimer::singleShot(10, this, [this] {
        if (logica_.respostaAutomatica()) accept();
    });
}

void TfrmTEFDedicada_LeituraCampo::keyPressEvent(QKeyEvent* e) {
    if (enter(e)) {
        logica_.definaTexto(edit_->text());
        if (logica_.Enter()) accept();
        else edit_->selectAll();
        return;
    }
    if (!volteOuCancele(*this, e, logica_)) QDialog::keyPressEvent(e);
}

// --- Cheque entry -------------------------------------------------------------------------------

TfrmTEFDedicada_LeituraCheque::TfrmTEFDedicada_LeituraCheque() : QDialog(nullptr, Borda) {
    setObjectName(QString::fromLatin1(NomeForma));
    auto* layout = new QVBoxLayout(this);
    monteCabecalho(*this, layout);
    auto* linha = new QHBoxLayout;
    for (const LeituraChequeTEF::Campo& c : LeituraChequeTEF::Campos) {
        auto* coluna = new QVBoxLayout;
        coluna->addWidget(new QLabel(QString::fromUtf8(c.nome), this));
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setFixedWidth(14 * c.tamanho + 12);
        coluna->addWidget(edit);
        linha->addLayout(coluna);
        campos_ << edit;
    }
    layout->addLayout(linha);
    layout->addWidget(new QLabel(QStringLiteral("F4 - Confirmar   F5 - Voltar   ESC - Cancelar"), this));
}

void TfrmTEFDedicada_LeituraCheque::atualize() {
    for (int i = 0; i < campos_.size(); ++i) {
        campos_[i]->setText(logica_.valor(i));
        DefinaEstilo(campos_[i], i == logica_.campoAtual() ? QStringLiteral("background: orange;") : QString());
    }
}

int TfrmTEFDedicada_LeituraCheque::Execute(const QString& titulo, QString& texto) {
    TfrmTEFDedicada_LeituraCheque f;
    f.logica_.prepare(titulo);
    f.setWindowTitle(titulo);
    f.atualize();
    centralize(f);
    operador().exibaModal(f, QString::fromLatin1(NomeForma));
    if (!f.logica_.concluido()) return LeituraChequeTEF::Cancelar;
    texto = f.logica_.resultado() == LeituraChequeTEF::Valor ? f.logica_.resposta() : QString();
    return f.logica_.resultado();
}

void TfrmTEFDedicada_LeituraCheque::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    QTimer::singleShot(10, this, [this] {
        logica_.aoExibir();
        atualize();
        if (logica_.concluido()) accept();
    });
}

void TfrmTEFDedicada_LeituraCheque::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4 && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        if (logica_.F4()) accept();
    } else if (volteOuCancele(*this, e, logica_)) {
        return;
    } else if (enter(e)) {
        logica_.Enter();
    } else if (!e->text().isEmpty()) {
        logica_.digite(e->text());
    } else {
        QDialog::keyPressEvent(e);
        return;
    }
    atualize();
}

// --- Option menu --------------------------------------------------------------------------------

TfrmTEFDedicada_MenuOpcoes::TfrmTEFDedicada_MenuOpcoes() : QDialog(nullptr, Borda) {
    setObjectName(QString::fromLatin1(NomeForma));
    auto* layout = new QVBoxLayout(this);
    monteCabecalho(*this, layout);
    lista_ = new QListWidget(this);
    layout->addWidget(lista_);
    layout->addWidget(new QLabel(QStringLiteral("Selecione a opção desejada e tecle ENTER para continuar ou ESC para cancelar."), this));
    connect(lista_, &QListWidget::currentRowChanged, this, [this](int linha) { logica_.selecione(linha); });
    connect(lista_, &QListWidget::itemDoubleClicked, this, [this] {
        if (logica_.Enter()) accept();
    });
    resize(460, 300);
}

int TfrmTEFDedicada_MenuOpcoes::Execute(const QString& titulo, const QString& opcoes) {
    TfrmTEFDedicada_MenuOpcoes f;
    f.logica_.prepare(titulo, opcoes);
    f.setWindowTitle(titulo);
    f.lista_->addItems(f.logica_.linhas());
    f.lista_->setCurrentRow(0);
    centralize(f);
    operador().exibaModal(f, QString::fromLatin1(NomeForma));
    return f.logica_.concluido() ? f.logica_.resultado() : MenuOpcoesTEF::Cancelar;
}

void TfrmTEFDedicada_MenuOpcoes::keyPressEvent(QKeyEvent* e) {
    if (enter(e)) {
        if (logica_.Enter()) accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        logica_.Esc();
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

// --- Text window --------------------------------------------------------------------------------

TfrmTEFDedicada_ShowMemo::TfrmTEFDedicada_ShowMemo() : QDialog(nullptr, Borda) {
    setObjectName(QString::fromLatin1(NomeForma));
    auto* layout = new QVBoxLayout(this);
    monteCabecalho(*this, layout);
    memo_ = new QTextEdit(this);
    memo_->setReadOnly(true);
    layout->addWidget(memo_);
    layout->addWidget(new QLabel(QStringLiteral("Tecle ENTER para continuar."), this));
    resize(560, 420);
    move(170, 53);
}

void TfrmTEFDedicada_ShowMemo::Execute(const QString& texto) {
    TfrmTEFDedicada_ShowMemo f;
    f.texto_ = texto;
    f.memo_->setPlainText(texto);
    f.memo_->moveCursor(QTextCursor::Start);
    operador().exibaModal(f, QString::fromLatin1(NomeForma));
}

void TfrmTEFDedicada_ShowMemo::keyPressEvent(QKeyEvent* e) {
    if (enter(e)) {
        accept();
        return;
    }
    if (e->key() == Qt::Key_F4 || e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}
