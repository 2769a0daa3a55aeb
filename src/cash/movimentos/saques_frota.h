#pragma once
// Cash withdrawals from fleet accounts (SQCORT_MAIN of the server database): the back office
// registers each and gives its transaction number; the till keeps it against the shift so that
// the cash report and the shift export list it.
#include "common/valor.h"

#include <QStringList>

#include <cstdint>

struct SaqueFrota {
    int64_t nsu = 0;
    int32_t clientePemu = 0, clienteIndex = 0, turno = 0, responsavelPemu = 0;
    Valor bruto, liquido;
};

// One withdrawal of the shift; false after the error message.
bool GraveSaqueFrota(const SaqueFrota& saque);
// The shift's withdrawals by transaction number, as lines of seven þ-wrapped fields (shift,
// NSU, customer back-office code, customer record index, gross, net, responsible employee), and
// their sums; none gives no lines and zero sums.
void ListeSaquesFrota(int32_t turno, QStringList& linhas, Valor& totalBruto, Valor& totalLiquido);
// The same withdrawals as the shift export's lines of kind 38; false only when the query failed.
bool ListeSaquesFrotaDoCaixa(int32_t turno, QStringList& linhas);
