#pragma once
#include <QString>

#include <cstdint>

// The demonstration station's cheese by the kilogram: its code takes its weight from the
// simulated checkout scale.
inline constexpr int64_t CodigoQueijoDemo = 2000045;

// The demonstration station sells from its first start: its simulated fiscal printer gets the
// tax rates its products use (ICMS 18,00, 12,00 and 25,00, ISS 5,00) when it has none programmed,
// and the cheese sold by weight is in the products. False when something could not be written.
bool CrieVendasDemo(const QString& pasta);
