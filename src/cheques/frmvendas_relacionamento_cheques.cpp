#include "cheques/frmvendas_relacionamento_cheques.h"

#include "cheques/relacionamento_cheques.h"
#include "common/valores.h"
#include "registry/formas/formas_pagamento.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmVendas_Relacionamento_Cheques::TfrmVendas_Relacionamento_Cheques(int32_t formaPagamento, const Valor& valor,
                                                                     QWidget* parent)
    : QDialog(parent), logica_(std::make_unique<RelacionamentoCheques>(valor, configCheques())) {
    setObjectName(QString::fromLatin1(NomeForma));
    RegFormaPagamento forma;
    setWindowTitle(ReturnFormaPagamento_ByIndex(formaPagamento, forma) ? forma.leia<"DESCRICAO">()
                                                                        : QStringLiteral("Relacionamento de cheques"));
    auto* raiz = new QVBoxLayout(this);
    // A station that takes only consulted cheques asks the consultation's code first.
    painelConsulta_ = new QWidget(this);
    auto* consulta = new QVBoxLayout(painelConsulta_);
    consulta->addWidget(new QLabel(QStringLiteral("  Recebendo cheque previamente consultado"), painelConsulta_));
    consulta->addWidget(new QLabel(QStringLiteral("Informe o código de consulta deste cheque:"), painelConsulta_));
    codConsulta_ = new QLineEdit(painelConsulta_);
    codConsulta_->setObjectName(QStringLiteral("CodConsulta"));
    codConsulta_->setMaxLength(10);
    codConsulta_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), codConsulta_));
    consulta->addWidget(codConsulta_);
    msgErro_ = new QLabel(painelConsulta_);
    msgErro_->setObjectName(QStringLiteral("MSGErro"));
    msgErro_->setAlignment(Qt::AlignCenter);
    msgErro_->setStyleSheet(QStringLiteral("color: red;"));
    consulta->addWidget(msgErro_);
    raiz->addWidget(painelConsulta_);
    connect(codConsulta_, &QLineEdit::returnPressed, this, &TfrmVendas_Relacionamento_Cheques::CodConsultaExit);
    connect(codConsulta_, &QLineEdit::textEdited, msgErro_, &QLabel::clear);
    auto* form = new QFormLayout;
    raiz->addLayout(form);
    auto linha = [&](const QString& rotulo, int tamanho, bool digitos, const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(tamanho);
        if (digitos) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
        e->installEventFilter(this);
        form->addRow(rotulo, e);
        return e;
    };
    cnpj_ = linha(QStringLiteral("CPF/CNPJ"), 20, true, "CNPJ");
    placa_ = linha(QStringLiteral("Placa"), 8, false, "Placa");
    placa_->setInputMask(QStringLiteral(">AAA-9999;_"));
    veiculo_ = linha(QStringLiteral("Veículo"), 20, false, "Veiculo");
    banco_ = linha(QStringLiteral("Banco"), 3, true, "Banco");
    agencia_ = linha(QStringLiteral("Agência"), 4, true, "AGencia");
    conta_ = linha(QStringLiteral("Conta corrente"), 10, true, "CC");
    numero_ = linha(QStringLiteral("Cheque"), 6, true, "Num");
    telefone_ = linha(QStringLiteral("Telefone"), 15, false, "Tel");
    nome_ = linha(QStringLiteral("Nome"), 40, false, "Nome");
    codigoTransacao_ = linha(QStringLiteral("Cód.Transação"), 10, false, "CodigoTransacao");
    endereco_ = linha(QStringLiteral("Endereço"), 100, false, "Endereco");
    form->addRow(QStringLiteral("Valor R$"), new QLabel(ValorToTextoMilhar(2, valor), this));
    pendente_ = new QLabel(this);
    raiz->addWidget(pendente_);
    naoAutorizado_ = new QLabel(QStringLiteral("ATENÇÃO: Recebimento não autorizado!!!"), this);
    naoAutorizado_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    naoAutorizado_->hide();
    raiz->addWidget(naoAutorizado_);
    auto* botoes = new QHBoxLayout;
    auto* salvar = new QPushButton(QStringLiteral("Registrar informações do cheque (F4)"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar (ESC)"), this);
    for (QPushButton* b : {salvar, cancelar}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(salvar, &QPushButton::clicked, this, &TfrmVendas_Relacionamento_Cheques::Salve);
    connect(cancelar, &QPushButton::clicked, this, [this] { done(99); });
    if (configCheques().utilizarLeitora && configCheques().leitoraObrigatoria)
        for (QLineEdit* e : {banco_, agencia_, conta_, numero_}) e->setReadOnly(true);
    mostreCampos();
    painelConsulta_->setVisible(logica_->painelConsulta());
    if (logica_->painelConsulta()) codConsulta_->setFocus();
    else cnpj_->setFocus();
}

void TfrmVendas_Relacionamento_Cheques::CodConsultaExit() {
    const int r = logica_->saiaCodigoConsulta(codConsulta_->text());
    if (r < 0) return done(-1);
    msgErro_->setText(logica_->mensagemConsulta());
    if (r == 0) {
        codConsulta_->setFocus();
        codConsulta_->selectAll();
        return;
    }
    cnpj_->setText(logica_->cnpj);
    if (logica_->placa.trimmed().size() > 1) placa_->setText(logica_->placa);
    mostreCampos();
    for (QLineEdit* e : {cnpj_, placa_, veiculo_, banco_, agencia_, conta_, numero_, nome_, telefone_, codigoTransacao_, endereco_})
        e->setEnabled(false);
    codigoTransacao_->setText(logica_->codigoTransacao);
    painelConsulta_->hide();
}

TfrmVendas_Relacionamento_Cheques::~TfrmVendas_Relacionamento_Cheques() = default;

QLineEdit* TfrmVendas_Relacionamento_Cheques::campo(const char* nome) const {
    return findChild<QLineEdit*>(QLatin1String(nome));
}

void TfrmVendas_Relacionamento_Cheques::leiaCampos() {
    RelacionamentoCheques& l = *logica_;
    l.cnpj = cnpj_->text(), l.placa = placa_->text().replace(u'_', u' '), l.veiculo = veiculo_->text().toUpper();
    l.banco = banco_->text(), l.agencia = agencia_->text(), l.conta = conta_->text(), l.numero = numero_->text();
    l.telefone = telefone_->text(), l.nome = nome_->text(), l.codigoTransacao = codigoTransacao_->text().toUpper();
    l.endereco = endereco_->text().toUpper();
}

void TfrmVendas_Relacionamento_Cheques::mostreCampos() {
    const RelacionamentoCheques& l = *logica_;
    const struct { QLineEdit* e; const QString& v; } pares[] = {
        {veiculo_, l.veiculo}, {banco_, l.banco}, {agencia_, l.agencia}, {conta_, l.conta}, {numero_, l.numero},
        {telefone_, l.telefone}, {nome_, l.nome}, {endereco_, l.endereco},
    };
    for (const auto& p : pares)
        if (p.e->text() != p.v) p.e->setText(p.v);
    if (!l.placa.trimmed().isEmpty() && l.placa.trimmed() != u"-") placa_->setText(l.placa);
    pendente_->setText(l.pendentes() == 0 ? QString()
                       : l.pendentes() == 1
                           ? QStringLiteral("1 cheque pendente totalizando R$ ") + ValorToTextoMilhar(2, l.valorPendente())
                           : QString::number(l.pendentes()) + QStringLiteral(" cheques pendentes totalizando R$ ") +
                                 ValorToTextoMilhar(2, l.valorPendente()));
    pendente_->setVisible(l.pendentes() > 0);
    naoAutorizado_->setVisible(l.recebimentoNaoAutorizado());
}

bool TfrmVendas_Relacionamento_Cheques::eventFilter(QObject* o, QEvent* e) {
    if (logica_->camposBloqueados()) return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusOut) {
        leiaCampos();
        if (o == cnpj_ && !cnpj_->text().isEmpty() && !logica_->saiaCNPJ()) cnpj_->setFocus();
        else if (o == placa_) logica_->saiaPlaca();
        else if (o == banco_ || o == agencia_ || o == conta_ || o == numero_) logica_->saiaCamposCheque();
        mostreCampos();
    } else if (e->type() == QEvent::FocusIn && o == banco_ && banco_->text().isEmpty()) {
        leiaCampos();
        if (logica_->leiaNaLeitora()) {
            mostreCampos();
            telefone_->setFocus();
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmVendas_Relacionamento_Cheques::Salve() {
    // A consulted cheque keeps the data the consultation gave.
    if (!logica_->camposBloqueados()) leiaCampos();
    if (logica_->salve()) done(1);
    else mostreCampos();
}

void TfrmVendas_Relacionamento_Cheques::CodExit() {
    if (painelConsulta_->isVisible() || focusWidget() == cnpj_ || !cnpj_->isEnabled()) done(99);
    else cnpj_->setFocus();
}

void TfrmVendas_Relacionamento_Cheques::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return CodExit();
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier && !painelConsulta_->isVisible()) return Salve();
    if (e->key() == Qt::Key_F4) return;  // Alt+F4 and Ctrl+F4 do not close the entry
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
