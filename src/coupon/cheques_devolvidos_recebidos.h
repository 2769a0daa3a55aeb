#pragma once
// The returned cheques paid at the till: one row of RECEBIMENTO_CHEQUES_DEVOLVIDOS in the local
// database per cheque, against the shift that received it (the shift's export reads them). The
// table's unique index on the cheque's bank data refuses a second row of one cheque.
#include "common/valor.h"

#include <QString>

#include <cstdint>

// The row of the table, as written.
struct RecebimentoChequeDevolvido {
    int32_t chave = 0;
    int32_t caixa = 0, operador = 0;  // the shift; the operator's back-office code
    int32_t dia = 0, segundos = 0;    // day number and time of day in seconds
    Valor cpfcnpj;                    // the issuer's number, times 10000 as every document
    int32_t banco = 0, agencia = 0, numero = 0;
    int64_t conta = 0;
    Valor valorCheque, valorPago;
    int32_t formaPg = 0;              // the form's back-office code
    // The key written as eight digits, its last six, then the time of day as six digits.
    int64_t syncId() const;
};

// The cheque's key among the tills' flags.
QString ChaveFlagChequeDevolvido(int32_t banco, int32_t agencia, int64_t conta, int32_t numero);

enum class GravacaoRecebimento { Gravado, JaRecebido, SemChave, FalhaTransacao, FalhaGravacao, FalhaConfirmacao };
// Writes the row in one transaction of the local database, its key from RECEB_CHQ_DEV_G1; a
// cheque that already has a row is JaRecebido and nothing is written.
GravacaoRecebimento GraveRecebimentoChequeDevolvido(RecebimentoChequeDevolvido& r);

// Who received a cheque before: the operator's back-office code and the shift.
struct RecebimentoAnterior {
    int32_t operador = 0, caixa = 0;
};
// 1 received, 0 not, -1 the query failed.
int ConsulteRecebimentoChequeDevolvido(int32_t banco, int32_t agencia, int64_t conta, int32_t numero,
                                       RecebimentoAnterior& anterior);

