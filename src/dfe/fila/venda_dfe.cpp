#include "dfe/fila/venda_dfe.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/valor.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "coupon/fechamento_cupom.h"
#include "data/regs_flags.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/documentos_venda_dfe.h"
#include "dfe/fila/espera_dfe.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "printers/impnf.h"
#include "server/links/frmclient_server.h"
#include "server/estado_servidor.h"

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

// The receipt goes to the receipt printer the till was started with; without one (no printer
// switch, or the PDF switch) it becomes a PDF, which is no printing failure.
int destinoComprovanteVenda() {
    QString marca;
    return ImpNF::ReturnNomeMarca(marca) == QLatin1String("PDF") ? ModoComprovanteDFe::PDF : ModoComprovanteDFe::Imprimir;
}

void atencaoVendaDFe(const QString& texto) {
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), texto, bdOk, mrOk, 0, 0, 0);
}

// São Paulo accepts no NFC-e contingency from a station not released for it.
bool contingenciaVedadaSP() {
    return frmMain().UF.trimmed().toUpper() == QLatin1String("SP") && !configDFe().ContingenciaLiberadaSP;
}

// The NFC-e options, once loaded, turn the automatic contingency on.
bool contingenciaAutomatica() {
    const EstadoServidor& e = estadoServidor();
    return e.OpcoesNFCeCarregadas && e.LimiteFalhasEmissaoNFCe > 0;
}

const QString SessaoFalhasNFCe = QStringLiteral("FECHE_CUPOM");
const QString ChaveFalhasNFCe = QStringLiteral("TENTATIVAS EMISSAO NFCE COM ERRO");

int someFalhaNFCe() {
    const QString maquina = frmMain().NomeMaquina;
    QString valor;
    REGS_LerValor(SessaoFalhasNFCe, ChaveFalhasNFCe, maquina, valor);
    const int falhas = valor.trimmed().toInt() + 1;
    REGS_GravarValor(SessaoFalhasNFCe, ChaveFalhasNFCe, maquina, QString::number(falhas));
    return falhas;
}

// The authority's rejections of a document whose issue time lies too far behind its own, or
// after it.
constexpr int RejeicaoEmissaoAtrasada = 704;
constexpr int RejeicaoEmissaoAdiantada = 703;

// The code at the start of the message: in its first five characters, six for the SAT. The
// transmitter writes a rejection as "Rejeição <cStat>: <reason>": its code follows the word.
int codigoErroDFe(QString mensagem, bool sat) {
    const QString rejeicao = QStringLiteral("Rejeição ");
    if (mensagem.startsWith(rejeicao, Qt::CaseInsensitive)) mensagem.remove(0, rejeicao.size());
    QString digitos;
    for (const QChar c : mensagem.left(sat ? 6 : 5))
        if (c.isDigit()) digitos += c;
    return digitos.toInt();
}

void passoVendaDFe(int32_t cupom, const QString& texto) { GraveLogPassoFecheCupom(cupom, texto); }

QString simNao(bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); }

// The authority's reason in the returned XML.
QString motivoDenegacao(const QString& xml) {
    const QString inicio = QStringLiteral("</cStat><xMotivo>");
    const int a = xml.indexOf(inicio);
    if (a < 0) return QString();
    const int b = xml.indexOf(QStringLiteral("</xMotivo></infProt>"), a);
    return b < 0 ? QString() : xml.mid(a + inicio.size(), b - a - inicio.size());
}

// The failure of the request as the operator reads it, and what it says for the next try.
void leiaFalhaDocumento(const LeituraEsperaDFe& l, int tipo, bool emissaoAutomatica, DocumentoDaVendaDFe& r) {
    if (l.status == StatusDFe::TimeOut) TfrmClient_Server::SoliciteAtualizacaoInternet();
    // A row ended without a text of its own still says what it is.
    QString mensagem = l.mensagemErro.trimmed().isEmpty() ? DFe_StatusDescricao(l.status) : l.mensagemErro;
    r.codigoErro = codigoErroDFe(mensagem, tipo == TipoDFe::SAT);
    r.semNovaTentativa = mensagem.contains(QStringLiteral("[997]")) || mensagem.contains(QStringLiteral("[998]"));
    mensagem.remove(QStringLiteral("[997]")).remove(QStringLiteral("[998]"));
    mensagem = DFe_TraduzaMensagemErro(mensagem);
    const QString semInternet = QStringLiteral("SEM conexão com a INTERNET");
    const bool vedadaSP = contingenciaVedadaSP();
    QString detalhe;
    if (tipo == TipoDFe::NFCe) {
        if (!vedadaSP && mensagem.trimmed().contains(semInternet)) {
            mensagem += QStringLiteral("\r\rO DOCUMENTO SERÁ EMITIDO EM CONTINGÊNCIA");
            r.reenviarEmContingencia = true;
        }
        if (mensagem.contains(QStringLiteral("conexão com o servidor não pôde ser estabelecida"))) {
            mensagem = QStringLiteral("Erro de comunicação com a SEFAZ.");
            detalhe = QStringLiteral("Verifique a disponibilidade da SEFAZ do seu estado e/ou sua conexão com a internet.");
        }
    }
    // The issue time is this computer's: the authority found it late, so its clock is behind.
    if (tipo != TipoDFe::SAT && r.codigoErro == RejeicaoEmissaoAtrasada)
        detalhe = QStringLiteral("O relógio deste computador está atrasado em relação ao da SEFAZ: acerte a data e a "
                                 "hora do computador antes de emitir o documento novamente.");
    if (tipo != TipoDFe::SAT && r.codigoErro == RejeicaoEmissaoAdiantada)
        detalhe = QStringLiteral("O relógio deste computador está adiantado em relação ao da SEFAZ: acerte a data e a "
                                 "hora do computador antes de emitir o documento novamente.");
    r.mensagem = mensagem;
    if (tipo == TipoDFe::NFCe && vedadaSP && mensagem.contains(semInternet)) {
        TfrmMyTimerDialog::MostreDialogoRegistrado(
            QStringLiteral("ATENÇÃO"),
            QStringLiteral("Falha ao emitir a NFC-e. Verifique suas conexões de rede e acesso a internet para "
                           "prosseguir.\r\rPara emitir o documento em CONTINGÊNCIA o sistema deverá ser iniciado em "
                           "modo SAT. Entre em contato com a Pemu Sistemas para maiores informações."),
            QStringLiteral("NFCeMSGErro"), 0, bdOk, mrOk, 0, 0, 0, 0);
        return;
    }
    if (emissaoAutomatica) return;
    const QString texto = QStringLiteral("(") + QString::number(l.status) + QStringLiteral(") ") + DFe_TipoNome(tipo) +
                          QStringLiteral(" NÃO foi emitida (XML):") + QStringLiteral("\r\r") + mensagem;
    const QString log = DFe_TipoNome(tipo) + QStringLiteral("MSGErro");
    if (detalhe.isEmpty())
        TfrmMyTimerDialog::MostreDialogoRegistrado(QStringLiteral("ATENÇÃO"), texto, log, 0, bdOk, mrOk, 3, 5, mrOk, 0);
    else
        TfrmMyTimerDialog::MostreDialogoDuasPartes(QStringLiteral("ATENÇÃO"), texto, detalhe, log, FormatoTextoDialogo(),
                                                   FormatoTextoDialogo(), bdOk, mrOk, 3, 5, mrOk, 0);
}

void avisoServidorSemResposta() {
    atencaoVendaDFe(QStringLiteral("ATENÇÃO\r\rMENSAGEM: TimeOut de atendimento do servidor! Verifique se o mesmo está em "
                                   "execução e disponível na rede tente novamente!"));
}

// The wait for the request `id`, with the operator told how it ended; false unless issued. A
// sale's document the station had given up on (`cupom` its coupon) is its own again only once
// taken back from the spooler's cancellation of documents without a sale.
bool aguardeDocumento(int32_t id, int tipo, DocumentoDaVendaDFe& r, bool emissaoAutomatica = false, int32_t cupom = 0) {
    TfrmClient_Server::MostreMensagem(mensagemEmitindo(tipo));
    EsperaDocumentoDFe espera = novaEsperaVenda(tipo);
    const EsperaDocumentoDFe::Resultado resultado = espera.aguarde(id);
    TfrmClient_Server::MostreMensagem(QString());
    const LeituraEsperaDFe& l = espera.leitura();
    r.status = l.status;
    r.numero = l.numero;
    r.chave = l.chave;
    r.xml = l.xmlRetorno;
    if (resultado == EsperaDocumentoDFe::Resultado::SemResposta ||
        resultado == EsperaDocumentoDFe::Resultado::SemServidor) {
        avisoServidorSemResposta();
        return false;
    }
    if (resultado == EsperaDocumentoDFe::Resultado::Emitido && !l.dono.trimmed().isEmpty() &&
        DFe_StatusEmitidoParaVenda(l.status)) {
        DocumentoAnteriorVendaDFe d;
        d.id = id;
        d.status = l.status;
        d.numero = l.numero;
        d.dono = l.dono;
        if (!DFe_AssumaDocumentoDaVenda(d, cupom)) {
            frmMain().BDLog(QStringLiteral("DFe ") + QString::number(id) +
                                QStringLiteral(": emitido após o TIMEOUT_OWNER e já tomado para cancelamento"),
                            false);
            avisoServidorSemResposta();
            return false;
        }
    }
    if (resultado == EsperaDocumentoDFe::Resultado::Falha) {
        leiaFalhaDocumento(l, tipo, emissaoAutomatica, r);
        return false;
    }
    if (l.numero < 1)
        frmMain().BDLog(QStringLiteral("frmVendas_Main.DFE_ConsulteRetornoServidor_RequisicaoVenda: vNumero_NF = ") +
                            QString::number(l.numero),
                        false);
    if (l.status == StatusDFe::UsoDenegado) {
        r.denegado = true;
        TfrmMyTimerDialog::MostreDialogoRegistrado(
            QStringLiteral("ATENÇÃO"),
            QStringLiteral("USO DENEGADO\r\rMotivo retornado pela SEFAZ: \r") + motivoDenegacao(l.xmlRetorno) +
                QStringLiteral("\r\r") + QStringLiteral("NFe SEM valor fiscal."),
            QStringLiteral("NFeMSGErro"), 0, bdOk, mrOk, 3, 0, 0, 0);
        return false;
    }
    return true;
}

enum class DocumentoAnterior { Seguir, Assumido, Parar };

// Before the sale's coupon gets another document: an earlier one issued after the station gave
// up on it is taken for the sale; one numbered whose outcome is still unknown is waited for
// while the spooler has the authority consulted, since both could end authorised. Off-line
// emission goes on: an earlier document the authority did authorise is then cancelled by the
// spooler as one without its sale.
DocumentoAnterior resolvaDocumentoAnterior(int32_t cupom, int tipo, bool contingencia, DocumentoDaVendaDFe& r) {
    DocumentoAnteriorVendaDFe d;
    bool esperou = false;
    for (int passo = 0; passo < 4; ++passo) {
        switch (DFe_SituacaoAnteriorDaVenda(cupom, tipo, 0, d)) {
        case SituacaoAnteriorVendaDFe::Nenhum:
        case SituacaoAnteriorVendaDFe::Erro: return DocumentoAnterior::Seguir;
        case SituacaoAnteriorVendaDFe::Autorizado: {
            if (!DFe_AssumaDocumentoDaVenda(d, cupom)) continue;
            LeituraEsperaDFe l;
            DFe_LeiaRetornoEstacao(d.id, l);
            r.id = d.id;
            r.status = l.status;
            r.numero = l.numero > 0 ? l.numero : d.numero;
            r.chave = l.chave;
            r.xml = l.xmlRetorno;
            r.emitido = true;
            passoVendaDFe(cupom, QStringLiteral("12.1: documento anterior assumido: ") + QString::number(d.id));
            return DocumentoAnterior::Assumido;
        }
        case SituacaoAnteriorVendaDFe::Desconhecido: {
            if (contingencia) return DocumentoAnterior::Seguir;
            if (esperou) break;
            esperou = true;
            passoVendaDFe(cupom, QStringLiteral("12.2: documento anterior sem situação: ") + QString::number(d.id));
            TfrmClient_Server::MostreMensagem(QStringLiteral("Consultando na SEFAZ o documento anterior desta venda, aguarde..."));
            EsperaDocumentoDFe espera = novaEsperaVenda(tipo);
            const int32_t anterior = d.id;
            const bool saiu = espera.aguardeAte(anterior, [](const LeituraEsperaDFe& l) {
                return l.status != StatusDFe::EmProcessamento && l.status != StatusDFe::Emitindo &&
                       l.status != StatusDFe::TimeOut;
            });
            TfrmClient_Server::MostreMensagem(QString());
            if (!saiu && espera.servidorCaiu()) {
                avisoServidorSemResposta();
                return DocumentoAnterior::Parar;
            }
            continue;
        }
        }
        break;
    }
    atencaoVendaDFe(QStringLiteral("O documento anterior desta venda (número ") + QString::number(d.numero) +
                    QStringLiteral(") ainda não teve sua situação confirmada pela SEFAZ.\r\rAguarde alguns instantes e "
                                   "tente novamente."));
    return DocumentoAnterior::Parar;
}

// How the sale goes on after a document not issued.
struct LacoVendaDFe {
    bool contingencia = false;
    QString motivo;
    bool perguntouRepeticao = false;  // the operator already chose to ask again once
    bool repeticaoSemOperador = false;  // the repeat question already counted down once
};

// Whether to ask the server again. Only the sale's first question answers Sim by itself: a
// failure that comes back every time would otherwise be asked for again without end while
// nobody is at the till; from the second on, the operator decides.
bool repitaComunicacaoServidor(LacoVendaDFe& laco) {
    const int contagem = laco.repeticaoSemOperador ? 0 : 3;
    laco.repeticaoSemOperador = true;
    return TfrmMyTimerDialog::MostreDialogo(
               QStringLiteral("ERRO - TIMEOUT EXCEDIDO"),
               QStringLiteral("Houve uma falha na comunicação com o servidor\r\rDeseja repetir o processo de comunicação com o servidor?"),
               bdSim | bdNao, mrYes, 0, contagem, contagem > 0 ? mrYes : mrNone) == mrYes;
}

// True when the document is asked for again (the loop's state says in which emission); false
// gives the sale up. A branch that turns contingency on is taken only while it is off: a
// contingency request that fails too goes to the operator instead of round again unasked.
bool repitaPedidoDFe(int32_t cupom, int tipo, const DocumentoDaVendaDFe& r, LacoVendaDFe& laco) {
    const bool nfce = tipo == TipoDFe::NFCe;
    const bool vedadaSP = contingenciaVedadaSP();
    const bool automatica = contingenciaAutomatica();
    const auto entreEmContingencia = [&laco](const QString& motivo) {
        laco.contingencia = true;
        laco.motivo = motivo;
    };
    const QString falhaSefaz = QStringLiteral("EMISSÃO EM CONTINGÊNCIA DEVIDO A FALHA NA COMUNICAÇÃO COM A SEFAZ");
    passoVendaDFe(cupom, QStringLiteral("20.2: ReenviarDFeEmContingenciaPontual: ") + simNao(r.reenviarEmContingencia));
    if (r.reenviarEmContingencia && nfce && !automatica && !laco.contingencia) {
        if (vedadaSP) return false;
        entreEmContingencia(QStringLiteral("EMISSÃO EM CONTINGÊNCIA DEVIDO A PROBLEMAS TÉCNICOS"));
        return true;
    }
    passoVendaDFe(cupom, QStringLiteral("20.3: CFG_NFCe_AtivarContingenciaAutomaticamenteFalhaComunicacao: ") + simNao(automatica));
    if (automatica && nfce && (r.status == StatusDFe::TimeOut || r.status == StatusDFe::SemConexaoSefaz) && !vedadaSP) {
        passoVendaDFe(cupom, QStringLiteral("20.4"));
        if (r.semNovaTentativa) return false;
        const int falhas = someFalhaNFCe();
        passoVendaDFe(cupom, QStringLiteral("20.5"));
        if (falhas >= estadoServidor().LimiteFalhasEmissaoNFCe && !laco.contingencia) {
            entreEmContingencia(falhaSefaz);
            passoVendaDFe(cupom, QStringLiteral("20.6"));
            return true;
        }
        passoVendaDFe(cupom, QStringLiteral("20.7"));
        if (DFe_VerifiqueLimiteRejeicao(r.codigoErro) < 3 && repitaComunicacaoServidor(laco)) {
            passoVendaDFe(cupom, QStringLiteral("20.8"));
            return true;
        }
        passoVendaDFe(cupom, QStringLiteral("20.9"));
        return false;
    }
    passoVendaDFe(cupom, QStringLiteral("20.10"));
    if (tipo == TipoDFe::SAT) {
        if (r.codigoErro == 6098 || r.codigoErro == 6099)
            TfrmMyTimerDialog::MostreDialogo(
                QStringLiteral("FALHA DE COMUNICAÇÃO COM O SAT"),
                QStringLiteral("A última sessão de comunicação com o SAT precisa ser verificada para confirmação de NÃO "
                               "emissão do CFe.\r\rO SERVER irá realizar esse procedimento AUTOMATICAMENTE. Aguarde "
                               "aproximadamente 25 segundos antes de tentar emitir o cupom novamente."),
                bdOk, mrOk, 0, 0, 0);
        passoVendaDFe(cupom, QStringLiteral("20.11"));
        return false;
    }
    passoVendaDFe(cupom, QStringLiteral("20.12"));
    if (DFe_VerifiqueLimiteRejeicao(r.codigoErro) >= 3) return false;
    passoVendaDFe(cupom, QStringLiteral("20.13"));
    if (laco.perguntouRepeticao && r.status == StatusDFe::TimeOut && !laco.contingencia &&
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("ERRO - TIMEOUT EXCEDIDO"),
            QStringLiteral("Houve uma falha na comunicação com a SEFAZ.\r\rDeseja ativar a contingência?"),
            bdSim | bdNao, mrYes, 0, 5, mrYes) == mrYes) {
        entreEmContingencia(falhaSefaz);
        laco.perguntouRepeticao = false;
        passoVendaDFe(cupom, QStringLiteral("20.14"));
        return true;
    }
    passoVendaDFe(cupom, QStringLiteral("20.15"));
    if (repitaComunicacaoServidor(laco)) {
        laco.perguntouRepeticao = true;
        passoVendaDFe(cupom, QStringLiteral("20.16"));
        return true;
    }
    passoVendaDFe(cupom, QStringLiteral("20.17"));
    return false;
}

}  // namespace

void instaleEsperaVendaDFe(FabricaEsperaDFe fabrica) { g_fabricaEspera = std::move(fabrica); }

DocumentoDaVendaDFe DFe_EmitaDocumentoDaVenda(int32_t cupom, bool emissaoAutomatica, const PedidoXMLDFe* nfe) {
    const EstadoMain& m = frmMain();
    const int tipo = nfe ? TipoDFe::NFe : m.TipoDFe;
    passoVendaDFe(cupom, QStringLiteral("10"));
    if (tipo == TipoDFe::NFCe && configDFe().NFCeAmbiente == 1)
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("NFCe em modo TESTE/HOMOLOGAÇÃO"),
            QStringLiteral("ATENÇÃO\r\rO sistema está configurado para operar em modo TESTE/HOMOLOGAÇÃO.\rOs documentos "
                           "emitidos NÃO podem ser entregues aos consumidores por NÃO possuírem valor FISCAL!"),
            bdOk, mrOk, 3, 3, mrOk);
    LacoVendaDFe laco;
    for (;;) {
        DocumentoDaVendaDFe r;
        r.contingencia = laco.contingencia;
        passoVendaDFe(cupom, QStringLiteral("11"));
        TfrmClient_Server::MostreMensagem(QStringLiteral("Preparando XML para emissão do documento eletrônico, aguarde..."));
        passoVendaDFe(cupom, QStringLiteral("12"));
        const DocumentoAnterior anterior = resolvaDocumentoAnterior(cupom, tipo, laco.contingencia, r);
        if (anterior == DocumentoAnterior::Assumido) {
            TfrmClient_Server::MostreMensagem(QString());
            if (contingenciaAutomatica())
                REGS_GravarValor(SessaoFalhasNFCe, ChaveFalhasNFCe, m.NomeMaquina, QStringLiteral("0"));
            return r;
        }
        if (anterior == DocumentoAnterior::Parar) {
            TfrmClient_Server::MostreMensagem(QString());
            return r;
        }
        r.id = nfe ? DFe_Estacao_RequisicaoNFe(m.MaquinaEmissoraDFe, cupom, *nfe)
                   : DFe_Estacao_Requisicao(m.MaquinaEmissoraDFe, cupom, laco.contingencia, laco.motivo);
        passoVendaDFe(cupom, QStringLiteral("13"));
        TfrmClient_Server::MostreMensagem(QString());
        if (r.id <= 0) {
            passoVendaDFe(cupom, QStringLiteral("14"));
            if (repitaComunicacaoServidor(laco)) continue;
            NFeNFCe_EmProcessamento_NaoConfirmacao(false);
            return r;
        }
        passoVendaDFe(cupom, QStringLiteral("18"));
        r.emitido = aguardeDocumento(r.id, tipo, r, emissaoAutomatica, cupom);
        if (r.emitido) {
            if (contingenciaAutomatica())
                REGS_GravarValor(SessaoFalhasNFCe, ChaveFalhasNFCe, m.NomeMaquina, QStringLiteral("0"));
            return r;
        }
        passoVendaDFe(cupom, QStringLiteral("19"));
        // A denied document's coupon is stored under its number: it is never asked for again.
        if (r.denegado) return r;
        passoVendaDFe(cupom, QStringLiteral("19.2: DFe.NFeNFCe_EmProcessamento_NaoConfirmacao"));
        NFeNFCe_EmProcessamento_NaoConfirmacao(false);
        passoVendaDFe(cupom, QStringLiteral("20"));
        DFe_MoveCupomParaTimeOut(cupom, r.status);
        // The NF-e of the sale goes back to its form: the operator decides there.
        if (nfe || !repitaPedidoDFe(cupom, tipo, r, laco)) return r;
    }
}

QString DFe_DesfechoDaVenda(int tipo, const DocumentoDaVendaDFe& d) {
    const QString nome = tipo == TipoDFe::NFe   ? QStringLiteral("NF-e")
                         : tipo == TipoDFe::SAT ? QStringLiteral("CF-e SAT")
                                                : QStringLiteral("NFC-e");
    const QString numero = d.numero > 0 ? u' ' + QString::number(d.numero) : QString();
    if (d.emitido) {
        if (d.status == StatusDFe::EmitidoContingencia || d.status == StatusDFe::ContingenciaRejeitado)
            return nome + numero + QStringLiteral(" EMITIDA EM CONTINGÊNCIA: o servidor a transmitirá à SEFAZ.");
        return nome + numero + (tipo == TipoDFe::SAT ? QStringLiteral(" EMITIDO.") : QStringLiteral(" AUTORIZADA pela SEFAZ."));
    }
    if (d.denegado) return nome + numero + QStringLiteral(" com USO DENEGADO pela SEFAZ: sem valor fiscal.");
    const QString aberta = QStringLiteral(" A venda continua aberta.");
    if (d.id <= 0) return nome + QStringLiteral(" NÃO EMITIDA: sem comunicação com o servidor.") + aberta;
    if (!StatusDFe::final(d.status))
        return nome + QStringLiteral(" NÃO EMITIDA: o servidor não respondeu no tempo limite.") + aberta;
    QString motivo = d.mensagem.simplified();
    if (motivo.size() > 100) motivo = motivo.left(97) + QStringLiteral("...");
    // Unanswered by the authority, the document may still have been authorised: it is consulted.
    const bool semResposta = d.status == StatusDFe::TimeOut || d.status == StatusDFe::SemConexaoSefaz;
    const bool rejeitada = d.status == StatusDFe::SATRejeitado || d.status == StatusDFe::RejeitadoNaoConsumida ||
                           d.status == StatusDFe::RejeitadoConsumida;
    const QString desfecho = semResposta ? QStringLiteral(" SEM RESPOSTA DA SEFAZ, será consultada (")
                             : rejeitada ? QStringLiteral(" REJEITADA (")
                                         : QStringLiteral(" NÃO EMITIDA (");
    if (!motivo.isEmpty() && !motivo.endsWith(u'.') && !motivo.endsWith(u'!')) motivo += u'.';
    return nome + desfecho + QString::number(d.status) + QStringLiteral(")") +
           (motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo) + aberta;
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
    DFe_ImprimaComprovante(destinoComprovanteVenda(), documento.id, 1, texto, 0, false);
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
    return DFe_CanceleDocumentoEmitido(id, m.TipoDFe, motivo);
}

bool DFe_CanceleDocumentoEmitido(int32_t id, int tipo, const QString& motivo) {
    if (motivo.trimmed().isEmpty()) return false;
    const int32_t cancelamento = DFe_Estacao_RequisicaoCancelamento(id, motivo.trimmed());
    if (cancelamento <= 0) return false;
    DocumentoDaVendaDFe r;
    aguardeDocumento(cancelamento, tipo, r);
    // The mark of a cancellation is this station's too; its outcome is read here.
    DFe_LimpeTerceiraPerna();
    if (r.status != StatusDFe::Cancelado && r.status != StatusDFe::CanceladoTransmissor &&
        r.status != StatusDFe::CancelamentoContingencia)
        return false;
    TfrmClient_Server::MostreMensagem(
        QStringLiteral("Imprimindo comprovante de cancelamento do documento fiscal eletrônico, aguarde..."));
    QStringList texto;
    DFe_ImprimaComprovanteCancelamento(destinoComprovanteVenda(), id, texto);
    TfrmClient_Server::MostreMensagem(QString());
    return true;
}
