#pragma once
#include <QString>

// The demonstration station sells from its first start: its simulated fiscal printer gets the
// tax rates its products use (ICMS 18,00, 12,00 and 25,00, ISS 5,00) when it has none programmed.
// False when the printer's state could not be written.
bool CrieVendasDemo(const QString& pasta);
