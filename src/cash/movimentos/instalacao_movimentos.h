#pragma once
// Puts the withdrawal, supply, expense, receipt and cash voucher screens on the movement menu's
// entries.
void InstaleMovimentosCaixa();
