#include "partners/clubpetro/frmclubpetro_main.h"

#include "common/formularios.h"
#include "partners/clubpetro/clubpetro.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmClubPetro_Main::TfrmClubPetro_Main(TelaClubPetro& logica) : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setWindowTitle(QStringLiteral("ClubPetro"));
    setFont(FonteArial(14));
    setMinimumWidth(520);
    setStyleSheet(QStringLiteral("QLineEdit:focus, QComboBox:focus { background-color: rgb(255, 128, 64); }"
                                 "QPushButton:hover { background-color: yellow; }"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("  ClubPetro")));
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
    // The programme's emblem; the points are the service's, never counted here.
    auto* contagem = new QHBoxLayout;
    emblema_ = new QLabel(QStringLiteral("clubpetro"), this);
    emblema_->setFont(FonteArial(24, true));
    contagem->addWidget(emblema_);
    contagem->addStretch();
    progresso_ = new QLabel(this);
    contagem->addWidget(progresso_);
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
        const TelaClubPetro::Tipo novo = i == 1 ? TelaClubPetro::Tipo::Cartao : TelaClubPetro::Tipo::CPFCNPJ;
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
        logica_.foco = TelaClubPetro::Campo::VendedorCodigo;
        escape();
    });
    logica_.aoMudar = [this] { sincronize(); };
    CentralizeForm(this);
    sincronize();
}

TfrmClubPetro_Main::~TfrmClubPetro_Main() { logica_.aoMudar = nullptr; }

void TfrmClubPetro_Main::sincronize() {
    const TelaClubPetro& l = logica_;
    tipo_->setCurrentIndex(l.tipo == TelaClubPetro::Tipo::Cartao ? 1 : 0);
    rotulo_->setText(l.rotuloIdentificacao);
    identificacao_->setMaxLength(l.tamanhoIdentificacao);
    if (identificacao_->text() != l.identificacao) identificacao_->setText(l.identificacao);
    if (vendedorCodigo_->text() != l.vendedorCodigo) vendedorCodigo_->setText(l.vendedorCodigo);
    vendedorCodigo_->setReadOnly(l.vendedorSomenteLeitura);
    vendedorNome_->setText(l.vendedorNome);
    progresso_->setText(l.ocupado ? QStringLiteral("Registrando pontuação... %1%").arg(l.progresso) : QString());
    for (QWidget* w : {static_cast<QWidget*>(tipo_), static_cast<QWidget*>(identificacao_), static_cast<QWidget*>(vendedorCodigo_)})
        w->setEnabled(!l.ocupado);
    registrar_->setEnabled(!l.ocupado);
    sair_->setEnabled(!l.ocupado);
    switch (l.foco) {
    case TelaClubPetro::Campo::Tipo: tipo_->setFocus(); break;
    case TelaClubPetro::Campo::Identificacao: identificacao_->setFocus(); break;
    case TelaClubPetro::Campo::VendedorCodigo: vendedorCodigo_->setFocus(); break;
    }
    if (l.fechado() && isVisible()) done(l.resultado() > 0 ? Accepted : Rejected);
}

void TfrmClubPetro_Main::tecla(int key, Qt::KeyboardModifiers modificadores) {
    if (key == Qt::Key_F4) {
        if (modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
        logica_.identificacao = identificacao_->text();
        logica_.registre();
    } else if (key == Qt::Key_Escape) {
        logica_.escape();
    }
    sincronize();
}

bool TfrmClubPetro_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == identificacao_) logica_.foco = TelaClubPetro::Campo::Identificacao;
        else if (objeto == vendedorCodigo_) logica_.foco = TelaClubPetro::Campo::VendedorCodigo;
        else if (objeto == tipo_) logica_.foco = TelaClubPetro::Campo::Tipo;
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

void TfrmClubPetro_Main::keyPressEvent(QKeyEvent* evento) { tecla(evento->key(), evento->modifiers()); }

bool TfrmClubPetro_Main::encerrado() const { return logica_.fechado(); }

void TfrmClubPetro_Main::escape() { tecla(Qt::Key_Escape, Qt::NoModifier); }
