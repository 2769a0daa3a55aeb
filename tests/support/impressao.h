#pragma once
// Readable failure messages for the program's own types in GoogleTest assertions.
#include "common/valor.h"

#include <QString>

#include <ostream>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

// Ten-thousandths written as the value they hold: 12,3400 (raw 123400).
inline void PrintTo(const Valor& valor, std::ostream* os) {
    const int64_t bruto = valor.bruto();
    const uint64_t m = bruto < 0 ? 0 - uint64_t(bruto) : uint64_t(bruto);
    *os << (bruto < 0 ? "-" : "") << m / 10000 << ',' << char('0' + m / 1000 % 10)
        << char('0' + m / 100 % 10) << char('0' + m / 10 % 10) << char('0' + m % 10)
        << " (raw " << bruto << ')';
}
