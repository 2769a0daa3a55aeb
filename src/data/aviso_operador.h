#pragma once
// The "ATENÇÃO" message with the Ok button alone that the database area shows (the SQL error
// log's warning, the upgrade's own failures), with an optional reading time during which it
// cannot be answered.
#include <QString>

int AvisoAtencao(const QString& mensagem, int segundosEspera = 0);
