#pragma once
// The sales area in the program: the shift the cash area hands over opens the sales screen on
// it, and the screen's keys reach the cash screens, the employees' logins, the calculator, the
// payment and the closing (F11), the cancelling (F2); the "Vendas" entry settles a sale a crash
// left open before the registers are listed.
#include "venda/fechamento_venda.h"

class TfrmMain;
class TelaVendas;

void InicieVendasPrograma(TfrmMain& principal);
// The recorders the closing's after-sale steps and the cancelling reach in other areas (cheques,
// tabs); installed by the program's start and by the tests' tills.
void InstaleRegistrosAposVenda();
// The closing's steps over the sales screen and the payment screen.
EtapasFechamento EtapasFechamentoDaTela(TelaVendas& tela);
// "Vendas": the recovery, then the open registers list.
void AbraVendas(TfrmMain& principal);
