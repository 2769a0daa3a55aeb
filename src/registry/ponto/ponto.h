#pragma once
// The employees' time clock of this till: W6169164.DAT in the PDV folder keeps each arrival and
// departure, W6169164.IDX finds them by day for the shift export.
#include "data/records/layouts_ponto.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

inline constexpr const char* ArquivoPonto = "W6169164.DAT";
inline constexpr const char* ArquivoIndicePonto = "W6169164.IDX";

int TamanhoRegistroPonto();
bool SalveVersaoPonto();
int32_t LeiaVersaoPonto();

namespace TipoPonto {
inline constexpr int Entrada = 0;
inline constexpr int Saida = 1;
}  // namespace TipoPonto

// Records an entry of the employee at this moment; its key, or -1 when it could not be written.
int32_t RegistrePonto(int32_t codigoPemuFuncionario, int tipo);

// The live entries dated from the first day to the last (day numbers, both included), in the
// order of the index. An index entry that cannot be read is shown to the operator and passed over.
QList<RegPonto> ListeRegistrosPonto(int32_t primeiroDia, int32_t ultimoDia);

// Who is at the clock: the employees' registry identifies him (code and password) and answers
// his back-office code and name; false when he gave up or was refused.
struct FuncionarioPonto {
    int32_t CodigoPemu = 0;
    QString Nome;
};
using IdentificacaoPonto = std::function<bool(FuncionarioPonto& funcionario)>;
// Installed by the employees' registry at start-up.
void InstaleIdentificacaoPonto(IdentificacaoPonto identificacao);
bool IdentificacaoPontoInstalada();

// The time clock: identifies the employee, asks arrival or departure and records it.
void ExibaPontoPDV();
