// Products sold by form of payment: golden texts per product and per group, every item credited
// to its coupon's first form, and the coupon's discount spread over its items.
#include "reports/cupons_fixture.h"

#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "reports/produtos_forma_pagamento.h"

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
