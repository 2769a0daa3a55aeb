#include "contas_teste.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/relogio.h"
#include "food/extrato_conta.h"
#include "food/food_cfg.h"
#include "registry/employees/funcionarios.h"
#include "registry/produtos/produtos.h"
#include "support/operador_roteirizado.h"

namespace {

// Table 12 charges a 10% service (its service product priced at 1,00); the others none. The
// clock stands at 21:00 of the opening day; the receipt line is 48 columns.
class ExtratoConta : public ContasTeste {
protected:
    ExtratoConta() : relogio_(QDateTime(QDate(2026, 3, 5), QTime(21, 0, 0))) {}
    void SetUp() override {
        ContasTeste::SetUp();
        instaleRelogio(&relogio_);
        EstadoMain& e = frmMain();
        e.ColunasECF = 48;
        e.PortaECF = 0;
        e.NumeroSerieECF = QStringLiteral("BE0000000001");
        RegProduto p;
        p.grave<"INDEXFIELD">(50);
        p.grave<"CODIGOPEMU">(999);
        p.grave<"TIPO">(0);
        p.grave<"DESCRICAO">(QStringLiteral("TAXA DE SERVICO"));
        p.grave<"UNIDADE">(4);
        p.grave<"VENDAFINAL">(Valor::deInteiro(1));
        ASSERT_EQ(SaveProdutoComIndices(p), 0);
        RegFuncionario f;
        f.grave<"INDEXFIELD">(1);
        f.grave<"CODIGO">(1);
        f.grave<"CODIGOPEMU">(77);
        f.grave<"NOME">(QStringLiteral("JOAO GARCOM"));
        ASSERT_EQ(GraveFuncionario(f), 0);
        const QString arquivo = caminho(e.PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes));
        ASSERT_TRUE(GraveArquivoTexto(arquivo, QStringLiteral("GERAL TAXA_SERVICO.INDEXFIELD_PRODUTO=999\r\nPDV=TODOS\r\n"
                                                              "MESA 12.SESSAO=1\r\nMESA 12.COBRAR_SERVICO=10\r\n"
                                                              "MESA 1-20.SESSAO=1")));
        QStringList comandas;
        ASSERT_TRUE(FoodCFG().CarregueConfiguracoesFood(arquivo, comandas));
        ASSERT_EQ(FoodCFG().PercentualServicoMesaComanda(QStringLiteral("12")), Valor::deInteiro(10));
    }
    void TearDown() override {
        instaleRelogio(nullptr);
        ContasTeste::TearDown();
    }
    static void vendedor(int chave, int codigo) {
        RodeNoServidorTeste(QStringLiteral("update DOCAUX_MAIN set VENDEDOR = %1 where INDEXFIELD = %2").arg(codigo).arg(chave));
    }
    RelogioFixo relogio_;
};

// How long the account is open counts on the server's clock, which stamped its opening: this
// till's clock (months behind here) is not it.
TEST_F(ExtratoConta, AnItemisedStatementWithTheServiceChargeAndTheSplit) {
    grave(Conta{5, "05/03/2026 19:00:00", "05", "0", 8});
    const QString aberta = LinhaDoServidorTeste(QStringLiteral("select dateadd(-2670 second to current_timestamp) from "
                                                               "rdb$database"))
                               .left(19);
    grave(Conta{1, aberta.toLatin1().constData(), "12", "87,35", 0, 0, 3});
    vendedor(1, 77);
    grave(Item{1, 1, "PIZZA GRANDE CALABRESA COM BORDA RECHEADA", "1", "75"});
    grave(Item{1, 2, "SUCO", "2,5", "4,94"});
    grave(Item{1, 3, "COCA", "1", "5", "9"});
    grave(Item{1, 4, "AGUA", "1", "0", "0", 5});
    QStringList linhas;
    EXPECT_EQ(MonteExtratoConta(QStringLiteral("12"), linhas, false), 1);
    const QStringList esperadas{
        QStringLiteral("              CONFERÊNCIA DE CONTA              "),
        QStringLiteral("================================================"),
        QStringLiteral("MESA     : 12                                   "),
        QStringLiteral("GARÇOM   : JOAO GARCOM                          "),
        QStringLiteral("ABERTURA : ") + aberta.left(10) + QStringLiteral(" AS ") + aberta.mid(11, 8) +
            QStringLiteral(" (00:44:3"),
        QStringLiteral("------------------------------------------------"),
        QStringLiteral("QDE    DESCRIÇÃO               UNIT.R$  TOTAL R$"),
        QStringLiteral("------------------------------------------------"),
        QStringLiteral("1      PIZZA GRANDE CALABRES                    "),
        QStringLiteral("       A COM BORDA RECHEADA      75,00     75,00"),
        QStringLiteral("2,5    SUCO                       4,94     12,35"),
        QStringLiteral("1      COCA                       5,00 CANCELADO"),
        QStringLiteral("1      AGUA                       0,00      0,00"),
        QStringLiteral("TRANSF. DA MESA 05"),
        QStringLiteral("------------------------------------------------"),
        QStringLiteral("                          SUB-TOTAL R$     87,35"),
        QStringLiteral("                      SERVIÇO (10%) R$      8,74"),
        QStringLiteral("                              TOTAL R$     96,09"),
        QStringLiteral("                                                "),
        QStringLiteral("                     NÚMERO DE PESSOAS         3"),
        QStringLiteral("                     VALOR/PESSOA   R$     32,03"),
        QStringLiteral("                                                "),
        QStringLiteral("  ** DOCUMENTO PARA CONFERÊNCIA DO CONSUMO **   "),
        QStringLiteral("    ** AGUARDE A EMISSÃO DO CUPOM FISCAL **     "),
        QStringLiteral("                                                "),
    };
    ASSERT_EQ(linhas.size(), esperadas.size());
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (i == 4) EXPECT_TRUE(linhas[i].startsWith(esperadas[i])) << linhas[i].toStdString();  // the seconds the test took
        else EXPECT_EQ(linhas[i], esperadas[i]) << i;
}

// Grouped: the active items summed per product, without the cancelled or the transfer lines; a
// table without service shows only its total.
TEST_F(ExtratoConta, AGroupedStatementSumsTheActiveItemsPerProduct) {
    grave(Conta{1, "01/03/2026 20:15:30", "07", "24,88"});
    grave(Item{1, 1, "SUCO", "1", "4,94"});
    grave(Item{1, 2, "CERVEJA", "2", "7,50"});
    grave(Item{1, 3, "SUCO", "1,5", "4,94", "0", 0, "7890000009002", 901});
    grave(Item{1, 4, "CERVEJA", "1", "7,50", "9"});
    QStringList linhas;
    EXPECT_EQ(MonteExtratoConta(QStringLiteral("07"), linhas, true), 1);
    ASSERT_EQ(linhas.size(), 18);
    // Opened four days ago: no duration.
    EXPECT_EQ(linhas[4], QStringLiteral("ABERTURA : 01/03/2026 AS 20:15:30               "));
    EXPECT_EQ(linhas.mid(8, 5), (QStringList{
                                    QStringLiteral("2      CERVEJA                    7,50     15,00"),
                                    QStringLiteral("1      SUCO                       4,94      4,94"),
                                    QStringLiteral("1,5    SUCO                       4,94      7,41"),
                                    QString(48, u'-'),
                                    QStringLiteral("                              TOTAL R$     24,88"),
                                }));
    EXPECT_EQ(linhas[2], QStringLiteral("MESA     : 07                                   "));
}

// The split in whole cents: the odd cents to the first people.
TEST_F(ExtratoConta, TheShareOfEachPerson) {
    const struct {
        const char* total;
        int pessoas;
        QStringList linhas;  // after the number of people; none for one person
    } casos[] = {
        {"100", 3, {"            1 PESSOA PAGARÁ R$     33,34", "          2 PESSOAS PAGARÃO R$     33,33"}},
        {"100", 6, {"          2 PESSOAS PAGARÃO R$     16,66", "          4 PESSOAS PAGARÃO R$     16,67"}},
        {"100", 4, {"             VALOR/PESSOA   R$     25,00"}},
        {"100", 1, {}},
        {"100", 0, {}},
    };
    frmMain().ColunasECF = 40;
    int chave = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pessoas);
        ++chave;
        grave(Conta{chave, "05/03/2026 20:15:30", "30", c.total, 0, 0, c.pessoas});
        grave(Item{chave, 1, "RODIZIO", "1", c.total});
        QStringList linhas;
        ASSERT_EQ(MonteExtratoConta(QStringLiteral("30"), linhas, false), chave);
        const qsizetype i = linhas.indexOf(QStringLiteral("                   NÚMERO DE PESSOAS         %1").arg(c.pessoas).right(40));
        if (c.linhas.isEmpty()) {
            EXPECT_EQ(i, -1);
            EXPECT_TRUE(linhas[2].startsWith(QStringLiteral("CONTA    : 30")));
        } else {
            ASSERT_GE(i, 0);
            EXPECT_EQ(linhas.mid(i + 1, c.linhas.size()), c.linhas);
        }
        RodeNoServidorTeste(QStringLiteral("update DOCAUX_MAIN set STATUS = 8 where INDEXFIELD = %1").arg(chave));
    }
}

// Each conference marks the account and keeps one record of it, with this printer and till.
TEST_F(ExtratoConta, TheConferenceRecordIsOnePerAccount) {
    grave(Conta{1, "05/03/2026 20:15:30", "12", "10"});
    grave(Item{1, 1, "SUCO", "2", "5"});
    QStringList linhas;
    EXPECT_EQ(MonteExtratoConta(QStringLiteral("12"), linhas, false), 1);
    EXPECT_TRUE(RegistreConferenciaImpressa(1));
    EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select FOOD_CONFERENCIA_MESA_IMPRESSA from DOCAUX_MAIN where INDEXFIELD = 1")),
              QStringLiteral("T"));
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select DOCAUX_MAIN_ID, NUMERO_SERIE_ECF, NUMERO_ECF from DOCAUX_FOOD_RELCONF")),
              QStringList{QStringLiteral("1|BE0000000001|3")});
    EXPECT_FALSE(RegistreConferenciaImpressa(2));
    EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select count(*) from DOCAUX_FOOD_RELCONF")), QStringLiteral("1"));
}

TEST_F(ExtratoConta, NoStatementWithoutAnOpenAccountItemsOrFoodMode) {
    grave(Conta{1, "05/03/2026 20:15:30", "12", "10"});
    grave(Conta{2, "05/03/2026 20:15:30", "14", "10", 8});
    grave(Item{2, 1, "SUCO", "2", "5"});
    QStringList linhas{QStringLiteral("antes")};
    EXPECT_EQ(MonteExtratoConta(QStringLiteral("12"), linhas, false), 0);  // no items
    EXPECT_EQ(MonteExtratoConta(QStringLiteral("14"), linhas, false), 0);  // merged
    EXPECT_EQ(MonteExtratoConta(QStringLiteral("  "), linhas, false), 0);
    EXPECT_TRUE(linhas.isEmpty());
    grave(Item{1, 1, "SUCO", "2", "5"});
    frmMain().ModoFood = false;
    EXPECT_EQ(MonteExtratoConta(QStringLiteral("12"), linhas, false), 0);
    EXPECT_TRUE(LinhasDoServidorTeste(QStringLiteral("select * from DOCAUX_FOOD_RELCONF")).isEmpty());
}

}  // namespace
