#pragma once
// The back office's agenda file W6169AGN.PEMU (check-lined with the option pair, its lines
// ciphered): the schedules, their fuel price changes and, for each day of an event, the nozzles
// of the fuel, written into AGENDA_MAIN, AGENDA_EVENTOS, MUDANCA_PRECOS and MUDANCA_PRECOS_BICOS
// in one transaction. A file that fails its check, does not decipher or holds a line that does
// not read is refused whole, with a message, and kept; nothing of it is written.
#include <QString>

enum class ResultadoAgenda { SemArquivo, Recusado, ErroSQL, Importado };

// ImporteAgenda: the file of that folder (the share folder, or the update form's); deleted once
// its import is committed. A refusal is logged, and told the operator unless silently (the PDV
// server's timer, which would tell it every minute).
ResultadoAgenda ImporteAgenda(const QString& pasta, bool silencioso = false);
