#include "dfe/spooler/fila_spooler.h"

#include "common/estado.h"
#include "data/bd.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/documentos_sem_venda_dfe.h"
#include "dfe/sat/recuperacao_sat.h"
#include "dfe/spooler/config_spooler.h"
#include "dfe/spooler/interno_spooler.h"
#include "dfe/spooler/transmissor_spooler.h"
#include "dfe/spooler/tipos_layout_spooler.h"
#include "server/estado_servidor.h"
#include "dfe/spooler/spooler_servidor.h"

#include <stdexcept>
#include <vector>

using namespace spooler_dfe;

namespace {

// A row as the pass selected it.
struct LinhaPasseDFe {
    int32_t INDEXFIELD = 0;
    int32_t STATUS = 0;
    QDateTime SOLICITACAO_DATAHORA;
    // The request's age on the database server's clock, which stamped it; -1 when unknown (no
    // stamp, or one ahead of that clock).
    qint64 idadePedido = -1;
    int32_t NUMERONF = 0;
    int32_t MODELO = 0;
    int32_t INDEXFIELD_DFE_CANCELAMENTO = 0;
};

int statusDoPasse(TipoFilaDFe tipo) {
    switch (tipo) {
    case TipoFilaDFe::OnLine: return StatusDFe::EmProcessamento;
    case TipoFilaDFe::Contingencia: return StatusDFe::EmitidoContingencia;
    case TipoFilaDFe::TimeOut: return StatusDFe::TimeOut;
    case TipoFilaDFe::RejeitadaContingencia: return StatusDFe::ContingenciaRejeitado;
    case TipoFilaDFe::CancelamentoContingencia: return StatusDFe::CancelamentoContingencia;
    default: return -1;
    }
}

// This spooler's rows of a status, in the pass's order; false when the selection failed.
bool selecioneLinhasPasse(TipoFilaDFe tipo, std::vector<LinhaPasseDFe>& linhas) {
    const bool online = tipo == TipoFilaDFe::OnLine;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL({QStringLiteral("select") + (online ? QString() : QStringLiteral("   first 4 ")),
                  QStringLiteral("  INDEXFIELD, STATUS, SOLICITACAO_DATAHORA, NUMERONF, MODELO, INDEXFIELD_DFE_CANCELAMENTO,"),
                  QStringLiteral("  datediff(second from SOLICITACAO_DATAHORA to current_timestamp) as IDADE_PEDIDO"),
                  QStringLiteral("from DFE_MAIN"),
                  QStringLiteral("where NOME_SPOOLER = :NOME_SPOOLER and STATUS = :STATUS"),
                  online ? QStringLiteral("order by MODELO desc, TP_EMIS desc, INDEXFIELD asc")
                         : QStringLiteral("order by TP_EMIS desc, SPOOLER_DATAHORA_INICIO asc")});
    q->parametro(QStringLiteral("NOME_SPOOLER"), frmMain().NomeMaquina);
    q->parametro(QStringLiteral("STATUS"), statusDoPasse(tipo));
    if (!BD().FB_OpenQuery(*q)) {
        t->desfaca();
        return false;
    }
    for (; !q->eof(); q->proximo()) {
        LinhaPasseDFe l;
        l.INDEXFIELD = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        l.STATUS = q->campo(QStringLiteral("STATUS")).inteiro();
        l.SOLICITACAO_DATAHORA = q->campo(QStringLiteral("SOLICITACAO_DATAHORA")).dataHora();
        const Campo idade = q->campo(QStringLiteral("IDADE_PEDIDO"));
        l.idadePedido = idade.nulo() ? -1 : idade.inteiro64();
        l.NUMERONF = q->campo(QStringLiteral("NUMERONF")).inteiro();
        l.MODELO = q->campo(QStringLiteral("MODELO")).inteiro();
        l.INDEXFIELD_DFE_CANCELAMENTO = q->campo(QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO")).inteiro();
        linhas.push_back(l);
    }
    q->feche();
    t->confirme();
    return true;
}

// IDs selected by a statement with the spooler's name and one status as parameters.
bool selecioneIdsSpooler(const QStringList& sql, int status, std::vector<int32_t>& ids,
                         std::vector<QDateTime>* inicios = nullptr, std::vector<int32_t>* tiposEmissao = nullptr) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(sql);
    q->parametro(QStringLiteral("NOME_SPOOLER"), frmMain().NomeMaquina);
    q->parametro(QStringLiteral("STATUS"), status);
    if (!BD().FB_OpenQuery(*q)) {
        t->desfaca();
        return false;
    }
    for (; !q->eof(); q->proximo()) {
        ids.push_back(q->campo(QStringLiteral("INDEXFIELD")).inteiro());
        if (inicios) inicios->push_back(q->campo(QStringLiteral("SPOOLER_DATAHORA_INICIO")).dataHora());
        if (tiposEmissao) tiposEmissao->push_back(q->campo(QStringLiteral("TP_EMIS")).inteiro());
    }
    q->feche();
    t->confirme();
    return true;
}

// The message of a request the on-line pass no longer sends, for the station's box.
QString MensagemPedidoNaoAtendido(qint64 idade) {
    const int limite = configSpooler().DFeTempoLimiteRequisicao;
    if (idade < 0)
        return QStringLiteral("Requisição não atendida pelo servidor dos PDVs: sua hora está à frente do relógio do "
                              "servidor de banco de dados (limite de %1 s).")
            .arg(limite);
    return QStringLiteral("Requisição não atendida pelo servidor dos PDVs a tempo: %1 s desde o pedido (limite de %2 s).")
        .arg(idade)
        .arg(limite);
}

bool ehCancelamentoDFe(int tipo) {
    return tipo == TipoDFe::CancelamentoNFe || tipo == TipoDFe::CancelamentoSAT || tipo == TipoDFe::CancelamentoNFCe;
}

}  // namespace

void SpoolerFilaDFe::DFe_Spooler_OrganizaFila(TipoFilaDFe tipo) {
    if (tipo == TipoFilaDFe::NotaSegura) {
        DFe_ReenvieNotaSegura();
        return;
    }
    if (frmMain().ModoSAT()) {
        QStringList sessoes;
        if (ListeSessoesSATTimeOut(sessoes) || estadoServidor().SessaoSATEmTimeOut) return;
    }
    const QString rotina = QStringLiteral("DFe_Spooler_OrganizaFila");
    if (tipo == TipoFilaDFe::OnLine) {
        DFe_Spooler_VerifiqueEmissaoTimeOut();
        std::vector<int32_t> pendentes;
        if (selecioneIdsSpooler({QStringLiteral("select INDEXFIELD "), QStringLiteral("from DFE_MAIN"),
                                 QStringLiteral("where NOME_SPOOLER = :NOME_SPOOLER and STATUS = :STATUS")},
                                StatusDFe::Pendente, pendentes))
            for (int32_t id : pendentes) DFe_AtualizeCampo(id, QStringLiteral("STATUS"), StatusDFe::EmProcessamento, rotina);
    }
    std::vector<LinhaPasseDFe> linhas;
    if (!selecioneLinhasPasse(tipo, linhas)) return;
    const ConfigSpooler& c = configSpooler();
    for (const LinhaPasseDFe& l : linhas) {
        const int tipoDoc = DFe_TipoDoModelo(l.MODELO);
        if (tipo == TipoFilaDFe::OnLine) {
            // An age that cannot be told counts as past: the station may have given up on it.
            if (l.idadePedido < 0 || l.idadePedido > c.DFeTempoLimiteRequisicao) {
                const int status = l.NUMERONF > 0 && !ehCancelamentoDFe(tipoDoc) ? StatusDFe::TimeOut
                                                                                : StatusDFe::SemRespostaServidor;
                mudeStatus(l.INDEXFIELD, status, rotina, QStringLiteral("(DFe_Spooler_OrganizaFila) [PDV] "),
                           {{QStringLiteral("MENSAGEM_ERRO"), MensagemPedidoNaoAtendido(l.idadePedido)},
                            {QStringLiteral("TIMEOUT_OWNER"), timeoutOwner()}},
                           true);
                continue;
            }
            if (ehCancelamentoDFe(tipoDoc)) {
                DadosDFe cancelado;
                if (!DFe_RetorneDados(l.INDEXFIELD_DFE_CANCELAMENTO, cancelado)) {
                    DFe_AtualizeCampo(l.INDEXFIELD, QStringLiteral("MENSAGEM_ERRO"),
                                      QStringLiteral("Não foi possível retornar os dados do DFe ID %1")
                                          .arg(l.INDEXFIELD_DFE_CANCELAMENTO),
                                      rotina);
                    DFe_MarqueFimAtendimento(l.INDEXFIELD, rotina);
                    mudeStatus(l.INDEXFIELD, StatusDFe::CancelamentoNaoRealizado, rotina,
                               QStringLiteral("(DFe_Spooler_OrganizaFila) [PDV] "));
                    continue;
                }
                if (cancelado.STATUS != StatusDFe::Emitido && cancelado.STATUS != StatusDFe::ContingenciaTransmitido)
                    continue;
            }
        }
        if (tipo == TipoFilaDFe::Contingencia)
            DFe_AtualizeCampo(l.INDEXFIELD, QStringLiteral("SPOOLER_DATAHORA_FIM"), ValorSQL(), rotina);
        DFe_Spooler_Atendimento(tipo, l.INDEXFIELD);
    }
    if (tipo == TipoFilaDFe::TimeOut) DFe_Spooler_ConsulteChavesIncertas();
    // Consultations and late answers find documents authorised after their station gave up on
    // them: each one is cancelled unless its sale kept it. The on-line pass, which runs every
    // few seconds while stations send, looks for them at most every ten seconds.
    const qint64 instante = instanteSpooler();
    if (tipo == TipoFilaDFe::TimeOut ||
        (tipo == TipoFilaDFe::OnLine && (!buscouSemVenda_ || (instante - ultimaBuscaSemVenda_) / 1000 > 10))) {
        buscouSemVenda_ = true;
        ultimaBuscaSemVenda_ = instante;
        DFe_CanceleDocumentosSemVenda(frmMain().NomeMaquina, timeoutOwner());
    }
}

void SpoolerFilaDFe::DFe_Spooler_Atendimento(TipoFilaDFe tipo, int32_t id) {
    DadosDFe d;
    if (!DFe_RetorneDados(id, d)) {
        DFe_GraveLogDebug(id, QStringLiteral("(DFe_Spooler_Atendimento)Não foi possível retornar os dados do DFe ID %1")
                                      .arg(id));
        return;
    }
    if (frmMain().TipoDFe == TipoDFe::SAT && !DFe_VerifiqueConfiguracaoSAT(d)) return;
    ConfiguracaoDFe& c = configDFe();
    const int tipoDoc = d.tipo();
    if (tipoDoc == TipoDFe::NFe) {
        c.DFeAmbiente = c.NFeAmbiente;
        c.DFeNomeCertificado = c.NFeNomeCertificado;
        c.DFeTipoCertificado = c.NFeTipoCertificado;
        c.DFeRegimeTributario = c.NFeRegimeTributario;
    } else if (tipoDoc == TipoDFe::NFCe) {
        c.DFeAmbiente = c.NFCeAmbiente;
        c.DFeNomeCertificado = c.NFCeNomeCertificado;
        c.DFeTipoCertificado = c.NFCeTipoCertificado;
        c.DFeRegimeTributario = c.NFCeRegimeTributario;
        c.DFeIdTokenCSC = c.NFCeIdTokenCSC;
        c.DFeCSC = c.NFCeCSC;
    }
    switch (tipoDoc) {
    case TipoDFe::NFe:
    case TipoDFe::SAT:
    case TipoDFe::NFCe:
        if (d.STATUS == StatusDFe::TimeOut) {
            if (tipoDoc != TipoDFe::SAT) DFe_Spooler_ReprocessarTimeOut(d);
        } else {
            DFe_Spooler_Enviar(tipoDoc, d, tipo);
        }
        break;
    case TipoDFe::CancelamentoNFe:
    case TipoDFe::CancelamentoSAT:
    case TipoDFe::CancelamentoNFCe: DFe_Spooler_Cancelar(tipoDoc, d); break;
    default: break;
    }
}

void SpoolerFilaDFe::DFe_Spooler_VerifiqueEmissaoTimeOut() {
    std::vector<int32_t> ids, tipos;
    std::vector<QDateTime> inicios;
    if (!selecioneIdsSpooler({QStringLiteral("select INDEXFIELD, SPOOLER_DATAHORA_INICIO, TP_EMIS"),
                              QStringLiteral("from DFE_MAIN"),
                              QStringLiteral("where NOME_SPOOLER = :NOME_SPOOLER and STATUS = :STATUS")},
                             StatusDFe::Emitindo, ids, &inicios, &tipos))
        return;
    const QString rotina = QStringLiteral("DFe_Spooler_VerifiqueEmissaoTimeOut");
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!inicioMaisVelhoQue(ids[i], inicios[i], configSpooler().DFeTempoLimiteEmissao)) continue;
        if (tipos[i] == 9) {
            // Signed and valid already: the contingency pass sends it again.
            mudeStatus(ids[i], StatusDFe::EmitidoContingencia, rotina, QStringLiteral("(DFe_Spooler_Enviar) [PDV] "));
            continue;
        }
        mudeStatus(ids[i], StatusDFe::TimeOut, rotina, QStringLiteral("(DFe_Spooler_Enviar) [PDV] "),
                   {{QStringLiteral("TIMEOUT_OWNER"), timeoutOwner()}}, true);
    }
}

int SpoolerFilaDFe::DFe_Spooler_RetomeEnviosInterrompidos() {
    std::vector<int32_t> ids, tipos;
    std::vector<QDateTime> inicios;
    if (!selecioneIdsSpooler({QStringLiteral("select INDEXFIELD, SPOOLER_DATAHORA_INICIO, TP_EMIS"),
                              QStringLiteral("from DFE_MAIN"),
                              QStringLiteral("where NOME_SPOOLER = :NOME_SPOOLER and STATUS = :STATUS")},
                             StatusDFe::Emitindo, ids, &inicios, &tipos))
        return 0;
    const QString rotina = QStringLiteral("DFe_Spooler_RetomeEnviosInterrompidos");
    for (size_t i = 0; i < ids.size(); ++i) {
        if (tipos[i] == 9) {
            mudeStatus(ids[i], StatusDFe::EmitidoContingencia, rotina, QStringLiteral("(DFe_Spooler_Enviar) [PDV] "));
            continue;
        }
        mudeStatus(ids[i], StatusDFe::TimeOut, rotina, QStringLiteral("(DFe_Spooler_Enviar) [PDV] "),
                   {{QStringLiteral("TIMEOUT_OWNER"), timeoutOwner()}}, true);
    }
    return int(ids.size());
}

void SpoolerFilaDFe::DFe_Spooler_ReprocessarTimeOut(const DadosDFe& d) {
    const QString rotina = QStringLiteral("DFe_Spooler_ReprocessarTimeOut");
    if (d.NUMERONF <= 0) {
        DFe_GraveLogDebug(d.INDEXFIELD, QStringLiteral("(DFe_Spooler_ReprocessarTimeOut) [PDV] DFe %1 sem número de NF. "
                                                           "Impossível realizar consulta. Status alterado para 904")
                                                .arg(d.INDEXFIELD));
        DFe_AtualizeCampo(d.INDEXFIELD, QStringLiteral("STATUS"), StatusDFe::SemRespostaServidor, rotina);
        return;
    }
    if (d.CHAVE_ACESSO.trimmed().size() != 44)
        DFe_GraveLogDebug(d.INDEXFIELD, QStringLiteral("(DFe_Spooler_ReprocessarTimeOut) [PDV] DFe %1 chave de acesso "
                                                           "INVÁLIDA.")
                                                .arg(d.INDEXFIELD));
    if (DocumentoEmTransmissao(d.INDEXFIELD)) {
        DFe_GraveLogDebug(d.INDEXFIELD, QStringLiteral("(DFe_Spooler_ReprocessarTimeOut) [PDV] DFe %1 ainda em transmissão "
                                                           "pela execução anterior")
                                                .arg(d.INDEXFIELD));
        return;
    }
    // Never sent again as new: the authority may have authorised it and only the answer was lost.
    // The transmitter, another process, is told how long ago the send began on this one's clock.
    QStringList operacao{QStringLiteral("/CON"), chaveDocumento(d.tipo(), d.INDEXFIELD)};
    if (const qint64 idade = idadeEnvio(d.INDEXFIELD, d.SPOOLER_DATAHORA_INICIO); idade >= 0)
        operacao << QStringLiteral("/IDADE-ENVIO:%1").arg(idade);
    const QStringList argumentos = prepareTransmissor(d.tipo(), true, timeoutTransmissorMs(d.tipo(), false), operacao);
    if (!argumentos.isEmpty()) transmissorDFe().Dispare(argumentos);
}

int SpoolerFilaDFe::DFe_Spooler_ConsulteChavesIncertas() {
    // The authority's unknown key (217) is no final answer; any other answer it gave, or a key
    // never sent, is. The request's age is counted on the database server's clock, which stamped it.
    std::vector<int32_t> ids;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL({QStringLiteral("select INDEXFIELD from DFE_MAIN"),
                      QStringLiteral("where NOME_SPOOLER = :NOME_SPOOLER and STATUS in (902, 903) and NUMERONF > 0"),
                      QStringLiteral("  and MODELO in (55, 65) and MENSAGEM_ERRO starting with :MARCA"),
                      QStringLiteral("  and datediff(second from SOLICITACAO_DATAHORA to current_timestamp) < "
                                     "iif(MODELO = 55, :PRAZO_NFE, :PRAZO_NFCE)"),
                      QStringLiteral("order by INDEXFIELD")});
        q->parametro(QStringLiteral("NOME_SPOOLER"), frmMain().NomeMaquina);
        q->parametro(QStringLiteral("MARCA"), DFe_MarcaChaveDesconhecida());
        q->parametro(QStringLiteral("PRAZO_NFE"), configSpooler().DFePrazoCancelamentoNFe);
        q->parametro(QStringLiteral("PRAZO_NFCE"), configSpooler().DFePrazoCancelamentoNFCe);
        if (!BD().FB_OpenQuery(*q)) {
            t->desfaca();
            return 0;
        }
        for (; !q->eof(); q->proximo()) ids.push_back(q->campo(QStringLiteral("INDEXFIELD")).inteiro());
        q->feche();
        t->confirme();
    }
    int n = 0;
    for (int32_t id : ids) {
        DadosDFe d;
        if (!DFe_RetorneDados(id, d)) continue;
        DFe_Spooler_ReprocessarTimeOut(d);
        ++n;
    }
    return n;
}

void SpoolerFilaDFe::DFe_ReenvieNotaSegura() {
    try {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL({QStringLiteral("select first 10 INDEXFIELD"), QStringLiteral("from DFE_MAIN"),
                      QStringLiteral("where SYNC_NOTA_SEGURA is null"),
                      QStringLiteral("  and STATUS in (1000, 1009, 91009, 1010, 1002, 1004)")});
        if (!BD().FB_OpenQuery(*q)) {
            t->desfaca();
            throw std::runtime_error("Erro ao ler registros de DFEs");
        }
        std::vector<int32_t> ids;
        for (; !q->eof(); q->proximo()) ids.push_back(q->campo(QStringLiteral("INDEXFIELD")).inteiro());
        q->feche();
        t->confirme();
        for (int32_t id : ids) DFe_EnvieNotaSegura(id);
    } catch (const std::exception& erro) {
        frmMain().SystemLog(QStringLiteral("Falha ao executar o re-envio das notas seguras: ") +
                            QString::fromUtf8(erro.what()));
    }
}

void SpoolerFilaDFe::DFe_EnvieNotaSegura(int32_t id) {
    const QStringList argumentos =
        prepareTransmissor(TipoDFe::NFCe, true, 0, {QStringLiteral("/ENV-NOTASEGURA:%1").arg(id)});
    if (!argumentos.isEmpty()) transmissorDFe().Dispare(argumentos);
}

bool SpoolerFilaDFe::DFe_VerifiqueConfiguracaoSAT(const DadosDFe& d) {
    QString mensagem;
    if (!Spooler_FabricanteSATDefinido(estadoServidor().FabricanteSAT))
        mensagem = QStringLiteral("O fabricante do equipamento SAT não foi definido");
    else if (configSpooler().AssinaturaAC.trimmed().isEmpty())
        mensagem = QStringLiteral("O Assinatura do Aplicativo Comercial não foi informada");
    if (mensagem.isEmpty()) return true;
    DFe_AtualizeCampos(d.INDEXFIELD,
                       {{QStringLiteral("MENSAGEM_ERRO"), mensagem}, {QStringLiteral("STATUS"), StatusDFe::ErroConfiguracao}},
                       false, QStringLiteral("DFe_VerifiqueConfiguracaoSAT"));
    return false;
}

bool SpoolerFilaDFe::SAT_RecupereUltimaSessao(const QStringList& sessoes) { return ::SAT_RecupereUltimaSessao(sessoes); }
