#include "server/links/comm_janela.h"

#include "common/operador.h"
#include "server/links/comm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

JanelaCOMM::JanelaCOMM(TCOMM& comm) : QWidget(nullptr), comm_(comm) {
    setObjectName(QStringLiteral("COMM"));
    setWindowTitle(QStringLiteral("  PEMUPDV -  Protocolo COMM"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setFixedSize(476, 167);
    setStyleSheet(QStringLiteral("JanelaCOMM { background: #008000; border: 2px solid #004000; }"
                                 "QLabel { color: white; }"
                                 "QProgressBar { background: #008000; border: 1px solid #004000; }"
                                 "QProgressBar::chunk { background: maroon; }"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 6, 8, 6);
    l->setSpacing(2);
    const auto rotulo = [&](const char* nome) {
        auto* r = new QLabel(this);
        r->setObjectName(QString::fromLatin1(nome));
        r->setAlignment(Qt::AlignCenter);
        l->addWidget(r);
        return r;
    };
    lProcesso = rotulo("lProcesso");
    MSG = rotulo("MSG");
    QFont f = MSG->font();
    f.setBold(true);
    MSG->setFont(f);
    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setRange(0, 100);
    Barra->setTextVisible(false);
    Barra->setFixedHeight(12);
    l->addWidget(Barra);
    MSGServer = rotulo("MSGServer");
    Atividade = rotulo("Atividade");
    NomeServidor = rotulo("NomeServidor");
    lTimeOut = rotulo("lTimeOut");
    comm_.aoMudarJanela = [this] { atualize(); };
    atualize();
}

void JanelaCOMM::atualize() {
    const EstadoJanelaCOMM& e = comm_.janela();
    MSG->setText(e.mensagem);
    MSGServer->setText(e.mensagemServidor);
    Atividade->setText(e.atividade);
    lProcesso->setText(e.processo);
    NomeServidor->setText(e.nomeServidor);
    lTimeOut->setText(e.tempo);
    Barra->setValue(e.barra);
    if (e.visivel && !isVisible()) {
        if (QScreen* tela = QGuiApplication::primaryScreen()) {
            const QRect r = tela->availableGeometry();
            move(r.x() + (r.width() - width()) / 2, r.y() + 100);
        }
        operador().exibaNaoModal(*this, QStringLiteral("TCOMM"));
    } else if (!e.visivel && isVisible()) {
        hide();
    }
    if (isVisible()) repaint();
}

void InstaleJanelaCOMM(TCOMM& comm) {
    static JanelaCOMM* janela = nullptr;
    if (!janela) janela = new JanelaCOMM(comm);
}
