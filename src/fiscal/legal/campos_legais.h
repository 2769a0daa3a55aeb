#pragma once
// Fixed-width fields of the legal record files: whole numbers zero-filled on the left (amounts in
// hundredths, quantities in thousandths), texts left-aligned and blank-filled, dates YYYYMMDD. A
// number wider than its field is not cut: the record comes out longer and its writer refuses it.
#include "common/valor.h"

#include <QString>

#include <cstdint>

QString NumeroLegal(int largura, int64_t numero);
QString CentavosLegal(int largura, Valor valor);    // 12,34 as 1234
QString MilesimosLegal(int largura, Valor valor);   // 1,500 as 1500
QString TextoLegal(const QString& texto, int largura);
QString DataAAAAMMDD(int32_t dia);
QString DataDDMMAAAA(int32_t dia);
// The digits of a text as a number (0 when none).
int64_t DigitosComoNumero(const QString& texto);
