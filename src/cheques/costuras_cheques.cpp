#include "cheques/costuras_cheques.h"

#include "cheques/externa/consulta_externa.h"

// Every other hook of this area belongs to one screen or entry, filled with a default where it is
// made (ServicosConsultaCheque, ServicosRelacionamentoCheques, ServicosRecebimentoDevolvidos); the
// cheque reader is a device the station may not have, and the import step is for tests. The
// outside consultation of service 0 goes through the dedicated TEF, above this area.
TabelaCosturas CosturasCheques() {
    const ServicosConsultaExterna& s = servicosConsultaExternaPrograma();
    return {{QStringLiteral("Consulta de cheques: consulta pela TEF dedicada"),
             QStringLiteral("ServicosConsultaExterna::consultaTEF"), GanchoPreenchido(s.consultaTEF), {}}};
}
