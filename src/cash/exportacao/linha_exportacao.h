#pragma once
// The lines of the shift export file: values each wrapped in the separator 0xFE ("þ"), the tag
// first, and on most tags a check field over the finished line that the back office verifies.
// A value never carries the separator or a line break: either would shift the reader's fields,
// so they are taken out of every value on its way in.
#include "common/valor.h"

#include <QString>

#include <cstdint>

inline constexpr char16_t SeparadorExportacao = u'\u00FE';

// Mode 2: decimal point and two decimals; any other mode three. Further decimals are cut.
QString FormateValorExportacao(int modo, Valor valor);

// A value made fit for a field: the separator becomes a blank, CR and LF go.
QString LimpeValorExportacao(const QString& valor);

// The line with its check field appended ("þ" + check + "þ"), after its line breaks are removed.
QString AssineLinhaExportacao(const QString& linha);

class LinhaExportacao {
public:
    explicit LinhaExportacao(const QString& tag);
    LinhaExportacao& operator<<(const QString& valor);
    LinhaExportacao& operator<<(const char* valor) { return *this << QString::fromUtf8(valor); }
    LinhaExportacao& operator<<(int64_t numero) { return *this << QString::number(numero); }
    LinhaExportacao& operator<<(int32_t numero) { return *this << QString::number(numero); }
    // The framed line, without and with its check field.
    QString texto() const { return texto_; }
    QString assinada() const { return AssineLinhaExportacao(texto_); }

private:
    QString texto_;
};
