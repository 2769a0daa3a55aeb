// A whole update run by the operator while another till of the station sells and fuels through
// the real writers: what that till wrote during the products and nozzles steps is still there
// afterwards (the stock its sale took off, the litres its fueling added to the totalizer).
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_produtos.h"
#include "exchange/atualizacao_dados.h"
#include "exportacao_teste.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes.h"
#include "registry/produtos/produtos.h"
#include "support/processo_filho.h"

#include <functional>

namespace {

class VendasDuranteAtualizacao : public EstacaoExportacao {};

// The other till's write when the update's step is inside its table: it says so as soon as it knows
// whether it must wait (the file's writers' lock held by the update: it tells first, then waits and
// writes) or not (it writes first, then tells), so the update goes on without a fixed wait and a
// write that did not wait lands before the step's own.
bool EscrevaComoOutraCaixa(ProcessoFilho& f, const char* trava, const std::function<bool()>& escreva) {
    const bool livre = TravaCadastro(QString::fromLatin1(trava), 0).obtida();
    if (!livre) f.avisePai();
    const bool escrito = escreva();
    if (livre) f.avisePai();
    return escrito;
}

TEST_F(VendasDuranteAtualizacao, AnotherTillsSaleAndFuelingDuringTheUpdateAreKept) {
    ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
    RegProduto produto;
    ASSERT_TRUE(ReturnProdutoMain_ByCodigoPemu(1001, 0, produto));
    const int32_t chaveProduto = produto.leia<"INDEXFIELD">();
    const Valor estoqueAntes = produto.leia<"ESTOQUEATUAL">();
    RegBico bico;
    VarraArquivo<LayoutBico>(caminho(frmMain().PastaDados, "BICOS.DAT"), [&](const RegBico& b, int64_t) {
        if (b.leia<"DELETED">() || b.leia<"CodigoPemu">() <= 0) return false;
        bico = b;
        return true;
    });
    const int32_t chaveBico = bico.leia<"INDEXFIELD">();
    ASSERT_GT(chaveBico, 0);
    const Valor encerranteAntes = bico.leia<"EncerranteAtual">();
    ASSERT_LT(encerranteAntes + Valor::deInteiro(40), bico.leia<"EncerranteMaximo">());

    // The other till: a sale of 5 units when told, then a fueling of 40 litres when told.
    ProcessoFilho outra([&](ProcessoFilho& f) {
        if (!f.aguardePai(60000) ||
            !EscrevaComoOutraCaixa(f, TravaProdutos, [&] { return AtualizeEstoqueProduto(chaveProduto, -1, Valor::deInteiro(5)); }))
            return 1;
        if (!f.aguardePai(60000) || !EscrevaComoOutraCaixa(f, TravaBicos, [&] {
                return AtualizeEncerranteBico(chaveBico, Valor::deInteiro(40), Valor());
            }))
            return 2;
        return 0;
    });
    AtualizacaoDados a;
    a.definaPasta(exportacao);
    QStringList etapas;
    // Inside each step's table (its gauge between the ends), the other till writes.
    a.aoMudar = [&] {
        const QString etapa = a.atual().section(" - ", 0, 0);
        if (a.barra() < 1 || a.barra() > 99 || etapas.contains(etapa)) return;
        if (etapa != "Cadastro de Produtos" && etapa != "Bicos de Abastecimento") return;
        etapas << etapa;
        outra.aviseFilho();
        ASSERT_TRUE(outra.aguardeFilho(30000));
    };
    ASSERT_TRUE(a.inicie());
    EXPECT_EQ(outra.espere(), 0);
    EXPECT_EQ(etapas, (QStringList{"Cadastro de Produtos", "Bicos de Abastecimento"}));

    ASSERT_EQ(LeiaPorChave<LayoutProduto>(caminho(frmMain().PastaDados, "PRODUTOS.DAT"), chaveProduto, produto) >= 0, true);
    EXPECT_EQ(produto.leia<"ESTOQUEATUAL">(), estoqueAntes - Valor::deInteiro(5));
    ASSERT_EQ(LeiaPorChave<LayoutBico>(caminho(frmMain().PastaDados, "BICOS.DAT"), chaveBico, bico) >= 0, true);
    EXPECT_EQ(bico.leia<"EncerranteAtual">(), encerranteAntes + Valor::deInteiro(40));
}

// The nozzles step also takes out of the product list a fuel no nozzle sells, rewriting the
// products: a sale another till closes meanwhile is still there afterwards.
TEST_F(VendasDuranteAtualizacao, AnotherTillsSaleDuringTheFuelCheckOfTheNozzlesStepIsKept) {
    ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    QStringList semBico = LinhaProdutoNovo(9901, 7890000099017, "COMBUSTIVEL SEM BICO", "5,00");
    semBico[2] = "1";
    c.produtos.linhas << semBico;
    ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(c.produtos));
    RegProduto produto;
    ASSERT_TRUE(ReturnProdutoMain_ByCodigoPemu(1001, 0, produto));
    const int32_t chaveProduto = produto.leia<"INDEXFIELD">();
    const Valor estoqueAntes = produto.leia<"ESTOQUEATUAL">();

    ProcessoFilho outra([&](ProcessoFilho& f) {
        if (!f.aguardePai(60000) ||
            !EscrevaComoOutraCaixa(f, TravaProdutos, [&] { return AtualizeEstoqueProduto(chaveProduto, -1, Valor::deInteiro(5)); }))
            return 1;
        return 0;
    });
    AtualizacaoDados a;
    a.definaPasta(exportacao);
    bool pedida = false;
    // Halfway through the check, the products read and about to be written, the other till sells.
    a.aoMudar = [&] {
        if (pedida || !a.atual().startsWith("Verificando vinculação") || a.barra() != 50) return;
        pedida = true;
        outra.aviseFilho();
        ASSERT_TRUE(outra.aguardeFilho(30000));
    };
    ASSERT_TRUE(a.inicie());
    ASSERT_TRUE(pedida);
    EXPECT_EQ(outra.espere(), 0);

    ASSERT_EQ(LeiaPorChave<LayoutProduto>(caminho(frmMain().PastaDados, "PRODUTOS.DAT"), chaveProduto, produto) >= 0, true);
    EXPECT_EQ(produto.leia<"ESTOQUEATUAL">(), estoqueAntes - Valor::deInteiro(5));
    // The check did rewrite the products: the fuel without a nozzle left the list.
    int semBicoAtivos = -1;
    VarraArquivo<LayoutProduto>(caminho(frmMain().PastaDados, "PRODUTOS.DAT"), [&](const RegProduto& p, int64_t) {
        if (p.leia<"CODIGOPEMU">() == 9901) semBicoAtivos = p.leia<"DELETED">() ? 0 : 1;
        return false;
    });
    EXPECT_EQ(semBicoAtivos, 0);
}

}  // namespace
