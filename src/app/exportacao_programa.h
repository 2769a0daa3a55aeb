#pragma once
// The shift export reaches, through the cash area's seams, what only the areas above it read:
// the documents of the shifts kept in the database, the documents settled by the electronic
// document queue, the resolved number gaps and the card data of the payments; and the closing
// runs it at its end.
void InstaleExportacaoCaixa();
