#pragma once
// A Z reduction the fiscal printer made on its own (the day turned without the till asking for
// it), found when the sales screen registers its first item: the pending fuelings are sold first
// and the day's Z records written. It reaches the pump automation, the Z register and the sales
// screen's shift, all below this area; the sales screen reaches it through
// ServicosVendas::ReducaoZAutomatica.
#include "coupon/tela_vendas_cupom.h"

#include <cstdint>
#include <functional>

// The steps of the check, so that a test can run it over its own. Each left empty is skipped
// (the automation's answer and the last Z record: the check answers false at once).
struct ServicosReducaoZAutomatica {
    std::function<bool()> automacaoAtiva;                 // fuelings come from the pump automation
    std::function<int()> abastecimentosPendentes;
    // This terminal's last Z record: its day number; false when it has none.
    std::function<bool(int32_t& dia)> ultimaReducaoZ;
    std::function<void()> apagueCaixaEmFechamento;        // the register's closing mark removed
    std::function<bool()> emitaCuponsPendentes;           // coupons of the pending fuelings
    std::function<void()> leituraEncerrantes;             // the closing-totalizer reading of the register
    std::function<void(int32_t dia, int32_t reducao)> graveEncerrantes;
    std::function<void(int32_t dia)> graveEstoqueFinal;
    std::function<void(int32_t dia, int motivo)> registreReducaoZ;
    std::function<void(int32_t dia)> gereArquivoMovimento;  // the day's "Movimento por ECF" file
};

// The station's steps: the pump automation's part and the day's Z record with the missing days
// before it; the day's legal files are not in this version (they say so where reached).
ServicosReducaoZAutomatica ServicosReducaoZAutomaticaDaEstacao();

// True when a Z reduction made by the printer on its own was found and processed.
bool ProcesseReducaoZAutomatica(const ServicosReducaoZAutomatica& servicos);
