#pragma once
// What the shift closing needs of the program, as hooks it installs at start: the sales screen's
// coupons on the closed shift, the pumps' tank readings and totalizer entry windows, the main
// window and the stop. A hook left empty answers as a station without that part would: nothing
// to emit.
#include <QStringList>

#include <cstdint>
#include <functional>

struct ServicosFechamento {
    // The coupons of the totalizer differences, paid in cash: 0 when all were emitted.
    std::function<int(int32_t turno, const QStringList& linhas)> EmitaCuponsDiferencaEncerrantes;
    // The counted shortages ("þproductþþquantityþ" lines) sold in one coupon paid in cash: 0 when
    // it was emitted.
    std::function<int(int32_t turno, const QStringList& linhas)> EmitaCupomEstoqueDigitado;
    // The electronic-document closing's marked differences sold by this station's sales screen:
    // true when every one was issued (the closing goes on), false when the closing was abandoned.
    std::function<bool(int32_t turno)> EmitaVendasComplementares;
    // The tank readings at the closing (readings as "þtankþþreadingþ" lines): true to go on.
    std::function<bool(int32_t turno, QStringList& medicoes)> MedicaoTanques;
    // The entry of the nozzles' electronic and mechanical totalizers of a shift (the distributor's
    // screen), offered when the closing finds them missing.
    std::function<bool(int32_t turno)> RegistreEncerrantesMecanicos;
    // Leaving the closing: the sales screen closed and the main window back on "Vendas".
    std::function<void()> VolteMenuVendas;
    // The program ends (a failed difference coupon).
    std::function<void()> FinalizeSistema;
};

ServicosFechamento& servicosFechamento();
