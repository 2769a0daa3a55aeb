#pragma once
// Money, quantity and integer texts: the one set of rules for reading and writing amounts,
// quantities, prices and integers (decimal comma, extra decimals cut, bad text read as 0).
#include "common/valor.h"

#include <QString>

#include <cstdint>

// Checks on number texts.
bool SoDigitos(const QString& texto);
bool NumeroInteiroValido(const QString& texto);
bool NumeroValido(const QString& texto);
QString TireZerosEsquerda(const QString& texto);
bool NumeroPar(int64_t numero);

// Texts to values. A text that normalises but does not convert ("1-2") gives 0 and clears *ok.
Valor TextoToValor(const QString& texto, bool* ok = nullptr);
Valor TextoToValor3Dec(const QString& texto, bool* ok = nullptr);
Valor TextoToValor4Dec(const QString& texto, bool* ok = nullptr);
Valor TextoInteiroToValor(const QString& texto);

// Typed money texts to their normalised form.
QString NormalizeTextoValor(const QString& texto);
QString NormalizeTextoValor3Dec(const QString& texto);
QString NormalizeTextoValor4Dec(const QString& texto);
QString NormalizeTextoValor6Dec(const QString& texto);

// Values to texts.
QString ValorToTexto(Valor valor);
QString ValorToTexto3Dec(Valor valor);
QString ValorToTexto4Dec(Valor valor);
QString FloatToTexto6Dec(double valor);
QString ValorToTextoPonto(Valor valor);
QString ValorToTextoPonto3Dec(Valor valor);
QString ValorToTextoPonto4Dec(Valor valor);
QString ValorToTextoLivre(Valor valor);
QString ValorToTextoMin3Dec(Valor valor);
QString ValorToTexto6DecLimpo(Valor valor);
QString ValorToTexto6DecLimpoPonto(Valor valor);
QString ValorToTextoLargura(int largura, Valor valor);
QString ValorToTextoMascara(Valor valor);
QString ValorToTexto2DecSeparador(QChar separador, Valor valor);
QString ValorToTexto3DecSeparador(QChar separador, Valor valor);
QString ValorToTextoMilhar(int modoDecimais, Valor valor);
// The text of ValorToTexto (casas 2), ValorToTexto3Dec (3), ValorToTexto4Dec (4) or
// ValorToTextoLivre (-1) as ASCII bytes written at destino, which has room for 32; the bytes
// written. For record lines built as bytes.
int EscrevaValorTexto(char* destino, Valor valor, int casas);
// Out of the 32-bit range gives 0 and clears *ok.
int32_t ValorToInteiro(Valor valor, bool* ok = nullptr);
bool ValorInteiro(Valor valor);
Valor TrunqueValor(int digitosInteiros, int decimais, Valor valor);

// Texts reformatted through their value.
QString FormateTextoValor(const QString& texto);
QString FormateTextoValor3Dec(const QString& texto);
QString FormateTextoValor4Dec(const QString& texto);
QString FormateTextoMilhar(const QString& texto, int modoDecimais);

// Integers.
int32_t TextoToInteiro(const QString& texto);
QString IntToStrZeros(int largura, int64_t numero);
int32_t CalculePercentual(int32_t valor, int32_t percentual);
QString ByteToBinario(uint8_t b);
QString ByteToHex(uint8_t b);
QString WordToHex(uint16_t w);
QString IntToHexSemZeros(uint32_t n);
QString ReturnCodigosHexaPosicao(int posicao);

// Rounding and amounts.
Valor ArredondeValor(int modo, Valor valor);
void CalculeQuantidadePeloTotal(Valor& quantidade, Valor total, Valor precoUnitario);
Valor CalculeImpostoPorDentro(Valor valor, Valor aliquota);
Valor CalculeImpostoPorDentroReduzido(Valor valor, Valor aliquota, Valor percentual);
Valor CalculeParcelaPercentual(Valor valor, Valor percentual);
