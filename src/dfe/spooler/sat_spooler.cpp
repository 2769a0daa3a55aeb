#include "dfe/spooler/sat_spooler.h"

#include "common/relogio.h"
#include "data/regs_flags.h"
#include "dfe/spooler/interno_spooler.h"
#include "server/pdvserver/estado_servidor.h"
#include "server/pdvserver/processador_fila_dfe.h"
#include "server/pdvserver/sat_servidor.h"
#include "server/pdvserver/spooler_dfe.h"

#include <QRegularExpression>

using namespace spooler_dfe;

namespace {

QString xmlCFeDaResposta(const QStringList& campos) {
    return campos.size() > 6 ? QString::fromUtf8(QByteArray::fromBase64(campos[6].toLatin1())) : QString();
}

QString chaveCFeDaResposta(const QStringList& campos) {
    if (campos.size() <= 8) return {};
    QString digitos;
    for (QChar ch : campos[8])
        if (ch.isDigit()) digitos += ch;
    return digitos;
}

int32_t numeroCFeDoXML(const QString& xml) {
    static const QRegularExpression nCFe(QStringLiteral("<nCFe>\\s*(\\d+)\\s*</nCFe>"));
    const QRegularExpressionMatch m = nCFe.match(xml);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void adieConsultaStatusSAT() { estadoServidor().ProximaConsultaStatusSAT = ReturnSegundosAgora() + Valor::deInteiro(5); }

}  // namespace

QStringList SAT_CamposResposta(const QString& resposta) { return resposta.split('|'); }

QString SAT_TextoRetorno(const QString& resposta) {
    const QStringList campos = SAT_CamposResposta(resposta);
    if (campos.size() < 2) return resposta.trimmed();
    return campos[1] + QStringLiteral(" - ") + (campos.size() > 3 ? campos[3] : campos.value(2));
}

void SAT_EnvieDocumentoSpooler(const DadosDFe& d) {
    const QString rotina = QStringLiteral("DFe_Spooler_Enviar");
    const QString prefixo = QStringLiteral("(DFe_Spooler_Enviar) [PDV] ");
    const int32_t id = d.INDEXFIELD;
    if (!dispositivoSAT().ConsultarSATSimples().contains(QStringLiteral("08000"))) {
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
    const QString resposta = dispositivoSAT().EnviarDadosVenda(CodigoAtivacaoSAT(), d.XML_PEDIDO);
    const QStringList campos = SAT_CamposResposta(resposta);
    const QString texto = SAT_TextoRetorno(resposta);
    const bool aceita = campos.value(1) == QStringLiteral("06000");
    if (aceita) {
        const QString xml = xmlCFeDaResposta(campos);
        DFe_AtualizeCampo(id, QStringLiteral("SPOOLER_DATAHORA_FIM"), agora(), rotina);
        DFe_AtualizeCampo(id, QStringLiteral("CHAVE_ACESSO"), chaveCFeDaResposta(campos), rotina);
        DFe_AtualizeCampo(id, QStringLiteral("MENSAGEM_ERRO"), texto, rotina);
        DFe_AtualizeCampo(id, QStringLiteral("NUMERONF"), numeroCFeDoXML(xml), rotina);
        DFe_AtualizeCampo(id, QStringLiteral("XML_RETORNO"), xml, rotina);
        mudeStatus(id, StatusDFe::Emitido, rotina, prefixo + QStringLiteral("[2] "));
        REGS_GravarValor(QStringLiteral("SAT_ENVIARVENDAS"), QStringLiteral("ULTIMODFE"), {}, QString());
        if (texto.contains(QStringLiteral("06000"))) GraveSessaoSATTimeOut(0);
        else if (texto.contains(QStringLiteral("06098")) || texto.contains(QStringLiteral("06099")))
            GraveSessaoSATTimeOut(id);
        if (texto.contains(QStringLiteral("06098"))) adieConsultaStatusSAT();
        return;
    }
    mudeStatus(id, StatusDFe::SATRejeitado, rotina, prefixo + QStringLiteral("[3] "));
    DFe_AtualizeCampo(id, QStringLiteral("SPOOLER_DATAHORA_FIM"), agora(), rotina);
    DFe_AtualizeCampo(id, QStringLiteral("MENSAGEM_ERRO"), texto, rotina);
    if (texto.contains(QStringLiteral("06098")) || texto.contains(QStringLiteral("06099"))) {
        GraveSessaoSATTimeOut(id);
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
    const QString resposta = dispositivoSAT().CancelarUltimaVenda(
        CodigoAtivacaoSAT(), QStringLiteral("CFe") + d.CHAVE_ACESSO.trimmed(), d.XML_PEDIDO);
    const QStringList campos = SAT_CamposResposta(resposta);
    if (campos.value(1) == QStringLiteral("07000")) {
        const QString xml = xmlCFeDaResposta(campos);
        DFe_AtualizeCampo(cancelado.INDEXFIELD, QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO"), id, rotina);
        mudeStatus(id, StatusDFe::Cancelado, rotina, prefixo + QStringLiteral("[2] "));
        DFe_AtualizeCampo(id, QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO"), 0, rotina);
        DFe_AtualizeCampo(id, QStringLiteral("XML_RETORNO"), xml, rotina);
        DFe_AtualizeCampo(id, QStringLiteral("CHAVE_ACESSO"), chaveCFeDaResposta(campos), rotina);
        DFe_AtualizeCampo(id, QStringLiteral("NUMERONF"), numeroCFeDoXML(xml), rotina);
    } else {
        DFe_AtualizeCampo(id, QStringLiteral("MENSAGEM_ERRO"), SAT_TextoRetorno(resposta), rotina);
        mudeStatus(id, StatusDFe::CancelamentoNaoRealizado, rotina, prefixo + QStringLiteral("[3] "));
    }
    DFe_AtualizeCampo(id, QStringLiteral("SPOOLER_DATAHORA_FIM"), agora(), rotina);
}
