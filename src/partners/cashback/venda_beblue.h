#pragma once
// The cashback partner's (BeBlue) sale as the till keeps it while a document is open and until it
// is registered or cancelled there: the sale, its document info, the payment lines and the items,
// the checks they pass before they are sent, and the JSON texts built from them.
#include "common/erro.h"
#include "common/valor.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct TBeBlueSaleInfoPaymentCredentials {
    QString user;          // the customer's CPF as typed
    int64_t password = 0;  // the customer's numeric password at the partner
};

struct TBeBlueSaleInfoPayment {
    int32_t number = 0;  // the payment line's sequence in the sale
    QString type;        // "cashback", "money", "check", "credit", "debit", or empty
    QString brand = QStringLiteral("none");
    Valor amount;
    QString paymentReference;  // form code, ">" and the sequence
    QString metadata;
    QString status;
    std::optional<TBeBlueSaleInfoPaymentCredentials> credentials;
    QString paymentId, nsu, date;
};

struct TBeBlueSaleInfoProduct {
    int32_t productReference = 0;
    QString status;  // "included" or "cancelled"
    QString barcode, description;
    Valor quantity, price, discount, addition, netPrice;
};

struct TBeBlueSaleInfo {
    QString documentType;  // "ECF", "CF", "NF", "NFCE"
    QString documentKey, documentNumber, documentSeries;
    QList<TBeBlueSaleInfoPayment> payments;
    QList<TBeBlueSaleInfoProduct> products;
    QString date;  // YYYY-MM-DDTHH:MM:SS
    QString taxId, sellerTaxId;
    Valor netAmount;
    int tipoOperacao = 9;  // 0 cashback only, 1 no cashback, 9 both
};

struct TBeBlueSale {
    QString storeKey, terminalId, saleReference, metadata;
    bool completed = false;
    std::optional<TBeBlueSaleInfo> info;
    QString saleId;
    QString status;  // "PENDING", "FINALIZED", "CANCELLED"; empty before it is opened
    QString nsu;
};

// What the checks raise; the client prefixes it before showing it.
class EBeBlueSaleValidation : public ErroSistema {
public:
    using ErroSistema::ErroSistema;
};

// The sale with its info (when it has one); raises EBeBlueSaleValidation on the first failed check.
QString BeBlueSaleToJSON(const TBeBlueSale& venda);
// The body of a sale's registration; checked.
QString BeBlueSaleInfoToJSON(const TBeBlueSaleInfo& info);
// The body of a redeemed payment; not checked.
QString BeBlueSaleInfoPaymentToJSON(const TBeBlueSaleInfoPayment& pagamento);
// The elements joined by ","; checked.
QString BeBlueSaleInfoPaymentsToJSON(const QList<TBeBlueSaleInfoPayment>& pagamentos);
QString BeBlueSaleInfoProductToJSON(const TBeBlueSaleInfoProduct& produto);
QString BeBlueSaleInfoProductsToJSON(const QList<TBeBlueSaleInfoProduct>& produtos);

// The payment of that sequence: nullptr / -1 when the info has none.
TBeBlueSaleInfoPayment* ProcurePagamentoBeBlue(TBeBlueSaleInfo& info, int32_t numero);
int IndicePagamentoBeBlue(const TBeBlueSaleInfo& info, int32_t numero);
