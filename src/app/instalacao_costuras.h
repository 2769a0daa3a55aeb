#pragma once
// What the program installs at start for the hooks of data, registries, printers, payment, sales
// and pumps that no module above fills on its own way (one function per area, each called in
// every mode, since every mode runs the same start-up).
class QWidget;

void InstaleCosturasDados();
void InstaleCosturasCadastros();
void InstaleCosturasImpressoras();
// principal: the window the card-transaction panel belongs to.
void InstaleCosturasPagamento(QWidget* principal);
void InstaleCosturasVendas();
void InstaleCosturasBombas();
