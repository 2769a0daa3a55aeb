#pragma once
// The distributor's card, the EssoCARD fueling and the own card in the program: their settings
// read at start and the hooks of the lower areas they serve, installed in every mode.
#include <QStringList>

// CONFIG.INI's lines: the distributor's switch, the dedicated TEF's store and terminal, and the
// own card's integration settings of the data folder.
void CarregueCartoesParceiros(const QStringList& config);
void InstaleCosturasCartoesParceiros();
