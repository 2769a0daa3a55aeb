#pragma once
// The back office's nozzles (BICOS.PEMU, 22 fields a line) into BICOS.DAT, each linked to its
// fuel product by the product's barcode, with the automation address list BICO_LEITURA.TAB and
// each nozzle's code in the RFID special-price lists.
#include "exchange/relatorio_importacao.h"

#include <QString>

ResultadoTabela ImporteBicos(const QString& pasta, RelatorioImportacao& relatorio);
// The older form: Bicos.FIP, fewer fields and a check field a line.
ResultadoTabela ImporteBicosFIP(const QString& pasta, RelatorioImportacao& relatorio);
