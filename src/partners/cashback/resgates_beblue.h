#pragma once
// The redemptions the partner may hold without the till knowing: a payment posted whose answer
// never came (noted "PENDING" before it was sent). Before such a line is sent again or dropped, and
// before its sale is registered, it is settled at the partner: the sale cancelled there, so the
// customer's cashback goes back, since the partner's interface has no question for what it holds.
#include "common/valor.h"
#include "partners/cashback/venda_beblue.h"

#include <QString>

#include <cstdint>
#include <optional>

// Told to the operator (when messages are shown) in the "BEBLUE" box, and logged.
void AviseAcertoBeBlue(bool mensagens, const QString& texto);

// Cancels the sale at the partner (901, or 902 for the clean-up) and its payments with it. Raises.
void DesfacaVendaBeBlue(TBeBlueSale& venda, bool limpeza);

// Before a redemption is sent again on the document's pending sale: a payment of it left without
// an answer is settled by cancelling the sale, which starts again as a new one. Raises when it
// cannot be settled (the partner silent, or another redemption of the sale would go with it).
void AcerteResgatesSemRespostaBeBlue(TBeBlueSale& venda);

// The redemption page of a line closed without a redemption: what the partner may hold of that
// line is settled before the line goes (the sale cancelled there), and the operator told.
void AcerteResgateDescartadoBeBlue(int32_t sequencia);

// The cashback the partner may hold on the sale that the stored coupon has no line for (a payment
// left without an answer, or one whose line the coupon does not carry as cashback): 0 when none,
// nullopt when the station's rows cannot be read.
std::optional<Valor> ResgateForaDoCupomBeBlue(const QString& saleId, int32_t chaveCupom);
