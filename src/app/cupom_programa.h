#pragma once
// The coupon area in the program: every hook it leaves (coupon/costuras_coupon.h lists them),
// filled with the cash register's entries, the fiscal printer and the pump automation. The
// sale's own steps are the sales screen's (app/vendas_programa.h).
void InstaleCosturasCupom();

// The configured fiscal printer answers and is the one in use: none configured (or an
// electronic-document mode), true; otherwise false after the operator's message.
bool ConfiraNumeroSerieECF();

// The outside systems' export is switched on by INTEGRACAO_TERCEIROS.INI in the data folder;
// without it the station exports nothing to them.
bool IntegracaoTerceirosConfigurada();
