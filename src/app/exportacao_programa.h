#pragma once
// The shift export reaches, through the cash area's seams, what only the areas above it read:
// the documents of the shifts kept in the database, the documents settled by the electronic
// document queue and the card data of the payments; it registers the writer of every section
// other areas write (those of features not in this version say so in the log); and the closing
// keeps the fuelings still pending and runs the export at its end.
void InstaleExportacaoCaixa();
