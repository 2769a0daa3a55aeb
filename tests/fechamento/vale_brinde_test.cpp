// The gift voucher's rules over a closed sale: the promotions that match by product or any item
// and by the payment forms, the ranges by quantity in steps, the items of one product added
// first; and the station's own fuel promotion of TORMIDEL.PRO.
#include "fechamento_teste.h"

#include "common/campos.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "coupon/descontos_venda.h"
#include "common/texto.h"
#include "partners/brinde/vale_brinde.h"
#include "registry/produtos/produtos.h"
#include "support/textos_teste.h"

namespace {

using teste::v;

QString linha(const QStringList& campos) { return JunteCamposDelimitados(DelimitadorCampos, campos); }

class ValeBrindeVenda : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        for (int32_t i = 1; i < 60 && combustivel_ == 0; ++i) {
            RegProduto p;
            if (ReturnProdutoMain_ByIndex(i, p) && p.leia<"TIPO">() == TipoProduto::Combustivel &&
                p.leia<"FIGURACAO">().startsWith("GASOLINA")) {
                combustivel_ = i;
                codigo_ = p.leia<"CODIGOPEMU">();
            }
        }
        ASSERT_GT(combustivel_, 0);
    }
    VendaValeBrinde venda(const QList<const char*>& litros, QList<int32_t> formas = {1}) const {
        VendaValeBrinde vb;
        for (const char* l : litros) vb.itens << ItemValeBrinde{1, combustivel_, TextoToValor3Dec(l), TextoToValor3Dec(l), false};
        vb.formas = formas;
        return vb;
    }
    // A points promotion on the fuel: 1 point for every 10 litres from 20 to 50.
    QStringList regras(const QStringList& pagamentos, const char* passo = "10") const {
        QStringList r{linha({"0", "7", "0", QString::number(codigo_), "", "0", "", ""})};
        for (const QString& f : pagamentos) r << linha({"1", f});
        r << linha({"2", "0", "20", "50", "2", "1", passo, "0", "NA PROXIMA COMPRA", ""});
        return r;
    }
    static QString titulos(const QList<ValeBrinde>& vales) {
        QStringList t;
        for (const ValeBrinde& b : vales) t << b.titulo;
        return t.join('|');
    }
    int32_t combustivel_ = 0, codigo_ = 0;
};

}  // namespace

TEST_F(ValeBrindeVenda, TheRulesGiveVouchersByRangeStepAndPaymentForms) {
    const struct {
        const char* caso;
        QStringList regras;
        QList<const char*> litros;
        QList<int32_t> formas;
        const char* vales;
    } casos[] = {
        {"29 litres: two steps", regras({"0"}), {"29"}, {1}, "2 PONTO(S)."},
        {"30 litres: three steps", regras({"0"}), {"30"}, {1}, "3 PONTO(S)."},
        {"one product's items added first", regras({"0"}), {"15", "15"}, {1}, "3 PONTO(S)."},
        {"a step larger than the quantity", regras({"0"}, "40"), {"30"}, {1}, ""},
        {"above the range", regras({"0"}), {"51"}, {1}, ""},
        {"no payment line", regras({}), {"30"}, {1}, ""},
        {"the sale's one form listed", regras({"1"}), {"30"}, {1}, "3 PONTO(S)."},
        {"one of two forms listed", regras({"1"}), {"30"}, {1, 2}, ""},
        {"both forms listed", regras({"1", "2"}), {"30"}, {1, 2}, "3 PONTO(S)."},
        {"two lines are no rules", regras({"0"}).mid(0, 2), {"30"}, {1}, ""},
    };
    for (const auto& c : casos) {
        bool aplicou = false;
        const QList<ValeBrinde> vales = ValesBrindeDaVenda(c.regras, venda(c.litros, c.formas), &aplicou);
        EXPECT_EQ(titulos(vales), QString::fromLatin1(c.vales)) << c.caso;
    }
    // The voucher's lines in the printer's width.
    const QList<ValeBrinde> vales = ValesBrindeDaVenda(regras({"0"}), venda({"30"}));
    ASSERT_EQ(vales.size(), 1);
    EXPECT_EQ(vales[0].linhas.first(), CentralizeTexto("** VALE-BRINDE **", 40));
    EXPECT_TRUE(vales[0].linhas.contains(CentralizeTexto("NA PROXIMA COMPRA", 40)));
    EXPECT_TRUE(vales[0].confirmacao.startsWith("BONIFICACAO PELA COMPRA DE 30,000")) << vales[0].confirmacao.toStdString();
}

// Bonuses for identified customers only: a sale without one gets none; a customer whose promotion
// list does not name the promotion gets none either.
TEST_F(ValeBrindeVenda, CustomersAndTheirPromotions) {
    VendaValeBrinde vb = venda({"30"});
    vb.soClientes = true;
    bool aplicou = true;
    EXPECT_TRUE(ValesBrindeDaVenda(regras({"0"}), vb, &aplicou).isEmpty());
    EXPECT_FALSE(aplicou);
    vb.cliente = 5;
    vb.promocoesCliente = DelimitadorCampos + QString("9") + DelimitadorCampos;
    EXPECT_TRUE(ValesBrindeDaVenda(regras({"0"}), vb).isEmpty());
    vb.promocoesCliente = DelimitadorCampos + QString("7") + DelimitadorCampos;
    EXPECT_EQ(titulos(ValesBrindeDaVenda(regras({"0"}), vb)), "3 PONTO(S).");
}

TEST_F(ValeBrindeVenda, TheStationsOwnFuelPromotion) {
    const QStringList tormidel{"GASOLINA=gasolina", "ALCOOL=", "DIESEL="};
    const struct {
        QList<const char*> litros;
        const char* primeira;
    } casos[] = {
        {{"45"}, "*** VALE 1 PAO DE SEMOLINA ***"},
        {{"65"}, "*** VALE 2 PAES DE SEMOLINA ***"},
        {{"29"}, ""},
        {{"10", "40"}, ""},  // two matches
    };
    for (const auto& c : casos) {
        QStringList linhas;
        const bool deu = PromocaoClienteDaVenda(tormidel, venda(c.litros), linhas);
        EXPECT_EQ(deu, *c.primeira != 0) << c.litros.size();
        if (deu) {
            EXPECT_EQ(linhas.value(0).trimmed(), QString::fromLatin1(c.primeira));
        }
    }
}

// The closing prints the voucher the rules give the sale, after the coupon.
TEST_F(ValeBrindeVenda, TheClosingPrintsTheVoucherAfterTheCoupon) {
    descontoFormasPagamento().regras = {linha({"0", "7", "0", QString::number(codigo_), "", "0", "", ""}), linha({"1", "0"}),
                                        linha({"2", "1", "5", "50", "3", "1", "0", "0", "CAFEZINHO", ""})};
    vendaItens();
    // The fixture has no fiscal printer for reports: the voucher shows in the preview.
    QStringList mostradas;
    F11({{"1", ValorToTexto(tela().SubTotal())}}, [&] {
        operador_.conduza(TfrmShowMemo_ECF::NomeForma, [&mostradas](QDialog& q) {
            mostradas = static_cast<TfrmShowMemo_ECF&>(q).logica().linhas();
            return int(mrOk);
        });
    });
    descontoFormasPagamento() = DescontoFormasPagamento();
    EXPECT_TRUE(mostradas.join('\n').contains("VALE 1 CAFEZINHO")) << mostradas.join('\n').toStdString();
    EXPECT_EQ(mostradas.value(0).trimmed(), "** VALE-BRINDE **");
}
