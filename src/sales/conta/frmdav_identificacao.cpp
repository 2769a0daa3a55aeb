#include "sales/conta/frmdav_identificacao.h"

#include "common/formularios.h"
#include "sales/conta/identificacao_conta.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString TeclaApagarConta = QStringLiteral("\u2190");

}  // namespace

TfrmDAV_Identificacao::TfrmDAV_Identificacao(IdentificacaoConta& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setFont(FonteArial(16));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(barraTitulo(logica_.titulo()));
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(12, 8, 12, 0);
    linha->addWidget(new QLabel(QStringLiteral("Número da comanda/mesa"), this));
    id_ = new QLineEdit(this);
    id_->setMaxLength(IdentificacaoConta::TamanhoMaximo);
    id_->setFont(FonteArial(24, true));
    id_->installEventFilter(this);
    linha->addWidget(id_, 1);
    layout->addLayout(linha);
    // Touch-sized keys: the account is typed on the screen of a pre-sale terminal.
    auto* teclado = new QGridLayout;
    teclado->setContentsMargins(12, 0, 12, 0);
    const QStringList teclas{"7", "8", "9", "4", "5", "6", "1", "2", "3", TeclaApagarConta, "0", "ENTER", "SAIR"};
    for (int i = 0; i < teclas.size(); ++i) {
        auto* b = new QPushButton(teclas[i], this);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(90, 56);
        b->setFont(FonteArial(20, true));
        connect(b, &QPushButton::clicked, this, [this, t = teclas[i]] { tecla(t); });
        if (i == teclas.size() - 1) teclado->addWidget(b, i / 3, 0, 1, 3);
        else teclado->addWidget(b, i / 3, i % 3);
    }
    layout->addLayout(teclado);
    auto* comandos = new QHBoxLayout;
    comandos->setContentsMargins(12, 0, 12, 0);
    ok_ = new QLabel(QStringLiteral("ENTER - OK"), this);
    cancelar_ = new QLabel(QStringLiteral("ESC - Cancelar"), this);
    for (QLabel* l : {ok_, cancelar_}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        comandos->addWidget(l);
    }
    layout->addLayout(comandos);
    connect(id_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!sincronizando_) logica_.digiteID(t);
    });
    CentralizeForm(this);
    sincronize();
}

void TfrmDAV_Identificacao::tecla(const QString& t) {
    if (t == QLatin1String("SAIR")) logica_.Cancele();
    else if (t == QLatin1String("ENTER")) logica_.Confirme();
    else if (!logica_.somenteLeitura()) {
        if (t == TeclaApagarConta) id_->backspace();
        else id_->insert(t);
        logica_.digiteID(id_->text());
    }
    sincronize();
}

void TfrmDAV_Identificacao::sincronize() {
    sincronizando_ = true;
    if (id_->text() != logica_.ID()) id_->setText(logica_.ID());
    id_->setReadOnly(logica_.somenteLeitura());
    ok_->setEnabled(logica_.okHabilitado());
    if (logica_.IDSelecionado()) id_->selectAll();
    if (!id_->hasFocus()) id_->setFocus();
    sincronizando_ = false;
    if (logica_.fechado() && isVisible()) done(logica_.resultado() == 1 ? 1 : -1);
}

bool TfrmDAV_Identificacao::eventFilter(QObject* objeto, QEvent* evento) {
    if ((objeto == ok_ || objeto == cancelar_) && evento->type() == QEvent::MouseButtonPress) {
        if (objeto == ok_) logica_.Confirme();
        else logica_.Cancele();
        sincronize();
        return true;
    }
    if (objeto == id_ && evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            logica_.Confirme();
            sincronize();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            logica_.Cancele();
            sincronize();
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmDAV_Identificacao::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4) {
        // F4 confirms; with Shift, Alt or Ctrl it is swallowed.
        if (!(evento->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier))) logica_.Confirme();
        sincronize();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        id_->setFocus();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

bool TfrmDAV_Identificacao::encerrado() const { return logica_.fechado(); }

void TfrmDAV_Identificacao::escape() { id_->setFocus(); }
