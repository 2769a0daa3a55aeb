#include "payment/frmconfirmacoes_fechamento.h"

#include "common/formularios.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmConfirmacaoValorFechamento::TfrmConfirmacaoValorFechamento(ConfirmacaoValorFechamento& logica)
    : FormularioModal(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), logica_(logica) {
    const bool maos = logica_.tipo() == ConfirmacaoValorFechamento::Tipo::ValorEmMaos;
    setWindowTitle(maos ? QStringLiteral("Valor em Mãos") : QStringLiteral("Troco Final"));
    setFixedSize(380, 170);
    setFont(FonteArial(14));
    auto* rotulo = new QLabel(this);
    rotulo->setGeometry(10, 10, 360, 50);
    rotulo->setWordWrap(true);
    if (maos) {
        rotulo->setText(QStringLiteral("Valor Correto a Receber"));
        total_ = new QLineEdit(this);
        total_->setGeometry(200, 10, 170, 26);
        total_->setReadOnly(true);
        total_->setFocusPolicy(Qt::NoFocus);
        total_->setMaxLength(ConfirmacaoValorFechamento::Largura);
        auto* rotuloMaos = new QLabel(QStringLiteral("Valor em Mãos"), this);
        rotuloMaos->setGeometry(10, 60, 180, 26);
        if (!logica_.OutrasFormas().isEmpty()) {
            auto* outras = new QLabel(logica_.OutrasFormas(), this);
            outras->setObjectName(QStringLiteral("OutrasFormas"));
            outras->setFont(FonteArial(10));
            outras->setGeometry(10, 90, 360, 24);
        }
    } else {
        rotulo->setText(QStringLiteral("Entre com o valor de  \"troco final\" retido na pista  para abertura de novos caixas."));
    }
    valor_ = new QLineEdit(this);
    valor_->setGeometry(200, 60, 170, 26);
    valor_->setMaxLength(ConfirmacaoValorFechamento::Largura);
    valor_->setAlignment(Qt::AlignRight);
    valor_->installEventFilter(this);
    auto* ok = ok_ = new QPushButton(QStringLiteral("Ok"), this);
    ok->setGeometry(110, 120, 80, 30);
    ok->setAutoDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setGeometry(200, 120, 80, 30);
    connect(valor_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!sincronizando_) logica_.digite(t);
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        logica_.Ok();
        sincronize();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        logica_.Cancelar();
        sincronize();
    });
    CentralizeForm(this);
    sincronize();
}

void TfrmConfirmacaoValorFechamento::sincronize() {
    sincronizando_ = true;
    if (total_) total_->setText(logica_.Total());
    if (valor_->text() != logica_.valor()) valor_->setText(logica_.valor());
    if (logica_.valorSelecionado()) {
        valor_->setFocus();
        valor_->selectAll();
    }
    sincronizando_ = false;
    if (logica_.fechado() && isVisible()) done(logica_.resultado() == 1 ? Accepted : Rejected);
}

void TfrmConfirmacaoValorFechamento::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    FormularioModal::keyPressEvent(evento);
}

bool TfrmConfirmacaoValorFechamento::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == valor_) {
        if (evento->type() == QEvent::FocusIn && !sincronizando_) {
            logica_.ValorEnter();
            sincronize();
        } else if (evento->type() == QEvent::FocusOut && !sincronizando_) {
            logica_.ValorExit();
            sincronize();
        } else if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                logica_.Enter();
                sincronize();
                // The amount confirmed, Enter again presses "Ok".
                if (!logica_.fechado()) ok_->setFocus();
                return true;
            }
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmConfirmacaoValorFechamento::escape() {
    logica_.Cancelar();
    sincronize();
}
