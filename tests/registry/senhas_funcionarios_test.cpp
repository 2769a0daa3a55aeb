// Employee passwords: the older forms others write are still accepted, and a right one is stored
// again salted and slow beside the employee file, replacing the older form.
#include "funcionarios_fixture.h"

#include "common/arquivos.h"
#include "common/trava_rede.h"
#include "common/verificacao_constantes.h"

#include <future>
#include <thread>

namespace {

constexpr int RapidoSenhas = 1000;  // iterations for entries the fixtures write

class SenhasFuncionarios : public EstacaoFuncionarios {
protected:
    SenhasFuncionarios() {
        funcionarios({
            {4, 10, "JOAO", TipoUsuarioSistema, false, 40, codigoSenha("1234")},
            {6, 11, "MARIA", TipoUsuarioSistema, false, 60,
             ReturnHashSenha("ABC9", QChar(ConstantesVerificacao::SenhaFuncionarioIgnorado),
                             ConstantesVerificacao::SenhaFuncionarioDivisor)},
            {8, 12, "PEDRO", TipoUsuarioSistema, false, 80},
        });
    }
    QString senhaGuardada(int32_t indice) {
        RegFuncionario r;
        return ReturnFuncionario_ByIndex(r, indice) ? r.leia<"SENHA">() : QStringLiteral("?");
    }
};

}  // namespace

TEST(SenhaProtegida, SaltedAndCheckedOnlyByTheRightPassword) {
    const SenhaProtegida a = ProtejaSenha("1234", RapidoSenhas);
    const SenhaProtegida b = ProtejaSenha("1234", RapidoSenhas);
    ASSERT_FALSE(a.vazia());
    EXPECT_EQ(a.sal.size(), TamanhoSalSenha);
    EXPECT_NE(a.sal, b.sal);
    EXPECT_NE(a.resumo, b.resumo);
    EXPECT_TRUE(SenhaConfere(a, "1234"));
    EXPECT_FALSE(SenhaConfere(a, "12345"));
    EXPECT_FALSE(SenhaConfere(a, ""));
    EXPECT_FALSE(SenhaConfere(SenhaProtegida(), "1234"));
    EXPECT_TRUE(ProtejaSenha("").vazia());
}

TEST(SenhaProtegida, OlderFormsByCodeOrDigest) {
    EXPECT_TRUE(SenhaConfereFormaAntiga(codigoSenha("1234") + "  ", "1234"));
    EXPECT_TRUE(SenhaConfereFormaAntiga(ReturnHashSenha("1234", QChar(ConstantesVerificacao::SenhaFuncionarioIgnorado),
                                                        ConstantesVerificacao::SenhaFuncionarioDivisor),
                                        "1234"));
    EXPECT_FALSE(SenhaConfereFormaAntiga(codigoSenha("1234"), "4321"));
    // The stored code itself is no password.
    EXPECT_FALSE(SenhaConfereFormaAntiga(codigoSenha("1234"), codigoSenha("1234")));
    EXPECT_FALSE(SenhaConfereFormaAntiga("", ""));
}

TEST_F(SenhasFuncionarios, RightPasswordInTheOlderFormIsStoredAgainProtected) {
    EXPECT_FALSE(ConfiraSenhaFuncionario(4, "4321"));
    EXPECT_EQ(senhaGuardada(4), codigoSenha("1234"));
    EXPECT_TRUE(ConfiraSenhaFuncionario(4, "1234"));
    EXPECT_EQ(senhaGuardada(4), "");
    RegFuncionario joao;
    ASSERT_TRUE(ReturnFuncionario_ByIndex(joao, 4));
    SenhaProtegida protegida;
    ASSERT_TRUE(LeiaSenhaProtegidaFuncionario(joao, protegida));
    EXPECT_EQ(protegida.iteracoes, IteracoesSenhaProtegida());
    EXPECT_TRUE(ConfiraSenhaFuncionario(4, "1234"));
    EXPECT_FALSE(ConfiraSenhaFuncionario(4, "4321"));
    EXPECT_FALSE(ConfiraSenhaFuncionario(4, codigoSenha("1234")));
    // The other employees' records are as they were.
    EXPECT_NE(senhaGuardada(6), "");
    EXPECT_EQ(bytes("DATA/FUNCIONARIOS.DAT").size(), 3 * 96);
}

TEST_F(SenhasFuncionarios, DigestFormIsAcceptedToo) {
    EXPECT_TRUE(ConfiraSenhaFuncionario(6, "ABC9"));
    EXPECT_EQ(senhaGuardada(6), "");
}

TEST_F(SenhasFuncionarios, PasswordSetAtTheTill) {
    EXPECT_FALSE(ConfiraSenhaFuncionario(8, "777"));  // none yet
    ASSERT_TRUE(GraveSenhaProtegidaFuncionario(registroDe({8, 12, "PEDRO", 0, false, 80}),
                                               ProtejaSenha("777", RapidoSenhas)));
    EXPECT_TRUE(ConfiraSenhaFuncionario(8, "777"));
    ASSERT_TRUE(GraveSenhaProtegidaFuncionario(registroDe({8, 12, "PEDRO", 0, false, 80}),
                                               ProtejaSenha("888", RapidoSenhas)));
    EXPECT_FALSE(ConfiraSenhaFuncionario(8, "777"));
    EXPECT_TRUE(ConfiraSenhaFuncionario(8, "888"));
    EXPECT_EQ(bytes("DATA/FUNCIONARIOS_SENHAS.DAT").size(), RegSenhaFuncionario::Tamanho);
}

TEST_F(SenhasFuncionarios, ANewPasswordFromTheBackOfficeTakesOver) {
    ASSERT_TRUE(GraveSenhaProtegidaFuncionario(registroDe({4, 10, "JOAO", 0, false, 40, codigoSenha("1234")}),
                                               ProtejaSenha("1234", RapidoSenhas)));
    EXPECT_EQ(senhaGuardada(4), "");
    funcionarios({{4, 10, "JOAO", TipoUsuarioSistema, false, 40, codigoSenha("5555")}});
    EXPECT_FALSE(ConfiraSenhaFuncionario(4, "1234"));
    EXPECT_TRUE(ConfiraSenhaFuncionario(4, "5555"));
}

TEST_F(SenhasFuncionarios, AnIndexGivenToSomeoneElseDoesNotInheritTheEntry) {
    ASSERT_TRUE(GraveSenhaProtegidaFuncionario(registroDe({8, 12, "PEDRO", 0, false, 80}),
                                               ProtejaSenha("777", RapidoSenhas)));
    funcionarios({{8, 99, "OUTRO", TipoUsuarioSistema, false, 990}});
    EXPECT_FALSE(ConfiraSenhaFuncionario(8, "777"));
}

TEST_F(SenhasFuncionarios, WithAnotherTillStoringNothingIsLostAndTheOlderFormStays) {
    // Another till holds the lock for the whole wait, which takes no time here.
    std::promise<void> presa, solte;
    std::thread outraEstacao([&] {
        TravaArquivoControle trava("FUNCSENHA");
        presa.set_value();
        solte.get_future().wait();
    });
    presa.get_future().wait();
    int pausas = 0;
    instalePausaEntreTentativas([&](int) { ++pausas; });
    EXPECT_TRUE(ConfiraSenhaFuncionario(4, "1234"));  // right, though not stored again now
    instalePausaEntreTentativas(nullptr);
    solte.set_value();
    outraEstacao.join();
    EXPECT_GT(pausas, 0);
    EXPECT_EQ(senhaGuardada(4), codigoSenha("1234"));
}
