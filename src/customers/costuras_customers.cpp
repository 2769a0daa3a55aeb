#include "customers/costuras_customers.h"

TabelaCosturas CosturasClientes() {
    return {};
}
