#pragma once
// The two tables of the server database that mirror every cashback sale (BEBLUE_TRANSACOES_MAIN)
// and every redeemed cashback payment (BEBLUE_TRANSACOES_PGTOS), so that a pending sale survives
// a failure and is cleaned up later. Each operation asks for the server database first (with its
// warning) and does nothing without it.
#include "common/valor.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// STATUS_PEMU: the till's own state of a partner sale.
enum StatusPemuBeBlue : int32_t {
    StatusPemuPendente = 0,
    StatusPemuRegistrada = 1,
    StatusPemuCanceladaPDV = 901,
    StatusPemuCanceladaLimpeza = 902,
};
// The partner's status written beside each STATUS_PEMU.
QString StatusDoStatusPemu(int32_t statusPemu);

struct TransacaoBeBlue {
    int32_t indexField = 0;
    int32_t cupomMainId = 0;
    QString saleId, status, nsu;
    int32_t statusPemu = 0;
    int32_t tipoOperacao = 0;
    int64_t criadoEm = 0;  // DATAHORA_CRIACAO, the program's seconds
};

// The first row of that document key in that state.
std::optional<TransacaoBeBlue> LeiaTransacaoPendenteBeBlue(int32_t chaveDocumento, int32_t statusPemu);
// The live sale of a stored coupon (pending or registered), newest first.
std::optional<TransacaoBeBlue> LeiaTransacaoCupomBeBlue(int32_t chaveCupom);
// The rows left pending (STATUS_PEMU 0, TIPO_OPERACAO 0 or 9), oldest first; nullopt without the
// server database.
std::optional<QList<TransacaoBeBlue>> LeiaTransacoesPendentesBeBlue();
// Writes the row of a sale the partner has just opened. An id some row already holds is another
// sale's (the partner answered with an id it gave before): nothing is written and that row comes
// back in dono. The row's key; 0 on failure or an empty sale id; -1 when the id is held.
inline constexpr int32_t SaleIdDeOutraVendaBeBlue = -1;
int32_t GraveTransacaoBeBlue(int32_t chaveDocumento, const QString& saleId, int32_t tipoOperacao, int32_t statusPemu,
                             const QString& nsu, TransacaoBeBlue* dono = nullptr);
struct PagamentoTabelaBeBlue {
    QString saleId;
    int32_t formaPg = 0;  // the payment form's key as the payment screen passed it
    QString status, nsu, paymentId, tipo;
    Valor valor;
    int32_t seq = 0;
};
// The payment's row under the sale's row (found by SALE_ID); false when that row is absent. A
// payment is written "PENDING" before it is sent: its answer not had, the partner may hold it.
bool GravePagamentoBeBlue(const PagamentoTabelaBeBlue& p);
inline constexpr const char* StatusPagamentoEnviadoBeBlue = "PENDING";
// The payments of the sale, by line; nullopt when they cannot be read.
std::optional<QList<PagamentoTabelaBeBlue>> LeiaPagamentosBeBlue(const QString& saleId);
// The line's payment taken out (the partner refused it: it never held it).
bool ApaguePagamentoBeBlue(const QString& saleId, int32_t seq);
// Every payment of the sale "CANCELLED": the partner cancelled the sale, its redemptions went back.
bool CancelePagamentosBeBlue(const QString& saleId);
// STATUS_PEMU with its STATUS and, unless tipoOperacao is -1, TIPO_OPERACAO; false for an empty id.
// soPendente: only a row still pending.
bool AtualizeStatusTransacaoBeBlue(const QString& saleId, int32_t tipoOperacao, int32_t statusPemu,
                                   bool soPendente = false);
// Moves the open document's row of that sale (old key 0 or less) to the stored coupon's key (1 or
// more), as pending. Another sale left under the open key is never taken by a later coupon.
bool TransfiraTransacaoPendenteCupom(int32_t chaveNova, int32_t chaveAntiga, const QString& saleId);
