#pragma once
// The employees of the demonstration station, with their passwords and access profiles, written
// through the registry's own writers into the station folder; what is there already stays.
#include <QString>

#include <cstdint>

struct OperadorDemo {
    int32_t codigo = 0;
    QString senha;
};

// False when a file could not be written. operador receives how to log in.
bool CrieFuncionariosDemo(const QString& pastaEstacao, OperadorDemo& operador);
// The password the demo station gives the employee of that record index; empty for one who
// cannot log in (or is not the demo's).
QString SenhaDemoFuncionario(int32_t indice);
