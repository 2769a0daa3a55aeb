#pragma once
// The last stored coupons of a vehicle plate, newest first, read through the plate's consumption
// index ("P_" + plate + ".NFO" in the consumption folder) from CUPOM.DAT and its items.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Result codes of ReturnHistoricoConsumoPlaca.
namespace HistoricoPlaca {
inline constexpr int16_t Ok = 0;
inline constexpr int16_t SemPlaca = 1;      // no plate, or no index for it
inline constexpr int16_t ErroIndice = 2;    // the index is there but cannot be opened
inline constexpr int16_t ErroCupons = 3;    // CUPOM.DAT cannot be opened
inline constexpr int16_t SemCupons = 5;     // no coupon qualified
}  // namespace HistoricoPlaca

// Empties the list and fills it with up to maximo lines of nine þ-wrapped fields: key, number,
// date, time, total, customer, odometer, CPF/CNPJ, fuel volume. A plate with characters other
// than letters, digits and "-" names no index (it would name another file).
int16_t ReturnHistoricoConsumoPlaca(const QString& placa, int maximo, QStringList& lista);

// The current and previous km/l of a coupon closed with a plate, an odometer and a volume.
bool CalculeMediaKmPorLitro(const QString& placa, int32_t odometro, Valor volume, QString& texto);
