#include "dfe/fila/espera_dfe.h"

#include "common/caminhos.h"
#include "common/desktop.h"
#include "common/escala_janelas.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/spooler/config_spooler.h"
#include "server/links/requisicao_tcp.h"
#include "server/links/vida_servidor.h"

#include <QFileInfo>
#include <QTcpSocket>

bool DFe_LeiaRetornoEstacao(int32_t id, LeituraEsperaDFe& l) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT INDEXFIELD_CUPOM_MAIN, INDEXFIELD_CUPOM_MAIN_TIMEOUT, STATUS, NUMERONF, "
                                "XML_RETORNO, CHAVE_ACESSO, MENSAGEM_ERRO, TIMEOUT_OWNER, NOME_SPOOLER FROM DFE_MAIN WHERE INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    const bool ok = BD().FB_OpenQuery(*q) && !q->eof();
    if (ok) {
        l.cupom = q->campo(QStringLiteral("INDEXFIELD_CUPOM_MAIN")).inteiro();
        l.cupomTimeOut = q->campo(QStringLiteral("INDEXFIELD_CUPOM_MAIN_TIMEOUT")).inteiro();
        l.status = q->campo(QStringLiteral("STATUS")).inteiro();
        l.numero = q->campo(QStringLiteral("NUMERONF")).inteiro();
        l.xmlRetorno = DFe_TextoXML(q->campo(QStringLiteral("XML_RETORNO")).bytes());
        l.chave = q->campo(QStringLiteral("CHAVE_ACESSO")).texto();
        l.mensagemErro = q->campo(QStringLiteral("MENSAGEM_ERRO")).texto();
        l.dono = q->campo(QStringLiteral("TIMEOUT_OWNER")).texto();
        l.spooler = q->campo(QStringLiteral("NOME_SPOOLER")).texto();
    }
    q->feche();
    t->confirme();
    return ok;
}

bool DFe_ServidorPDVAtende(const QString& spooler, int esperaMs) {
    // Without the TCP road the server's sign of life in the database tells.
    const auto pelaVida = [&spooler] { return ConsulteVidaServidorPDV(spooler) != SinalServidorPDV::Parado; };
    if (!configRequisicoesTCP().ServidorTCPHabilitado) return pelaVida();
    if (QFileInfo::exists(encontreArquivo(frmMain().PastaDados, QStringLiteral("SERVER_TCP.OFF")))) return pelaVida();
    const DestinoTCP destino = DestinoServidorTCP(LeiaPortaServidorTCP());
    if (destino.porta < 1 || destino.porta > 65535 || destino.alvo().isEmpty()) return pelaVida();
    QTcpSocket socket;
    socket.connectToHost(destino.alvo(), quint16(destino.porta));
    const bool atendeu = socket.waitForConnected(esperaMs);
    socket.abort();
    return atendeu;
}

EsperaDocumentoDFe::EsperaDocumentoDFe(int tipo, Leitor leitor, Pausa pausa)
    : servidorAtende([this] { return DFe_ServidorPDVAtende(leitura_.spooler); }),
      // At a test's scale the wait still outlasts the transmitter's run it waits for.
      limiteMs_(1000 * (tipo == TipoDFe::NFe ? JanelaSegundos(60, 2 * configSpooler().DFeTimeOutTransmissor + 5)
                                             : JanelaSegundos(30, configSpooler().DFeTimeOutNFCeOnline + 5))),
      leitor_(leitor ? std::move(leitor) : Leitor(DFe_LeiaRetornoEstacao)),
      pausa_(pausa ? std::move(pausa) : Pausa(AguardeMilissegundos)) {}

bool EsperaDocumentoDFe::leia(int32_t id) {
    ++leituras_;
    LeituraEsperaDFe l;
    if (!leitor_(id, l)) return false;
    leitura_ = l;
    return true;
}

EsperaDocumentoDFe::Resultado EsperaDocumentoDFe::aguarde(int32_t id) {
    const auto final = [](const LeituraEsperaDFe& l) { return StatusDFe::final(l.status); };
    if (!aguardeAte(id, final)) return servidorCaiu_ ? Resultado::SemServidor : Resultado::SemResposta;
    if (leitura_.status < StatusDFe::Emitido) return Resultado::Falha;
    for (int k = 0; k < LeiturasNumero && leitura_.numero < 1; ++k) {
        pausa_(IntervaloNumeroMs);
        leia(id);
    }
    return Resultado::Emitido;
}

bool EsperaDocumentoDFe::aguardeAte(int32_t id, const std::function<bool(const LeituraEsperaDFe&)>& pronto) {
    leitura_ = LeituraEsperaDFe{};
    leituras_ = 0;
    servidorCaiu_ = false;
    const qint64 inicio = relogio().milissegundos();
    for (;;) {
        leia(id);
        const qint64 passado = relogio().milissegundos() - inicio;
        if (progresso) progresso(int(std::min<qint64>(100, passado * 100 / limiteMs_)));
        if (pronto(leitura_)) return true;
        if (passado >= limiteMs_) return false;
        if (servidorAtende && !servidorAtende()) {
            // Refused once: asked again a moment later, the row read once more in between.
            pausa_(IntervaloConfirmacaoServidorMs);
            leia(id);
            if (pronto(leitura_)) return true;
            if (!servidorAtende()) {
                servidorCaiu_ = true;
                return false;
            }
        }
        pausa_(IntervaloMs);
    }
}
