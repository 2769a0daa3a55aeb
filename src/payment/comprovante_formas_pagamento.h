#pragma once
// The receipt that lists a stored coupon's payment forms with the cheques' details, printed after
// the closing when the back office's option file WC6169060.PEMU turns it on (its first line "T");
// the forms of its second line (back-office codes, each wrapped in 0xFE) print it without the
// question.
#include "common/valor.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// The receipt's lines for the coupon of that key and total; empty when it has no payment rows.
QStringList LinhasComprovanteFormasPagamento(int32_t chave, Valor total);

// Printed as a management report when the option is on and, unless a listed form paid the
// coupon, the operator wants it. The coupon's total is asked for only when the option is on
// (none: nothing printed).
void ImprimaComprovanteFormasPagamento(int32_t chave, const std::function<std::optional<Valor>()>& total);
