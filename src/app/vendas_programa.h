#pragma once
// The sales area in the program: the shift the cash area hands over opens the sales screen on
// it, and the screen's keys reach the cash screens, the employees' logins, the calculator, the
// payment and the closing (F11), the cancelling (F2); the "Vendas" entry settles a sale a crash
// left open before the registers are listed.

#include "data/records/layouts_cupom.h"

#include <QString>

class TfrmMain;

void InicieVendasPrograma(TfrmMain& principal);
// The shift closing's hooks (closing/servicos_fechamento.h): the sales screen's coupons on the
// closed shift, the pumps' tank readings and totalizer entry, the open registers list again and
// the stop; called with the cash area's installer.
void InstaleCosturasFechamentoCaixa(TfrmMain& principal);
// The customer balance kept by the coupon's store and cancelling, and the tab screen's services;
// installed by the program's start and by the tests' tills.
void InstaleRegistrosAposVenda();
// "Vendas": the recovery, then the open registers list. Whatever the recovery did with a sale a
// crash left (stored it, cancelled it) the operator is told.
void AbraVendas(TfrmMain& principal);
// The notice of a sale whose store the recovery finished.
QString MensagemVendaGravadaNaRecuperacao(const RegCupom& gravado);
