#pragma once
// Storing a closed (or cancelled) sale document, under the coupon lock CUPOM.CTL: the key from
// generator CUPOM_G1, the rows of CUPOM_MAIN, CUPOM_PGTO and CUPOM_ITENS in one transaction, the
// items in CUPOM_PRODUTOS.DAT with their totalizer, tank and stock effects, the header in
// CUPOM.DAT, then its CUPOM.IDX and CUPOM.DTM entries, then the after-sale records (série D,
// complementary text, fuelings' information, cash entry, grand total, header update, customer
// balance). The caller deletes the open-document buffer after everything else.
//
// A store that was interrupted (crash, failure) leaves the document in the open-document buffer;
// storing it again finds its rows by printer serial and number and completes what is missing,
// never storing it twice.
#include "coupon/cupom_sql.h"
#include "coupon/buffer_documento.h"
#include "coupon/etapas_gravacao_cupom.h"
#include "coupon/tela_vendas_cupom.h"

#include <QString>

#include <cstdint>
#include <functional>

class EfeitosEstoque;
class Transacao;

namespace ResultadoGravaCupom {
inline constexpr int32_t Falhou = -1;
inline constexpr int32_t TravaRecusada = -2;
}  // namespace ResultadoGravaCupom

// How the document is stored (kept apart from the electronic-document request id).
enum class ModoGravacao {
    Completo,        // the whole document under a new key
    SomenteBanco,    // new key, now as date and time, header and item rows only, unnumbered (e-document)
    FinalizarLinha,  // the document whose temporary row exists: numbered, then its files and cash entry
};

// The key given to the stored coupon, Falhou or TravaRecusada. reg receives the stored header
// (TOTAL 0 when cancelled while open) only when the result is a key. FinalizarLinha takes the
// temporary row's key (chaveTemporaria, else the buffer header's) and the header's number (else
// the screen's); run again it completes only what is missing. A document whose use was denied
// is stored without stock effects and without a cash entry: it sold nothing.
// With documentoAbertoApagado, a whole numbered sale whose closing's note names its key (drawn
// before the note, which is on the disk) is stored under that key when no earlier store of it is
// found, and its rows' commit takes the open document's rows away (a till stopped after the
// commit finishes the sale from the note); *documentoAbertoApagado then says whether it did.
// The register's entry and, for a sold coupon found stored and now cancelled, the cancelling's
// steps come from caixa.
// With gravada, a new sale's rows written by this store leave there what they hold; it stays
// empty when the rows were not written now.
int32_t SaveCupom(EtapasGravacaoCupom& caixa, BufferDocumento& buffer, TelaVendasCupom* tela, bool canceladoDuranteVenda,
                  bool cupomAutomatico, ModoGravacao modo, RegCupom& reg, int32_t chaveTemporaria = 0,
                  bool* documentoAbertoApagado = nullptr, VendaGravadaSQL* gravada = nullptr);

// For its scope, a store without a sales screen leaves the open-document rows alone: the recovery
// completes an earlier sale that way while the next one is open.
class PreserveDocumentoAberto {
public:
    PreserveDocumentoAberto();
    ~PreserveDocumentoAberto();
    PreserveDocumentoAberto(const PreserveDocumentoAberto&) = delete;
    PreserveDocumentoAberto& operator=(const PreserveDocumentoAberto&) = delete;
};

// The next CUPOM_G1 value; 0 after the warning when the generator fails.
int32_t ReturnNovoIndexFieldCupom(Transacao* transacao = nullptr);
// A key drawn ahead for the next sale (by a store's unit, or after the last closing), good
// only on the attachment of the server connection that drew it: taken (0 when there is none),
// kept, asked whether there is one, or read without taking it (0 when there is none).
int32_t TomeChaveVendaReservada();
void ReserveChaveVenda(int32_t chave);
bool ChaveVendaReservada();
int32_t ChaveVendaReservadaSemTomar();
// Header rows, then CUPOM.DAT with its two index entries. 1 when the rows were not stored; 2
// when a record-file write failed (the rows stay); 0 stored.
uint16_t SaveCupomMain(const RegCupom& r, const ContextoCupomSQL& contexto);
// The header into CUPOM.DAT (never created) with its index entries: the writer's result code.
uint16_t Cupom_SAVEAllInformationsToDisk(const RegCupom& r);
// The item into CUPOM_PRODUTOS.DAT (never created): the writer's result code.
uint16_t CupomProdutos_SaveToDisk(const RegCupomProduto& r);
uint16_t CupomIDX_SaveToDisk(int32_t dia, int32_t chave);
uint16_t CupomDTM_SaveToDisk(const RegCupomDTM& r);
// The record files of a stored document (its rows are in the database): each item not yet in
// CUPOM_PRODUTOS.DAT, with its stock effects when asked, then the header in CUPOM.DAT, its
// CUPOM.IDX and its CUPOM.DTM entries, each only when missing, then one sync of each of these
// files, the four at once (a failed sync answers ResultadoGravacao::ErroEscrita; inside a
// SincroniaArquivosCupomAdiada the syncs are only started). 0, or the failing writer's result.
// The caller holds the coupon lock. With chaveNova (a key the generator just gave: no earlier
// store can have used it) nothing is looked for first.
// The effects, when asked, are noted (coupon/efeitos_estoque.h) before the first item goes in, or
// taken up from the note a stopped store of the document left, and written in place after the
// items; their files are synced first. efeitos: worked out and noted by the caller already.
uint16_t GraveCupomArquivos(const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens, bool aplicarEfeitos,
                            bool canceladoDuranteVenda, bool chaveNova = false, EfeitosEstoque* efeitos = nullptr);
// For its scope (a sale's closing, on its thread), the syncs the record-file writers above owe
// are started at once but waited for only at conclua(), or at the scope's end: the closing's
// after-sale steps, which need none of these files on the disk, run while the disk takes them.
// conclua() comes before the closing takes away what brings a stopped till back to the sale (its
// note, its open document): false, with the file logged, when a file could not be synced.
class SincroniaArquivosCupomAdiada {
public:
    SincroniaArquivosCupomAdiada();
    ~SincroniaArquivosCupomAdiada();
    SincroniaArquivosCupomAdiada(const SincroniaArquivosCupomAdiada&) = delete;
    SincroniaArquivosCupomAdiada& operator=(const SincroniaArquivosCupomAdiada&) = delete;
    bool conclua();
};
// Whether the sync of some of those files failed; those files synced again, true when none is
// left. The next closing asks before anything else, so that no later sale's note replaces the
// note of a sale whose files are not on the disk.
bool ArquivosCupomFalhos();
bool SincronizeArquivosCupomFalhos();
// The two halves of it, each as idempotent: the items not yet stored (by key and item number),
// and the header with its two index entries, each only when missing (the header as given, its
// check number not computed again). The PDV server stores its tills' coupons through them.
uint16_t GraveItensCupomArquivos(const QVector<RegCupomProduto>& itens, bool aplicarEfeitos,
                                 bool canceladoDuranteVenda, bool chaveNova = false);
uint16_t GraveCabecalhoCupomArquivos(const RegCupom& cabecalho, bool chaveNova = false);
// The screen's customer, document, plate and odometer into the header (the store takes them
// from the screen; the open header written at the payment carries them for a store without one).
void GraveClienteDaTela(RegCupom& cabecalho, const TelaVendasCupom& tela);
// The customer's balance of a credit sale (CLIENTE_COD above 0, first payment form of back-office
// code 1000) moved by sinal × TOTAL, when the station keeps balances. True when nothing was due
// or the balance was moved.
// With efeitos the move is only worked out there, to be noted and written with the other effects.
bool MovaSaldoClienteCupom(const RegCupom& cupom, int sinal, EfeitosEstoque* efeitos = nullptr);
// The cash-register entry of the coupon, through the cash area's recorder; a failure is shown.
bool GraveLancamentoCupom(EtapasGravacaoCupom& caixa, const RegCupom& r);

// Tests watch each move of a customer's balance (customer key, sign, amount) through this;
// empty, the move goes to the customer file.
void instaleAtualizacaoSaldoCliente(std::function<bool(int32_t, int, Valor)> atualiza);

// --- Seam for the crash tests: called at each step of the order with its name ---------------
void instalePassoGravacaoCupom(std::function<void(const char* passo)> passo);
