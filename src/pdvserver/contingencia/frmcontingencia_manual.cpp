#include "pdvserver/contingencia/frmcontingencia_manual.h"

#include "common/operador.h"
#include "pdvserver/contingencia/contingencia_spooler.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmContingenciaManual::TfrmContingenciaManual(PainelContingenciaManual& painel)
    : FormularioModal(Qt::Dialog), painel_(painel) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("  Ativação do modo de CONTINGÊNCIA"));
    auto* v = new QVBoxLayout(this);
    auto* instrucao = new QLabel(QStringLiteral(
        "Informe abaixo uma justificativa, com no mínimo 15 caracteres, explicando o motivo de entrada no modo de "
        "contingência. Lembre-se que este tipo de operação deve ser acionado EXCLUSIVAMENTE quando houveu problema "
        "técnico ou de infraestrutura :"));
    instrucao->setWordWrap(true);
    v->addWidget(instrucao);
    justificativa_ = new QLineEdit;
    justificativa_->setObjectName(QStringLiteral("pnContingencia_Justificativa"));
    justificativa_->setMaxLength(256);
    v->addWidget(justificativa_);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Código do(a) responsável :")), 0, 0);
    codigo_ = new QLineEdit;
    codigo_->setObjectName(QStringLiteral("pnContingencia_CodUsuario"));
    codigo_->setMaxLength(6);
    g->addWidget(codigo_, 0, 1);
    nome_ = new QLabel;
    nome_->setObjectName(QStringLiteral("pnContingencia_NomeUsuario"));
    g->addWidget(nome_, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Senha :")), 1, 0);
    senha_ = new QLineEdit;
    senha_->setObjectName(QStringLiteral("pnContingencia_Senha"));
    senha_->setEchoMode(QLineEdit::Password);
    g->addWidget(senha_, 1, 1);
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    auto* aviso = new QLabel(QStringLiteral(
        "ATENÇÃO: O tempo máximo de validade desta contingência manual será de 60 minutos. Após este tempo, havendo "
        "conexão com a internet, o sistema voltará automaticamente para o modo online."));
    aviso->setWordWrap(true);
    v->addWidget(aviso);
    auto* b = new QHBoxLayout;
    ativar_ = new QPushButton(QStringLiteral("Ativar modo de CONTINGÊNCIA"));
    ativar_->setObjectName(QStringLiteral("pnContingencia_Ativar"));
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"));
    cancelar_->setObjectName(QStringLiteral("pnContingencia_Cancelar"));
    b->addStretch(1);
    b->addWidget(ativar_);
    b->addWidget(cancelar_);
    v->addLayout(b);
    setMinimumWidth(560);

    // Enter walks justification, code, password and back.
    connect(justificativa_, &QLineEdit::returnPressed, codigo_, [this] { codigo_->setFocus(); });
    connect(codigo_, &QLineEdit::returnPressed, senha_, [this] { senha_->setFocus(); });
    connect(senha_, &QLineEdit::returnPressed, justificativa_, [this] { justificativa_->setFocus(); });
    connect(codigo_, &QLineEdit::textEdited, this, [this] {
        painel_.pnContingencia_CodUsuarioChange();
        nome_->clear();
    });
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        copieCampos();
        if (!painel_.pnContingencia_CodUsuarioExit()) {
            foque();
            return;
        }
        codigo_->setText(painel_.CodUsuario);
        nome_->setText(painel_.NomeUsuario);
    });
    connect(ativar_, &QPushButton::clicked, this, &TfrmContingenciaManual::ative);
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        painel_.pnContingencia_CancelarClick();
        done(mrCancel);
    });
}

void TfrmContingenciaManual::copieCampos() {
    painel_.Justificativa = justificativa_->text();
    painel_.CodUsuario = codigo_->text();
    painel_.Senha = senha_->text();
}

void TfrmContingenciaManual::foque() {
    QLineEdit* campo = painel_.Foco == PainelContingenciaManual::Campo::Codigo  ? codigo_
                       : painel_.Foco == PainelContingenciaManual::Campo::Senha ? senha_
                                                                                : justificativa_;
    campo->setFocus();
    campo->selectAll();
}

void TfrmContingenciaManual::ative() {
    copieCampos();
    const bool ativou = painel_.pnContingencia_AtivarClick();
    senha_->clear();
    if (ativou) {
        done(mrOk);
        return;
    }
    foque();
}

bool TfrmContingenciaManual::encerrado() const { return !painel_.PainelVisivel; }

void TfrmContingenciaManual::escape() {
    painel_.pnContingencia_CancelarClick();
    done(mrCancel);
}

void TfrmContingenciaManual::Exiba(PainelContingenciaManual& painel) {
    if (!painel.btnEntradaManualContingenciaClick()) return;
    TfrmContingenciaManual forma(painel);
    operador().exibaModal(forma, QString::fromLatin1(NomeForma));
    // However the form ended, the timers run again.
    if (painel.PainelVisivel) painel.pnContingencia_CancelarClick();
}
