#pragma once
// Choosing a customer from lists: the registered customers by name, and the owners of a plate.
#include "data/records/layouts_clientes.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The customers of CLIENTES.IDX, positioned at the first name that begins with the text; the
// chosen customer's record index, -1 when the operator leaves.
int32_t EscolhaCliente(const QString& texto);
// The position in CLIENTES.IDX of the first name that begins with the text (exact comparison,
// by the text's first character first), else of the first name of its first letter; 0 when no
// name has that letter. entrada, when given, receives the entry at the position (untouched then).
int32_t PosicaoNomeCliente(const QString& texto, RegIndiceNomeCliente* entrada = nullptr);
// The customers (record indexes given) that own a plate, by record index; the chosen one's
// record index, -1 when none was chosen. Deleted and unreadable customers are left out.
int32_t EscolhaClientePlaca(const QString& placa, const QStringList& indices);
