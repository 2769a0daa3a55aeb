// The seller identification dialog on F9: the code (and the password when asked), the register's
// responsible and operator refused as sellers, a document's seller kept, and the item seller the
// screen shows afterwards.
#include "customers/opcoes/opcoes_clientes_retaguarda.h"
#include "registry/employees/demo_funcionarios.h"
#include "sales/frmvendas_vendedorid.h"
#include "sales/vendedor_id.h"
#include "sales/venda_teste.h"

namespace {

class VendedorID : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        OperadorDemo demo;
        ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
        opcoesEmissaoCupom() = OpcoesEmissaoCupom();
    }
    void TearDown() override {
        opcoesEmissaoCupom() = OpcoesEmissaoCupom();
        VendaTeste::TearDown();
    }
    // The next dialog gets the operator's part: the code typed, then Enter (and the password).
    void dialogo(std::function<int(IdentificacaoVendedor&)> acao) {
        operador_.conduza(TfrmVendas_VendedorID::Nome, [acao](QDialog& d) {
            return acao(static_cast<TfrmVendas_VendedorID&>(d).logica());
        });
    }
    TurnoVenda turno() {
        TurnoVenda t;
        t.Chave = abraTurno();
        t.Responsavel.Indice = 2;
        return t;
    }
};

TEST_F(VendedorID, F9TakesTheSellerOfTheNextItems) {
    abraTela(turno());
    dialogo([](IdentificacaoVendedor& v) {
        v.digiteCodigo("3x");
        EXPECT_EQ(v.NomeFUNC(), "FRENTISTA DEMO") << "the name follows the typed code";
        EXPECT_FALSE(v.senhaVisivel());
        v.CodigoEnter();
        return v.resultado();
    });
    tecla(Qt::Key_F9);
    EXPECT_EQ(tela().texto(CampoVenda::VendedorITEM), "003");
    EXPECT_EQ(tela().lNomeVendedor(), "FRENTISTA DEMO");
    EXPECT_EQ(tela().codigoPemuVendedorItem(), 1003);
    digite(CodigoDemo(0));
    Enter();
    Enter();
    ASSERT_EQ(tela().documento().itens().size(), 1);
    EXPECT_EQ(tela().documento().itens()[0].leia<"VENDEDOR_CODPEMU">(), 1003);
}

TEST_F(VendedorID, UnknownAndZeroCodesAreRefusedAndEscLeavesTheSellerAsItWas) {
    abraTela(turno());
    dialogo([](IdentificacaoVendedor& v) {
        v.digiteCodigo("77");
        v.CodigoEnter();
        EXPECT_FALSE(v.fechado());
        EXPECT_TRUE(v.codigoSelecionado());
        v.digiteCodigo("0");
        v.CodigoEnter();
        EXPECT_FALSE(v.fechado());
        v.CodigoEsc();
        return v.resultado();
    });
    espereMensagem("Nenhum vendedor com o código informado foi encontrado!");
    espereMensagem("Identifique um(a) vendedor(a) válido!");
    tecla(Qt::Key_F9);
    EXPECT_EQ(tela().codigoPemuVendedorItem(), 0);
    EXPECT_EQ(tela().lNomeVendedor(), "");
}

TEST_F(VendedorID, TheResponsibleAndTheOperatorAreRefusedWhenTheOptionSaysSo) {
    opcoesEmissaoCupom().VendedorNaoPermitirOperador = true;
    abraTela(turno());
    tela().OperadorCaixa.Indice = 1;
    const QString responsavel = "ATENÇÃO\r\rO(a) funcionário(a) responsável pelo caixa NÃO pode ser identificado(a) "
                                "como vendedor(a)!";
    const QString operadorCaixa = "ATENÇÃO\r\rO(a) funcionário(a) operador(a) do caixa NÃO pode ser identificado(a) "
                                  "como vendedor(a)!";
    dialogo([](IdentificacaoVendedor& v) {
        for (const char* codigo : {"2", "1"}) {
            v.digiteCodigo(codigo);
            v.CodigoEnter();
            EXPECT_FALSE(v.fechado()) << codigo;
            EXPECT_EQ(v.NomeFUNC(), "") << codigo;
        }
        v.digiteCodigo("3");
        v.CodigoEnter();
        return v.resultado();
    });
    espereDialogo("ATENÇÃO", responsavel);
    espereDialogo("ATENÇÃO", operadorCaixa);
    tecla(Qt::Key_F9);
    EXPECT_EQ(tela().codigoPemuVendedorItem(), 1003);
}

TEST_F(VendedorID, ADocumentsSellerCannotBeChangedWhenTheSellerIsCompulsory) {
    opcoesEmissaoCupom().VendedorObrigatorio = true;
    abraTela(turno());
    dialogo([](IdentificacaoVendedor& v) {
        v.digiteCodigo("3");
        v.CodigoEnter();
        return v.resultado();
    });
    tecla(Qt::Key_F9);
    dialogo([](IdentificacaoVendedor& v) {
        v.digiteCodigo("1");
        v.CodigoEnter();
        EXPECT_FALSE(v.fechado());
        v.Sair();
        return v.resultado();
    });
    espereDialogo("ATENÇÃO", "ATENÇÃO\r\rA identificação do vendedor não poderá ser alterada, pois o cupom foi aberto "
                             "pelo(a) funcionário(a) FRENTISTA DEMO");
    tecla(Qt::Key_F9);
    EXPECT_EQ(tela().codigoPemuVendedorItem(), 1003);
}

TEST_F(VendedorID, WithThePasswordAskedOnlyTheRightOneIdentifies) {
    abraTela(turno());
    dialogo([](IdentificacaoVendedor& v) {
        EXPECT_TRUE(v.senhaVisivel());
        v.digiteCodigo("2");
        v.CodigoEnter();
        EXPECT_EQ(v.foco(), IdentificacaoVendedor::Campo::Senha);
        v.SenhaEnter();  // empty
        v.digiteSenha("1234");
        v.SenhaEnter();
        EXPECT_FALSE(v.fechado());
        v.digiteSenha("4321");
        v.SenhaEnter();
        return v.resultado();
    });
    espereMensagem("Senha inválida!");
    espereMensagem("Senha inválida!");
    QString nome;
    int32_t codigo = 0, codigoPemu = 0;
    EXPECT_EQ(IdentifiqueVendedor(true, nome, codigo, codigoPemu), 2);
    EXPECT_EQ(nome, "GERENTE DEMO");
    EXPECT_EQ(codigo, 2);
    EXPECT_EQ(codigoPemu, 1002);
}

}  // namespace

namespace {

// With the seller asked in the code field (the account mode's "Vendedor(a)"), his code names the
// seller of the items; a code nobody has opens the employees' list at the text, and nobody
// chosen leaves the field empty and still asking.
TEST_F(VendedorID, ASellerCodeTypedInTheCodeFieldNamesTheItemsSeller) {
    abraTela(turno());
    configVendas().VendedorNoCampoCodigo = true;
    tela().PrepareNovaVenda();
    ASSERT_EQ(tela().lCodigo(), "Vendedor(a)");
    operador_.responda(-1);  // the employees' list: nobody chosen
    digite("99");
    Enter();
    EXPECT_EQ(tela().lCodigo(), "Vendedor(a)");
    EXPECT_EQ(tela().texto(CampoVenda::Cod), "");
    EXPECT_EQ(tela().foco(), CampoVenda::Cod);
    EXPECT_FALSE(tela().VendedorIdentificado);
    digite("2");
    Enter();
    EXPECT_EQ(tela().lCodigo(), "Código");
    EXPECT_EQ(tela().lNomeVendedor(), "GERENTE DEMO");
    EXPECT_EQ(tela().codigoPemuVendedorItem(), 1002);
    EXPECT_TRUE(tela().VendedorIdentificado);
    digite(CodigoDemo(0));
    Enter();
    Enter();
    ASSERT_EQ(tela().documento().itens().size(), 1);
    EXPECT_EQ(tela().documento().itens()[0].leia<"VENDEDOR_CODPEMU">(), 1002);
    configVendas().VendedorNoCampoCodigo = false;
}

// The register's responsible and operator typed in the code field are refused when the back
// office says so; the field keeps asking for the seller.
TEST_F(VendedorID, TheCodeFieldRefusesTheResponsibleAndTheOperatorWhenTheOptionSaysSo) {
    opcoesEmissaoCupom().VendedorNaoPermitirOperador = true;
    abraTela(turno());
    tela().OperadorCaixa.Indice = 1;
    configVendas().VendedorNoCampoCodigo = true;
    tela().PrepareNovaVenda();
    espereDialogo("ATENÇÃO", "ATENÇÃO\r\rO(a) funcionário(a) responsável pelo caixa NÃO pode ser identificado(a) "
                             "como vendedor(a)!");
    espereDialogo("ATENÇÃO", "ATENÇÃO\r\rO(a) funcionário(a) operador(a) do caixa NÃO pode ser identificado(a) "
                             "como vendedor(a)!");
    for (const char* codigo : {"2", "1"}) {
        digite(QString::fromLatin1(codigo));
        Enter();
        EXPECT_EQ(tela().lCodigo(), "Vendedor(a)") << codigo;
        EXPECT_EQ(tela().texto(CampoVenda::Cod), "") << codigo;
        EXPECT_FALSE(tela().VendedorIdentificado) << codigo;
    }
    digite("3");
    Enter();
    EXPECT_EQ(tela().codigoPemuVendedorItem(), 1003);
    configVendas().VendedorNoCampoCodigo = false;
}

}  // namespace
