#pragma once
// Withdrawals and supplies of W6169033.DAT, the back office's withdrawal options
// (WC6169048.PEMU), the withdrawal number and the SANGRIA_MAIN rows.
#include "common/valor.h"
#include "data/records/layouts_movimentos.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace TipoSangria {
inline constexpr int16_t Sangria = 0;
inline constexpr int16_t Suprimento = 1;
}  // namespace TipoSangria

QString ArquivoSangrias();
int TamanhoRegW6169033();
bool GraveVersaoW6169033();
int LeiaVersaoW6169033();

// Inserted after the records of its shift; the sorted writer's code (0 stored).
uint8_t GraveRegistroSangria(const RegSangria& registro);
// The shift's records of that kind in file order (deleted ones left out); false when the file
// exists and cannot be read.
bool LeiaSangriasTurno(int32_t turno, int16_t tipo, QList<RegSangria>& lista);
// The sum of the shift's records of that kind and their number.
Valor TotalSangriasTurno(int32_t turno, int16_t tipo, int* quantidade = nullptr);

// A row of the list of a shift's withdrawals or supplies (F2).
struct LinhaListaSangria {
    QString data, hora, responsavel, valor, observacao;
};
enum class ListaSangrias { SemRegistros, Lista, Ilegivel };
// The shift's records of the kind whose employee is known, in file order, and their total.
// SemRegistros when the file holds no record of the shift at all (of any kind).
ListaSangrias ListeSangriasCaixa(int32_t turno, int16_t tipo, QList<LinhaListaSangria>& linhas, Valor& total);

struct OpcoesSangria {
    // The general option: a withdrawal may not exceed the shift's cash in hand.
    bool LimitarAoSaldo = false;
    bool Ativas = false;
    bool PermitirExtemporaneo = false;
    Valor ValorMaximo;  // 0 no maximum
    int Vias = 2;
    bool CofreHabilitado = false;
};
// The options file of the data folder, read when asked.
OpcoesSangria LeiaOpcoesSangria();

// The terminal's identification in the back office: the first line of PEMUGAS.ID.
int32_t IdRetaguarda();
// The next withdrawal number: the identification followed by the generator's value in six
// digits. 0 after telling the operator when the generator failed or has passed 999999 (a
// seventh digit would repeat an earlier number).
int64_t NovoNumeroSangria();
// Raises the numbering of withdrawals and of collections to at least the last numbers the back
// office registered (0 changes nothing), so a number it already knows is never given again.
void AjusteGeradoresSangria(int64_t ultimaSangria, int64_t ultimaColeta);
// "1.000042": the point before the last six digits.
QString FormateNumeroSangria(int64_t numero);
// One SANGRIA_MAIN row under the number; true when inserted (or already there). A smart-safe
// deposit line (cofre.h) gives the row its value and its BRINKS_ columns.
bool InsiraSangriaBD(const RegSangria& registro, int64_t numero, const QString& deposito = {});

// Receipt lines, W characters wide.
QStringList LinhasComprovanteSangria(const RegSangria& registro, int largura, int64_t numero);
// The receipt of a withdrawal made of smart-safe deposits, each line with its number as field 14.
QStringList LinhasComprovanteDepositosCofre(const RegSangria& registro, int largura, const QStringList& depositos);
QStringList LinhasComprovanteSuprimento(const RegSangria& registro, int largura);
