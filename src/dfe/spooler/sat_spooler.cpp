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

void adieConsultaStatusSAT() { estadoServidor().ProximaConsultaStatusSAT = ReturnSegundosAgora() + Valor::deInteiro(5); }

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
        DFe_AtualizeCampo(id, QStringLiteral("SPOOLER_DATAHORA_FIM"), agora(), rotina);
        DFe_AtualizeCampo(id, QStringLiteral("MENSAGEM_ERRO"),
                          QStringLiteral("Falha em comunicar com o aparelho SAT, aguarde um momento e tente novamente. "
                                         "Se persistir reinicie o aparelho SAT"),
                          rotina);
        return;
    }
    mudeStatus(id, StatusDFe::Emitindo, rotina, prefixo + QStringLiteral("[1] "));
    DFe_AtualizeCampo(id, QStringLiteral("SPOOLER_DATAHORA_INICIO"), agora(), rotina);
    QString resposta;
    int sessao = 0;
    const bool emitida = SAT_EnviarDadosVenda(id, CodigoAtivacaoSAT(), d.XML_PEDIDO, resposta, &sessao);
    QStringList campos;
    SepareCamposMinimo(DelimitadorCampos, resposta, campos, 40);
    const QString texto = SAT_TextoRetorno(resposta);
    if (emitida) {
        const QString xml = SAT_XMLDaResposta(campos[6]);
        const QString chave = SAT_ChaveDaResposta(campos[8]);
        DFe_AtualizeCampo(id, QStringLiteral("SPOOLER_DATAHORA_FIM"), agora(), rotina);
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
    DFe_AtualizeCampo(id, QStringLiteral("SPOOLER_DATAHORA_FIM"), agora(), rotina);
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
    mudeStatus(id, StatusDFe::Emitindo, rotina, prefixo + QStringLiteral("[2] "));
    DFe_AtualizeCampo(id, QStringLiteral("SPOOLER_DATAHORA_INICIO"), agora(), rotina);
    QString resposta;
    const bool cancelada = SAT_CancelarUltimaVenda(CodigoAtivacaoSAT(), QStringLiteral("CFe") + d.CHAVE_ACESSO.trimmed(),
                                                  d.XML_PEDIDO, resposta);
    QStringList campos;
    SepareCamposMinimo(DelimitadorCampos, resposta, campos, 40);
    if (cancelada) {
        const QString xml = SAT_XMLDaResposta(campos[6]);
        const QString chave = SAT_ChaveDaResposta(campos[8]);
        DFe_AtualizeCampo(cancelado.INDEXFIELD, QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO"), id, rotina);
        mudeStatus(id, StatusDFe::Cancelado, rotina, prefixo + QStringLiteral("[2] "));
        DFe_AtualizeCampo(id, QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO"), 0, rotina);
        DFe_AtualizeCampo(id, QStringLiteral("XML_RETORNO"), xml, rotina);
        DFe_AtualizeCampo(id, QStringLiteral("CHAVE_ACESSO"), chave, rotina);
        DFe_AtualizeCampo(id, QStringLiteral("NUMERONF"), numeroCFeDoXML(xml), rotina);
        SAT_GraveXML(TipoDFe::CancelamentoSAT, xml, chave);
        // The shift export reads the cancellation from SAT_CANCELADO.
        QStringList registros;
        if (!DFe_ListeCancelamentoSAT(cancelado, registros) || !DFe_GraveSATCancelado(registros))
            DFe_GraveLogDebug(id, prefixo + QStringLiteral("[2] SAT_CANCELADO não gravado"));
    } else {
        DFe_AtualizeCampo(id, QStringLiteral("MENSAGEM_ERRO"), SAT_TextoRetorno(resposta), rotina);
        mudeStatus(id, StatusDFe::CancelamentoNaoRealizado, rotina, prefixo + QStringLiteral("[3] "));
    }
    DFe_AtualizeCampo(id, QStringLiteral("SPOOLER_DATAHORA_FIM"), agora(), rotina);
}
