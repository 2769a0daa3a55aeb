#include "sales/costuras_sales.h"

TabelaCosturas CosturasVendas() {
    return {};
}
