#include "contas_teste.h"

#include "common/relogio.h"
#include "food/producao/ordens_producao.h"
#include "support/operador_roteirizado.h"

namespace {

class OrdensProducao : public ContasTeste {
protected:
    OrdensProducao() : relogio_(QDateTime(QDate(2026, 3, 5), QTime(21, 0, 0))) {}
    void SetUp() override {
        ContasTeste::SetUp();
        instaleRelogio(&relogio_);
        for (const char* tabela : {"CONTREQCOZ", "CONTREQCOZ_STCOM"})
            RodeNoServidorTeste(QStringLiteral("delete from %1").arg(QLatin1String(tabela)));
    }
    void TearDown() override {
        instaleRelogio(nullptr);
        ContasTeste::TearDown();
    }
    // An order of table 12: its items 1 and 2 pending, 3 cancelled.
    TComanda& pedido(ProducaoComandas& p, uint8_t origem = 0) {
        TComanda& c = p.Comandas.AdicioneComanda(1, 12, {}, origem, Valor(), Valor::deInteiro(100), 0, ReturnSegundosAgora());
        for (int n = 1; n <= 3; ++n) {
            TItemComanda i;
            i.IndexField = 1;
            i.NumeroItem = n;
            i.Status = n == 3 ? 9 : 0;
            p.Comandas.AdicioneItem(&c, i);
        }
        return c;
    }
    static QString statusBanco() {
        return LinhasDoServidorTeste(QStringLiteral("select STATUS_PRODUCAO from DOCAUX_ITENS where INDEXFIELD = 1 order by "
                                                    "NUMERO_ITEM"))
            .join(u',');
    }
    RelogioFixo relogio_;
};

TEST_F(OrdensProducao, TheStateOfAnOrderFollowsItsItems) {
    const struct {
        QList<QPair<int, int>> itens;  // status (0 normal), production status
        int estado;
    } casos[] = {
        {{}, 0},
        {{{0, 0}, {0, 0}}, 0},
        {{{0, 0}, {0, 0}, {9, 0}}, 0},
        {{{0, 2}, {0, 0}, {9, 0}}, 1},
        {{{0, 1}, {0, 2}}, 1},
        {{{0, 2}, {0, 2}, {9, 0}}, 2},
        {{{0, 9}, {9, 0}}, 9},
        {{{9, 0}, {9, 0}}, 10},
    };
    for (const auto& c : casos) {
        TComanda comanda;
        for (const auto& [status, producao] : c.itens) {
            TItemComanda i;
            i.Status = status;
            i.StatusProducao = producao;
            comanda.Itens << i;
        }
        EXPECT_EQ(CalculeEstadoComanda(comanda), c.estado) << c.itens.size();
    }
    EXPECT_EQ((QList<int>{ProximoStatus(0), ProximoStatus(1), ProximoStatus(2), ProximoStatus(10)}), (QList<int>{1, 2, 9, 9}));
}

// Item by item: one done is in production; the second done finishes the order, which closes at
// once, its items stored closed and its kitchen stamp set.
TEST_F(OrdensProducao, TheLastItemDoneClosesTheOrder) {
    grave(Conta{1, "05/03/2026 20:00:00", "12"});
    for (int n = 1; n <= 3; ++n) grave(Item{1, n, "PIZZA", "1", "10", n == 3 ? "9" : "0"});
    RodeNoServidorTeste(QStringLiteral("update DOCAUX_ITENS set FOOD_DATAHORA_IMPCOZ = 999 where INDEXFIELD = 1"));
    ProducaoComandas p;
    TComanda& c = pedido(p);
    ASSERT_TRUE(p.AvanceStatusComanda(c, 1, false));
    ASSERT_TRUE(p.AvanceStatusComanda(c, 1, false));
    EXPECT_EQ(c.Estado, 1);
    EXPECT_EQ(statusBanco(), QStringLiteral("2,0,0"));
    ASSERT_TRUE(p.AvanceStatusComanda(c, 2, false));
    ASSERT_TRUE(p.AvanceStatusComanda(c, 2, false));
    EXPECT_TRUE(c.Excluir);
    EXPECT_EQ(statusBanco(), QStringLiteral("9,9,9"));
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select distinct FOOD_DATAHORA_IMPCOZ from DOCAUX_ITENS")),
              QStringList{QString::number(DataHoraToSegundos(QStringLiteral("05/03/2026"), QStringLiteral("21:00:00")).parteInteira())});
    p.ExcluaComandasFinalizadas();
    EXPECT_EQ(p.Comandas.quantidade(), 0);
}

// The whole order: in production, finished (still shown), closed; a coupon's order row becomes 9.
TEST_F(OrdensProducao, ThreeTouchesOnTheOrderCloseIt) {
    ASSERT_TRUE(RegistreStatusComanda(1, 0));
    ProducaoComandas p;
    TComanda& c = pedido(p, 1);
    ASSERT_TRUE(p.AvanceStatusComanda(c, 0, true));
    EXPECT_EQ(c.Estado, 1);
    ASSERT_TRUE(p.AvanceStatusComanda(c, 0, true));
    EXPECT_EQ(c.Estado, 2);
    EXPECT_FALSE(c.Excluir);
    ASSERT_TRUE(p.AvanceStatusComanda(c, 0, true));
    EXPECT_TRUE(c.Excluir);
    EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select STATUS from CONTREQCOZ_STCOM where INDEXFIELD = 1")), QStringLiteral("9"));
    EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select ULT_INDEXFIELD from CONTREQCOZ")), QStringLiteral("1"));
}

// A store the database refuses is told, and the screen keeps the statuses the database has.
TEST_F(OrdensProducao, ARefusedStoreChangesNothing) {
    grave(Conta{1, "05/03/2026 20:00:00", "12"});
    for (int n = 1; n <= 3; ++n) grave(Item{1, n, "PIZZA", "1", "10", n == 3 ? "9" : "0"});
    RodeNoServidorTeste(QStringLiteral("create exception E_PRODUCAO_TESTE 'recusada'"));
    RodeNoServidorTeste(QStringLiteral("create trigger T_PRODUCAO_TESTE for DOCAUX_ITENS before update as begin "
                                       "if (new.NUMERO_ITEM = 2) then exception E_PRODUCAO_TESTE; end"));
    ProducaoComandas p;
    TComanda& c = pedido(p);
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    EXPECT_FALSE(p.AvanceStatusComanda(c, 0, true));
    RodeNoServidorTeste(QStringLiteral("drop trigger T_PRODUCAO_TESTE"));
    RodeNoServidorTeste(QStringLiteral("drop exception E_PRODUCAO_TESTE"));
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Erro SQL no comando UPDATE na tabela DOCAUX_ITENS"));
    EXPECT_EQ(statusBanco(), QStringLiteral("0,0,0"));
    EXPECT_EQ(c.Itens[0].StatusProducao, 0);
    EXPECT_EQ(c.Itens[1].StatusProducao, 0);
    EXPECT_EQ(CalculeEstadoComanda(c), 0);
}

}  // namespace
