#pragma once
// The sales screen in the program: the shift the cash module's register choice hands it, the
// keys whose screens belong to other areas (F11 the payment and the closing, F2 the
// cancellation), and the recovery of a sale a crash left open at the sales-menu entry.
#include "coupon/fechamento_cupom.h"

class TfrmMain;
class TelaVendas;

void InicieVendasPrograma(TfrmMain& principal);
// The closing's steps over the sales screen and the payment screen.
EtapasFechamento EtapasFechamentoDaTela(TelaVendas& tela);
// "Vendas": the recovery, then the open registers list.
void AbraVendas(TfrmMain& principal);
