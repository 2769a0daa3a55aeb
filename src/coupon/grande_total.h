#pragma once
// The grand-total control file of each fiscal printer: the program folder + serial + ".GT", four
// ciphered lines with the printer's grand total, saved with check lines. Rewritten after every
// change of the grand total; replaced whole through a temporary file, so a crash never leaves it
// missing.
#include <QString>

QString ArquivoGrandeTotal();
// Rewrites the file with the grand total read from the printer now; true when written or when
// nothing has to be written (no printer, PAF rules off, the marker line). A printer whose serial
// or grand total cannot be read (three passes of readings, each ending in its warning; one after
// a stop of the program) leaves the file as it was: false.
bool PAF_GraveGrandeTotal();
// The printer's serial in the main state, read from the printer when nothing has read it yet (a
// recovery before the sales screen): false when it cannot be read.
bool SerieECFConhecida();
bool PAF_VerifiqueGrandeTotal();
// The first line that keeps a file from ever being rewritten.
extern const char* const LinhaMarcadorGrandeTotal;
