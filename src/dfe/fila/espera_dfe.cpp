#include "dfe/fila/espera_dfe.h"

#include "common/desktop.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_main.h"

bool DFe_LeiaRetornoEstacao(int32_t id, LeituraEsperaDFe& l) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT INDEXFIELD_CUPOM_MAIN, INDEXFIELD_CUPOM_MAIN_TIMEOUT, STATUS, NUMERONF, "
                                "XML_RETORNO, CHAVE_ACESSO, MENSAGEM_ERRO FROM DFE_MAIN WHERE INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    const bool ok = BD().FB_OpenQuery(*q) && !q->eof();
    if (ok) {
        l.cupom = q->campo(QStringLiteral("INDEXFIELD_CUPOM_MAIN")).inteiro();
        l.cupomTimeOut = q->campo(QStringLiteral("INDEXFIELD_CUPOM_MAIN_TIMEOUT")).inteiro();
        l.status = q->campo(QStringLiteral("STATUS")).inteiro();
        l.numero = q->campo(QStringLiteral("NUMERONF")).inteiro();
        l.xmlRetorno = q->campo(QStringLiteral("XML_RETORNO")).texto();
        l.chave = q->campo(QStringLiteral("CHAVE_ACESSO")).texto();
        l.mensagemErro = q->campo(QStringLiteral("MENSAGEM_ERRO")).texto();
    }
    q->feche();
    t->confirme();
    return ok;
}

EsperaDocumentoDFe::EsperaDocumentoDFe(int tipo, Leitor leitor, Pausa pausa)
    : limiteMs_(tipo == TipoDFe::NFe ? 60000 : 30000),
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
    leitura_ = LeituraEsperaDFe{};
    leituras_ = 0;
    const qint64 inicio = relogio().milissegundos();
    for (;;) {
        leia(id);
        const qint64 passado = relogio().milissegundos() - inicio;
        if (progresso) progresso(int(std::min<qint64>(100, passado * 100 / limiteMs_)));
        if (StatusDFe::final(leitura_.status) || passado >= limiteMs_) break;
        pausa_(IntervaloMs);
    }
    if (!StatusDFe::final(leitura_.status)) return Resultado::SemResposta;
    if (leitura_.status < StatusDFe::Emitido) return Resultado::Falha;
    for (int k = 0; k < LeiturasNumero && leitura_.numero < 1; ++k) {
        pausa_(IntervaloNumeroMs);
        leia(id);
    }
    return Resultado::Emitido;
}
