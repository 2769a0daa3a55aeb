#include "partners/fidelidade/frmfidelidade_venda.h"

#include "common/formularios.h"
#include "partners/fidelidade/tela_fidelidade.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

TfrmFidelidade_Venda::TfrmFidelidade_Venda(TelaFidelidadeVenda& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setWindowTitle(QStringLiteral("  Programa de fidelidade"));
    setFont(FonteArial(14));
    setMinimumWidth(520);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("  Programa de fidelidade")));
    auto* topo = new QFormLayout;
    pontos_ = new QLabel(this);
    nsu_ = new QLabel(this);
    topo->addRow(QStringLiteral("Pontos desta venda:"), pontos_);
    topo->addRow(QStringLiteral("NSU: "), nsu_);
    layout->addLayout(topo);
    paginas_ = new QStackedWidget(this);
    auto* passe = new QWidget(paginas_);
    auto* lp = new QVBoxLayout(passe);
    prompt_ = new QLabel(passe);
    prompt_->setFont(FonteArial(18, true));
    prompt_->setAlignment(Qt::AlignCenter);
    cartaoEdit_ = new QLineEdit(passe);
    cartaoEdit_->setMaxLength(20);
    cartaoEdit_->installEventFilter(this);
    cancelar_ = new QPushButton(passe);
    cancelar_->setFocusPolicy(Qt::NoFocus);
    aviso_ = new QLabel(passe);
    aviso_->setWordWrap(true);
    lp->addWidget(prompt_);
    lp->addWidget(cartaoEdit_);
    lp->addWidget(cancelar_);
    lp->addWidget(aviso_);
    auto* finalize = new QWidget(paginas_);
    auto* lf = new QFormLayout(finalize);
    cartao_ = new QLabel(finalize);
    cliente_ = new QLabel(finalize);
    saldoAnterior_ = new QLabel(finalize);
    novoSaldo_ = new QLabel(finalize);
    lf->addRow(QStringLiteral("Cartão"), cartao_);
    lf->addRow(QStringLiteral("Cliente"), cliente_);
    lf->addRow(QStringLiteral("Saldo anterior"), saldoAnterior_);
    lf->addRow(QStringLiteral("Novo saldo após a venda"), novoSaldo_);
    registrar_ = new QPushButton(QStringLiteral("(ENTER) Registrar"), finalize);
    retornar_ = new QPushButton(QStringLiteral("(ESC) Retornar"), finalize);
    for (QPushButton* b : {registrar_, retornar_}) b->setFocusPolicy(Qt::NoFocus);
    lf->addRow(registrar_, retornar_);
    paginas_->addWidget(passe);
    paginas_->addWidget(finalize);
    layout->addWidget(paginas_);
    lpt_ = new QLabel(QStringLiteral("Impressão de comprovante via LPT HABILITADA."), this);
    layout->addWidget(lpt_);
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        logica_.tecla(logica_.botaoCancelar.contains(QLatin1String("F10")) ? int(Qt::Key_F10) : int(Qt::Key_C),
                      QStringLiteral("C"));
        sincronize();
    });
    connect(registrar_, &QPushButton::clicked, this, [this] {
        logica_.tecla(Qt::Key_Return, {});
        sincronize();
    });
    connect(retornar_, &QPushButton::clicked, this, &TfrmFidelidade_Venda::escape);
    connect(cartaoEdit_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.cartaoDigitado = t; });
    contagem_ = new QTimer(this);
    contagem_->setInterval(1000);
    connect(contagem_, &QTimer::timeout, this, [this] {
        logica_.segundo();
        sincronize();
    });
    pisca_ = new QTimer(this);
    pisca_->setInterval(500);
    connect(pisca_, &QTimer::timeout, this, [this] {
        aceso_ = !aceso_;
        const QString cor = aceso_ ? QStringLiteral("color: maroon") : QStringLiteral("color: black");
        prompt_->setStyleSheet(cor);
        aviso_->setStyleSheet(cor);
    });
    if (logica_.contagem > 0) contagem_->start();
    pisca_->start();
    CentralizeForm(this);
    sincronize();
}

void TfrmFidelidade_Venda::sincronize() {
    const TelaFidelidadeVenda& l = logica_;
    pontos_->setText(l.pontos);
    nsu_->setText(l.nsu);
    prompt_->setText(l.prompt);
    if (cartaoEdit_->text() != l.cartaoDigitado) cartaoEdit_->setText(l.cartaoDigitado);
    cartaoEdit_->setReadOnly(l.cartaoSomenteLeitura);
    cancelar_->setText(l.botaoCancelar);
    cancelar_->setEnabled(l.cancelarHabilitado);
    aviso_->setText(l.aviso);
    aviso_->setVisible(!l.aviso.isEmpty());
    cartao_->setText(l.cartao);
    cliente_->setText(l.cliente);
    saldoAnterior_->setText(l.saldoAnterior);
    novoSaldo_->setText(l.novoSaldo);
    lpt_->setVisible(l.impressaoLPT);
    const bool primeira = l.pagina == TelaFidelidadeVenda::Pagina::PasseCartao;
    paginas_->setCurrentIndex(primeira ? 0 : 1);
    if (primeira) {
        if (!pisca_->isActive()) pisca_->start();
        cartaoEdit_->setFocus();
    } else {
        pisca_->stop();
    }
    if (l.contagem <= 0) contagem_->stop();
    if (l.fechado() && isVisible()) done(l.registrado() ? Accepted : Rejected);
}

bool TfrmFidelidade_Venda::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == cartaoEdit_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            logica_.tecla(k->key(), {});
            logica_.cartaoDigitado = cartaoEdit_->text();
            logica_.CartaoEnter();
            sincronize();
            return true;
        }
        logica_.cartaoDigitado = cartaoEdit_->text();
        logica_.tecla(k->key(), k->text());
        sincronize();
        if (logica_.fechado()) return true;
        // Only what a card number holds gets into the field.
        const QString t = k->text();
        if (!t.isEmpty() && !(t[0].isDigit() || (t[0].isLetter() && logica_.botaoCancelar.contains(QLatin1String("F10")))) &&
            k->key() != Qt::Key_Backspace)
            return true;
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmFidelidade_Venda::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4 && (evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return;
    logica_.tecla(evento->key(), evento->text());
    sincronize();
}

bool TfrmFidelidade_Venda::encerrado() const { return logica_.fechado(); }

void TfrmFidelidade_Venda::escape() {
    logica_.tecla(Qt::Key_Escape, {});
    sincronize();
}
