#pragma once
// Puts the supply, expense, receipt and cash voucher screens on the movement menu's entries (the
// withdrawal's is the closing's, closing/sangria_extemporanea.h).
void InstaleMovimentosCaixa();
