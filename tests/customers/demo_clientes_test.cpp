#include "clientes_teste.h"

#include "common/texto.h"
#include "customers/demo_clientes.h"
#include "customers/registry/placas_clientes.h"
#include "customers/registry/precos_clientes.h"
#include "registry/arquivos_cadastros.h"
#include "registry/demo/cadastros_demo.h"

#include <set>

namespace {

class DemoClientes : public ClientesTeste {};

TEST_F(DemoClientes, TheDemoStationHasCustomersOfEachTypeFoundByTheirIdentities) {
    ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
    ASSERT_TRUE(CrieClientesDemo(estacao.pasta()));
    std::set<int> tipos;
    VarraArquivo<LayoutCliente>(ArquivoClientes(), [&](const RegCliente& c, int64_t) {
        tipos.insert(c.leia<"TIPO">());
        return false;
    });
    EXPECT_EQ(tipos, std::set<int>({0, 1, 2, 3, 4}));
    // Each has the whole address an NF-e's recipient needs.
    VarraArquivo<LayoutCliente>(ArquivoClientes(), [&](const RegCliente& c, int64_t) {
        EXPECT_FALSE(c.leia<"LOGRADOURO">().trimmed().isEmpty());
        EXPECT_FALSE(c.leia<"UF">().trimmed().isEmpty());
        EXPECT_EQ(ReturnSoDigitos(c.leia<"CEP">()).size(), 8) << c.leia<"NOME">().toStdString();
        return false;
    });
    RegCliente r;
    ASSERT_TRUE(ReturnCliente_ByCodigo(r, Valor::deInteiro(1001)));
    EXPECT_EQ(r.leia<"NOME">(), "TRANSPORTADORA RIO SUL");
    EXPECT_EQ(ReturnIndexCliente_ByPlaca("ABC1234"), r.leia<"INDEXFIELD">());
    ASSERT_TRUE(ReturnCliente_ByCPFCNPJ(r, Valor::deInteiro(52998224725)));
    EXPECT_EQ(r.leia<"NOME">(), "MARIA APARECIDA SOUZA");
    ASSERT_TRUE(ReturnCliente_ByCodigo(r, Valor::deInteiro(1001)));
    TabelaPrecoEspecial t;
    EXPECT_TRUE(CarregueTabelasPrecoEspecialCliente(r.leia<"CODIGOPEMU">(), t));
    EXPECT_EQ(t.PrecosEspeciaisProduto.size(), 4);
    EXPECT_EQ(LeiaVersaoClientes(), 484);
    // Made again over an existing station, nothing changes.
    const QByteArray antes = leia("CLIENTES.DAT");
    ASSERT_TRUE(CrieClientesDemo(estacao.pasta()));
    EXPECT_EQ(leia("CLIENTES.DAT"), antes);
}

}  // namespace
