// The expense types registry without a screen: the list, a new type, a changed one, a deletion
// that keeps the type's code taken, and a station run from the back office that edits nothing.
#include "caixa_fixture.h"

#include "cash/config_caixa.h"
#include "cash/movimentos/cadastro_despesas.h"
#include "cash/movimentos/despesas.h"
#include "cash/movimentos/forms/frmdespesas_main.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

class CadastroDespesasTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        for (const auto& [codigo, descricao] : {std::pair{1, "Limpeza"}, std::pair{2, "Lanche"}, std::pair{3, "Frete"}}) {
            RegDespesa r;
            r.grave<"INDEXFIELD">(codigo);
            r.grave<"CODIGOPEMU">(codigo * 10);
            r.grave<"DESCRICAO">(QString::fromLatin1(descricao));
            ASSERT_EQ(GraveRegDespesa(r), 0);
        }
    }
    QStringList descricoes(const CadastroDespesas& c) {
        QStringList d;
        for (const auto& l : c.linhas()) d << l.Descricao;
        return d;
    }
};

TEST_F(CadastroDespesasTest, NovaAlteradaEExcluidaSemReusarCodigo) {
    CadastroDespesas c;
    c.CarregueListaDespesas();
    EXPECT_EQ(descricoes(c), QStringList({"Limpeza", "Lanche", "Frete"}));
    EXPECT_EQ(c.Total(), "3 despesas cadastradas.  ");
    EXPECT_EQ(c.Cod(), "00000001");  // the first one shown

    // A description of two letters is refused; three small letters are saved capitalised.
    c.btnNovoClick();
    EXPECT_EQ(c.modo(), CadastroDespesas::Editando);
    c.definaDescricao("ab");
    operador.responda(mrOk);
    EXPECT_FALSE(c.btnSalvarClick());
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Entre Com a Descrição da Despesa!"));
    c.definaDescricao("gás");
    ASSERT_TRUE(c.btnSalvarClick());
    EXPECT_EQ(c.Cod(), "00000004");
    EXPECT_EQ(c.modo(), CadastroDespesas::Navegando);
    RegDespesa r;
    ASSERT_TRUE(ReturnDespesa_ByIndex(4, r));
    EXPECT_EQ(r.leia<"DESCRICAO">(), QString::fromUtf8("Gás"));
    EXPECT_EQ(c.Total(), "4 despesas cadastradas.  ");

    // A change keeps the code and the back-office code, in place.
    c.selecione(1);
    c.btnAlterarClick();
    c.definaDescricao("Lanche da equipe");
    ASSERT_TRUE(c.btnSalvarClick());
    ASSERT_TRUE(ReturnDespesa_ByIndex(2, r));
    EXPECT_EQ(r.leia<"DESCRICAO">(), "Lanche da equipe");
    EXPECT_EQ(r.leia<"CODIGOPEMU">(), 20);
    EXPECT_EQ(ListeDespesas().size(), 4);

    // Deleting the highest code keeps it in the file, marked: the next new type gets the code after it.
    c.selecione(3);
    operador.responda(mrYes);
    c.btnExcluirClick();
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Deseja Realmente Excluir a Despesa \"Gás\"?"));
    EXPECT_EQ(c.selecionada(), 2);
    EXPECT_EQ(c.Desc(), "Frete");
    ASSERT_TRUE(ReturnDespesa_ByIndex(4, r));
    EXPECT_EQ(r.leia<"DELETED">(), 1);
    c.btnNovoClick();
    c.definaDescricao("Pedágio");
    ASSERT_TRUE(c.btnSalvarClick());
    EXPECT_EQ(c.Cod(), "00000005");
    CadastroDespesas outra;
    outra.CarregueListaDespesas();
    EXPECT_EQ(descricoes(outra), QStringList({"Limpeza", "Lanche da equipe", "Frete", QString::fromUtf8("Pedágio")}));
}

TEST_F(CadastroDespesasTest, EstacaoDaRetaguardaNaoEditaNada) {
    configCaixa().CadastrosSomenteGerencial = true;
    const QByteArray antes = estacao.leia("DATA/DESPESAS.DAT");
    ASSERT_EQ(antes.size(), 3 * RegDespesa::Tamanho);
    CadastroDespesas c;
    c.CarregueListaDespesas();
    operador.responda(mrOk);
    c.btnNovoClick();
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("Novas despesas só poderão ser cadastradas através de dados importados do escritório!"));
    EXPECT_EQ(c.modo(), CadastroDespesas::Navegando);
    c.btnAlterarClick();
    c.definaDescricao("Limpeza geral");
    operador.responda(mrOk);
    EXPECT_FALSE(c.btnSalvarClick());
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("Informações cadastrais só podem ser editadas à partir do módulo GERENCIAL!"));
    EXPECT_EQ(estacao.leia("DATA/DESPESAS.DAT"), antes);
}

// The window: the list's Delete runs the deletion; deleting the only type empties the fields.
TEST_F(CadastroDespesasTest, JanelaExcluiPeloDeleteDaLista) {
    for (int32_t codigo : {2, 3}) ASSERT_TRUE(MarqueDespesaExcluida(codigo));
    TfrmDespesas_Main forma;
    forma.logica().CarregueListaDespesas();
    forma.show();
    ASSERT_EQ(forma.Lista()->count(), 1);
    EXPECT_EQ(forma.Desc()->text(), "Limpeza");
    forma.Lista()->setFocus();
    operador.responda(mrYes);
    QTest::keyClick(forma.Lista(), Qt::Key_Delete);
    EXPECT_EQ(forma.Lista()->count(), 0);
    EXPECT_EQ(forma.Desc()->text(), "");
    EXPECT_EQ(forma.logica().Cod(), "00000000");
    EXPECT_EQ(forma.logica().Total(), "0 despesas cadastradas.  ");
}

}  // namespace
