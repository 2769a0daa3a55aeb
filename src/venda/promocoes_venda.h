#pragma once
// The promotions partner at the sale: before a SAT sale's payment the partner's library is asked
// for the discounts of its items, which go into the items and the totals; once the CF-e is issued
// they are stored with its access key.
#include <QString>

class TelaVendas;

void ApliqueDescontosPromocionais(TelaVendas& tela);
// The sale's promotions stored under the issued document's access key, then forgotten.
void GraveDescontosPromocionaisEmitidos(const QString& chaveAcesso);
// The sale's promotions forgotten: its items are back as they were.
void EsquecaDescontosPromocionais();
