#include "partners/cupons/forms/frmvendas_descontopromocional.h"

#include "common/formularios.h"
#include "common/operador.h"
#include "partners/cupons/cupom_desconto.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

TfrmVendas_DescontoPromocional::TfrmVendas_DescontoPromocional(CupomDesconto& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setWindowTitle(QStringLiteral("Cupom de desconto"));
    setFont(FonteArial(14));
    setMinimumWidth(560);
    // The coupon field in the colour 4227327 (red 255, green 128, blue 64).
    setStyleSheet(QStringLiteral("QLineEdit { background-color: white; } QLineEdit:focus { background-color: rgb(255, 128, 64); }"
                                 "QPushButton:hover { background-color: yellow; }"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("   Cupom de desconto")));
    lBico = new QLabel(this);
    lAbastecimento = new QLabel(this);
    layout->addWidget(lBico);
    layout->addWidget(lAbastecimento);
    auto* campos = new QFormLayout;
    Cupom = new QLineEdit(this);
    Cupom->setMaxLength(8);
    Cupom->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), Cupom));
    campos->addRow(QStringLiteral("Cupom"), Cupom);
    lDesconto = new QLabel(this);
    campos->addRow(QStringLiteral("Desconto R$"), lDesconto);
    layout->addLayout(campos);
    lAjuda = new QLabel(this);
    layout->addWidget(lAjuda);
    auto* botoes = new QHBoxLayout;
    btnConsultar = new QPushButton(QStringLiteral("F2 - Consultar"), this);
    btnGo = new QPushButton(QStringLiteral("F4 - Registrar"), this);
    btnSair = new QPushButton(QStringLiteral("ESC - Sair"), this);
    for (QPushButton* b : {btnConsultar, btnGo, btnSair}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    lVersao = new QLabel(this);
    layout->addWidget(lVersao);
    pnComunicando = new QLabel(this);
    pnComunicando->setAlignment(Qt::AlignCenter);
    pnComunicando->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 200); padding: 8px;"));
    layout->addWidget(pnComunicando);
    connect(btnConsultar, &QPushButton::clicked, this, [this] { tecla(Qt::Key_F2, Qt::NoModifier); });
    connect(btnGo, &QPushButton::clicked, this, [this] { tecla(Qt::Key_F4, Qt::NoModifier); });
    connect(btnSair, &QPushButton::clicked, this, [this] { tecla(Qt::Key_Escape, Qt::NoModifier); });
    connect(Cupom, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.CupomMudou(t); });
    Cupom->installEventFilter(this);
    logica_.mudou = [this] { sincronize(); };
    CentralizeForm(this);
    sincronize();
}

void TfrmVendas_DescontoPromocional::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    if (iniciado_) return;
    iniciado_ = true;
    QTimer::singleShot(0, this, [this] { logica_.Inicie(); });
}

void TfrmVendas_DescontoPromocional::sincronize() {
    const CupomDesconto& l = logica_;
    lBico->setText(l.lBico);
    lAbastecimento->setText(l.lAbastecimento);
    lDesconto->setText(l.lDesconto);
    lVersao->setText(l.lVersao);
    lAjuda->setText(l.ajuda);
    pnComunicando->setText(l.painel);
    pnComunicando->setVisible(l.comunicando());
    if (Cupom->text() != l.cupom) Cupom->setText(l.cupom);
    Cupom->setReadOnly(l.comunicando());
    for (QPushButton* b : {btnConsultar, btnGo, btnSair}) b->setEnabled(l.botoesHabilitados && !l.comunicando());
    Cupom->setFocus();
    if (l.fechado && isVisible()) done(l.confirmado ? Accepted : Rejected);
}

void TfrmVendas_DescontoPromocional::tecla(int key, Qt::KeyboardModifiers modificadores) {
    if (logica_.comunicando()) return;
    if (key == Qt::Key_F2) {
        logica_.Consulte();
        Cupom->selectAll();
    } else if (key == Qt::Key_F4) {
        if (modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
        logica_.Registre();
        Cupom->selectAll();
    } else if (key == Qt::Key_Escape) {
        logica_.Escape();
    }
    sincronize();
}

bool TfrmVendas_DescontoPromocional::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Cupom && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (logica_.comunicando()) return true;
        if (k->key() == Qt::Key_F2 || k->key() == Qt::Key_F4 || k->key() == Qt::Key_Escape) {
            tecla(k->key(), k->modifiers());
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmVendas_DescontoPromocional::keyPressEvent(QKeyEvent* evento) { tecla(evento->key(), evento->modifiers()); }

bool TfrmVendas_DescontoPromocional::encerrado() const { return logica_.fechado; }

void TfrmVendas_DescontoPromocional::escape() {
    logica_.Escape();
    sincronize();
}

bool TfrmVendas_DescontoPromocional::ValideCupomDesconto(const QString& bico, const QString& volume, const QString& ppl,
                                                         const QString& valor, const QString& abastecimento,
                                                         Valor cpfVendedor) {
    CupomDesconto logica(bico, volume, ppl, valor, abastecimento, cpfVendedor);
    TfrmVendas_DescontoPromocional forma(logica);
    operador().exibaModal(forma, QString::fromLatin1(Nome));
    return logica.confirmado;
}
