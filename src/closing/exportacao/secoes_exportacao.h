#pragma once
// Sections of the shift export file read from the station's own rows: the settings changes of
// the last days (37, from the settings history), the time-clock entries of the shift's days with
// their photos (88, 89), and the rows other stations or earlier versions left in the server
// database: the totalizer control of the last 30 days (42), the shift's points-programme
// transactions (45) and the fuel deliveries of the last 15 days (50).
#include <QStringList>

#include <cstdint>

// 37: one line per key a settings save changed, for the history rows from 00:00:01 of the day
// that many days before today (server database when connected, else the local one); a save
// that changed nothing gives one line saying so. False when no database answers.
bool ListarHistoricoConfig(int dias, QStringList& linhas);
// 88 (with check field) per live entry dated from the first day to the last; after an entry with
// a photo, its bytes as lines of three-digit codes, each "þ89þ" + line.
void ExporteRegistrosPonto(QStringList& linhas, int32_t primeiroDia, int32_t ultimoDia);

// 42 per PAF_CTRLENC row from 00:00 of the day 30 days before today; false when there is none or
// the query failed.
bool ListeControleEncerrantesBD(QStringList& linhas);
// 45: a "00" line per Dotz transaction of the shift, then a "01" line per group of it; false when
// there is none or the tables are not there (the programme was never on).
bool ListeTransacoesDotzCaixa(int32_t turno, QStringList& linhas);
// 50: a "0" line per live delivery started from 15 days before today on, then a "1" line per live
// nozzle totalizer of it; false when there is none or the query failed.
bool ExporteDescargas(QStringList& linhas);
