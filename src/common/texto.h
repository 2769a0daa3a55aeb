#pragma once
// Text editing, accents and character filters: the small text routines every area uses to pad,
// align, cut, search and filter texts. Texts hold Windows-1252 characters (see Codec); positions
// count from 1, as the system's callers count them.
#include <QString>
#include <QStringList>
#include <QStringView>

// A text written in the source (UTF-8), as the screens and files get it.
inline QString Utf8(const char* texto) { return QString::fromUtf8(texto); }

// The trims as views, for the readers that run on every field: without leading and trailing
// characters up to code 32 / without leading and trailing blanks.
QStringView aparadoControles(QStringView texto);
QStringView aparadoBrancos(QStringView texto);

// Blanks, padding and alignment.
QString ReplicateTexto(const QString& texto, int vezes);
QString ReturnEspacos(int quantidade);
QString TireEspacosEsquerda(const QString& texto);
QString TireEspacosDireita(const QString& texto);
QString TireEspacos(const QString& texto);
QString AlinheTextoEsquerda(const QString& texto, int largura);
QString AlinheTextoDireita(const QString& texto, int largura);
QString CentralizeTexto(const QString& texto, int largura);
bool TemMaisDeCincoCaracteres(const QString& texto);

// Cutting and searching.
QString ReturnUltimosCaracteres(int quantidade, const QString& texto);
QString ReturnUltimosCaracteres2(int quantidade, const QString& texto);
QString RecorteTexto(QString& texto, int posicao, int quantidade);
QString InvertaTexto(const QString& texto);
int UltimaPosicao(const QString& parte, const QString& texto);
int UltimoEspaco(const QString& texto);
int ContaOcorrencias(const QString& parte, const QString& texto);
int ReturnQuantidadePares(QChar caractere, const QString& texto);
QString ReturnTextoEntre(const QString& texto, const QString& inicio, const QString& fim);
QString ReturnPalavraAposPonto(const QString& texto);

// Removing and replacing.
QString RemovaTexto(const QString& parte, const QString& texto);
QString RemovaCaracteres(const QString& conjunto, const QString& texto);
QString RemovaAspas(const QString& texto);
QString TireQuebrasLinha(const QString& texto);
QString TireMascara(const QString& texto);
bool SubstituaTexto(QString& texto, const QString& antigo, const QString& novo);
bool SubstituaTextoSeguro(QString& texto, const QString& antigo, const QString& novo);
QString ApliqueMascara(const QString& mascara, const QString& valor);
void QuebreTextoLinhas(const QString& texto, int largura, QStringList& lista);
QString ReturnIniciais(const QString& nome);

// Case and accents.
QString UpperCaseAcentuado(const QString& texto);
QString LowerCaseAcentuado(const QString& texto);
QString TireAcentos(const QString& texto);
QString UpperCaseSemAcentos(const QString& texto);
QChar CaractereMaiusculo(QChar caractere);
QString PrimeiraLetraMaiuscula(const QString& texto);
QString PrimeirasMaiusculas(const QString& nome);

// Character classes and filters.
QString ReturnSoDigitos(const QString& texto);
QString ReturnSoLetras(const QString& texto);
QString ReturnSoCaracteresNumericos(const QString& texto);
bool SoLetrasMaiusculasDigitos(const QString& texto);
bool TemCaracteresInvalidos(const QString& texto);
QString TireCaracteresInvalidos(const QString& texto);
bool IniciaCom77(const QString& texto);
QString BoolToTF(bool valor);
bool TFToBool(const QString& texto);

// Random texts, from the process's pseudo-random generator.
QString ReturnLetrasAleatorias(int quantidade);
QString ReturnDigitosAleatorios(int quantidade);

// Character buffers of the package files: bytes 0..ultimo of buffer.
void TextoToVetorCaracteres(const QString& texto, char* buffer, int ultimo);
QString VetorCaracteresToTexto(const char* buffer, int ultimo, int quantidade);
