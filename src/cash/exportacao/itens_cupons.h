#pragma once
// The products a day sold, one fixed-width line of 92 characters per product back-office code
// and barcode (always 92: a product without quantity has a zero average cost), for the outside management system that reads DATA/SHARE/ZORI/ (written by the
// shift export when ZORI.ON is in the data folder).
#include <QStringList>

#include <cstdint>

// The products of the not-cancelled coupons dated that day (items of type 0 not cancelled), in the
// order first met, each with its current stock. True, with the list replaced, when there is at
// least one line; the list is left as it was otherwise.
bool ExporteItensCupons(int32_t dia, bool progresso, QStringList& linhas);

// The lines written to ZORI/<CNPJ in 14 digits><DDMMYYYY>.TXT in the shared folder, through a
// temporary beside it; false when there was nothing to write or the save failed.
bool GraveArquivoZori(const QString& dataAbertura, int32_t diaAbertura);
