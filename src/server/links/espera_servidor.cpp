#include "server/links/espera_servidor.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/operador.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString textoEspera(const char* texto) { return QString::fromUtf8(texto); }

JanelaEsperaServidor* janelaEspera = nullptr;

QString linhaServerCON(int numero) {
    QStringList linhas;
    if (!CarregueArquivoTexto(encontreArquivo(frmMain().PastaDados, QStringLiteral("SERVER.CON")), linhas)) return {};
    return linhas.value(numero).trimmed();
}

void exibaEspera(const QString& reqDir, bool renove) {
    if (!janelaEspera) {
        janelaEspera = new JanelaEsperaServidor(reqDir);
    } else if (renove) {
        janelaEspera->espera.reqDir = reqDir;
        janelaEspera->atualize();
    }
    if (QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect r = tela->availableGeometry();
        janelaEspera->move(r.x() + (r.width() - janelaEspera->width()) / 2, r.y() + 60);
    }
    operador().exibaNaoModal(*janelaEspera, QStringLiteral("TfrmServer"));
}

}  // namespace

QString EsperaServidor::tempo() const {
    return QStringLiteral("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QChar(u'0'))
        .arg(segundos / 60 % 60, 2, 10, QChar(u'0'))
        .arg(segundos % 60, 2, 10, QChar(u'0'));
}

bool EsperaServidor::teclaEngolida(int tecla) { return tecla == Qt::Key_F4 || tecla == Qt::Key_Escape; }

QString PastaRequisicoesServerCON() {
    const QString pasta = linhaServerCON(0);
    return pasta.isEmpty() ? QString() : caminho(pasta, "REQ") + u'/';
}

QString EnderecoServidorWebServerCON() { return linhaServerCON(2); }

JanelaEsperaServidor::JanelaEsperaServidor(const QString& reqDir) : QWidget(nullptr) {
    espera.reqDir = reqDir;
    setObjectName(QStringLiteral("frmServer"));
    setWindowTitle(QStringLiteral("PEMU Server"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setFixedSize(554, 120);
    setStyleSheet(QStringLiteral("JanelaEsperaServidor { background: #800000; } QLabel { color: white; }"
                                 "QWidget#pnTopo { background: maroon; }"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 6);
    auto* topo = new QWidget(this);
    topo->setObjectName(QStringLiteral("pnTopo"));
    topo->setAttribute(Qt::WA_StyledBackground);
    auto* lt = new QHBoxLayout(topo);
    Bolota = new QLabel(topo);
    Bolota->setObjectName(QStringLiteral("Bolota"));
    Bolota->setFixedSize(16, 16);
    lAviso = new QLabel(textoEspera("  NÃO interrompa este processo!!!"), topo);
    lAviso->setObjectName(QStringLiteral("lAviso"));
    ElapsedTime = new QLabel(topo);
    ElapsedTime->setObjectName(QStringLiteral("ElapsedTime"));
    lt->addWidget(Bolota);
    lt->addWidget(lAviso, 1);
    lt->addWidget(ElapsedTime);
    l->addWidget(topo);
    lMensagem = new QLabel(textoEspera("Comunicando com o servidor de dados, aguarde..."), this);
    lMensagem->setObjectName(QStringLiteral("lMensagem"));
    lMensagem->setAlignment(Qt::AlignCenter);
    QFont f = lMensagem->font();
    f.setBold(true);
    lMensagem->setFont(f);
    l->addWidget(lMensagem);
    ReqDir = new QLabel(this);
    ReqDir->setObjectName(QStringLiteral("ReqDir"));
    ReqDir->setAlignment(Qt::AlignCenter);
    l->addWidget(ReqDir);
    segundo_ = new QTimer(this);
    connect(segundo_, &QTimer::timeout, this, [this] {
        espera.passeSegundo();
        atualize();
    });
    segundo_->start(1000);
    pisca_ = new QTimer(this);
    connect(pisca_, &QTimer::timeout, this, [this] {
        espera.pisque();
        atualize();
    });
    pisca_->start(200);
    atualize();
}

void JanelaEsperaServidor::keyPressEvent(QKeyEvent* evento) {
    if (EsperaServidor::teclaEngolida(evento->key())) {
        evento->accept();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void JanelaEsperaServidor::atualize() {
    ElapsedTime->setText(espera.tempo());
    ReqDir->setText(espera.reqDir);
    Bolota->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;")
                              .arg(espera.bolotaAmarela ? QStringLiteral("yellow") : QStringLiteral("maroon")));
}

void ExibaEsperaServidor() { exibaEspera(PastaRequisicoesServerCON(), false); }

void ExibaEsperaServidorComPasta() { exibaEspera(EnderecoServidorWebServerCON(), true); }

void FecheEsperaServidor() {
    if (!janelaEspera) return;
    janelaEspera->close();
    delete janelaEspera;
    janelaEspera = nullptr;
}

JanelaEsperaServidor* JanelaEsperaServidorAberta() { return janelaEspera; }
