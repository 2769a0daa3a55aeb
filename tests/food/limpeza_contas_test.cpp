#include "contas_teste.h"

#include "common/relogio.h"
#include "data/transacao.h"
#include "food/limpeza_contas.h"

namespace {

// The clock at 21:00 of 05/03/2026: 30 days before is 03/02/2026 at 21:00.
class LimpezaContas : public ContasTeste {
protected:
    LimpezaContas() : relogio_(QDateTime(QDate(2026, 3, 5), QTime(21, 0, 0))) {}
    void SetUp() override {
        ContasTeste::SetUp();
        instaleRelogio(&relogio_);
        RodeNoServidorTeste(QStringLiteral("delete from DOCAUX_PGTO"));
    }
    void TearDown() override {
        instaleRelogio(nullptr);
        ContasTeste::TearDown();
    }
    static QStringList contas() { return LinhasDoServidorTeste(QStringLiteral("select INDEXFIELD from DOCAUX_MAIN order by 1")); }
    static int fechamento(const char* data) {
        return int(DataHoraToSegundos(QString::fromLatin1(data), QStringLiteral("12:00:00")).parteInteira());
    }
    RelogioFixo relogio_;
};

// Age counts from the opening; only finished accounts go, with their items.
TEST_F(LimpezaContas, FinishedAccountsOpenedMoreThanThirtyDaysAgoGo) {
    grave(Conta{1, "03/02/2026 20:59:59", "01", "10", 0, fechamento("04/03/2026")});  // closed yesterday
    grave(Conta{2, "05/02/2026 10:00:00", "02", "10", 0, fechamento("06/02/2026")});  // opened 29 days ago
    grave(Conta{3, "01/01/2026 10:00:00", "03", "10"});                              // still open
    grave(Conta{4, "01/01/2026 10:00:00", "04", "10", 8});                           // merged
    grave(Conta{5, "03/02/2026 21:00:01", "05", "10", 9});                           // not yet 30 days
    grave(Item{1, 1, "SUCO", "1", "5"});
    grave(Item{3, 1, "SUCO", "1", "5"});
    GARBAGECOLLECTOR_DOCAUX();
    EXPECT_EQ(contas(), (QStringList{"2", "3", "5"}));
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select INDEXFIELD from DOCAUX_ITENS")), QStringList{"3"});
}

// More than a pass's worth: every pass takes its share until none is left.
TEST_F(LimpezaContas, ManyAccountsGoInSeveralPasses) {
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        ASSERT_TRUE(t->inicie());
        q->definaSQL(QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, DATAHORA_ABERTURA, STATUS, DAV_DESTINO, CHECKSUM) "
                                    "values (:INDEXFIELD, '0', 1, 8, 0, 0)"));
        for (int i = 1; i <= 1200; ++i) {
            q->parametro(QStringLiteral("INDEXFIELD"), 1000 + i);
            ASSERT_TRUE(q->execute());
        }
        ASSERT_TRUE(t->confirme());
    }
    grave(Conta{1, "01/01/2026 10:00:00", "03", "10"});
    ASSERT_EQ(contas().size(), 1201);
    GARBAGECOLLECTOR_DOCAUX();
    EXPECT_EQ(contas(), QStringList{"1"});
}

// A deletion that keeps failing ends the clean-up instead of selecting the same accounts forever;
// its transaction leaves the accounts whole.
TEST_F(LimpezaContas, AFailedDeletionEndsTheCleanUp) {
    grave(Conta{1, "01/01/2026 10:00:00", "01", "10", 8});
    grave(Conta{2, "01/01/2026 10:00:00", "02", "10", 8});
    grave(Item{1, 1, "SUCO", "1", "5"});
    RodeNoServidorTeste(QStringLiteral("create exception E_LIMPEZA_TESTE 'recusada'"));
    RodeNoServidorTeste(QStringLiteral("create trigger T_LIMPEZA_TESTE for DOCAUX_MAIN before delete as begin "
                                       "if (old.INDEXFIELD = 2) then exception E_LIMPEZA_TESTE; end"));
    GARBAGECOLLECTOR_DOCAUX();
    EXPECT_EQ(contas(), (QStringList{"1", "2"}));
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select INDEXFIELD from DOCAUX_ITENS")), QStringList{"1"});
    RodeNoServidorTeste(QStringLiteral("drop trigger T_LIMPEZA_TESTE"));
    RodeNoServidorTeste(QStringLiteral("drop exception E_LIMPEZA_TESTE"));
}

TEST_F(LimpezaContas, TheAccountsACouponSettled) {
    grave(Conta{1, "05/03/2026 20:00:00", "01", "10", 9, 0, 1, 77});
    grave(Conta{2, "05/03/2026 20:00:00", "02", "10", 9, 0, 3, 78});
    grave(Conta{3, "05/03/2026 20:00:00", "03", "10", 9, 0, 1, 77});
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    ASSERT_TRUE(ContasDoCupom(77, *q));
    QStringList chaves;
    for (; !q->eof(); q->proximo()) chaves << q->campo(QStringLiteral("INDEXFIELD")).texto();
    EXPECT_EQ(chaves, (QStringList{"1", "3"}));
    ASSERT_TRUE(ContasDoCupom(78, *q));
    EXPECT_EQ(q->campo(QStringLiteral("FOOD_QDE_PESSOAS")).inteiro(), 3);
    EXPECT_FALSE(ContasDoCupom(79, *q));
}

}  // namespace
