#pragma once
// The shift export the cash area reaches (a late withdrawal, the exports the closings still owe)
// and the closing runs at its end is the closing's; a shift with fleet withdrawals has movement.
void InstaleExportacaoCaixa();
