#include "data/automacao/identidade_automacao.h"

#include "common/calendario.h"
#include "data/bd.h"

IdentidadeAutomacao& identidadeAutomacao() {
    static IdentidadeAutomacao i;
    return i;
}

void ReturnDataHoraAutomacao(int32_t& dia, int32_t& minutos) {
    // The module's machine's clock read through its database's, not this till's corrected by a
    // difference measured once: a step of either clock since would shift every stamp.
    QString data, hora;
    SegundosToDataHoraTextos(BD().FB_DataHoraServidorAUT(), data, hora);
    dia = DataToDiaSerial(data);
    minutos = HoraToMinutosComSinal(hora);
}
