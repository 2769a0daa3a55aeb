#pragma once
// Back-office data that lands in the server database rather than in record files: the
// fingerprint registrations, the kits' validity windows, and the copies of the registries that
// the POYNT and Habilis integrations read. Every value is bound to its statement, and each table
// changes in one transaction: a failure leaves it as it was.
#include "exchange/relatorio_importacao.h"

#include <QString>
#include <QStringList>

// W6169015B.PEMU into BIO_ASSOCIADOS: the back office's registrations replace the old ones;
// those taken at the till stay for seven days. The file stays where it is.
ResultadoTabela ImporteBioAssociados(const QString& pasta, RelatorioImportacao& relatorio);

// The lines of KITPRODUTOSVIGENCIA.PEMU (check lines removed) into KITPRODUTOS_VIGENCIA: each
// field one window, its eight parts separated by "|". False, the table as it was, on a failure.
bool GraveVigenciaKits(const QStringList& linhas);

// The lists the back office keeps in the server database, each taken whole or not at all: a file
// cut, failing its check or with a line that does not read is refused and named, its table left
// as it was; a line repeating another's key is discarded and counted.
// W6169015LN.PEMU into LISTA_NEGRA, the documents whose cheques are refused; the file is removed
// once taken. Its one line "0" (no document) empties the list and stays.
ResultadoTabela ImporteListaNegra(const QString& pasta, RelatorioImportacao& relatorio);
// WC61693663.PEMU taken over as the food settings' working copy, then CADMCR.PEMU (check-lined,
// scrambled lines) into MESA_COMANDA_RESTRICAO, removed once taken; the till's list of blocked
// tables and order pads is loaded again whatever happened.
ResultadoTabela ImporteRestricoesMesaComanda(const QString& pasta, RelatorioImportacao& relatorio);
// W6169013RF.PEMU (check-lined) into PRECOESPECIAL_RFID: the cards' price tables, those the file
// no longer lists removed. The file stays.
ResultadoTabela ImportePrecosEspeciaisRFID(const QString& pasta, RelatorioImportacao& relatorio);

// The registries copied into the database for the POYNT integration, then its date in REGS.
void SincronizeDadosPoynt(RelatorioImportacao& relatorio);
// The same for the Habilis integration.
void SincronizeDadosHabilis(RelatorioImportacao& relatorio);
