// The cashback sale's JSON texts as the partner receives them, byte for byte, and the checks a
// sale must pass before it is sent.
#include "partners/cashback/venda_beblue.h"

#include "common/valores.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

#include <gtest/gtest.h>

namespace {

TBeBlueSaleInfoProduct produto(const QString& descricao = QStringLiteral("GASOLINA COMUM")) {
    TBeBlueSaleInfoProduct p;
    p.productReference = 12;
    p.status = QStringLiteral("included");
    p.barcode = QStringLiteral("7891000100103");
    p.description = descricao;
    p.quantity = TextoToValor("1,5");
    p.price = Valor::deBruto(59990);
    p.discount = TextoToValor("-1,5");
    p.netPrice = TextoToValor("7,50");
    return p;
}

TBeBlueSaleInfoPayment dinheiro() {
    TBeBlueSaleInfoPayment p;
    p.number = 2;
    p.type = QStringLiteral("money");
    p.amount = Valor::deInteiro(10);
    p.paymentReference = QStringLiteral("12>2");
    p.status = QStringLiteral("FINALIZED");
    return p;
}

TBeBlueSaleInfo info() {
    TBeBlueSaleInfo i;
    i.documentType = QStringLiteral("ECF");
    i.documentKey = i.documentNumber = QStringLiteral("123");
    i.payments << dinheiro();
    i.products << produto();
    i.date = QStringLiteral("2024-03-15T10:30:00");
    i.taxId = QStringLiteral("52998224725");
    i.sellerTaxId = QStringLiteral("11144477735");
    i.netAmount = Valor::deInteiro(10);
    return i;
}

TBeBlueSale venda() {
    TBeBlueSale v;
    v.storeKey = QStringLiteral("LOJA-1");
    v.terminalId = QStringLiteral("3");
    v.saleReference = QStringLiteral("3");
    v.metadata = QStringLiteral("null");
    return v;
}

QString falha(const std::function<void()>& f) {
    try {
        f();
    } catch (const EBeBlueSaleValidation& e) {
        return e.mensagem();
    }
    return {};
}

}  // namespace

TEST(VendaBeBlue, ASaleWithoutInfoHasFiveMembers) {
    EXPECT_EQ(BeBlueSaleToJSON(venda()),
              "{ \"storeKey\":\"LOJA-1\", \"terminalId\":\"3\", \"saleReference\":\"3\", \"metadata\":\"null\", "
              "\"completed\":false}");
}

TEST(VendaBeBlue, TheRegistrationBodyIsWrittenPieceByPiece) {
    TBeBlueSale v = venda();
    v.completed = true;
    v.metadata.clear();
    v.info = info();
    const QString esperado =
        "{ \"storeKey\":\"LOJA-1\", \"terminalId\":\"3\", \"saleReference\":\"3\", \"metadata\":null, \"completed\":true,"
        "\"info\": { \"documentType\":\"ECF\", \"documentKey\":\"123\", \"documentNumber\":\"123\", \"documentSeries\":null,"
        " \"payments\":[ { \"number\":2, \"type\":\"money\", \"brand\":\"none\", \"amount\":10.00, \"paymentReference\":\"12>2\","
        " \"metadata\":null, \"paymentId\":null, \"status\":\"FINALIZED\" }], \"products\":[ { \"productReference\":12,"
        " \"status\":\"included\", \"barcode\":\"7891000100103\", \"description\":\"GASOLINA COMUM\", \"quantity\":1.500,"
        " \"price\":5.999, \"discount\":-1.50, \"addition\":0.00, \"netPrice\":7.50 }], \"date\":\"2024-03-15T10:30:00\","
        " \"netAmount\":10.00, \"taxId\":\"52998224725\", \"sellerTaxId\": \"11144477735\" }}";
    EXPECT_EQ(BeBlueSaleToJSON(v).toStdString(), esperado.toStdString());
    EXPECT_FALSE(QJsonDocument::fromJson(BeBlueSaleToJSON(v).toUtf8()).isNull());
}

TEST(VendaBeBlue, ARedeemedPaymentCarriesItsCredentials) {
    TBeBlueSaleInfoPayment p;
    p.number = 1;
    p.type = QStringLiteral("cashback");
    p.brand = QStringLiteral("beblue");
    p.amount = TextoToValor("4,5");
    p.paymentReference = QStringLiteral("7>1");
    p.credentials = TBeBlueSaleInfoPaymentCredentials{QStringLiteral("52998224725"), 1234};
    EXPECT_EQ(BeBlueSaleInfoPaymentToJSON(p),
              " { \"number\":1, \"type\":\"cashback\", \"brand\":\"beblue\", \"amount\":4.50, \"paymentReference\":\"7>1\","
              " \"metadata\":null, \"paymentId\":null, \"status\":null, \"credentials\":{ \"user\":\"52998224725\","
              " \"password\":1234 } }");
}

// A quote or a backslash in an item's description stays inside its value: the text is valid
// JSON and reads back as it was typed.
TEST(VendaBeBlue, TextsAreEscapedSoTheyCannotAddMembers) {
    const struct {
        const char* descricao;
    } casos[] = {{"OLEO 5\" \"SAE\""}, {"C:\\PASTA"}, {"A\", \"price\":0, \"x\":\"B"}, {"LINHA\r\nDUAS"}};
    for (const auto& c : casos) {
        TBeBlueSaleInfo i = info();
        i.products = {produto(QString::fromUtf8(c.descricao))};
        const QJsonDocument d = QJsonDocument::fromJson(BeBlueSaleInfoToJSON(i).toUtf8());
        ASSERT_TRUE(d.isObject()) << c.descricao;
        const QJsonObject p = d.object().value("products").toArray().first().toObject();
        EXPECT_EQ(p.value("description").toString(), QString::fromUtf8(c.descricao));
        EXPECT_EQ(p.value("price").toDouble(), 5.999) << c.descricao;
    }
}

TEST(VendaBeBlue, BlankTextsAreNull) {
    TBeBlueSaleInfo i = info();
    i.documentSeries = QStringLiteral("   ");
    EXPECT_TRUE(BeBlueSaleInfoToJSON(i).contains("\"documentSeries\":null,"));
}

TEST(VendaBeBlue, TheChecksStopTheFirstFault) {
    const struct {
        std::function<void(TBeBlueSale&)> mude;
        const char* mensagem;
    } casos[] = {
        {[](TBeBlueSale& v) { v.storeKey = " "; }, "Valor não informado no campo \"Identificador do estabelecimento\""},
        {[](TBeBlueSale& v) { v.terminalId.clear(); }, "Valor não informado no campo \"Número do PDV\""},
        {[](TBeBlueSale& v) { v.saleReference.clear(); }, "Valor não informado no campo \"Identificador da venda\""},
        {[](TBeBlueSale& v) { v.info->documentType.clear(); }, "Valor não informado no campo \"Tipo do documento\""},
        {[](TBeBlueSale& v) { v.info->documentKey.clear(); }, "Valor não informado no campo \"Chave do documento\""},
        {[](TBeBlueSale& v) { v.info->documentNumber.clear(); }, "Valor não informado no campo \"Número do documento\""},
        {[](TBeBlueSale& v) { v.info->taxId.clear(); }, "Valor não informado no campo \"CPF do cliente\""},
        {[](TBeBlueSale& v) { v.info->date.clear(); }, "Valor não informado no campo \"Data da venda\""},
        {[](TBeBlueSale& v) { v.info->payments.clear(); }, "É necessário informar pagamentos na venda\""},
        {[](TBeBlueSale& v) { v.info->products.clear(); }, "É necessário informar produtos na venda\""},
        {[](TBeBlueSale& v) { v.info->sellerTaxId = v.info->taxId; },
         "Não é permitido que o CPF do cliente seja igual ao CPF do atendente!"},
        {[](TBeBlueSale& v) { v.info->payments[0].type.clear(); },
         "Pagamento nº 0, valor não informado no campo \"Tipo de pagamento\""},
        {[](TBeBlueSale& v) { v.info->payments[0].brand.clear(); }, "Pagamento nº 0, valor não informado no campo \"Bandeira\""},
        {[](TBeBlueSale& v) { v.info->products[0].barcode.clear(); },
         "Produto nº 0, valor não informado no campo \"Código de barras\""},
        {[](TBeBlueSale& v) { v.info->products << v.info->products[0]; v.info->products[1].description.clear(); },
         "Produto nº 1, valor não informado no campo \"Descrição\""},
        {[](TBeBlueSale& v) { v.info->products[0].status.clear(); }, "Produto nº 0, valor não informado no campo \"Status\""},
    };
    for (const auto& c : casos) {
        TBeBlueSale v = venda();
        v.info = info();
        c.mude(v);
        EXPECT_EQ(falha([&] { BeBlueSaleToJSON(v); }), QString::fromUtf8(c.mensagem));
    }
    // A brand left at "none" passes.
    TBeBlueSale v = venda();
    v.info = info();
    EXPECT_EQ(v.info->payments[0].brand, "none");
    EXPECT_TRUE(falha([&] { BeBlueSaleToJSON(v); }).isEmpty());
}
