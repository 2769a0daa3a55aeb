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
#include "coupon/estado_cupom.h"
#include "coupon/grande_total.h"
#include "coupon/tela_vendas_cupom.h"
#include "customers/gravacao_cupom_estacao.h"
#include "partners/exports/exportacao_terceiros.h"
#include "partners/orcamentos/orcamentos_habilis.h"
#include "printers/impfiscal.h"
#include "sales/turno_vendas.h"
#include "venda/cancelamento_dfe_venda.h"

namespace {

// From the database's mark on, each step once, marked in the note; the note goes at the end.
// False when the mark could not be made (the note stays: the next start tries again).
bool termineCancelamento(NotaCancelamentoCupom& nota, const RegCupom& ultimo, EtapasGravacaoCupom& gravacao) {
    EstadoMain& m = frmMain();
    if (!nota.feito(QStringLiteral("marca"))) {
        // Marked once: a second attempt finds it cancelled and reverses nothing twice.
        RegCupom atual;
        const bool jaMarcado = LerCupomMainPorIndexField(nota.chave, atual) && atual.leia<"CANCELADO">();
        if (!jaMarcado && !CancelarUltimoCupom(m.NumeroPDV, nota.chave)) {
            if (nota.feito(QStringLiteral("impressora")))
                SystemLogAviso(QStringLiteral("O cupom fiscal nº ") + QString::number(nota.coo) +
                               QStringLiteral(" foi cancelado na impressora fiscal e seu cancelamento será concluído no "
                                              "próximo início do sistema."));
            else
                ApagueNotaCancelamento();
            return false;
        }
        MarquePassoCancelamento(nota, QStringLiteral("marca"));
    }
    if (!nota.feito(QStringLiteral("terceiros"))) {
        // The cancelling document is the printer's next one; a till without a printer cancels in
        // the coupon's own number.
        const int64_t cooCancelamento = nota.cooCancelamento > 0 ? nota.cooCancelamento : ultimo.leia<"NUMERO_COO">();
        TfrmExportacaoDeDadosSistemaTerceiro::ExporteCancelamentoCupom(ultimo.chave(), cooCancelamento);
        if (QString cartao; m.IntegracaoHabilis && LibereOrcamentosDoCupom(ultimo.chave(), cartao))
            TfrmMyTimerDialog::MostreDialogo(QStringLiteral("CANCELAMENTO DE VENDA"),
                                             QStringLiteral("Com o cancelamento desta venda, o ORÇAMENTO de cartão \"") + cartao +
                                                 QStringLiteral("\" foi reaberto com todos os consumos originalmente registrados!"),
                                             bdOk, mrOk, 0, 0, 0);
        MarquePassoCancelamento(nota, QStringLiteral("terceiros"));
    }
    Cancele_Cupom_Anterior(gravacao, ultimo, false);
    ApagueNotaCancelamento();
    return true;
}

}  // namespace

bool CanceleUltimoCupom(bool semConfirmacao, int32_t indexField, const CancelamentoDocumentoEletronico& cancelaDocumento,
                        EtapasGravacaoCupom* gravacao) {
    EstadoMain& m = frmMain();
    // A cancelling stopped half-way is settled before another begins.
    if (!ConcluaCancelamentoInterrompido(gravacao)) return false;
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
    const bool naImpressora = m.PortaECF > 0 && Cupom_IsCupomFiscal(ultimo) && !Cupom_IsSAT(ultimo);
    // The note goes to the disk before the printer is asked, with the printer's counter then: a
    // stop anywhere after it is finished (or, when the printer never cancelled, dropped) at the
    // next start.
    NotaCancelamentoCupom nota;
    nota.chave = ultimo.chave();
    nota.coo = ultimo.leia<"NUMERO_COO">();
    nota.idCopia = ultimo.leia<"IDCOPIA">();
    nota.serie = m.NumeroSerieECF;
    if (naImpressora) {
        QString coo;
        if (const uint16_t r = ImpFiscal_NumeroCupom(uint16_t(m.PortaECF), coo); r != 0 || coo.trimmed().toLongLong() <= 0) {
            if (r != 0) ImpFiscal_MostraErro(r);
            MostreMensagem(QStringLiteral("Não foi possível ler o contador da impressora fiscal! O cupom fiscal NÃO foi "
                                          "cancelado."));
            return false;
        }
        nota.cooAntes = coo.trimmed().toLongLong();
    }
    if (!GraveNotaCancelamento(nota)) {
        MostreMensagem(QStringLiteral("Erro em disco ao gravar ") + ArquivoNotaCancelamento() +
                       QStringLiteral("! O cupom fiscal NÃO foi cancelado."));
        return false;
    }
    if (naImpressora) {
        m.MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
        QString retorno;
        const uint16_t r = ImpFiscal_CancelaCupom(uint16_t(m.PortaECF), true, retorno);
        m.MostrarStatus(QString());
        if (r != 0 || !ECF_TrateRetorno(retorno, nullptr)) {
            if (r != 0) ImpFiscal_MostraErro(r);
            // A failed answer is not taken for a refusal: the printer's counter says whether it
            // cancelled, now or, when it cannot be read, at the next start.
            QString coo;
            if (ImpFiscal_NumeroCupom(uint16_t(m.PortaECF), coo) != 0 || coo.trimmed().toLongLong() <= 0) return false;
            if (coo.trimmed().toLongLong() <= nota.cooAntes) {
                ApagueNotaCancelamento();
                return false;
            }
        }
        PAF_GraveGrandeTotal();
        // The cancelling document is the printer's next one.
        if (QString coo; ImpFiscal_NumeroCupom(uint16_t(m.PortaECF), coo) == 0 && coo.trimmed().toLongLong() > 0)
            nota.cooCancelamento = coo.trimmed().toLongLong();
        MarquePassoCancelamento(nota, QStringLiteral("impressora"));
    }
    // The document's cancellation must be registered before the sale's is recorded.
    if (m.ModoDFe()) {
        const bool registrado = cancelaDocumento ? cancelaDocumento(ultimo, semConfirmacao)
                                                 : CanceleDocumentoEletronicoJustificado(ultimo.chave(), semConfirmacao);
        if (!registrado) {
            if (!nota.feito(QStringLiteral("impressora"))) ApagueNotaCancelamento();
            return false;
        }
    }
    return termineCancelamento(nota, ultimo, gravacao ? *gravacao : EtapasGravacaoCupomDaEstacao());
}

bool ConcluaCancelamentoInterrompido(EtapasGravacaoCupom* gravacao) {
    NotaCancelamentoCupom nota;
    if (!LeiaNotaCancelamento(nota)) return true;
    EstadoMain& m = frmMain();
    RegCupom cupom;
    if (!LerCupomMainPorIndexField(nota.chave, cupom)) {
        SystemLogAviso(QStringLiteral("CANCELAMENTO INTERROMPIDO: Erro ao ler o cupom fiscal ") + QString::number(nota.coo) +
                       QStringLiteral("! O cancelamento será verificado no próximo início do sistema."));
        return false;
    }
    if (nota.cooAntes >= 0 && !nota.feito(QStringLiteral("impressora"))) {
        // Whether the printer cancelled it: the cancelling document is the one printed since the note.
        QString coo;
        if (m.PortaECF <= 0 || nota.serie != m.NumeroSerieECF ||
            ImpFiscal_NumeroCupom(uint16_t(m.PortaECF), coo) != 0 || coo.trimmed().toLongLong() <= 0) {
            SystemLogAviso(QStringLiteral("CANCELAMENTO INTERROMPIDO: Não foi possível consultar a impressora fiscal ") +
                           nota.serie + QStringLiteral(" sobre o cancelamento do cupom fiscal ") + QString::number(nota.coo) +
                           QStringLiteral("! Ele será verificado no próximo início do sistema."));
            return false;
        }
        if (coo.trimmed().toLongLong() <= nota.cooAntes) {
            ApagueNotaCancelamento();
            SystemLogAviso(QStringLiteral("O cancelamento do cupom fiscal nº ") + QString::number(nota.coo) +
                           QStringLiteral(" foi interrompido antes da impressora fiscal cancelá-lo: o cupom continua "
                                          "vendido."));
            return true;
        }
        nota.cooCancelamento = coo.trimmed().toLongLong();
        PAF_GraveGrandeTotal();
        MarquePassoCancelamento(nota, QStringLiteral("impressora"));
    }
    const bool concluido = termineCancelamento(nota, cupom, gravacao ? *gravacao : EtapasGravacaoCupomDaEstacao());
    if (concluido)
        SystemLogAviso(QStringLiteral("O cancelamento do cupom fiscal nº ") + QString::number(nota.coo) +
                       QStringLiteral(" interrompido foi concluído."));
    return concluido;
}
