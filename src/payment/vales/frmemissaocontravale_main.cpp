#include "payment/vales/frmemissaocontravale_main.h"

#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/formularios.h"
#include "common/operador.h"
#include "common/valores.h"
#include "registry/formas/formas_pagamento.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool TfrmEmissaoContraVale_Main::Execute(int32_t caixa, const QString& descricao) {
    TelaEmissaoValeCompra logica(caixa, descricao);
    TfrmEmissaoContraVale_Main tela(logica);
    operador().exibaModal(tela, QLatin1String(NomeForma));
    return logica.emitida();
}

QString TfrmEmissaoContraVale_Main::ExecuteTrocaValores(int32_t caixa, const QString& descricao) {
    TelaEmissaoValeCompra logica = TelaEmissaoValeCompra::ParaTrocaValores(caixa, descricao);
    TfrmEmissaoContraVale_Main tela(logica);
    operador().exibaModal(tela, QLatin1String(NomeForma));
    return logica.emitida() ? logica.linhaPendente() : QString();
}

TfrmEmissaoContraVale_Main::TfrmEmissaoContraVale_Main(TelaEmissaoValeCompra& logica)
    : FormularioModal(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Emissão de vale-compra"));
    setFont(FonteArial(14));
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QFormLayout;
    layout->addLayout(topo);
    topo->addRow(QStringLiteral("Caixa"), new QLabel(QString::number(logica_.dados().caixa) + QStringLiteral(" - ") +
                                                         logica_.dados().descricaoCaixa, this));
    codigo_ = novoCampo(3, [this](const QString& t) { logica_.CodigoFuncionarioExit(t); });
    funcionario_ = new QLabel(this);
    auto* linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(codigo_);
    linhaCodigo->addWidget(funcionario_, 1);
    topo->addRow(QStringLiteral("Código"), linhaCodigo);
    senha_ = novoCampo(10, [this](const QString& t) { logica_.Senha(t); });
    senha_->setEchoMode(QLineEdit::Password);
    topo->addRow(QStringLiteral("Senha"), senha_);
    cupom_ = novoCampo(9, [this](const QString& t) { logica_.NumeroCupomExit(t); });
    topo->addRow(QStringLiteral("Cupom nº"), cupom_);
    pagamentos_ = new QLabel(this);
    topo->addRow(QStringLiteral("Pagamentos"), pagamentos_);
    consumo_ = new QLabel(this);
    troco_ = new QLabel(this);
    topo->addRow(QStringLiteral("Consumo R$"), consumo_);
    topo->addRow(QStringLiteral("Troco R$"), troco_);

    secao_ = new QWidget(this);
    auto* campos = new QFormLayout(secao_);
    layout->addWidget(secao_);
    documento_ = novoCampo(18, [this](const QString& t) { logica_.DocumentoExit(t); });
    rotuloDocumento_ = new QLabel(this);
    campos->addRow(rotuloDocumento_, documento_);
    nome_ = novoCampo(45, [this](const QString& t) { logica_.Nome(t); });
    campos->addRow(QStringLiteral("Nome"), nome_);
    valor_ = novoCampo(12, [this](const QString& t) { logica_.ValorExit(t); });
    campos->addRow(QStringLiteral("Valor R$"), valor_);
    parcelas_ = novoCampo(2, [this](const QString& t) { logica_.Parcelas(t); });
    campos->addRow(QStringLiteral("Parcelas"), parcelas_);
    de_ = novoCampo(10, [this](const QString&) { logica_.Validade(de_->text(), ate_->text()); });
    ate_ = novoCampo(10, [this](const QString&) { logica_.Validade(de_->text(), ate_->text()); });
    dias_ = new QLabel(this);
    auto* validade = new QHBoxLayout;
    validade->addWidget(de_);
    validade->addWidget(new QLabel(QStringLiteral("a"), this));
    validade->addWidget(ate_);
    validade->addWidget(dias_, 1);
    campos->addRow(QStringLiteral("Validade"), validade);
    intervalo_ = novoCampo(2, [this](const QString& t) { logica_.Intervalo(t); });
    campos->addRow(QStringLiteral("Intervalo (dias)"), intervalo_);

    auto* botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    auto* novo = new QPushButton(QStringLiteral("(F2) Novo"), this);
    emitir_ = new QPushButton(QStringLiteral("(F4) Emitir"), this);
    auto* sair = new QPushButton(QStringLiteral("(F10) Sair"), this);
    botoes->addWidget(novo);
    botoes->addWidget(emitir_);
    botoes->addWidget(sair);
    connect(novo, &QPushButton::clicked, this, [this] {
        logica_.Novo();
        sincronize();
        codigo_->setFocus();
    });
    connect(emitir_, &QPushButton::clicked, this, [this] {
        logica_.Emitir();
        sincronize();
    });
    connect(sair, &QPushButton::clicked, this, [this] {
        if (logica_.emitindo()) return;
        logica_.Sair();
        sincronize();
    });
    CentralizeForm(this);
    sincronize();
}

QLineEdit* TfrmEmissaoContraVale_Main::novoCampo(int maximo, const std::function<void(const QString&)>& aoSair) {
    auto* campo = new QLineEdit(this);
    campo->setMaxLength(maximo);
    connect(campo, &QLineEdit::editingFinished, this, [this, campo, aoSair] {
        if (sincronizando_) return;
        aoSair(campo->text());
        sincronize();
    });
    return campo;
}

void TfrmEmissaoContraVale_Main::sincronize() {
    sincronizando_ = true;
    const auto defina = [](QLineEdit* e, const QString& t) {
        if (e->text() != t) e->setText(t);
    };
    const DadosEmissaoVale& d = logica_.dados();
    defina(codigo_, logica_.codigoFuncionario());
    funcionario_->setText(logica_.nomeFuncionario());
    defina(cupom_, logica_.numeroCupom());
    QStringList linhas;
    for (const auto& [descricao, valor] : logica_.pagamentos()) linhas << descricao + QStringLiteral("  ") + ValorToTextoMilhar(2, valor);
    pagamentos_->setText(linhas.join('\n'));
    consumo_->setText(logica_.consumo());
    troco_->setText(logica_.troco());
    secao_->setEnabled(logica_.secaoHabilitada() && !logica_.emitindo());
    rotuloDocumento_->setText(logica_.rotuloDocumento());
    defina(documento_, d.documento);
    defina(nome_, d.nome);
    defina(valor_, logica_.valor());
    defina(parcelas_, QString::number(d.parcelas));
    defina(de_, d.validadeDe);
    defina(ate_, d.validadeAte);
    dias_->setText(logica_.dias());
    defina(intervalo_, QString::number(d.intervalo));
    emitir_->setEnabled(!logica_.emitindo());
    sincronizando_ = false;
    if (logica_.fechada() && isVisible()) done(logica_.emitida() ? Accepted : Rejected);
}

void TfrmEmissaoContraVale_Main::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    const bool modificado = evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (evento->key() == Qt::Key_F4 && !modificado) {
        if (QWidget* w = focusWidget()) w->clearFocus();  // the field being typed is left first
        emitir_->click();
        return;
    }
    if (evento->key() == Qt::Key_F10) {
        if (!logica_.emitindo()) {
            logica_.Sair();
            sincronize();
        }
        return;
    }
    if (evento->key() == Qt::Key_F2) {
        logica_.Novo();
        sincronize();
        codigo_->setFocus();
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

void TfrmEmissaoContraVale_Main::escape() {
    if (logica_.emitindo()) return;
    if (codigo_->hasFocus() && logica_.nomeFuncionario().isEmpty()) {
        logica_.Sair();
        sincronize();
        return;
    }
    codigo_->setFocus();
}
