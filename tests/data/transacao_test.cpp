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
