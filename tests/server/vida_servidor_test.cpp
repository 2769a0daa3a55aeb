// The PDV server's sign of life in the database, as a till reads it: held while the server runs
// (across its moves between the two rows), free once it lets go, and nothing to judge by for a
// server that never held it.
#include "common/estado.h"
#include "server/links/vida_servidor.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"

#include <gtest/gtest.h>

namespace {

class VidaServidor : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        estacao_ = new EstacaoTemporaria;
        CrieBancosEstacaoTeste(estacao_->pasta());
    }
    static void TearDownTestSuite() {
        TBD::libere();
        delete estacao_;
        estacao_ = nullptr;
    }
    static EstacaoTemporaria* estacao_;
};
EstacaoTemporaria* VidaServidor::estacao_ = nullptr;

TEST_F(VidaServidor, HeldWhileTheServerRunsFreeOnceItLetsGo) {
    EXPECT_EQ(ConsulteVidaServidorPDV(QStringLiteral("SRVNUNCA")), SinalServidorPDV::Desconhecido);

    VidaServidorPDV vida;
    ASSERT_TRUE(vida.inicie(QStringLiteral("srv01"))) << vida.erro().toStdString();
    EXPECT_TRUE(vida.ativa());
    // The name as the registry files it: any case, blanks around.
    EXPECT_EQ(ConsulteVidaServidorPDV(QStringLiteral(" SRV01 ")), SinalServidorPDV::Vivo);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(vida.renove()) << vida.erro().toStdString();
        EXPECT_EQ(ConsulteVidaServidorPDV(QStringLiteral("SRV01")), SinalServidorPDV::Vivo) << i;
    }
    // Asking changes nothing: still held, and the rows keep the server's value.
    EXPECT_EQ(ConsulteVidaServidorPDV(QStringLiteral("SRV01")), SinalServidorPDV::Vivo);
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral(
                  "select CHAVE from REGS where SESSAO = 'SERVIDOR PDV' and USUARIO = 'SRV01' order by CHAVE")),
              QStringList({QStringLiteral("VIDA 1"), QStringLiteral("VIDA 2")}));
    // Another server's name is not this one's.
    EXPECT_EQ(ConsulteVidaServidorPDV(QStringLiteral("SRV02")), SinalServidorPDV::Desconhecido);

    vida.encerre();
    EXPECT_EQ(ConsulteVidaServidorPDV(QStringLiteral("SRV01")), SinalServidorPDV::Parado);

    // Started again, it holds again.
    ASSERT_TRUE(vida.inicie(QStringLiteral("SRV01")));
    EXPECT_EQ(ConsulteVidaServidorPDV(QStringLiteral("SRV01")), SinalServidorPDV::Vivo);
}

TEST_F(VidaServidor, ASecondServerOfTheSameNameCannotTakeTheHold) {
    VidaServidorPDV primeiro, segundo;
    ASSERT_TRUE(primeiro.inicie(QStringLiteral("SRV03")));
    EXPECT_FALSE(segundo.inicie(QStringLiteral("SRV03")));
    EXPECT_FALSE(segundo.ativa());
    // Its failed try let nothing go.
    EXPECT_EQ(ConsulteVidaServidorPDV(QStringLiteral("SRV03")), SinalServidorPDV::Vivo);
}

}  // namespace
