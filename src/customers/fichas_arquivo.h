#pragma once
// The old tab file W6169151.DAT, which an outside program writes in the PDV folder: the fuelings
// already recorded on such a tab are not offered for sale again.
#include <QString>

// "þ" + fueling code + "þ" for each live record whose fueling code is above 0, in file order;
// empty when the file cannot be opened.
QString ListeFichasArquivo();
