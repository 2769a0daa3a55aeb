#pragma once
// The selectivity the engine keeps of each index, which its optimiser chooses plans by. It is
// worked out when an index is made and never again by itself: an index made on an empty table
// stays at 0 however many rows come, and the engine then reads a whole table (every coupon item
// ever sold) where one shift's rows would do. The program works it out again after its schema
// steps (the indexes never worked out), after an import that fills tables (their indexes), and
// every day through the PDV server (every index, on a connection of its own).
#include <QString>
#include <QStringList>

#include <functional>

class Conexao;

enum class AlcanceEstatisticas {
    Todas,           // every index of the user tables
    NuncaCalculadas  // those whose selectivity is still 0 (never worked out, or on an empty table)
};

struct ResultadoEstatisticas {
    int recalculados = 0;
    QStringList falhas;  // "INDEX: engine's message"
    bool ok() const { return falhas.isEmpty(); }
};

// Works the statistics of the connected database's indexes out again, each in a transaction of its
// own; with tabelas given, only theirs. Inactive indexes are left alone. A failed index is named
// and the others still run; the statements kept on the connections are prepared again afterwards,
// so the next queries take the new plans. pare, when given, is asked between two indexes.
ResultadoEstatisticas RecalculeEstatisticasIndices(Conexao& conexao, AlcanceEstatisticas alcance,
                                                   const QStringList& tabelas = {},
                                                   const std::function<bool()>& pare = {});

// One step of the PDV server's daily pass over the server database, from its cyclic service (the
// main thread): the REGS value ESTATISTICAS_INDICES/ULTIMO_DIA names the day the last pass finished
// on; on a later day a pass over every index starts on a thread of its own, with its own connection
// made from the settings of the one given (database, user, password), so the server's other
// services go on meanwhile; the step after it ended files the day (a pass with failures logs them
// and is tried again the next time). Answers whether a pass is running after the step.
bool PasseDiarioEstatisticasIndices(const Conexao& modelo);
// Waits for this process's pass to end, at most the milliseconds given; true when none runs.
bool AguardeRecalculoEstatisticas(int milissegundos);
