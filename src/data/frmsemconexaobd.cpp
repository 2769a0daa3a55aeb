#include "data/frmsemconexaobd.h"

#include "common/desktop.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/parada.h"
#include "data/bd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

TfrmSemConexaoBD* g_tela = nullptr;

// The modal form the screen stays above: one an operation runs in (the payment), never a box that
// asks the operator something, which must stay readable and answerable.
QWidget* formaModalACobrir() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || qobject_cast<QMessageBox*>(modal) || modal->inherits("TfrmMyTimerDialog")) return nullptr;
    return modal;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, const char* cor, int pixels = 14) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color:%1; font-weight:bold; font-size:%2px;").arg(cor).arg(pixels));
    return l;
}

}  // namespace

TfrmSemConexaoBD* TfrmSemConexaoBD::instancia() { return g_tela; }

void TfrmSemConexaoBD::Mostrar() {
    if (g_tela) return;
    g_tela = new TfrmSemConexaoBD;
    g_tela->logica_.FormShow();
    g_tela->atualize();
    operador().exibaNaoModal(*g_tela, QString::fromLatin1(NomeForma));
}

TfrmSemConexaoBD::TfrmSemConexaoBD() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QString::fromLatin1(NomeForma));
    monte();
    timer_.setInterval(SemConexaoBD::IntervaloInicial);
    connect(&timer_, &QTimer::timeout, this, &TfrmSemConexaoBD::TimerTimer);
    setFocusPolicy(Qt::StrongFocus);
    logica_.aoTrazerParaFrente = [this] {
        fiqueAcimaDe(formaModalACobrir());
        raise();
        activateWindow();
    };
    qApp->installEventFilter(this);
}

TfrmSemConexaoBD::~TfrmSemConexaoBD() {
    qApp->removeEventFilter(this);
    if (g_tela == this) g_tela = nullptr;
}

bool TfrmSemConexaoBD::eventFilter(QObject* objeto, QEvent* evento) {
    // The widget that receives the key, not the window it passes through on its way.
    if (evento->type() == QEvent::KeyPress && qobject_cast<QWidget*>(objeto)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (logica_.FormKeyDown(tecla->key(), tecla->modifiers())) return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TfrmSemConexaoBD::monte() {
    setStyleSheet(QStringLiteral("TfrmSemConexaoBD { background: rgb(64,0,0); border: 8px solid maroon; }"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(64, 0, 0));
    setPalette(p);
    auto* externo = new QVBoxLayout(this);
    externo->setContentsMargins(8, 8, 8, 8);
    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel5"));
    painel->setStyleSheet(QStringLiteral("#Panel5 { background: black; }"));
    externo->addWidget(painel);
    auto* g = new QGridLayout(painel);
    int linha = 0;
    g->addWidget(rotulo(painel, "Label2", QStringLiteral("ATENÇÃO"), "yellow", 22), linha++, 0, 1, 2);
    g->addWidget(rotulo(painel, "Panel5Caption", QStringLiteral("CONEXÃO COM O BANCO DE DADOS PERDIDA!"), "white", 20),
                 linha++, 0, 1, 2);
    // What waits for the connection (a sale being closed), when something does.
    aviso_ = rotulo(painel, "AvisoOperacao", SemConexaoBD::AvisoOperacao(), "yellow", 16);
    aviso_->setVisible(!aviso_->text().isEmpty());
    g->addWidget(aviso_, linha++, 0, 1, 2);
    g->addWidget(rotulo(painel, "Label1", QStringLiteral("Tentativas de reconexão"), "white"), linha, 0);
    tentativas_ = rotulo(painel, "lTentativasReconexao", QStringLiteral("0"), "white");
    g->addWidget(tentativas_, linha++, 1);
    g->addWidget(rotulo(painel, "Label3", QStringLiteral("BANCO DE DADOS INACESSÍVEL EM:"), "white"), linha++, 0, 1, 2);
    caminho_ = rotulo(painel, "PathBanco", logica_.caminhoBanco(), "yellow");
    g->addWidget(caminho_, linha++, 0, 1, 2);
    g->addWidget(rotulo(painel, "Label4",
                        QStringLiteral("Tentativas de reconexão serão realizadas! Se o problema persistir, avise ao "
                                       "responsável pela manutenção dos computadores o ocorrido, pedindo para que "
                                       "verifique :"),
                        "white"),
                 linha++, 0, 1, 2);
    const struct { const char* numero; const char* nome; const char* texto; } itens[] = {
        {"Label5", "Label6",
         "Se o serviço do Gerenciador do Banco de Dados Firebird está ativo. Certifique-se que ele está configurado "
         "para reinicialização automática em caso de problemas (definição nos serviços do Windows)."},
        {"Label7", "Label8",
         "Se a porta TCP destinada para a comunicação com o banco de dados está liberada no firewall dos "
         "computadores da rede."},
        {"Label9", "Label10",
         "Se você está utilizando um banco de dados em rede, certifique-se que o computador onde o mesmo está "
         "localizado está ligado e acessível pela rede."},
    };
    int n = 1;
    for (const auto& item : itens) {
        g->addWidget(rotulo(painel, item.numero, QString::number(n++) + '.', "white"), linha, 0, Qt::AlignTop);
        g->addWidget(rotulo(painel, item.nome, QString::fromUtf8(item.texto), "silver"), linha++, 1);
    }
    status_ = rotulo(painel, "Status", logica_.status(), "white", 18);
    status_->setAlignment(Qt::AlignRight);
    g->addWidget(status_, linha++, 0, 1, 2);
    auto* rodape = new QLabel(painel);
    rodape->setObjectName(QStringLiteral("Label11"));
    rodape->setTextFormat(Qt::RichText);
    rodape->setWordWrap(true);
    rodape->setText(QStringLiteral("<span style='color:white'>Aguarde a reconexão ou tecle</span> "
                                   "<span style='color:yellow'>F10</span> <span style='color:white'>para "
                                   "forçar o fechamento imediato do sistema.</span>"));
    rodape->setStyleSheet(QStringLiteral("font-weight:bold; font-size:14px;"));
    g->addWidget(rodape, linha++, 0, 1, 2);
    g->setColumnStretch(1, 1);
    setFixedWidth(Largura);
    ajusteAltura();
}

// Each hint whole: the height is what the wrapped texts take at the screen's width.
void TfrmSemConexaoBD::ajusteAltura() {
    layout()->activate();
    const int altura = layout()->totalHeightForWidth(Largura);
    setMinimumHeight(altura);
    resize(Largura, altura);
}

void TfrmSemConexaoBD::fiqueAcimaDe(QWidget* modal) {
    // The window manager keeps a window above the one it is transient for: a modal form shown
    // before the screen would otherwise cover it.
    QWindow* janela = windowHandle();
    QWindow* acima = modal && modal != this ? modal->windowHandle() : nullptr;
    if (janela && janela->transientParent() != acima) janela->setTransientParent(acima);
    if (acima && isVisible()) raise();
}

bool TfrmSemConexaoBD::AguardeServidor(const QString& aviso, const QString& status) {
    TBD& bd = BD();
    EstadoMain& m = frmMain();
    DefinaAvisoOperacao(aviso);
    Mostrar();
    QElapsedTimer desde;
    desde.start();
    bool voltou = false;
    while (!ParadaSolicitada()) {
        if (TfrmSemConexaoBD* tela = instancia()) tela->fiqueAcimaDe(formaModalACobrir());
        m.MostrarStatus(status.arg(desde.elapsed() / 1000));
        if (!bd.ServidorPerdido() && bd.FB_ConexaoSERVERAtiva(false)) {
            voltou = true;
            break;
        }
        AguardeMilissegundos(250);
    }
    DefinaAvisoOperacao({});
    if (TfrmSemConexaoBD* tela = instancia()) tela->fiqueAcimaDe(nullptr);
    return voltou;
}

void TfrmSemConexaoBD::DefinaAvisoOperacao(const QString& aviso) {
    SemConexaoBD::DefinaAvisoOperacao(aviso);
    TfrmSemConexaoBD* tela = instancia();
    if (!tela || !tela->aviso_) return;
    tela->aviso_->setText(aviso);
    tela->aviso_->setVisible(!aviso.isEmpty());
    const QPoint centro = tela->geometry().center();
    tela->setMinimumHeight(0);
    tela->ajusteAltura();
    if (!tela->isVisible()) return;
    tela->move(centro - tela->rect().center());
    tela->repaint();
}

void TfrmSemConexaoBD::atualize() {
    tentativas_->setText(QString::number(logica_.tentativas()));
    caminho_->setText(logica_.caminhoBanco());
    const char* cor = "white";
    switch (logica_.corStatus()) {
    case SemConexaoBD::CorStatus::Lima: cor = "lime"; break;
    case SemConexaoBD::CorStatus::Amarelo: cor = "yellow"; break;
    default: break;
    }
    status_->setText(logica_.status());
    status_->setStyleSheet(QStringLiteral("color:%1; font-weight:bold; font-size:18px;").arg(cor));
}

void TfrmSemConexaoBD::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // Centred on the main window where there is one, else on the screen; whole on the screen
    // either way (the window active during the start may be a small box near a corner).
    const QWidget* principal = QApplication::activeWindow();
    const QRect tela = screen() ? screen()->availableGeometry() : QRect();
    const QRect area = principal && principal != this ? principal->frameGeometry() : tela;
    if (area.isValid()) move(area.center() - rect().center());
    if (tela.isValid()) {
        const QRect quadro = frameGeometry();
        const int x = std::clamp(quadro.left(), tela.left(), std::max(tela.left(), tela.right() + 1 - quadro.width()));
        const int y = std::clamp(quadro.top(), tela.top(), std::max(tela.top(), tela.bottom() + 1 - quadro.height()));
        move(pos() + QPoint(x - quadro.left(), y - quadro.top()));
    }
    // Above a modal form shown before it, and the keyboard comes here, F10 above all.
    fiqueAcimaDe(formaModalACobrir());
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    if (!timer_.isActive()) timer_.start();
}

void TfrmSemConexaoBD::TimerTimer() {
    timer_.stop();
    if (!logica_.TimerTimer()) {
        FormClose();
        return;
    }
    atualize();
    if (!logica_.visivel()) hide();
    timer_.start(logica_.intervalo());
}

void TfrmSemConexaoBD::keyPressEvent(QKeyEvent* evento) {
    // The application's filter saw the key first; what reaches here is no key of the screen.
    QWidget::keyPressEvent(evento);
}

void TfrmSemConexaoBD::closeEvent(QCloseEvent* evento) {
    // Only the screen itself closes it, once the connection is back, or the program's end.
    if (!fechando_ && logica_.visivel() && !QApplication::closingDown()) {
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

void TfrmSemConexaoBD::FormClose() {
    fechando_ = true;
    timer_.stop();
    if (g_tela == this) g_tela = nullptr;
    close();
    deleteLater();
}
