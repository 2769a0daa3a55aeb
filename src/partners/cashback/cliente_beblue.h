#pragma once
// The till's client of the cashback partner's REST interface, reached through the helper-program
// exchange. Every failure is an ErroSistema with the texts the operator sees (the partner's own
// message where its reply carries one).
#include "common/erro.h"
#include "partners/cashback/venda_beblue.h"
#include "partners/exchange/troca_auxiliar.h"

#include <QJsonObject>

inline constexpr const char* ArquivoRespostaBeBlue = "PEMUNET.TXT";

// The partner's own refusal: it answered with its message, so it did not act on the call. Any other
// failure (no answer, a cut or unreadable one) may hide a call the partner acted on.
class RecusaBeBlue : public ErroSistema {
public:
    using ErroSistema::ErroSistema;
};

// One call: the reply's top-level object.
QJsonObject RequisiteServidorBeBlue(const QString& recurso, const QString& corpo, const QString& metodo);
// Always raises: the partner's MESSAGE (the store-key text for its invalid-network answer) as a
// RecusaBeBlue, else "Falha ao ler retorno do servidor: " and the error met.
[[noreturn]] void LanceErroRetornoBeBlue(const QJsonObject& resposta, const QString& erro);
// A reply member, its name matched without regard to case; numbers as their text. A number that
// is not a whole number a 64-bit integer holds is no value: lido (when given) turns false.
QString MembroBeBlue(const QJsonObject& resposta, const QString& nome, bool* lido = nullptr);

// The four calls; the values read go into the record.
void PosteVendaBeBlue(TBeBlueSale& venda);
void PostePagamentoBeBlue(TBeBlueSale& venda, TBeBlueSaleInfoPayment& pagamento);
// Then the sale's row is registered (STATUS_PEMU 1) with the info's operation type.
void RegistreVendaBeBlue(TBeBlueSale& venda);
// Then the sale's row is cancelled: 902 for the clean-up, else 901. The partner's "VENDA JÁ
// CANCELADA" ends it as cancelled without touching the row.
void CanceleVendaServidorBeBlue(TBeBlueSale& venda, bool limpeza);
