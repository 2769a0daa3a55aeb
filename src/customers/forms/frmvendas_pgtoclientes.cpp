#include "customers/forms/frmvendas_pgtoclientes.h"

#include "common/operador.h"
#include "common/texto.h"
#include "customers/pagamento/pagamento_cliente.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* campoPgto(QWidget* pai, const char* nome, int tamanho) {
    auto* c = new QLineEdit(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMaxLength(tamanho);
    return c;
}

void textoPgtoSeMudou(QLineEdit* c, const QString& t) {
    if (c->text() != t) c->setText(t);
}

}  // namespace

TfrmVendas_PgtoClientes::TfrmVendas_PgtoClientes(TelaPgtoClientes& logica, QWidget* pai) : QDialog(pai), l_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("Registro de Pagamento - Clientes"));
    setMinimumSize(560, 420);
    auto* principal = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    principal->addLayout(f);
    caixa_ = new QLabel(l_.Caixa, this);
    func_ = new QLabel(l_.Func, this);
    cliente_ = campoPgto(this, "Cliente", 45);
    cod_ = new QLabel(this);
    codPemu_ = new QLabel(this);
    rotuloDocumento_ = new QLabel(this);
    documento_ = new QLabel(this);
    telefone_ = new QLabel(this);
    contato_ = new QLabel(this);
    rotuloSaldo_ = new QLabel(QStringLiteral("Saldo Atual R$"), this);
    saldo_ = new QLabel(this);
    forma_ = campoPgto(this, "FormaPgto", 20);
    pago_ = campoPgto(this, "ValorPago", 15);
    desconto_ = campoPgto(this, "Desconto", 11);
    valor_ = new QLabel(this);
    f->addRow(QStringLiteral("Caixa:"), caixa_);
    f->addRow(Utf8("Responsável:"), func_);
    f->addRow(QStringLiteral("Cliente"), cliente_);
    auto* codigos = new QHBoxLayout;
    codigos->addWidget(cod_);
    codigos->addWidget(codPemu_);
    f->addRow(Utf8("Código"), codigos);
    f->addRow(rotuloDocumento_, documento_);
    f->addRow(QStringLiteral("Telefone"), telefone_);
    f->addRow(QStringLiteral("Contato"), contato_);
    f->addRow(rotuloSaldo_, saldo_);
    f->addRow(QStringLiteral("Forma de pagamento"), forma_);
    f->addRow(QStringLiteral("Valor Pago R$"), pago_);
    f->addRow(QStringLiteral("Desconto R$"), desconto_);
    f->addRow(QStringLiteral("Valor a Receber R$"), valor_);
    auto* botoes = new QHBoxLayout;
    auto* registrar = new QPushButton(QStringLiteral("Registrar Pagamento (F4)"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    registrar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    botoes->addWidget(registrar);
    botoes->addWidget(cancelar);
    principal->addLayout(botoes);

    TelaPgtoClientes& l = l_;
    connect(registrar, &QPushButton::clicked, this, [this, &l] {
        l.btnRegistrarClick();
        conclua();
    });
    connect(cancelar, &QPushButton::clicked, this, [this, &l] {
        l.btnCancelarClick();
        conclua();
    });
    connect(cliente_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaCliente(t); });
    connect(cliente_, &QLineEdit::editingFinished, this, [this, &l] {
        l.ClienteExit();
        atualize();
    });
    connect(forma_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaFormaPgto(t); });
    connect(forma_, &QLineEdit::editingFinished, this, [this, &l] {
        l.FormaPgtoExit();
        atualize();
    });
    connect(pago_, &QLineEdit::textEdited, this, [this, &l](const QString& t) {
        l.definaValorPago(t);
        valor_->setText(l.Valor_);
    });
    connect(pago_, &QLineEdit::editingFinished, this, [this, &l] {
        l.ValorPagoExit();
        atualize();
    });
    connect(desconto_, &QLineEdit::textEdited, this, [this, &l](const QString& t) {
        l.definaDesconto(t);
        valor_->setText(l.Valor_);
    });
    connect(desconto_, &QLineEdit::editingFinished, this, [this, &l] {
        l.DescontoExit();
        atualize();
    });
    atualize();
}

void TfrmVendas_PgtoClientes::atualize() {
    const TelaPgtoClientes& l = l_;
    textoPgtoSeMudou(cliente_, l.Cliente);
    textoPgtoSeMudou(forma_, l.FormaPgto);
    textoPgtoSeMudou(pago_, l.ValorPago);
    textoPgtoSeMudou(desconto_, l.Desconto);
    cod_->setText(l.Cod);
    codPemu_->setText(l.CodPemu);
    rotuloDocumento_->setText(l.CNPJCPF);
    documento_->setText(l.CNPJ);
    telefone_->setText(l.TEL);
    contato_->setText(l.CONTATO);
    saldo_->setText(l.Saldo);
    saldo_->setStyleSheet(l.saldoNegativo ? QStringLiteral("color: red") : QString());
    // The balance is still credited when the settings hide it.
    saldo_->setVisible(l.saldoVisivel);
    rotuloSaldo_->setVisible(l.saldoVisivel);
    valor_->setText(l.Valor_);
}

void TfrmVendas_PgtoClientes::foque() {
    QLineEdit* alvo = cliente_;
    switch (l_.foco) {
    case TelaPgtoClientes::Campo::FormaPgto: alvo = forma_; break;
    case TelaPgtoClientes::Campo::ValorPago: alvo = pago_; break;
    case TelaPgtoClientes::Campo::Desconto: alvo = desconto_; break;
    default: break;
    }
    alvo->setFocus();
    alvo->selectAll();
}

void TfrmVendas_PgtoClientes::conclua() {
    atualize();
    if (l_.resultado() > 0) accept();
    else if (l_.resultado() < 0) reject();
    else foque();
}

void TfrmVendas_PgtoClientes::keyPressEvent(QKeyEvent* evento) {
    // Enter walks the fields: customer, payment form, amount paid, discount and back.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        QWidget* atual = focusWidget();
        QWidget* proximo = atual == cliente_ ? forma_ : atual == forma_ ? pago_ : atual == pago_ ? desconto_ : cliente_;
        proximo->setFocus();
        return;
    }
    if (!l_.FormKeyDown(evento->key(), evento->modifiers())) return QDialog::keyPressEvent(evento);
    conclua();
}

void ExibaPgtoClientes(int32_t turno) {
    TelaPgtoClientes logica;
    if (!logica.Prepare(turno)) return;
    TfrmVendas_PgtoClientes tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmVendas_PgtoClientes::NomeForma));
}
