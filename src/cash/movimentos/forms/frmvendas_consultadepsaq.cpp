#include "cash/movimentos/forms/frmvendas_consultadepsaq.h"

#include "cash/movimentos/deposito_saque.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/layouts_formas_pagamento.h"
#include "registry/formas/formas_pagamento.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit* campoDepSaq(QWidget* pai, const char* nome, int tamanho, bool senha = false) {
    auto* c = new QLineEdit(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMaxLength(tamanho);
    if (senha) c->setEchoMode(QLineEdit::Password);
    return c;
}

}  // namespace

int64_t TfrmVendas_ConsultaDEPSAQ::Execute(RetaguardaDepSaq& retaguarda, int32_t turno, QString* nome,
                                           QString* documento, int64_t* codigoCliente,
                                           EtapaDataDeposito* etapaDeposito) {
    TfrmVendas_ConsultaDEPSAQ form;
    form.logica().definaRetaguarda(&retaguarda);
    form.logica().definaEtapaDeposito(etapaDeposito);
    if (!form.logica().Prepare(LeiaOpcoesDepSaq(), turno)) return 0;
    form.atualize();
    operador().exibaModal(form, QLatin1String(NomeForma));
    const int64_t conta = form.logica().resultado();
    if (conta <= 0) return 0;
    if (nome) *nome = form.logica().Nome();
    if (documento) *documento = form.logica().Documento();
    if (codigoCliente) *codigoCliente = form.logica().CodigoClienteVinculado();
    return conta;
}

TfrmVendas_ConsultaDEPSAQ::TfrmVendas_ConsultaDEPSAQ(QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<TelaDepSaq>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("   Identificação do cliente"));
    setMinimumSize(620, 460);
    auto* principal = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    principal->addLayout(f);
    cartao_ = campoDepSaq(this, "Cartao", 30);
    cartao_->setPlaceholderText(Utf8("Informe o número do cartão"));
    f->addRow(Utf8("Cartão"), cartao_);
    saldo_ = new QLabel(this);
    f->addRow(QStringLiteral("Saldo R$"), saldo_);
    titular_ = new QLabel(this);
    f->addRow(QStringLiteral("Nome"), titular_);
    restricoes_ = new QLabel(this);
    f->addRow(Utf8("RESTRIÇÕES"), restricoes_);
    codigo_ = campoDepSaq(this, "CodVendedor", 3);
    vendedor_ = new QLabel(this);
    senha_ = campoDepSaq(this, "Senha", 20, true);
    f->addRow(Utf8("Código"), codigo_);
    f->addRow(QStringLiteral("Nome"), vendedor_);
    f->addRow(QStringLiteral("Senha de acesso"), senha_);

    pnSaque_ = new QWidget(this);
    auto* fs = new QFormLayout(pnSaque_);
    fs->addRow(new QLabel(QStringLiteral("   Saque"), pnSaque_));
    valorSaque_ = campoDepSaq(pnSaque_, "pnSaque_Valor", 12);
    senhaCartao_ = campoDepSaq(pnSaque_, "pnSaque_Senha", 20, true);
    fs->addRow(QStringLiteral("Valor do saque R$"), valorSaque_);
    fs->addRow(Utf8("Senha de autorização"), senhaCartao_);
    principal->addWidget(pnSaque_);

    pnDeposito_ = new QWidget(this);
    auto* fd = new QFormLayout(pnDeposito_);
    fd->addRow(new QLabel(Utf8("   Depósito"), pnDeposito_));
    forma_ = campoDepSaq(pnDeposito_, "pnDeposito_FormaPG", 40);
    valorDeposito_ = campoDepSaq(pnDeposito_, "pnDeposito_Valor", 12);
    calculo_ = new QLabel(pnDeposito_);
    fd->addRow(QStringLiteral("Forma de pagamento"), forma_);
    fd->addRow(Utf8("Valor do depósito R$"), valorDeposito_);
    fd->addRow(calculo_);
    principal->addWidget(pnDeposito_);
    teclas_ = new QLabel(this);
    principal->addWidget(teclas_);

    TelaDepSaq& l = *logica_;
    connect(cartao_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaCartao(t); });
    connect(cartao_, &QLineEdit::returnPressed, this, [&l] { l.CartaoEnter(); });
    connect(codigo_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaCodigo(t); });
    connect(codigo_, &QLineEdit::editingFinished, this, [this, &l] {
        l.CodVendedorExit();
        senha_->clear();
    });
    connect(senha_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaSenha(t); });
    connect(senha_, &QLineEdit::editingFinished, this, [&l] { l.SenhaExit(); });
    connect(valorSaque_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaValorSaque(t); });
    connect(senhaCartao_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaSenhaCartao(t); });
    connect(forma_, &QLineEdit::editingFinished, this, [this] { formaEditada(); });
    connect(valorDeposito_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaValorDeposito(t); });
    l.aoMudar = [this] { atualize(); };
}

TfrmVendas_ConsultaDEPSAQ::~TfrmVendas_ConsultaDEPSAQ() { logica_->aoMudar = nullptr; }

// A payment form by its identification code.
void TfrmVendas_ConsultaDEPSAQ::formaEditada() {
    const QString texto = forma_->text().trimmed();
    if (texto.isEmpty() || !SoDigitos(texto)) return;
    RegFormaPagamento r;
    if (!ReturnFormaPagamento_ByCodigo(TextoToInteiro(texto), r)) {
        MostreMensagem(Utf8("Nenhuma forma de pagamento com este código foi encontrada!"));
        return;
    }
    logica_->definaForma(r.leia<"CODIGOPEMU">(), r.leia<"INDEXFIELD">(), r.leia<"TIPO">(), r.leia<"OPERACAO">(),
                         r.leia<"PRAZO">(), r.leia<"DESCRICAO">());
}

void TfrmVendas_ConsultaDEPSAQ::atualize() {
    const TelaDepSaq& l = *logica_;
    titular_->setText(l.Nome());
    saldo_->setText(l.Saldo());
    restricoes_->setText(l.Restricoes());
    vendedor_->setText(l.VendedorNome());
    pnSaque_->setVisible(l.painel() == TelaDepSaq::Painel::Saque);
    pnDeposito_->setVisible(l.painel() == TelaDepSaq::Painel::Deposito);
    const CalculoDeposito& c = l.calculo();
    calculo_->setText(QStringLiteral("Taxas R$ ") + ValorToTextoMilhar(2, c.taxas) + Utf8("   Valor do líquido R$ ") +
                      ValorToTextoMilhar(2, c.liquido) + QStringLiteral("   Data do crédito ") + c.dataCredito + u' ' +
                      c.diaSemana + QStringLiteral("   Pacote de tarifas aplicado ") + l.Pacote());
    teclas_->setText((l.teclasTransacao() ? QStringLiteral("F2 - Saque      F12 - Depósito      ") : QString()) +
                     QStringLiteral("F4 - Registrar      ESC - Cancelar"));
    if (l.resultado() != 0 && isVisible()) accept();
}

void TfrmVendas_ConsultaDEPSAQ::keyPressEvent(QKeyEvent* evento) {
    const int k = evento->key();
    if (k == Qt::Key_F4 && (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;
    if (k == Qt::Key_F2) logica_->btnSaqueClick();
    else if (k == Qt::Key_F12) logica_->btnDepositoClick();
    else if (k == Qt::Key_F4) logica_->btnRegistrarClick();
    else if (k == Qt::Key_Escape) logica_->btnCancelClick();
    else return QDialog::keyPressEvent(evento);
    if (logica_->resultado() != 0) accept();
}
