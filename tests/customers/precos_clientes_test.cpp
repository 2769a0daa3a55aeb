#include "clientes_teste.h"

#include "common/campos.h"
#include "common/lista_controle.h"
#include "common/valores.h"
#include "customers/registry/precos_clientes.h"

namespace {

RegGrupoPreco grupo(int32_t codigo, const char* nome, int32_t senha) {
    RegGrupoPreco g;
    g.grave<"INDEXFIELD">(codigo);
    g.grave<"NOME">(QString::fromLatin1(nome));
    g.grave<"SENHA">(senha);
    return g;
}
RegGrupoPrecoProduto regra(int32_t g, int32_t tipo, int32_t codigo, const char* nome, const char* valor) {
    RegGrupoPrecoProduto r;
    r.grave<"GRUPO">(g);
    r.grave<"TIPO">(tipo);
    r.grave<"CODIGO">(codigo);
    r.grave<"REGRA">(QString::fromLatin1(nome));
    r.grave<"VALOR">(TextoToValor3Dec(QString::fromLatin1(valor)));
    return r;
}
RegClienteGrupoPreco link(int32_t cliente, int32_t g) {
    RegClienteGrupoPreco l;
    l.grave<"CODIGOPEMU">(cliente);
    l.grave<"GRUPO">(g);
    return l;
}
QString campos(const QStringList& c) {
    QString t;
    for (const QString& v : c) t += DelimitadorCampos + v + DelimitadorCampos;
    return t;
}

class PrecosClientes : public ClientesTeste {
protected:
    void SetUp() override {
        escreva<LayoutGrupoPreco>("GRUPOS_PRECOS.DAT", {grupo(3, "FROTA", 77), grupo(5, "CASA", 12), grupo(8, "VAZIO", 0)});
        escreva<LayoutGrupoPrecoProduto>("GRUPOS_PRECOS_PRODUTOS.DAT",
                                         {regra(3, 1, 1001, "VF", "5,000"), regra(5, 1, 1003, "dp", "10,000"),
                                          regra(5, 4, 41, "PC", "0")});
        escreva<LayoutClienteGrupoPreco>("CLIENTES_GRUPO_PRECOS.DAT",
                                         {link(10, 0), link(10, 3), link(10, 5), link(20, 8), link(30, 9)});
    }
    void TearDown() override { gruposPrecoMP() = GruposPrecoMP(); }
};

TEST_F(PrecosClientes, ACustomerOfTwoGroupsGetsBoth) {
    TabelaPrecoEspecial t;
    ASSERT_TRUE(CarregueTabelasPrecoEspecialCliente(10, t));
    EXPECT_EQ(t.PrecosEspeciaisProduto, QStringList({campos({"00001001", "1", "VF", "5,000", "3"}),
                                                     campos({"00001003", "1", "DP", "10,000", "5"})}));
    EXPECT_EQ(t.PrecosEspeciaisGrupoChave, QStringList({"4|41"}));
    EXPECT_EQ(t.SenhaTabelaEspecial, 77);
    EXPECT_EQ(t.TextoTabela, texto("(2 TABELAS DE PREÇO ESPECIAL)"));
    EXPECT_TRUE(ClientePossuiTabelaPrecoEspecial(10));
    EXPECT_FALSE(ClientePossuiTabelaPrecoEspecial(20));  // a group without rules
    EXPECT_FALSE(ClientePossuiTabelaPrecoEspecial(30));  // a group that does not exist
    TabelaPrecoEspecial vazia;
    EXPECT_FALSE(CarregueTabelasPrecoEspecialCliente(20, vazia));
    EXPECT_FALSE(CarregueTabelasPrecoEspecialCliente(99, vazia));
}

TEST_F(PrecosClientes, RulesByPaymentFormAskTheFormAndLoadOnlyItsGroups) {
    gruposPrecoMP().codigos = {"10"};
    gruposPrecoMP().entradas = {"|;5;;1;;4;||;3;;2;|"};
    EXPECT_EQ(ReturnTabelasPrecoCliente(10), campos({"|5||1||4|", "|3||2|"}));
    EXPECT_EQ(ListeModalidadesCliente(10), campos({"1"}) + campos({"4"}) + campos({"2"}));

    VendaPrecosCliente venda;
    venda.telaAberta = true;
    QString regraVista;
    venda.escolhaFormaPagamento = [&](const QString& regra, QString& grupos) {
        regraVista = regra;
        grupos = campos({"5"});
        return 4;
    };
    TabelaPrecoEspecial t;
    ASSERT_TRUE(CarregueTabelasPrecoEspecialCliente(10, t, &venda));
    EXPECT_EQ(regraVista, campos({"|5||1||4|", "|3||2|"}));
    EXPECT_EQ(venda.formaEscolhida, 4);
    EXPECT_EQ(t.PrecosEspeciaisProduto, QStringList({campos({"00001003", "1", "DP", "10,000", "5"})}));
    EXPECT_EQ(t.TextoTabela, "(CASA)");

    // Refusing the choice: no table, and the operator is told.
    venda = VendaPrecosCliente();
    venda.telaAberta = true;
    venda.escolhaFormaPagamento = [](const QString&, QString&) { return -1; };
    operador.responda(mrOk);
    EXPECT_FALSE(CarregueTabelasPrecoEspecialCliente(10, t, &venda));
    EXPECT_TRUE(t.PrecosEspeciaisProduto.isEmpty());
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_TRUE(operador.pedidos().last().texto.contains("NENHUMA tabela"));
}

TEST(PrecoEspecialRegra, EachRuleOnBaseAndCost) {
    const struct {
        const char *regra, *valor, *base, *custo, *esperado;
    } casos[] = {
        {"VF", "4,500", "5,899", "3,000", "4,500"}, {"AV", "0,100", "5,899", "3,000", "5,999"},
        {"DV", "0,100", "5,899", "3,000", "5,799"}, {"DP", "10", "5,899", "3,000", "5,309"},
        {"AP", "10", "5,000", "3,000", "5,500"},    {"PC", "0", "5,899", "3,210", "3,210"},
        {"PC", "0", "5,899", "0", "0"},             {"A1", "1", "5,899", "3,000", "4,000"},
        {"A2", "10", "5,899", "4,000", "4,400"},    {"VF", "0", "5,899", "3,000", "0"},
        {"XX", "1", "5,899", "3,000", "0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PrecoEspecialRegra(c.regra, TextoToValor3Dec(c.valor), TextoToValor3Dec(c.base), TextoToValor3Dec(c.custo)),
                  TextoToValor3Dec(c.esperado))
            << c.regra << " " << c.valor;
}

}  // namespace
