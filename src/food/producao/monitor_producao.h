#pragma once
// The production monitor of a kitchen or bar: the open orders as panels, page by page, oldest
// first; a touch on an item moves it to its next production status, a touch on an order's status
// bar moves the whole order, and an order whose items are all closed leaves the board. Each cycle
// prints the new kitchen requisitions and takes the batches of this screen's products.
// MonitorProducao holds the rules without a screen; TfrmProducao_Spooler shows them.
#include "food/producao/ordens_producao.h"
#include "food/producao/requisicoes_contas.h"

#include <QColor>
#include <QPair>
#include <QList>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;

class MonitorProducao {
public:
    // The production layout (0 to 5): orders per page.
    explicit MonitorProducao(int layout = 0);

    SpoolerProducao spooler;
    ProducaoComandas producao;

    // One production cycle: requisitions printed, new batches taken.
    void Ciclo();
    int ComandasPorPagina() const { return porPagina_; }
    int QuantidadePaginas() const;
    int Pagina() const { return pagina_; }
    void MudePagina(int pagina);
    // "Pág. (1/3)".
    QString TextoPagina() const;
    // The orders of the page shown, oldest first.
    QList<TComanda*> ComandasDaPagina();
    // Touches: an item's line, the order's status bar (the order's place on the page). A done
    // item is not changed from the order's panel.
    bool ToqueItem(int naPagina, int32_t numeroItem);
    bool ToqueStatus(int naPagina);

    // The detail panel: one order shown large; while it shows, the board does not take touches.
    bool ExpandirComanda(int naPagina);
    bool DetalhamentoAberto() const { return detalhe_.has_value(); }
    TComanda* ComandaDetalhada();
    void FecheDetalhamento();
    // Touches in the detail panel: its status bar moves the whole order; an item's line moves it
    // one step whatever it is (a done item is closed), a cancelled item stays.
    bool ToqueRodapeDetalhe();
    bool ToqueItemDetalhe(int32_t numeroItem);
    // A fixed detail stays; an unfixed one closes at the next minute's tick. Kept in REGS.
    bool FixarDetalhamento() const { return fixar_; }
    void AltereFixacao();
    void DetalhamentoTimer();

    bool LegendaVisivel() const { return legenda_; }
    void LegendaClick() { legenda_ = !legenda_; }

    // Every order's elapsed time from its order time to this computer's now.
    void ClockTimer();

private:
    void removaFinalizadas();
    int porPagina_;
    int pagina_ = 1;
    std::optional<QPair<int32_t, Valor>> detalhe_;  // key and order time of the detailed order
    bool fixar_ = false;
    bool legenda_ = false;
};

// The order's number as the panel shows it: an order-call number with "SENHA " (up to 9) or
// "S. ", a table/comanda alone.
QString TextoNumeroComanda(const TComanda& comanda);
// Elapsed seconds as HH:MM.
QString TextoTempoComanda(int32_t segundos);
// "(A, B)" notes of an item's line: an account item's raw characteristics formatted, a coupon
// item's list as it is.
QString LinhaItemComanda(const TComanda& comanda, const TItemComanda& item);

QString TextoEstadoComanda(int32_t estado);
QColor CorEstadoComanda(int32_t estado);

class TfrmProducao_Spooler final : public QWidget {
public:
    static constexpr const char* Nome = "TfrmProducao_Spooler";
    explicit TfrmProducao_Spooler(MonitorProducao& logica, QWidget* pai = nullptr);
    MonitorProducao& logica() { return logica_; }
    // Draws the page again from the orders.
    void DesenhePagina();
    QLabel* LInfo() const { return info_; }

    // The timers' work, called by them (and by tests without waiting).
    void ClockTimer();
    void DetalhamentoTimer();

private:
    void desenheDetalhe();
    MonitorProducao& logica_;
    QWidget* area_ = nullptr;
    QGridLayout* conteudo_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* paginas_ = nullptr;
    QWidget* legenda_ = nullptr;
    QWidget* detalhe_ = nullptr;
    QLabel* detalheNumero_ = nullptr;
    QLabel* detalheTempo_ = nullptr;
    QLabel* detalheEntrega_ = nullptr;
    QLabel* detalheVendedor_ = nullptr;
    class QPushButton* detalheFixar_ = nullptr;
    class QPushButton* detalheRodape_ = nullptr;
    class QVBoxLayout* detalheItens_ = nullptr;
};
