#pragma once
// The pump-automation database as the till uses it: the tables and columns the automation data
// module reads and writes (fuelings, their history, the change marker, nozzle positions and
// plant owners). The automation module owns this database; the project creates it only for its
// simulated automation module, the tests and the demo station.
#include <QString>
#include <QStringList>

class Conexao;

// The statements that create the tables, one per entry.
const QStringList& ComandosEsquemaAutomacao();
// Creates the tables on a connected, empty database; false at the first failed statement.
bool CrieTabelasAutomacao(Conexao& conexao, QString* erro = nullptr);
// Adds to an older database the tables and columns that came later; false at the first failure.
bool CompleteTabelasAutomacao(Conexao& conexao, QString* erro = nullptr);
// The indexes of the fuellings' day that the till's queries of a period read through (the history
// of a year is never read whole for one day): made when missing, on the automation module's
// database too, which is otherwise used as found. False, with the engine's words, when one could
// not be made; the queries then still run, slower.
bool GarantaIndicesDataAbastecimentos(Conexao& conexao, QString* erro = nullptr);
// Creates the database file with its tables when it does not exist yet, or again when a crash left
// it half-made (data/banco_novo.h); true when it is there.
bool CrieBancoAutomacao(const QString& banco, const QString& usuario = QStringLiteral("SYSDBA"),
                        const QString& senha = {}, QString* erro = nullptr);
// The demo station's automation module: its database under the station folder (where the
// automation settings point: the folder followed by AUTOMACAO/DATA/PEMUDB_AUT.FDB) and the
// folder setting in the station's CONFIG.INI. True when both are there.
bool CrieAutomacaoDemo(const QString& pastaEstacao);
