#include "dfe/fila/dfe_estacao.h"

#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/calendario.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "server/links/frmclient_server.h"
#include "server/links/painel_dfe.h"

namespace {

class GeradorXMLDFeAusente final : public GeradorXMLDFe {
public:
    bool GereXML(const PedidoXMLDFe&, QString&, QString&, QString& erro) override {
        erro = QStringLiteral("O gerador do XML do documento fiscal eletrônico não está disponível nesta versão.");
        return false;
    }
};

GeradorXMLDFe* g_geradorXMLDFe = nullptr;
GeradorXMLSAT g_geradorXMLSAT;
GeradorCancelamentoSAT g_geradorCancelamentoSAT;

GeradorXMLDFe& geradorXMLDFe() {
    static GeradorXMLDFeAusente ausente;
    return g_geradorXMLDFe ? *g_geradorXMLDFe : ausente;
}

void logFilaDFe(const QString& mensagem) { DFe_GraveLog(frmMain().MaquinaEmissoraDFe, mensagem); }

void atencaoFilaDFe(const QString& texto) {
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), texto, bdOk, mrOk, 0, 0, 0);
}

}  // namespace

StatusSpoolerDFe DFe_StatusDoPainel(const QString& spooler, const EstadoSpoolerDFe& e) {
    StatusSpoolerDFe s;
    s.spooler = spooler;
    s.tipoEmissao = e.tipoEmissao;
    s.serieNFCe = QString::number(e.serieNFCe);
    s.notasTimeOut = e.qdeTimeOut;
    s.notasContingencia = e.qdeContingencia;
    s.justificativa = e.justificativaContingencia;
    s.ultimoServico = QString::number(e.tempoUltimoAtendimento);
    if (e.entradaContingencia.isValid())
        s.entradaContingencia = DataHoraToSegundos(e.entradaContingencia.toString(QStringLiteral("dd/MM/yyyy")),
                                                   e.entradaContingencia.toString(QStringLiteral("HH:mm:ss")));
    s.tipoAmbiente = configDFe().DFeAmbiente;
    s.comValoresSAT = true;
    s.cuponsSATPendentes = e.satQdePendente;
    s.codigoEstadoSAT = e.satEstadoOperacao;
    s.mensagemEstadoSAT = e.satMensagemEstado;
    return s;
}

void DFe_AtualizePainelEstacao() {
    const QString nome = frmMain().MaquinaEmissoraDFe;
    EstadoSpoolerDFe e;
    if (DFe_LeiaSpoolerAlive(nome, e)) AtualizePainelDFe(DFe_StatusDoPainel(nome, e));
}

void instaleGeradorXMLDFe(GeradorXMLDFe* gerador) { g_geradorXMLDFe = gerador; }
void instaleGeradorXMLSAT(GeradorXMLSAT gerador) { g_geradorXMLSAT = std::move(gerador); }
void instaleGeradorCancelamentoSAT(GeradorCancelamentoSAT gerador) { g_geradorCancelamentoSAT = std::move(gerador); }
bool geradorXMLDFeInstalado() { return g_geradorXMLDFe != nullptr; }
bool geradorXMLSATInstalado() { return bool(g_geradorXMLSAT); }
bool geradorCancelamentoSATInstalado() { return bool(g_geradorCancelamentoSAT); }

QString DFe_NomeEstacao() { return UpperCaseSemAcentos(ReturnNomeComputador()); }

QDateTime DFe_DataHoraServidor() {
    const QDateTime dh = BD().FB_MomentoServidor();
    return dh.isValid() ? dh : relogio().agora();
}

bool DFe_LeiaSpoolerAlive(const QString& spooler, EstadoSpoolerDFe& e) {
    e = EstadoSpoolerDFe{};
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral(
        "select NOME_SPOOLER, TP_EMIS, CONTINGENCIA_DATAHORA_ENTRADA, TEMPO_ULTIMO_ATENDIMENTO, "
        "CONTINGENCIA_JUSTIFICATIVA, STATUS_QDE_CONTINGENCIA, STATUS_QDE_TIMEOUT, SERIE_NFCE, SAT_NUMERO_SERIE, "
        "SAT_STATUS_QDE_PENDENTE, SAT_MARCA, SAT_STATUS_ESTADO_OPERACAO, SAT_VERSAO_LAYOUT, "
        "SAT_STATUS_ESTADO_OPERACAO_MSG, SAT_ID_DFE_TIMEOUT from DFE_SPOOLERS_ALIVE where NOME_SPOOLER = :NOME_SPOOLER"));
    q->parametro(QStringLiteral("NOME_SPOOLER"), spooler);
    if (!BD().FB_OpenQuery(*q)) {
        logFilaDFe(QStringLiteral("(DFe_Estacao_StatusSpooler) Não foi possível abrir a query."));
        t->desfaca();
        return false;
    }
    const bool achou = !q->eof();
    if (achou) {
        auto c = [&](const char* nome) { return q->campo(QString::fromLatin1(nome)); };
        e.tipoEmissao = c("TP_EMIS").inteiro();
        e.entradaContingencia = c("CONTINGENCIA_DATAHORA_ENTRADA").dataHora();
        e.tempoUltimoAtendimento = c("TEMPO_ULTIMO_ATENDIMENTO").inteiro();
        e.justificativaContingencia = c("CONTINGENCIA_JUSTIFICATIVA").texto();
        e.qdeContingencia = c("STATUS_QDE_CONTINGENCIA").inteiro();
        e.qdeTimeOut = c("STATUS_QDE_TIMEOUT").inteiro();
        e.serieNFCe = c("SERIE_NFCE").inteiro();
        e.satNumeroSerie = c("SAT_NUMERO_SERIE").texto();
        e.satQdePendente = c("SAT_STATUS_QDE_PENDENTE").inteiro();
        e.satMarca = c("SAT_MARCA").inteiro();
        e.satEstadoOperacao = c("SAT_STATUS_ESTADO_OPERACAO").inteiro();
        e.satVersaoLayout = c("SAT_VERSAO_LAYOUT").texto();
        e.satMensagemEstado = c("SAT_STATUS_ESTADO_OPERACAO_MSG").texto();
    }
    q->feche();
    t->confirme();
    return achou;
}

bool DFe_Estacao_StatusSpooler(const QString& spooler, EstadoSpoolerDFe& e) {
    if (!DFe_LeiaSpoolerAlive(spooler, e)) return false;
    TfrmClient_Server::AtualizePainelDFe(DFe_StatusDoPainel(spooler, e));
    EstadoMain& m = frmMain();
    const QString serie = e.satNumeroSerie.trimmed();
    if (!serie.isEmpty() && serie != QLatin1String("--")) m.NumeroSerieECF = serie.left(50);
    if (m.ModoNFCe()) m.NumeroSerieECF = QString::number(e.serieNFCe).left(50);
    return true;
}

int32_t DFe_Insert(int32_t cupom, int tipo, int32_t serie, const QString& pedido, int tpEmis, int ambiente,
                   const QDateTime& solicitacao, const QString& estacao, const QString& spooler, int status) {
    if (!TfrmClient_Server::DispareFilaOnLine(0)) {
        logFilaDFe(QStringLiteral("(DFe_Insert) Falha TCP ao disparar fila online no SERVER."));
        return 0;
    }
    const int32_t id = BD().FB_ProximoGenIDServidor(QStringLiteral("DFE_MAIN_G1"));
    if (id <= 0) {
        logFilaDFe(QStringLiteral("(DFe_Insert) Falha na gravação do documento fiscal eletrônico na tabela DFE_MAIN."));
        return 0;
    }
    if (!DFe_GraveTerceiraPerna(id)) return 0;

    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const bool semNotaSegura = !configDFe().NotaSeguraAtivada;
    q->definaSQL(QStringLiteral(
                     "insert into DFE_MAIN (INDEXFIELD, INDEXFIELD_CUPOM_MAIN, MODELO, SERIE, STATUS, NOME_SPOOLER, "
                     "SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, TP_AMB, TP_EMIS, XML_PEDIDO%1) values (:INDEXFIELD, "
                     ":INDEXFIELD_CUPOM_MAIN, :MODELO, :SERIE, :STATUS, :NOME_SPOOLER, :SOLICITACAO_ESTACAO, "
                     ":SOLICITACAO_DATAHORA, :TP_AMB, :TP_EMIS, :XML_PEDIDO%2)")
                     .arg(semNotaSegura ? QStringLiteral(", SYNC_NOTA_SEGURA") : QString(),
                          semNotaSegura ? QStringLiteral(", :SYNC_NOTA_SEGURA") : QString()));
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    // A coupon ID of 0 or less names no coupon (the server's own requests).
    q->parametro(QStringLiteral("INDEXFIELD_CUPOM_MAIN"), cupom > 0 ? ValorSQL(cupom) : ValorSQL());
    q->parametro(QStringLiteral("MODELO"), DFe_ModeloDoTipo(tipo));
    q->parametro(QStringLiteral("SERIE"), serie);
    q->parametro(QStringLiteral("STATUS"), status);
    q->parametro(QStringLiteral("NOME_SPOOLER"), spooler);
    q->parametro(QStringLiteral("SOLICITACAO_ESTACAO"), estacao);
    q->parametro(QStringLiteral("SOLICITACAO_DATAHORA"), solicitacao);
    q->parametro(QStringLiteral("TP_AMB"), DFe_AmbienteDoTipo(uint8_t(ambiente)));
    q->parametro(QStringLiteral("TP_EMIS"), tpEmis);
    q->parametro(QStringLiteral("XML_PEDIDO"), DFe_BytesXML(pedido));
    if (semNotaSegura) q->parametro(QStringLiteral("SYNC_NOTA_SEGURA"), relogio().agora());
    if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t)) {
        logFilaDFe(QStringLiteral("(DFe_Insert) Falha na gravação do documento fiscal eletrônico na tabela DFE_MAIN."));
        DFe_GraveTerceiraPerna(0);
        return 0;
    }
    DFe_GraveLogDebug(id, QStringLiteral("(DFe_Insert) STATUS = ") + QString::number(status));
    TfrmClient_Server::DispareFilaOnLine(10);
    return id;
}

void DFe_GereXMLDocumento(const PedidoXMLDFe& pedido, QString& chave, QString& erro, QString& xml) {
    if (pedido.tipo != TipoDFe::NFe && pedido.tipo != TipoDFe::NFCe) return;
    QString chaveGerada;
    geradorXMLDFe().GereXML(pedido, xml, chaveGerada, erro);
    chave = chaveGerada.left(44);
}

QString DFe_MarqueNumeracaoPendente(const QString& xml, const QString& k) {
    QString s = xml;
    if (k.size() == 44) s.replace(QStringLiteral("<cDV>") + k.at(43) + QStringLiteral("</cDV>"), QStringLiteral("#$[cDV]$#"));
    s.replace(QStringLiteral("<nNF>999999999</nNF>"), QStringLiteral("<nNF>#$[NUMERONF]$#</nNF>"));
    if (k.size() == 44)
        s.replace(k, QStringLiteral("[CH]") + k.left(25) + QStringLiteral("#$[NUMERONF]$#") + k.mid(34, 9) +
                         QStringLiteral("[/CH]"));
    return s;
}

namespace {

// The request of a stored coupon for the document kind `tipo`; `nfe` carries what the NF-e issued
// at the till adds.
int32_t requisicaoEstacao(const QString& spooler, int32_t cupom, bool contingencia, const QString& justificativa,
                          int tipo, const PedidoXMLDFe* nfe) {
    const ConfiguracaoDFe& c = configDFe();
    int tpEmis = 9;
    QDateTime entrada;
    QString motivo = justificativa;
    EstadoSpoolerDFe estado;
    if (contingencia) {
        entrada = relogio().agora();
    } else {
        DFe_Estacao_StatusSpooler(spooler, estado);
        tpEmis = estado.tipoEmissao;
        entrada = estado.entradaContingencia;
        motivo = estado.justificativaContingencia;
    }
    const int32_t serie = nfe ? nfe->serie : c.DFeSerie;
    const int ambiente = nfe ? c.NFeAmbiente : c.DFeAmbiente;

    QString pedido;
    if (tipo == TipoDFe::SAT) {
        if (g_geradorXMLSAT) pedido = g_geradorXMLSAT(cupom, estado.satVersaoLayout);
    } else if (tipo == TipoDFe::NFe || tipo == TipoDFe::NFCe) {
        // The NF-e has no off-line contingency of its own.
        if (tipo == TipoDFe::NFe && tpEmis == 9) tpEmis = 1;
        PedidoXMLDFe p;
        if (nfe) p = *nfe;
        p.tipo = tipo;
        p.tpEmis = tpEmis;
        p.justificativa = motivo;
        p.entradaContingencia = entrada;
        p.cupom = cupom;
        p.serie = serie;
        p.indicadorPresenca = 1;
        QString chave, erro, xml;
        DFe_GereXMLDocumento(p, chave, erro, xml);
        if (!erro.isEmpty()) {
            logFilaDFe(QStringLiteral("(DFe_Estacao_Requisicao)") + erro);
            atencaoFilaDFe(erro);
            return 0;
        }
        pedido = DFe_MarqueNumeracaoPendente(xml, chave);
    }
    return DFe_Insert(cupom, tipo, serie, pedido, tpEmis, ambiente, DFe_DataHoraServidor(), DFe_NomeEstacao(), spooler,
                      StatusDFe::Pendente);
}

}  // namespace

int32_t DFe_Estacao_Requisicao(const QString& spooler, int32_t cupom, bool contingencia,
                               const QString& justificativa) {
    return requisicaoEstacao(spooler, cupom, contingencia, justificativa, frmMain().TipoDFe, nullptr);
}

int32_t DFe_Estacao_RequisicaoNFe(const QString& spooler, int32_t cupom, const PedidoXMLDFe& nfe) {
    return requisicaoEstacao(spooler, cupom, false, QString(), TipoDFe::NFe, &nfe);
}

int32_t DFe_Estacao_RequisicaoCancelamento(int32_t id, const QString& justificativa) {
    DadosDFe d;
    if (!DFe_RetorneDados(id, d)) {
        MostreMensagem(QStringLiteral("Não foi possível retornar os dados do DFe ID ") + QString::number(id));
        return 0;
    }
    if (d.INDEXFIELD_DFE_CANCELAMENTO != 0) {
        MostreMensagem(QStringLiteral("A NFCe já está cancelada!"));
        return 0;
    }
    if (d.STATUS != StatusDFe::Emitido && d.STATUS != StatusDFe::EmitidoContingencia &&
        d.STATUS != StatusDFe::ContingenciaTransmitido) {
        MostreMensagem(QStringLiteral(
            "Não é possível realizar o cancelamento do documento solicitado devido ao seu status atual"));
        return 0;
    }
    int tipo = TipoDFe::Outro;
    QString pedido;
    switch (d.tipo()) {
    case TipoDFe::NFe: tipo = TipoDFe::CancelamentoNFe; pedido = justificativa; break;
    case TipoDFe::NFCe: tipo = TipoDFe::CancelamentoNFCe; pedido = justificativa; break;
    case TipoDFe::SAT:
        tipo = TipoDFe::CancelamentoSAT;
        if (g_geradorCancelamentoSAT) pedido = g_geradorCancelamentoSAT(d.XML_RETORNO);
        break;
    default: return 0;
    }
    const int status = d.TP_EMIS == 9 && d.STATUS == StatusDFe::EmitidoContingencia ? StatusDFe::CancelamentoContingencia
                                                                                    : StatusDFe::Pendente;
    const int32_t novo = DFe_Insert(d.INDEXFIELD_CUPOM_MAIN, tipo, d.SERIE, pedido, d.TP_EMIS, d.TP_AMB == 1 ? 0 : 1,
                                    DFe_DataHoraServidor(), d.SOLICITACAO_ESTACAO, d.NOME_SPOOLER, status);
    if (novo <= 0) return novo;
    const QString rotina = QStringLiteral("DFe_Estacao_RequisicaoCancelamento");
    DFe_AtualizeCampo(novo, QStringLiteral("CHAVE_ACESSO"), d.CHAVE_ACESSO, rotina);
    DFe_AtualizeCampo(novo, QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO"), id, rotina);
    DFe_AtualizeCampo(novo, QStringLiteral("NUMERONF"), d.NUMERONF, rotina);
    DFe_AtualizeCampo(novo, QStringLiteral("PROTOCOLO_AUTORIZACAO"), d.PROTOCOLO_AUTORIZACAO, rotina);
    return novo;
}

bool DFe_EmitidoEmContingencia(int32_t id) {
    if (frmMain().ModoSAT()) return false;
    DadosDFe d;
    if (!DFe_RetorneDados(id, d)) {
        MostreMensagem(QStringLiteral("Não foi possível retornar os dados do DFe ID ") + QString::number(id));
        return false;
    }
    return d.TP_EMIS == 9;
}

int32_t DFe_RetorneIDAutorizadoDoCupom(int32_t cupom) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select max(INDEXFIELD) as ID from DFE_MAIN where INDEXFIELD_CUPOM_MAIN = :CUPOM "
                                "and NOME_SPOOLER = :NOME_SPOOLER and STATUS in (1000, 1001, 1002)"));
    q->parametro(QStringLiteral("CUPOM"), cupom);
    q->parametro(QStringLiteral("NOME_SPOOLER"), frmMain().MaquinaEmissoraDFe);
    int32_t id = 0;
    if (BD().FB_OpenQuery(*q) && !q->eof()) id = q->campo(QStringLiteral("ID")).inteiro();
    q->feche();
    t->confirme();
    return id;
}
