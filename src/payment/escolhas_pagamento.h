#pragma once
// Small look-ups of the payment screens.
#include <QString>

#include <cstdint>

// The employee chosen in the pick list (the row whose name begins with the text preselected):
// his record index, -1 when cancelled or when there is no employee.
int32_t EscolhaFuncionarioPagamento(const QString& texto);

// The agreement network's name of an agreement code.
QString NomeConvenio(int32_t convenio);
