#include "dfe/fila/venda_dfe.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/valor.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/espera_dfe.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "server/links/frmclient_server.h"

namespace {

FabricaEsperaDFe g_fabricaEspera;

EsperaDocumentoDFe novaEsperaVenda(int tipo) { return g_fabricaEspera ? g_fabricaEspera(tipo) : EsperaDocumentoDFe(tipo); }

QString mensagemEmitindo(int tipo) {
    switch (tipo) {
    case TipoDFe::NFe: return QStringLiteral("Emitindo nota fiscal eletrônica (modelo 55), aguarde...\r\r(este processo NÃO deve ser interrompido)");
    case TipoDFe::SAT: return QStringLiteral("Emitindo CFe-SAT, aguarde...\r\r(este processo NÃO deve ser interrompido)");
    case TipoDFe::NFCe:
        return QStringLiteral("Emitindo nota fiscal do consumidor eletrônica (modelo 65), aguarde...\r\r(este processo NÃO deve ser interrompido)");
    default: return QStringLiteral("Emitindo documento eletrônico, aguarde...\r\r(este processo NÃO deve ser interrompido)");
    }
}

bool repitaComunicacaoServidor() {
    return TfrmMyTimerDialog::MostreDialogo(
               QStringLiteral("ERRO - TIMEOUT EXCEDIDO"),
               QStringLiteral("Houve uma falha na comunicação com o servidor\r\rDeseja repetir o processo de comunicação com o servidor?"),
               bdSim | bdNao, mrYes, 0, 3, mrYes) == mrYes;
}

void atencaoVendaDFe(const QString& texto) {
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), texto, bdOk, mrOk, 0, 0, 0);
}

// The authority's reason in the returned XML.
QString motivoDenegacao(const QString& xml) {
    const QString inicio = QStringLiteral("</cStat><xMotivo>");
    const int a = xml.indexOf(inicio);
    if (a < 0) return QString();
    const int b = xml.indexOf(QStringLiteral("</xMotivo></infProt>"), a);
    return b < 0 ? QString() : xml.mid(a + inicio.size(), b - a - inicio.size());
}

// The wait for the request `id`, with the operator told how it ended; false unless issued.
bool aguardeDocumento(int32_t id, int tipo, DocumentoDaVendaDFe& r) {
    TfrmClient_Server::MostreMensagem(mensagemEmitindo(tipo));
    EsperaDocumentoDFe espera = novaEsperaVenda(tipo);
    const EsperaDocumentoDFe::Resultado resultado = espera.aguarde(id);
    TfrmClient_Server::MostreMensagem(QString());
    const LeituraEsperaDFe& l = espera.leitura();
    r.status = l.status;
    r.numero = l.numero;
    r.chave = l.chave;
    r.xml = l.xmlRetorno;
    if (resultado == EsperaDocumentoDFe::Resultado::SemResposta) {
        atencaoVendaDFe(QStringLiteral("ATENÇÃO\r\rMENSAGEM: TimeOut de atendimento do servidor! Verifique se o mesmo está em "
                                       "execução e disponível na rede tente novamente!"));
        return false;
    }
    if (resultado == EsperaDocumentoDFe::Resultado::Falha) {
        QString mensagem = l.mensagemErro;
        mensagem.remove(QStringLiteral("[997]")).remove(QStringLiteral("[998]"));
        r.mensagem = DFe_TraduzaMensagemErro(mensagem);
        atencaoVendaDFe(QStringLiteral("(") + QString::number(l.status) + QStringLiteral(") ") + DFe_TipoNome(tipo) +
                        QStringLiteral(" NÃO foi emitida (XML):") + QStringLiteral("\r\r") + r.mensagem);
        return false;
    }
    if (l.numero < 1)
        frmMain().BDLog(QStringLiteral("frmVendas_Main.DFE_ConsulteRetornoServidor_RequisicaoVenda: vNumero_NF = ") +
                            QString::number(l.numero),
                        false);
    if (l.status == StatusDFe::UsoDenegado) {
        r.denegado = true;
        atencaoVendaDFe(QStringLiteral("USO DENEGADO\r\rMotivo retornado pela SEFAZ: \r") + motivoDenegacao(l.xmlRetorno) +
                        QStringLiteral("\r\r") + QStringLiteral("NFe SEM valor fiscal."));
        return false;
    }
    return true;
}

}  // namespace

void instaleEsperaVendaDFe(FabricaEsperaDFe fabrica) { g_fabricaEspera = std::move(fabrica); }

DocumentoDaVendaDFe DFe_EmitaDocumentoDaVenda(int32_t cupom, const PedidoXMLDFe* nfe) {
    const EstadoMain& m = frmMain();
    const int tipo = nfe ? TipoDFe::NFe : m.TipoDFe;
    DocumentoDaVendaDFe r;
    for (;;) {
        TfrmClient_Server::MostreMensagem(QStringLiteral("Preparando XML para emissão do documento eletrônico, aguarde..."));
        r.id = nfe ? DFe_Estacao_RequisicaoNFe(m.MaquinaEmissoraDFe, cupom, *nfe)
                   : DFe_Estacao_Requisicao(m.MaquinaEmissoraDFe, cupom, false, QString());
        TfrmClient_Server::MostreMensagem(QString());
        if (r.id > 0) break;
        if (repitaComunicacaoServidor()) continue;
        NFeNFCe_EmProcessamento_NaoConfirmacao(false);
        return r;
    }
    r.emitido = aguardeDocumento(r.id, tipo, r);
    if (!r.emitido && !r.denegado) {
        NFeNFCe_EmProcessamento_NaoConfirmacao(false);
        DFe_MoveCupomParaTimeOut(cupom, r.status);
    }
    return r;
}

bool DFe_ConfirmeDocumentoDaVenda(int32_t cupom, const DocumentoDaVendaDFe& documento) {
    // The coupon takes its document's number: the sale is the document's from now on.
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    // These outcomes keep the number the row already has.
    const bool semNumeroNovo =
        documento.status == StatusDFe::Cancelado || documento.status == StatusDFe::CancelamentoContingencia;
    q->definaSQL(QStringLiteral("update CUPOM_MAIN set SERVER_FLUSH = 0") +
                 (documento.denegado ? QStringLiteral(", OUTROS_DADOS_ADICIONAIS = :OUTROS") : QString()) +
                 (semNumeroNovo ? QString() : QStringLiteral(", NUMERO_COO = :NUMERO_COO")) +
                 QStringLiteral(" where INDEXFIELD = :INDEXFIELD"));
    if (documento.denegado) q->parametro(QStringLiteral("OUTROS"), Valor::deInteiro(StatusDFe::UsoDenegado));
    if (!semNumeroNovo) q->parametro(QStringLiteral("NUMERO_COO"), documento.numero);
    q->parametro(QStringLiteral("INDEXFIELD"), cupom);
    if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t) || q->linhasAfetadas() != 1) return false;
    DFe_LimpeTerceiraPerna();
    return true;
}

void DFe_ImprimaDocumentoDaVenda(const DocumentoDaVendaDFe& documento) {
    QStringList texto;
    DFe_ImprimaComprovante(ModoComprovanteDFe::Imprimir, documento.id, 1, texto, 0, false);
}

QString DFe_PecaMotivoCancelamento() {
    PedidoOperador p;
    p.tipo = TipoPedido::Texto;
    p.titulo = QStringLiteral("Cancelamento de documento fiscal eletrônico");
    p.texto = QStringLiteral("Motivo do cancelamento:");
    const RespostaOperador resposta = operador().responda(p);
    return resposta.codigo == mrOk ? resposta.texto.trimmed() : QString();
}

bool DFe_CanceleDocumentoDoCupom(int32_t cupom, const QString& motivo) {
    EstadoMain& m = frmMain();
    const int32_t id = DFe_RetorneIDAutorizadoDoCupom(cupom);
    if (id < 1) {
        m.MostrarStatus(QStringLiteral("Não foi possível retornar os dados do último cupom emitido. Verifique o status do "
                                       "documento e tente novamente."));
        m.SystemLog(QStringLiteral("Não foi possível encontrar o DFe para o cupom procurado: ") + QString::number(cupom));
        return false;
    }
    if (motivo.trimmed().isEmpty()) return false;
    const int32_t cancelamento = DFe_Estacao_RequisicaoCancelamento(id, motivo.trimmed());
    if (cancelamento <= 0) return false;
    DocumentoDaVendaDFe r;
    aguardeDocumento(cancelamento, m.TipoDFe, r);
    // The mark of a cancellation is this station's too; its outcome is read here.
    DFe_LimpeTerceiraPerna();
    if (r.status != StatusDFe::Cancelado && r.status != StatusDFe::CanceladoTransmissor &&
        r.status != StatusDFe::CancelamentoContingencia)
        return false;
    TfrmClient_Server::MostreMensagem(
        QStringLiteral("Imprimindo comprovante de cancelamento do documento fiscal eletrônico, aguarde..."));
    QStringList texto;
    DFe_ImprimaComprovanteCancelamento(ModoComprovanteDFe::Imprimir, id, texto);
    TfrmClient_Server::MostreMensagem(QString());
    return true;
}
