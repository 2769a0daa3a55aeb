#pragma once
// Cancelling sale documents: the open one (on request, or left by a crash) and the effects of the
// last stored one (its cancellation from the till is the sale area's, venda/cancelamento_venda.h).
// Each effect is reversed once: the open document is first marked cancelled in its rows, so that a
// till that dies half-way finishes the same cancellation at the next recovery instead of storing
// the coupon as sold; a stored document is marked in the database only while it is not cancelled
// yet, and its effects are reversed only by the station that marked it.
#include "coupon/buffer_documento.h"
#include "coupon/etapas_gravacao_cupom.h"
#include "coupon/tela_vendas_cupom.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The open document left by a crash: cancelled on the printer when it is still open there (a
// failure is only shown), stored as cancelled, the buffer deleted. Always true.
// The register's entry and the tabs through caixa, here and in the two below.
// gravado, when given, gets the coupon as it was stored cancelled (left as it was when the store
// failed and the rows stay for the next recovery).
bool CanceleCupomAutomatico(EtapasGravacaoCupom& caixa, BufferDocumento& buffer, RegCupom* gravado = nullptr);

// The open document, at the operator's request ("Deseja realmente cancelar este cupom
// fiscal?" unless semConfirmacao): cancelled on the printer, stored as cancelled, the buffer
// deleted. False when refused or when the printer or the store failed (the sale stays open).
bool CanceleCupomAberto(EtapasGravacaoCupom& caixa, TelaVendasCupom* tela, BufferDocumento& buffer,
                        bool semConfirmacao);

// The open document ended when no other cancellation ends it (Ctrl+Shift+F2): after the question
// and a system user's authorisation, the printer's open coupon is cancelled (its answer ignored),
// the document stored as a cancelled coupon (the printer's day holds its items: the day's records
// must too; a failed store is told, and the document goes all the same) and the buffer deleted.
// False when refused.
bool CanceleCupomForcado(EtapasGravacaoCupom& caixa, TelaVendasCupom* tela, BufferDocumento& buffer);

// The fuelings an open document sold given back to the pumps' list, free for any till: the
// document was cancelled before it was stored as a sale.
void LibereAbastecimentosDocumento(const BufferDocumento& buffer);

// The effects of a stored sale reversed: the CUPOM.DAT mark, the cash entry made type 4 with no
// value, the cheques cancelled, the stock and totalizers returned, the customer balance of a
// credit sale given back, the fuelings unsettled in the automation, the tabs it settled opened
// again (unless automatico). A failing step is logged and the others still run. The mark, the
// stock and the balance are on the disk before the step after them; under a cancelling's note of
// the coupon (below) each step is marked there once done and not run again.
void Cancele_Cupom_Anterior(EtapasGravacaoCupom& caixa, const RegCupom& cupom, bool automatico);

// The cancelling of the last stored coupon under way, for the next start: this till's note
// CANCELAMENTO_<terminal>.PND, on the disk before the printer is asked and marked after each
// step (the printer's, the database's mark, each effect), so that a stop anywhere is finished by
// the next start, or dropped with the coupon still sold when the printer never cancelled it.
struct NotaCancelamentoCupom {
    int32_t chave = 0;
    int32_t coo = 0;
    int32_t idCopia = 0;
    QString serie;
    int64_t cooAntes = -1;        // the printer's counter just before it was asked; -1 when no printer
    int64_t cooCancelamento = 0;  // the number of the cancelling document
    QStringList feitos;
    bool feito(const QString& passo) const { return feitos.contains(passo); }
};
QString ArquivoNotaCancelamento();
// On the disk; false when it could not be written.
bool GraveNotaCancelamento(const NotaCancelamentoCupom& nota);
// The note there is; false when there is none.
bool LeiaNotaCancelamento(NotaCancelamentoCupom& nota);
// The step added and the note written again; false when it could not be.
bool MarquePassoCancelamento(NotaCancelamentoCupom& nota, const QString& passo);
void ApagueNotaCancelamento();

// The reason a stored coupon may never be cancelled (CUPOM_MAIN.MOTIVO_NAO_CANC: 1 points
// transaction, 2 current-account card transaction, 3 paid on a handheld terminal, any other code
// of 1 or more): recorded (true when one row took it) and checked (true when the coupon may be
// cancelled; otherwise its message is shown when asked). A coupon that cannot be read may be.
bool GraveMotivoNaoCancelamento(int32_t chave, int motivo);
bool VerifiqueMotivoNaoCancelamento(int32_t chave, bool mostrarMensagem);
