#pragma once
// Copies of rows of the server database into record files for the routines that walk record
// files: the documents of a period or of a shift into a pair of temporary files of headers and
// items, and one stored document into the terminal's own CUPOM.DAT and CUPOM_PRODUTOS.DAT with its
// totalizer, tank and stock effects (a shift's entries are the cash area's copy,
// cash/copia_lancamentos.h).
// Part of the BD2Reg module; it lives in the coupon area because it writes through the coupon
// writers and the registries.
#include <QString>

#include <cstdint>
#include <functional>

// The document into the coupon files: header (with its index entries) and items not yet there;
// with aplicarEstoque each item newly written moves its totalizer, tank and product stock. A
// copy that ran before is not doubled. False when a write failed (what was written stays).
bool FlushAppend_Cupom_ToDisk_ByIndexField(int32_t chave, bool aplicarEstoque);

// The server's cycle: the documents marked for this station (SERVER_FLUSH 72) from the key
// limiteInferior on, at most 100 in key order, each copied with its stock; only a copy that
// succeeded is stamped with the time of the copy, a failed one keeps its mark and is counted
// apart. A pass that finds none moves the lower bound to the value CUPOM_G1 had at the empty pass
// before it: a till's row that took its key just before a pass and was committed just after is
// still above the bound. A copy stopped between its write and its stamp is taken up again and
// doubles nothing.
struct EstadoFlushServidor {
    int32_t limiteInferior = 0;
    int32_t geradorVisto = 0;  // CUPOM_G1 at the last pass that found none
};
struct ResultadoFlushServidor {
    int copiados = 0, falhas = 0;
    bool leituraFalhou = false;
};
ResultadoFlushServidor Flush_CuponsMarcadosServidor(EstadoFlushServidor& estado);
inline constexpr int MarcaFlushServidor = 72;
// Test-only stop point: called with each document's key between its copy and its stamp.
void instalePassoFlushServidor(std::function<void(int32_t chave)> passo);

// The documents with a number (NUMERO_COO above 0) of the days primeiroDia..ultimoDia (day
// numbers), or of one shift, into the two files named (deleted first): each header once with
// its payments, each item once, in key and item order. True also when there is none (then no
// file is made). A failure goes to the database log with the warning and leaves no file.
bool Flush_Cupom_ToDisk_PorPeriodo(int32_t primeiroDia, int32_t ultimoDia, const QString& arquivoCabecalhos,
                                   const QString& arquivoItens, bool somenteNaoCancelados, bool mostrarProgresso);
bool Flush_Cupom_ToDisk_PorCaixa(int32_t turno, const QString& arquivoCabecalhos, const QString& arquivoItens,
                                 bool somenteNaoCancelados, bool mostrarProgresso);

