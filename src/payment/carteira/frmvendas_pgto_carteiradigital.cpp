#include "payment/carteira/frmvendas_pgto_carteiradigital.h"

#include "common/caminhos.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/formularios.h"
#include "common/operador.h"
#include "common/rede.h"
#include "dfe/nfce/danfe_nfce.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

TfrmVendas_Pgto_CarteiraDigital::TfrmVendas_Pgto_CarteiraDigital(PagamentoCarteira& logica)
    : FormularioModal(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Carteira digital"));
    setFont(FonteArial(14));
    setMinimumSize(360, 420);
    auto* layout = new QVBoxLayout(this);
    paginas_ = new QStackedWidget(this);
    layout->addWidget(paginas_);

    auto* aguarde = new QWidget(paginas_);
    auto* layoutAguarde = new QVBoxLayout(aguarde);
    status_ = new QLabel(aguarde);
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    layoutAguarde->addWidget(status_);
    paginas_->addWidget(aguarde);

    auto* pagina = new QWidget(paginas_);
    auto* layoutQR = new QVBoxLayout(pagina);
    carrinho_ = new QLabel(pagina);
    carrinho_->setAlignment(Qt::AlignCenter);
    carrinho_->setFont(FonteArial(16, true));
    layoutQR->addWidget(carrinho_);
    qrCode_ = new QLabel(pagina);
    qrCode_->setAlignment(Qt::AlignCenter);
    qrCode_->setMinimumSize(260, 260);
    layoutQR->addWidget(qrCode_, 1);
    auto* dica = new QLabel(QStringLiteral("Faça a leitura do QR Code utilizando o aplicativo iti."), pagina);
    dica->setAlignment(Qt::AlignCenter);
    dica->setWordWrap(true);
    layoutQR->addWidget(dica);
    cancelar_ = new QPushButton(QStringLiteral("ESC - Cancelar"), pagina);
    layoutQR->addWidget(cancelar_);
    paginas_->addWidget(pagina);
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        logica_.btnCancelarClick();
        sincronize();
    });

    timer_ = new QTimer(this);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, [this] {
        timer_->stop();
        logica_.TimerTick();
        sincronize();
    });
    CentralizeForm(this);
}

void TfrmVendas_Pgto_CarteiraDigital::sincronize() {
    const bool qr = logica_.pagina() == PagamentoCarteira::Pagina::QRCode;
    paginas_->setCurrentIndex(qr ? 1 : 0);
    status_->setText(logica_.status());
    carrinho_->setText(logica_.carrinho());
    if (qr && qrCode_->pixmap().isNull()) qrCode_->setPixmap(QPixmap(logica_.arquivoQRCode()).scaled(260, 260));
    cancelar_->setEnabled(logica_.btnCancelarHabilitado());
    if (logica_.fechada()) {
        timer_->stop();
        if (isVisible()) done(logica_.resultado());
        return;
    }
    if (logica_.timerAtivo() && !timer_->isActive()) timer_->start();
}

void TfrmVendas_Pgto_CarteiraDigital::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    logica_.FormShow();
    sincronize();
}

void TfrmVendas_Pgto_CarteiraDigital::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_F4 && (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;
    FormularioModal::keyPressEvent(evento);
}

void TfrmVendas_Pgto_CarteiraDigital::escape() {
    logica_.btnCancelarClick();
    sincronize();
}

int PagueComCarteiraDigital(const PedidoCarteira& pedido) {
    QString nome, endereco, erro;
    ReturnNomeIPComputador(nome, endereco, erro);
    if (nome.isEmpty()) nome = ReturnNomeComputador();
    const QString pasta = caminho(frmMain().PastaPrograma, "DATA/TEMP");
    QDir().mkpath(pasta);
    PagamentoCarteira logica(pedido, endereco, caminho(pasta, QStringLiteral("Qrcode-") + nome + QStringLiteral(".bmp")),
                             [](const QString& texto, const QString& arquivo) {
                                 const QImage imagem = NFCe_ImagemQRCode(texto);
                                 return !imagem.isNull() && imagem.save(arquivo, "BMP");
                             });
    TfrmVendas_Pgto_CarteiraDigital tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmVendas_Pgto_CarteiraDigital::NomeForma));
    return logica.fechada() ? logica.resultado() : 3;
}
