#include "partners/cupons/forms/frmvendas_descontopromocional.h"

#include "common/operador.h"
#include "partners/cupons/cupom_desconto.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmVendas_DescontoPromocional::TfrmVendas_DescontoPromocional(CupomDesconto& logica)
    : FormularioCupomAbastecimento(QStringLiteral("Cupom de desconto"), QStringLiteral("   Cupom de desconto"), 8,
                                   QStringLiteral("QPushButton:hover { background-color: yellow; }")),
      logica_(logica) {
    Cupom->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), Cupom));
    campos_->addRow(QStringLiteral("Desconto R$"), lDesconto);
    layout_->addLayout(campos_);
    lAjuda = new QLabel(this);
    layout_->addWidget(lAjuda);
    auto* botoes = new QHBoxLayout;
    btnConsultar = new QPushButton(QStringLiteral("F2 - Consultar"), this);
    btnGo = new QPushButton(QStringLiteral("F4 - Registrar"), this);
    btnSair = new QPushButton(QStringLiteral("ESC - Sair"), this);
    for (QPushButton* b : {btnConsultar, btnGo, btnSair}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    layout_->addLayout(botoes);
    termine();
    connect(btnConsultar, &QPushButton::clicked, this, [this] { tecla(Qt::Key_F2, Qt::NoModifier); });
    connect(btnGo, &QPushButton::clicked, this, [this] { tecla(Qt::Key_F4, Qt::NoModifier); });
    connect(btnSair, &QPushButton::clicked, this, [this] { tecla(Qt::Key_Escape, Qt::NoModifier); });
    connect(Cupom, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.CupomMudou(t); });
    Cupom->installEventFilter(this);
    logica_.mudou = [this] { sincronize(); };
    sincronize();
}

void TfrmVendas_DescontoPromocional::inicie() { logica_.Inicie(); }

bool TfrmVendas_DescontoPromocional::comunicando() const { return logica_.comunicando(); }

void TfrmVendas_DescontoPromocional::sincronize() {
    const CupomDesconto& l = logica_;
    mostre(l.lBico, l.lAbastecimento, l.lDesconto, l.lVersao, l.painel, l.cupom);
    lAjuda->setText(l.ajuda);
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
    if (objeto == Cupom && tecleNoCampo(evento, {Qt::Key_F2, Qt::Key_F4, Qt::Key_Escape})) return true;
    return FormularioCupomAbastecimento::eventFilter(objeto, evento);
}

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
