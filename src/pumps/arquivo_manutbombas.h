#pragma once
// The pump-maintenance legal file ManutBombas.txt of a period: one B1 (the station), the B2
// records of every nozzle of every live maintenance, sorted by date, pump and nozzle, one B9 (the
// count); written in the temporary folder, signed with the EAD record and shown.
#include <QString>
#include <QStringList>

#include <cstdint>

// The two ways a period has nothing for the file: no maintenance at all, or none with a nozzle left.
inline const QString SemManutencoesNoPeriodo =
    QStringLiteral("Nenhuma manutenção de bomba de combustível foi realizada no período.");
inline const QString SemBicosNoPeriodo =
    QStringLiteral("Nenhuma manutenção de bombas de combustíveis foi realizada no período.");

// The file's lines; false with the reason in falha (nothing in the period included, with the
// message the file's option shows).
bool LinhasArquivoManutBombas(int32_t de, int32_t ate, QStringList& linhas, QString& falha);
// True when the file was written, signed and shown (the viewer copies it into the program folder
// as MANUTENCAO_BOMBAS.txt and removes the temporary one).
bool GereArquivoManutBombas(int32_t de, int32_t ate);

// The maintenance differences per nozzle number since a coupon (the day close's totalizer reading
// takes them off): "þnumberþþsumþ" lines, the nozzles in the order first met, sums with three
// decimals. False without the server database or when a query fails.
bool DiferencasManutencaoDesdeCupom(int32_t cupom, QStringList& linhas);
// The "#CE:" totalizer lines of the maintenances of one day (the totalizer control report's).
bool RelatorioDescontinuidadeEncerrantes(int32_t dia, QStringList& linhas);
