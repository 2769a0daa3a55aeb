#pragma once
// Numbers of the NF-e and NFC-e: one server-database generator per model and series, created on
// first use, and the numbers the tax authority did not consume (rows at 902 or 911) taken over on
// the same day before the generator is asked. The spooler numbers a document when it first sends
// it; a document keeps the number it got, and a number that may have reached the authority is
// never handed out again.
#include <QString>

#include <cstdint>

class Consulta;
class Transacao;

// "DFE_NUMERONF_NFE_<series, 3 digits>_G2" for NF-e, "DFE_NUMERONF_<series, 3 digits>_G2" for
// NFC-e; a longer series keeps its first 3 digits. Empty for the other kinds.
QString DFe_NomeGeradorNumeroNF(int tipo, int32_t serie);

// The number for a new document of that kind, spooler and series: a number the authority answered
// it did not consume, today, taken over (its old row goes to 903; older ones go to 901 for the
// time-out pass) unless another row holds it, a higher number of the series is in use (any row
// but 902 and 911, or one the generator gave that no row holds yet) or the number-gap thread has it; else the generator's next value; 0 when none could be had. With `documento`, a
// number taken over is written into that row (still without a number) in the same transaction.
int32_t DFe_Spooler_ReturnNumeroNF(int tipo, const QString& spooler, int32_t serie, int32_t documento = 0);

// The generator's next value after creating it when missing; 0 on failure.
int32_t DFe_CrieGeradorNumeroNF(Consulta& consulta, Transacao& transacao, const QString& nome);

// Numbers the queued document `id` once: a row that already carries a number keeps it and gets
// no other; otherwise a number of DFe_Spooler_ReturnNumeroNF is written into NUMERONF. The
// number the row carries afterwards; 0 when the row is missing or no number could be had.
int32_t DFe_Spooler_NumereDocumento(int32_t id);

// The modulo-11 check digit of an access key's digits (weights 2 to 9 from the last digit).
QString DFe_CalculeDigitoVerificador(const QString& digitos);

// Seam for tests: run between reading the numbers that may be taken over and claiming one,
// where a test puts another spooler's move. nullptr: nothing.
void instalePassoNumeracaoDFe(void (*passo)());
