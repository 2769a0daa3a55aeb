// The attendants' productivity of a shift from the server's coupons: items sold by attendants,
// an item without seller on a coupon of the operator and on one whose seller record is gone,
// products, cancelled coupons and items, another shift and an attendant without a live record;
// counts and litres, the legend, its printed report and the chart grabbed offscreen.
#include "reports/cupons_fixture.h"

#include "common/estado.h"
#include "data/records/registros_ordenados.h"
#include "registry/employees/funcionarios.h"
#include "reports/forms/frmrelatorio_produtividade.h"
#include "reports/produtividade_funcionarios.h"
#include "support/bancos_servidor_teste.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QTableWidget>

namespace {

constexpr int32_t TurnoProdutividade = 2000001;

class ProdutividadeTest : public CuponsFixture {
protected:
    static void SetUpTestSuite() {
        bancos_ = new EstacaoTemporaria;
        CrieBancosEstacaoTeste(bancos_->pasta());
        struct {
            int cupom, caixa, vendedor, operador;
            const char* cancelado;
        } cupons[] = {{1, TurnoProdutividade, 0, 0, "F"},  {2, TurnoProdutividade, -1, 300, "F"},
                      {3, TurnoProdutividade, 99, 0, "F"}, {4, TurnoProdutividade, 0, 0, "T"},
                      {5, TurnoProdutividade, 0, 0, "F"},  {6, 2000002, 0, 0, "F"},
                      {7, TurnoProdutividade, 1, 0, "F"}};
        for (const auto& c : cupons)
            RodeNoServidorTeste(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, DATA, HORA, NUMERO_COO, TOTAL, CANCELADO, "
                                               "CLIENTE_COD, CLIENTE_CODPEMU, COD_CAIXA, VENDEDOR_COD, OPERADOR_CODPEMU) values "
                                               "(%1, 100, 600, %1, 0, '%2', 0, 0, %3, %4, %5)")
                                    .arg(c.cupom)
                                    .arg(QLatin1String(c.cancelado))
                                    .arg(c.caixa)
                                    .arg(c.vendedor)
                                    .arg(c.operador));
        struct {
            int cupom, item, vendedor, tipo;
            const char* quantidade;
            const char* cancelado;
        } itens[] = {
            {1, 1, 100, 1, "10.5", "F"},  {1, 2, 200, 1, "20.25", "F"}, {1, 3, 100, 0, "1", "F"},  // a product
            {2, 1, 0, 1, "5", "F"},                                                              // the operator's
            {3, 1, 0, 1, "7.001", "F"},                                                          // nobody known
            {4, 1, 100, 1, "50", "F"},                                                           // cancelled coupon
            {5, 1, 200, 1, "50", "T"},    {5, 2, 400, 1, "3", "F"},                              // 400 has no record
            {6, 1, 100, 1, "50", "F"},                                                           // another shift
            {7, 1, 0, 1, "2", "F"},                                                              // seller record 1
        };
        for (const auto& i : itens)
            RodeNoServidorTeste(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, CANCELADO, "
                                               "VENDEDOR_CODPEMU, TIPOITEM, QUANTIDADE, TOTAL) values (%1, %2, '%3', %4, '%5', %6, 10)")
                                    .arg(i.cupom)
                                    .arg(i.item)
                                    .arg(QLatin1String(i.cancelado))
                                    .arg(i.vendedor)
                                    .arg(i.tipo)
                                    .arg(QLatin1String(i.quantidade)));
    }
    static void TearDownTestSuite() {
        TBD::libere();
        delete bancos_;
        bancos_ = nullptr;
    }
    void SetUp() override {
        CuponsFixture::SetUp();
        const QString arquivo = frmMain().PastaDados + QStringLiteral("FUNCIONARIOS.DAT");
        const struct {
            int32_t chave, codigo, pemu;
            const char* nome;
        } funcionarios[] = {{1, 10, 100, "BRUNO FRENTISTA"}, {2, 11, 200, "ANA FRENTISTA"}, {3, 12, 300, "CARLA OPERADORA DE CAIXA"}};
        for (const auto& f : funcionarios) {
            RegFuncionario r;
            r.grave<"INDEXFIELD">(f.chave);
            r.grave<"CODIGO">(f.codigo);
            r.grave<"CODIGOPEMU">(f.pemu);
            r.grave<"NOME">(QString::fromLatin1(f.nome));
            ASSERT_EQ(GraveRegistroOrdenado(arquivo, r, true), 0);
        }
    }
    static EstacaoTemporaria* bancos_;
};
EstacaoTemporaria* ProdutividadeTest::bancos_ = nullptr;

TEST_F(ProdutividadeTest, CountsAndLitresPerAttendantWithTheLegendLargestFirst) {
    struct Legenda {
        int32_t codigo;
        const char* nome;
        const char* total;
    };
    struct {
        int modo;
        const char* textoTotal;
        QList<Legenda> legenda;
    } casos[] = {
        {ProdutividadeModo::Abastecimentos,
         "Total de abastecimentos: 6",
         {{10, "BRUNO FRENTISTA", "2 (33,33%)"},
          {0, "FUNCIONÁRIO NÃO IDENTIFICADO", "1 (16,67%)"},
          {11, "ANA FRENTISTA", "1 (16,67%)"},
          {12, "CARLA OPERADORA DE CAIXA", "1 (16,67%)"}}},
        {ProdutividadeModo::Volume,
         "Volume total: 47,751",
         {{11, "ANA FRENTISTA", "20,250 (42,41%)"},
          {10, "BRUNO FRENTISTA", "12,500 (26,18%)"},
          {0, "FUNCIONÁRIO NÃO IDENTIFICADO", "7,001 (14,66%)"},
          {12, "CARLA OPERADORA DE CAIXA", "5,000 (10,47%)"}}},
    };
    for (const auto& c : casos) {
        ProdutividadeFuncionarios p;
        p.Caixa = TurnoProdutividade;
        p.Modo = c.modo;
        QString mensagem;
        ASSERT_TRUE(p.Monte(false, mensagem)) << mensagem.toStdString();
        EXPECT_EQ(p.TextoTotal, QString::fromUtf8(c.textoTotal));
        QStringList rotulos;
        for (const BarraProdutividade& b : p.Barras) rotulos << b.rotulo + u'/' + QString::number(b.cor);
        EXPECT_EQ(rotulos, QStringList({"000/1", "010/2", "011/3", "012/4"}));  // ascending back-office codes
        ASSERT_EQ(p.Legenda.size(), c.legenda.size());
        for (int i = 0; i < c.legenda.size(); ++i) {
            EXPECT_EQ(p.Legenda[i].codigo, c.legenda[i].codigo) << c.modo << " " << i;
            EXPECT_EQ(p.Legenda[i].nome, QString::fromUtf8(c.legenda[i].nome)) << c.modo << " " << i;
            EXPECT_EQ(p.Legenda[i].total, QString::fromUtf8(c.legenda[i].total)) << c.modo << " " << i;
        }
    }
}

TEST_F(ProdutividadeTest, PieLabelsCarryTheMeasure) {
    ProdutividadeFuncionarios p;
    p.Caixa = TurnoProdutividade;
    p.Modo = ProdutividadeModo::Volume;
    QString mensagem;
    ASSERT_TRUE(p.Monte(true, mensagem));
    EXPECT_EQ(p.Barras[0].rotulo, "000 (7,001) = ");
    EXPECT_EQ(p.Barras[2].rotulo, "011 (20,250) = ");
}

TEST_F(ProdutividadeTest, AShiftWithoutFuelSalesSaysSo) {
    ProdutividadeFuncionarios p;
    p.Caixa = 2000009;
    QString mensagem;
    EXPECT_FALSE(p.Monte(false, mensagem));
    EXPECT_EQ(mensagem, SemVendasCombustivel);
}

TEST_F(ProdutividadeTest, ThePrintedLegendAt40And48Columns) {
    ProdutividadeFuncionarios p;
    p.Caixa = TurnoProdutividade;
    p.Modo = ProdutividadeModo::Volume;
    QString mensagem;
    ASSERT_TRUE(p.Monte(false, mensagem));
    const QStringList l40 = p.LinhasImpressao(40);
    EXPECT_EQ(l40.value(0), "     PRODUTIVIDADE DOS FUNCIONARIOS");
    EXPECT_EQ(l40.value(2), "(20/03/2026)");
    EXPECT_EQ(l40.value(4), "COD FUNCIONARIO             TOTAL    (%)");
    EXPECT_EQ(l40.value(6), "011 " + QStringLiteral("ANA FRENTISTA").leftJustified(18) + " " + QStringLiteral("20,250").rightJustified(10) + " " +
                                QStringLiteral("42,41").rightJustified(6));
    EXPECT_EQ(l40.value(9), "012 CARLA OPERADORA DE " + QStringLiteral("5,000").rightJustified(10) + " " +
                                QStringLiteral("10,47").rightJustified(6));
    // The legend's rows summed with their three decimals.
    EXPECT_EQ(l40.value(11), "TOTAL" + QStringLiteral("44,751").rightJustified(28));
    const QStringList l48 = p.LinhasImpressao(48);
    EXPECT_EQ(l48.value(9).left(31), "012 CARLA OPERADORA DE CAIXA   ");
    for (const QString& linha : l40) EXPECT_LE(linha.size(), 40) << linha.toStdString();
}

TEST_F(ProdutividadeTest, TheChartShowsTheAttendantsLabelsAndValues) {
    TfrmRelatorio_ProdutividadeFuncionario tela(TurnoProdutividade, QStringLiteral("PISTA"), QStringLiteral("BRUNO"));
    tela.resize(1020, 711);
    tela.show();
    ASSERT_TRUE(tela.Atualize(false));
    EXPECT_FALSE(tela.grab().isNull());
    EXPECT_EQ(tela.rotuloTotal()->text(), "Total de abastecimentos: 6");
    QChart* c = tela.grafico();
    ASSERT_EQ(c->series().size(), 1);
    auto* barras = qobject_cast<QBarSeries*>(c->series()[0]);
    ASSERT_NE(barras, nullptr);
    EXPECT_TRUE(barras->isLabelsVisible());
    QStringList rotulos;
    QList<double> valores;
    for (int i = 0; i < barras->barSets().size(); ++i) {
        rotulos << barras->barSets()[i]->label();
        valores << barras->barSets()[i]->at(i);
    }
    EXPECT_EQ(rotulos, QStringList({"000", "010", "011", "012"}));
    EXPECT_EQ(valores, QList<double>({1, 2, 1, 1}));
    auto* eixo = qobject_cast<QBarCategoryAxis*>(c->axes(Qt::Horizontal).value(0));
    ASSERT_NE(eixo, nullptr);
    EXPECT_EQ(eixo->categories(), QStringList({"000", "010", "011", "012"}));

    tela.TecleF(Qt::Key_F2);
    EXPECT_TRUE(tela.legendaVisivel());
    EXPECT_EQ(tela.legenda()->rowCount(), 4);
    EXPECT_EQ(tela.legenda()->item(0, 2)->text(), "BRUNO FRENTISTA");
    EXPECT_EQ(tela.legenda()->item(0, 3)->text(), "2 (33,33%)");

    tela.TecleF(Qt::Key_F3);  // litres
    EXPECT_FALSE(tela.legendaVisivel());
    EXPECT_EQ(tela.rotuloTotal()->text(), "Volume total: 47,751");
    tela.TecleF(Qt::Key_F6);  // the pie
    ASSERT_TRUE(tela.pizza());
    EXPECT_FALSE(tela.grab().isNull());
    auto* torta = qobject_cast<QPieSeries*>(tela.grafico()->series().value(0));
    ASSERT_NE(torta, nullptr);
    QStringList fatias;
    for (QPieSlice* f : torta->slices()) fatias << f->label();
    ASSERT_EQ(fatias.size(), 4);
    EXPECT_TRUE(fatias[0].startsWith("000 (7,001) = ")) << fatias[0].toStdString();
    EXPECT_TRUE(fatias[2].startsWith("011 (20,250) = ")) << fatias[2].toStdString();
    EXPECT_EQ(tela.legenda()->item(0, 3)->text(), "20,250 (42,41%)");
    tela.close();
}

}  // namespace
