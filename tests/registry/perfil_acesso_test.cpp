// Access profiles and the access check: the flags text, the option texts, the lines the check
// leaves in the log of every open register and what the operator is told.
#include "funcionarios_fixture.h"

namespace {

const QString SemPerfil = QStringLiteral(
    "Configurações de acesso do \"perfil do usuário\" NÃO definidas no software gerencial! Entre "
    "em contato com o RESPONSÁVEL solicitando este procedimento!");
const QString NaoAutorizado = QStringLiteral(
    "ACESSO NÃO AUTORIZADO A ESTA OPÇÃO!\rPara habilitar, peça ao RESPONSÁVEL liberação no seu "
    "\"perfil de usuário\" do sistema gerencial.");

class PerfilAcesso : public EstacaoFuncionarios {
protected:
    PerfilAcesso() {
        funcionarios({
            {4, 10, "JOAO"},
            {6, 11, "MARIA", TipoUsuarioSistema, false, 61},
            {8, 12, "PEDRO", TipoUsuarioSistema, true, 81},
            {9, 13, "SEM PERFIL"},
        });
        perfis({perfilDe(4, flagsCom({}), 12345678909), perfilDe(6, flagsCom({9, 12, 39})),
                perfilDe(8, flagsCom({}), 98765432100)});
    }
};

}  // namespace

TEST_F(PerfilAcesso, AllZeroProfileAllowsAndLogsInEveryOpenRegister) {
    EXPECT_TRUE(VerifiqueAcessoFuncionario(1, 4));
    const QStringList esperado = {"*** ACESSO AUTORIZADO ***",
                                  "Usuário(a) JOAO acessou: ABERTURA DE CAIXA.", " "};
    EXPECT_EQ(logCaixa(1), esperado);
    EXPECT_EQ(logCaixa(2), esperado);
    EXPECT_TRUE(operador_.formas().isEmpty());
}

TEST_F(PerfilAcesso, RefusedOptionIsLoggedThenExplained) {
    mensagem();
    EXPECT_FALSE(VerifiqueAcessoFuncionario(9, 6));
    EXPECT_EQ(logCaixa(1), QStringList({"*** ACESSO NEGADO ***",
                                        "Usuário(a) MARIA tentou acessar: LANÇAMENTO DE SANGRIAS.", " "}));
    EXPECT_EQ(titulos_, QStringList{"ATENÇÃO"});
    EXPECT_EQ(mensagens_, QStringList{NaoAutorizado});
}

TEST_F(PerfilAcesso, OptionWithoutTextIsDecidedByItsFlag) {
    mensagem();
    EXPECT_FALSE(VerifiqueAcessoFuncionario(12, 6));
    EXPECT_EQ(logCaixa(1).value(1),
              QStringLiteral("Usuário(a) MARIA tentou acessar: OPÇÃO DE ACESSO DESCONHECIDA (12)."));
    EXPECT_TRUE(VerifiqueAcessoFuncionario(12, 4));
}

TEST_F(PerfilAcesso, EmployeeWithoutProfileIsRefused) {
    mensagem();
    EXPECT_FALSE(VerifiqueAcessoFuncionario(2, 9));
    EXPECT_EQ(mensagens_, QStringList{SemPerfil});
    EXPECT_EQ(logCaixa(2),
              QStringList({"*** ACESSO NEGADO - USUÁRIO SEM DEFINIÇÃO DE ACESSO NO GERENCIAL ***",
                           "Usuário(a) SEM PERFIL tentou acessar: FECHAMENTO DE CAIXA.", " "}));
}

TEST_F(PerfilAcesso, DeletedEmployeeHasNoRights) {
    mensagem();
    EXPECT_FALSE(VerifiqueAcessoFuncionario(1, 8));
    EXPECT_EQ(logCaixa(1), QStringList({"*** ACESSO NEGADO ***",
                                        "Usuário(a) PEDRO tentou acessar: ABERTURA DE CAIXA.", " "}));
    EXPECT_EQ(mensagens_.size(), 1);
}

TEST_F(PerfilAcesso, MissingOrTruncatedFilesGiveTheirMessagesAndRefuse) {
    operador_.responda(mrOk);
    QFile::remove(ArquivoFuncionarios());
    EXPECT_FALSE(VerifiqueAcessoFuncionario(1, 4));
    ASSERT_EQ(operador_.pedidos().size(), 1);
    EXPECT_EQ(operador_.pedidos()[0].tipo, TipoPedido::Erro);
    EXPECT_EQ(operador_.pedidos()[0].texto,
              "Erro ao abrir informações cadastrais do usuário passado como parâmetro!");
    EXPECT_TRUE(logCaixa(1).isEmpty());

    funcionarios({{4, 10, "JOAO"}});
    estacao_.escreva("DATA/W6169122.DAT", bytes("DATA/W6169122.DAT").left(30));
    mensagem();
    EXPECT_FALSE(VerifiqueAcessoFuncionario(1, 4));
    EXPECT_EQ(mensagens_, QStringList{SemPerfil});
    QFile::remove(ArquivoPerfisAcesso());
    mensagem();
    EXPECT_FALSE(VerifiqueAcessoFuncionario(1, 4));
    EXPECT_EQ(mensagens_.size(), 2);
}

TEST_F(PerfilAcesso, FlagsGroupKeepsItsLeadingZeros) {
    RegPerfilAcessoFuncionario p;
    p.grave<"INDEXFIELD">(4);
    p.grave<"FLAGS">(Valor::deInteiro(1), 0);  // thirteen zeros and a one
    perfis({p});
    EXPECT_EQ(FlagsPerfilAcesso(p).left(14), "00000000000001");
    EXPECT_TRUE(VerifiqueAcessoFuncionario(1, 4));
    mensagem();
    EXPECT_FALSE(VerifiqueAcessoFuncionario(14, 4));
}

// A short or missing field from the import grants none of the options it does not cover: each
// is refused, with a "1" or, where a "1" is the grant, a "0".
TEST_F(PerfilAcesso, ShortFlagsFromTheImportRefuseWhatTheyDoNotCover) {
    for (const QString& curto : {QStringLiteral("0001"), QString()}) {
        RegPerfilAcessoFuncionario p;
        DefinaFlagsPerfilAcesso(p, curto);
        const QString flags = FlagsPerfilAcesso(p);
        EXPECT_EQ(flags.left(curto.size()), curto);
        for (int posicao = curto.size() + 1; posicao <= QuantidadeOpcoesAcesso; ++posicao)
            EXPECT_FALSE(PosicaoPerfilPermite(flags, posicao)) << posicao;
        EXPECT_EQ(flags.mid(38, 2), "00");
        EXPECT_EQ(flags.mid(44, 1), "0");
        EXPECT_EQ(flags.mid(45), QString(25, u'1'));
    }
}

// A character that is not a digit refuses its option, as a short field does; the group's other
// flags keep theirs.
TEST_F(PerfilAcesso, ACharacterThatIsNoDigitKeepsTheGroupsOtherFlags) {
    const struct {
        QString escrito, guardado;
    } casos[] = {
        {"1 1", "111"}, {"1X0", "110"}, {"0.1", "011"}, {",11", "111"}, {"111", "111"},
    };
    for (const auto& c : casos) {
        RegPerfilAcessoFuncionario p;
        const QString flags = c.escrito + QString(11, u'1') + QString(56, u'0');
        DefinaFlagsPerfilAcesso(p, flags);
        EXPECT_EQ(FlagsPerfilAcesso(p), c.guardado + QString(11, u'1') + QString(56, u'0')) << c.escrito.toStdString();
        EXPECT_FALSE(PosicaoPerfilPermite(FlagsPerfilAcesso(p), 14)) << c.escrito.toStdString();
    }
}

TEST_F(PerfilAcesso, InvertedPositionsGrantOnlyWithAOne) {
    const QString zeros = flagsCom({});
    const QString uns = flagsCom({8, 9, 10, 38, 39, 40, 45});
    const struct {
        int posicao;
        bool comZero, comUm;
    } casos[] = {
        {8, true, false}, {9, true, false}, {10, true, false}, {38, true, false},
        {39, false, true}, {40, false, true}, {45, false, true},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(PosicaoPerfilPermite(zeros, c.posicao), c.comZero) << c.posicao;
        EXPECT_EQ(PosicaoPerfilPermite(uns, c.posicao), c.comUm) << c.posicao;
    }
    // The access check itself knows no inversion: a "1" at 39 refuses there.
    funcionarios({{4, 10, "JOAO"}});
    perfis({perfilDe(4, flagsCom({39}))});
    mensagem();
    EXPECT_FALSE(VerifiqueAcessoFuncionario(39, 4));
}

TEST_F(PerfilAcesso, OptionTexts) {
    EXPECT_EQ(DescricaoOpcaoAcesso(19), QStringLiteral("UTILITÁRIOS -> MANUTENÇÃO PEMU"));
    EXPECT_EQ(DescricaoOpcaoAcesso(44), "FECHAMENTO DO SERVER PDV");
    EXPECT_EQ(DescricaoOpcaoAcesso(20), QStringLiteral("OPÇÃO DE ACESSO DESCONHECIDA (20)"));
    EXPECT_EQ(DescricaoOpcaoAcesso(71), QStringLiteral("OPÇÃO DE ACESSO DESCONHECIDA (71)"));
}

TEST_F(PerfilAcesso, OptionsBeyondTheFlagsAreRefused) {
    mensagem();
    EXPECT_FALSE(VerifiqueAcessoFuncionario(71, 4));
    mensagem();
    EXPECT_FALSE(VerifiqueAcessoFuncionario(0, 4));
}

TEST_F(PerfilAcesso, SaveProfile) {
    EXPECT_FALSE(SavePerfilAcesso(perfilDe(0, flagsCom({}))));
    QFile::remove(ArquivoPerfisAcesso());
    EXPECT_TRUE(SavePerfilAcesso(perfilDe(6, flagsCom({2}))));
    EXPECT_EQ(bytes("DATA/W6169122.DAT").size(), 56);
    EXPECT_TRUE(SavePerfilAcesso(perfilDe(4, flagsCom({}))));
    EXPECT_TRUE(SavePerfilAcesso(perfilDe(6, flagsCom({3}))));
    EXPECT_EQ(bytes("DATA/W6169122.DAT").size(), 112);
    RegPerfilAcessoFuncionario lido;
    ASSERT_TRUE(ReturnPerfilAcesso_ByIndex(6, lido));
    EXPECT_EQ(FlagsPerfilAcesso(lido), flagsCom({3}));
    EXPECT_EQ(RegPerfilAcessoFuncionario::deBytes(bytes("DATA/W6169122.DAT")).leia<"INDEXFIELD">(), 4);
}

TEST_F(PerfilAcesso, CpfLookups) {
    EXPECT_EQ(ReturnCPFFuncionario(4), Valor::deInteiro(12345678909));
    EXPECT_EQ(ReturnCPFFuncionario(9), Valor());
    EXPECT_EQ(ReturnCPFFuncionario_ByCodigoPemu(81), Valor());  // only a deleted employee has it
    EXPECT_EQ(ReturnCPFFuncionario_ByCodigoPemu(61), Valor());  // a profile without CPF
}

TEST_F(PerfilAcesso, SizeStamp) {
    EXPECT_EQ(TamanhoRegistroPerfilAcesso(), 56);
    EXPECT_EQ(LeiaVersaoPerfilAcesso(), 0);
    EXPECT_TRUE(SalveVersaoPerfilAcesso());
    EXPECT_EQ(LeiaVersaoPerfilAcesso(), 56);
}

TEST_F(PerfilAcesso, BackOfficePasswordIsTheUnscrambledRest) {
    const QString digitada = QStringLiteral("SENHA12");
    const QString armazenada = "PEMU001" + EmbaralheTexto(digitada, int(digitada.size()));
    QString senha;
    DecodifiqueSenhaPemuGas(armazenada, senha);
    EXPECT_EQ(senha, digitada);
}
