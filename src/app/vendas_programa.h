#pragma once
// The sales area in the program: the shift the cash area hands over opens the sales screen on
// it, and the screen's keys reach the cash screens, the employees' logins and the calculator.
class TfrmMain;

void InicieVendasPrograma(TfrmMain& principal);
