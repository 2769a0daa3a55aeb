#include "clientes_teste.h"

#include "common/campos.h"
#include "customers/registry/cliente_main.h"
#include "customers/registry/placas_clientes.h"

namespace {

TEST(ClienteMainJSON, MembersInOrderAndTextsEscaped) {
    TClienteMain c;
    c.id = 0;
    c.razaoSocial = QStringLiteral("JOSÉ \"ZÉ\" LTDA");
    c.nome = QStringLiteral("ZE\\BAR");
    c.cpf_cnpj = QStringLiteral("529.982.247-25");
    c.codigoBarras = Valor::deInteiro(123);
    c.hodometro = Valor::deInteiro(45000);
    EXPECT_EQ(ClienteMainParaJSON(c),
              QString::fromUtf8("{\"id\":0,\"deleted\":false,\"razaoSocial\":\"JOSÉ \\\"ZÉ\\\" LTDA\",\"nome\":\"ZE\\\\BAR\","
                                "\"cpf_cnpj\":\"529.982.247-25\",\"ie\":\"\",\"email\":\"\",\"codigoBarras\":\"123\","
                                "\"hodometro\":45000,\"contato\":\"\",\"telefone\":\"\",\"consumo_NFe\":false,\"obs\":\"\"}"));
    c.placas[0].placa = QStringLiteral("ABC-1234");
    c.placas[2].placa = QStringLiteral("XYZ-9999");
    c.endCorrespondencia = TEndereco{"RUA", "DAS FLORES", "10", "", "CENTRO", "LAGES", "SC", "88500-000"};
    const QString json = ClienteMainParaJSON(c);
    EXPECT_TRUE(json.contains("\"placas\":[{\"placa\":\"ABC-1234\"},{\"placa\":\"XYZ-9999\"}],\"hodometro\""));
    EXPECT_TRUE(json.contains("\"endCorrespondencia\":{\"tipo\":\"RUA\",\"logradouro\":\"DAS FLORES\",\"numero\":\"10\","
                              "\"complemento\":\"\",\"bairro\":\"CENTRO\",\"cidade\":\"LAGES\",\"uf\":\"SC\","
                              "\"cep\":\"88500-000\"},\"obs\""));

    // What was written reads back the same.
    TClienteMain lido;
    ASSERT_TRUE(ClienteMainDeCampos(json, lido));
    EXPECT_EQ(lido.razaoSocial, c.razaoSocial);
    EXPECT_EQ(lido.nome, c.nome);
    EXPECT_EQ(lido.codigoBarras, c.codigoBarras);
    EXPECT_EQ(lido.hodometro, c.hodometro);
    EXPECT_EQ(lido.placas[1].placa, "XYZ-9999");
    ASSERT_TRUE(lido.endCorrespondencia.has_value());
    EXPECT_EQ(lido.endCorrespondencia->cidade, "LAGES");
    EXPECT_FALSE(lido.endCobranca.has_value());
}

TEST(ClienteMainJSON, AReplyIsReadWhateverTheCaseOfItsKeys) {
    QString placas;
    for (int i = 0; i < 12; ++i) placas += QString("%1{\"PLACA\":\"AAA-%2\"}").arg(i ? "," : "").arg(1000 + i);
    TClienteMain c;
    ASSERT_TRUE(ClienteMainDeCampos("{\"ID\":77,\"DELETED\":\"true\",\"NOME\":\"ANA\",\"CodigoBarras\":\"000123\","
                                    "\"Hodometro\":\"12.345\",\"consumo_nfe\":true,\"placas\":[" + placas + "]}",
                                    c));
    EXPECT_EQ(c.id, 77);
    EXPECT_TRUE(c.deleted);
    EXPECT_TRUE(c.consumo_NFe);
    EXPECT_EQ(c.codigoBarras, Valor::deInteiro(123));
    EXPECT_EQ(c.hodometro, Valor::deInteiro(12345));
    EXPECT_EQ(c.placas[9].placa, "AAA-1009");
    // Garbage: the reason, and the customer untouched.
    TClienteMain antes;
    antes.nome = QStringLiteral("X");
    QString erro;
    EXPECT_FALSE(ClienteMainDeCampos(QStringLiteral("{\"id\": 1, \"nome\": "), antes, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(antes.nome, "X");
    EXPECT_TRUE(ClienteMainDeCampos(QStringLiteral("[OK] nada"), antes));
    EXPECT_EQ(antes.nome, "X");
}

class ClientesRecebidos : public ClientesTeste {};

TEST_F(ClientesRecebidos, AReceivedCustomerIsAddedWithHisPlatesOrRefused) {
    cadastre({cliente(1, "ANA", 1)});
    TClienteMain c;
    c.id = 900;
    c.nome = QStringLiteral("bruno");
    c.razaoSocial = QStringLiteral("bruno ltda");
    c.cpf_cnpj = QStringLiteral("529.982.247-25");
    c.codigoBarras = Valor::deInteiro(555);
    c.consumo_NFe = true;
    c.placas[0].placa = QStringLiteral("ABC-1234");
    c.placas[2].placa = QStringLiteral("XYZ-9999");
    ASSERT_TRUE(SalveClienteMain(c));
    RegCliente r;
    ASSERT_TRUE(ReturnCliente_ByCodigo(r, Valor::deInteiro(555)));
    EXPECT_EQ(r.leia<"INDEXFIELD">(), 2);
    EXPECT_EQ(r.leia<"NOME">(), "BRUNO");
    EXPECT_EQ(r.leia<"RAZAOSOCIAL">(), "BRUNO LTDA");
    EXPECT_EQ(r.leia<"CNPJ">(), "52998224725");
    EXPECT_EQ(r.leia<"CPF">(), "");
    EXPECT_EQ(r.leia<"CODIGOPEMU">(), 900);
    EXPECT_TRUE(ClienteExigeNFe(r.leia<"OPCOES">()));
    QStringList placas;
    ASSERT_TRUE(ListePlacasCliente(2, placas));
    EXPECT_EQ(placas.size(), 2);
    EXPECT_EQ(ReturnCampo(1, DelimitadorCampos, placas.at(0)), texto("Cadastro automático"));

    for (int falta = 0; falta < 3; ++falta) {
        TClienteMain x = c;
        if (falta == 0) x.codigoBarras = Valor();
        if (falta == 1) x.cpf_cnpj = QStringLiteral("..-");
        if (falta == 2) x.nome = QStringLiteral("  ");
        EXPECT_FALSE(SalveClienteMain(x)) << falta;
    }
    EXPECT_EQ(ReturnNextCodCliente(), 3);
}

}  // namespace
