#pragma once
// The production orders the kitchen and the bar follow: a sale coupon with an order-call number,
// or a batch of items launched together on a table/comanda account. Every item has a production
// status the cooks move by touches (pending, in production, done, closed), kept in the server
// database so that every station sees it; an order whose items are all closed leaves the screen.
// The statuses change in memory only once the database took them.
#include "common/valor.h"

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

struct TItemComanda {
    int32_t IndexField = 0;
    Valor DataHoraPedido;
    int32_t Status = 0;          // 0 normal, anything else cancelled
    int32_t StatusProducao = 0;  // 0 pending, 1 in production, 2 done, 9 closed
    int32_t Vendedor = 0;
    QString Descricao;
    Valor Quantidade;
    QString Caracteristicas;
    QString LocalEntrega;
    int32_t NumeroItem = 0;
    Valor DataHoraInclusao;
};

struct TComanda {
    int32_t IndexField = 0;  // the coupon's or the account's key
    Valor DataHoraPedido;
    Valor DataHoraUltimaAlteracao;
    int32_t Numero = 0;      // order-call number, or the table/comanda
    QString LocalEntrega;
    int32_t Estado = 0;      // 0 pending, 1 in production, 2 and 9 finished, 10 cancelled
    uint8_t Origem = 0;      // 1 sale coupon, 0 account
    int32_t TempoDecorrido = 0;
    int32_t Vendedor = 0;
    int32_t Posicao = 0;     // 0 the oldest order
    uint8_t Layout = 0;
    QList<TItemComanda> Itens;
    bool Redesenhar = true;
    bool Detalhado = false;
    bool Excluir = false;
};

class TComandaCollection {
public:
    // The order of that key and order time; -1 when none.
    int IndiceComanda(int32_t indexField, Valor dataHoraPedido) const;
    // agora: the clock the order time was stamped on, now (the server's, for the waiting time shown).
    TComanda& AdicioneComanda(int32_t indexField, int32_t numero, const QString& localEntrega, uint8_t origem,
                              Valor dataHoraUltimaAlteracao, Valor dataHoraPedido, int32_t vendedor, Valor agora);
    void AdicioneItem(TComanda* comanda, const TItemComanda& item);
    TItemComanda* ItemComanda(int indice, int32_t numeroItem);
    TComanda& Comanda(int indice) { return comandas_[indice]; }
    int quantidade() const { return int(comandas_.size()); }
    void ExcluaComanda(int indice) { comandas_.removeAt(indice); }
    // Each order's place by order time, the oldest 0; ties keep their order.
    void OrdeneComandas();
    uint8_t LayoutAtual = 0;

private:
    QList<TComanda> comandas_;
};

using StatusItens = QList<QPair<int32_t, int32_t>>;  // item number, new production status

int32_t ProximoStatus(int32_t status);
int32_t CalculeEstadoComanda(const TComanda& comanda);

// Called by the coupon storage of a food till: 0 for a coupon stored, 10 for one stored cancelled.
// Once per coupon: a row already there (the step run again after a stop) is left as the kitchen
// has it, and counts as done.
bool RegistreStatusComanda(int32_t indexField, uint16_t status);
// The account's items taken by a monitor (999) stamped with the moment production ended.
bool CarimbeImpressaoCozinha(int32_t indexField);
bool AtualizeStatusComanda(int32_t indexField, int32_t status);
bool GraveStatusItensCupom(int32_t indexField, const StatusItens& itens);
bool GraveStatusItensConta(int32_t indexField, const StatusItens& itens);
// This machine's name as the progress rows keep it.
QString MaquinaProducao();
bool GraveUltimaRequisicao(int32_t indexField);

// What a touch does to the orders, without the screen.
class ProducaoComandas {
public:
    TComandaCollection Comandas;
    int32_t UltimaRequisicao = 0;

    // One item (its number) or the whole order one step further; false when nothing was stored.
    bool AvanceStatusComanda(TComanda& comanda, int32_t numeroItem, bool inteira);
    // A finished or cancelled order closed and marked for removal.
    void FinalizeComanda(TComanda& comanda, bool inteira);
    // The orders marked for removal freed.
    void ExcluaComandasFinalizadas();
};
