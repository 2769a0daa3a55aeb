#include "contas_teste.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "food/food_cfg.h"
#include "food/precos_especiais_conta.h"

namespace {

// Table 12 has the lunch table from 11:00 to 15:00; the shift "CAIXA 1" the dinner table all day.
// Lunch prices the pizza (900) at 25,00; dinner the pizza at 40,00 and the juice (901) at 3,00.
// 05/03/2026 is a Thursday.
class PrecosEspeciaisConta : public ContasTeste {
protected:
    PrecosEspeciaisConta() : relogio_(QDateTime(QDate(2026, 3, 5), QTime(15, 30, 0))) {}
    void SetUp() override {
        ContasTeste::SetUp();
        instaleRelogio(&relogio_);
        const QString dados = frmMain().PastaDados;
        QFile::remove(caminho(dados, QLatin1String(ArquivoGruposPrecos)));
        QFile::remove(caminho(dados, QLatin1String(ArquivoGruposPrecosProdutos)));
        grupo(5, "ALMOCO");
        grupo(6, "JANTAR");
        grupo(7, "MADRUGADA");
        regra(5, 900, "25");
        regra(6, 900, "40");
        regra(6, 901, "3");
        regra(7, 902, "9");
    }
    void TearDown() override {
        instaleRelogio(nullptr);
        ContasTeste::TearDown();
    }
    static void grupo(int chave, const char* nome) {
        RegGrupoPreco g;
        g.grave<"INDEXFIELD">(chave);
        g.grave<"NOME">(QLatin1String(nome));
        ASSERT_EQ(GraveGrupoPreco(g), 0);
    }
    static void regra(int grupo, int produto, const char* valor) {
        RegGrupoPrecoProduto r;
        r.grave<"GRUPO">(grupo);
        r.grave<"TIPO">(1);
        r.grave<"CODIGO">(produto);
        r.grave<"REGRA">(QStringLiteral("VF"));
        r.grave<"VALOR">(TextoToValor(QLatin1String(valor)));
        ASSERT_EQ(GraveGrupoPrecoProduto(r), 0);
    }
    static void configure(const char* pelaAbertura) {
        const QString arquivo = caminho(frmMain().PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes));
        ASSERT_TRUE(GraveArquivoTexto(
            arquivo, QStringList{"PDV=TODOS", "MESA 12.SESSAO=1",
                                 "MESA 12.PRECO_ESPECIAL=DIA_SEMANA=TODOS|DATA_DE=01/01/2026|DATA_ATE=31/12/2026|"
                                 "HORA_DE=11:00|HORA_ATE=15:00|TABELA=ALMOCO",
                                 QStringLiteral("MESA 12.PRECO_ESPECIAL_APLICADO_NO_HORARIO_ABERTURA_CONSUMO=") +
                                     QLatin1String(pelaAbertura),
                                 "MESA 13.SESSAO=1",
                                 "MESA 13.PRECO_ESPECIAL=DIA_SEMANA=QUI,SEX|DATA_DE=01/01/2026|DATA_ATE=31/12/2026|"
                                 "HORA_DE=22:00|HORA_ATE=02:00|TABELA=MADRUGADA",
                                 "MESA 13.PRECO_ESPECIAL_APLICADO_NO_HORARIO_ABERTURA_CONSUMO=N",
                                 "TURNO CAIXA 1.PRECO_ESPECIAL=DIA_SEMANA=TODOS|DATA_DE=01/01/2026|DATA_ATE=31/12/2026|"
                                 "HORA_DE=00:00|HORA_ATE=23:59|TABELA=JANTAR"}
                .join(QStringLiteral("\r\n"))));
        QStringList comandas;
        ASSERT_TRUE(FoodCFG().CarregueConfiguracoesFood(arquivo, comandas));
    }
    RelogioFixo relogio_;
};

// Opened at 14:50, the table keeps the lunch price for what it orders at 15:30; the shift's table
// prices what lunch does not list.
TEST_F(PrecosEspeciaisConta, ATableOpenedAtLunchKeepsTheLunchPrice) {
    configure("S");
    grave(Conta{1, "05/03/2026 14:50:00", "12"});
    TabelaPrecoEspecial t;
    bool marca = true;
    ASSERT_TRUE(CarreguePrecosEspeciais(QStringLiteral("12"), QStringLiteral("CAIXA 1"), t, marca));
    EXPECT_EQ(t.PrecosEspeciaisProduto,
              (QStringList{QStringLiteral("þ00000900þþ1þþVFþþ25,000þþ5þ"), QStringLiteral("þ00000901þþ1þþVFþþ3,000þþ6þ")}));
    EXPECT_EQ(FoodCFG().TabelasContaAtual, (QStringList{"ALMOCO", "JANTAR"}));
    EXPECT_TRUE(FoodCFG().ContaAtualEhMesa);
    EXPECT_FALSE(marca);
    // Judged at its opening, an account no longer open gets no special price at all.
    RodeNoServidorTeste(QStringLiteral("update DOCAUX_MAIN set STATUS = 8 where INDEXFIELD = 1"));
    EXPECT_FALSE(CarreguePrecosEspeciais(QStringLiteral("12"), QStringLiteral("CAIXA 1"), t, marca));
    EXPECT_TRUE(t.PrecosEspeciaisProduto.isEmpty());
}

// Judged at the moment of the sale, lunch is over at 15:30.
TEST_F(PrecosEspeciaisConta, JudgedAtTheSaleTheLunchPriceEnds) {
    configure("N");
    grave(Conta{1, "05/03/2026 14:50:00", "12"});
    TabelaPrecoEspecial t;
    bool marca = false;
    ASSERT_TRUE(CarreguePrecosEspeciais(QStringLiteral("12"), QStringLiteral("CAIXA 1"), t, marca));
    EXPECT_EQ(t.PrecosEspeciaisProduto,
              (QStringList{QStringLiteral("þ00000900þþ1þþVFþþ40,000þþ6þ"), QStringLiteral("þ00000901þþ1þþVFþþ3,000þþ6þ")}));
    EXPECT_EQ(t.TextoTabela, QStringLiteral("(JANTAR)"));
}

// A rule from 22:00 to 02:00 holds on both sides of midnight.
TEST_F(PrecosEspeciaisConta, ARuleAcrossMidnightHoldsOnBothSides) {
    configure("S");
    const struct {
        const char* hora;
        bool vale;
    } casos[] = {{"21:59:59", false}, {"22:00:00", true}, {"23:30:00", true}, {"01:00:00", true}, {"02:01:00", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hora);
        QStringList nomes, chaves;
        EXPECT_EQ(TabelasDaMesaComanda(QStringLiteral("13"), QStringLiteral("06/03/2026"), nomes, chaves, QLatin1String(c.hora)),
                  c.vale);
        EXPECT_EQ(chaves, c.vale ? QStringList{"7"} : QStringList{});
    }
}

}  // namespace
