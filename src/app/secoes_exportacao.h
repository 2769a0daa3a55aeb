#pragma once
// Sections of the shift export file whose data only the program reaches: the settings changes of
// the last days (37, from the settings history) and the time-clock entries of the shift's days
// with their photos (88, 89).
#include <QStringList>

#include <cstdint>

// 37: one line per key a settings save changed, for the history rows from 00:00:01 of the day
// that many days before today (server database when connected, else the local one); a save
// that changed nothing gives one line saying so. False when no database answers.
bool ListarHistoricoConfig(int dias, QStringList& linhas);
// 88 (with check field) per live entry dated from the first day to the last; after an entry with
// a photo, its bytes as lines of three-digit codes, each "þ89þ" + line.
void ExporteRegistrosPonto(QStringList& linhas, int32_t primeiroDia, int32_t ultimoDia);
