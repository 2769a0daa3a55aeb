#include "pumps/tanks/forms/frmvendas_medicaotanque.h"

#include "common/calendario.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/valores.h"
#include "pumps/tanks/forms/frmmedicaotanques_descarga.h"
#include "server/links/medidor/ligacao_medidor.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TfrmVendas_MedicaoTanque* g_instancia = nullptr;

QString corBarra(PainelTanque::Cor c) {
    switch (c) {
    case PainelTanque::Cor::Vermelho: return QStringLiteral("red");
    case PainelTanque::Cor::Amarelo: return QStringLiteral("yellow");
    case PainelTanque::Cor::Verde: break;
    }
    return QStringLiteral("rgb(0,255,64)");
}

}  // namespace

TfrmVendas_MedicaoTanque* TfrmVendas_MedicaoTanque::instancia() { return g_instancia; }

TfrmVendas_MedicaoTanque::TfrmVendas_MedicaoTanque(QWidget* pai) : QWidget(pai) {
    g_instancia = this;
    setObjectName(QStringLiteral("frmVendas_MedicaoTanque"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 1);
    l->setSpacing(1);
    auto* topo = new QHBoxLayout;
    auto* grade = new QGridLayout;
    grade->setSpacing(1);
    for (int i = 0; i < EstoqueTanquesTela::MaximoPaineis; ++i) {
        Painel p;
        p.quadro = new QWidget(this);
        p.quadro->setObjectName(QStringLiteral("pnTQ%1").arg(i + 1));
        p.quadro->setFixedSize(45, 65);
        auto* v = new QVBoxLayout(p.quadro);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        p.numero = new QLabel(p.quadro);
        p.numero->setAlignment(Qt::AlignCenter);
        p.numero->setCursor(Qt::PointingHandCursor);
        p.numero->installEventFilter(this);
        p.barra = new QProgressBar(p.quadro);
        p.barra->setOrientation(Qt::Vertical);
        p.barra->setTextVisible(false);
        p.barra->setFixedWidth(14);
        p.barra->installEventFilter(this);
        p.volume = new QLabel(p.quadro);
        p.volume->setAlignment(Qt::AlignCenter);
        p.volume->setStyleSheet(QStringLiteral("font-size: 8pt; font-weight: bold;"));
        p.hora = new QLabel(p.quadro);
        p.hora->setAlignment(Qt::AlignCenter);
        p.hora->setStyleSheet(QStringLiteral("font-size: 7pt;"));
        v->addWidget(p.numero);
        v->addWidget(p.barra, 1, Qt::AlignHCenter);
        v->addWidget(p.volume);
        v->addWidget(p.hora);
        p.quadro->hide();
        grade->addWidget(p.quadro, i / 5, i % 5);
        paineis_ << p;
    }
    topo->addLayout(grade);
    topo->addStretch(1);
    cbBusy_ = new QLabel(QStringLiteral("●"), this);
    cbBusy_->setToolTip(QStringLiteral("Processando"));
    cbBusy_->setStyleSheet(QStringLiteral("color: lime;"));
    cbBusy_->setVisible(false);
    topo->addWidget(cbBusy_, 0, Qt::AlignTop);
    l->addLayout(topo);
    pnSemConexao_ = new QLabel(this);
    pnSemConexao_->setObjectName(QStringLiteral("pnSemConexao"));
    pnSemConexao_->setWordWrap(true);
    pnSemConexao_->setStyleSheet(QStringLiteral("background: maroon; color: white; padding: 2px;"));
    pnSemConexao_->hide();
    l->addWidget(pnSemConexao_);
    // The deliveries are measured through the gauge: the button only where the strip reads it.
    if (EstoqueTanquesTela::fonteConfigurada() == EstoqueTanquesTela::Fonte::Medidor) {
        auto* descarga = new QPushButton(QString::fromUtf8("Monitoramento de descarga"), this);
        descarga->setObjectName(QStringLiteral("btnDescarga"));
        descarga->setFocusPolicy(Qt::NoFocus);
        connect(descarga, &QPushButton::clicked, this, [] { TfrmMedicaoTanques_Descarga::Execute(); });
        l->addWidget(descarga);
    }
    timer_ = new QTimer(this);
    timer_->setInterval(logica_.Intervalo);
    connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
    // The first refresh once the sales screen is up.
    QTimer::singleShot(5000, this, [this] {
        if (configMedidor().ExibirEstoqueSemLeitura) timer_->setInterval(180000);
        timer_->start();
        TimerTimer();
    });
}

TfrmVendas_MedicaoTanque::~TfrmVendas_MedicaoTanque() {
    if (g_instancia == this) g_instancia = nullptr;
}

void TfrmVendas_MedicaoTanque::TimerTimer() {
    if (ocupado_) return;
    const EstoqueTanquesTela::Fonte fonte = EstoqueTanquesTela::fonteConfigurada();
    if (fonte == EstoqueTanquesTela::Fonte::Nenhuma) return;
    timer_->stop();
    ocupado_ = true;
    cbBusy_->show();
    if (fonte == EstoqueTanquesTela::Fonte::Arquivo) {
        logica_.CarregueEstoqueTanquesLMC();
        logica_.Intervalo = 180000;
        fimAtualizacao();
        return;
    }
    const bool pediu = TfrmTCP_MedicaoTanques::UltimaMedicaoCadaTanqueDepois(
        this, [this](bool conectou, int resultado, const QStringList& linhas) {
            logica_.RecebaUltimaMedicao(conectou, resultado, linhas);
            fimAtualizacao();
        });
    if (!pediu) {
        // The link is busy with another command: the next tick asks again.
        logica_.Intervalo = 60000;
        fimAtualizacao();
    }
}

void TfrmVendas_MedicaoTanque::fimAtualizacao() {
    mostre();
    cbBusy_->hide();
    ocupado_ = false;
    timer_->setInterval(logica_.Intervalo);
    // After a lost connection the strip waits for a click on a tank number.
    if (!logica_.SemConexao) timer_->start();
}

void TfrmVendas_MedicaoTanque::mostre() {
    pnSemConexao_->setVisible(logica_.SemConexao);
    pnSemConexao_->setText(QString::fromUtf8("Sem conexão TCP com o medidor de tanques.\n") + logica_.MensagemSemConexao);
    for (int i = 0; i < paineis_.size(); ++i) {
        Painel& p = paineis_[i];
        if (i >= logica_.Paineis.size()) {
            p.quadro->hide();
            continue;
        }
        const PainelTanque& t = logica_.Paineis[i];
        p.numero->setText(QString::number(t.tanque));
        p.numero->setStyleSheet(t.medidor ? QStringLiteral("color: yellow; font-weight: bold;") : QStringLiteral("font-weight: bold;"));
        p.hora->setText(MinutosToHora(t.minutos).left(5));
        p.hora->setToolTip(DiaSerialToData(t.dia));
        p.volume->setText(ValorToTextoMilhar(0, t.volume));
        p.volume->setToolTip(QStringLiteral("Complemento = ") + ValorToTextoMilhar(0, t.complemento));
        const QString cor = corBarra(t.cor);
        p.volume->setStyleSheet(QStringLiteral("font-size: 8pt; font-weight: bold; color: %1;")
                                    .arg(t.cor == PainelTanque::Cor::Verde ? QStringLiteral("white") : cor));
        p.barra->setRange(0, int(std::min<int64_t>(t.maximo, 1 << 30)));
        p.barra->setValue(int(std::min<int64_t>(t.posicao, 1 << 30)));
        p.barra->setStyleSheet(QStringLiteral("QProgressBar { background: #404040; } QProgressBar::chunk { background: %1; }").arg(cor));
        p.quadro->show();
    }
}

void TfrmVendas_MedicaoTanque::ImprimaEstoqueDisponivel() {
    if (ocupado_) return;
    const QStringList linhas = logica_.LinhasEstoqueDisponivel();
    if (linhas.isEmpty()) return;
    TfrmShowMemo_ECF::MostreRelatorioLista(linhas, QStringLiteral("EstoqueDisponivel"), QString::fromUtf8("ESTOQUE DISPONÍVEL"),
                                           false);
}

bool TfrmVendas_MedicaoTanque::eventFilter(QObject* objeto, QEvent* evento) {
    for (const Painel& p : std::as_const(paineis_)) {
        if (objeto == p.numero && evento->type() == QEvent::MouseButtonRelease) {
            TimerTimer();
            return true;
        }
        if (objeto == p.barra && evento->type() == QEvent::MouseButtonDblClick) {
            ImprimaEstoqueDisponivel();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
