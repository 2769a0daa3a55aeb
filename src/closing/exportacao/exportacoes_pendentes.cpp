#include "closing/exportacao/exportacoes_pendentes.h"

#include "cash/bd_caixa.h"
#include "cash/fechamento/exclusividade_fechamento.h"
#include "cash/fechamento/partes_fechamento.h"
#include "common/estado.h"
#include "data/regs_flags.h"

bool ConcluaExportacaoPendente(int32_t turno, const ExportacaoTurno& exporte) {
    EstadoMain& e = frmMain();
    // One station at a time writes a shift's files.
    const QString trava = QStringLiteral("EXPORTACAO_CAIXA=") + QString::number(turno);
    if (!FLAGS_Adquirir(trava, e.NomeMaquina, MinutosExclusividadeFechamento)) return false;
    e.MostrarStatus(QString::fromUtf8("Exportando informações para o módulo gerencial..."));
    const bool exportado = exporte(turno);
    e.MostrarStatus({});
    bool concluido = false;
    if (exportado) {
        PassoFechamentoCaixa("exportacao_concluida");
        ConsultaCaixa q;
        if (q.crie()) {
            q.prepare(QStringLiteral("DELETE FROM REGS WHERE SESSAO=:SESSAO AND CHAVE=:CHAVE AND USUARIO=''"),
                      {{"SESSAO", SessaoExportacaoPendente}, {"CHAVE", QString::number(turno)}});
            concluido = q.executeProtegido();
        }
    } else {
        e.SystemLog(QString::fromUtf8("Exportação do caixa ") + QString::number(turno) +
                    QString::fromUtf8(" pendente: será refeita na próxima abertura da lista de caixas."));
    }
    FLAGS_Liberar(trava, e.NomeMaquina);
    return concluido;
}

void ConcluaExportacoesPendentes(const ExportacaoTurno& exporte) {
    if (!frmMain().BDServerConectado) return;
    for (const int32_t turno : ExportacoesCaixaPendentes()) ConcluaExportacaoPendente(turno, exporte);
}

void ReexporteTurnoExtemporaneo(int32_t turno, bool marcado, const ExportacaoTurno& exporte) {
    if (turno <= 0) return;
    if (marcado) ConcluaExportacaoPendente(turno, exporte);
    else exporte(turno);
}
