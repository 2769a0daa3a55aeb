#include "cheques/costuras_cheques.h"

// Every hook of this area belongs to one screen or entry, filled with a default where it is made
// (ServicosConsultaCheque, ServicosRelacionamentoCheques, ServicosRecebimentoDevolvidos); the
// cheque reader is a device the station may not have, and the import step is for tests.
TabelaCosturas CosturasCheques() {
    return {};
}
