#pragma once
// A value handed to a statement's parameter, in the program's own types; the engine converts it
// to the parameter's SQL type (a Valor goes as a number with four decimals, a text as
// Windows-1252 bytes, bytes as they are).
#include "common/valor.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <concepts>
#include <cstdint>
#include <variant>

class ValorSQL {
public:
    using Dados = std::variant<std::monostate, int64_t, Valor, double, QString, QByteArray, QDate,
                               QTime, QDateTime>;

    ValorSQL() = default;  // NULL
    template <std::integral T>
    ValorSQL(T inteiro) : d_(int64_t(inteiro)) {}
    ValorSQL(Valor valor) : d_(valor) {}
    ValorSQL(double real) : d_(real) {}
    ValorSQL(const QString& texto) : d_(texto) {}
    ValorSQL(const char* texto) : d_(QString::fromUtf8(texto)) {}
    ValorSQL(const QByteArray& bytes) : d_(bytes) {}
    // Invalid dates and times stand for NULL.
    ValorSQL(QDate data) { if (data.isValid()) d_ = data; }
    ValorSQL(QTime hora) { if (hora.isValid()) d_ = hora; }
    ValorSQL(const QDateTime& dataHora) { if (dataHora.isValid()) d_ = dataHora; }

    bool nulo() const { return std::holds_alternative<std::monostate>(d_); }
    const Dados& dados() const { return d_; }

private:
    Dados d_;
};
