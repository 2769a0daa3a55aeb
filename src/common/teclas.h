#pragma once
// Key filters for key-press handlers: the key goes in and out, and a key that is not let
// through becomes the null character.
#include <QChar>

inline constexpr QChar TeclaBackspace{u'\b'};
inline constexpr QChar TeclaNula{u'\0'};

// Digits and backspace; "." and "," too with decimais; "-" too with negativos.
void FiltreTeclaNumerica(QChar& tecla, bool decimais, bool negativos);
// The key in capitals (accent kept), then only digits, "A" to "Z", the blank and backspace:
// "a" becomes "A", "ç" becomes "Ç" and is dropped.
void FiltreTeclaAlfanumerica(QChar& tecla);
