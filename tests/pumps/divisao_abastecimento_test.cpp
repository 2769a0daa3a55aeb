// The split of a pending fueling: its two parts add up to its amount and its volume to the last
// unit, the new part is a fueling of origin 5, a fueling another till holds is never split, and
// the panel's refusals and messages.
#include "abastecimentos_teste.h"

#include "common/arquivo_texto.h"
#include "data/bdaut.h"
#include "pumps/divisao_abastecimento.h"
#include "registry/employees/funcionarios.h"
#include "sales/servicos_vendas.h"

#include <QDir>

namespace {

Valor v3(const char* t) { return TextoToValor3Dec(QString::fromLatin1(t)); }

TEST(CalculeDivisao, PartsAddUpToTheFuelingToTheLastUnit) {
    struct Caso {
        const char *valor, *volume, *ppl, *v, *q1;
    } casos[] = {
        {"100,00", "17,245", "5,799", "30,00", "5,174"},
        {"50,00", "8,622", "5,799", "33,33", "5,748"},
        {"200,00", "33,334", "6,0", "0,07", "0,012"},
        {"75,38", "12,519", "6,021", "45,00", "7,474"},
        {"9,99", "1,000", "9,99", "4,99", "0,5"},
        {"123,45", "20,001", "6,172", "61,72", "10,0"},
    };
    for (const Caso& c : casos) {
        PartesDivisao p;
        ASSERT_EQ(CalculeDivisao(v3(c.valor), v3(c.volume), v3(c.ppl), v3("1000,0"), v3(c.v), p), ResultadoDivisao::Ok)
            << c.valor << " " << c.v;
        EXPECT_EQ(p.q1, v3(c.q1)) << c.valor << " " << c.v;
        EXPECT_EQ(p.q1 + p.q2, v3(c.volume)) << c.valor << " " << c.v;
        EXPECT_EQ(p.v + p.w, v3(c.valor)) << c.valor << " " << c.v;
        EXPECT_EQ(p.encerrante1, v3("1000,0") - p.q2);
    }
    PartesDivisao p;
    EXPECT_EQ(CalculeDivisao(v3("100,00"), v3("17,245"), v3("5,799"), {}, v3("100,00"), p), ResultadoDivisao::ValorExcedido);
    EXPECT_EQ(CalculeDivisao(v3("100,00"), v3("17,245"), v3("5,799"), {}, v3("0,01"), p), ResultadoDivisao::VolumeMinimo);
    EXPECT_EQ(CalculeDivisao(v3("100,00"), v3("17,245"), v3("5,799"), {}, v3("99,99"), p), ResultadoDivisao::VolumeMinimo);
}

TEST(NovaChaveAbastecimento, EndsInTheFiveLastDigitsOfTheId) {
    EXPECT_TRUE(QString::number(NovaChaveAbastecimento(123)).endsWith("00123"));
    EXPECT_TRUE(QString::number(NovaChaveAbastecimento(9876543)).endsWith("76543"));
}

class DivisaoTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
        RegFuncionario f;
        f.grave<"INDEXFIELD">(4);
        f.grave<"CODIGO">(12);
        f.grave<"CODIGOPEMU">(1012);
        f.grave<"NOME">(QStringLiteral("JOSE FRENTISTA"));
        ASSERT_EQ(GraveFuncionario(f), 0);
        servicosVendas().PecaLogin = [this](const QString& titulo) {
            titulos << titulo;
            return login;
        };
    }
    void TearDown() override {
        servicosVendas().PecaLogin = nullptr;
        AbastecimentosTeste::TearDown();
    }
    QString soma(const char* coluna) {
        return valor(QStringLiteral("select cast(sum(%1) as varchar(30)) from ABASTECIMENTOS").arg(QLatin1String(coluna)));
    }
    int32_t login = 4;
    QStringList titulos;
};

TEST_F(DivisaoTest, TheFuelingKeepsTheRestAndANewFuelingOfOrigin5HoldsThePart) {
    const int32_t id = abasteca("01", "17,245", "5,799");
    ASSERT_GT(id, 0);
    const QString valorAntes = coluna("VALOR", id), encerrante = coluna("ENCERRANTE", id);
    ASSERT_TRUE(DividaAbastecimento(id, v3("30,00")));
    EXPECT_EQ(coluna("VALOR", id), "70.00");
    EXPECT_EQ(coluna("VOLUME", id), "12.071");
    EXPECT_EQ(coluna("ENCERRANTE", id), encerrante) << "the fueling's totalizer stays";
    const QString novo = valor("select cast(max(INDEXFIELD) as varchar(10)) from ABASTECIMENTOS");
    ASSERT_NE(novo.toInt(), id);
    const int n = novo.toInt();
    EXPECT_EQ(coluna("ORIGEM", n), "5");
    EXPECT_EQ(coluna("VALOR", n), "30.00");
    EXPECT_EQ(coluna("VOLUME", n), "5.174");
    EXPECT_EQ(coluna("PPL", n), "5.799");
    EXPECT_EQ(coluna("BICO", n), "01");
    EXPECT_EQ(coluna("PDV_SELECAO", n), "0");
    EXPECT_EQ(coluna("SYNC_INTEGRACAO", n), "1");
    EXPECT_EQ(TextoToValor3Dec(coluna("ENCERRANTE", n).replace('.', ',')),
              TextoToValor3Dec(QString(encerrante).replace('.', ',')) - v3("12,071"));
    EXPECT_TRUE(coluna("ENCERRANTE_INICIAL", n).endsWith("0")) << "two decimals";
    EXPECT_TRUE(coluna("CHAVE_ABASTECIMENTO", n).endsWith(QString("%1").arg(n, 5, 10, QChar('0'))));
    EXPECT_EQ(soma("VALOR"), valorAntes);
    EXPECT_EQ(soma("VOLUME"), "17.245");
}

TEST_F(DivisaoTest, AFuelingHeldOrChangedIsNeverSplit) {
    const int32_t id = abasteca("01", "10,000", "5,000");
    execute({QString("update ABASTECIMENTOS set PDV_SELECAO = 7 where INDEXFIELD = %1").arg(id)});
    EXPECT_FALSE(DividaAbastecimento(id, v3("20,00"))) << "another till holds it";
    execute({QString("update ABASTECIMENTOS set PDV_SELECAO = 0, DELETED = 'T' where INDEXFIELD = %1").arg(id)});
    EXPECT_FALSE(DividaAbastecimento(id, v3("20,00"))) << "deleted";
    EXPECT_FALSE(DividaAbastecimento(id + 100, v3("20,00"))) << "missing";
    execute({QString("update ABASTECIMENTOS set DELETED = 'F' where INDEXFIELD = %1").arg(id)});
    EXPECT_FALSE(DividaAbastecimento(id, v3("50,00"))) << "the whole value";
    espereMensagem("Volume dos abastecimentos devem ser superiores a 0,01L.");
    EXPECT_FALSE(DividaAbastecimento(id, v3("0,01")));
    EXPECT_EQ(valor("select count(*) from ABASTECIMENTOS"), "1");
    EXPECT_EQ(coluna("VALOR", id), "50.00");
    EXPECT_EQ(coluna("VOLUME", id), "10.000");
}

TEST_F(DivisaoTest, ThePanelChecksTheValueAndTheOperator) {
    const int32_t id = abasteca("01", "17,245", "5,799");
    PainelDivisao p;
    ASSERT_TRUE(p.Abra(id, "01", "100,00", [] { return true; }));
    EXPECT_EQ(p.Saldo, "100,00");
    p.ValorChange("30");
    EXPECT_EQ(p.Saldo, "70,00");
    p.ValorEnter();
    EXPECT_EQ(p.Valor_, "30,00");
    p.ValorChange("100,00");
    espereMensagem("O valor não pode ser igual ou superior a R$ 100,00!");
    EXPECT_FALSE(p.ConfirmeDivisao());
    p.ValorChange("0");
    espereMensagem("Valor inválido!");
    EXPECT_FALSE(p.ConfirmeDivisao());
    // Nobody identified: nothing.
    p.ValorChange("30,00");
    login = 0;
    EXPECT_FALSE(p.ConfirmeDivisao());
    EXPECT_EQ(titulos, QStringList{"Identifique-se para esta função"});
    // Not confirmed: nothing.
    login = 4;
    operador_.responda(mrNo);
    esperadas_ << "Confirma divisão do abastecimento?";
    EXPECT_FALSE(p.ConfirmeDivisao());
    EXPECT_EQ(operador_.pedidos().back().texto, "Confirma divisão do abastecimento?");
    EXPECT_EQ(operador_.pedidos().back().botoes, (QStringList{"&Sim", "&Não"}));
    EXPECT_EQ(valor("select count(*) from ABASTECIMENTOS"), "1");
    operador_.responda(mrYes);
    esperadas_ << "Confirma divisão do abastecimento?";
    EXPECT_TRUE(p.ConfirmeDivisao());
    EXPECT_FALSE(p.visivel);
    EXPECT_EQ(valor("select count(*) from ABASTECIMENTOS"), "2");
}

TEST_F(DivisaoTest, ThePanelOpensOnlyOnAFreeFuelingOfThePumps) {
    const int32_t id = abasteca("01", "10,000", "5,000");
    PainelDivisao p;
    EXPECT_FALSE(p.Abra(id, "01", "50,00", [] { return false; })) << "the attendant's card is missing";
    execute({QString("update ABASTECIMENTOS set PDV_SELECAO = -1 where INDEXFIELD = %1").arg(id)});
    EXPECT_FALSE(p.Abra(id, "01", "50,00", {})) << "unselected elsewhere";
    execute({QString("update ABASTECIMENTOS set PDV_SELECAO = 0, ORIGEM = 5 where INDEXFIELD = %1").arg(id)});
    EXPECT_FALSE(p.Abra(id, "01", "50,00", {})) << "a part is not split again";
    frmMain().ModoDFeAtivo = true;
    EXPECT_TRUE(p.Abra(id, "01", "50,00", {})) << "with electronic documents it is";
    frmMain().ModoDFeAtivo = false;
    execute({QString("update ABASTECIMENTOS set ORIGEM = 7 where INDEXFIELD = %1").arg(id)});
    EXPECT_TRUE(p.Abra(id, "01", "50,00", {}));
    EXPECT_FALSE(p.Abra(id, "01", "0,00", {}));
    QDir().mkpath(frmMain().PastaDados);
    ASSERT_TRUE(SaveFileFromStringList(frmMain().PastaDados + "WDA030914.DAT", {""}));
    EXPECT_FALSE(p.Abra(id, "01", "50,00", {}));
}

}  // namespace
