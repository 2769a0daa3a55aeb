// Products sold by form of payment: golden texts per product and per group, every item credited
// to its coupon's first form, and the coupon's discount spread over its items.
#include "reports/cupons_fixture.h"

#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "reports/produtos_forma_pagamento.h"
#include "common/valores.h"

namespace {

class ProdutosFormaTest : public CuponsFixture {
protected:
    void SetUp() override {
        CuponsFixture::SetUp();
        frmMain().VersaoSistema = QStringLiteral("1.0");
        graveFormasPagamento();
        graveGrupos({{501, QStringLiteral("BEBIDAS")}, {99990701, QStringLiteral("COMBUSTIVEL AUT")}});
        const QString d = QStringLiteral("18/03/2026");
        graveCupons({
            // 100,00 with 10,00 of discount: 9,09 % off each item.
            {1, d, 1, {{0, "REFRIGERANTE", "2", "25", nullptr, "18", false, "0", 11, 501},
                       {1, "GASOLINA", "10", "6", nullptr, "25", false, "0", 21, 701}},
             "-10", false, 1, false, 1},
            {2, d, 2, {{0, "REFRIGERANTE", "1", "25", nullptr, "18", false, "0", 11, 501},
                       {0, "SALGADO", "1", "4", nullptr, "18", true, "0", 12, 502},
                       {4, "TAXA", "1", "3", nullptr, "0", false, "0", 41}},
             "0", false, 1, false, 3},
            {3, d, 3, {{0, "SALGADO", "3", "4", nullptr, "18", false, "0", 12, 502}}, "0", false, 1, false, 2},
            {4, d, 4, {{0, "SALGADO", "9", "4", nullptr, "18", false, "0", 12, 502}}, "0", true, 1, false, 1},
        });
    }
    void confira(const QString& gabarito, const QStringList& linhas) {
        guardeAtual(gabarito, linhas);
        EXPECT_EQ(linhas, leiaGabarito(gabarito)) << "atual em test-results/reports/" << gabarito.toStdString() << ".atual.txt";
        for (const QString& l : linhas) EXPECT_LE(l.size(), 80) << l.toStdString();
    }
};

OpcoesProdutosForma opcoesProdutos() {
    OpcoesProdutosForma o;
    o.DataInicial = o.DataFinal = QStringLiteral("18/03/2026");
    return o;
}

TEST_F(ProdutosFormaTest, PorProdutoEPorGrupoIguaisAosGabaritos) {
    QStringList linhas;
    OpcoesProdutosForma o = opcoesProdutos();
    o.ContabilizarDescAcres = true;
    ASSERT_EQ(MonteProdutosFormaPagamento(o, linhas), ResultadoProdutosForma::Pronto);
    confira(QStringLiteral("produtos_forma.txt"), linhas);
    o.TotalizarPorGrupo = true;
    ASSERT_EQ(MonteProdutosFormaPagamento(o, linhas), ResultadoProdutosForma::Pronto);
    confira(QStringLiteral("produtos_forma_grupos.txt"), linhas);
}

// With the discounts and surcharges counted, the report's total is the stored coupons' to the
// cent, whatever cents the rounding of each item's share leaves.
TEST_F(ProdutosFormaTest, ComDescontosOTotalEOsDosCupons) {
    const QString d = QStringLiteral("19/03/2026");
    const struct {
        const char* descAcres;
        QList<ItemTeste> itens;
        const char* total;  // the stored coupon
    } casos[] = {
        {"-0,10", {{0, "BALA", "1", "0,99"}, {0, "CHICLETE", "1", "0,99", nullptr, "18", false, "0", 2}, {0, "PIRULITO", "1", "0,99", nullptr, "18", false, "0", 3}}, "2,87"},
        {"-0,07", {{0, "BALA", "1", "0,33"}, {0, "CHICLETE", "2", "0,33", nullptr, "18", false, "0", 2}}, "0,92"},
        {"0,05", {{0, "BALA", "3", "0,33"}, {0, "PIRULITO", "1", "1,01", nullptr, "18", false, "0", 3}}, "2,05"},
        {"-1,00", {{0, "CHICLETE", "7", "0,97", nullptr, "18", false, "0", 2}, {0, "PIRULITO", "1", "0,01", nullptr, "18", false, "0", 3}, {0, "BALA", "1", "0,02"}}, "5,82"},
    };
    QList<CupomTeste> cupons;
    Valor esperado;
    int chave = 11;
    for (const auto& c : casos) {
        CupomTeste t{chave, d, chave, c.itens, c.descAcres};
        ++chave;
        cupons << t;
        esperado += TextoToValor(c.total);
    }
    graveCupons(cupons);
    OpcoesProdutosForma o = opcoesProdutos();
    o.DataInicial = o.DataFinal = d;
    o.ContabilizarDescAcres = true;
    QStringList linhas;
    ASSERT_EQ(MonteProdutosFormaPagamento(o, linhas), ResultadoProdutosForma::Pronto);
    const QStringList total = linhas.filter("TOTALIZADO R$");
    ASSERT_EQ(total.size(), 1) << linhas.join('\n').toStdString();
    EXPECT_TRUE(total[0].endsWith("TOTALIZADO R$ " + ValorToTexto(esperado) + ".")) << total[0].toStdString();

    // Three items at 0,99 less 0,10 alone: 2,87.
    o.CupomInicial = o.CupomFinal = 11;
    ASSERT_EQ(MonteProdutosFormaPagamento(o, linhas), ResultadoProdutosForma::Pronto);
    EXPECT_TRUE(linhas.filter("TOTALIZADO R$").value(0).endsWith("TOTALIZADO R$ 2,87.")) << linhas.join('\n').toStdString();
}

TEST_F(ProdutosFormaTest, SemVendasNoPeriodoAvisaETerminaBem) {
    OpcoesProdutosForma o = opcoesProdutos();
    o.DataInicial = o.DataFinal = QStringLiteral("01/03/2026");
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    EXPECT_TRUE(RelatorioProdutosFormaPagamento(o));
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Nenhuma venda foi realizada no período desejado!"));
}

}  // namespace
