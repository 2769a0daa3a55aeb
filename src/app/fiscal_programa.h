#pragma once
// What the program installs for the fiscal area: the guarded Z's hooks into the sales screen and
// the main window, and the commands menu on the sales screen's Alt+F11.
class TfrmMain;

void InstaleCosturasFiscal(TfrmMain& principal);
