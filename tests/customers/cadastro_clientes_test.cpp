#include "clientes_teste.h"

#include "common/valores.h"
#include "customers/registry/cadastro_clientes.h"

namespace {

using C = CadastroClientes::Campo;

class CadastroClientesForm : public ClientesTeste {};

// An edit keeps what the form does not show: type, group, options, biometrics and the balance
// to its last decimal; the customer stays where he was in the file.
TEST_F(CadastroClientesForm, AnEditKeepsWhatTheFormDoesNotShow) {
    RegCliente ana = cliente(1, "ANA", 100);
    ana.grave<"TIPO">(TipoCliente::Correntista);
    ana.grave<"GRUPO">(Valor::deInteiro(7));
    ana.grave<"OPCOES">(1100000);
    ana.grave<"BIOMETRIA">(true);
    ana.grave<"SALDO">(Valor::deBruto(-123456));
    cadastre({ana, cliente(2, "BIA", 200), cliente(3, "CAIO", 300)});
    CadastroClientes f;
    f.FormShow();
    ASSERT_EQ(f.lista().size(), 3);
    EXPECT_EQ(f.Total(), "3 clientes cadastrados.  ");
    f.selecione(0);
    EXPECT_EQ(f.Cod(), "00000001");
    EXPECT_EQ(f.texto(C::Saldo), "-12,34");
    EXPECT_FALSE(f.habilitado(C::Saldo));
    f.btnModifyClick();
    ASSERT_TRUE(f.editando());
    f.definaTexto(C::Nome, QStringLiteral("ana maria"));
    f.definaTexto(C::Codigo, QStringLiteral("150"));
    f.CodigoExit();
    f.btnSaveClick();
    EXPECT_FALSE(f.editando());
    RegCliente r;
    ASSERT_TRUE(ReturnCliente_ByIndex(r, 1));
    EXPECT_EQ(r.leia<"NOME">(), "ANA MARIA");  // typed letters are capitals
    EXPECT_EQ(r.leia<"TIPO">(), TipoCliente::Correntista);
    EXPECT_EQ(r.leia<"GRUPO">(), Valor::deInteiro(7));
    EXPECT_EQ(r.leia<"OPCOES">(), 1100000);
    EXPECT_TRUE(r.leia<"BIOMETRIA">());
    EXPECT_EQ(r.leia<"SALDO">(), Valor::deBruto(-123456));
    EXPECT_EQ(leia("CLIENTES.DAT").left(4), QByteArray("\x01\x00\x00\x00", 4));
    ASSERT_TRUE(ReturnCliente_ByCodigo(r, Valor::deInteiro(150)));
    EXPECT_EQ(r.leia<"INDEXFIELD">(), 1);
    EXPECT_FALSE(ReturnCliente_ByCodigo(r, Valor::deInteiro(100)));
}

TEST_F(CadastroClientesForm, ANewCustomerIsCheckedThenStored) {
    cadastre({cliente(1, "ANA", 100)});
    CadastroClientes f;
    f.FormShow();
    f.btnNewClick();
    EXPECT_EQ(f.Cod(), "00000000");
    f.CodigoExit();
    EXPECT_EQ(f.texto(C::Codigo), "0000000000101");
    const struct {
        const char *codigo, *nome, *mensagem;
    } recusas[] = {{"12A", "BRUNO", "Código de Identificação do Cliente Inválido!"},
                   {"100", "BRUNO", "O Código de Identificação Digitado Já Está Sendo Utilizado Por Outro CLIENTE!"},
                   {"101", "BR", "Entre com o Nome Completo do Cliente/Razão Social!"}};
    for (const auto& c : recusas) {
        f.definaTexto(C::Codigo, QString::fromLatin1(c.codigo));
        f.definaTexto(C::Nome, QString::fromLatin1(c.nome));
        operador.responda(mrOk);
        f.btnSaveClick();
        EXPECT_TRUE(f.editando());
        EXPECT_EQ(operador.pedidos().last().texto, texto(c.mensagem));
    }
    f.definaTexto(C::Codigo, QStringLiteral("101"));
    f.definaTexto(C::Nome, QStringLiteral("bruno"));
    f.definaTexto(C::Saldo, QStringLiteral("15,50"));
    f.btnSaveClick();
    EXPECT_FALSE(f.editando());
    EXPECT_EQ(f.Cod(), "00000002");
    RegCliente r;
    ASSERT_TRUE(ReturnCliente_ByCodigo(r, Valor::deInteiro(101)));
    EXPECT_EQ(r.leia<"NOME">(), "BRUNO");
    EXPECT_EQ(r.leia<"TIPO">(), TipoCliente::AVista);
    EXPECT_EQ(r.leia<"SALDO">(), TextoToValor(QStringLiteral("15,50")));
    EXPECT_EQ(f.lista().size(), 2);

    // Exclusion: the record stays, deleted, and leaves the list.
    f.selecione(1);
    operador.responda(mrYes);
    f.btnDelClick();
    EXPECT_EQ(f.lista().size(), 1);
    ASSERT_TRUE(ReturnCliente_ByIndex(r, 2));
    EXPECT_TRUE(r.leia<"DELETED">());
}

}  // namespace
