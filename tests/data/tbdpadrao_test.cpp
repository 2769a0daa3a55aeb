#include "data/tbdpadrao.h"

#include "banco_temporario.h"
#include "registros_teste.h"
#include "support/estacao_temporaria.h"
#include "data/consulta.h"
#include "support/impressao.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The smallest record: one row of ITENS, counting how often the row was copied into it.
class RegistroItem : public TBDPadrao {
public:
    using TBDPadrao::TBDPadrao;
    int32_t ID = 0;
    QString NOME;
    int atribuicoes = 0;

    void AtribuirCampos() override {
        ++atribuicoes;
        ID = CampoInteiro("ID");
        NOME = CampoTexto("NOME");
    }
    void AbraTodos(const QString& tabela = QStringLiteral("ITENS")) {
        Abra(QueryIniciada(), {"select *", "from " + tabela, "order by ID"}, {});
    }
    void AbraPorNome(const QString& nome) {
        Abra(QueryIniciada(), {"select *", "from ITENS", "where NOME = :NOME"}, {{"NOME", nome}});
    }
};

class TBDPadraoTeste : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(banco.rode({
            "create table ITENS (ID bigint, NOME varchar(20))",
            "insert into ITENS values (1, 'um')",
            "insert into ITENS values (2, 'dois')",
            "insert into ITENS values (3, 'três')",
        }));
    }
    EstacaoTemporaria estacao;  // the logs land in its folder
    BancoTemporario banco;
};

const QString SemQuery = QStringLiteral("Query não foi inicializada!");

}  // namespace

TEST(TBDPadraoSemConexao, HasNoQueryAndEveryOperationSaysSo) {
    RegistroItem r;
    EXPECT_EQ(r.consulta(), nullptr);
    const struct {
        const char* operacao;
        std::function<void()> faca;
        QString esperado;
    } casos[] = {
        {"Vazio", [&] { r.Vazio(); }, "Falha ao verificar se lista está vazia: " + SemQuery},
        {"FimDaLista", [&] { r.FimDaLista(); }, "Falha ao verificar final da lista: " + SemQuery},
        {"LerRegistro", [&] { r.LerRegistro(); }, "Falha ao ler registro: " + SemQuery},
        {"DefinirConexao(nil)", [&] { r.DefinirConexao(nullptr); },
         "Falha ao iniciar componente padrão da base de dados: Connection foi passado nil"},
    };
    for (const auto& c : casos) EXPECT_EQ(ErroDe(c.faca), c.esperado) << c.operacao;
    EXPECT_EQ(r.atribuicoes, 0);
}

TEST(TBDPadraoSemConexao, ADisconnectedConnectionCannotMakeTheQuery) {
    Conexao desligada;
    const QString esperado = QStringLiteral(
        "Falha ao iniciar componente padrão da base de dados: Falha ao preparar comando para a "
        "base de dados: Base de dados não está conectada");
    EXPECT_EQ(ErroDe([&] { RegistroItem r(&desligada); }), esperado);
    RegistroItem r;
    EXPECT_EQ(ErroDe([&] { r.DefinirConexao(&desligada); }), esperado);
    EXPECT_EQ(r.consulta(), nullptr);
}

TEST_F(TBDPadraoTeste, WalksEveryRowInOrderCopyingEachOnce) {
    RegistroItem r(&banco.conexao);
    ASSERT_NE(r.consulta(), nullptr);
    EXPECT_TRUE(r.Vazio()) << "nothing open yet";
    EXPECT_TRUE(r.FimDaLista());

    r.AbraTodos();
    EXPECT_FALSE(r.Vazio());
    QStringList lidos;
    while (!r.FimDaLista()) {
        r.LerRegistro();
        lidos << QString::number(r.ID) + '=' + r.NOME;
    }
    EXPECT_EQ(lidos, QStringList({"1=um", "2=dois", "3=três"}));
    EXPECT_EQ(r.atribuicoes, 3);
    EXPECT_FALSE(r.Vazio()) << "a walked result still had rows";
}

TEST_F(TBDPadraoTeste, AnEmptyResultIsEmptyAndAtItsEnd) {
    RegistroItem r(&banco.conexao);
    r.AbraPorNome(QStringLiteral("quatro"));
    EXPECT_TRUE(r.Vazio());
    EXPECT_TRUE(r.FimDaLista());
}

TEST_F(TBDPadraoTeste, ValuesFromOutsideGoInAsParameters) {
    ASSERT_NO_FATAL_FAILURE(banco.rode({"insert into ITENS values (4, 'd''água')"}));
    RegistroItem r(&banco.conexao);
    const struct {
        QString nome;
        int32_t id;
    } casos[] = {
        {"d'água", 4},     // an apostrophe is no quote
        {"' or ''='", 0},  // nor a way into the statement
        {"três", 3},
    };
    for (const auto& c : casos) {
        r.ID = 0;
        r.AbraPorNome(c.nome);
        if (!r.Vazio()) r.LerRegistro();
        EXPECT_EQ(r.ID, c.id) << c.nome.toStdString();
    }
}

TEST_F(TBDPadraoTeste, DefinirConexaoMovesTheRecordToAnotherConnection) {
    BancoTemporario outro;
    ASSERT_NO_FATAL_FAILURE(outro.rode({"create table ITENS (ID integer, NOME varchar(20))",
                                        "insert into ITENS values (9, 'nove')"}));
    RegistroItem r(&banco.conexao);
    Consulta* antiga = r.consulta();
    r.DefinirConexao(&outro.conexao);
    EXPECT_NE(r.consulta(), antiga);
    r.AbraTodos();
    r.LerRegistro();
    EXPECT_EQ(r.NOME, "nove");

    Conexao desligada;
    Consulta* atual = r.consulta();
    EXPECT_NE(ErroDe([&] { r.DefinirConexao(&desligada); }), "(sem erro)");
    EXPECT_EQ(r.consulta(), atual) << "a failed replacement keeps the query it had";
}

TEST_F(TBDPadraoTeste, LiberarQueryLeavesTheRecordWithoutOne) {
    RegistroItem r(&banco.conexao);
    r.AbraTodos();
    r.LiberarQuery();
    EXPECT_EQ(r.consulta(), nullptr);
    EXPECT_EQ(ErroDe([&] { r.Vazio(); }), "Falha ao verificar se lista está vazia: " + SemQuery);
}

TEST_F(TBDPadraoTeste, IntegersBeyond32BitsAreRefusedNotCut) {
    const int64_t max = std::numeric_limits<int32_t>::max();
    const int64_t min = std::numeric_limits<int32_t>::min();
    const struct {
        QString valor;
        bool aceito;
        int32_t lido;
    } casos[] = {
        {QString::number(max), true, int32_t(max)},
        {QString::number(min), true, int32_t(min)},
        {"null", true, 0},
        {QString::number(max + 1), false, 0},
        {QString::number(min - 1), false, 0},
        {"5000000000", false, 0},
    };
    for (const auto& c : casos) {
        ASSERT_NO_FATAL_FAILURE(
            banco.rode({"delete from ITENS", "insert into ITENS values (" + c.valor + ", 'x')"}));
        RegistroItem r(&banco.conexao);
        r.AbraTodos();
        const QString erro = ErroDe([&] { r.LerRegistro(); });
        if (c.aceito) {
            EXPECT_EQ(erro, "(sem erro)") << c.valor.toStdString();
            EXPECT_EQ(r.ID, c.lido) << c.valor.toStdString();
        } else {
            EXPECT_TRUE(erro.startsWith("Falha ao ler registro: ")) << erro.toStdString();
            EXPECT_TRUE(erro.contains(c.valor)) << erro.toStdString();
        }
    }
}

TEST_F(TBDPadraoTeste, ARowWithoutAColumnOfTheRecordFailsTheRead) {
    ASSERT_NO_FATAL_FAILURE(
        banco.rode({"create table OUTROS (ID integer)", "insert into OUTROS values (1)"}));
    RegistroItem r(&banco.conexao);
    r.AbraTodos(QStringLiteral("OUTROS"));
    const QString erro = ErroDe([&] { r.LerRegistro(); });
    EXPECT_TRUE(erro.startsWith("Falha ao ler registro: ")) << erro.toStdString();
    EXPECT_GT(erro.size(), QString("Falha ao ler registro: ").size()) << "the cause follows";
}

TEST_F(TBDPadraoTeste, ALostConnectionFailsTheMoveToTheNextRow) {
    RegistroItem r(&banco.conexao);
    r.AbraTodos();
    r.LerRegistro();
    ASSERT_NO_FATAL_FAILURE(Derrubada::derrube(banco.conexao));
    const QString erro = ErroDe([&] { r.LerRegistro(); });
    EXPECT_TRUE(erro.startsWith("Falha ao ler registro: ")) << erro.toStdString();
    EXPECT_GT(erro.size(), QString("Falha ao ler registro: ").size()) << "the cause follows";
}
