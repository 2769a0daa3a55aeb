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
// Auxiliary documents (tabs, pre-sales, accounts); series-D invoices and returned cheques.
std::vector<Passo> PassosTabelasDocAux();
// Food service mode: tables and comandas, special prices, pages, settings, kitchen progress.
std::vector<Passo> PassosTabelasFood();
// Master-data mirrors: employees, products, payment forms, customers, suppliers and the like.
std::vector<Passo> PassosTabelasCadastros();
// Pump maintenance, fuel losses, totalizers, unloadings, schedules and price changes.
std::vector<Passo> PassosTabelasBombas();
// Cash: withdrawals, entries, shifts, registers, closing marks and value exchanges.
std::vector<Passo> PassosTabelasCaixa();
// Partner programmes, handheld card terminals and the Habilis quotes.
std::vector<Passo> PassosTabelasParceiros();
// The stored procedures of the food application.
std::vector<Passo> PassosProceduresTavolex();

// The texts of the processing window around long fix-ups of the coupon table.
extern const char* const TextoProcessamentoCupom;
