// The memorised totalizers: each typed reading against the nozzle's totalizer plus the litres
// of it in the open document, the unsold fuel's value, and Enter ringing that value up.
#include "abastecimentos_teste.h"

#include "common/arquivo_texto.h"
#include "sales/encerrantes_memorizados.h"
#include "registry/produtos/produtos.h"

#include <QDir>

namespace {

class EncerrantesMemorizadosTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ReturnBico_ByCodigoVenda(1, bico));
        ASSERT_TRUE(ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), produto));
        QDir().mkpath(frmMain().PastaTemp);
    }
    void memorize(int32_t caixa, const QStringList& leituras) {
        QStringList linhas{"15/03/202410:20:00", QString("%1").arg(caixa, 8, 10, QChar('0'))};
        for (const QString& l : leituras) linhas << l;
        ASSERT_TRUE(SaveFileFromStringList(ArquivoEncerrantesDigitados(), linhas));
    }
    QString leitura(Valor encerrante) const {
        return QChar(0xFE) + QString("%1").arg(bico.leia<"INDEXFIELD">(), 8, 10, QChar('0')) + QChar(0xFE) + QChar(0xFE) +
               ValorToTexto3Dec(encerrante) + QChar(0xFE);
    }
    RegBico bico;
    RegProduto produto;
};

TEST_F(EncerrantesMemorizadosTest, AReadingAheadOfTheSystemIsFuelToSell) {
    const Valor atual = bico.leia<"EncerranteAtual">();
    const Valor preco = produto.leia<"VENDAFINAL">();
    memorize(77, {leitura(atual + Valor::deInteiro(10))});
    EncerrantesMemorizados m;
    ASSERT_TRUE(m.Carregue(77, {}));
    ASSERT_EQ(m.linhas.size(), 1u);
    EXPECT_EQ(m.linhas[0].colunas[0], "001");
    EXPECT_EQ(m.linhas[0].colunas[4], "10,000");
    EXPECT_EQ(m.linhas[0].valor, ArredondeValor(2, Valor::deInteiro(10).vezes(preco)));
    EXPECT_EQ(m.Informacao, "informações memorizadas em 15/03/2024 às 10:20.");
    EXPECT_FALSE(m.Carregue(78, {})) << "another register's readings";
    // Litres of the nozzle in the open document count as sold; a cancelled item does not.
    RegCupomProduto vendido, cancelado;
    vendido.grave<"BICO_COD">(bico.leia<"INDEXFIELD">());
    vendido.grave<"QUANTIDADE">(Valor::deInteiro(4));
    cancelado = vendido;
    cancelado.grave<"CANCELADO">(true);
    ASSERT_TRUE(m.Carregue(77, {vendido, cancelado}));
    EXPECT_EQ(m.linhas[0].colunas[4], "6,000");
    // A reading behind the system: nothing to sell.
    memorize(77, {leitura(atual - Valor::deInteiro(1))});
    ASSERT_TRUE(m.Carregue(77, {}));
    EXPECT_TRUE(m.linhas[0].valor.zero());
    EXPECT_EQ(m.linhas[0].colunas[4], "0,000");
    espereMensagem("O encerrante memorizado deste bico de abastecimento já foi atindigo com as vendas realizadas!");
    EXPECT_FALSE(m.Enter());
}

TEST_F(EncerrantesMemorizadosTest, EnterRingsTheValueUpOnTheNozzle) {
    abraTela();
    const Valor atual = bico.leia<"EncerranteAtual">();
    memorize(tela().turno().Chave, {leitura(atual + Valor::deInteiro(10))});
    EncerrantesMemorizados m;
    ASSERT_TRUE(m.Carregue(tela().turno().Chave, tela().documento().itens()));
    ASSERT_TRUE(m.Enter());
    tela().AddProduto();
    const QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].leia<"BICO_COD">(), bico.leia<"INDEXFIELD">());
    EXPECT_EQ(itens[0].leia<"TOTAL">(), m.linhas[0].valor);
}

}  // namespace
