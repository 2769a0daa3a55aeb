#include "coupon/costuras_coupon.h"

// The coupon area leaves the program no hook: the register's entry and the tabs of a store or a
// cancelling are handed in by its caller (coupon/etapas_gravacao_cupom.h), the printer in use is
// checked by the sales screen before each opening, the closing of a sale and the recovery are the
// area venda's, and the features not in this version are told where they are reached. The
// test-only stop points and pauses (instalePasso*, instalePausaSQLCupom) and the tests' watch on
// the customer balance's moves (instaleAtualizacaoSaldoCliente; none: the customer file) are not
// hooks of a feature and are left out.
TabelaCosturas CosturasCupom() { return {}; }
