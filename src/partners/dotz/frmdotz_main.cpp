#include "partners/dotz/frmdotz_main.h"

#include "common/formularios.h"
#include "partners/dotz/dotz.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmDotz_Main::TfrmDotz_Main(TelaDotz& logica) : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setWindowTitle(QStringLiteral("DOTz"));
    setFont(FonteArial(14));
    setMinimumWidth(520);
    setStyleSheet(QStringLiteral("QLineEdit:focus, QComboBox:focus { background-color: rgb(255, 128, 64); }"
                                 "QPushButton:hover { background-color: yellow; }"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("  DOTz")));
    auto* campos = new QFormLayout;
    tipo_ = new QComboBox(this);
    tipo_->addItems({QStringLiteral("CPF/CNPJ"), QStringLiteral("CARTÃO")});
    campos->addRow(QStringLiteral("Tipo de Identificação"), tipo_);
    rotulo_ = new QLabel(this);
    identificacao_ = new QLineEdit(this);
    identificacao_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), identificacao_));
    campos->addRow(rotulo_, identificacao_);
    auto* vendedor = new QHBoxLayout;
    vendedorCodigo_ = new QLineEdit(this);
    vendedorCodigo_->setMaxLength(3);
    vendedorCodigo_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), vendedorCodigo_));
    vendedorNome_ = new QLineEdit(this);
    vendedorNome_->setReadOnly(true);
    vendedorNome_->setFocusPolicy(Qt::NoFocus);
    vendedor->addWidget(vendedorCodigo_);
    vendedor->addWidget(vendedorNome_, 1);
    campos->addRow(QStringLiteral("Vendedor(a)"), vendedor);
    auto* contagem = new QHBoxLayout;
    dotz_ = new QLabel(this);
    dotz_->setFont(FonteArial(24, true));
    contagem->addWidget(dotz_);
    contagem->addWidget(new QLabel(QStringLiteral("dotz"), this));
    contagem->addStretch();
    layout->addLayout(campos);
    layout->addLayout(contagem);
    auto* botoes = new QHBoxLayout;
    registrar_ = new QPushButton(QStringLiteral("F4 - Registrar pontos"), this);
    sair_ = new QPushButton(QStringLiteral("ESC - Sair descartando pontos"), this);
    for (QPushButton* b : {registrar_, sair_}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    for (QWidget* w : {static_cast<QWidget*>(tipo_), static_cast<QWidget*>(identificacao_), static_cast<QWidget*>(vendedorCodigo_)})
        w->installEventFilter(this);
    connect(tipo_, &QComboBox::currentIndexChanged, this, [this](int i) {
        const TelaDotz::Tipo novo = i == 1 ? TelaDotz::Tipo::Cartao : TelaDotz::Tipo::CPFCNPJ;
        if (novo != logica_.tipo) logica_.mudeTipo(novo);
        sincronize();
    });
    connect(identificacao_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.identificacao = t; });
    connect(vendedorCodigo_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.vendedorCodigo = t;
        logica_.vendedorCPF.clear();
        logica_.vendedorPemu = 0;
        logica_.vendedorNome.clear();
        vendedorNome_->clear();
    });
    connect(vendedorCodigo_, &QLineEdit::editingFinished, this, [this] {
        if (vendedorCodigo_->isModified()) {
            vendedorCodigo_->setModified(false);
            logica_.VendedorCodigoExit();
            sincronize();
        }
    });
    connect(registrar_, &QPushButton::clicked, this, [this] { tecla(Qt::Key_F4, Qt::NoModifier); });
    connect(sair_, &QPushButton::clicked, this, [this] {
        logica_.foco = TelaDotz::Campo::VendedorCodigo;
        escape();
    });
    CentralizeForm(this);
    sincronize();
}

void TfrmDotz_Main::sincronize() {
    const TelaDotz& l = logica_;
    tipo_->setCurrentIndex(l.tipo == TelaDotz::Tipo::Cartao ? 1 : 0);
    rotulo_->setText(l.rotuloIdentificacao);
    identificacao_->setMaxLength(l.tamanhoIdentificacao);
    if (identificacao_->text() != l.identificacao) identificacao_->setText(l.identificacao);
    if (vendedorCodigo_->text() != l.vendedorCodigo) vendedorCodigo_->setText(l.vendedorCodigo);
    vendedorCodigo_->setReadOnly(l.vendedorSomenteLeitura);
    vendedorNome_->setText(l.vendedorNome);
    dotz_->setText(QString::number(l.dotzMostrados));
    dotz_->setToolTip(l.dica);
    registrar_->setEnabled(!l.ocupado);
    sair_->setEnabled(!l.ocupado);
    switch (l.foco) {
    case TelaDotz::Campo::Tipo: tipo_->setFocus(); break;
    case TelaDotz::Campo::Identificacao: identificacao_->setFocus(); break;
    case TelaDotz::Campo::VendedorCodigo: vendedorCodigo_->setFocus(); break;
    }
    if (l.fechado() && isVisible()) done(l.resultado() > 0 ? Accepted : Rejected);
}

void TfrmDotz_Main::tecla(int key, Qt::KeyboardModifiers modificadores) {
    if (key == Qt::Key_F4) {
        if (modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
        logica_.identificacao = identificacao_->text();
        logica_.registre();
    } else if (key == Qt::Key_Escape) {
        logica_.escape();
    }
    sincronize();
}

bool TfrmDotz_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == identificacao_) logica_.foco = TelaDotz::Campo::Identificacao;
        else if (objeto == vendedorCodigo_) logica_.foco = TelaDotz::Campo::VendedorCodigo;
        else if (objeto == tipo_) logica_.foco = TelaDotz::Campo::Tipo;
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Escape) {
            tecla(k->key(), k->modifiers());
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmDotz_Main::keyPressEvent(QKeyEvent* evento) { tecla(evento->key(), evento->modifiers()); }

bool TfrmDotz_Main::encerrado() const { return logica_.fechado(); }

void TfrmDotz_Main::escape() { tecla(Qt::Key_Escape, Qt::NoModifier); }
