#pragma once
// The automatic emission of fuelings' coupons as the sales screen sees it: the back office's
// options (WC616926.PEMU) and the idle count of the screen that starts the pump panel's emission
// (TelaVendas::Timer_EmissaoAutomaticaTimer) while nobody sells.
#include <QString>
#include <QStringList>

struct OpcoesEmissaoAutomatica {
    bool Habilitada = false;
    int AbastecimentosPorCupom = 1;
    int IntervaloEmissoes = 30;           // idle seconds before each check
    QString MaquinaResponsavel;           // the till that emits; empty: any
    // Parallel lists: the nozzle and the pending fuelings it must reach before the emission
    // takes its excess.
    QStringList BicosEmissao, BicosEmissaoMinimo;
    bool NFCeSuprimirDANFE = false;
    bool SomentePagosPOS = false;
    bool SomenteRecebidos = false;

    // The limit of a nozzle; -1 when the nozzle has none.
    int limiteBico(int bico) const;
};

OpcoesEmissaoAutomatica& opcoesEmissaoAutomatica();

// Reads WC616926.PEMU of the data folder; the defaults when the till works without the pump
// reading or the file is missing (false then).
bool CarregueOpcoesEmissaoAutomatica();

// The countdown the sales screen shows while it counts.
QString TextoContagemEmissaoAutomatica(int segundosRestantes);
