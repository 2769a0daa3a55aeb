#include "venda/cancelamento_dfe_venda.h"

#include "common/estado.h"
#include "coupon/cupons_cancelados.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/venda_dfe.h"
#include "dfe/formularios/listagem_dfe.h"
#include "printers/impnf.h"
#include "sales/cancelamento_cupom_dialogo.h"

bool CanceleDocumentoEletronicoJustificado(int32_t cupom, bool automatico) {
    // An automatic cancellation is the program's own, right after the sale: no age to hold to.
    if (!automatico && !VerifiquePrazoCancelamentoDFe(cupom)) return false;
    // Nothing to justify without the document to cancel.
    if (DFe_RetorneIDAutorizadoDoCupom(cupom) < 1) {
        EstadoMain& m = frmMain();
        m.MostrarStatus(QStringLiteral("Não foi possível retornar os dados do último cupom emitido. Verifique o status do "
                                       "documento e tente novamente."));
        m.SystemLog(QStringLiteral("Não foi possível encontrar o DFe para o cupom procurado: ") + QString::number(cupom));
        return false;
    }
    ComprovanteCancelamento().clear();
    if (!RegistreCancelamentoPendente(cupom, -1, true, automatico)) {
        DescarteJustificativaCancelamento(cupom);
        return false;
    }
    const QString motivo = ReturnMotivoCancelamento(cupom);
    if (motivo.trimmed().isEmpty() || !DFe_CanceleDocumentoDoCupom(cupom, motivo)) {
        DescarteJustificativaCancelamento(cupom);
        return false;
    }
    QStringList linhas = ComprovanteCancelamento();
    ComprovanteCancelamento().clear();
    if (!linhas.isEmpty() && ImpNF::ImprimaLinhas(linhas, 1) == 0) ImpNF::AcioneGuilhotina();
    return true;
}
