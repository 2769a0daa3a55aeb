// A Habilis quote rung up on the sales screen in one step: each item in the grid with the quote in
// its quote column (which the closing settles), and a quote with an item the till cannot sell
// leaves the sale as it was.
#include "sales/venda_teste.h"

#include "data/conexao.h"
#include "partners/orcamentos/orcamentos_habilis.h"
#include "partners/orcamentos/trocas_oleo.h"
#include "sales/lista_itens.h"

namespace {

class OrcamentosVendaTest : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        // The two tables as the Habilis system finds them.
        sqlServidor({QStringLiteral("CREATE TABLE HABILIS_ORCAMENTO (GRID BIGINT NOT NULL PRIMARY KEY, DATA INTEGER, HORA INTEGER, "
                                    "PLACA VARCHAR(10), VEICULO VARCHAR(50), STATUS CHAR(1) DEFAULT 'A', CARTAO VARCHAR(40), "
                                    "INDEXFIELD_CUPOM_MAIN INTEGER DEFAULT 0, BLOQUEADO_PDV INTEGER DEFAULT 0, "
                                    "HODOMETRO NUMERIC(12,3) DEFAULT 0, CPF_CNPJ VARCHAR(14))"),
                     QStringLiteral("CREATE TABLE HABILIS_ORCAMENTO_PRODUTO (GRID BIGINT NOT NULL PRIMARY KEY, ORCAMENTO BIGINT, "
                                    "PRODUTO BIGINT, PRODUTO_NOME VARCHAR(45), PRODUTO_CODIGO VARCHAR(20), "
                                    "QUANTIDADE NUMERIC(12,4), PRECO_UNIT NUMERIC(12,3), VALOR NUMERIC(12,3) DEFAULT 0, "
                                    "VLR_DESC_PRODUTO NUMERIC(12,2) DEFAULT 0, VENDEDOR_NOME VARCHAR(45), "
                                    "HORA_ABASTEC INTEGER DEFAULT 0, HORA INTEGER DEFAULT 0, DATA INTEGER DEFAULT 0, "
                                    "CANCELAR CHAR(1) DEFAULT 'F', INDEXFIELD_PEMUAUT INTEGER DEFAULT 0, BICO INTEGER DEFAULT 0, "
                                    "TIPO INTEGER DEFAULT 0)")});
        frmMain().IntegracaoHabilis = true;
        abraTela();
    }
    void TearDown() override {
        frmMain().IntegracaoHabilis = false;
        VendaTeste::TearDown();
    }
    // A quote of the products (index, quantity, unit price) as the Habilis system writes it.
    void orcamento(int grid, const QList<std::tuple<int, const char*, const char*>>& itens) {
        QStringList sql{QStringLiteral("INSERT INTO HABILIS_ORCAMENTO (GRID, DATA, HORA, PLACA, STATUS, CARTAO) "
                                       "VALUES (%1, 0, 0, '', 'A', 'CARTAO%1')")
                            .arg(grid)};
        int n = 0;
        for (const auto& [produto, quantidade, preco] : itens)
            sql << QStringLiteral("INSERT INTO HABILIS_ORCAMENTO_PRODUTO (GRID, ORCAMENTO, PRODUTO, QUANTIDADE, PRECO_UNIT, "
                                  "VALOR) VALUES (%1, %2, %3, %4, %5, %4 * %5)")
                       .arg(grid * 100 + ++n)
                       .arg(grid)
                       .arg(produto)
                       .arg(QLatin1String(quantidade), QLatin1String(preco));
        sqlServidor(sql);
    }
};

}  // namespace

TEST_F(OrcamentosVendaTest, OrcamentoEntraInteiroComSuaColunaDeOrcamento) {
    orcamento(1, {{5, "1", "3.5"}, {6, "2", "4"}, {7, "1", "10"}});
    ASSERT_TRUE(tela().VendaOrcamentoHabilis(1));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 3);
    for (int linha = 1; linha <= 3; ++linha) EXPECT_EQ(tela().lista().celula(ColunaLista::Pedido, linha), "1");
    EXPECT_EQ(tela().ListeOrcamentosHabilisDaVenda(), QList<int64_t>{1});
    EXPECT_EQ(linhasOPN().size(), 3);
    EXPECT_EQ(tela().lista().celula(ColunaLista::Quantidade, 2), "2,000");
}

TEST_F(OrcamentosVendaTest, OrcamentoComItemQueOPDVNaoVendeNaoEntraNada) {
    orcamento(1, {{5, "1", "3.5"}, {1, "10", "5.899"}, {6, "1", "4"}});
    espereDialogo(QStringLiteral("ATENÇÃO"),
                  QStringLiteral("ATENÇÃO\r\rO ítem \"GASOLINA COMUM\" do orçamento não pode ser vendido no PDV.\r\r"
                                 "Nenhum ítem do orçamento foi registrado no cupom fiscal."));
    EXPECT_FALSE(tela().VendaOrcamentoHabilis(1));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 0);
    EXPECT_TRUE(linhasOPN().isEmpty());
    EXPECT_EQ(PDVBloqueandoOrcamento(1, false), 0);
}

// The screen refuses the third item (a fraction of a product sold by the unit): the two before it
// are cancelled in the document, none counts for the quote, and the quote is free again.
TEST_F(OrcamentosVendaTest, ItemRecusadoPelaTelaRetiraOsAnteriores) {
    orcamento(1, {{5, "1", "3.5"}, {6, "2", "4"}, {7, "1.5", "10"}});
    espereDialogo(QStringLiteral("Informação"), QStringLiteral("Venda fracionada NÃO permitida!"));
    espereMensagem(QStringLiteral("Entre com a quantidade do produto/serviço a ser vendida!"));
    espereDialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("Erro ao registrar venda dos ítens no cupom fiscal! Os ítens do "
                                                          "orçamento foram retirados do cupom; tente novamente."));
    EXPECT_FALSE(tela().VendaOrcamentoHabilis(1));
    EXPECT_TRUE(tela().ListeOrcamentosHabilisDaVenda().isEmpty());
    EXPECT_EQ(PDVBloqueandoOrcamento(1, false), 0);
    for (const QString& l : linhasOPN()) EXPECT_TRUE(l.endsWith("|T")) << l.toStdString();
}

namespace {

// The oil-change module's database beside the station's, with one finished order of three shop
// products whose mechanic is known.
class TrocasOleoVendaTest : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        EstadoMain& e = frmMain();
        e.BancoOleo = ConfigBancoDados();
        e.BancoOleo.Path = pastaServidor();
        Conexao c;
        c.BancoDados = pastaServidor() + "PEMUDB_OLEO.FDB";
        ASSERT_TRUE(c.crieBanco());
        ASSERT_TRUE(CrieTabelasTrocaOleo(c));
        c.desconecte();
        e.Config.OleoAtivo = true;
        ASSERT_TRUE(BD().FB_CONNECT_OLEO(false));
        rode(pastaServidor() + "PEMUDB_OLEO.FDB",
             {QStringLiteral("INSERT INTO ORCAMENTO (INDEXFIELD, PLACA, VALOR_TOTAL, INDEXFIELD_PEMU_OPERADOR, NOME_OPERADOR) "
                             "VALUES (1, 'ABC1D23', 27, 3, 'MECANICO')"),
              QStringLiteral("INSERT INTO ORCAMENTO_ITENS (INDEXFIELD, NUM_ITEM, PRECO_UNITARIO, QUANTIDADE, TOTAL_ITEM, "
                             "CODIGO_PISTA) VALUES (1, 1, 5, 1, 5, 5)"),
              QStringLiteral("INSERT INTO ORCAMENTO_ITENS (INDEXFIELD, NUM_ITEM, PRECO_UNITARIO, QUANTIDADE, TOTAL_ITEM, "
                             "CODIGO_PISTA) VALUES (1, 2, 6, 2, 12, 6)"),
              QStringLiteral("INSERT INTO ORCAMENTO_ITENS (INDEXFIELD, NUM_ITEM, PRECO_UNITARIO, QUANTIDADE, TOTAL_ITEM, "
                             "CODIGO_PISTA) VALUES (1, 3, 10, 1, 10, 7)")});
        abraTela();
    }
    void TearDown() override {
        frmMain().Config.OleoAtivo = false;
        VendaTeste::TearDown();
    }
};

}  // namespace

TEST_F(TrocasOleoVendaTest, TrocaEntraInteiraComSuaReferenciaEFicaReivindicada) {
    QList<TrocaOleo> trocas;
    ASSERT_TRUE(LeiaTrocasOleo(0, trocas));
    ASSERT_EQ(trocas.size(), 1);
    ASSERT_TRUE(tela().VendaTrocaOleoNaTela(trocas[0]));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 3);
    for (int linha = 1; linha <= 3; ++linha) {
        EXPECT_EQ(tela().lista().celula(ColunaLista::Ficha, linha), "TO-1");
        EXPECT_EQ(tela().lista().celula(ColunaLista::NomeFicha, linha), "TO-1 - ABC1D23");
    }
    EXPECT_EQ(tela().ListeTrocasOleoDaVenda(), QList<int64_t>{1});
    // Claimed by this till: the order is refused a second time, and nothing more enters.
    ASSERT_TRUE(LeiaTrocasOleo(1, trocas));
    EXPECT_EQ(trocas[0].pdv, frmMain().NumeroPDV);
    espereMensagem(QStringLiteral("Esta troca de óleo já foi registrada no cupom fiscal atual!"));
    EXPECT_FALSE(tela().VendaTrocaOleoNaTela(trocas[0]));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 3);
    // Once sold: marked with the coupon, the claim dropped.
    ASSERT_TRUE(RegistreVendaTrocasOleo({1}, 77, 123));
    ASSERT_TRUE(unRegistreVendaTemporariaTO(frmMain().NumeroPDV));
    ASSERT_TRUE(LeiaTrocasOleo(0, trocas));
    EXPECT_TRUE(trocas.isEmpty());
}
