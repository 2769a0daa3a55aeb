#include "reports/forms/frmmix_main.h"

#include "common/operador.h"
#include "common/relogio.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char* CorBanner = "rgb(34,58,76)";
const char* CorTitulo = "rgb(16,34,48)";

QLabel* Rotulo(const QString& texto, int altura, bool negrito, const char* cor, QWidget* pai,
               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(texto, pai);
    l->setStyleSheet(QStringLiteral("color: %1; font-family: Arial; font-size: %2px; %3")
                         .arg(QLatin1String(cor))
                         .arg(altura)
                         .arg(negrito ? QStringLiteral("font-weight: bold;") : QString()));
    l->setAlignment(alinhamento);
    return l;
}

QWidget* Painel(const char* cor, QWidget* pai) {
    auto* p = new QWidget(pai);
    p->setAttribute(Qt::WA_StyledBackground);
    p->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(cor)));
    return p;
}

QWidget* Separador(QWidget* pai) {
    auto* s = Painel("white", pai);
    s->setFixedHeight(1);
    return s;
}

// Three stacked labels: highlighted, base and total lines of a column.
QWidget* Pilha(const QStringList& textos, Qt::Alignment alinhamento, QWidget* pai, int largura = 0) {
    auto* w = new QWidget(pai);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(3, 3, 3, 3);
    v->setSpacing(0);
    v->addWidget(Rotulo(textos.value(0), 16, true, "rgb(255,255,47)", w, alinhamento));
    v->addWidget(Rotulo(textos.value(1), 13, false, "silver", w, alinhamento));
    v->addWidget(Rotulo(textos.value(2), 13, false, "rgb(244,244,244)", w, alinhamento));
    if (largura > 0) w->setFixedWidth(largura);
    return w;
}

constexpr int LarguraPeriodo = 240;
constexpr int LarguraPercentual = 85;

}  // namespace

TfrmMix_Main::TfrmMix_Main(OpcoesMix opcoes, bool modoExclusivo, MixVendas::Fonte fonte, QWidget* parent)
    : QDialog(parent), mix_(std::move(opcoes), fonte), modoExclusivo_(modoExclusivo) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("MIX de venda"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setMinimumSize(800, 547);
    setStyleSheet(QStringLiteral("QDialog { background: %1; }").arg(QLatin1String(CorBanner)));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* banner = Painel(CorBanner, this);
    banner->setFixedHeight(71);
    auto* hb = new QHBoxLayout(banner);
    hb->addWidget(Rotulo(QStringLiteral("MIX de venda"), 24, true, "rgb(234,234,234)", banner));
    hb->addStretch();
    atualizando_ = Rotulo(QStringLiteral("Atualizando, aguarde..."), 16, true, "white", banner);
    contagem_ = Rotulo(QStringLiteral("00:00"), 40, false, "white", banner);
    contagem_->setToolTip(QStringLiteral("Tempo restante até a próxima atualização de dados"));
    contagem_->hide();
    auto* fechar = new QPushButton(QStringLiteral("X"), banner);
    fechar->setFlat(true);
    fechar->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    hb->addWidget(atualizando_);
    hb->addWidget(contagem_);
    hb->addWidget(fechar, 0, Qt::AlignTop);
    v->addWidget(banner);
    v->addWidget(Separador(this));

    titulos_ = Painel(CorTitulo, this);
    titulos_->setFixedHeight(38);
    new QHBoxLayout(titulos_);
    v->addWidget(titulos_);
    v->addWidget(Separador(this));

    area_ = Painel(CorBanner, this);
    linhas_ = new QVBoxLayout(area_);
    linhas_->setContentsMargins(0, 0, 0, 0);
    linhas_->setSpacing(0);
    linhas_->addStretch();
    v->addWidget(area_, 1);
    v->addWidget(Separador(this));

    auto* rodape = Painel(CorTitulo, this);
    rodape->setFixedHeight(40);
    auto* hr = new QHBoxLayout(rodape);
    hr->addWidget(Rotulo(QStringLiteral("TOTAL MÊS:"), 24, true, "white", rodape));
    totalMes_ = Rotulo(QStringLiteral("0%"), 24, true, "rgb(255,255,47)", rodape);
    totalMes_->setMinimumWidth(80);
    hr->addWidget(totalMes_);
    hr->addSpacing(30);
    hr->addWidget(Rotulo(QStringLiteral("TOTAL DIA:"), 24, true, "white", rodape));
    totalDia_ = Rotulo(QStringLiteral("0%"), 24, true, "rgb(255,255,47)", rodape);
    totalDia_->setMinimumWidth(80);
    hr->addWidget(totalDia_);
    hr->addStretch();
    // A display that stays open must not pass a failed read off as a month without sales.
    indisponivel_ = Rotulo(QStringLiteral("dados indisponíveis"), 20, true, "rgb(255,128,0)", rodape);
    indisponivel_->hide();
    hr->addWidget(indisponivel_);
    hr->addStretch();
    hr->addWidget(Rotulo(QStringLiteral("PÁGINA:"), 24, true, "white", rodape));
    pagina_ = Rotulo(QStringLiteral("1/1"), 24, true, "rgb(255,255,47)", rodape);
    hr->addWidget(pagina_);
    v->addWidget(rodape);

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TfrmMix_Main::TimerTimer);
    timerPagina_ = new QTimer(this);
    connect(timerPagina_, &QTimer::timeout, this, &TfrmMix_Main::TimerPaginaTimer);
    monteTitulos();
}

int TfrmMix_Main::Execute(bool ModoExclusivo) {
    TfrmMix_Main tela(LeiaOpcoesMix(), ModoExclusivo);
    tela.mix_.OrdenarPorDia = LeiaOrdenarPorDia();
    tela.monteTitulos();
    tela.setWindowState(Qt::WindowMaximized);
    return operador().exibaModal(tela, QLatin1String(NomeForma));
}

void TfrmMix_Main::monteTitulos() {
    auto* h = static_cast<QHBoxLayout*>(titulos_->layout());
    while (QLayoutItem* item = h->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    h->setContentsMargins(0, 0, 20, 0);
    const QDate hoje = relogio().agora().date();
    QLabel* posicaoNome = Rotulo(QStringLiteral("POSIÇÃO   FRENTISTA"), 24, false, "rgb(234,234,234)", titulos_);
    posicaoNome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    h->addWidget(posicaoNome, 1);
    auto periodo = [&](bool dia) {
        auto* w = new QWidget(titulos_);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(Rotulo(dia ? QStringLiteral("DIA: ") + hoje.toString(QStringLiteral("dd/MM"))
                                : QStringLiteral("MÊS: ") + hoje.toString(QStringLiteral("MM/yyyy")),
                            24, false, "rgb(234,234,234)", w));
        auto* b = new QPushButton(QStringLiteral("▼"), w);
        b->setObjectName(dia ? QStringLiteral("ImagemDia") : QStringLiteral("ImagemMes"));
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("color: rgb(234,234,234);"));
        b->setToolTip(dia ? QStringLiteral("Ordenar por dia") : QStringLiteral("Ordenar por mês"));
        connect(b, &QPushButton::clicked, this, dia ? &TfrmMix_Main::ImagemDiaClick : &TfrmMix_Main::ImagemMesClick);
        l->addWidget(b);
        w->setFixedWidth(LarguraPeriodo);
        return w;
    };
    auto* descricao = new QWidget(titulos_);
    descricao->setMinimumWidth(90);
    descricao->setMaximumWidth(166);
    h->addWidget(descricao);
    // The column of the chosen ordering stands at the right edge.
    h->addWidget(periodo(!mix_.OrdenarPorDia));
    h->addSpacing(20);
    h->addWidget(periodo(mix_.OrdenarPorDia));
    // Built again on a shown board: shown now, not at the next layout pass.
    for (QWidget* w : titulos_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
}

QWidget* TfrmMix_Main::linha(const ItemRankMix& it) {
    auto* row = Painel(CorTitulo, area_);
    row->setObjectName(QStringLiteral("Rank") + QString::number(it.Posicao));
    row->setFixedHeight(90);
    auto* v = new QVBoxLayout(row);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 20, 0);
    auto* posicao = Rotulo(QString::number(it.Posicao).rightJustified(2, u'0').left(2) + QStringLiteral("º"), 50, true,
                           "rgb(234,234,234)", row);
    posicao->setToolTip(QStringLiteral("Posição do funcionário no ranking"));
    posicao->setMinimumWidth(90);
    posicao->setMaximumWidth(110);
    auto* nome = Rotulo(it.Nome, 18, true, "rgb(255,128,0)", row);
    nome->setToolTip(QStringLiteral("Nome do funcionário"));
    // A long name gives way to the figures on a narrow screen.
    nome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nome->setMinimumWidth(60);
    h->addSpacing(25);
    h->addWidget(posicao);
    h->addWidget(nome, 1);
    QWidget* descricoes = Pilha({it.DescricaoDestacado, it.DescricaoBase, QStringLiteral("TOTAL")}, Qt::AlignLeft, row);
    descricoes->setMinimumWidth(90);
    descricoes->setMaximumWidth(166);
    h->addWidget(descricoes, 0);
    auto periodo = [&](bool dia) {
        auto* w = new QWidget(row);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
        if (dia) {
            l->addWidget(Pilha({it.TextoDiarioDestacado, it.TextoDiarioBase, it.TextoTotalDiario}, direita, w), 1);
            l->addWidget(Pilha({TextoPercentualMix(it.PercentualDiarioDestacado), TextoPercentualMix(it.PercentualDiarioBase),
                                it.TotalDiario > Valor() ? QStringLiteral("100%") : QStringLiteral("0%")},
                               direita, w, LarguraPercentual));
        } else {
            const Valor total = mix_.opcoes().ValoresEmReais ? it.TotalMensal : it.QuantidadeMensal;
            l->addWidget(Pilha({it.TextoMensalDestacado, it.TextoMensalBase, it.TextoTotalMensal}, direita, w), 1);
            l->addWidget(Pilha({TextoPercentualMix(it.PercentualMensalDestacado), TextoPercentualMix(it.PercentualMensalBase),
                                total > Valor() ? QStringLiteral("100%") : QStringLiteral("0%")},
                               direita, w, LarguraPercentual));
        }
        w->setFixedWidth(LarguraPeriodo);
        return w;
    };
    h->addWidget(periodo(mix_.OrdenarPorDia ? false : true));
    h->addSpacing(20);
    h->addWidget(periodo(mix_.OrdenarPorDia));
    v->addLayout(h, 1);
    auto* faixa = new QWidget(row);
    faixa->setFixedHeight(8);
    auto* hf = new QHBoxLayout(faixa);
    hf->setContentsMargins(20, 3, 20, 2);
    auto* barra = Painel("white", faixa);
    barra->setFixedHeight(3);
    hf->addWidget(barra);
    v->addWidget(faixa);
    return row;
}

void TfrmMix_Main::Atualize() {
    timerPagina_->stop();
    monteTitulos();
    while (linhas_->count() > 1) {
        QLayoutItem* item = linhas_->takeAt(0);
        delete item->widget();
        delete item;
    }
    layout()->activate();
    mix_.Atualize(area_->height());
    totalMes_->setText(mix_.TextoTotalMes);
    totalDia_->setText(mix_.TextoTotalDia);
    indisponivel_->setVisible(mix_.Indisponivel);
    if (mix_.quantidadeRestante() == 0) return;
    timerPagina_->setInterval(mix_.SegundosPorPagina * 1000);
    TimerPaginaTimer();
}

void TfrmMix_Main::TimerPaginaTimer() {
    timerPagina_->stop();
    if (mix_.quantidadeRestante() == 0) return;
    while (linhas_->count() > 1) {
        QLayoutItem* item = linhas_->takeAt(0);
        delete item->widget();
        delete item;
    }
    const QList<ItemRankMix> pagina = mix_.ProximaPagina();
    pagina_->setText(mix_.TextoPagina);
    int i = 0;
    for (const ItemRankMix& it : pagina) {
        QWidget* row = linha(it);
        linhas_->insertWidget(i++, row);
        row->show();
    }
    timerPagina_->start();
}

void TfrmMix_Main::TimerTimer() {
    if (restante_ <= 0) {
        timer_->stop();
        contagem_->hide();
        atualizando_->show();
        QCoreApplication::processEvents();
        Atualize();
        restante_ = mix_.TempoAtualizacao();
        timer_->start();
        return;
    }
    --restante_;
    contagem_->setText(QStringLiteral("%1:%2")
                           .arg(restante_ / 60, 2, 10, QLatin1Char('0'))
                           .arg(restante_ % 60, 2, 10, QLatin1Char('0')));
    atualizando_->hide();
    contagem_->show();
}

void TfrmMix_Main::ImagemDiaClick() {
    if (!mix_.EscolhaOrdem(true)) return;
    restante_ = 0;
    TimerTimer();
}

void TfrmMix_Main::ImagemMesClick() {
    if (!mix_.EscolhaOrdem(false)) return;
    restante_ = 0;
    TimerTimer();
}

void TfrmMix_Main::keyPressEvent(QKeyEvent* e) {
    if (e->text() == QLatin1String("t")) {
        restante_ = 0;
        TimerTimer();
        return;
    }
    // Esc would end a board meant to stay open; only the close box leaves it.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

void TfrmMix_Main::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    contagem_->setText(QStringLiteral("00:00"));
    restante_ = 0;
    timer_->start();
}
