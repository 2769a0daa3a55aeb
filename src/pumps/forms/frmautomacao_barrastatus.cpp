#include "pumps/forms/frmautomacao_barrastatus.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "pumps/comandos_automacao.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QTableWidget* gradeBarra(QWidget* pai) {
    auto* g = new QTableWidget(pai);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->verticalHeader()->setDefaultSectionSize(16);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

void celulaBarra(QTableWidget* g, int linha, int coluna, const CelulaBarra& c, const QColor& fundo, const QColor& fonte,
                 bool negrito) {
    auto* item = new QTableWidgetItem(c.texto);
    item->setToolTip(c.dica);
    item->setBackground(fundo);
    item->setForeground(fonte);
    item->setTextAlignment(Qt::AlignCenter);
    QFont f = item->font();
    f.setBold(negrito);
    item->setFont(f);
    g->setItem(linha, coluna, item);
}

}  // namespace

QWidget* TfrmAutomacao_BarraStatus::Execute(QWidget* pai) {
    if (!frmMain().Config.LeituraBombasAtiva) return nullptr;
    auto* barra = new TfrmAutomacao_BarraStatus(pai);
    if (!barra->logica().Monte()) {
        delete barra;
        return nullptr;
    }
    barra->logica().AtualizeStatus();
    barra->desenhe();
    barra->timer_->start();
    return barra;
}

TfrmAutomacao_BarraStatus::TfrmAutomacao_BarraStatus(QWidget* pai) : QFrame(pai) {
    setObjectName(QStringLiteral("TfrmAutomacao_BarraStatus"));
    setWindowTitle(QStringLiteral("Automação de bombas"));
    logica_.pasta = caminho(PastaModuloAutomacao(), QStringLiteral("AUTOMACAO/DATA"));
    // The filling points to show, as the settings' "Definir canais a exibir" left them.
    QStringList config;
    if (CarregueConfigINI(config))
        logica_.CanaisExibir =
            LeiaINI(QStringLiteral("Modulo Leitura das Bombas - Configuracoes"), QStringLiteral("QEVO_CanaisExibir"), config);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    lBicos_ = new QLabel(logica_.lBicos, this);
    bicos_ = gradeBarra(this);
    lPontos_ = new QLabel(QStringLiteral("Pontos de abastecimento"), this);
    pontos_ = gradeBarra(this);
    l->addWidget(lBicos_);
    l->addWidget(bicos_);
    l->addWidget(lPontos_);
    l->addWidget(pontos_);
    lPontos_->hide();
    pontos_->hide();
    // As high as its rows: the list above keeps the rest of the screen.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] {
        timer_->stop();
        logica_.AtualizeStatus();
        desenhe();
        if (!pausada_) timer_->start();
    });
}

void TfrmAutomacao_BarraStatus::ligueTimer(bool ligado) {
    pausada_ = !ligado;
    if (ligado)
        timer_->start();
    else
        timer_->stop();
}

void TfrmAutomacao_BarraStatus::desenhe() {
    const int colunas = logica_.colunas();
    const int linhas = int(logica_.bandas.size()) * 3;
    bicos_->setColumnCount(colunas);
    bicos_->setRowCount(linhas);
    for (int b = 0; b < int(logica_.bandas.size()); ++b)
        for (int c = 0; c < colunas; ++c) {
            const ColunaBico& col = logica_.bandas[size_t(b)][size_t(c)];
            celulaBarra(bicos_, b * 3, c, col.numero, col.fundo, col.fonte, true);
            celulaBarra(bicos_, b * 3 + 1, c, col.pendentes, QColor(230, 230, 255), Qt::black, false);
            celulaBarra(bicos_, b * 3 + 2, c, col.ultimo, Qt::white, Qt::gray, false);
        }
    bicos_->setFixedHeight(16 * linhas + 2);
    lBicos_->setText(logica_.lBicos);
    if (!logica_.pontosVisiveis) return;
    lPontos_->show();
    pontos_->show();
    pontos_->setColumnCount(int(logica_.pontos.size()));
    pontos_->setRowCount(2);
    for (int c = 0; c < int(logica_.pontos.size()); ++c) {
        const ColunaPonto& p = logica_.pontos[size_t(c)];
        celulaBarra(pontos_, 0, c, p.numero, QColor(255, 166, 166), Qt::black, true);
        celulaBarra(pontos_, 1, c, {p.estado.letra, p.estado.dica}, p.estado.fundo.isValid() ? p.estado.fundo : QColor(255, 232, 232),
                    p.estado.fonte.isValid() ? p.estado.fonte : QColor(Qt::black), true);
    }
    pontos_->setFixedHeight(34);
}
