#pragma once
// The receipt types of W6169193.DAT (sent by the back office), the receipts of a shift in
// W6169194.DAT and the cash vouchers of a shift in VALE_PDV.DAT.
#include "common/valor.h"
#include "data/records/layouts_cheques.h"
#include "data/records/layouts_movimentos.h"
#include "data/records/layouts_recebimentos.h"

#include <QString>
#include <QStringList>

#include <cstdint>

QString ArquivoTiposReceita();
QString ArquivoReceitas();
QString ArquivoValesPDV();

// The type of that code, deleted ones too.
bool ReturnReceita_ByIndex(int32_t codigo, RegTipoReceita& tipo);
// The first type not deleted whose back-office code is that one, read from the file's start.
bool ReturnReceita_ByCodigoPemu(int32_t codigo, RegTipoReceita& tipo);
// The pick list "Lista de receitas cadastradas"; the chosen code or -1.
int32_t EscolhaReceita(const QString& texto);

// Inserted after the records of its shift; the sorted writer's code (0 stored).
uint8_t GraveReceita(const RegReceitaPDV& receita);
uint8_t GraveValePDV(const RegValePDV& vale);

// The station cheque that pays a receipt, from the cheque entry's 15-field record; its code is
// given when it is stored. An empty record gives an empty cheque (no CAIXA).
RegChequePDV MonteChequeReceita(int32_t turno, int32_t formaPagamento, const QString& cheques,
                                const QString& dataDeposito);

// The sum of the shift's records and their number.
Valor TotalReceitasCaixa(int32_t turno, int& quantidade);
Valor TotalValesCaixa(int32_t turno, int& quantidade);

QStringList LinhasComprovanteReceita(int largura, const QString& caixa, const QString& responsavel,
                                     const QString& operador, const QString& receita, const QString& documento,
                                     const QString& observacao, Valor valor, const QString& forma);
