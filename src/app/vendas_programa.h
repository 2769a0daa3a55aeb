#pragma once
// The sales area in the program: the shift the cash area hands over opens the sales screen on
// it, and the screen's keys reach the cash screens, the employees' logins, the calculator, the
// payment and the closing (F11), the cancelling (F2); the "Vendas" entry settles a sale a crash
// left open before the registers are listed.

class TfrmMain;

void InicieVendasPrograma(TfrmMain& principal);
// The recorders the coupon's store and cancelling reach in other areas (the customer balance, the
// cancelled coupon's cheques and tabs) and the tab screen's services; installed by the program's
// start and by the tests' tills.
void InstaleRegistrosAposVenda();
// "Vendas": the recovery, then the open registers list.
void AbraVendas(TfrmMain& principal);
