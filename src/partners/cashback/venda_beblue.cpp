#include "partners/cashback/venda_beblue.h"

#include "common/json.h"
#include "common/valores.h"

namespace {

// Texts go through the escaping writer: a quote or a backslash in a description must not end
// the value early and add members of its own.
QString texto(const QString& v) { return ValorJSON(v); }
bool vazio(const QString& v) { return v.trimmed().isEmpty(); }
QString naoInformado(const char* campo) {
    return QStringLiteral("Valor não informado no campo \"%1\"").arg(QString::fromUtf8(campo));
}

void confiraVenda(const TBeBlueSale& v) {
    if (vazio(v.storeKey)) throw EBeBlueSaleValidation(naoInformado("Identificador do estabelecimento"));
    if (vazio(v.terminalId)) throw EBeBlueSaleValidation(naoInformado("Número do PDV"));
    if (vazio(v.saleReference)) throw EBeBlueSaleValidation(naoInformado("Identificador da venda"));
}

void confiraInfo(const TBeBlueSaleInfo& i) {
    if (vazio(i.documentType)) throw EBeBlueSaleValidation(naoInformado("Tipo do documento"));
    if (vazio(i.documentKey)) throw EBeBlueSaleValidation(naoInformado("Chave do documento"));
    if (vazio(i.documentNumber)) throw EBeBlueSaleValidation(naoInformado("Número do documento"));
    if (vazio(i.taxId)) throw EBeBlueSaleValidation(naoInformado("CPF do cliente"));
    if (vazio(i.date)) throw EBeBlueSaleValidation(naoInformado("Data da venda"));
    if (i.payments.isEmpty()) throw EBeBlueSaleValidation(QStringLiteral("É necessário informar pagamentos na venda\""));
    if (i.products.isEmpty()) throw EBeBlueSaleValidation(QStringLiteral("É necessário informar produtos na venda\""));
    if (i.taxId == i.sellerTaxId)
        throw EBeBlueSaleValidation(QStringLiteral("Não é permitido que o CPF do cliente seja igual ao CPF do atendente!"));
}

QString naPosicao(const char* quem, qsizetype p, const char* campo) {
    return QStringLiteral("%1 nº %2, valor não informado no campo \"%3\"")
        .arg(QString::fromUtf8(quem))
        .arg(p)
        .arg(QString::fromUtf8(campo));
}

}  // namespace

QString BeBlueSaleInfoPaymentToJSON(const TBeBlueSaleInfoPayment& p) {
    QString j = QStringLiteral(" { \"number\":") + QString::number(p.number) + u',';
    j += QStringLiteral(" \"type\":") + texto(p.type) + u',';
    j += QStringLiteral(" \"brand\":") + texto(p.brand) + u',';
    j += QStringLiteral(" \"amount\":") + ValorToTextoPonto(p.amount) + u',';
    j += QStringLiteral(" \"paymentReference\":") + texto(p.paymentReference) + u',';
    j += QStringLiteral(" \"metadata\":") + texto(p.metadata) + u',';
    j += QStringLiteral(" \"paymentId\":") + texto(p.paymentId) + u',';
    j += QStringLiteral(" \"status\":") + texto(p.status);
    if (p.credentials)
        j += QStringLiteral(", \"credentials\":{ \"user\":") + texto(p.credentials->user) +
             QStringLiteral(", \"password\":") + QString::number(p.credentials->password) + QStringLiteral(" }");
    return j + QStringLiteral(" }");
}

QString BeBlueSaleInfoPaymentsToJSON(const QList<TBeBlueSaleInfoPayment>& pagamentos) {
    if (pagamentos.isEmpty()) throw EBeBlueSaleValidation(QStringLiteral("É necessário informar os dados dos pagamentos"));
    QStringList partes;
    for (qsizetype p = 0; p < pagamentos.size(); ++p) {
        if (vazio(pagamentos[p].type)) throw EBeBlueSaleValidation(naPosicao("Pagamento", p, "Tipo de pagamento"));
        if (vazio(pagamentos[p].brand)) throw EBeBlueSaleValidation(naPosicao("Pagamento", p, "Bandeira"));
        partes << BeBlueSaleInfoPaymentToJSON(pagamentos[p]);
    }
    return partes.join(u',');
}

QString BeBlueSaleInfoProductToJSON(const TBeBlueSaleInfoProduct& p) {
    QString j = QStringLiteral(" { \"productReference\":") + QString::number(p.productReference) + u',';
    j += QStringLiteral(" \"status\":") + texto(p.status) + u',';
    j += QStringLiteral(" \"barcode\":") + texto(p.barcode) + u',';
    j += QStringLiteral(" \"description\":") + texto(p.description) + u',';
    j += QStringLiteral(" \"quantity\":") + ValorToTextoPonto3Dec(p.quantity) + u',';
    j += QStringLiteral(" \"price\":") + ValorToTextoPonto3Dec(p.price) + u',';
    j += QStringLiteral(" \"discount\":") + ValorToTextoPonto(p.discount) + u',';
    j += QStringLiteral(" \"addition\":") + ValorToTextoPonto(p.addition) + u',';
    j += QStringLiteral(" \"netPrice\":") + ValorToTextoPonto(p.netPrice);
    return j + QStringLiteral(" }");
}

QString BeBlueSaleInfoProductsToJSON(const QList<TBeBlueSaleInfoProduct>& produtos) {
    if (produtos.isEmpty()) throw EBeBlueSaleValidation(QStringLiteral("É necessário informar os dados dos produtos"));
    QStringList partes;
    for (qsizetype p = 0; p < produtos.size(); ++p) {
        if (vazio(produtos[p].status)) throw EBeBlueSaleValidation(naPosicao("Produto", p, "Status"));
        if (vazio(produtos[p].barcode)) throw EBeBlueSaleValidation(naPosicao("Produto", p, "Código de barras"));
        if (vazio(produtos[p].description)) throw EBeBlueSaleValidation(naPosicao("Produto", p, "Descrição"));
        partes << BeBlueSaleInfoProductToJSON(produtos[p]);
    }
    return partes.join(u',');
}

QString BeBlueSaleInfoToJSON(const TBeBlueSaleInfo& i) {
    confiraInfo(i);
    QString j = QStringLiteral(" { \"documentType\":") + texto(i.documentType) + u',';
    j += QStringLiteral(" \"documentKey\":") + texto(i.documentKey) + u',';
    j += QStringLiteral(" \"documentNumber\":") + texto(i.documentNumber) + u',';
    j += QStringLiteral(" \"documentSeries\":") + texto(i.documentSeries) + u',';
    j += QStringLiteral(" \"payments\":[") + BeBlueSaleInfoPaymentsToJSON(i.payments) + QStringLiteral("],");
    j += QStringLiteral(" \"products\":[") + BeBlueSaleInfoProductsToJSON(i.products) + QStringLiteral("],");
    j += QStringLiteral(" \"date\":") + texto(i.date) + u',';
    j += QStringLiteral(" \"netAmount\":") + ValorToTextoPonto(i.netAmount) + u',';
    j += QStringLiteral(" \"taxId\":") + texto(i.taxId) + u',';
    j += QStringLiteral(" \"sellerTaxId\": ") + texto(i.sellerTaxId);
    return j + QStringLiteral(" }");
}

QString BeBlueSaleToJSON(const TBeBlueSale& v) {
    confiraVenda(v);
    QString j = QStringLiteral("{ \"storeKey\":") + texto(v.storeKey) + u',';
    j += QStringLiteral(" \"terminalId\":") + texto(v.terminalId) + u',';
    j += QStringLiteral(" \"saleReference\":") + texto(v.saleReference) + u',';
    j += QStringLiteral(" \"metadata\":") + texto(v.metadata) + u',';
    j += QStringLiteral(" \"completed\":") + (v.completed ? QStringLiteral("true") : QStringLiteral("false"));
    if (v.info) j += QStringLiteral(",\"info\":") + BeBlueSaleInfoToJSON(*v.info);
    return j + u'}';
}

TBeBlueSaleInfoPayment* ProcurePagamentoBeBlue(TBeBlueSaleInfo& info, int32_t numero) {
    const int i = IndicePagamentoBeBlue(info, numero);
    return i < 0 ? nullptr : &info.payments[i];
}

int IndicePagamentoBeBlue(const TBeBlueSaleInfo& info, int32_t numero) {
    for (qsizetype i = 0; i < info.payments.size(); ++i)
        if (info.payments[i].number == numero) return int(i);
    return -1;
}
