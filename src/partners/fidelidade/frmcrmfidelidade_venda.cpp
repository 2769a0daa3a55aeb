#include "partners/fidelidade/frmcrmfidelidade_venda.h"

#include "common/formularios.h"
#include "partners/fidelidade/crm_fidelidade.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmCRMFidelidade_Venda::TfrmCRMFidelidade_Venda(TelaCRMFidelidade& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setWindowTitle(QStringLiteral("   Programa de fidelidade"));
    setFont(FonteArial(14));
    setMinimumWidth(560);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("   Programa de fidelidade     ") + logica_.titulo));
    auto* topo = new QFormLayout;
    pontos_ = new QLabel(this);
    nsu_ = new QLabel(this);
    topo->addRow(QStringLiteral("Pontos desta venda"), pontos_);
    topo->addRow(QStringLiteral("NSU"), nsu_);
    layout->addLayout(topo);
    auto* vendedor = new QGroupBox(QStringLiteral("Identificação do(a) vendedor(a)"), this);
    auto* fv = new QFormLayout(vendedor);
    codigo_ = new QLineEdit(this);
    codigo_->setMaxLength(12);
    nomeVendedor_ = new QLineEdit(this);
    nomeVendedor_->setReadOnly(true);
    nomeVendedor_->setFocusPolicy(Qt::NoFocus);
    senha_ = new QLineEdit(this);
    senha_->setEchoMode(QLineEdit::Password);
    fv->addRow(QStringLiteral("Código"), codigo_);
    fv->addRow(QStringLiteral("Nome"), nomeVendedor_);
    fv->addRow(QStringLiteral("Senha"), senha_);
    layout->addWidget(vendedor);
    auto* cliente = new QGroupBox(QStringLiteral("Identificação do(a) consumidor(a)"), this);
    auto* fc = new QFormLayout(cliente);
    fc->addRow(new QLabel(QStringLiteral("Preencha um dos campos abaixo para identificação do cliente."), this));
    cpf_ = new QLineEdit(this);
    cpf_->setMaxLength(14);
    cartao_ = new QLineEdit(this);
    cartao_->setMaxLength(16);
    email_ = new QLineEdit(this);
    nomeCliente_ = new QLineEdit(this);
    nomeCliente_->setReadOnly(true);
    nomeCliente_->setFocusPolicy(Qt::NoFocus);
    fc->addRow(QStringLiteral("CPF"), cpf_);
    fc->addRow(QStringLiteral("Número do cartão"), cartao_);
    fc->addRow(QStringLiteral("Endereço de email"), email_);
    fc->addRow(QStringLiteral("Nome do(a) consumidor(a)"), nomeCliente_);
    layout->addWidget(cliente);
    saldo_ = new QLabel(this);
    espera_ = new QLabel(this);
    layout->addWidget(saldo_);
    layout->addWidget(espera_);
    auto* botoes = new QHBoxLayout;
    consultar_ = new QPushButton(QStringLiteral("F4 - Consultar"), this);
    retornar_ = new QPushButton(QStringLiteral("ESC - Retornar"), this);
    for (QPushButton* b : {consultar_, retornar_}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    for (QLineEdit* e : {codigo_, senha_, cpf_, cartao_, email_}) e->installEventFilter(this);
    connect(consultar_, &QPushButton::clicked, this, [this] {
        leia();
        logica_.Consulte();
        sincronize();
    });
    connect(retornar_, &QPushButton::clicked, this, &TfrmCRMFidelidade_Venda::escape);
    connect(codigo_, &QLineEdit::textEdited, this, [this] {
        logica_.digiteVendedor();
        leia();
        sincronize();
    });
    for (QLineEdit* e : {cpf_, cartao_, email_})
        connect(e, &QLineEdit::textEdited, this, [this] {
            logica_.digiteCliente();
            leia();
            sincronize();
        });
    CentralizeForm(this);
    sincronize();
}

void TfrmCRMFidelidade_Venda::leia() {
    if (sincronizando_) return;
    TelaCRMFidelidade& l = logica_;
    l.vendedorCodigo = codigo_->text();
    l.senha = senha_->text();
    l.cpf = cpf_->text();
    l.cartao = cartao_->text();
    l.email = email_->text();
}

void TfrmCRMFidelidade_Venda::sincronize() {
    sincronizando_ = true;
    const TelaCRMFidelidade& l = logica_;
    pontos_->setText(l.pontos);
    nsu_->setText(l.nsu);
    const auto texto = [](QLineEdit* e, const QString& t) {
        if (e->text() != t) e->setText(t);
    };
    texto(codigo_, l.vendedorCodigo);
    texto(nomeVendedor_, l.vendedorNome);
    texto(senha_, l.senha);
    texto(cpf_, l.cpf);
    texto(cartao_, l.cartao);
    texto(email_, l.email);
    texto(nomeCliente_, l.nomeCliente);
    cartao_->setReadOnly(l.cartaoSomenteLeitura);
    saldo_->setVisible(!l.saldo.isEmpty());
    saldo_->setText(QStringLiteral("Saldo antes desta compra  ") + l.saldo + QStringLiteral(" pts."));
    espera_->setVisible(!l.espera.isEmpty());
    espera_->setText(QStringLiteral("Comunicando com o servidor, aguarde...  ") + l.espera);
    consultar_->setEnabled(l.botoesHabilitados);
    retornar_->setEnabled(l.botoesHabilitados);
    QLineEdit* foco = codigo_;
    switch (l.foco) {
    case TelaCRMFidelidade::Campo::VendedorCodigo: foco = codigo_; break;
    case TelaCRMFidelidade::Campo::VendedorSenha: foco = senha_; break;
    case TelaCRMFidelidade::Campo::CPF: foco = cpf_; break;
    case TelaCRMFidelidade::Campo::Cartao: foco = cartao_; break;
    case TelaCRMFidelidade::Campo::Email: foco = email_; break;
    case TelaCRMFidelidade::Campo::Nome: foco = cpf_; break;
    }
    if (!foco->hasFocus()) foco->setFocus();
    sincronizando_ = false;
    if (l.fechado() && isVisible()) done(l.registrado() ? Accepted : Rejected);
}

bool TfrmCRMFidelidade_Venda::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            leia();
            TelaCRMFidelidade& l = logica_;
            if (objeto == codigo_) {
                l.VendedorCodigoExit();
                if (l.vendedorIndiceValido()) l.foco = TelaCRMFidelidade::Campo::VendedorSenha;
            } else if (objeto == senha_) l.foco = TelaCRMFidelidade::Campo::CPF;
            else if (objeto == cpf_) {
                l.CPFExit();
                if (l.foco == TelaCRMFidelidade::Campo::CPF && !l.cpf.isEmpty()) l.foco = TelaCRMFidelidade::Campo::Cartao;
                else if (l.cpf.isEmpty()) l.foco = TelaCRMFidelidade::Campo::Cartao;
            } else if (objeto == cartao_) {
                l.CartaoExit();
                l.foco = TelaCRMFidelidade::Campo::Email;
            } else if (objeto == email_) {
                l.EmailExit();
                if (l.foco != TelaCRMFidelidade::Campo::Email || !l.email.isEmpty()) l.foco = TelaCRMFidelidade::Campo::CPF;
            }
            sincronize();
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmCRMFidelidade_Venda::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4) {
        if (!(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            leia();
            logica_.Consulte();
            sincronize();
        }
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

bool TfrmCRMFidelidade_Venda::encerrado() const { return logica_.fechado(); }

void TfrmCRMFidelidade_Venda::escape() {
    logica_.Retorne();
    sincronize();
}
