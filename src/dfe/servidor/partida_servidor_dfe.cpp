#include "dfe/servidor/partida_servidor_dfe.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/regs_flags.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/spooler/transmissor_spooler.h"

#include <QFileInfo>

bool DFe_ExecuteRevisaoCFOP() {
    if (QFileInfo::exists(encontreArquivo(frmMain().PastaPrograma, QStringLiteral("REV-CFOP.OFF")))) return false;
    const QString arquivo = Spooler_GraveConfiguracaoTransmissor(TipoDFe::NFCe, true);
    if (arquivo.isEmpty()) return false;
    return transmissorDFe().Dispare(DFe_ArgumentosTransmissor(arquivo, 0, {QStringLiteral("/REV-CFOP")}));
}

bool DFe_LimpeHistoricoRejeicao() {
    if (frmMain().UF.trimmed().toUpper() != QLatin1String("MG")) return false;
    const QString sessao = QStringLiteral("DFE"), chave = QStringLiteral("LIMPAR_HISTORICO_REJEICAO");
    QString feita;
    REGS_LerValor(sessao, chave, {}, feita);
    if (!feita.trimmed().isEmpty()) return false;
    bool apagou = false;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("delete from DFE_HISTORICO_REJEICAO"));
        apagou = BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
    }
    // Marked whatever the delete did: the purge is tried once per station.
    REGS_GravarValor(sessao, chave, {}, ReturnDataAtual());
    return apagou;
}
