#include "closing/sangria_extemporanea.h"

#include "cash/movimentos/forms/frmvendas_movimento.h"
#include "cash/movimentos/tela_movimento.h"
#include "closing/exportacao/exportacoes_pendentes.h"

int ExibaSangria(int32_t turno) {
    QList<ReexportacaoTurno> reexportacoes;
    const int resultado = TfrmVendas_Movimento::Execute(TipoMovimento::Sangria, turno, &reexportacoes);
    for (const ReexportacaoTurno& r : reexportacoes) ReexporteTurnoExtemporaneo(r.turno, r.marcada);
    return resultado;
}
