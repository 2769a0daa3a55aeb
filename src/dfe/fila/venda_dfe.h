#pragma once
// The electronic document of a sale as the sale closing and the cancellation of the last coupon
// ask for it: the station's request, the wait for the spooler, the decision after a document not
// issued (asked again, asked again in contingency, or given up), the coupon given its document
// number, the receipt, and the unconfirmed-issue recovery when the document did not come; and
// the cancellation request of the coupon's authorised document.
#include <QString>

#include <cstdint>
#include <functional>

struct DocumentoDaVendaDFe {
    bool emitido = false;
    bool denegado = false;  // issued with its use denied: it has a number, it sold nothing
    int32_t id = 0;
    int status = 0;
    int32_t numero = 0;
    QString chave, mensagem;
    QString xml;  // the authorised document (nfeProc) once issued
    // Of a document not issued: the authority's code read from the message, the no-internet
    // failure that asks for the document again in contingency, and the failure ([997], [998])
    // after which no automatic contingency is tried.
    int codigoErro = 0;
    bool reenviarEmContingencia = false;
    bool semNovaTentativa = false;
    bool contingencia = false;  // the request asked for contingency emission
};
struct PedidoXMLDFe;

// The document of the temporary coupon `cupom`, requested and waited for; the operator is told
// what went wrong. One neither issued nor denied is left to the unconfirmed-issue recovery (a
// time-out's coupon copied to the time-out tables), then asked for again, in contingency after
// the NFC-e options' number of communication failures, or given up (the result of the last
// request). An automatic issue shows no failure message.
// `nfe`: the NF-e the till issues for the sale on its screen (series, CFOP, nature, recipient),
// whatever the station's document kind; one not issued goes back to its form.
DocumentoDaVendaDFe DFe_EmitaDocumentoDaVenda(int32_t cupom, bool emissaoAutomatica = false,
                                              const PedidoXMLDFe* nfe = nullptr);
// What became of the sale's document (`tipo` its kind), in one line for the sales screen once the
// closing is over: authorised, issued in contingency, denied, rejected or unanswered. The
// questions and notices on the way may have closed by themselves while nobody looked.
QString DFe_DesfechoDaVenda(int tipo, const DocumentoDaVendaDFe& documento);
// The issued or denied document's coupon row given its number (and the denial), then the
// station's unconfirmed-issue mark cleared; false when the row could not be changed (the mark
// stays).
bool DFe_ConfirmeDocumentoDaVenda(int32_t cupom, const DocumentoDaVendaDFe& documento);
// The receipt of the issued document printed.
void DFe_ImprimaDocumentoDaVenda(const DocumentoDaVendaDFe& documento);
// Queues and waits for the cancellation of the coupon's authorised document; true when it was
// registered (1009, 91009) or queued in contingency (91001), its receipt then printed.
bool DFe_CanceleDocumentoDoCupom(int32_t cupom, const QString& motivo);
// The same for the issued document of queue row `id`, waited for as a document of kind `tipo`.
bool DFe_CanceleDocumentoEmitido(int32_t id, int tipo, const QString& motivo);
// Asks the operator for the cancellation's reason; empty when none was given.
QString DFe_PecaMotivoCancelamento();

// The wait the two use (tests put a faster one in); nullptr: the station's wait on the server row.
using FabricaEsperaDFe = std::function<class EsperaDocumentoDFe(int tipo)>;
void instaleEsperaVendaDFe(FabricaEsperaDFe fabrica);
