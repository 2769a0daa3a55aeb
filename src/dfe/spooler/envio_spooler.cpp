#include "dfe/spooler/fila_spooler.h"

#include "common/estado.h"
#include "data/bd.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/documentos_venda_dfe.h"
#include "dfe/fila/numeracao_dfe.h"
#include "dfe/externo/biblioteca_dfe.h"
#include "dfe/spooler/config_spooler.h"
#include "dfe/spooler/interno_spooler.h"
#include "dfe/spooler/sat_spooler.h"
#include "dfe/spooler/transmissor_spooler.h"
#include "dfe/spooler/tipos_layout_spooler.h"
#include "server/estado_servidor.h"

#include <QHash>
#include <QRegularExpression>

using namespace spooler_dfe;

namespace {

const QString MarcaNumero = QStringLiteral("#$[NUMERONF]$#");

int modeloDoTipoEnvio(int tipo) {
    return tipo == TipoDFe::NFe || tipo == TipoDFe::CancelamentoNFe ? 55 : 65;
}

int32_t numeroNFEnvio(int tipo, const DadosDFe& d) {
    const ServicosSpooler& s = servicosSpooler();
    return s.ReturnNumeroNF ? s.ReturnNumeroNF(tipo, d.NOME_SPOOLER, d.SERIE)
                            : DFe_Spooler_ReturnNumeroNF(tipo, d.NOME_SPOOLER, d.SERIE, d.INDEXFIELD);
}

// The library's check of the signed XML: two messages, both empty when valid.
void valideXMLEnvio(int tipo, const QString& xml, int32_t numero, bool layoutPosterior, QString& m1, QString& m2) {
    const ServicosSpooler& s = servicosSpooler();
    const QString configuracao =
        s.MonteConfiguracao ? s.MonteConfiguracao(tipo, layoutPosterior) : DFe_MonteConfiguracao(tipo, layoutPosterior);
    m1 = bibliotecaDFe().Validar(modeloDoTipoEnvio(tipo), configuracao, numero, xml);
    m2.clear();
}

void statusLogTimeOutEnvio(int32_t id, int32_t numero) {
    DFe_GraveLogStatus(id, QStringLiteral("Número NF: %1 (DFe_Spooler_Enviar) [PDV] (NFCe_AssineXML) o STATUS foi "
                                              "alterado para DFe_STATUS_TimeOut")
                                   .arg(numero));
}

// When did this run last have the transmitter consult a document another one of its sale waits
// for (monotonic ms): not again while that consultation may still be running.
QHash<int32_t, qint64>& consultasAnteriores() {
    static QHash<int32_t, qint64> consultas;
    return consultas;
}

}  // namespace

bool SpoolerFilaDFe::documentoAnteriorPendente(int tipo, const DadosDFe& d) {
    // Off-line, the sale goes on with this document: an earlier one the authority turns out to
    // have authorised is cancelled as a document without its sale.
    if (d.TP_EMIS == 9 || d.TP_EMIS == 5) return false;
    if (const int emissao = DFe_TipoEmissaoSpooler(d.NOME_SPOOLER); tipo == TipoDFe::NFCe && (emissao == 9 || emissao == 5))
        return false;
    DocumentoAnteriorVendaDFe anterior;
    const SituacaoAnteriorVendaDFe situacao =
        DFe_SituacaoAnteriorDaVenda(d.INDEXFIELD_CUPOM_MAIN, tipo, d.INDEXFIELD, anterior);
    if (situacao != SituacaoAnteriorVendaDFe::Desconhecido && situacao != SituacaoAnteriorVendaDFe::Autorizado) return false;
    const QString rotina = QStringLiteral("DFe_Spooler_Enviar");
    // Nothing of this request reached the authority: it ends without a number, and the station
    // learns about the earlier document before it asks again.
    const QString mensagem =
        situacao == SituacaoAnteriorVendaDFe::Autorizado
            ? QStringLiteral("O documento anterior desta venda (ID %1, número %2) foi autorizado pela SEFAZ.")
                  .arg(anterior.id)
                  .arg(anterior.numero)
            : QStringLiteral("O documento anterior desta venda (ID %1, número %2) ainda não teve sua situação confirmada "
                             "pela SEFAZ. Aguarde a consulta e tente novamente.")
                  .arg(anterior.id)
                  .arg(anterior.numero);
    mudeStatus(d.INDEXFIELD, StatusDFe::SemRespostaServidor, rotina,
               QStringLiteral("(DFe_Spooler_Enviar) [PDV] documento anterior %1 pendente: ").arg(anterior.id),
               {{QStringLiteral("MENSAGEM_ERRO"), mensagem}}, true);
    if (anterior.status == StatusDFe::TimeOut) {
        const auto ultima = consultasAnteriores().constFind(anterior.id);
        const qint64 instante = instanteSpooler();
        // A counter behind the one noted is another clock's (one a test installed): no wait.
        if (ultima == consultasAnteriores().constEnd() || instante < *ultima ||
            (instante - *ultima) / 1000 > configSpooler().DFeTimeOutTransmissor) {
            consultasAnteriores()[anterior.id] = instante;
            DadosDFe dados;
            if (DFe_RetorneDados(anterior.id, dados)) DFe_Spooler_ReprocessarTimeOut(dados);
        }
    }
    return true;
}

QString DFe_PreenchaNumeroXML(const QString& xml, int32_t numero, QString& chave) {
    QString s = xml;
    s.replace(QStringLiteral("<nNF>") + MarcaNumero + QStringLiteral("</nNF>"),
              QStringLiteral("<nNF>%1</nNF>").arg(numero));
    s.replace(MarcaNumero, QStringLiteral("%1").arg(numero, 9, 10, QChar('0')));
    const qsizetype inicio = s.indexOf(QStringLiteral("[CH]"));
    const qsizetype fim = inicio < 0 ? -1 : s.indexOf(QStringLiteral("[/CH]"), inicio);
    if (inicio >= 0 && fim > inicio) {
        const QString digitos = s.mid(inicio + 4, fim - inicio - 4);
        const QString dv = DFe_CalculeDigitoVerificador(digitos);
        chave = digitos + dv;
        s.replace(inicio, fim + 5 - inicio, chave);
        s.replace(QStringLiteral("#$[cDV]$#"), QStringLiteral("<cDV>") + dv + QStringLiteral("</cDV>"));
    }
    return s;
}

QString DFe_VersaoLayoutXML(const QString& xml) {
    static const QRegularExpression versao(QStringLiteral("versao=\"([^\"]*)\""));
    const QRegularExpressionMatch m = versao.match(xml);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("4.00");
}

int DFe_TipoEmissaoSpooler(const QString& nomeSpooler) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select TP_EMIS from DFE_SPOOLERS_ALIVE where NOME_SPOOLER = :NOME_SPOOLER"));
    q->parametro(QStringLiteral("NOME_SPOOLER"), nomeSpooler);
    int tipo = 1;
    if (BD().FB_OpenQuery(*q) && !q->eof() && q->campo(QStringLiteral("TP_EMIS")).inteiro() != 0)
        tipo = q->campo(QStringLiteral("TP_EMIS")).inteiro();
    q->feche();
    t->confirme();
    return tipo;
}

bool NFCe_AssineXML(int tipo, const QString& xml, QString& xmlAssinado, QString& erro) {
    const bool posterior = Spooler_LayoutPosterior(DFe_VersaoLayoutXML(xml));
    const ServicosSpooler& s = servicosSpooler();
    const QString configuracao =
        s.MonteConfiguracao ? s.MonteConfiguracao(tipo, posterior) : DFe_MonteConfiguracao(tipo, posterior);
    erro.clear();
    return bibliotecaDFe().AssinarXML(modeloDoTipoEnvio(tipo), configuracao, xml, xmlAssinado, erro);
}

bool DFe_CancelamentoLiberado(const DadosDFe& d) {
    // Whole seconds: older than the interval less one is at least the interval old.
    return !d.SPOOLER_DATAHORA_INICIO.isValid() ||
           inicioMaisVelhoQue(d.INDEXFIELD, d.SPOOLER_DATAHORA_INICIO, configSpooler().DFeIntervaloCancelamento - 1);
}

void SpoolerFilaDFe::DFe_Spooler_Enviar(int tipo, const DadosDFe& d, TipoFilaDFe passe) {
    if (tipo == TipoDFe::SAT) {
        SAT_EnvieDocumentoSpooler(d);
        DadosDFe depois;
        if (DFe_RetorneDados(d.INDEXFIELD, depois) && depois.STATUS == StatusDFe::Emitido) DFe_EnvieNotaSegura(d.INDEXFIELD);
        return;
    }
    if (tipo != TipoDFe::NFe && tipo != TipoDFe::NFCe) return;
    const QString rotina = QStringLiteral("DFe_Spooler_Enviar");
    const QString prefixo = QStringLiteral("(DFe_Spooler_Enviar) [PDV] ");
    const int32_t id = d.INDEXFIELD;
    const bool posterior = Spooler_LayoutPosterior(DFe_VersaoLayoutXML(d.XML_PEDIDO));

    if (d.STATUS == StatusDFe::EmProcessamento) {
        if (const ServicosSpooler& s = servicosSpooler(); s.VerifiqueCertificado) {
            QString mensagem;
            if (!s.VerifiqueCertificado(mensagem)) {
                DFe_GraveLogDebug(id, prefixo + QStringLiteral("(VerifiqueValidadeDoCertificadoDigital) ") + mensagem);
                DFe_AtualizeCampos(id,
                                   {{QStringLiteral("MENSAGEM_ERRO"), mensagem},
                                    {QStringLiteral("STATUS"), StatusDFe::ErroConfiguracao}},
                                   true, rotina);
                return;
            }
        }
        if (d.NUMERONF <= 0 && documentoAnteriorPendente(tipo, d)) return;
        // A row numbered by a pass that did not get to the start keeps its number: the XML may
        // already carry it, and a second number would leave the first as a gap.
        int32_t numero = d.NUMERONF;
        if (numero <= 0) {
            numero = numeroNFEnvio(tipo, d);
            DFe_AtualizeCampo(id, QStringLiteral("NUMERONF"), numero, rotina);
        }
        QString chave = d.CHAVE_ACESSO;
        const QString preenchido = DFe_PreenchaNumeroXML(d.XML_PEDIDO, numero, chave);
        DFe_AtualizeCampo(id, QStringLiteral("NUMERONF"), numero, rotina);
        DFe_AtualizeCampo(id, QStringLiteral("CHAVE_ACESSO"), chave, rotina);

        QString assinado, erro;
        const bool jaAssinado = preenchido.contains(QStringLiteral("<Signature"));
        if (jaAssinado) {
            assinado = preenchido;
        } else if (!NFCe_AssineXML(tipo, preenchido, assinado, erro)) {
            mudeStatus(id, StatusDFe::TimeOut, rotina, prefixo + QStringLiteral("(NFCe_AssineXML) [4] "),
                       {{QStringLiteral("MENSAGEM_ERRO"), erro + QStringLiteral("[997]")}, {QStringLiteral("TP_EMIS"), 1}},
                       true);
            statusLogTimeOutEnvio(id, numero);
            return;
        }

        int tipoEmissao = DFe_TipoEmissaoSpooler(d.NOME_SPOOLER);
        if (tipoEmissao != 9 && tipoEmissao != 5 && d.TP_EMIS == 9) tipoEmissao = 9;
        if (tipo == TipoDFe::NFe) tipoEmissao = 1;

        QString m1, m2;
        valideXMLEnvio(tipo, assinado, numero, posterior, m1, m2);
        const bool valido = m1.isEmpty() && m2.isEmpty();
        if (tipoEmissao == 9 || tipoEmissao == 5) {
            if (valido) {
                // Issued off-line with its signed document and key, or not at all.
                mudeStatus(id, StatusDFe::EmitidoContingencia, rotina, prefixo + QStringLiteral("[5] "),
                           {{QStringLiteral("XML_PEDIDO"), assinado}, {QStringLiteral("CHAVE_ACESSO"), chave}}, true);
                return;
            }
            DFe_AtualizeCampo(id, QStringLiteral("TP_EMIS"), 1, rotina);
        } else if (valido) {
            DFe_AtualizeCampo(id, QStringLiteral("XML_PEDIDO"), assinado, rotina);
        }
        if (!valido) {
            mudeStatus(id, StatusDFe::TimeOut, rotina, prefixo + QStringLiteral("[6] "),
                       {{QStringLiteral("MENSAGEM_ERRO"), m1 + '\r' + m2 + QStringLiteral(" [998]")}}, true);
            statusLogTimeOutEnvio(id, numero);
            return;
        }
    } else if (d.STATUS == StatusDFe::ContingenciaRejeitado) {
        if (!inicioMaisVelhoQue(d.INDEXFIELD, d.SPOOLER_DATAHORA_INICIO, 2 * estadoServidor().IntervaloFilaContingencia))
            return;
    } else if (d.STATUS != StatusDFe::EmitidoContingencia) {
        return;
    }

    if (DocumentoEmTransmissao(id)) {
        DFe_GraveLogDebug(id, prefixo + QStringLiteral("[8] ainda em transmissão pela execução anterior"));
        return;
    }
    const QStringList argumentos =
        prepareTransmissor(tipo, posterior, timeoutTransmissorMs(tipo, passe == TipoFilaDFe::OnLine),
                           {QStringLiteral("/ENV"), chaveDocumento(tipo, id)});
    if (argumentos.isEmpty()) return;
    mudeStatus(id, StatusDFe::Emitindo, rotina, prefixo + QStringLiteral("[7] "));
    DFe_AtualizeCampo(id, QStringLiteral("SPOOLER_DATAHORA_INICIO"), inicieDocumento(id), rotina);
    DFe_GraveLogDebug(id, prefixo + QStringLiteral("PEMUNFCe.exe foi disparado com os parâmetros ") +
                                  DFe_TextoParametros(argumentos));
    transmissorDFe().Dispare(argumentos);
}

void SpoolerFilaDFe::DFe_Spooler_Cancelar(int tipo, const DadosDFe& d) {
    const QString rotina = QStringLiteral("DFe_Spooler_Cancelar");
    const QString prefixo = QStringLiteral("(DFe_Spooler_Cancelar) [PDV] ");
    DadosDFe cancelado;
    if (!DFe_RetorneDados(d.INDEXFIELD_DFE_CANCELAMENTO, cancelado)) {
        DFe_AtualizeCampos(d.INDEXFIELD,
                           {{QStringLiteral("STATUS"), StatusDFe::CancelamentoNaoRealizado},
                            {QStringLiteral("MENSAGEM_ERRO"), QStringLiteral("Não foi possível retornar os dados do DFe ID %1")
                                                                  .arg(d.INDEXFIELD_DFE_CANCELAMENTO)}},
                           false, rotina);
        DFe_GraveLogDebug(d.INDEXFIELD, prefixo + QStringLiteral("[1] STATUS foi alterado para 909"));
        return;
    }
    if (tipo == TipoDFe::CancelamentoSAT) {
        SAT_CanceleDocumentoSpooler(d, cancelado);
        return;
    }
    if (tipo != TipoDFe::CancelamentoNFe && tipo != TipoDFe::CancelamentoNFCe) return;
    if (!DFe_CancelamentoLiberado(d)) return;
    if (DocumentoEmTransmissao(d.INDEXFIELD)) {
        DFe_GraveLogDebug(d.INDEXFIELD, prefixo + QStringLiteral("[5] ainda em transmissão pela execução anterior"));
        return;
    }
    const QStringList dados = bibliotecaDFe().ReturnDadosXml(cancelado.XML_RETORNO);
    if (dados.isEmpty()) {
        if (cancelado.STATUS == StatusDFe::Emitido || cancelado.STATUS == StatusDFe::ContingenciaTransmitido) {
            DFe_AtualizeCampos(d.INDEXFIELD,
                               {{QStringLiteral("STATUS"), StatusDFe::CancelamentoNaoRealizado},
                                {QStringLiteral("MENSAGEM_ERRO"),
                                 QStringLiteral("O status atual (%1) dessa NFCe não permite o seu cancelamento")
                                     .arg(cancelado.STATUS)}},
                               false, rotina);
            DFe_GraveLogDebug(d.INDEXFIELD, prefixo + QStringLiteral("[4] STATUS foi alterado para 909"));
        }
        return;
    }
    const QChar fe(0xFE);
    if (!d.XML_PEDIDO.contains(fe)) {
        const QString prefixoRecebimento = QStringLiteral("NFE.PROCNFE.DHRECBTO=");
        QString recebimento;
        for (const QString& linha : dados)
            if (linha.startsWith(prefixoRecebimento, Qt::CaseInsensitive)) {
                recebimento = linha.mid(prefixoRecebimento.size());
                break;
            }
        DFe_AtualizeCampo(d.INDEXFIELD, QStringLiteral("XML_PEDIDO"),
                          fe + recebimento + fe + fe + d.XML_PEDIDO + fe, rotina);
    }
    const QStringList argumentos = prepareTransmissor(tipo, true, timeoutTransmissorMs(tipo, false),
                                                      {QStringLiteral("/CAN"), chaveDocumento(tipo, d.INDEXFIELD)});
    if (argumentos.isEmpty()) return;
    DFe_AtualizeCampo(d.INDEXFIELD, QStringLiteral("SPOOLER_DATAHORA_INICIO"), inicieDocumento(d.INDEXFIELD), rotina);
    transmissorDFe().Dispare(argumentos);
}
