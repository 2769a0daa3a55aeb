#pragma once
// The settings history: each save of the settings form leaves one row in DOCAUX_TRC of the
// terminal's local database with the settings text before and after it (each scrambled with the
// line cipher), the machine, the time and the back-office code of the employee logged in. The SQL
// module sends the rows on to the server database.
#include <QString>
#include <QStringList>

#include <cstdint>

inline constexpr int LarguraCifraHistoricoConfig = 200;

// Writes the row; false, with the reason in the system log, when the local database refuses it.
bool GraveHistoricoConfig(const QStringList& antes, const QStringList& depois);

struct AlteracaoConfig {
    QString secao;  // in capitals
    QString chave;  // in capitals
    QString anterior;
    QString novo;
};
// The keys of the new text whose value differs from the old text's or that the old text lacks,
// in the new text's order. Keys only in the old text are not listed; neither are the two
// database passwords.
QList<AlteracaoConfig> CompararHistoricoConfig(const QStringList& antes, const QStringList& depois);
