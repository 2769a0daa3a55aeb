#include "server/costuras_server.h"

TabelaCosturas CosturasServidor() {
    return {};
}
