#include "data/automacao/identidade_automacao.h"

#include "common/calendario.h"

IdentidadeAutomacao& identidadeAutomacao() {
    static IdentidadeAutomacao i;
    return i;
}

void ReturnDataHoraAutomacao(int32_t& dia, int32_t& minutos) {
    QString data, hora;
    SegundosToDataHoraTextos(ReturnSegundosAgora() - identidadeAutomacao().DiferencaRelogio, data, hora);
    dia = DataToDiaSerial(data);
    minutos = HoraToMinutosComSinal(hora);
}
