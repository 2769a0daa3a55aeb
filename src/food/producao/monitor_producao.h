#pragma once
// The production monitor of a kitchen or bar: the open orders as panels, page by page, oldest
// first; a touch on an item moves it to its next production status, a touch on an order's status
// bar moves the whole order, and an order whose items are all closed leaves the board. Each cycle
// prints the new kitchen requisitions and takes the batches of this screen's products.
// MonitorProducao holds the rules without a screen; TfrmProducao_Spooler shows them.
#include "food/producao/ordens_producao.h"
#include "food/producao/requisicoes_contas.h"

#include <QColor>
#include <QList>
#include <QWidget>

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
    // Touches: an item's line, the order's status bar (the order's place on the page).
    bool ToqueItem(int naPagina, int32_t numeroItem);
    bool ToqueStatus(int naPagina);

private:
    void removaFinalizadas();
    int porPagina_;
    int pagina_ = 1;
};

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

private:
    MonitorProducao& logica_;
    QGridLayout* conteudo_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* paginas_ = nullptr;
};
