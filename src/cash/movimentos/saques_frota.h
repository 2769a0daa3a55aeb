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

// One withdrawal of the shift; false after the error message. It is noted first in
// PDV/SAQUES_FROTA_PENDENTES.TXT and stays noted until its row is written.
bool GraveSaqueFrota(const SaqueFrota& saque);
QString ArquivoSaquesFrotaPendentes();
// Writes the noted withdrawals whose rows are missing (never twice); true when none of the shift
// (of any shift for 0) is left noted.
bool RegistreSaquesFrotaPendentes(int32_t turno = 0);
// The shift's withdrawals by transaction number, as lines of seven þ-wrapped fields (shift,
// NSU, customer back-office code, customer record index, gross, net, responsible employee), and
// their sums; none gives no lines and zero sums. Both listings write the noted withdrawals first.
void ListeSaquesFrota(int32_t turno, QStringList& linhas, Valor& totalBruto, Valor& totalLiquido);
// The same withdrawals as the shift export's lines of kind 38; false only when the query failed.
bool ListeSaquesFrotaDoCaixa(int32_t turno, QStringList& linhas);
