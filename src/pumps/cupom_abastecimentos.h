#pragma once
// The automatic coupon of chosen fuelings for a shift: the fuelings ("þ"-wrapped codes of the
// automation database) rung up on the sales screen of the shift, each one only once this till
// holds it, and the coupon closed by the screen itself in cash.
#include <QString>

#include <cstdint>
#include <functional>

class TelaVendas;

// 0 issued; 1 refused before the coupon was opened; 2 failed after it was (the coupon is then
// cancelled and its fuelings given back).
int EA_EmitaCupomAbastecimento(TelaVendas& tela, int32_t forma, const QString& codigos);

// The end-of-roll check before the coupon: -1 not checked, 0 enough paper, 1 little, 2 not
// enough. By default the fiscal printer's, with a port and without CHECAGEMFIMBOBINA.OFF in the
// program folder.
std::function<int()>& verificacaoPapelCupomAbastecimento();
