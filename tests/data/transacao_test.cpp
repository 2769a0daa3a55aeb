#include "banco_temporario.h"

#include "data/transacao.h"

#include <gtest/gtest.h>

// Metadata changes fail when they are committed; after the rollback that follows, the caller must
// still be able to tell the operator why.
TEST(Transacao, RollbackAfterAFailedCommitKeepsTheReason) {
    BancoTemporario banco;
    banco.rode({"CREATE TABLE T (ID INTEGER)", "INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (1)"});
    Transacao t(&banco.conexao);
    Consulta q(&banco.conexao, &t);
    q.definaSQL("CREATE UNIQUE INDEX T_ID ON T (ID)");
    ASSERT_TRUE(t.inicie());
    ASSERT_TRUE(q.execute());
    ASSERT_FALSE(t.confirme());
    EXPECT_TRUE(t.desfaca());
    EXPECT_TRUE(t.erro().texto().contains("T_ID")) << t.erro().texto().toStdString();
}

// A connection's default transaction commits after each statement, but not inside a unit the
// caller started: there the caller's commit or rollback decides.
TEST(Transacao, ExplicitStartOnTheDefaultTransactionHoldsTheAutomaticCommit) {
    const struct {
        const char* fim;
        bool confirma;
        int linhas;
    } casos[] = {{"rollback", false, 0}, {"commit", true, 1}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.fim);
        BancoTemporario banco;
        banco.rode({"CREATE TABLE T (ID INTEGER)"});
        Transacao& padrao = banco.conexao.transacaoPadrao();
        ASSERT_TRUE(padrao.AutoCommit);
        Consulta q(&banco.conexao);  // runs on the default transaction
        ASSERT_TRUE(padrao.inicie());
        q.definaSQL("INSERT INTO T VALUES (1)");
        ASSERT_TRUE(q.execute());
        ASSERT_TRUE(caso.confirma ? padrao.confirme() : padrao.desfaca());
        Conexao outra;
        outra.BancoDados = banco.arquivo();
        ASSERT_TRUE(outra.conecte());
        Consulta c(&outra);
        c.definaSQL("SELECT COUNT(*) AS N FROM T");
        ASSERT_TRUE(c.abra());
        EXPECT_EQ(c.campo("N").inteiro(), caso.linhas);
        // Outside the unit each statement is committed by itself again.
        q.definaSQL("INSERT INTO T VALUES (2)");
        ASSERT_TRUE(q.execute());
        c.feche();
        ASSERT_TRUE(c.abra());
        EXPECT_EQ(c.campo("N").inteiro(), caso.linhas + 1);
    }
}

// A read-only transaction reads and takes generator values, and refuses to change rows.
TEST(Transacao, SomenteLeituraLeETomaGeradorMasNaoGrava) {
    BancoTemporario banco;
    banco.rode({"CREATE TABLE T (ID INTEGER)", "INSERT INTO T VALUES (1)", "CREATE GENERATOR G"});
    Transacao t(&banco.conexao);
    t.SomenteLeitura = true;
    Consulta q(&banco.conexao, &t);
    q.definaSQL("SELECT COUNT(*) AS N, GEN_ID(G, 1) AS V FROM T");
    ASSERT_TRUE(q.abra());
    EXPECT_EQ(q.campo("N").inteiro(), 1);
    EXPECT_EQ(q.campo("V").inteiro(), 1);
    q.definaSQL("INSERT INTO T VALUES (2)");
    EXPECT_FALSE(q.execute());
    EXPECT_TRUE(t.desfaca());
}

// The connection's shared read transaction stays the same one between reads, yet each read sees
// what another connection (another till) committed before it; a reconnection ends it and the
// next read starts it again. Nothing is written through it.
TEST(Transacao, TheSharedReadTransactionSeesEachCommitOfAnotherTill) {
    BancoTemporario banco;
    banco.rode({"CREATE TABLE T (ID INTEGER)"});
    Conexao outra;
    outra.BancoDados = banco.arquivo();
    ASSERT_TRUE(outra.conecte());
    Consulta insercao(&outra);
    insercao.definaSQL("INSERT INTO T VALUES (1)");
    Transacao& leitura = banco.conexao.transacaoLeitura();
    EXPECT_EQ(&leitura, &banco.conexao.transacaoLeitura());
    const auto leia = [&](int64_t& transacao) {
        Consulta q(&banco.conexao, &leitura);
        q.definaSQL("SELECT COUNT(*) AS N, CURRENT_TRANSACTION AS TX FROM T");
        if (!q.abra()) return int64_t(-1);
        transacao = q.campo("TX").inteiro();
        return int64_t(q.campo("N").inteiro());
    };
    int64_t primeira = 0, tx = 0;
    EXPECT_EQ(leia(primeira), 0);
    for (int n = 1; n <= 2; ++n) {
        ASSERT_TRUE(insercao.execute());
        EXPECT_EQ(leia(tx), n);
        EXPECT_EQ(tx, primeira);
    }
    ASSERT_TRUE(banco.conexao.desconecte());
    ASSERT_TRUE(banco.conexao.conecte());
    ASSERT_TRUE(insercao.execute());
    EXPECT_EQ(leia(tx), 3);
    EXPECT_NE(tx, primeira);
    Consulta escrita(&banco.conexao, &leitura);
    escrita.definaSQL("INSERT INTO T VALUES (2)");
    EXPECT_FALSE(escrita.execute());
    EXPECT_EQ(leia(tx), 3);
}

// A read-only transaction of its own, started by its first read, runs in the connection's shared
// read transaction (one started and ended per read costs the next commit a second page write);
// one started explicitly keeps a transaction of its own.
TEST(Transacao, AReadOnlyTransactionReadsInTheSharedOneUnlessStartedExplicitly) {
    BancoTemporario banco;
    const auto transacaoDe = [&](Transacao& t) {
        Consulta q(&banco.conexao, &t);
        q.definaSQL("SELECT CURRENT_TRANSACTION AS TX FROM RDB$DATABASE");
        return q.abra() ? q.campo("TX").inteiro() : int64_t(-1);
    };
    const int64_t compartilhada = transacaoDe(banco.conexao.transacaoLeitura());
    ASSERT_GT(compartilhada, 0);
    for (int vez = 0; vez < 2; ++vez) {
        Transacao t(&banco.conexao);
        t.SomenteLeitura = true;
        EXPECT_EQ(transacaoDe(t), compartilhada);
        EXPECT_TRUE(t.confirme());
    }
    Transacao propria(&banco.conexao);
    propria.SomenteLeitura = true;
    ASSERT_TRUE(propria.inicie());
    EXPECT_NE(transacaoDe(propria), compartilhada);
    EXPECT_TRUE(propria.confirme());
    EXPECT_EQ(transacaoDe(banco.conexao.transacaoLeitura()), compartilhada) << "the shared one stays open";
}
