// The finished fuelings list: what it lists from the automation database and from the module's
// file, the sale of the chosen fuelings into the open document (never one another till or a
// handheld terminal holds), the search by value and the summaries.
#include "abastecimentos_teste.h"

#include "common/desktop.h"
#include "data/automacao/modulo_arquivos.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/comandos_automacao.h"
#include "pumps/divisao_abastecimento.h"

#include <QDir>
#include <QTimer>

namespace {

class FinalizadosTest : public AbastecimentosTeste {
protected:
    QStringList colunas(const ListaFinalizados& l, int n = 6) {
        QStringList r;
        for (const LinhaFinalizado& x : l.linhas) r << QStringList(x.colunas.mid(0, n)).join('|');
        return r;
    }
    void selecione(ListaFinalizados& l, int32_t id) {
        for (int i = 0; i < int(l.linhas.size()); ++i)
            if (l.linhas[size_t(i)].codigo == id) l.selecione(i, true);
    }
};

TEST_F(FinalizadosTest, ListsTheFinishedFuelingsOfTheDatabase) {
    const int32_t a = abasteca("02", "20,000", "4,000");
    const int32_t b = abasteca("01", "10,000", "5,799");
    const int32_t c = abasteca("01", "1,000", "5,000");
    execute({QString("update ABASTECIMENTOS set VALOR = 0 where INDEXFIELD = %1").arg(c)});
    const int32_t d = abasteca("01", "2,000", "5,000");
    execute({QString("update ABASTECIMENTOS set ORIGEM = 8 where INDEXFIELD = %1").arg(d)});
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoVenda, true, true, true));
    EXPECT_EQ(colunas(l), (QStringList{"001|BICO 01 - GASOLINA COMUM|10:30  (15)|10,000|5,799|57,99",
                                       "002|BICO 02 - ETANOL HIDRATAD|10:30  (15)|20,000|4,000|80,00"}))
        << colunas(l).join('\n').toStdString();
    EXPECT_EQ(l.linhas[0].codigo, b);
    EXPECT_EQ(l.linhas[1].codigo, a);
    EXPECT_EQ(l.Total, "2 abastecimento(s) finalizado(s).");
    EXPECT_EQ(l.Titulo, "Tecle ENTER para registrar a venda do(s) abastecimento(s) ou ESC para retornar...");
    ASSERT_TRUE(l.Carregue(2, ListaFinalizados::ModoVenda, true, true, true));
    EXPECT_EQ(l.linhas.size(), 1u);
    espereMensagem("Nenhum abastecimento finalizado foi encontrado!");
    EXPECT_FALSE(l.Carregue(-1, ListaFinalizados::ModoVenda, true, true, true));
}

TEST_F(FinalizadosTest, ChosenFuelingsAreRungUpOnlyWhileThisTillHoldsThem) {
    const int32_t a = abasteca("01", "10,000", "5,799");
    const int32_t b = abasteca("02", "20,000", "4,000");
    const int32_t c = abasteca("03", "5,000", "5,000");
    abraTela();
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoVenda, true, true, true));
    selecione(l, a);
    selecione(l, b);
    EXPECT_EQ(l.Selecionado, "Selecionados 2 abastecimentos (30,000 L/m3) totalizando R$ 137,99.");
    // Meanwhile a handheld terminal takes b for its payment.
    execute({QString("update ABASTECIMENTOS set PDV_SELECAO = 9001 where INDEXFIELD = %1").arg(b)});
    espereMensagem("ATENÇÃO\rEste abastecimento foi utilizado por outro PDV através da rede e não está mais diponível.");
    EXPECT_TRUE(l.ListaDblClick());
    QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].leia<"INDEXFIELD_PEMUAUT">(), a);
    EXPECT_EQ(itens[0].leia<"TOTAL">(), TextoToValor("57,99"));
    EXPECT_EQ(coluna("PDV_SELECAO", a), "100001");
    EXPECT_EQ(coluna("PDV_SELECAO", b), "9001") << "the handheld keeps it";
    // Another till holding c: not sold here either.
    execute({QString("update ABASTECIMENTOS set PDV_SELECAO = 2 where INDEXFIELD = %1").arg(c)});
    ListaFinalizados l2;
    ASSERT_TRUE(l2.Carregue(3, ListaFinalizados::ModoVenda, true, true, true));
    selecione(l2, c);
    espereMensagem("ATENÇÃO\rEste abastecimento foi utilizado por outro PDV através da rede e não está mais diponível.");
    EXPECT_TRUE(l2.ListaDblClick());
    EXPECT_EQ(tela().documento().itens().size(), 1);
    EXPECT_EQ(coluna("PDV_SELECAO", c), "2");
}

TEST_F(FinalizadosTest, ASplitFuelingIsSoldInTwoDocumentsToTheLastUnit) {
    const int32_t a = abasteca("01", "17,245", "5,799");
    ASSERT_TRUE(DividaAbastecimento(a, TextoToValor("30,00")));
    abraTela();
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(1, ListaFinalizados::ModoVenda, true, true, true));
    ASSERT_EQ(l.linhas.size(), 2u);
    EXPECT_EQ(colunas(l, 6)[0], "001|BICO 01 - GASOLINA COMUM|10:30  (15)|12,071|5,799|70,00");
    EXPECT_EQ(colunas(l, 6)[1], "001|BICO 01 - GASOLINA COMUM|10:30  (15)|5,174|5,799|30,00");
    l.selecione(1, true);
    EXPECT_TRUE(l.ListaDblClick());
    const QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].leia<"TOTAL">(), TextoToValor("30,00"));
    EXPECT_EQ(itens[0].leia<"QUANTIDADE">(), TextoToValor3Dec("5,174"));
}

TEST_F(FinalizadosTest, SearchByValueOrdersByTotalAndPicksTheFirstNearest) {
    abasteca("01", "1,900", "5,000");   // 9,50
    abasteca("02", "3,000", "4,000");   // 12,00
    abasteca("03", "2,100", "5,000");   // 10,50
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoVenda, false, true, true));
    l.LocalizeAbastecimentoPorValor(TextoToValor("10,00"));
    QStringList totais;
    for (const LinhaFinalizado& x : l.linhas) totais << x.colunas[5];
    EXPECT_EQ(totais, (QStringList{"9,50", "10,50", "12,00"}));
    EXPECT_EQ(l.linhaAtual, 0);
    EXPECT_TRUE(l.linhas[0].selecionada);
    EXPECT_EQ(l.TotalEmReaisSelecionado(), "1 abastecimento selecionado totalizando R$ 9,50.");
    l.selecione(2, true);
    EXPECT_EQ(l.LitragemTotalSelecionada(), "2 abastecimentos selecionados totalizando 4,900 L/m3");
    l.LocalizeAbastecimentoPorValor(Valor());
    EXPECT_EQ(l.linhas[0].colunas[5], "9,50");
    EXPECT_EQ(l.linhas[1].colunas[5], "12,00") << "back in the order read";
}

// Without the automation database: the module's ABASTECIMENTO_ALL file.
TEST_F(FinalizadosTest, TheModulesFileListsAndDropsWhatAnotherTillTook) {
    frmMain().AutDiretorio = estacao.pasta() + "QEVO";
    ConfigComandosAutomacao& c = configComandosAutomacao();
    c = ConfigComandosAutomacao();
    DefinaPastasAutomacao(c);
    c.TempoResposta = 1;
    QDir().mkpath(c.PastaResposta);
    ModuloArquivosAutomacao modulo(simulador, estacao.pasta() + "QEVO");
    modulo.pastaRespostaPadrao = c.PastaResposta;
    QTimer vez;
    QObject::connect(&vez, &QTimer::timeout, [&] { modulo.atenda(); });
    vez.start(5);
    const int32_t a = abasteca("01", "10,000", "5,799");
    const int32_t b = abasteca("02", "20,000", "4,000");
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoAfericao, true, false, false));
    ASSERT_EQ(l.linhas.size(), 2u);
    EXPECT_EQ(l.linhas[0].codigo, a);
    EXPECT_EQ(QStringList(l.linhas[0].colunas.mid(3, 3)).join('|'), "10,000|5,799|57,99");
    // b settled elsewhere before the choice: it leaves the list.
    l.selecione(1, true);
    execute({QString("update ABASTECIMENTOS set DELETED = 'T', CODIGO_CUPOM_BAIXA = 9 where INDEXFIELD = %1").arg(b)});
    EXPECT_TRUE(l.ListeAbastecimentosRET());
    ASSERT_EQ(l.linhas.size(), 1u);
    EXPECT_EQ(l.linhas[0].codigo, a);
    EXPECT_EQ(l.Total, "1 abastecimento(s) finalizado(s).");
    vez.stop();
    configComandosAutomacao() = ConfigComandosAutomacao();
    frmMain().AutDiretorio.clear();
}

}  // namespace
