#include "payment/frmsenha_preco_especial.h"

#include "common/formularios.h"
#include "payment/senha_preco_especial.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmAskSenha_PrecoEspecial::TfrmAskSenha_PrecoEspecial(SenhaPrecoEspecial& logica)
    : FormularioModal(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), logica_(logica) {
    setWindowTitle(QStringLiteral("Senha de autorização"));
    setFont(FonteArial(14));
    setMinimumWidth(440);
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Senha de autorização para preços especiais"), this);
    titulo->setFont(FonteArial(14, true));
    layout->addWidget(titulo);
    layout->addWidget(new QLabel(QStringLiteral("Tabela : ") + logica_.tabela(), this));
    auto* texto = new QLabel(
        QStringLiteral("Entre com a senha para utilização da tabela de preços especiais para este cliente :"), this);
    texto->setWordWrap(true);
    layout->addWidget(texto);
    senha_ = new QLineEdit(this);
    senha_->setEchoMode(QLineEdit::Password);
    senha_->setMaxLength(SenhaPrecoEspecial::MaximoCaracteres);
    layout->addWidget(senha_);
    layout->addWidget(new QLabel(QStringLiteral("Tecle ENTER quando pronto ou ESC para retornar"), this));
    connect(senha_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.digite(t); });
    CentralizeForm(this);
}

void TfrmAskSenha_PrecoEspecial::sincronize() {
    if (logica_.selecionada()) senha_->selectAll();
    if (logica_.fechado() && isVisible()) done(logica_.aceita() ? Accepted : Rejected);
}

void TfrmAskSenha_PrecoEspecial::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento) || evento->key() == Qt::Key_F4) return;
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        logica_.Enter();
        sincronize();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

bool TfrmAskSenha_PrecoEspecial::encerrado() const { return logica_.fechado(); }

void TfrmAskSenha_PrecoEspecial::escape() {
    logica_.Esc();
    sincronize();
}
