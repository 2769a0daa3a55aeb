#include "pumps/forms/frmvendas_redefinicaovendedorafericao.h"

#include "common/operador.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QLineEdit* campoRedefinicao(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

}  // namespace

TfrmVendas_RedefinicaoVendedorAfericao::TfrmVendas_RedefinicaoVendedorAfericao(int32_t abastecimento, QWidget* pai)
    : QDialog(pai), logica_(abastecimento) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("  Redefinição do(a) vendedor(a)"));
    auto* l = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("ATENÇÃO: VENDA NÃO AUTORIZADA!"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon;"));
    l->addWidget(titulo);
    auto* texto = new QLabel(QStringLiteral("Este abastecimento foi realizado pelo usuário de aferição (cartão RFID de "
                                            "aferição) e não poderá ser utilizado em  uma venda.\nPara realizar a venda "
                                            "desse abastecimento, será necessário redefinir o vendedor."),
                             this);
    texto->setWordWrap(true);
    l->addWidget(texto);
    const auto grupo = [this, l](const QString& rotulo, const char* cod, const char* nome, const char* senha,
                                 QLineEdit*& c, QLineEdit*& n, QLineEdit*& s) {
        auto* g = new QGroupBox(rotulo, this);
        auto* f = new QFormLayout(g);
        c = campoRedefinicao(g, cod);
        c->setMaxLength(3);
        c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), c));
        n = campoRedefinicao(g, nome);
        n->setReadOnly(true);
        n->setFocusPolicy(Qt::NoFocus);
        s = campoRedefinicao(g, senha);
        s->setEchoMode(QLineEdit::Password);
        f->addRow(QStringLiteral("Código"), c);
        f->addRow(QStringLiteral("Nome"), n);
        f->addRow(QStringLiteral("Senha"), s);
        l->addWidget(g);
    };
    grupo(QStringLiteral("Novo vendedor(a)"), "edtCodVendedor", "edtNomeFuncionario", "edtSenha", codVendedor_,
          nomeVendedor_, senhaVendedor_);
    grupo(QStringLiteral("Usuário responsável pela aferição"), "edtCodResponsavelAfericao", "edtNomeResponsavelAfericao",
          "edtSenhaResponsavelAfericao", codResponsavel_, nomeResponsavel_, senhaResponsavel_);
    auto* botoes = new QHBoxLayout;
    auto* retornar = new QPushButton(QStringLiteral("ESC - Retornar"), this);
    auto* prosseguir = new QPushButton(QStringLiteral("F4 - Prosseguir"), this);
    botoes->addWidget(retornar);
    botoes->addStretch(1);
    botoes->addWidget(prosseguir);
    l->addLayout(botoes);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(prosseguir, &QPushButton::clicked, this, [this] { prossiga(); });
    connect(codVendedor_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.VendedorChange(t);
        nomeVendedor_->clear();
    });
    connect(codResponsavel_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.ResponsavelChange(t);
        nomeResponsavel_->clear();
    });
    connect(codVendedor_, &QLineEdit::editingFinished, this, [this] {
        if (!codVendedor_->isModified()) return;
        codVendedor_->setModified(false);
        logica_.VendedorExit();
        atualize();
    });
    connect(codResponsavel_, &QLineEdit::editingFinished, this, [this] {
        if (!codResponsavel_->isModified()) return;
        codResponsavel_->setModified(false);
        logica_.ResponsavelExit();
        atualize();
    });
    codVendedor_->setFocus();
}

void TfrmVendas_RedefinicaoVendedorAfericao::atualize() {
    codVendedor_->setText(logica_.codVendedor);
    nomeVendedor_->setText(logica_.nomeVendedor);
    codResponsavel_->setText(logica_.codResponsavel);
    nomeResponsavel_->setText(logica_.nomeResponsavel);
}

void TfrmVendas_RedefinicaoVendedorAfericao::prossiga() {
    logica_.senhaVendedor = senhaVendedor_->text();
    logica_.senhaResponsavel = senhaResponsavel_->text();
    if (logica_.Prossiga()) {
        accept();
        return;
    }
    atualize();
    if (QLineEdit* e = findChild<QLineEdit*>(logica_.campoFoco)) {
        e->setFocus();
        e->selectAll();
    }
}

void TfrmVendas_RedefinicaoVendedorAfericao::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_F4: prossiga(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // From the responsible's password back to the seller's code.
        if (senhaResponsavel_->hasFocus()) codVendedor_->setFocus();
        else focusNextChild();
        return;
    default: QDialog::keyPressEvent(evento);
    }
}

bool TfrmVendas_RedefinicaoVendedorAfericao::Execute(int32_t abastecimento) {
    TfrmVendas_RedefinicaoVendedorAfericao form(abastecimento);
    return operador().exibaModal(form, QLatin1String(NomeForma)) == QDialog::Accepted;
}
