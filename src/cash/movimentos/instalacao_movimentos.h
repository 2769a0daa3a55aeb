#pragma once
// Puts the withdrawal, supply and expense screens on the movement menu's entries.
void InstaleMovimentosCaixa();
