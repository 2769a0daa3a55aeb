#pragma once
// CUPOM.DAT and CUPOM_PRODUTOS.DAT whose end a power cut tore, mended at start before anything
// sells: each torn file is kept aside as found and cut after its last sound record
// (data/records/fim_rasgado.h), then this terminal's stored coupons from the last one kept on are
// written again from their database rows (CUPOM_MAIN, CUPOM_ITENS), only what is missing. The
// operator is told what was found and done. A rebuild that cannot reach the database leaves the
// note <CUPOM.DAT>.REFAZER with the first coupon to write again, and every start tries it again
// until it is done: a file is never left shorter without a word.
#include <QString>

QString ArquivoRefazerCupons();
void RefacaArquivosCupomRasgados();
