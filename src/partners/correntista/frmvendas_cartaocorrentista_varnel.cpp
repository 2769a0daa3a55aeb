#include "partners/correntista/frmvendas_cartaocorrentista_varnel.h"

#include "partners/correntista/tela_correntista.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmVendas_CartaoCorrentista_Varnel::TfrmVendas_CartaoCorrentista_Varnel(TelaCorrentista& logica, QWidget* pai)
    : QDialog(pai), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("   Operação correntista Varnel"));
    // Above the payment screen, which stays on top.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(640, 420);
    auto* raiz = new QVBoxLayout(this);
    titulo_ = new QLabel(this);
    titulo_->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    valor_ = new QLabel(this);
    valor_->setStyleSheet(QStringLiteral("font-size: 16pt;"));
    auto* topo = new QHBoxLayout;
    topo->addWidget(titulo_, 1);
    topo->addWidget(valor_);
    raiz->addLayout(topo);
    auto* campos = new QFormLayout;
    const auto campo = [this](bool somenteLeitura) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(somenteLeitura);
        return e;
    };
    cliente_ = campo(false);
    documento_ = campo(true);
    endereco_ = campo(true);
    numero_ = campo(logica_.modo() != TelaCorrentista::ModoRequisicao);
    numero_->setObjectName(QStringLiteral("edtNumeroCartao"));
    placa_ = campo(false);
    placa_->setObjectName(QStringLiteral("edtPlaca"));
    placa_->setInputMask(QStringLiteral("AAA-9N99;_"));
    odometro_ = campo(false);
    odometro_->setObjectName(QStringLiteral("edtOdometro"));
    autorizacao_ = campo(true);
    requisicao_ = campo(false);
    requisicao_->setObjectName(QStringLiteral("edtRequisicao"));
    rotuloNumero_ = new QLabel(this);
    rotuloDocumento_ = new QLabel(this);
    campos->addRow(QStringLiteral("Cliente"), cliente_);
    campos->addRow(rotuloDocumento_, documento_);
    campos->addRow(QStringLiteral("Endereço"), endereco_);
    const bool consultaRequisicao = logica_.modo() == TelaCorrentista::ModoConsultaRequisicao;
    if (consultaRequisicao) {
        campos->addRow(QStringLiteral("Número da requisição"), requisicao_);
        numero_->hide();
        placa_->hide();
        odometro_->hide();
        autorizacao_->hide();
    } else {
        campos->addRow(rotuloNumero_, numero_);
        campos->addRow(QStringLiteral("Placa"), placa_);
        campos->addRow(QStringLiteral("Odômetro"), odometro_);
        campos->addRow(QStringLiteral("Autorização"), autorizacao_);
        requisicao_->hide();
    }
    raiz->addLayout(campos);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setMinimumHeight(60);
    status_->setAlignment(Qt::AlignCenter);
    raiz->addWidget(status_);
    auto* botoes = new QHBoxLayout;
    consultar_ = new QPushButton(QStringLiteral("F3 - Consultar"), this);
    retornar_ = new QPushButton(QStringLiteral("ESC - Retornar"), this);
    finalizar_ = new QPushButton(QStringLiteral("F4 - Finalizar"), this);
    consultar_->setVisible(consultaRequisicao);
    botoes->addWidget(consultar_);
    botoes->addStretch();
    botoes->addWidget(retornar_);
    botoes->addWidget(finalizar_);
    raiz->addLayout(botoes);
    for (QPushButton* b : {consultar_, retornar_, finalizar_}) b->setFocusPolicy(Qt::NoFocus);
    connect(retornar_, &QPushButton::clicked, this, [this] { FormKeyDown(Qt::Key_Escape, {}); });
    connect(finalizar_, &QPushButton::clicked, this, [this] { FormKeyDown(Qt::Key_F4, {}); });
    connect(consultar_, &QPushButton::clicked, this, [this] { FormKeyDown(Qt::Key_F3, {}); });
    logica_.aoMudar = [this] { mostre(); };
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(TelaCorrentista::IntervaloTimerMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        leiaCampos();
        logica_.TimerInicializeTransacaoTimer();
        sincronize();
    });
}

TfrmVendas_CartaoCorrentista_Varnel::~TfrmVendas_CartaoCorrentista_Varnel() { logica_.aoMudar = nullptr; }

void TfrmVendas_CartaoCorrentista_Varnel::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (mostrada_) return;
    mostrada_ = true;
    placa_->setText(logica_.Placa);
    odometro_->setText(logica_.Odometro);
    if (!logica_.FormShow()) {
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
        return;
    }
    if (logica_.timerArmado()) timer_->start();
    sincronize();
}

void TfrmVendas_CartaoCorrentista_Varnel::leiaCampos() {
    logica_.Placa = placa_->text().remove(u'_');
    logica_.Odometro = odometro_->text();
    logica_.Requisicao = logica_.modo() == TelaCorrentista::ModoRequisicao ? numero_->text() : requisicao_->text();
}

void TfrmVendas_CartaoCorrentista_Varnel::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    leiaCampos();
    logica_.FormKeyDown(tecla, modificadores);
    sincronize();
}

void TfrmVendas_CartaoCorrentista_Varnel::keyPressEvent(QKeyEvent* evento) {
    const int tecla = evento->key();
    if (tecla == Qt::Key_F3 || tecla == Qt::Key_F4 || tecla == Qt::Key_Escape) {
        FormKeyDown(tecla, evento->modifiers());
        return;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        if (cliente_->hasFocus() && !cliente_->text().trimmed().isEmpty()) {
            logica_.IdentifiqueCorrentista(cliente_->text());
            sincronize();
        } else if (placa_->hasFocus()) {
            odometro_->setFocus();
        } else {
            placa_->setFocus();
        }
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmVendas_CartaoCorrentista_Varnel::sincronize() {
    mostre();
    const TelaCorrentista& l = logica_;
    if (const QString foco = l.focoPedido(); !foco.isEmpty())
        if (auto* w = findChild<QLineEdit*>(foco)) w->setFocus();
    if (l.resultado() == 1) accept();
    else if (l.resultado() == 2) reject();
}

void TfrmVendas_CartaoCorrentista_Varnel::mostre() {
    const TelaCorrentista& l = logica_;
    titulo_->setText(l.titulo());
    valor_->setText(l.valorOperacao());
    rotuloNumero_->setText(l.rotuloNumero());
    rotuloDocumento_->setText(l.RotuloDocumento());
    if (!cliente_->hasFocus() || !l.Cliente().isEmpty()) cliente_->setText(l.Cliente());
    documento_->setText(l.Documento());
    endereco_->setText(l.Endereco());
    if (l.modo() != TelaCorrentista::ModoRequisicao) numero_->setText(l.NumeroCartao());
    autorizacao_->setText(l.CodigoAutorizacao());
    status_->setText(l.status());
    status_->setStyleSheet(l.statusErro() ? QStringLiteral("color: white; background: maroon; font-weight: bold;")
                                          : QStringLiteral("color: white; background: green; font-weight: bold;"));
    finalizar_->setVisible(l.f4Visivel());
    finalizar_->setEnabled(l.f4Habilitado());
    status_->repaint();
}
