#pragma once
// The expense types of DESPESAS.DAT (sent by the back office) and the expenses of a shift in
// DESPESAS_PDV.DAT.
#include "common/valor.h"
#include "data/records/layouts_movimentos.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

QString ArquivoDespesas();
QString ArquivoDespesasPDV();
int TamanhoRegDespesasPDV();
bool GraveVersaoDespesasPDV();
int LeiaVersaoDespesasPDV();

// The type of that code, deleted ones too.
bool ReturnDespesa_ByIndex(int32_t codigo, RegDespesa& despesa);
// Every type not deleted, in file order.
QList<RegDespesa> ListeDespesas();
// The next code after the last record's; 1 for a new file.
int32_t NovoCodigoDespesa();
uint8_t GraveRegDespesa(const RegDespesa& despesa);
// A type written over its record in place, or inserted when its code is not there yet, under the
// file's network lock: a changed type is never missing from the file in between.
uint8_t SalveRegDespesa(const RegDespesa& despesa);
// The type stays in the file marked deleted, so its code is not given again.
bool MarqueDespesaExcluida(int32_t codigo);
// The pick list "Lista de despesas cadastradas"; the chosen code or -1.
int32_t EscolhaDespesa(const QString& texto);
// The pick list of a type file's descriptions, the line matching the typed text preselected; the
// chosen type's key, -1 when none was chosen or there is none (the operator is told "vazio").
int32_t EscolhaTipoNaLista(const QStringList& descricoes, const QList<int32_t>& chaves, const QString& titulo,
                           const QString& vazio, const QString& texto);

uint8_t GraveDespesaPDV(const RegDespesaPDV& despesa);
// The sum of the shift's expenses and their number; 0 and 0 when there are none.
Valor TotalDespesasCaixa(int32_t turno, int& quantidade);

QStringList LinhasComprovanteDespesa(int largura, const QString& caixa, const QString& responsavel,
                                     const QString& operador, const QString& despesa, const QString& observacao,
                                     Valor valor);
