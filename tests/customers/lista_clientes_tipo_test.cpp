#include "clientes_teste.h"

#include "customers/registry/lista_clientes_tipo.h"

#include "customers/forms/frmclientes_tipo_droplist.h"
#include "registry/clientes/clientes.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

class ListaTipo : public ClientesTeste {
protected:
    void SetUp() override {
        std::vector<RegCliente> cs;
        QByteArray dat;
        for (int i = 1; i <= 20; ++i) {
            RegCliente c = cliente(i, QString("CLIENTE %1").arg(i, 2, 10, QChar('0')).toLatin1(), i == 20 ? 9999999999999 : i);
            c.grave<"TIPO">(int16_t(i % 6));
            // Credit still available: 500,00 for the first, 499,99 for the second.
            c.grave<"LIMITE">(Valor::deInteiro(600));
            c.grave<"SALDO">(i == 2 ? TextoToValor("-100,01") : Valor::deInteiro(-100));
            if (i == 3 || i == 19) c.grave<"SITUACAO">(1);
            dat += c.bytes();
        }
        escrevaBytes("CLIENTES.DAT", dat);
        RecrieIndicesClientesComProgresso();
    }
};

TEST_F(ListaTipo, PagesOfSeventeenByTheKeys) {
    ListaClientesTipo l(true);
    l.PosicioneListaClientesTipo(QStringLiteral("cliente 05"));
    ASSERT_EQ(l.linhas().size(), 16);
    EXPECT_EQ(l.linhas().first().nome, "CLIENTE 05");
    EXPECT_EQ(l.linhas().first().tipo, "CLIENTE À VISTA");
    l.End();
    ASSERT_EQ(l.linhas().size(), 17);
    EXPECT_EQ(l.linhas().last().nome, "CLIENTE 20");
    EXPECT_EQ(l.selecionada(), 16);
    // Down on the last row with nobody after it changes nothing.
    l.Down();
    EXPECT_EQ(l.linhas().last().nome, "CLIENTE 20");
    // The 13-digit code comes back whole.
    EXPECT_EQ(l.resultado(), 9999999999999);
    l.Home();
    EXPECT_EQ(l.linhas().first().nome, "CLIENTE 01");
    l.selecione(2);
    EXPECT_EQ(l.resultado(), -1);  // blocked
    l.selecione(16);
    l.Down();
    EXPECT_EQ(l.linhas().first().nome, "CLIENTE 02");
    EXPECT_EQ(l.linhas().last().nome, "CLIENTE 18");
    ListaClientesTipo consulta(false);
    consulta.Home();
    consulta.selecione(2);
    EXPECT_EQ(consulta.resultado(), 3);
}

TEST_F(ListaTipo, OnlyTheBlockedAndTheSearchByPart) {
    ListaClientesTipo l(true);
    l.Home();
    l.Tab();
    ASSERT_EQ(l.linhas().size(), 2);
    EXPECT_EQ(l.dica(), "Tecle TAB para exibir todos os clientes...");
    l.Tab();
    ASSERT_TRUE(l.LocalizeClientePorNome(QStringLiteral("TE 1"), true));
    EXPECT_EQ(l.linhas().first().nome, "CLIENTE 10");
    ASSERT_TRUE(l.LocalizeClientePorNome(QStringLiteral("TE 1"), false));
    EXPECT_EQ(l.linhas().first().nome, "CLIENTE 11");
    for (int i = 0; i < 9; ++i) l.LocalizeClientePorNome(QStringLiteral("TE 1"), false);
    EXPECT_EQ(l.linhas().first().nome, "CLIENTE 10");  // back to the first of ten matches
    operador.responda(mrOk);
    EXPECT_FALSE(l.LocalizeClientePorNome(QStringLiteral("ZZZ"), true));
    EXPECT_EQ(operador.pedidos().last().texto, texto("Cliente ZZZ não encontrado"));
}

// The window as the main menu's "Lista de clientes" opens it: the page by name with code and
// type, Tab for the blocked only, a character opening the search that F4 repeats, the credit
// still available, Enter choosing and Esc leaving.
TEST_F(ListaTipo, JanelaPaginadaComBloqueadosBuscaECredito) {
    configClientes().ExibirLimiteCredito = true;
    TfrmClientes_Tipo_DropList forma(true);
    forma.logica().PosicioneListaClientesTipo({});
    forma.sincronize();
    forma.show();
    QTableWidget* grade = forma.grade();
    ASSERT_EQ(grade->rowCount(), 17);
    EXPECT_EQ(grade->item(0, 0)->text(), "CLIENTE 01");
    EXPECT_EQ(grade->item(0, 1)->text(), "0000000000001");
    EXPECT_EQ(grade->item(0, 2)->text(), "VALE-FRETE");
    EXPECT_EQ(forma.limite()->text(), "500,00");
    EXPECT_TRUE(forma.limite()->styleSheet().contains("lime"));
    QTest::keyClick(grade, Qt::Key_Down);
    EXPECT_EQ(forma.limite()->text(), "499,99");
    EXPECT_TRUE(forma.limite()->styleSheet().contains("yellow"));

    QTest::keyClick(grade, Qt::Key_Tab);
    ASSERT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->item(1, 0)->text(), "CLIENTE 19");
    EXPECT_EQ(forma.dica()->text(), "Tecle TAB para exibir todos os clientes...");
    QTest::keyClick(grade, Qt::Key_Tab);
    EXPECT_EQ(grade->rowCount(), 17);

    // "c" opens the search with "C"; typed on to "CLIENTE 1", F4 finds the first, F4 again the next.
    QTest::keyClick(grade, Qt::Key_C, Qt::NoModifier);
    ASSERT_TRUE(forma.painelBusca()->isVisible());
    EXPECT_EQ(forma.campoBusca()->text(), "C");
    QTest::keyClicks(forma.campoBusca(), "LIENTE 1");
    QTest::keyClick(forma.campoBusca(), Qt::Key_F4);
    EXPECT_EQ(grade->item(0, 0)->text(), "CLIENTE 10");
    QTest::keyClick(forma.campoBusca(), Qt::Key_F4);
    EXPECT_EQ(grade->item(0, 0)->text(), "CLIENTE 11");
    QTest::keyClick(forma.campoBusca(), Qt::Key_Escape);
    EXPECT_FALSE(forma.painelBusca()->isVisible());
    EXPECT_TRUE(forma.isVisible());

    // Enter on a customer: his code, the window closed.
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_TRUE(forma.escolhido());
    EXPECT_EQ(forma.resultado(), 11);
    EXPECT_FALSE(forma.isVisible());
    configClientes().ExibirLimiteCredito = false;
}

TEST_F(ListaTipo, JanelaBloqueadoOuEscDevolvemMenosUm) {
    for (const int tecla : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        TfrmClientes_Tipo_DropList forma(true);
        forma.logica().PosicioneListaClientesTipo(QStringLiteral("CLIENTE 03"));  // blocked
        forma.sincronize();
        forma.show();
        QTest::keyClick(forma.grade(), Qt::Key(tecla));
        EXPECT_TRUE(forma.escolhido()) << tecla;
        EXPECT_EQ(forma.resultado(), -1) << tecla;
    }
}

}  // namespace
