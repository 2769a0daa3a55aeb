#pragma once
// A test run makes thousands of new databases, and the engine's creation of an empty one costs
// about a fifth of a second of CPU each time. With PDV_MODELOS_BANCO_NOVO naming a folder (the
// test programs give it; a station never does), the first empty database of each kind (owner,
// page size, synchronous writes) is made there once, and every later one of that kind starts as
// a copy of it: the same file the engine would have made, minus its creation time.
#include <QString>

inline constexpr const char* VariavelModelosBancoNovo = "PDV_MODELOS_BANCO_NOVO";

// The folder of the models, or empty when new databases are made by the engine each time.
QString PastaModelosBancoNovo();

// The model's file for a database of that kind, inside the folder.
QString ArquivoModeloBancoNovo(const QString& pasta, const QString& usuario, int tamanhoPagina, int escritaSincrona,
                               const QByteArray& versaoMotor);

// The model copied to destino, made exclusively (never over a file already there), and synced
// with its folder.
// False, with nothing left at destino, when it could not.
bool CopieModeloBancoNovo(const QString& modelo, const QString& destino);
