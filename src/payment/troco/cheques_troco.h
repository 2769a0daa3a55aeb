#pragma once
// The change cheques of the data folder and their use marks: the search of the free cheques of a
// number (shared with the value exchange) and the writer of the marks.
#include "common/valor.h"
#include "data/records/layouts_cheques_troco.h"

#include <QList>
#include <QString>

#include <cstdint>

inline constexpr const char* ArquivoChequesTroco = "W6169124.DAT";
inline constexpr const char* ArquivoIndiceChequesTroco = "W6169124.IDX";
inline constexpr const char* ArquivoUsoChequesTroco = "W6169124B.USO";
inline constexpr const char* ArquivoUsoChequesTrocoFrete = "W6169124A.USO";
// The network lock under which cheques are checked free and marked used.
inline constexpr const char* TravaChequesTroco = "W6169124B";

struct ChequeTrocoLivre {
    int32_t indice = 0;
    int32_t numero = 0;
    QString banco;
    Valor valor;  // 0: a blank cheque
};

enum class BuscaChequeTroco { Encontrados, TodosUsados, NaoEncontrado };

// The free cheques of that number: live cheques not marked in either use file and not among
// usados (the record indexes the caller's split already took).
BuscaChequeTroco LocalizeChequeTroco(int32_t numero, const QList<int32_t>& usados, QList<ChequeTrocoLivre>& livres);
// The cheque is marked used in either use file (marks with DELETED set do not count).
bool ChequeTrocoMarcado(int32_t indice);
// The marks of W6169124B.USO of that cheque for a coupon (origin 0).
bool ChequeTrocoMarcadoParaCupom(int32_t indice, int32_t chaveCupom);
// One use mark into W6169124B.USO (created when missing): the sorted writer's result code.
uint8_t GraveUsoChequeTroco(const RegUsoChequeTroco& uso);

