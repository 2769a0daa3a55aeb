#pragma once
// Prices put on the pumps through the automation module: the manager's screen "Preço de venda
// dos bicos" (every nozzle's price sent at once, or one schedule the module carries out at a
// given date and time) and the operator's "Múltiplos preços por bico" (one of the special prices
// of PPBICO.DAT put on a nozzle). The logic here; the windows in pumps/forms.
//
// The module's pending schedule is read when the screen opens and replaced or removed only by a
// successful save: leaving the screen never cancels a change already scheduled.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The settings of CONFIG.INI these screens follow.
struct OpcoesPrecosBombas {
    bool VariosPrecosPorBico = false;    // PPBICO.DAT's prices offered at the sale
};
OpcoesPrecosBombas& opcoesPrecosBombas();

struct BicoPrecoBomba {
    QString codigo;     // the sale code, three digits
    QString descricao;  // the nozzle's identification
    Valor preco;        // the price to send
    bool marcado = true;
};

class PrecosNasBombas {
public:
    // Fills the list from BICOS.DAT and, when scheduling is on, the module's pending schedule;
    // false (after its message) when the screen must not open.
    bool carregue(bool programacaoHabilitada);

    bool programada = false;  // "Programada"; "Imediata" otherwise
    bool programacaoHabilitada = false;
    QString data, hora;       // of a scheduled change
    std::vector<BicoPrecoBomba> bicos;
    // The schedule the module held when the screen opened.
    bool tinhaProgramacao = false;

    void alterne(int linha);
    void marqueTodos(bool marcar);
    // The price panel (only in "Programada"): marks the nozzle and takes the typed price.
    void definaPreco(int linha, const QString& texto);

    // F4: true when the screen closes. Messages and the questions through the operator.
    bool salve();

private:
    bool salveProgramada();
    bool salveImediata();
};

// "Múltiplos preços por bico": a nozzle with its special prices.
struct PrecoEspecialBico {
    QString descricao;
    Valor preco;
};
struct BicoVariosPrecos {
    int32_t codigoVenda = 0;
    QString descricao;
    Valor precoPadrao;
    int32_t codigoPemu = 0;
    std::vector<PrecoEspecialBico> precos;
};
// The nozzles that PPBICO.DAT gives special prices, in BICOS.DAT order; empty when the file is
// missing or matches no nozzle.
std::vector<BicoVariosPrecos> ListeBicosVariosPrecos();
// Puts the price on the pump; true (after the success message) when accepted.
bool AltereMultiploPrecoBico(int32_t codigoVenda, Valor preco);

// The screen "Múltiplos preços por bico" without its window: the nozzles, and the panel of the
// chosen one's prices.
class TelaMultiplosPrecos {
public:
    // False when there is nothing to show (the screen closes at once, without a word).
    bool carregue();
    std::vector<BicoVariosPrecos> bicos;
    int escolhido = -1;  // the nozzle whose prices the panel shows; -1 none
    bool painelVisivel() const { return escolhido >= 0; }
    // Enter on the list: the nozzle's panel (only with a back-office code above 0).
    bool escolhaBico(int linha);
    // Enter on the panel: the price put on the pump; true when the screen closes.
    bool escolhaPreco(int linha);
    // Esc: closes the panel; false when none was shown (the screen closes).
    bool retorne();
};
