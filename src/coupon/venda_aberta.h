#pragma once
// The identity of the sale open at this till. On an SAT or NFC-e till a sale has no number until
// its document is issued, so what is noted for the open sale (the wallet's order, the purchase
// vouchers received) is keyed by this instead: a number of this till's own sequence, taken anew
// by every coupon opening and kept in VENDA_ABERTA_<till>.ID of the PDV folder, so that a till
// stopped mid-sale finds it again and no later sale ever takes it.
//
// With a fiscal printer the same note, synced before the printer is asked to open the coupon,
// also carries the header the opening will write (second line, the record in hex): a till stopped
// between the printer's opening and the header's row, or a printer whose reply to the opening was
// lost, leaves a coupon on the printer that no row names, and the next opening stores it as the
// cancelled coupon it is from this note.
#include "data/records/layouts_cupom.h"

#include <QString>

#include <cstdint>

QString ArquivoVendaAberta();
// A new identity for the coupon being opened, with its header when given; 0 when it could not be
// noted (the file is then removed, so the old identity is never taken for the new sale).
int32_t InicieVendaAberta(const RegCupom* abertura = nullptr);
// The open sale's identity; a new one when none is noted.
int32_t IdentificadorVendaAberta();
// The header the last opening noted; false when it noted none or the note cannot be read whole.
bool AberturaAnotada(RegCupom& abertura);
// The last opening may have left a coupon on the printer that no row names: neither its row was
// written nor the printer seen free since, by this process (at a start, and with no note, it may).
bool AberturaPendente();
// The note's opening is settled: its row was written, or the printer was seen holding no coupon of
// it. identidade: the one the opening noted, when known (else the note is read).
void AberturaResolvida(int32_t identidade = 0);
