#include "pumps/forms/frmqevo_impressaoautomaticacupom.h"

#include "common/mensagens.h"
#include "common/operador.h"
#include "pumps/forms/frmautomacao_barrastatus.h"

#include <QApplication>
#include <QFrame>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPointer<TfrmQEVO_ImpressaoAutomaticaCupom> g_stripImpressaoAutomatica;

// Alt+F4 and Ctrl+F4 close neither window.
bool teclaFechamentoImpressao(const QKeyEvent* k) {
    return k->key() == Qt::Key_F4 && (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
}

}  // namespace

TfrmQEVO_ImpressaoAutomaticaCupom_Info::TfrmQEVO_ImpressaoAutomaticaCupom_Info(QWidget* pai) : QDialog(pai) {
    setObjectName(QStringLiteral("TfrmQEVO_ImpressaoAutomaticaCupom_Info"));
    setWindowTitle(QStringLiteral("Info"));
    auto* l = new QHBoxLayout(this);
    auto* imagem = new QLabel(this);
    imagem->setObjectName(QStringLiteral("Image1"));
    imagem->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    l->addWidget(imagem, 0, Qt::AlignTop);
    msg_ = new QLabel(this);
    msg_->setObjectName(QStringLiteral("Msg"));
    msg_->setWordWrap(true);
    msg_->setMinimumWidth(360);
    l->addWidget(msg_, 1);
}

void TfrmQEVO_ImpressaoAutomaticaCupom_Info::closeEvent(QCloseEvent* evento) { evento->ignore(); }

void TfrmQEVO_ImpressaoAutomaticaCupom_Info::keyPressEvent(QKeyEvent* evento) {
    // Nothing of the keyboard closes the notice: it goes with its coupon.
    if (teclaFechamentoImpressao(evento) || evento->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(evento);
}

TfrmQEVO_ImpressaoAutomaticaCupom::TfrmQEVO_ImpressaoAutomaticaCupom(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Imprimindo cupom fiscal"));
    auto* l = new QHBoxLayout(this);
    const QPixmap icone = style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(24, 24);
    imp1_ = new QLabel(this);
    imp1_->setObjectName(QStringLiteral("Imp1"));
    imp1_->setPixmap(icone);
    imp1_->setToolTip(QStringLiteral("Impressão automática de cupons (ESC para finalizar)"));
    imp2_ = new QLabel(this);
    imp2_->setObjectName(QStringLiteral("Imp2"));
    imp2_->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(24, 24));
    imp2_->setToolTip(QStringLiteral("Impressão automática de cupons ativada"));
    tempo_ = new QLabel(this);
    tempo_->setObjectName(QStringLiteral("Tempo"));
    tempo_->setMinimumWidth(tempo_->fontMetrics().horizontalAdvance(QStringLiteral("Processando...")) + 8);
    pendentes_ = new QLabel(this);
    pendentes_->setObjectName(QStringLiteral("Pendentes"));
    papel_ = new QLabel(this);
    papel_->setObjectName(QStringLiteral("Papel"));
    papel_->setWordWrap(true);
    papel_->setStyleSheet(QStringLiteral("color: red"));
    btnSelect_ = new QPushButton(QStringLiteral("(ESC) Retornar"), this);
    btnSelect_->setObjectName(QStringLiteral("btnSelect"));
    l->addWidget(imp1_);
    l->addWidget(imp2_);
    l->addWidget(tempo_);
    l->addWidget(pendentes_);
    l->addWidget(papel_, 1);
    l->addSpacing(30);
    l->addWidget(btnSelect_);
    l->setContentsMargins(6, 4, 4, 4);
    connect(btnSelect_, &QPushButton::clicked, this, &TfrmQEVO_ImpressaoAutomaticaCupom::reject);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TfrmQEVO_ImpressaoAutomaticaCupom::tique);
    logica_.aoMudar = [this] { atualize(); };
    logica_.aoAviso = [this](const QString& texto) {
        if (texto.isEmpty()) {
            if (aviso_) aviso_->hide();
            delete aviso_;
            aviso_ = nullptr;
            return;
        }
        if (!aviso_) aviso_ = new TfrmQEVO_ImpressaoAutomaticaCupom_Info(this);
        aviso_->Msg()->setText(QString(texto).replace('\r', '\n'));
        aviso_->adjustSize();
        aviso_->show();
        aviso_->repaint();
    };
    g_stripImpressaoAutomatica = this;
    atualize();
}

TfrmQEVO_ImpressaoAutomaticaCupom::~TfrmQEVO_ImpressaoAutomaticaCupom() = default;

bool TfrmQEVO_ImpressaoAutomaticaCupom::Aberta() { return !g_stripImpressaoAutomatica.isNull(); }

void TfrmQEVO_ImpressaoAutomaticaCupom::atualize() {
    imp1_->setVisible(logica_.Icone1);
    imp2_->setVisible(!logica_.Icone1);
    tempo_->setText(logica_.Tempo);
    pendentes_->setText(logica_.Pendentes);
    papel_->setText(logica_.Papel);
    if (!logica_.TimerAtivo) timer_->stop();
    repaint();
}

void TfrmQEVO_ImpressaoAutomaticaCupom::tique() {
    timer_->stop();
    logica_.TimerTimer();
    if (logica_.TimerAtivo) timer_->start();
}

void TfrmQEVO_ImpressaoAutomaticaCupom::reject() {
    // Never while a pass runs.
    if (!logica_.Retorne()) return;
    fechando_ = true;
    QDialog::reject();
    fechando_ = false;
}

void TfrmQEVO_ImpressaoAutomaticaCupom::keyPressEvent(QKeyEvent* evento) {
    if (teclaFechamentoImpressao(evento)) return;
    QDialog::keyPressEvent(evento);
}

void TfrmQEVO_ImpressaoAutomaticaCupom::closeEvent(QCloseEvent* evento) {
    // The window manager's close (Alt+F4) is swallowed too: ESC and the button end the strip.
    if (fechando_)
        QDialog::closeEvent(evento);
    else
        evento->ignore();
}

void TfrmQEVO_ImpressaoAutomaticaCupom::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!lista_) return;
    // Just under the list, as wide; kept on the screen.
    const QPoint canto = lista_->mapToGlobal(QPoint(0, lista_->height() + 7));
    const QRect tela = (lista_->screen() ? lista_->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const int altura = std::max(sizeHint().height(), 40);
    const int topo = std::min(canto.y(), tela.bottom() - altura);
    setGeometry(canto.x(), std::max(tela.top(), topo), std::min(lista_->width(), tela.width()), altura);
}

void TfrmQEVO_ImpressaoAutomaticaCupom::Execute(QWidget* lista) {
    TfrmQEVO_ImpressaoAutomaticaCupom strip(lista ? lista->window() : nullptr);
    strip.lista_ = lista;
    strip.setWindowFlag(Qt::WindowStaysOnTopHint);
    TfrmAutomacao_BarraStatus* barra = nullptr;
    if (lista)
        for (QFrame* f : lista->window()->findChildren<QFrame*>())
            if (auto* b = dynamic_cast<TfrmAutomacao_BarraStatus*>(f)) barra = b;
    QPointer<TfrmAutomacao_BarraStatus> guarda(barra);
    strip.logica().TimerBarra = [guarda](bool ligado) {
        if (guarda) guarda->ligueTimer(ligado);
    };
    strip.timer_->start();
    operador().exibaModal(strip, QLatin1String(NomeForma));
    strip.timer_->stop();
}

void TfrmQEVO_ImpressaoAutomaticaCupom::Inicie(QWidget* lista, bool listaComFoco, bool linhaSelecionada) {
    bool pendentesAberta = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("TfrmQEVO_ListaAbastecimentos_Pendentes"))
            pendentesAberta = true;
    switch (VerifiqueInicioImpressao(listaComFoco, linhaSelecionada, Aberta(), pendentesAberta)) {
    case InicioImpressao::Abrir:
        Execute(lista);
        break;
    case InicioImpressao::SemDinheiro:
        MostreMensagem(QStringLiteral("ATENÇÃO\rA forma de pagamento \"DINHEIRO\" para impressão automática de cupons "
                                      "fiscais não foi encontrada!\r\rImpressão automática desabilitada!"));
        break;
    case InicioImpressao::Nenhum:
        break;
    }
}
