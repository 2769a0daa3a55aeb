#include "pdvserver/arquivo/frmbde_main.h"

#include "common/estado.h"
#include "data/servidor_arquivo/cliente_arquivo.h"
#include "data/servidor_arquivo/requisicao_arquivo.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QPointer<TfrmBDE_Main> g_formaServidor;

const char* const ColunasAtendimento[] = {"Data", "Hora", " Identificação da requisição", "PDV",
                                          " Número de série ECF", " Estação origem", " Tempo", " Resultado"};
}  // namespace

TfrmBDE_Main::TfrmBDE_Main(QWidget* pai) : QWidget(pai) {
    setObjectName(QString::fromLatin1(NomeForma));
    auto* topo = new QGridLayout;
    const auto rotulo = [&](const QString& texto, int linha) {
        topo->addWidget(new QLabel(texto, this), linha, 0);
        auto* valor = new QLabel(this);
        topo->addWidget(valor, linha, 1);
        return valor;
    };
    lServidor_ = rotulo(QStringLiteral("Servidor :"), 0);
    lInicio_ = rotulo(QStringLiteral("Serviço iniciado em"), 1);
    lAtendidas_ = rotulo(QStringLiteral("Requisições atendidas :"), 2);
    auto* local = new QLabel(QStringLiteral("Local de atendimento :"), this);
    local->installEventFilter(this);
    local->setObjectName(QStringLiteral("lLocalTitulo"));
    topo->addWidget(local, 3, 0);
    lLocal_ = new QLabel(this);
    topo->addWidget(lLocal_, 3, 1);
    lUltima_ = rotulo(QStringLiteral("Última requisição atendida :"), 4);
    topo->setColumnStretch(1, 1);

    lProcessando_ = new QLabel(QStringLiteral("PROCESSANDO"), this);
    lProcessando_->setAlignment(Qt::AlignCenter);
    lProcessando_->setStyleSheet(QStringLiteral("background: maroon; color: white; font-weight: bold;"));
    lProcessando_->hide();

    grade_ = new QTableWidget(0, 8, this);
    QStringList titulos;
    for (const char* c : ColunasAtendimento) titulos << QString::fromUtf8(c);
    grade_->setHorizontalHeaderLabels(titulos);
    grade_->verticalHeader()->hide();
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grade_->horizontalHeader()->setStretchLastSection(true);

    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(topo);
    coluna->addWidget(lProcessando_);
    coluna->addWidget(new QLabel(QStringLiteral("Últimos atendimentos realizados"), this));
    coluna->addWidget(grade_, 1);

    connect(&servidor_, &ServidorArquivoPDV::processando, lProcessando_, &QWidget::setVisible);
    connect(&servidor_, &ServidorArquivoPDV::atendimentoRegistrado, this, &TfrmBDE_Main::atualize);
    connect(&servidor_, &ServidorArquivoPDV::desligamentoPedido, this, &TfrmBDE_Main::desligamentoPedido);
}

TfrmBDE_Main::~TfrmBDE_Main() { servidor_.PareServidor(); }

TfrmBDE_Main* TfrmBDE_Main::instancia() { return g_formaServidor.data(); }

TfrmBDE_Main* TfrmBDE_Main::InicieServidor(QWidget* area) {
    if (g_formaServidor) return g_formaServidor.data();
    auto* forma = new TfrmBDE_Main(area);
    if (!forma->servidor_.InicieServidor()) {
        delete forma;
        return nullptr;
    }
    const EstadoMain& e = frmMain();
    forma->lServidor_->setText(e.NomeMaquina);
    forma->lInicio_->setText(forma->servidor_.DataInicio() + QStringLiteral(" às ") + forma->servidor_.HoraInicio());
    forma->lLocal_->setText(PastaRequisicoesServidor());
    if (area && area->layout()) area->layout()->addWidget(forma);
    forma->show();
    forma->raise();
    g_formaServidor = forma;
    // The first scan and the watch once the window is up.
    QTimer::singleShot(100, forma, [forma] {
        forma->servidor_.AtendaRequisicoes();
        forma->servidor_.InicieMonitoramento();
        if (QWidget* janela = forma->window(); janela && janela != forma) janela->showMinimized();
    });
    return forma;
}

void TfrmBDE_Main::atualize() {
    lAtendidas_->setText(QString::number(servidor_.RequisicoesAtendidas()));
    lUltima_->setText(servidor_.UltimaRequisicao());
    const QList<LinhaAtendimento>& linhas = servidor_.Atendimentos();
    grade_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaAtendimento& l = linhas[i];
        const QString celulas[] = {l.data, l.hora, l.requisicao, l.pdv, l.serieECF, l.estacao, l.tempo, l.resultado};
        for (int c = 0; c < 8; ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            if (c == 7 && l.identificada) item->setForeground(l.corResultado());
            grade_->setItem(i, c, item);
        }
    }
}

void TfrmBDE_Main::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4 && (evento->modifiers() & Qt::AltModifier)) return;
    if (evento->key() == Qt::Key_Escape) {
        if (QWidget* janela = window()) janela->showMinimized();
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool TfrmBDE_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonRelease && objeto->objectName() == u"lLocalTitulo") {
        if (QWidget* janela = window(); janela && janela->windowFlags() & Qt::WindowStaysOnTopHint) {
            janela->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            janela->show();
        }
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

bool TfrmBDE_Main::EnvieRequisicaoArquivo(const QString& requisicao, int limiteSegundos, QStringList& respostas,
                                          bool comProgresso, const QStringList& linhas) {
    return ::EnvieRequisicaoArquivo(requisicao, limiteSegundos, respostas, comProgresso, linhas);
}
bool TfrmBDE_Main::ServidorAtivo() { return ::ServidorAtivo(); }
bool TfrmBDE_Main::SoliciteDesligamento() { return ::SoliciteDesligamento(); }
QString TfrmBDE_Main::RetorneMaquinaServidor() { return ::RetorneMaquinaServidor(); }
