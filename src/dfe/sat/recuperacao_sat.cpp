#include "dfe/sat/recuperacao_sat.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupons_cancelados.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/regs_flags.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "dfe/sat/cfe_sat.h"
#include "dfe/sat/chamadas_sat.h"
#include "dfe/sat/sat_servidor.h"
#include "dfe/spooler/spooler_servidor.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

const char* const MotivoCancelamentoAutomaticoSAT = "(SERVER) CANCELAMENTO AUTOMATICO POR FALTA DE COMUNICAÇÃO COM O SAT";

void logRecuperacao(const QString& linha) { frmMain().GravarLogNomeado(QStringLiteral("SAT"), linha); }

QString entreTagsSAT(const QString& xml, const char* tag) {
    const QString t = QString::fromLatin1(tag);
    const qsizetype i = xml.indexOf(u'<' + t + u'>');
    if (i < 0) return {};
    const qsizetype inicio = i + t.size() + 2;
    const qsizetype fim = xml.indexOf(QStringLiteral("</") + t + u'>', inicio);
    return fim < 0 ? QString() : xml.mid(inicio, fim - inicio).trimmed();
}

// The coupon of the document and its register; false when neither copy of the coupon exists.
bool cupomDoDocumento(const DadosDFe& d, int32_t& cupom, int32_t& caixa) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    for (const auto& [tabela, chave] : {std::pair{QStringLiteral("CUPOM_MAIN_TIMEOUT"), d.INDEXFIELD_CUPOM_MAIN_TIMEOUT},
                                        std::pair{QStringLiteral("CUPOM_MAIN"), d.INDEXFIELD_CUPOM_MAIN}}) {
        if (chave <= 0) continue;
        q->definaSQL(QStringLiteral("select COD_CAIXA from %1 where INDEXFIELD = :K").arg(tabela));
        q->parametro(QStringLiteral("K"), chave);
        if (BD().FB_OpenQuery(*q) && !q->eof()) {
            cupom = chave;
            caixa = q->campo(QStringLiteral("COD_CAIXA")).inteiro();
            q->feche();
            t->confirme();
            return true;
        }
        q->feche();
    }
    t->confirme();
    return false;
}

bool graveSATCancelado(int32_t cupom, const QString& xmlVenda, const QString& chave, int32_t caixa,
                       const QString& xmlCancelamento) {
    const int32_t id = BD().FB_ProximoGenIDServidor(QStringLiteral("GEN_SAT_CANCELADO"));
    if (id <= 0) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral(
        "insert into SAT_CANCELADO (INDEXFIELD, CUPOM_MAIN_ID, NUMERO_NF, SERIE_NF, DATA, HORA, CHAVE_ACESSO, "
        "CAIXAS_TOTAL_ID, MOTIVO_CANCELAMENTO, NUMERO_NF_CANCELAMENTO, SERIE_NF_CANCELAMENTO) values (:ID, :CUPOM, "
        ":NUMERO, :SERIE, :DATA, :HORA, :CHAVE, :CAIXA, :MOTIVO, :NUMERO_CANC, :SERIE_CANC)"));
    q->parametro(QStringLiteral("ID"), id);
    q->parametro(QStringLiteral("CUPOM"), cupom);
    q->parametro(QStringLiteral("NUMERO"), entreTagsSAT(xmlVenda, "nCFe").toInt());
    q->parametro(QStringLiteral("SERIE"), entreTagsSAT(xmlVenda, "nserieSAT").toInt());
    q->parametro(QStringLiteral("DATA"), entreTagsSAT(xmlCancelamento, "dEmi").toInt());
    q->parametro(QStringLiteral("HORA"), entreTagsSAT(xmlCancelamento, "hEmi").toInt());
    q->parametro(QStringLiteral("CHAVE"), chave);
    q->parametro(QStringLiteral("CAIXA"), caixa);
    q->parametro(QStringLiteral("MOTIVO"), QString::fromUtf8(MotivoCancelamentoAutomaticoSAT));
    q->parametro(QStringLiteral("NUMERO_CANC"), entreTagsSAT(xmlCancelamento, "nCFe").toInt());
    q->parametro(QStringLiteral("SERIE_CANC"), entreTagsSAT(xmlCancelamento, "nserieSAT").toInt());
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}

// The coupon's cancellation as the server made it: no operator, this machine.
bool registreCupomCancelado(int32_t cupom, int32_t caixa, Valor total) {
    const EstadoMain& m = frmMain();
    CupomCancelado c;
    c.responsavelCodigoPemu = -1;
    c.terminal = m.NumeroPDV;
    c.dataHora = ReturnSegundosAgora();
    c.cupom = cupom;
    c.caixa = caixa;
    c.valor = total;
    c.motivo = QString::fromUtf8(MotivoCancelamentoAutomaticoSAT);
    c.nomeMaquina = m.NomeMaquina;
    return RegistreCupomCancelado(c);
}

// The sale the SAT issued in the lost session, cancelled on the device and stored with its
// cancellation; false when the SAT refused the cancellation.
bool canceleVendaDaSessao(const DadosDFe& d, int32_t cupom, int32_t caixa, const QStringList& venda) {
    const QString rotina = QStringLiteral("SAT_RecupereUltimaSessao");
    const QString xmlVenda = SAT_XMLDaResposta(venda.value(6));
    const QString chaveVenda = SAT_ChaveDaResposta(venda.value(8));
    QString resposta;
    if (!SAT_CancelarUltimaVenda(CodigoAtivacaoSAT(), QStringLiteral("CFe") + chaveVenda, SAT_GereXMLCancelamento(xmlVenda),
                                 resposta)) {
        logRecuperacao(QStringLiteral("? CANCELAMENTO AUTOMATICO RECUSADO: ") + SAT_TextoRetorno(resposta));
        return false;
    }
    QStringList campos;
    SepareCampos(DelimitadorCampos, resposta, campos);
    const QString xmlCancelamento =
        campos.size() >= 7 ? SAT_XMLDaResposta(campos[6]) : SAT_GereXMLCancelamento(xmlVenda);
    const QString chaveCancelamento = SAT_ChaveDaResposta(campos.value(8));
    // The environment the SAT issued the sale in, not production whatever it was.
    const int ambiente = entreTagsSAT(xmlVenda, "tpAmb") == QLatin1String("2") ? 1 : 0;
    const QDateTime agora = DFe_DataHoraServidor();
    const int32_t id = DFe_Insert(cupom, TipoDFe::CancelamentoSAT, entreTagsSAT(xmlCancelamento, "nserieSAT").toInt(),
                                  xmlCancelamento, 1, ambiente, agora, DFe_NomeEstacao(), frmMain().MaquinaEmissoraDFe,
                                  StatusDFe::CanceladoTransmissor);
    // Each row's outcome in one statement: cancelled with its document and key, or as it was.
    if (id > 0)
        DFe_AtualizeCampos(id,
                           {{QStringLiteral("XML_RETORNO"), xmlCancelamento},
                            {QStringLiteral("CHAVE_ACESSO"), chaveCancelamento},
                            {QStringLiteral("NUMERONF"), entreTagsSAT(xmlCancelamento, "nCFe").toInt()},
                            {QStringLiteral("SPOOLER_DATAHORA_INICIO"), agora},
                            {QStringLiteral("SPOOLER_DATAHORA_FIM"), agora}},
                           false, rotina);
    SAT_GraveXML(TipoDFe::CancelamentoSAT, xmlCancelamento, chaveCancelamento);
    const int32_t doc = d.INDEXFIELD;
    std::vector<CampoDFe> cancelada{{QStringLiteral("STATUS"), StatusDFe::CanceladoTransmissor},
                                    {QStringLiteral("NUMERONF"), entreTagsSAT(xmlVenda, "nCFe").toInt()},
                                    {QStringLiteral("CHAVE_ACESSO"), chaveVenda},
                                    {QStringLiteral("XML_RETORNO"), xmlVenda}};
    if (id > 0) cancelada.push_back({QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO"), id});
    DFe_AtualizeCampos(doc, cancelada, false, rotina);
    // The row names the coupon's time-out copy, made here when the coupon was still the sale's own.
    if (d.INDEXFIELD_CUPOM_MAIN_TIMEOUT != cupom) DFe_CopieCupomParaTimeOut(cupom);
    DFe_AtualizeCampo(doc, QStringLiteral("INDEXFIELD_CUPOM_MAIN_TIMEOUT"), cupom, rotina);
    DFe_AtualizeCampo(doc, QStringLiteral("INDEXFIELD_CUPOM_MAIN"), ValorSQL(), rotina);
    const Valor total = TextoToValor(entreTagsSAT(xmlVenda, "vCFe").replace(u'.', u','));
    if (!registreCupomCancelado(cupom, caixa, total))
        logRecuperacao(QStringLiteral("? CANCELAMENTO DO CUPOM %1 NAO REGISTRADO EM CUPOM_CANCELADO").arg(cupom));
    DadosDFe relido;
    if (!DFe_RetorneDados(doc, relido)) {
        logRecuperacao(QStringLiteral("? (SQL) ERRO AO RETORNAR DFE_MAIN ") + QString::number(doc));
        return true;
    }
    graveSATCancelado(cupom, xmlVenda, chaveVenda, caixa, xmlCancelamento);
    try {
        DFe_MarqueCupomCancelado(cupom, entreTagsSAT(xmlVenda, "nCFe").toInt());
    } catch (const std::exception& e) {
        logRecuperacao(QStringLiteral("? ") + QString::fromUtf8(e.what()));
    }
    return true;
}

void libereFilaSAT() {
    REGS_GravarValor(QStringLiteral("SAT_ENVIARVENDAS"), QStringLiteral("ULTIMODFE"), {}, QString());
}

}  // namespace

bool SAT_RecupereUltimaSessao(const QStringList& sessoes) {
    EstadoMain& m = frmMain();
    m.ProcessandoAbrirSemBarra(QStringLiteral("Recuperando a última sessão de comunicação com o SAT, aguarde..."));
    logRecuperacao(QStringLiteral(" "));
    logRecuperacao(QStringLiteral("? TENTANDO RECUPERAR A RESPOSTA DA ULTIMA EMISSAO CFE"));
    bool resultado = false;
    bool parou = false;
    for (int tentativa = 1; tentativa <= 3 && !resultado && !parou && !sessoes.isEmpty(); ++tentativa) {
        QString resposta;
        if (SAT_UltimoLayout() == QLatin1String("00.08"))
            SAT_ConsultarUltimaSessaoFiscal(CodigoAtivacaoSAT(), resposta);
        else
            SAT_ConsultarNumeroSessao(CodigoAtivacaoSAT(), ReturnCampo(2, DelimitadorCampos, sessoes.first()).toInt(), resposta);
        QStringList campos;
        SAT_SepareResposta(resposta, campos, SAT_DecodificarUTF8());
        const int codigo = SAT_CodigoResposta(campos);
        if (codigo == CodigoSAT::SessaoNaoExiste) {
            libereFilaSAT();
            GraveSessaoSATTimeOut(0);
            m.ProcessandoFechar();
            return false;
        }
        const bool bemFormada = SAT_RespostaBemFormada(resposta);
        for (const QString& registro : sessoes) {
            const int32_t id = ReturnCampo(1, DelimitadorCampos, registro).toInt();
            const int sessao = ReturnCampo(2, DelimitadorCampos, registro).toInt();
            DadosDFe d;
            if (!DFe_RetorneDados(id, d)) {
                logRecuperacao(QStringLiteral("? (SQL) ERRO AO RETORNAR DFE_MAIN ") + QString::number(id));
                parou = true;
                break;
            }
            int32_t cupom = 0, caixa = 0;
            if (!cupomDoDocumento(d, cupom, caixa)) {
                logRecuperacao(QStringLiteral("? (SQL) ERRO AO RETORNAR CUPOM_MAIN ") + QString::number(d.INDEXFIELD_CUPOM_MAIN));
                parou = true;
                break;
            }
            if (bemFormada && codigo == CodigoSAT::VendaEmitida) {
                if (campos[0].trimmed().toInt() != sessao) {
                    logRecuperacao(QStringLiteral("! A última sessão fiscal retornada NÃO é igual a última registrada, liberando a "
                                                  "fila de emissão"));
                    GraveSessaoSATTimeOut(0);
                    libereFilaSAT();
                    resultado = true;
                } else if (canceleVendaDaSessao(d, cupom, caixa, campos)) {
                    resultado = true;
                }
            } else if (bemFormada && codigo == CodigoSAT::CancelamentoEmitido) {
                logRecuperacao(QStringLiteral("! A última sessão fiscal retornada NÃO é igual a última registrada"));
                resultado = true;
            }
        }
        if (!resultado && !parou && tentativa < 3) {
            logRecuperacao(QStringLiteral("! SAT NÃO respondeu corretamente a solicitação do comando \"SAT_ConsultarNumeroSessao\""));
            logRecuperacao(QStringLiteral("! Reenviando comando \"SAT_ConsultarNumeroSessao\" pela %1 a vez...").arg(tentativa + 1));
        }
    }
    if (!parou) {
        if (resultado) {
            logRecuperacao(QStringLiteral("! (!!) SUCESSO, SERVER sairá do estado de TIMEOUT"));
            libereFilaSAT();
        } else {
            logRecuperacao(QStringLiteral("! (??) ERRO, SERVER NÃO sairá do estado de TIMEOUT"));
        }
    }
    m.ProcessandoFechar();
    return resultado;
}
