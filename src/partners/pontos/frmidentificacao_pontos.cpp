#include "partners/pontos/frmidentificacao_pontos.h"

#include "common/formularios.h"
#include "partners/pontos/identificacao_pontos.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

FormularioPontos::FormularioPontos(IdentificacaoPontos& regras, const QString& titulo)
    : FormularioParceiro(Qt::Dialog | Qt::FramelessWindowHint), regras_(regras) {
    setWindowTitle(titulo);
    setFont(FonteArial(14));
    setMinimumWidth(520);
    setStyleSheet(QStringLiteral("QLineEdit:focus, QComboBox:focus { background-color: rgb(255, 128, 64); }"
                                 "QPushButton:hover { background-color: yellow; }"));
    layout_ = new QVBoxLayout(this);
    layout_->addWidget(barraTitulo(QStringLiteral("  ") + titulo));
    campos_ = new QFormLayout;
    tipo_ = new QComboBox(this);
    tipo_->addItems({QStringLiteral("CPF/CNPJ"), QStringLiteral("CARTÃO")});
    campos_->addRow(QStringLiteral("Tipo de Identificação"), tipo_);
    rotulo_ = new QLabel(this);
    identificacao_ = new QLineEdit(this);
    identificacao_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), identificacao_));
    campos_->addRow(rotulo_, identificacao_);
    auto* vendedor = new QHBoxLayout;
    vendedorCodigo_ = new QLineEdit(this);
    vendedorCodigo_->setMaxLength(3);
    vendedorCodigo_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), vendedorCodigo_));
    vendedorNome_ = new QLineEdit(this);
    vendedorNome_->setReadOnly(true);
    vendedorNome_->setFocusPolicy(Qt::NoFocus);
    vendedor->addWidget(vendedorCodigo_);
    vendedor->addWidget(vendedorNome_, 1);
    campos_->addRow(QStringLiteral("Vendedor(a)"), vendedor);
}

void FormularioPontos::termine(QLayout* linha) {
    layout_->addLayout(campos_);
    layout_->addLayout(linha);
    auto* botoes = new QHBoxLayout;
    registrar_ = new QPushButton(QStringLiteral("F4 - Registrar pontos"), this);
    sair_ = new QPushButton(QStringLiteral("ESC - Sair descartando pontos"), this);
    for (QPushButton* b : {registrar_, sair_}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    layout_->addLayout(botoes);
    for (QWidget* w : {static_cast<QWidget*>(tipo_), static_cast<QWidget*>(identificacao_), static_cast<QWidget*>(vendedorCodigo_)})
        w->installEventFilter(this);
    connect(tipo_, &QComboBox::currentIndexChanged, this, [this](int i) {
        const IdentificacaoPontos::Tipo novo = i == 1 ? IdentificacaoPontos::Tipo::Cartao : IdentificacaoPontos::Tipo::CPFCNPJ;
        if (novo != regras_.tipo) regras_.mudeTipo(novo);
        sincronize();
    });
    connect(identificacao_, &QLineEdit::textEdited, this, [this](const QString& t) { regras_.identificacao = t; });
    connect(vendedorCodigo_, &QLineEdit::textEdited, this, [this](const QString& t) {
        regras_.VendedorCodigoChange(t);
        vendedorNome_->clear();
    });
    // Leaving by Tab or the mouse: the focus goes where the operator sent it.
    connect(vendedorCodigo_, &QLineEdit::editingFinished, this, [this] {
        regras_.saiaVendedorCodigo();
        sincronize();
    });
    connect(registrar_, &QPushButton::clicked, this, [this] { tecla(Qt::Key_F4, Qt::NoModifier); });
    connect(sair_, &QPushButton::clicked, this, [this] {
        regras_.foco = IdentificacaoPontos::Campo::VendedorCodigo;
        escape();
    });
    CentralizeForm(this);
    sincronize();
}

void FormularioPontos::sincronize() {
    const IdentificacaoPontos& l = regras_;
    tipo_->setCurrentIndex(l.tipo == IdentificacaoPontos::Tipo::Cartao ? 1 : 0);
    rotulo_->setText(l.rotuloIdentificacao);
    identificacao_->setMaxLength(l.tamanhoIdentificacao);
    if (identificacao_->text() != l.identificacao) identificacao_->setText(l.identificacao);
    if (vendedorCodigo_->text() != l.vendedorCodigo) vendedorCodigo_->setText(l.vendedorCodigo);
    vendedorCodigo_->setReadOnly(l.vendedorSomenteLeitura);
    vendedorNome_->setText(l.vendedorNome);
    sincronizeLinha();
    registrar_->setEnabled(!l.ocupado);
    sair_->setEnabled(!l.ocupado);
    // The field the rules name, unless the operator is already there or on his way elsewhere.
    if (l.foco != focoMostrado_) {
        focoMostrado_ = l.foco;
        switch (l.foco) {
        case IdentificacaoPontos::Campo::Tipo: tipo_->setFocus(); break;
        case IdentificacaoPontos::Campo::Identificacao: identificacao_->setFocus(); break;
        case IdentificacaoPontos::Campo::VendedorCodigo: vendedorCodigo_->setFocus(); break;
        }
    }
    if (l.fechado() && isVisible()) done(l.resultado() > 0 ? Accepted : Rejected);
}

void FormularioPontos::tecla(int key, Qt::KeyboardModifiers modificadores) {
    if (key == Qt::Key_F4) {
        if (modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
        regras_.identificacao = identificacao_->text();
        regras_.registre();
    } else if (key == Qt::Key_Escape) {
        regras_.escape();
    }
    sincronize();
}

bool FormularioPontos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == identificacao_) regras_.foco = IdentificacaoPontos::Campo::Identificacao;
        else if (objeto == vendedorCodigo_) regras_.foco = IdentificacaoPontos::Campo::VendedorCodigo;
        else if (objeto == tipo_) regras_.foco = IdentificacaoPontos::Campo::Tipo;
        focoMostrado_ = regras_.foco;
    } else if (evento->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(evento)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            regras_.identificacao = identificacao_->text();
            regras_.Enter();
            sincronize();
            return true;
        }
    }
    return FormularioParceiro::eventFilter(objeto, evento);
}

bool FormularioPontos::encerrado() const { return regras_.fechado(); }
