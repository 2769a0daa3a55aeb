#pragma once
// A pending fueling divided in two, so that its parts can go into different documents: the
// fueling keeps the rest and a new fueling of origin 5 holds the part the operator typed. The
// two parts always add up to the fueling's amount and to its volume, to the last unit of each.
// The panel's rules live in PainelDivisao; the list's window draws it.
#include "common/valor.h"

#include <QString>

#include <cstdint>
#include <functional>

// The two parts of a fueling of amount valor, volume volume and final totalizer encerrante at
// price ppl, for a first part of amount v. Each part sells as itself: the sale keeps its litres,
// and its litres times the price the printer takes reach its amount to the cent whether the
// printer truncates or rounds; the parts give back the fueling's litres and amount exactly.
struct PartesDivisao {
    Valor v, w;          // amounts of the first part and of the rest
    Valor q1, q2;        // their volumes (three decimals)
    Valor encerrante1;   // the first part's final totalizer: the fueling's less the rest's volume
};
enum class ResultadoDivisao { Ok, ValorExcedido, VolumeMinimo, SemDivisaoExata };
ResultadoDivisao CalculeDivisao(Valor valor, Valor volume, Valor ppl, Valor encerrante, Valor v, PartesDivisao& p);
// The split amount nearest to v that divides the fueling exactly (the lower one on a tie); 0
// when no amount does.
Valor ValorDivisaoMaisProximo(Valor valor, Valor volume, Valor ppl, Valor v);
// The price a fueling is sold at: the pump's, to the thousandth the sale and the printer take.
Valor PrecoVendaAbastecimento(Valor ppl);
// A part of v at preco sells as litres q: the sale keeps q and the printer charges v.
bool ParteVendeExata(Valor q, Valor v, Valor preco);

// ORIGEM of a live fueling, 0 when there is none.
int32_t OrigemAbastecimento(int32_t id);
// The key of a new fueling: seven digits of the clock and the last five of its id.
int64_t NovaChaveAbastecimento(int32_t id);
// The split in the automation database, in one transaction: false, with nothing changed, when
// the fueling is gone, deleted, reserved by a till, changed since it was read, or the parts
// would not hold more than 0,01 L each.
bool DividaAbastecimento(int32_t id, Valor v);

// The split panel of the pending-fuelings list ("/" on a row, the value, F4).
class PainelDivisao {
public:
    // "/" on a fueling: the panel opens when the fueling may be split (silent otherwise).
    // bico: the row's nozzle text; valor: its value text.
    bool Abra(int32_t id, const QString& bico, const QString& valor, const std::function<bool()>& vendedorValido);
    void Feche() { visivel = false; }
    // The typed value changed: the rest follows.
    void ValorChange(const QString& texto);
    // Enter in the value: formatted with two decimals.
    void ValorEnter();
    // F4: the checks, the operator's identification and confirmation, the split and the log
    // line. The panel ends hidden; true when the list must be refreshed. An amount that does not
    // divide the fueling exactly is refused with the nearest one that does put in its place, and
    // the panel stays open.
    bool ConfirmeDivisao();

    bool visivel = false;
    bool processando = false;
    int32_t IndexField = 0;
    QString Bico, Original, Valor_, Saldo;
};
