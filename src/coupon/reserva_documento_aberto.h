#pragma once
// This till's reservation of shop stock in its open document, kept in memory: the shop-stock
// read of every item then reads only the other tills' open-document rows, and its cost does not
// grow with the till's own coupon.
//
// The reservation is what the committed item rows under this till's key hold (not cancelled,
// summed by product). Every write to item rows runs inside an EscritaItensDocumentoAberto: a new
// item whose commit went through at the first attempt adds its quantity; any other write (an
// update, a cancellation, a deletion, a failed or retried one) drops what is kept, and the next
// read takes it again from the rows, once. So does a new attachment of the server database (a
// reconnection) and a change of the terminal's key.
#include "common/valor.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_produtos.h"

#include <cstdint>
#include <optional>

class LeituraEstoqueDisponivel;
struct PedidoAliquotaFCP;

// The quantity of the product this till's open document holds; empty when the rows cannot be
// read or while a write to item rows is under way (the caller then reads every row).
std::optional<Valor> ReservaDocumentoAberto(int32_t produto);
// What is kept goes: the next read takes it from the rows (a recovery reads them anew).
void DescarteReservaDocumentoAberto();

// The shop stock less every open document's reservation, exactly as the reading of every open
// row gives it, with this till's part taken from memory; with fcp the same statement reads the
// rate asked.
Valor EstoqueDisponivelComDocumentoAberto(LeituraEstoqueDisponivel& leitura, const RegProduto& produto,
                                          PedidoAliquotaFCP* fcp = nullptr);

// Marks, for its scope, a write to open-document item rows (whatever the key).
class EscritaItensDocumentoAberto {
public:
    EscritaItensDocumentoAberto();
    ~EscritaItensDocumentoAberto();
    EscritaItensDocumentoAberto(const EscritaItensDocumentoAberto&) = delete;
    EscritaItensDocumentoAberto& operator=(const EscritaItensDocumentoAberto&) = delete;
    // The write was this one new row, committed at its first attempt: its quantity joins what is
    // kept instead of dropping it.
    void novoItemConfirmado(const RegCupomProduto& linha);

private:
    bool somada_ = false;
};
