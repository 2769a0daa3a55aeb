#include "dfe/spooler/sat_spooler.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/relogio.h"
#include "data/regs_flags.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "dfe/sat/chamadas_sat.h"
#include "dfe/spooler/interno_spooler.h"
#include "server/estado_servidor.h"
#include "dfe/spooler/processador_fila_dfe.h"
#include "dfe/sat/sat_servidor.h"
#include "dfe/spooler/spooler_servidor.h"

#include <QRegularExpression>

using namespace spooler_dfe;

namespace {

int32_t numeroCFeDoXML(const QString& xml) {
    static const QRegularExpression nCFe(QStringLiteral("<nCFe>\\s*(\\d+)\\s*</nCFe>"));
    const QRegularExpressionMatch m = nCFe.match(xml);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void adieConsultaStatusSAT() { estadoServidor().ProximaConsultaStatusSAT = ReturnSegundosMonotonicos() + Valor::deInteiro(5); }

// The sale may have been issued behind a reply that never came: the sender's mark is still set.
bool vendaPendenteNoSAT() {
    QString marca;
    REGS_LerValor(QStringLiteral("SAT_ENVIARVENDAS"), QStringLiteral("ULTIMODFE"), {}, marca);
    return !marca.isEmpty();
}

}  // namespace

void SAT_EnvieDocumentoSpooler(const DadosDFe& d) {
    const QString rotina = QStringLiteral("DFe_Spooler_Enviar");
    const QString prefixo = QStringLiteral("(DFe_Spooler_Enviar) [PDV] ");
    const int32_t id = d.INDEXFIELD;
    if (!SAT_ConsultarSATSimples().contains(QStringLiteral("08000"))) {
        mudeStatus(id, StatusDFe::SATRejeitado, rotina, prefixo + QStringLiteral("[3] "));
        DFe_MarqueFimAtendimento(id, rotina);
        DFe_AtualizeCampo(id, QStringLiteral("MENSAGEM_ERRO"),
                          QStringLiteral("Falha em comunicar com o aparelho SAT, aguarde um momento e tente novamente. "
                                         "Se persistir reinicie o aparelho SAT"),
                          rotina);
        return;
    }
    mudeStatus(id, StatusDFe::Emitindo, rotina, prefixo + QStringLiteral("[1] "));
    DFe_AtualizeCampo(id, QStringLiteral("SPOOLER_DATAHORA_INICIO"), inicieDocumento(id), rotina);
    QString resposta;
    int sessao = 0;
    const bool emitida = SAT_EnviarDadosVenda(id, CodigoAtivacaoSAT(), d.XML_PEDIDO, resposta, &sessao);
    QStringList campos;
    SepareCamposMinimo(DelimitadorCampos, resposta, campos, 40);
    const QString texto = SAT_TextoRetorno(resposta);
    if (emitida) {
        const QString xml = SAT_XMLDaResposta(campos[6]);
        const QString chave = SAT_ChaveDaResposta(campos[8]);
        DFe_MarqueFimAtendimento(id, rotina);
        DFe_AtualizeCampo(id, QStringLiteral("CHAVE_ACESSO"), chave, rotina);
        DFe_AtualizeCampo(id, QStringLiteral("MENSAGEM_ERRO"), texto, rotina);
        DFe_AtualizeCampo(id, QStringLiteral("NUMERONF"), numeroCFeDoXML(xml), rotina);
        DFe_AtualizeCampo(id, QStringLiteral("XML_RETORNO"), xml, rotina);
        mudeStatus(id, StatusDFe::Emitido, rotina, prefixo + QStringLiteral("[2] "));
        SAT_GraveXML(TipoDFe::SAT, xml, chave);
        REGS_GravarValor(QStringLiteral("SAT_ENVIARVENDAS"), QStringLiteral("ULTIMODFE"), {}, QString());
        GraveSessaoSATTimeOut(0);
        return;
    }
    const bool pendente = vendaPendenteNoSAT();
    mudeStatus(id, StatusDFe::SATRejeitado, rotina, prefixo + QStringLiteral("[3] "));
    DFe_MarqueFimAtendimento(id, rotina);
    DFe_AtualizeCampo(id, QStringLiteral("MENSAGEM_ERRO"), texto, rotina);
    // A sale the SAT may hold (06098, 06099, or a reply lost) waits for the session recovery;
    // the queue stands still meanwhile, so no other sale takes its place on the device.
    if (pendente || texto.contains(QStringLiteral("06098")) || texto.contains(QStringLiteral("06099"))) {
        GraveSessaoSATTimeOut(id, sessao);
        QStringList sessoes;
        if (ListeSessoesSATTimeOut(sessoes) && processadorFilaDFe().SAT_RecupereUltimaSessao(sessoes))
            GraveSessaoSATTimeOut(0);
    }
    if (texto.contains(QStringLiteral("06098"))) adieConsultaStatusSAT();
}

void SAT_CanceleDocumentoSpooler(const DadosDFe& d, const DadosDFe& cancelado) {
    const QString rotina = QStringLiteral("DFe_Spooler_Cancelar");
    const QString prefixo = QStringLiteral("(DFe_Spooler_Cancelar) [PDV] ");
    const int32_t id = d.INDEXFIELD;
    const QString chave = (cancelado.CHAVE_ACESSO.trimmed().isEmpty() ? d.CHAVE_ACESSO : cancelado.CHAVE_ACESSO).trimmed();
    const auto naoRealizado = [&](const QString& motivo) {
        DFe_AtualizeCampo(id, QStringLiteral("MENSAGEM_ERRO"), motivo, rotina);
        mudeStatus(id, StatusDFe::CancelamentoNaoRealizado, rotina, prefixo + QStringLiteral("[3] "));
        DFe_MarqueFimAtendimento(id, rotina);
    };
    mudeStatus(id, StatusDFe::Emitindo, rotina, prefixo + QStringLiteral("[2] "));
    DFe_AtualizeCampo(id, QStringLiteral("SPOOLER_DATAHORA_INICIO"), inicieDocumento(id), rotina);
    // The SAT cancels only its last sale, and a cancellation whose reply was lost is done: the
    // device is asked first what its last fiscal session was. Only a device without that question
    // (layout 00.07) is not asked, and its own check of the key stands. A device that does not
    // answer it (or answers it cut) has decided nothing: the cancellation waits for the next pass.
    QString ultima;
    QStringList campos;
    QString resposta;
    bool cancelada = false;
    if (!SAT_SemConsultaUltimaSessaoFiscal()) {
        SAT_ConsultarUltimaSessaoFiscal(CodigoAtivacaoSAT(), ultima);
        if (!ultima.isEmpty()) SAT_SepareResposta(ultima, campos, SAT_DecodificarUTF8());
        const int codigo = SAT_CodigoResposta(campos);
        const bool cortada = (codigo == CodigoSAT::VendaEmitida || codigo == CodigoSAT::CancelamentoEmitido) &&
                             (campos.value(6).trimmed().isEmpty() || campos.value(8).trimmed().isEmpty());
        if (ultima.isEmpty() || !SAT_RespostaBemFormada(ultima) || codigo == 0 || cortada) {
            DFe_AtualizeCampo(id, QStringLiteral("MENSAGEM_ERRO"),
                              QStringLiteral("O SAT não informou a sua última venda: o cancelamento será tentado "
                                             "novamente."),
                              rotina);
            mudeStatus(id, StatusDFe::EmProcessamento, rotina, prefixo + QStringLiteral("[3] "));
            return;
        }
        if (codigo == CodigoSAT::CancelamentoEmitido && SAT_ChaveCanceladaDoXML(SAT_XMLDaResposta(campos.value(6))) == chave) {
            DFe_GraveLogDebug(id, prefixo + QStringLiteral("[2] o SAT já havia cancelado o CF-e ") + chave);
            cancelada = true;
            resposta = ultima;
        } else if (codigo != CodigoSAT::VendaEmitida || SAT_ChaveDaResposta(campos[8]) != chave) {
            return naoRealizado(QStringLiteral("A última venda do SAT não é o CF-e a cancelar (") + SAT_TextoRetorno(ultima) +
                                QStringLiteral(", chave ") + SAT_ChaveDaResposta(campos[8]) +
                                QStringLiteral("): cancelamento não realizado."));
        }
    }
    if (!cancelada) {
        cancelada = SAT_CancelarUltimaVenda(CodigoAtivacaoSAT(), QStringLiteral("CFe") + chave, d.XML_PEDIDO, resposta);
        SepareCamposMinimo(DelimitadorCampos, resposta, campos, 40);
        if (!cancelada) return naoRealizado(SAT_TextoRetorno(resposta));
        // A reply that cancels another document is no cancellation of this one.
        if (SAT_ChaveCanceladaDoXML(SAT_XMLDaResposta(campos[6])) != chave)
            return naoRealizado(QStringLiteral("O SAT respondeu o cancelamento de outro documento: cancelamento não "
                                               "confirmado."));
    }
    const QString xml = SAT_XMLDaResposta(campos[6]);
    const QString chaveCancelamento = SAT_ChaveDaResposta(campos[8]);
    DFe_AtualizeCampo(cancelado.INDEXFIELD, QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO"), id, rotina);
    mudeStatus(id, StatusDFe::Cancelado, rotina, prefixo + QStringLiteral("[2] "));
    DFe_AtualizeCampo(id, QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO"), 0, rotina);
    DFe_AtualizeCampo(id, QStringLiteral("XML_RETORNO"), xml, rotina);
    DFe_AtualizeCampo(id, QStringLiteral("CHAVE_ACESSO"), chaveCancelamento, rotina);
    DFe_AtualizeCampo(id, QStringLiteral("NUMERONF"), numeroCFeDoXML(xml), rotina);
    SAT_GraveXML(TipoDFe::CancelamentoSAT, xml, chaveCancelamento);
    // The shift export reads the cancellation from SAT_CANCELADO.
    QStringList registros;
    if (!DFe_ListeCancelamentoSAT(cancelado, registros) || !DFe_GraveSATCancelado(registros))
        DFe_GraveLogDebug(id, prefixo + QStringLiteral("[2] SAT_CANCELADO não gravado"));
    DFe_MarqueFimAtendimento(id, rotina);
}
