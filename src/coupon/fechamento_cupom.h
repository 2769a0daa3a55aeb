#pragma once
// What the closing of a sale (venda/fechamento_venda.h, above the areas it calls) shares with the
// coupon's own store, recovery and printer dialogs: the closing's step log and crash-test steps,
// the open header written over its rows, and the checks of a document closed but not stored.
#include "common/valor.h"
#include "coupon/apos_venda.h"
#include "coupon/buffer_documento.h"
#include "coupon/tela_vendas_cupom.h"

#include <QString>

#include <cstdint>
#include <functional>

// The warning when the stored coupon's fuelings could not be settled in the automation database.
extern const QString MensagemFalhaBaixaAbastecimentos;

// The open document's header names an issued electronic document whose store has not finished
// (a closing or a till stopped after the issue): the store is completed without a new request.
bool DocumentoEletronicoEmitidoSemGravar(const RegCupom& cabecalho);

// The sum of the header's payment lines.
Valor ValorPagoCabecalho(const RegCupom& cabecalho);
// The document's coupon was closed on the printer with its payment lines (they are in the
// header) but is not stored yet: a closing that stopped after the payment stage.
bool CupomFechadoSemGravar(const RegCupom& cabecalho);

// The step log "DEBUG_FecheCupom_<key, 12 digits>.LOG" of the log folder: one line per marker;
// an empty text deletes the file.
void GraveLogPassoFecheCupom(int32_t chave, const QString& texto);
// For its scope (a closing), the log of the coupon being closed stays open between its lines.
class SessaoLogPassosFechamento {
public:
    SessaoLogPassosFechamento();
    ~SessaoLogPassosFechamento();
    SessaoLogPassosFechamento(const SessaoLogPassosFechamento&) = delete;
    SessaoLogPassosFechamento& operator=(const SessaoLogPassosFechamento&) = delete;
};
// The empty file the next closing's log takes, made after a closing (off the operator's wait):
// under that log's own name when the next sale's key is given (above 0), so that the closing
// neither makes nor renames a file; else beside the logs, renamed when a closing takes it. A file
// made for another key and left untaken is removed.
void ReserveLogPassosFechamento(int32_t chaveProxima = 0);

// The open document's header, with its payment lines, written over its rows (the payment
// stage's durable copy); false when it could not be written.
bool GraveCabecalhoAberto(const RegCupom& cabecalho, const ContextoCupomSQL& contexto);

// --- Seam for the crash tests: called at each step of the closing with its marker ---------------
void instalePassoFechamento(std::function<void(const char* passo)> passo);
// The steps of the payment stage (the open header written, each printer command answered) are
// marked by its callers.
void PassoFechamento(const char* passo);
