#pragma once
// The demonstration station's promotions partner: on in the SAT mode, its simulated library
// giving 0,50 off each unit of the shop's first product. Files already there stay as they are.
#include <QString>

bool CriePromocoesDemo(const QString& pastaEstacao);
