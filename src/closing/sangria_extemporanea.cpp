#include "closing/sangria_extemporanea.h"

#include "cash/movimentos/forms/frmvendas_movimento.h"
#include "cash/movimentos/tela_movimento.h"
#include "closing/exportacao/exportacoes_pendentes.h"
#include "partners/exports/exportacao_terceiros.h"

int ExibaSangria(int32_t turno) {
    QList<ReexportacaoTurno> reexportacoes;
    const int resultado = TfrmVendas_Movimento::Execute(TipoMovimento::Sangria, turno, &reexportacoes);
    for (const ReexportacaoTurno& r : reexportacoes) ReexporteTurnoExtemporaneo(r.turno, r.marcada);
    // The shift's withdrawals for the outside management system: those written before stay as
    // they are, a new one gets its file.
    TfrmExportacaoDeDadosSistemaTerceiro::ExporteMovimentoCaixa(turno);
    for (const ReexportacaoTurno& r : reexportacoes)
        if (r.turno != turno) TfrmExportacaoDeDadosSistemaTerceiro::ExporteMovimentoCaixa(r.turno);
    return resultado;
}
