// A person rings up the demo station's oil-change order in one step ("TO", Enter in its window),
// pays it in cash, and the outside management system finds the coupon's LG file; the order is
// marked with the coupon and nobody claims it any more.
#include "e2e/caixa_e2e.h"

#include <QDir>

namespace {

TEST_F(CenarioE2E, TrocaDeOleoNumPassoEArquivoLGDoCupom) {
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    const int antes = caixa_->conteNoJornal("VendeItemDepartamento ");
    tela_.digite("TO");
    tela_.tecle("Return");
    // The orders' window, its one order under the cursor: Enter rings it up and closes it.
    ASSERT_TRUE(caixa_->aguardeAtiva(QStringLiteral("Troca de óleo")));
    tela_.tecle("Return");
    // The order's three items, each sold by the printer.
    ASSERT_TRUE(AguardeCondicao([&] { return caixa_->conteNoJornal("VendeItemDepartamento ") >= antes + 3; }, LimiteEventoE2E));
    ASSERT_TRUE(caixa_->pague("1", "50,00"));
    ASSERT_TRUE(caixa_->aguardeNoJornal("TROCO R$"));
    // 3 × 12,50 = 37,50 paid with 50,00.
    EXPECT_EQ(caixa_->conteNoJornal("TOTAL R$                                   37,50"), 1);
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    ASSERT_TRUE(caixa_->aguardeFechamentos(1));
    ASSERT_EQ(caixa_->termine(), 0);

    const auto cupons = caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT INDEXFIELD, NUMERO_COO FROM CUPOM_MAIN");
    ASSERT_EQ(cupons.size(), 1);
    EXPECT_EQ(caixa_->consulte("PEMUDB_OLEO.FDB", "SELECT INDEXFIELD_CUPOM FROM ORCAMENTO WHERE INDEXFIELD = 1"),
              (QList<QStringList>{{cupons[0][0]}}));
    EXPECT_TRUE(caixa_->consulte("PEMUDB_OLEO.FDB", "SELECT INDEXFIELD FROM ORCAMENTO_PROCESSANDO").isEmpty());
    const QString nome = QStringLiteral("LG%1.001").arg(cupons[0][1].toInt(), 6, 10, QLatin1Char('0'));
    QFile lg(caixa_->arquivo("INTEGRACAO/" + nome));
    ASSERT_TRUE(lg.open(QIODevice::ReadOnly)) << nome.toStdString() << " in "
                                              << QDir(caixa_->arquivo("INTEGRACAO")).entryList().join(' ').toStdString();
    const QList<QByteArray> linhas = lg.readAll().split('\n');
    ASSERT_GE(linhas.size(), 4);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(linhas[i].startsWith("ITN001")) << linhas[i].toStdString();
    EXPECT_TRUE(linhas[3].startsWith("FIN001")) << linhas[3].toStdString();
    EXPECT_EQ(linhas[0].trimmed().size(), 120);
}

}  // namespace
