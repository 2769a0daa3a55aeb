#include "partners/cupons/forms/frmzumpy_venda.h"

#include "common/formularios.h"
#include "common/operador.h"
#include "common/valores.h"
#include "partners/cupons/venda_zumpy.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

TfrmZumpy_Venda::TfrmZumpy_Venda(VendaZumpy& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setWindowTitle(QStringLiteral("Zumpy"));
    setFont(FonteArial(14));
    setMinimumWidth(560);
    setStyleSheet(QStringLiteral("QLineEdit { background-color: white; } QLineEdit:focus { background-color: rgb(255, 128, 64); }"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("  Zumpy - cupom de troca")));
    lBico = new QLabel(this);
    lAbastecimento = new QLabel(this);
    layout->addWidget(lBico);
    layout->addWidget(lAbastecimento);
    auto* campos = new QFormLayout;
    Cupom = new QLineEdit(this);
    Cupom->setMaxLength(40);
    campos->addRow(QStringLiteral("Cupom"), Cupom);
    auto* vendedor = new QHBoxLayout;
    VendedorCodigo = new QLineEdit(this);
    VendedorCodigo->setMaxLength(6);
    VendedorCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), VendedorCodigo));
    VendedorNome = new QLineEdit(this);
    VendedorNome->setReadOnly(true);
    vendedor->addWidget(VendedorCodigo);
    vendedor->addWidget(VendedorNome, 1);
    campos->addRow(QStringLiteral("Vendedor"), vendedor);
    Senha = new QLineEdit(this);
    Senha->setEchoMode(QLineEdit::Password);
    campos->addRow(QStringLiteral("Senha"), Senha);
    layout->addLayout(campos);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Desconto"), this));
    lDesconto = new QLabel(this);
    rodape->addWidget(lDesconto);
    rodape->addStretch();
    lRegistrar = new QLabel(QStringLiteral("<a href=\"#\">Registrar venda</a> (F4)"), this);
    rodape->addWidget(lRegistrar);
    layout->addLayout(rodape);
    lVersao = new QLabel(this);
    layout->addWidget(lVersao);
    pnComunicando = new QLabel(this);
    pnComunicando->setAlignment(Qt::AlignCenter);
    pnComunicando->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 200); padding: 8px;"));
    layout->addWidget(pnComunicando);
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
    CentralizeForm(this);
    sincronize();
}

void TfrmZumpy_Venda::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    if (iniciado_) return;
    iniciado_ = true;
    // The start-up checks run once the window is up, as its start-up timer did.
    QTimer::singleShot(0, this, [this] { logica_.Inicie(); });
}

void TfrmZumpy_Venda::sincronize() {
    const VendaZumpy& l = logica_;
    lBico->setText(l.lBico);
    lAbastecimento->setText(l.lAbastecimento);
    lDesconto->setText(l.lDesconto);
    lVersao->setText(l.lVersao);
    pnComunicando->setText(l.painel);
    pnComunicando->setVisible(l.comunicando());
    if (Cupom->text() != l.cupom) Cupom->setText(l.cupom);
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
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (logica_.comunicando()) return true;
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return ||
            k->key() == Qt::Key_Enter) {
            tecla(k->key(), k->modifiers());
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmZumpy_Venda::keyPressEvent(QKeyEvent* evento) { tecla(evento->key(), evento->modifiers()); }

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
