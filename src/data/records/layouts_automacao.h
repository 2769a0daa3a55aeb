#pragma once
// Files the pump-automation module keeps in its data folder for the tills to read.
#include "data/records/layout.h"

// STATUS_BOMBAS.PEMU: one filling point's state, 12 bytes. The point is a short string (up to
// five digits used); the state runs from 1 to 7 (1 free, 4 finished, 5 filling, 6 blocked).
struct LayoutStatusBomba {
    static constexpr int Tamanho = 12;
    static constexpr CampoRegistro Campos[] = {
        {"PONTO", 0, campo::Texto(7)},
        {"STATUS", 8, campo::Int32},
    };
};
using RegStatusBomba = Registro<LayoutStatusBomba>;
