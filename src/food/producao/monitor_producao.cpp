#include "food/producao/monitor_producao.h"

#include "food/producao/requisicoes_contas.h"

#include "common/controles.h"
#include "common/calendario.h"
#include "common/valores.h"
#include "data/regs_flags.h"
#include "registry/employees/funcionarios.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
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

const QString SessaoMonitor = QStringLiteral("frmProducao_Spooler");
const QString ChaveFixar = QStringLiteral("FixarDetalhamento");

QString TextoNumeroComanda(const TComanda& comanda) {
    if (comanda.Origem != 1) return QString::number(comanda.Numero);
    return (comanda.Numero <= 9 ? QStringLiteral("SENHA ") : QStringLiteral("S. ")) + QString::number(comanda.Numero);
}

QString TextoTempoComanda(int32_t segundos) {
    const int32_t s = std::max(0, segundos);
    return QStringLiteral("%1:%2").arg(s / 3600, 2, 10, QChar(u'0')).arg((s / 60) % 60, 2, 10, QChar(u'0'));
}

QString LinhaItemComanda(const TComanda& comanda, const TItemComanda& item) {
    const QString notas = comanda.Origem == 1 ? item.Caracteristicas.trimmed() : CaracteristicasFood(item.Caracteristicas);
    return ValorToTextoLivre(item.Quantidade) + QStringLiteral(" x ") + item.Descricao +
           (notas.isEmpty() ? QString() : u' ' + notas);
}

MonitorProducao::MonitorProducao(int layout) {
    const int l = std::clamp(layout, 0, 5);
    porPagina_ = Layouts[l].porPagina;
    producao.Comandas.LayoutAtual = uint8_t(l);
    QString fixar;
    REGS_LerValor(SessaoMonitor, ChaveFixar, {}, fixar);
    fixar_ = fixar.startsWith(u'T');
}

bool MonitorProducao::ExpandirComanda(int naPagina) {
    if (detalhe_) return false;
    const QList<TComanda*> pagina = ComandasDaPagina();
    if (naPagina < 0 || naPagina >= pagina.size() || pagina[naPagina]->Itens.isEmpty()) return false;
    pagina[naPagina]->Detalhado = true;
    detalhe_ = qMakePair(pagina[naPagina]->IndexField, pagina[naPagina]->DataHoraPedido);
    return true;
}

TComanda* MonitorProducao::ComandaDetalhada() {
    if (!detalhe_) return nullptr;
    const int i = producao.Comandas.IndiceComanda(detalhe_->first, detalhe_->second);
    return i < 0 ? nullptr : &producao.Comandas.Comanda(i);
}

void MonitorProducao::FecheDetalhamento() {
    if (TComanda* c = ComandaDetalhada()) c->Detalhado = false;
    detalhe_.reset();
}

bool MonitorProducao::ToqueRodapeDetalhe() {
    TComanda* c = ComandaDetalhada();
    if (!c) return false;
    const bool ok = producao.AvanceStatusComanda(*c, 0, true);
    if (c->Excluir) FecheDetalhamento();
    removaFinalizadas();
    return ok;
}

bool MonitorProducao::ToqueItemDetalhe(int32_t numeroItem) {
    TComanda* c = ComandaDetalhada();
    if (!c) return false;
    const int i = producao.Comandas.IndiceComanda(c->IndexField, c->DataHoraPedido);
    const TItemComanda* item = producao.Comandas.ItemComanda(i, numeroItem);
    if (!item || item->Status != 0) return false;
    const bool ok = producao.AvanceStatusComanda(*c, numeroItem, false);
    if (c->Excluir) FecheDetalhamento();
    removaFinalizadas();
    return ok;
}

void MonitorProducao::AltereFixacao() {
    fixar_ = !fixar_;
    REGS_GravarValor(SessaoMonitor, ChaveFixar, {}, fixar_ ? QStringLiteral("T") : QStringLiteral("F"));
}

void MonitorProducao::DetalhamentoTimer() {
    if (!fixar_ && detalhe_) FecheDetalhamento();
}

void MonitorProducao::ClockTimer() {
    // Shown only. A coupon's order time is the server's (its post); an account's, the selling
    // till's clock: the server's now is right for the one and as near as any for the other.
    const Valor agora = spooler.ReturnSegundosServidor();
    for (int i = 0; i < producao.Comandas.quantidade(); ++i) {
        TComanda& c = producao.Comandas.Comanda(i);
        c.TempoDecorrido = int32_t((agora - c.DataHoraPedido).parteInteira());
    }
}

void MonitorProducao::Ciclo() {
    // One requisition mark for the machine: an order closed here moves it as a ticket does.
    spooler.UltimaRequisicao = std::max(spooler.UltimaRequisicao, producao.UltimaRequisicao);
    spooler.ImprimaRequisicoesCupons();
    spooler.MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
    spooler.BusqueComandasCupons(producao);
    spooler.BusqueComandasContas(producao);
    spooler.ImprimaCancelamentosCupons();
    spooler.ImprimaCancelamentosContas();
    producao.UltimaRequisicao = spooler.UltimaRequisicao;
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
    if (detalhe_) return false;
    const QList<TComanda*> pagina = ComandasDaPagina();
    if (naPagina < 0 || naPagina >= pagina.size()) return false;
    for (const TItemComanda& i : pagina[naPagina]->Itens)
        if (i.NumeroItem == numeroItem && (i.Status != 0 || i.StatusProducao == 2)) return false;
    const bool ok = producao.AvanceStatusComanda(*pagina[naPagina], numeroItem, false);
    removaFinalizadas();
    return ok;
}

bool MonitorProducao::ToqueStatus(int naPagina) {
    if (detalhe_) return false;
    const QList<TComanda*> pagina = ComandasDaPagina();
    if (naPagina < 0 || naPagina >= pagina.size()) return false;
    const bool ok = producao.AvanceStatusComanda(*pagina[naPagina], 0, true);
    removaFinalizadas();
    return ok;
}

namespace {

QString estiloEstado(int32_t estado) {
    return QStringLiteral("background: %1; color: %2; font-weight: bold;")
        .arg(CorEstadoComanda(estado).name(), estado == 0 ? QStringLiteral("black") : QStringLiteral("white"));
}

QString estiloItem(const TItemComanda& i) {
    if (i.Status != 0)
        return QStringLiteral("text-align: left; color: white; background: rgb(136, 0, 21);%1")
            .arg(i.StatusProducao > 0 ? QStringLiteral(" text-decoration: line-through;") : QString());
    switch (i.StatusProducao) {
    case 0: return QStringLiteral("text-align: left; color: black; background: yellow;");
    case 1: return QStringLiteral("text-align: left; color: white; background: navy;");
    case 2: return QStringLiteral("text-align: left; color: white; background: green; text-decoration: line-through;");
    default: return QStringLiteral("text-align: left; color: white; background: rgb(0, 48, 84);");
    }
}

QString nomeVendedor(const TComanda& c) {
    QString nome;
    if (c.Origem == 1) ReturnNomeFuncionario_ByIndex(c.Vendedor, nome);
    else ReturnNomeFuncionario_ByCodigoPemu(c.Vendedor, nome);
    return nome.trimmed();
}

QWidget* linhaLegenda(const QColor& cor, const QString& texto, bool riscado, QWidget* pai) {
    auto* linha = new QWidget(pai);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(4, 2, 4, 2);
    auto* quadro = new QLabel(linha);
    quadro->setFixedSize(16, 16);
    quadro->setStyleSheet(QStringLiteral("background: %1;").arg(cor.name()));
    auto* rotulo = new QLabel(texto, linha);
    rotulo->setStyleSheet(QStringLiteral("color: black;%1").arg(riscado ? QStringLiteral(" text-decoration: line-through;") : QString()));
    h->addWidget(quadro);
    h->addWidget(rotulo, 1);
    return linha;
}

}  // namespace

TfrmProducao_Spooler::TfrmProducao_Spooler(MonitorProducao& logica, QWidget* pai) : QWidget(pai), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("Monitor de produção"));
    setMinimumSize(800, 600);
    // A plain widget paints its background only from the palette.
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, Qt::black);
    setPalette(fundo);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; }"));
    auto* raiz = new QVBoxLayout(this);
    auto* meio = new QHBoxLayout;
    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("pnConteudo"));
    conteudo_ = new QGridLayout(area_);
    meio->addWidget(area_, 1);

    // The detail panel of one order, beside the board while it shows.
    detalhe_ = new QFrame(this);
    detalhe_->setObjectName(QStringLiteral("pnDetalhamento"));
    detalhe_->setStyleSheet(QStringLiteral("QFrame#pnDetalhamento { background: rgb(0, 48, 84); border: 1px solid white; }"));
    auto* dv = new QVBoxLayout(detalhe_);
    auto* titulo = new QHBoxLayout;
    detalheNumero_ = new QLabel(detalhe_);
    detalheNumero_->setObjectName(QStringLiteral("lblDetalhamento_Numero"));
    detalheTempo_ = new QLabel(detalhe_);
    detalheTempo_->setObjectName(QStringLiteral("lblDetalhamento_Tempo"));
    detalheFixar_ = new QPushButton(detalhe_);
    detalheFixar_->setObjectName(QStringLiteral("imgDetalhamento_Fixar"));
    auto* fechar = new QPushButton(QStringLiteral("X"), detalhe_);
    fechar->setObjectName(QStringLiteral("imgDetalhamento_Fechar"));
    fechar->setToolTip(QStringLiteral("Fechar"));
    titulo->addWidget(detalheNumero_, 1);
    titulo->addWidget(detalheTempo_);
    titulo->addWidget(detalheFixar_);
    titulo->addWidget(fechar);
    dv->addLayout(titulo);
    detalheEntrega_ = new QLabel(detalhe_);
    detalheEntrega_->setObjectName(QStringLiteral("lblDetalhamentoLocalEntrega"));
    dv->addWidget(detalheEntrega_);
    auto* lista = new QWidget(detalhe_);
    lista->setObjectName(QStringLiteral("bLista_Detalhamento"));
    detalheItens_ = new QVBoxLayout(lista);
    detalheItens_->setContentsMargins(0, 0, 0, 0);
    dv->addWidget(lista, 1);
    detalheVendedor_ = new QLabel(detalhe_);
    detalheVendedor_->setObjectName(QStringLiteral("pnDetalhamento_Vendedor"));
    detalheVendedor_->setAlignment(Qt::AlignCenter);
    dv->addWidget(detalheVendedor_);
    detalheRodape_ = new QPushButton(detalhe_);
    detalheRodape_->setObjectName(QStringLiteral("pnDetalhamento_Rodape"));
    dv->addWidget(detalheRodape_);
    detalhe_->hide();
    meio->addWidget(detalhe_, 1);
    raiz->addLayout(meio, 1);

    // The legend, shown and hidden by its label.
    legenda_ = new QFrame(this);
    legenda_->setObjectName(QStringLiteral("pnLegenda"));
    legenda_->setStyleSheet(QStringLiteral("QFrame#pnLegenda { background: white; }"));
    auto* lv = new QVBoxLayout(legenda_);
    lv->addWidget(linhaLegenda(Qt::yellow, QStringLiteral("Pedido pendente"), false, legenda_));
    lv->addWidget(linhaLegenda(QColor(0, 0, 128), QStringLiteral("Pedido em produção"), false, legenda_));
    lv->addWidget(linhaLegenda(QColor(0, 128, 0), QStringLiteral("Pedido finalizado"), true, legenda_));
    lv->addWidget(linhaLegenda(QColor(136, 0, 21), QStringLiteral("Pedido cancelado"), false, legenda_));
    lv->addWidget(linhaLegenda(QColor(136, 0, 21), QStringLiteral("Pedido cancelado já finalizado"), true, legenda_));
    for (const char* t : {"Fixar pedido na tela", "Maximizar pedido", "Minimizar pedido"}) {
        auto* l = new QLabel(QString::fromUtf8(t), legenda_);
        l->setStyleSheet(QStringLiteral("color: black;"));
        lv->addWidget(l);
    }
    legenda_->hide();
    raiz->addWidget(legenda_);

    auto* rodape = new QHBoxLayout;
    auto* legenda = new QPushButton(QStringLiteral("Legenda"), this);
    legenda->setObjectName(QStringLiteral("lblLegenda"));
    legenda->setToolTip(QStringLiteral("Exibir legenda"));
    legenda->setFlat(true);
    legenda->setStyleSheet(QStringLiteral("color: white; text-decoration: underline;"));
    auto* anterior = new QPushButton(QStringLiteral("<"), this);
    anterior->setObjectName(QStringLiteral("lblPagina_Anterior"));
    anterior->setToolTip(QStringLiteral("Navegar para a página anterior"));
    auto* proxima = new QPushButton(QStringLiteral(">"), this);
    proxima->setObjectName(QStringLiteral("lblProxima_Pagina"));
    proxima->setToolTip(QStringLiteral("Navegar para a próxima página"));
    paginas_ = new QLabel(this);
    paginas_->setObjectName(QStringLiteral("lblQuantidadePaginas"));
    rodape->addWidget(legenda);
    rodape->addStretch();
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
    connect(legenda, &QPushButton::clicked, this, [this] {
        logica_.LegendaClick();
        legenda_->setVisible(logica_.LegendaVisivel());
    });
    connect(fechar, &QPushButton::clicked, this, [this] {
        logica_.FecheDetalhamento();
        DesenhePagina();
    });
    connect(detalheFixar_, &QPushButton::clicked, this, [this] {
        logica_.AltereFixacao();
        desenheDetalhe();
    });
    connect(detalheRodape_, &QPushButton::clicked, this, [this] {
        logica_.ToqueRodapeDetalhe();
        DesenhePagina();
    });
    auto* relogio = new QTimer(this);
    relogio->setObjectName(QStringLiteral("Clock"));
    relogio->setInterval(10000);
    connect(relogio, &QTimer::timeout, this, &TfrmProducao_Spooler::ClockTimer);
    relogio->start();
    auto* detalhamento = new QTimer(this);
    detalhamento->setObjectName(QStringLiteral("Detalhamento"));
    detalhamento->setInterval(60000);
    connect(detalhamento, &QTimer::timeout, this, &TfrmProducao_Spooler::DetalhamentoTimer);
    detalhamento->start();
    DesenhePagina();
}

void TfrmProducao_Spooler::ClockTimer() {
    logica_.ClockTimer();
    DesenhePagina();
}

void TfrmProducao_Spooler::DetalhamentoTimer() {
    logica_.DetalhamentoTimer();
    DesenhePagina();
}

void TfrmProducao_Spooler::desenheDetalhe() {
    EsvazieLayout(detalheItens_);
    TComanda* c = logica_.ComandaDetalhada();
    detalhe_->setVisible(c != nullptr);
    // While the detail shows, the board and its paging take no touches.
    area_->setEnabled(c == nullptr);
    if (!c) return;
    detalheNumero_->setText(TextoNumeroComanda(*c));
    detalheTempo_->setText(TextoTempoComanda(c->TempoDecorrido));
    const bool entrega = TextoToInteiro(c->LocalEntrega) > 0;
    detalheEntrega_->setVisible(entrega);
    detalheEntrega_->setText(entrega ? QStringLiteral("ENTREGA: ") + c->LocalEntrega : QString());
    detalheFixar_->setText(logica_.FixarDetalhamento() ? QStringLiteral("Desafixar") : QStringLiteral("Fixar"));
    detalheFixar_->setToolTip(detalheFixar_->text());
    for (const TItemComanda& i : c->Itens) {
        auto* linha = new QPushButton(LinhaItemComanda(*c, i));
        linha->setObjectName(QStringLiteral("DetalheItem%1").arg(i.NumeroItem));
        linha->setStyleSheet(estiloItem(i));
        const int32_t numero = i.NumeroItem;
        connect(linha, &QPushButton::clicked, this, [this, numero] {
            logica_.ToqueItemDetalhe(numero);
            DesenhePagina();
        });
        detalheItens_->addWidget(linha);
    }
    detalheItens_->addStretch();
    detalheVendedor_->setText(nomeVendedor(*c));
    detalheRodape_->setText(TextoEstadoComanda(c->Estado));
    detalheRodape_->setStyleSheet(estiloEstado(c->Estado));
}

void TfrmProducao_Spooler::DesenhePagina() {
    EsvazieLayout(conteudo_);
    const QList<TComanda*> pagina = logica_.ComandasDaPagina();
    const int porLinha = logica_.ComandasPorPagina() >= 20 ? 10 : 5;
    // Every panel takes its share of the area, however few orders there are.
    const int linhas = (logica_.ComandasPorPagina() + porLinha - 1) / porLinha;
    for (int c = 0; c < porLinha; ++c) conteudo_->setColumnStretch(c, 1);
    for (int l = 0; l < linhas; ++l) conteudo_->setRowStretch(l, 1);
    for (int k = 0; k < pagina.size(); ++k) {
        const TComanda& c = *pagina[k];
        auto* painel = new QFrame;
        painel->setObjectName(QStringLiteral("Comanda%1").arg(k));
        painel->setFrameShape(QFrame::Box);
        painel->setStyleSheet(QStringLiteral("QFrame#Comanda%1 { border: 1px solid white; }").arg(k));
        auto* v = new QVBoxLayout(painel);
        auto* cabeca = new QHBoxLayout;
        auto* titulo = new QLabel(TextoNumeroComanda(c));
        titulo->setObjectName(QStringLiteral("lblNumero"));
        auto* tempo = new QLabel(TextoTempoComanda(c.TempoDecorrido));
        tempo->setObjectName(QStringLiteral("lblTempo"));
        auto* expandir = new QPushButton(QStringLiteral("+"));
        expandir->setObjectName(QStringLiteral("imgExpandir"));
        expandir->setToolTip(QStringLiteral("Expandir"));
        connect(expandir, &QPushButton::clicked, this, [this, k] {
            if (logica_.ExpandirComanda(k)) DesenhePagina();
        });
        cabeca->addWidget(titulo, 1);
        cabeca->addWidget(tempo);
        cabeca->addWidget(expandir);
        v->addLayout(cabeca);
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
        auto* vendedor = new QLabel(nomeVendedor(c));
        vendedor->setObjectName(QStringLiteral("pnVendedor"));
        vendedor->setAlignment(Qt::AlignCenter);
        v->addWidget(vendedor);
        auto* status = new QPushButton(TextoEstadoComanda(c.Estado));
        status->setObjectName(QStringLiteral("pnStatus"));
        status->setStyleSheet(estiloEstado(c.Estado));
        connect(status, &QPushButton::clicked, this, [this, k] {
            logica_.ToqueStatus(k);
            DesenhePagina();
        });
        v->addWidget(status);
        conteudo_->addWidget(painel, k / porLinha, k % porLinha);
    }
    paginas_->setText(logica_.TextoPagina());
    SpoolerProducao::CorStatus cor;
    info_->setText(logica_.spooler.TextoStatus(cor));
    info_->setStyleSheet(cor == SpoolerProducao::CorStatus::Vermelho ? QStringLiteral("color: red;")
                         : cor == SpoolerProducao::CorStatus::Amarelo ? QStringLiteral("color: yellow;")
                                                                      : QStringLiteral("color: silver;"));
    desenheDetalhe();
}
