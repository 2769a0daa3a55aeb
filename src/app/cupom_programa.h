#pragma once
// The coupon area in the program: the one hook it leaves (coupon/costuras_coupon.h lists it), the
// check of the fiscal printer in use. The register's entry and the tabs of a store or a
// cancelling are handed in by their callers (customers/gravacao_cupom_estacao.h); the sale's own
// steps are the sales screen's (app/vendas_programa.h).
void InstaleCosturasCupom();

// The configured fiscal printer answers and is the one in use: none configured (or an
// electronic-document mode), true; otherwise false after the operator's message.
bool ConfiraNumeroSerieECF();
