#pragma once
// Check digits of codes (modulo 11 of the program's own numbers, GTIN/EAN of products) and the
// GS1 prefix table that tells a product code of some country from a code of restricted use.
#include <QString>

#include <cstdint>
#include <span>

// Raises ErroSistema when a character is not a digit.
QString ReturnDigitoModulo11(const QString& digitos);
int ReturnDigitoModulo11Seis(int32_t numero);

QString ReturnDigitoEAN(const QString& codigoSemDigito);
bool EANValido(const QString& codigo, bool mostrarMensagens);
bool PrefixoGTINValido(const QString& codigo, bool mostrarMensagem);

// One range of GS1 prefixes. Flag is 0 for a country's member organisation and 1 for a range of
// other use (restricted circulation, coupons, ISSN, ISBN).
struct TRangePrefixGTIN {
    int PrefixoInicial;
    int PrefixoFinal;
    uint8_t Flag;
    const char* Descricao;
};

// The 127 ranges, in the order the check tries them.
std::span<const TRangePrefixGTIN> RangesPrefixoGTIN();
