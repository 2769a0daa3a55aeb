#include "registry/costuras_registry.h"

TabelaCosturas CosturasCadastros() {
    return {};
}
