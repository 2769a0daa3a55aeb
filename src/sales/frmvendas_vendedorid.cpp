#include "sales/frmvendas_vendedorid.h"

#include "common/formularios.h"
#include "sales/vendedor_id.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVendas_VendedorID::TfrmVendas_VendedorID(IdentificacaoVendedor& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setFont(FonteArial(14));
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("   Identificação do(a) vendedor(a)"), this);
    titulo->setFont(FonteArial(14, true));
    arrastePor(titulo);
    layout->addWidget(titulo);
    auto* linhaCodigo = new QHBoxLayout;
    codigo_ = new QLineEdit(this);
    codigo_->setMaxLength(3);
    codigo_->setFixedWidth(70);
    codigo_->installEventFilter(this);
    nome_ = new QLabel(this);
    linhaCodigo->addWidget(new QLabel(QStringLiteral("Código"), this));
    linhaCodigo->addWidget(codigo_);
    linhaCodigo->addWidget(nome_, 1);
    layout->addLayout(linhaCodigo);
    pnSenha_ = new QWidget(this);
    auto* linhaSenha = new QHBoxLayout(pnSenha_);
    senha_ = new QLineEdit(pnSenha_);
    senha_->setEchoMode(QLineEdit::Password);
    senha_->installEventFilter(this);
    linhaSenha->addWidget(new QLabel(QStringLiteral("Senha"), pnSenha_));
    linhaSenha->addWidget(senha_, 1);
    layout->addWidget(pnSenha_);
    auto* teclado = new QGridLayout;
    const QStringList teclas{"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "\u2190", "ENTER", "SAIR"};
    for (int i = 0; i < teclas.size(); ++i) {
        auto* b = new QPushButton(teclas[i], this);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, t = teclas[i]] { tecla(t); });
        teclado->addWidget(b, i / 3, i % 3);
    }
    layout->addLayout(teclado);
    auto* comandos = new QLabel(QStringLiteral("ENTER - Registrar     ESC - Retornar"), this);
    layout->addWidget(comandos);
    connect(codigo_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (sincronizando_) return;
        logica_.digiteCodigo(t);
        sincronize();
    });
    connect(senha_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!sincronizando_) logica_.digiteSenha(t);
    });
    CentralizeForm(this);
    sincronize();
}

void TfrmVendas_VendedorID::tecla(const QString& t) {
    QLineEdit* campo = logica_.foco() == IdentificacaoVendedor::Campo::Senha ? senha_ : codigo_;
    if (t == QLatin1String("SAIR")) {
        logica_.Sair();
    } else if (t == QLatin1String("ENTER")) {
        if (campo == senha_) logica_.SenhaEnter();
        else logica_.CodigoEnter();
    } else if (t == QStringLiteral("\u2190")) {
        campo->backspace();
        if (campo == codigo_) logica_.digiteCodigo(campo->text());
        else logica_.digiteSenha(campo->text());
    } else {
        campo->insert(t);
        if (campo == codigo_) logica_.digiteCodigo(campo->text());
        else logica_.digiteSenha(campo->text());
    }
    sincronize();
}

void TfrmVendas_VendedorID::sincronize() {
    sincronizando_ = true;
    if (codigo_->text() != logica_.Codigo()) codigo_->setText(logica_.Codigo());
    nome_->setText(logica_.NomeFUNC());
    pnSenha_->setVisible(logica_.senhaVisivel());
    QLineEdit* campo = logica_.foco() == IdentificacaoVendedor::Campo::Senha ? senha_ : codigo_;
    if (!campo->hasFocus()) campo->setFocus();
    if (logica_.codigoSelecionado()) codigo_->selectAll();
    sincronizando_ = false;
    if (logica_.fechado() && isVisible()) done(logica_.resultado() == 1 ? Accepted : Rejected);
}

bool TfrmVendas_VendedorID::eventFilter(QObject* objeto, QEvent* evento) {
    if ((objeto == codigo_ || objeto == senha_) && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (objeto == codigo_) logica_.CodigoEnter();
            else logica_.SenhaEnter();
            sincronize();
            return true;
        }
        if (k == Qt::Key_Escape) {
            if (objeto == codigo_) logica_.CodigoEsc();
            else logica_.SenhaEsc();
            sincronize();
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

bool TfrmVendas_VendedorID::encerrado() const { return logica_.fechado(); }

void TfrmVendas_VendedorID::escape() {
    logica_.Sair();
    sincronize();
}
