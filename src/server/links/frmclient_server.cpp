#include "server/links/frmclient_server.h"
#include "server/links/janela_espera_link.h"

#include "common/mensagens.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {

TfrmClient_Server* g_frmClientServer = nullptr;

}  // namespace

TfrmClient_Server::TfrmClient_Server() : QWidget(nullptr) {
    setWindowTitle(QStringLiteral("Client/Server BD connection"));
    // Flags before the first show: changing them later hides the window.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TfrmClient_Server"));
    setStyleSheet(QStringLiteral("#TfrmClient_Server { background: black; } #fundo { background: white; }"));
    setMinimumSize(632, 153);

    auto* topo = new QWidget(this);
    topo->setStyleSheet(QStringLiteral("background: black; color: white;"));
    auto* linhaTopo = new QHBoxLayout(topo);
    linhaTopo->setContentsMargins(8, 2, 8, 2);
    Label1 = new QLabel(QStringLiteral("Pemu Sistemas"), topo);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->installEventFilter(this);
    lProcessando = new QLabel(QStringLiteral("Processando, aguarde..."), topo);
    linhaTopo->addWidget(Label1);
    linhaTopo->addStretch();
    linhaTopo->addWidget(lProcessando);

    auto* fundo = new QWidget(this);
    fundo->setObjectName(QStringLiteral("fundo"));
    fundo->setAttribute(Qt::WA_StyledBackground);
    auto* centro = new QVBoxLayout(fundo);
    MSG = new QLabel(fundo);
    MSG->setAlignment(Qt::AlignCenter);
    MSG->setWordWrap(true);
    MSG->setStyleSheet(QStringLiteral("color: black;"));
    Barra = new QProgressBar(fundo);
    Barra->setTextVisible(false);
    Barra->setRange(0, 100);
    Barra->setMaximumHeight(14);
    centro->addWidget(MSG, 1);
    centro->addWidget(Barra);

    // The black panels along the edges are the window's own background around the white centre.
    auto* moldura = new QVBoxLayout(this);
    moldura->setContentsMargins(6, 0, 6, 6);
    moldura->setSpacing(0);
    moldura->addWidget(topo);
    moldura->addWidget(fundo, 1);

    aoMudarProgresso(0, QColor(Qt::red));
    link_.aoMudarMensagem = [this](const QString& texto, bool visivel) { aoMudarMensagem(texto, visivel); };
    link_.aoMudarProgresso = [this](int valor, const QColor& cor) { aoMudarProgresso(valor, cor); };
    resize(632, 153);
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

TfrmClient_Server::~TfrmClient_Server() {
    if (g_frmClientServer == this) g_frmClientServer = nullptr;
}

TfrmClient_Server* TfrmClient_Server::instancia() { return g_frmClientServer; }

TfrmClient_Server& TfrmClient_Server::garantaFormulario() {
    if (!g_frmClientServer) {
        g_frmClientServer = new TfrmClient_Server();
        // What showing the window first does: the alive row at once, then every 30 seconds.
        g_frmClientServer->link_.inicie();
    }
    return *g_frmClientServer;
}

TfrmClient_Server& TfrmClient_Server::CrieFormulario() {
    TfrmClient_Server& f = garantaFormulario();
    f.show();
    return f;
}

void TfrmClient_Server::FecheFormulario() {
    // Freed later: a wait of its own may be running under this call.
    if (TfrmClient_Server* f = g_frmClientServer) f->close();
}

void TfrmClient_Server::closeEvent(QCloseEvent* evento) {
    if (g_frmClientServer == this) g_frmClientServer = nullptr;
    link_.pare();
    QWidget::closeEvent(evento);
}

bool TfrmClient_Server::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Label1 && evento->type() == QEvent::MouseButtonRelease) {
        Label1Click();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TfrmClient_Server::Label1Click() {
    MostreInformacao(link_.ServidorOnLine() ? QStringLiteral("Server is ON-LINE") : QStringLiteral("Server is OFF-LINE"));
}

void TfrmClient_Server::aoMudarMensagem(const QString& texto, bool visivel) {
    MSG->setText(texto);
    if (!visivel) {
        hide();
        return;
    }
    show();
    raise();
    // Callers keep working on the main thread right after: paint now.
    repaint();
}

void TfrmClient_Server::aoMudarProgresso(int valor, const QColor& cor) {
    corBarra_ = cor;
    Barra->setValue(valor);
    Barra->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; background: white; } "
                                        "QProgressBar::chunk { background: %1; }")
                             .arg(cor.name()));
}

QString TfrmClient_Server::textoMensagem() const { return MSG->text(); }
QColor TfrmClient_Server::corBarra() const { return corBarra_; }

void TfrmClient_Server::InstaleJanelaEspera() {
    JanelaEsperaLink& janela = janelaEsperaLink();
    janela.MostreMensagem = &TfrmClient_Server::MostreMensagem;
    janela.MostreProgresso = &TfrmClient_Server::MostreProgresso;
    janela.Feche = &TfrmClient_Server::FecheFormulario;
}

void TfrmClient_Server::MostreMensagem(const QString& texto) { garantaFormulario().link_.MostreMensagem(texto); }
void TfrmClient_Server::MostreProgresso(int valor) { garantaFormulario().link_.MostreProgresso(valor); }

bool TfrmClient_Server::EnvieComando(const QString& comando, int esperaSegundos, QString& resposta, bool silencioso) {
    return garantaFormulario().link_.EnvieComando(comando, esperaSegundos, resposta, silencioso);
}

bool TfrmClient_Server::ServidorOnLine() { return garantaFormulario().link_.ServidorOnLine(); }
void TfrmClient_Server::SoliciteAtualizacaoInternet() { garantaFormulario().link_.SoliciteAtualizacaoInternet(); }
void TfrmClient_Server::SoliciteAtualizacaoSAT() { garantaFormulario().link_.SoliciteAtualizacaoSAT(); }
void TfrmClient_Server::SoliciteFlushStandAlone() { garantaFormulario().link_.SoliciteFlushStandAlone(); }
