#pragma once
// Short spellings the tests use to write values and texts in their tables of cases.
#include "common/valor.h"
#include "common/valores.h"

#include <QString>

#include <string>

namespace teste {

// A value written as the operator types it: "29,99".
inline Valor v(const char* texto) { return TextoToValor(QString::fromLatin1(texto)); }

inline std::string s(const QString& t) { return t.toStdString(); }
inline std::string s(const char16_t* texto) { return QString::fromUtf16(texto).toStdString(); }
inline std::string s(const char* texto) { return texto; }

}  // namespace teste
