#include "payment/costuras_payment.h"

TabelaCosturas CosturasPagamento() {
    return {};
}
