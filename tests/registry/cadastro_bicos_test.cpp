// The nozzle registry form's rules: the tree of fuels and the available nozzles, the checks of a
// save, a change rewritten in place keeping what the form does not show, and the refusal when the
// back office owns the registries.
#include "bicos_teste.h"

#include "registry/nozzles/cadastro_bicos.h"
#include "registry/produtos/produtos.h"

namespace {

class CadastroBicosTest : public Pista {
protected:
    void SetUp() override {
        Pista::SetUp();
        RegProduto gasolina;
        gasolina.grave<"INDEXFIELD">(1);
        gasolina.grave<"TIPO">(1);
        gasolina.grave<"DESCRICAO">(QStringLiteral("GASOLINA COMUM"));
        RegProduto loja;
        loja.grave<"INDEXFIELD">(2);
        loja.grave<"DESCRICAO">(QStringLiteral("AGUA"));
        escreva<LayoutProduto>("PRODUTOS.DAT", {gasolina, loja});
        RegBico b1 = bico(1, 1, 1, "01");
        b1.grave<"ValorExportado1">(v3("12,000"));
        b1.grave<"DiferencaEncerranteMecanico">(v3("0,500"));
        b1.grave<"CheckSum">(CalculeCheckSumBico(b1));
        RegBico b2 = bico(2, 2, 1, "02");
        b2.grave<"CodProduto">(2);  // linked to a shop product
        b2.grave<"CheckSum">(CalculeCheckSumBico(b2));
        escreva<LayoutBico>("BICOS.DAT", {b1, b2});
    }
    void TearDown() override {
        QStringList vistas;
        for (const PedidoOperador& p : operador.pedidos()) vistas << p.texto;
        EXPECT_EQ(vistas, esperadas);
        Pista::TearDown();
    }
    void espereMensagem(const QString& texto) {
        operador.responda(mrOk);
        esperadas << texto;
    }
    CadastroBicos form;
    QStringList esperadas;
};

TEST_F(CadastroBicosTest, ANozzleOfAProductThatIsNoFuelIsUnlinkedButNeverOnAFailedLoad) {
    QFile::rename(dados("PRODUTOS.DAT"), dados("PRODUTOS.OLD"));
    espereMensagem("Erro ao Abrir Arquivo Principal de Produtos Cadastrados!");
    form.carregue();
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByIndex(1, b));
    EXPECT_EQ(b.leia<"CodProduto">(), 1) << "the fuels were not known: nothing unlinked";
    QFile::rename(dados("PRODUTOS.OLD"), dados("PRODUTOS.DAT"));
    form.carregue();
    ASSERT_EQ(form.produtos.size(), 1u);
    EXPECT_EQ(form.produtos[0].bicos.size(), 1u);
    ASSERT_EQ(form.disponiveis.size(), 1u);
    EXPECT_EQ(form.disponiveis[0].first, 2);
    ASSERT_TRUE(ReturnBico_ByIndex(2, b));
    EXPECT_EQ(b.leia<"CodProduto">(), 0);
}

TEST_F(CadastroBicosTest, AChangeIsRewrittenInPlaceKeepingWhatTheFormDoesNotShow) {
    form.carregue();
    form.ExibaBico(1);
    ASSERT_TRUE(form.altere());
    form.Id = "bico da frente";
    form.Atual = "1.100,000";
    ASSERT_TRUE(form.salve());
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByIndex(1, b));
    EXPECT_EQ(b.leia<"Identificacao">(), "Bico da frente");
    EXPECT_EQ(b.leia<"EncerranteAtual">(), v3("1100,000"));
    EXPECT_EQ(b.leia<"EncerranteAnterior">(), v3("1100,000"));
    EXPECT_EQ(b.leia<"ValorExportado1">(), v3("12,000"));
    EXPECT_EQ(b.leia<"DiferencaEncerranteMecanico">(), v3("0,500"));
    EXPECT_EQ(b.leia<"Hexa">(), "01");
    EXPECT_TRUE(CheckSumBicoValido(b));
    // Another live nozzle's sale code is refused on a change as on a new one.
    form.altere();
    form.Codigo = "002";
    espereMensagem(texto("O Código de Venda 002 Já Está Sendo Utilizado Pelo Bico \"BICO 2\"!"));
    EXPECT_FALSE(form.salve());
    ASSERT_TRUE(ReturnBico_ByIndex(1, b));
    EXPECT_EQ(b.leia<"CodigoVenda">(), 1);
}

TEST_F(CadastroBicosTest, TheChecksOfASaveInOrder) {
    const struct {
        const char *codigo, *id, *atual, *maximo, *mensagem;
    } casos[] = {
        {"0", "NOVO BICO", "10,000", "100,000", "Código de Venda do Bico Inválido!"},
        {"002", "NOVO BICO", "10,000", "100,000", "O Código de Venda 002 Já Está Sendo Utilizado Pelo Bico \"BICO 2\"!"},
        {"003", "AB", "10,000", "100,000", "Entre com a Descrição/Identificação do Bico."},
        {"003", "NOVO BICO", "-1,000", "100,000", "Valor do Encerrante Atual Inválido!"},
        {"003", "NOVO BICO", "10,000", "100.000.000,000", "Valor do Encerrante Maximo Inválido!"},
        {"003", "NOVO BICO", "200,000", "100,000",
         "Valor do Encerrante Maximo Não Pode Ser Inferior aos Valores Atuais/Iniciais!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        form.novo();
        form.Codigo = c.codigo;
        form.Id = c.id;
        form.Atual = c.atual;
        form.Maximo = c.maximo;
        espereMensagem(texto(c.mensagem));
        EXPECT_FALSE(form.salve());
    }
    form.novo();
    form.Codigo = "003";
    form.Id = "NOVO BICO";
    form.Atual = "10,000";
    form.Maximo = "100,000";
    ASSERT_TRUE(form.salve());
    EXPECT_EQ(form.Cod, 3);
    ASSERT_EQ(form.disponiveis.size(), 2u);
    EXPECT_EQ(form.disponiveis[1].first, 3) << "a new nozzle has no product yet";
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByIndex(3, b));
    EXPECT_EQ(b.leia<"EncerranteInicial">(), v3("10,000"));
}

TEST_F(CadastroBicosTest, TheBackOfficesRegistriesRefuseEveryChangeButRelinking) {
    form.somenteGerencial = true;
    form.carregue();
    form.ExibaBico(1);
    const QString recusa = texto("Informações cadastrais só podem ser editadas à partir do módulo GERENCIAL!");
    espereMensagem(recusa);
    form.novo();
    espereMensagem(recusa);
    EXPECT_FALSE(form.altere());
    espereMensagem(recusa);
    EXPECT_FALSE(form.salve());
    espereMensagem(recusa);
    EXPECT_FALSE(form.exclua());
    EXPECT_TRUE(form.vincule(1, 0));
    EXPECT_EQ(form.disponiveis.size(), 2u);
}

// Ctrl+Alt+A gives a nozzle without an initial totalizer one, after the Master password, adding it
// to the stored current totalizer; values out of range are asked again.
TEST_F(CadastroBicosTest, TheInitialTotalizerOfANozzleThatHasNoneIsAddedToItsCurrentOne) {
    form.ExibaBico(1);
    EXPECT_FALSE(form.corrijaEncerranteInicial()) << "no Master password set: refused without a word";
    int pedidasSenha = 0;
    form.confirmeSenhaMaster = [&] { return ++pedidasSenha > 1; };
    EXPECT_FALSE(form.corrijaEncerranteInicial()) << "wrong password";
    const QString pergunta = texto("Informe o novo encerrante INICIAL do bico:");
    for (const char* digitado : {"0", "100.000.000,000", "1.500,000"}) {
        operador.responda(mrOk, QString::fromLatin1(digitado));
        esperadas << pergunta;
        if (QLatin1String(digitado) == QLatin1String("0"))
            espereMensagem(texto("Valor informado para encerrante INICIAL é inválido. Verifique."));
        if (QLatin1String(digitado) == QLatin1String("100.000.000,000"))
            espereMensagem(texto("Valor NÃO pode ser superior a 99.999.999,999!"));
    }
    ASSERT_TRUE(form.corrijaEncerranteInicial());
    EXPECT_EQ(form.ini, "1.500,000");
    EXPECT_EQ(form.Atual, "2.500,000");
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByIndex(1, b));
    EXPECT_EQ(b.leia<"EncerranteAtual">(), v3("2500,000"));
    EXPECT_EQ(b.leia<"EncerranteInicial">(), Valor()) << "the stored initial totalizer stays";
    // A nozzle that shows an initial totalizer is never corrected.
    form.ini = "1.500,000";
    EXPECT_FALSE(form.corrijaEncerranteInicial());
    EXPECT_EQ(pedidasSenha, 2);
}

}  // namespace

#include "common/dialogs/frmsenha_func.h"
#include "registry/nozzles/frmbicos_cad.h"
#include "support/janelas.h"

#include <QTreeWidget>

namespace {

// With the registries behind a password, an employee without option 23 never sees the form (an
// unscripted form would fail the test).
TEST_F(CadastroBicosTest, TheFormOpensOnlyForAnEmployeeAllowedTheNozzleRegistry) {
    operador.conduza(QString::fromLatin1(TfrmSenha_Func::NomeForma), [](QDialog&) { return int(QDialog::Rejected); });
    TfrmBicos_CAD::Abertura a;
    a.senhaAcesso = true;
    TfrmBicos_CAD::Execute(a);
    EXPECT_EQ(operador.formas(), QStringList{TfrmSenha_Func::NomeForma});
}

TEST_F(CadastroBicosTest, TheFormShowsTheFuelsTreeAndFitsItsWindow) {
    TfrmBicos_CAD form;
    form.logica().carregue();
    form.mostre();
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(&form, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&form), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&form), QStringList());
    }
    const QTreeWidget* arvore = form.findChild<QTreeWidget*>();
    ASSERT_EQ(arvore->topLevelItemCount(), 1);
    EXPECT_EQ(arvore->topLevelItem(0)->childCount(), 1);
}

}  // namespace
