#pragma once
// What the program installs at start for the hooks of printers, payment and sales that no module
// above fills on its own (one function per area, each called in every mode, since every mode runs
// the same start-up). The pumps' hooks are installed by the pumps area's own installers
// (InstaleAbastecimentosNaTelaVendas, ...) and its EssoCARD settings load with the station's
// other settings.
class QWidget;
class TfrmMain;

// The main window's work area, where the lower areas show their module screens.
void InstaleCosturasComum(TfrmMain& principal);

void InstaleCosturasImpressoras();
// principal: the window the card-transaction panel belongs to.
void InstaleCosturasPagamento(QWidget* principal);
void InstaleCosturasVendas();
// The outside cheque consultation's TEF step (the payment area is above the cheques).
void InstaleCosturasCheques();
// The food area's hooks; then the till's food mode, decided before the pump automation starts.
void InstaleCosturasFood();
void InicieModoFood();
