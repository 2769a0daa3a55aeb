#pragma once
// The terminals' price table: the products on sale in PRODUTOS.DAT as a text file the station's
// other systems read (PRECOS_TERMINAL.TXT of the data folder, Windows-1252, CR LF), one product a
// line of 0xFE-wrapped fields: back-office code, barcode digits, description, unit ("UN", "LT",
// ...), sale price with a decimal comma and three decimals. Rewritten whole in one rename, so a
// reader sees the old table or the new one; deleted products are left out.
#include <QString>

QString ArquivoTabelaPrecosTerminal();
// False (the old table kept) when PRODUTOS.DAT cannot be read whole or the table cannot be written.
bool ExporteTabelaPrecosTerminal();
