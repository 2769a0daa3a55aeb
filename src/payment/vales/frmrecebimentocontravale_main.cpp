#include "payment/vales/frmrecebimentocontravale_main.h"

#include "common/calendario.h"
#include "common/documentos.h"
#include "common/formularios.h"
#include "common/operador.h"
#include "common/valores.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

void ExibaTelaRecebimentoValesPadrao(TelaRecebimentoValeCompra& tela) {
    TfrmRecebimentoContraVale_Main forma(tela);
    operador().exibaModal(forma, QLatin1String(TfrmRecebimentoContraVale_Main::NomeForma));
}

TfrmRecebimentoContraVale_Main::TfrmRecebimentoContraVale_Main(TelaRecebimentoValeCompra& logica)
    : FormularioModal(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("  Recebimento de vales"));
    setFont(FonteArial(14));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Caixa ") + QString::number(logica_.recebimento().caixa) +
                                     QStringLiteral(" - ") + logica_.recebimento().turno, this));

    cabeca_ = new QWidget(this);
    auto* cabeca = new QFormLayout(cabeca_);
    layout->addWidget(new QLabel(QStringLiteral("Responsável e origem"), this));
    layout->addWidget(cabeca_);
    codigo_ = new QLineEdit(cabeca_);
    codigo_->setMaxLength(3);
    funcionario_ = new QLabel(cabeca_);
    auto* linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(codigo_);
    linhaCodigo->addWidget(funcionario_, 1);
    cabeca->addRow(QStringLiteral("Responsável"), linhaCodigo);
    senha_ = new QLineEdit(cabeca_);
    senha_->setMaxLength(10);
    senha_->setEchoMode(QLineEdit::Password);
    cabeca->addRow(QStringLiteral("Senha de acesso"), senha_);
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        if (sincronizando_) return;
        logica_.CodigoFuncionarioExit(codigo_->text());
        sincronize();
    });
    connect(senha_, &QLineEdit::editingFinished, this, [this] {
        if (sincronizando_) return;
        logica_.SenhaExit(senha_->text());
        if (!logica_.valesHabilitados()) senha_->clear();
        sincronize();
        if (logica_.valesHabilitados()) numero_->setFocus();
    });

    painelVale_ = new QWidget(this);
    auto* vale = new QVBoxLayout(painelVale_);
    layout->addWidget(new QLabel(QStringLiteral("Relação de vales"), this));
    layout->addWidget(painelVale_);
    auto* numero = new QFormLayout;
    vale->addLayout(numero);
    numero_ = new QLineEdit(painelVale_);
    numero_->setInputMask(QStringLiteral("9999.9999.9999.9999;_"));
    numero->addRow(QStringLiteral("Número de controle"), numero_);
    connect(numero_, &QLineEdit::returnPressed, this, [this] {
        if (logica_.ocupada()) return;
        const int antes = int(logica_.vales().size());
        logica_.NumeroEnter(numero_->text());
        if (int(logica_.vales().size()) > antes) numero_->clear();
        else numero_->selectAll();
        sincronize();
    });
    lista_ = new QListWidget(painelVale_);
    vale->addWidget(lista_, 1);
    auto* totais = new QFormLayout;
    vale->addLayout(totais);
    totalVales_ = new QLabel(painelVale_);
    totais->addRow(QStringLiteral("Total relacionado R$"), totalVales_);
    totais->addRow(QStringLiteral("Total à receber R$"), new QLabel(ValorToTextoMilhar(2, logica_.receber()), painelVale_));
    rotuloTroco_ = new QLabel(painelVale_);
    troco_ = new QLabel(painelVale_);
    totais->addRow(rotuloTroco_, troco_);

    auto* botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    receber_ = new QPushButton(QStringLiteral("(F4) Receber"), this);
    sair_ = new QPushButton(QStringLiteral("(F10) Sair"), this);
    // Enter belongs to the fields (the number's look-up), never to a button.
    receber_->setAutoDefault(false);
    sair_->setAutoDefault(false);
    botoes->addWidget(receber_);
    botoes->addWidget(sair_);
    connect(receber_, &QPushButton::clicked, this, [this] {
        logica_.Receber();
        sincronize();
    });
    connect(sair_, &QPushButton::clicked, this, [this] {
        logica_.Sair();
        sincronize();
    });
    CentralizeForm(this);
    sincronize();
}

void TfrmRecebimentoContraVale_Main::sincronize() {
    sincronizando_ = true;
    if (codigo_->text() != logica_.codigoFuncionario()) codigo_->setText(logica_.codigoFuncionario());
    funcionario_->setText(logica_.nomeFuncionario());
    cabeca_->setEnabled(!logica_.valesHabilitados());
    painelVale_->setEnabled(logica_.valesHabilitados());
    lista_->clear();
    for (const ValeListado& v : logica_.vales())
        lista_->addItem(v.controle + QStringLiteral("  ") + DiaSerialToData(v.emissao) + QStringLiteral("  ") +
                        DiaSerialToData(v.validadeDe) + QStringLiteral("  ") + DiaSerialToData(v.validadeAte) +
                        QStringLiteral("  ") + FormateCPFCNPJInt64(v.documento) + QStringLiteral("  R$ ") +
                        ValorToTextoMilhar(2, v.valor));
    totalVales_->setText(ValorToTextoMilhar(2, logica_.totalVales()));
    rotuloTroco_->setText(logica_.rotuloTroco());
    troco_->setText(ValorToTextoMilhar(2, logica_.diferenca()));
    receber_->setEnabled(logica_.receberHabilitado());
    sair_->setEnabled(!logica_.ocupada());
    sincronizando_ = false;
    if (logica_.fechada() && isVisible()) done(logica_.recebido() ? Accepted : Rejected);
}

void TfrmRecebimentoContraVale_Main::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    const bool modificado = evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (evento->key() == Qt::Key_F4) {
        if (!modificado) receber_->click();
        return;
    }
    if (evento->key() == Qt::Key_F10) {
        sair_->click();
        return;
    }
    if (lista_->hasFocus() && evento->key() == Qt::Key_Delete) {
        logica_.Exclua(lista_->currentRow());
        sincronize();
        return;
    }
    if (lista_->hasFocus() && (evento->key() == Qt::Key_Insert || evento->key() == Qt::Key_Return)) {
        numero_->setFocus();
        numero_->selectAll();
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        if (!numero_->hasFocus()) focusNextChild();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

void TfrmRecebimentoContraVale_Main::escape() {
    if (logica_.ocupada()) return;
    if (!logica_.valesHabilitados()) {
        if (codigo_->hasFocus() && logica_.nomeFuncionario().isEmpty()) {
            logica_.Sair();
            sincronize();
        } else if (!codigo_->hasFocus()) {
            codigo_->setFocus();
            codigo_->selectAll();
        }
        return;
    }
    if (numero_->hasFocus()) lista_->setFocus();
    else numero_->setFocus();
}
