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

// The registries copied into the database for the POYNT integration, then its date in REGS.
void SincronizeDadosPoynt(RelatorioImportacao& relatorio);
// The same for the Habilis integration.
void SincronizeDadosHabilis(RelatorioImportacao& relatorio);
