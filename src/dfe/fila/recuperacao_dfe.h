#pragma once
// The station's unconfirmed issue: every NF-e or NFC-e a station queues is marked in REGS until
// the sale is stored as issued; a mark still there when the sale closing gives up, or at the next
// start of the sales screen, is settled here. A document that may yet be issued (or was, behind
// the station's back) becomes a time-out for the spooler to consult, the coupon is marked
// unresolved and moved to the time-out copies. Every settling is reported in DFeLOG.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct DadosDFe;

// The mark (section "DFE", key "3a Perna NFe/NFCe", user this machine); only NF-e and NFC-e
// stations have one: for the others writing succeeds without doing anything and reading gives 0.
bool DFe_GraveTerceiraPerna(int32_t id);  // an ID below 1 clears it
int32_t DFe_LeiaTerceiraPerna();
bool DFe_LimpeTerceiraPerna();

// Settles the marked document; marcarCupom at the start of the sales screen (the coupon gets
// CANCELADO "?"), not from the sale closing. False when the database failed (the mark stays).
bool NFeNFCe_EmProcessamento_NaoConfirmacao(bool marcarCupom);

// Appends the report block to "DFE_TIMEOUT <yyyy>-<mm>.txt" of DFeLOG.
void DFe_GraveLogTimeOut(const QStringList& linhas);
// Replaces the coupon's copy in the time-out tables with its current rows; false on failure
// (logged under "DFE_3aPERNA").
bool DFe_CopieCupomParaTimeOut(int32_t cupom);
// For a document ended at 900 or 901: the coupon copied to the time-out tables and its queue rows
// pointed at the copy. Nothing for other statuses.
bool DFe_MoveCupomParaTimeOut(int32_t cupom, int status);
// The coupon cancelled by the SAT layer; raises std::runtime_error with the reason on failure.
bool DFe_MarqueCupomCancelado(int32_t cupom, int32_t numero);

// The SAT cancellation of the cancelled document's coupon as records (fields wrapped in 0xFE:
// coupon, number, series, day, minutes, key, cash register, reason, cancelling number and
// series), the cancellation's own queue row first; true when one was found.
bool DFe_ListeCancelamentoSAT(const DadosDFe& cancelado, QStringList& lista);
// The first record of the list into SAT_CANCELADO (one row per coupon, day and time).
bool DFe_GraveSATCancelado(const QStringList& lista);

// Seam for tests: run between reading the marked row and changing it, where a test puts the
// spooler's move. nullptr: nothing.
void instalePassoRecuperacaoDFe(std::function<void()> passo);
