#pragma once
// The steps of the schema upgrade, one function per group of tables. TBDVersion puts them in
// the order of their numbers; a new group of tables is one more function here and one more line
// in TBDVersion::Passos().
#include "data/schema/esquema.h"

// Sale documents: headers, payments, items, cancellations, change, consumers, time-out copies.
std::vector<Passo> PassosTabelasVenda();
// Electronic documents: the document queue and its companions.
std::vector<Passo> PassosTabelasDFe();
// Registry, flags, life signs and commands of the tills, settings history and the like.
std::vector<Passo> PassosTabelasInfra();

// The texts of the processing window around long fix-ups of the coupon table.
extern const char* const TextoProcessamentoCupom;
