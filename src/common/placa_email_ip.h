#pragma once
// Vehicle plates, e-mail addresses and IPv4 addresses as the operator types them.
#include <QString>

// Three letters and four digits (old pattern, "ABC-1234", "abc 1234", "ABC1234"), or three letters,
// a digit, a letter and two digits (the Mercosul pattern, "ABC1D23").
bool PlacaValida(const QString& placa);
// "ABC-1234" or "ABC-1D23"; empty for a plate that is not valid.
QString FormatePlaca(const QString& placa);

bool EmailValido(const QString& email);
// Dotted IPv4: four parts of one to three digits, each at most 255, no leading zeros.
bool EnderecoIPValido(const QString& endereco);
