#include "payment/tef/frmtefdedicada_status.h"

#include "common/controles.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/painel_tef.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int Topo = 53;
constexpr int Esquerda = 170;

}  // namespace

TfrmTEFDedicada_Status::TfrmTEFDedicada_Status(StatusTEFDedicada& logica)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QString::fromLatin1(NomeForma));
    setStyleSheet(QStringLiteral("background: white;"));
    auto* layout = new QVBoxLayout(this);
    cabecalho_ = new QLabel(this);
    cabecalho_->setAutoFillBackground(true);
    operador_ = new QLabel(this);
    cliente_ = new QLabel(this);
    auto* titulo = new QLabel(QStringLiteral("SiTef - Transferência eletrônica de fundos"), this);
    layout->addWidget(cabecalho_);
    layout->addWidget(titulo);
    layout->addWidget(new QLabel(QStringLiteral("Operador"), this));
    layout->addWidget(operador_);
    layout->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    layout->addWidget(cliente_);
    resize(520, 190);
    move(Esquerda, Topo);
    logica_.aoMudar = [this] { atualize(); };
    atualize();
}

TfrmTEFDedicada_Status::~TfrmTEFDedicada_Status() { logica_.aoMudar = nullptr; }

void TfrmTEFDedicada_Status::atualize() {
    cabecalho_->setText(QStringLiteral("SiTef ") + configuracaoTEF().SITEF_EnderecoIP);
    // Dark blue while the window is active, silver otherwise.
    DefinaEstilo(cabecalho_, isActiveWindow() ? QStringLiteral("background: #000080; color: white;")
                                              : QStringLiteral("background: silver; color: black;"));
    operador_->setText(logica_.linhaOperador());
    cliente_->setText(logica_.linhaCliente());
}

void TfrmTEFDedicada_Status::keyPressEvent(QKeyEvent* evento) {
    if (!logica_.FormKeyDown(evento->key())) QWidget::keyPressEvent(evento);
}

void TfrmTEFDedicada_Status::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::ActivationChange) atualize();
    QWidget::changeEvent(evento);
}
