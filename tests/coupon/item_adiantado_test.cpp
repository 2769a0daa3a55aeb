// The write transaction started ahead for the next item: taken by the item's row, or by the
// closing's store, while it is fresh on the same attachment, never once stale or after a
// reconnection, and rolled back once its time is up.
#include "cupom_teste.h"

#include "data/consulta.h"
#include "data/transacao.h"

namespace {

class ItemAdiantado : public CupomTeste {
protected:
    void TearDown() override {
        // Nothing held past the test: the next one starts on a database of its own.
        relogio_.avance(LimiteTransacaoItemAdiantadaMs);
        LibereTransacaoItemVencida();
        CupomTeste::TearDown();
    }
    // The number of a transaction started and committed now.
    static int64_t transacaoDeAgora() {
        Transacao t(&BD().IB_ConnectionSERVER);
        EXPECT_TRUE(t.inicie());
        Consulta q(&BD().IB_ConnectionSERVER, &t);
        q.definaSQL(QStringLiteral("SELECT CURRENT_TRANSACTION AS T FROM RDB$DATABASE"));
        EXPECT_TRUE(q.abra());
        const int64_t n = q.campo(QStringLiteral("T")).inteiro64();
        q.feche();
        EXPECT_TRUE(t.confirme());
        return n;
    }
    // The transaction that wrote the open document's item n.
    static int64_t versaoDoItem(int n) {
        return linhasServidor(QStringLiteral("SELECT RDB$RECORD_VERSION FROM CUPOM_ITENS WHERE "
                                             "INDEXFIELD_CUPOM_MAIN = -3 AND NUMERO_ITEM = %1")
                                  .arg(n))
            .value(0)
            .toLongLong();
    }
    static RegCupomProduto itemAberto(uint16_t n) {
        RegCupomProduto r = item(n);
        r.grave<"INDEXFIELD_CUPOM_MAIN">(-3);
        return r;
    }
};

TEST_F(ItemAdiantado, TheNextItemTakesTheTransactionStartedAheadWhileItIsFreshOnTheSameAttachment) {
    struct Caso {
        const char* nome;
        std::function<void()> entre;  // what happens between the start ahead and the item
        bool tomada;
    };
    const std::vector<Caso> casos = {
        {"fresh", [] {}, true},
        {"just before its limit", [this] { relogio_.avance(LimiteTransacaoItemAdiantadaMs - 1); }, true},
        {"at its limit", [this] { relogio_.avance(LimiteTransacaoItemAdiantadaMs); }, false},
        {"after a reconnection",
         [] {
             ASSERT_TRUE(BD().IB_ConnectionSERVER.desconecte());
             ASSERT_TRUE(BD().IB_ConnectionSERVER.conecte());
         },
         false},
    };
    uint16_t n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++n;
        AdianteTransacaoItem();
        ASSERT_TRUE(TransacaoItemAdiantada());
        c.entre();
        const int64_t depois = transacaoDeAgora();
        const int antes = pausas;
        ASSERT_TRUE(frmVendas_Main_SaveCupomProdutos(itemAberto(n)));
        // Stored at the first attempt either way, and committed: read from another transaction.
        EXPECT_EQ(pausas, antes);
        const int64_t versao = versaoDoItem(n);
        ASSERT_GT(versao, 0);
        if (c.tomada) EXPECT_LT(versao, depois) << "written in a transaction started after the one ahead";
        else EXPECT_GT(versao, depois) << "written in the stale transaction";
        EXPECT_FALSE(TransacaoItemAdiantada());
    }
}

// At a new sale a second one waits for the opening's header, so that the first item starts no
// transaction either: the header takes its own while fresh on the same attachment, never the
// item's, and the item still finds the item's.
TEST_F(ItemAdiantado, TheOpeningsHeaderTakesTheOneStartedAheadForItAndLeavesTheItemsOne) {
    struct Caso {
        const char* nome;
        bool comAbertura;
        std::function<void()> entre;
        bool tomada;
    };
    const std::vector<Caso> casos = {
        {"at a new sale", true, [] {}, true},
        {"after an item only", false, [] {}, false},
        {"at its limit", true, [this] { relogio_.avance(LimiteTransacaoItemAdiantadaMs); }, false},
        {"after a reconnection", true,
         [] {
             ASSERT_TRUE(BD().IB_ConnectionSERVER.desconecte());
             ASSERT_TRUE(BD().IB_ConnectionSERVER.conecte());
         },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        AdianteTransacaoItem(c.comAbertura);
        EXPECT_EQ(TransacaoAberturaAdiantada(), c.comAbertura);
        c.entre();
        const int64_t depois = transacaoDeAgora();
        ASSERT_TRUE(OPN_RewriteCupom(buffer, cabecalho()));
        EXPECT_FALSE(TransacaoAberturaAdiantada());
        const int64_t versao =
            linhasServidor(QStringLiteral("SELECT RDB$RECORD_VERSION FROM CUPOM_MAIN WHERE INDEXFIELD = -3")).value(0).toLongLong();
        ASSERT_GT(versao, 0);
        if (c.tomada) EXPECT_LT(versao, depois) << "written in a transaction started after the one ahead";
        else EXPECT_GT(versao, depois) << "written in a stale transaction or in the item's";
        // The item's own is left for the item.
        const bool itemFresco = c.tomada || !c.comAbertura;
        if (itemFresco) EXPECT_TRUE(TransacaoItemAdiantada());
        ASSERT_TRUE(frmVendas_Main_SaveCupomProdutos(itemAberto(1)));
        if (itemFresco) EXPECT_LT(versaoDoItem(1), depois) << "the item started a transaction of its own";
        EXPECT_FALSE(TransacaoItemAdiantada());
        ASSERT_TRUE(OPN_DeleteCupom(&buffer));
    }
}

// A sale closed before another item is stored in it; a store that only finishes a row leaves it.
TEST_F(ItemAdiantado, TheSalesStoreTakesItWhenTheSaleIsClosedBeforeAnotherItem) {
    abraVenda();
    AdianteTransacaoItem();
    const int64_t depois = transacaoDeAgora();
    RegCupom reg;
    const int32_t chave = SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg);
    ASSERT_GT(chave, 0);
    EXPECT_FALSE(TransacaoItemAdiantada());
    const int64_t versao =
        linhas(QStringLiteral("SELECT RDB$RECORD_VERSION FROM CUPOM_MAIN WHERE INDEXFIELD = %1").arg(chave))
            .value(0)
            .toLongLong();
    ASSERT_GT(versao, 0);
    EXPECT_LT(versao, depois) << "stored in a transaction started after the one ahead";
    EXPECT_EQ(conte(QStringLiteral("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = %1").arg(chave)), 5);
}

TEST_F(ItemAdiantado, OneUnusedIsRolledBackOnceItsTimeIsUpAndNotBefore) {
    // Write transactions open on the engine for this attachment, read in a transaction of their
    // own (the monitoring tables hold still for the life of one).
    const auto abertas = [] {
        Transacao t(&BD().IB_ConnectionSERVER);
        t.SomenteLeitura = true;
        EXPECT_TRUE(t.inicie());
        Consulta q(&BD().IB_ConnectionSERVER, &t);
        q.definaSQL(QStringLiteral("SELECT COUNT(*) AS N FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = "
                                   "CURRENT_CONNECTION AND MON$READ_ONLY = 0"));
        EXPECT_TRUE(q.abra());
        const int n = q.campo(QStringLiteral("N")).inteiro();
        q.feche();
        t.confirme();
        return n;
    };
    // The item's alone, and with the next opening's header's at a new sale.
    for (const bool comAbertura : {false, true}) {
        SCOPED_TRACE(comAbertura ? "with the opening's" : "the item's alone");
        const int antes = abertas();
        AdianteTransacaoItem(comAbertura);
        relogio_.avance(LimiteTransacaoItemAdiantadaMs - 1);
        LibereTransacaoItemVencida();
        EXPECT_TRUE(TransacaoItemAdiantada());
        EXPECT_EQ(TransacaoAberturaAdiantada(), comAbertura);
        EXPECT_EQ(abertas(), antes + (comAbertura ? 2 : 1));
        relogio_.avance(1);
        LibereTransacaoItemVencida();
        EXPECT_FALSE(TransacaoItemAdiantada());
        EXPECT_FALSE(TransacaoAberturaAdiantada());
        EXPECT_EQ(abertas(), antes);
    }
}

}  // namespace
