#include "food/producao/monitor_producao.h"

#include "common/valores.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct LayoutProducao {
    int porPagina, porLinha;
};
constexpr LayoutProducao Layouts[] = {{5, 5}, {10, 5}, {15, 5}, {20, 10}, {30, 10}, {40, 10}};

QString textoStatusItem(int32_t status, int32_t producao) {
    if (status != 0) return QStringLiteral("CANCELADO");
    switch (producao) {
    case 0: return QStringLiteral("PENDENTE");
    case 1: return QStringLiteral("EM PRODUÇÃO");
    case 2: return QStringLiteral("PRONTO");
    default: return QStringLiteral("FINALIZADO");
    }
}

}  // namespace

QString TextoEstadoComanda(int32_t estado) {
    switch (estado) {
    case 0: return QStringLiteral("PENDENTE");
    case 1: return QStringLiteral("EM PRODUÇÃO");
    case 2:
    case 9: return QStringLiteral("FINALIZADO");
    case 10: return QStringLiteral("CANCELADO");
    default: return {};
    }
}

QColor CorEstadoComanda(int32_t estado) {
    switch (estado) {
    case 0: return Qt::yellow;
    case 1: return QColor(0, 0, 128);
    case 2:
    case 9: return QColor(0, 128, 0);
    case 10: return QColor(136, 0, 21);
    default: return Qt::black;
    }
}

MonitorProducao::MonitorProducao(int layout) {
    const int l = std::clamp(layout, 0, 5);
    porPagina_ = Layouts[l].porPagina;
    producao.Comandas.LayoutAtual = uint8_t(l);
}

void MonitorProducao::Ciclo() {
    spooler.MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
    spooler.BusqueComandasContas(producao);
    MudePagina(pagina_);
}

int MonitorProducao::QuantidadePaginas() const {
    const int n = producao.Comandas.quantidade();
    return std::max(1, (n + porPagina_ - 1) / porPagina_);
}

void MonitorProducao::MudePagina(int pagina) { pagina_ = std::clamp(pagina, 1, QuantidadePaginas()); }

QString MonitorProducao::TextoPagina() const {
    return QStringLiteral("Pág. (%1/%2)").arg(pagina_).arg(QuantidadePaginas());
}

QList<TComanda*> MonitorProducao::ComandasDaPagina() {
    producao.Comandas.OrdeneComandas();
    QList<TComanda*> todas;
    for (int i = 0; i < producao.Comandas.quantidade(); ++i) todas << &producao.Comandas.Comanda(i);
    std::sort(todas.begin(), todas.end(), [](const TComanda* a, const TComanda* b) { return a->Posicao < b->Posicao; });
    return todas.mid((pagina_ - 1) * porPagina_, porPagina_);
}

void MonitorProducao::removaFinalizadas() {
    producao.ExcluaComandasFinalizadas();
    MudePagina(pagina_);
}

bool MonitorProducao::ToqueItem(int naPagina, int32_t numeroItem) {
    const QList<TComanda*> pagina = ComandasDaPagina();
    if (naPagina < 0 || naPagina >= pagina.size()) return false;
    const bool ok = producao.AvanceStatusComanda(*pagina[naPagina], numeroItem, false);
    removaFinalizadas();
    return ok;
}

bool MonitorProducao::ToqueStatus(int naPagina) {
    const QList<TComanda*> pagina = ComandasDaPagina();
    if (naPagina < 0 || naPagina >= pagina.size()) return false;
    const bool ok = producao.AvanceStatusComanda(*pagina[naPagina], 0, true);
    removaFinalizadas();
    return ok;
}

TfrmProducao_Spooler::TfrmProducao_Spooler(MonitorProducao& logica, QWidget* pai) : QWidget(pai), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("Monitor de produção"));
    setMinimumSize(800, 600);
    setStyleSheet(QStringLiteral("TfrmProducao_Spooler { background: black; } QLabel { color: white; font-weight: bold; }"));
    auto* raiz = new QVBoxLayout(this);
    auto* area = new QWidget(this);
    conteudo_ = new QGridLayout(area);
    raiz->addWidget(area, 1);
    auto* rodape = new QHBoxLayout;
    auto* anterior = new QPushButton(QStringLiteral("<"), this);
    anterior->setObjectName(QStringLiteral("lblPagina_Anterior"));
    auto* proxima = new QPushButton(QStringLiteral(">"), this);
    proxima->setObjectName(QStringLiteral("lblProxima_Pagina"));
    paginas_ = new QLabel(this);
    paginas_->setObjectName(QStringLiteral("lblQuantidadePaginas"));
    rodape->addWidget(anterior);
    rodape->addWidget(proxima);
    rodape->addStretch();
    rodape->addWidget(paginas_);
    raiz->addLayout(rodape);
    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("LInfo"));
    raiz->addWidget(info_);
    connect(anterior, &QPushButton::clicked, this, [this] {
        logica_.MudePagina(logica_.Pagina() - 1);
        DesenhePagina();
    });
    connect(proxima, &QPushButton::clicked, this, [this] {
        logica_.MudePagina(logica_.Pagina() + 1);
        DesenhePagina();
    });
    DesenhePagina();
}

void TfrmProducao_Spooler::DesenhePagina() {
    while (QLayoutItem* item = conteudo_->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    const QList<TComanda*> pagina = logica_.ComandasDaPagina();
    const int porLinha = logica_.ComandasPorPagina() >= 20 ? 10 : 5;
    for (int k = 0; k < pagina.size(); ++k) {
        const TComanda& c = *pagina[k];
        auto* painel = new QFrame;
        painel->setObjectName(QStringLiteral("Comanda%1").arg(k));
        painel->setFrameShape(QFrame::Box);
        painel->setStyleSheet(QStringLiteral("QFrame#Comanda%1 { border: 1px solid white; }").arg(k));
        auto* v = new QVBoxLayout(painel);
        const int minutos = c.TempoDecorrido / 60;
        auto* titulo = new QLabel(QStringLiteral("%1   %2:%3").arg(c.Numero).arg(minutos / 60, 2, 10, QChar(u'0')).arg(minutos % 60, 2, 10, QChar(u'0')));
        titulo->setObjectName(QStringLiteral("lblNumero"));
        v->addWidget(titulo);
        if (TextoToInteiro(c.LocalEntrega) > 0) v->addWidget(new QLabel(QStringLiteral("ENTREGA: ") + c.LocalEntrega));
        for (const TItemComanda& i : c.Itens) {
            auto* linha = new QPushButton(ValorToTextoLivre(i.Quantidade) + QStringLiteral("  ") + i.Descricao +
                                          QStringLiteral("  [") + textoStatusItem(i.Status, i.StatusProducao) + u']');
            linha->setObjectName(QStringLiteral("Item%1").arg(i.NumeroItem));
            linha->setStyleSheet(QStringLiteral("text-align: left; color: white; background: #202020;"));
            const int32_t numero = i.NumeroItem;
            connect(linha, &QPushButton::clicked, this, [this, k, numero] {
                logica_.ToqueItem(k, numero);
                DesenhePagina();
            });
            v->addWidget(linha);
        }
        v->addStretch();
        const QColor cor = CorEstadoComanda(c.Estado);
        auto* status = new QPushButton(TextoEstadoComanda(c.Estado));
        status->setObjectName(QStringLiteral("pnStatus"));
        status->setStyleSheet(QStringLiteral("background: %1; color: %2; font-weight: bold;")
                                  .arg(cor.name(), c.Estado == 0 ? QStringLiteral("black") : QStringLiteral("white")));
        connect(status, &QPushButton::clicked, this, [this, k] {
            logica_.ToqueStatus(k);
            DesenhePagina();
        });
        v->addWidget(status);
        conteudo_->addWidget(painel, k / porLinha, k % porLinha);
    }
    paginas_->setText(logica_.TextoPagina());
    info_->setText(logica_.spooler.StatusLinha);
}
