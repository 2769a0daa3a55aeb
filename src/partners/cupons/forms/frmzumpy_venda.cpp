#include "partners/cupons/forms/frmzumpy_venda.h"

#include "common/operador.h"
#include "common/valores.h"
#include "partners/cupons/venda_zumpy.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmZumpy_Venda::TfrmZumpy_Venda(VendaZumpy& logica)
    : FormularioCupomAbastecimento(QStringLiteral("Zumpy"), QStringLiteral("  Zumpy - cupom de troca"), 40, QString()),
      logica_(logica) {
    auto* vendedor = new QHBoxLayout;
    VendedorCodigo = new QLineEdit(this);
    VendedorCodigo->setMaxLength(6);
    VendedorCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), VendedorCodigo));
    VendedorNome = new QLineEdit(this);
    VendedorNome->setReadOnly(true);
    vendedor->addWidget(VendedorCodigo);
    vendedor->addWidget(VendedorNome, 1);
    campos_->addRow(QStringLiteral("Vendedor"), vendedor);
    Senha = new QLineEdit(this);
    Senha->setEchoMode(QLineEdit::Password);
    campos_->addRow(QStringLiteral("Senha"), Senha);
    layout_->addLayout(campos_);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Desconto"), this));
    rodape->addWidget(lDesconto);
    rodape->addStretch();
    lRegistrar = new QLabel(QStringLiteral("<a href=\"#\">Registrar venda</a> (F4)"), this);
    rodape->addWidget(lRegistrar);
    layout_->addLayout(rodape);
    termine();
    connect(lRegistrar, &QLabel::linkActivated, this, [this] { tecla(Qt::Key_F4, Qt::NoModifier); });
    connect(Cupom, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.cupom = t; });
    connect(Senha, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.senha = t; });
    connect(VendedorCodigo, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.VendedorCodigoMudou(t);
        sincronize();
    });
    for (QWidget* w : {static_cast<QWidget*>(Cupom), static_cast<QWidget*>(VendedorCodigo),
                       static_cast<QWidget*>(VendedorNome), static_cast<QWidget*>(Senha)})
        w->installEventFilter(this);
    logica_.mudou = [this] { sincronize(); };
    logica_.janela = this;
    sincronize();
}

TfrmZumpy_Venda::~TfrmZumpy_Venda() {
    logica_.mudou = nullptr;
    logica_.janela = nullptr;
}

void TfrmZumpy_Venda::inicie() { logica_.Inicie(); }

bool TfrmZumpy_Venda::comunicando() const { return logica_.comunicando(); }

void TfrmZumpy_Venda::sincronize() {
    const VendaZumpy& l = logica_;
    mostre(l.lBico, l.lAbastecimento, l.lDesconto, l.lVersao, l.painel, l.cupom);
    if (VendedorCodigo->text() != l.vendedorCodigo) VendedorCodigo->setText(l.vendedorCodigo);
    VendedorNome->setText(l.vendedorNome);
    if (Senha->text() != l.senha) Senha->setText(l.senha);
    for (QLineEdit* e : {Cupom, VendedorCodigo, Senha}) e->setReadOnly(l.comunicando());
    switch (l.foco) {
    case VendaZumpy::Campo::Cupom: Cupom->setFocus(); break;
    case VendaZumpy::Campo::VendedorCodigo: VendedorCodigo->setFocus(); break;
    case VendaZumpy::Campo::Senha: Senha->setFocus(); break;
    }
    if (l.fechado && isVisible()) done(l.confirmado ? Accepted : Rejected);
}

void TfrmZumpy_Venda::tecla(int key, Qt::KeyboardModifiers modificadores) {
    if (logica_.comunicando()) return;
    if (key == Qt::Key_F4) {
        if (modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
        logica_.Registre();
    } else if (key == Qt::Key_Escape) {
        logica_.Escape();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        logica_.Enter();
    }
    sincronize();
}

bool TfrmZumpy_Venda::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == VendedorNome) logica_.foco = VendaZumpy::Campo::VendedorCodigo;
        else if (objeto == Cupom) logica_.foco = VendaZumpy::Campo::Cupom;
        else if (objeto == Senha) logica_.foco = VendaZumpy::Campo::Senha;
        else if (objeto == VendedorCodigo) logica_.foco = VendaZumpy::Campo::VendedorCodigo;
        if (objeto == VendedorNome) VendedorCodigo->setFocus();
    }
    if (tecleNoCampo(evento, {Qt::Key_F4, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})) return true;
    return FormularioCupomAbastecimento::eventFilter(objeto, evento);
}

bool TfrmZumpy_Venda::encerrado() const { return logica_.fechado; }

void TfrmZumpy_Venda::escape() {
    logica_.Escape();
    sincronize();
}

bool TfrmZumpy_Venda::VendaCupomZumpy(const QString& bico, const QString& volume, const QString& ppl,
                                      const QString& valor, const QString& abastecimento, int32_t& indiceForma,
                                      QString& pplCupom) {
    indiceForma = 0;
    pplCupom = QStringLiteral("0,000");
    VendaZumpy logica(bico, volume, ppl, valor, abastecimento);
    TfrmZumpy_Venda forma(logica);
    operador().exibaModal(forma, QString::fromLatin1(Nome));
    if (!logica.confirmado) return false;
    if (logica.escolhido()) {
        indiceForma = logica.indiceForma;
        pplCupom = ValorToTexto3Dec(logica.pplCupom);
    }
    return true;
}
