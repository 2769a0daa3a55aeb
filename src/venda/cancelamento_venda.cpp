#include "venda/cancelamento_venda.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/nao_cancelaveis.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/abertura_cupom.h"
#include "coupon/cancelamento_cupom.h"
#include "coupon/cupom_registros.h"
#include "coupon/cupom_sql.h"
#include "coupon/grande_total.h"
#include "coupon/tela_vendas_cupom.h"
#include "customers/gravacao_cupom_estacao.h"
#include "partners/exports/exportacao_terceiros.h"
#include "partners/orcamentos/orcamentos_habilis.h"
#include "printers/impfiscal.h"
#include "sales/turno_vendas.h"
#include "venda/cancelamento_dfe_venda.h"

bool CanceleUltimoCupom(bool semConfirmacao, int32_t indexField, const CancelamentoDocumentoEletronico& cancelaDocumento,
                        EtapasGravacaoCupom* gravacao) {
    EstadoMain& m = frmMain();
    // A document of this till not stored yet may be the printer's last coupon: cancelling "the
    // last coupon" now would cancel it on the printer and another one in the records. Its own
    // cancellation (or its store) comes first.
    if (m.PortaECF > 0 && CupomAbertoExiste()) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rExiste um cupom fiscal não finalizado neste PDV! Finalize-o ou "
                                      "cancele-o na tela de vendas antes de cancelar o último cupom fiscal."));
        return false;
    }
    RegCupom ultimo;
    if (!LerUltimoCupomDaCopia(ultimo, m.NumeroPDV)) {
        MostreMensagem(QStringLiteral("Nenhum cupom fiscal foi emitido até o momento!"));
        return false;
    }
    if (indexField > 0 && ultimo.chave() != indexField) return false;
    if (ultimo.leia<"CANCELADO">()) {
        MostreMensagem(QStringLiteral("O último cupom fiscal (nº ") + QString::number(ultimo.leia<"NUMERO_COO">()) +
                       QStringLiteral(") já foi cancelado anteriormente!"));
        return false;
    }
    if (ultimo.leia<"FROTA_COD_TRANSACAO">().bruto() > 0) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rO último registro de venda NÃO pode ser CANCELADO pois foi emitido para "
                                      "cliente CORRENTISTA e possui transação de débito registrada ON-LINE em sua conta "
                                      "corrente."));
        return false;
    }
    if (Cupom_IsTransposicaoEstoque(ultimo)) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rO último registro de venda NÃO pode ser CANCELADO pois trata-se de uma "
                                      "operação de transposição de estoque. Faça este cancelamento administrativamente!"));
        return false;
    }
    const SituacaoCaixaVenda caixa = SituacaoCaixaDeVenda(ultimo.leia<"COD_CAIXA">());
    if (!caixa.encontrado) {
        MostreMensagem(QStringLiteral("Erro ao ler informações do caixa deste cupom fiscal!"));
        return false;
    }
    // A coupon tied to a transaction elsewhere (points, a current-account card) stays sold.
    if (!VerifiqueMotivoNaoCancelamento(ultimo.chave(), true)) return false;
    if (!caixa.dataFechamento.isEmpty()) {
        MostreMensagem(QStringLiteral("ATENÇÃO!\r\rO último cupom emitido (n. ") +
                       IntToStrZeros(6, ultimo.leia<"NUMERO_COO">()) +
                       QStringLiteral(") pertence a um caixa já FECHADO. Cancelamento NÃO permitido!"));
        return false;
    }
    // Barred for good (its change went out in cheques, ...): the recorded text says why.
    if (!LerNCANCCF(ultimo.chave())) return false;
    if (!semConfirmacao &&
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Cancelamento de cupom"),
                                         QStringLiteral("Deseja realmente cancelar o cupom fiscal número ") +
                                             QString::number(ultimo.leia<"NUMERO_COO">()) + QStringLiteral(" no valor de R$ ") +
                                             ValorToTextoMilhar(2, ultimo.leia<"TOTAL">()) + '?',
                                         bdSim | bdNao, mrNo, 0, 0, 0) != mrYes)
        return false;
    // The printer cancels only its own coupon, never a note issued without it.
    if (m.PortaECF > 0 && Cupom_IsCupomFiscal(ultimo) && !Cupom_IsSAT(ultimo)) {
        m.MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
        QString retorno;
        const uint16_t r = ImpFiscal_CancelaCupom(uint16_t(m.PortaECF), true, retorno);
        m.MostrarStatus(QString());
        if (r != 0) {
            ImpFiscal_MostraErro(r);
            return false;
        }
        if (!ECF_TrateRetorno(retorno, nullptr)) return false;
        PAF_GraveGrandeTotal();
    }
    // The document's cancellation must be registered before the sale's is recorded.
    if (m.ModoDFe()) {
        const bool registrado = cancelaDocumento ? cancelaDocumento(ultimo, semConfirmacao)
                                                 : CanceleDocumentoEletronicoJustificado(ultimo.chave(), semConfirmacao);
        if (!registrado) return false;
    }
    // Marked once: a second station (or a second attempt) finds it cancelled and reverses nothing.
    if (!CancelarUltimoCupom(m.NumeroPDV, ultimo.chave())) return false;
    // The cancelling document is the printer's next one; a till without a printer cancels in the
    // coupon's own number.
    int64_t cooCancelamento = ultimo.leia<"NUMERO_COO">();
    if (QString coo; m.PortaECF > 0 && Cupom_IsCupomFiscal(ultimo) && !Cupom_IsSAT(ultimo) &&
                     ImpFiscal_NumeroCupom(uint16_t(m.PortaECF), coo) == 0 && coo.trimmed().toLongLong() > 0)
        cooCancelamento = coo.trimmed().toLongLong();
    TfrmExportacaoDeDadosSistemaTerceiro::ExporteCancelamentoCupom(ultimo.chave(), cooCancelamento);
    if (QString cartao; m.IntegracaoHabilis && LibereOrcamentosDoCupom(ultimo.chave(), cartao))
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("CANCELAMENTO DE VENDA"),
                                         QStringLiteral("Com o cancelamento desta venda, o ORÇAMENTO de cartão \"") + cartao +
                                             QStringLiteral("\" foi reaberto com todos os consumos originalmente registrados!"),
                                         bdOk, mrOk, 0, 0, 0);
    Cancele_Cupom_Anterior(gravacao ? *gravacao : EtapasGravacaoCupomDaEstacao(), ultimo, false);
    return true;
}
