// A consumption tab sold on the sales screen: its items entered as the operator would, each
// row carrying the tab's key, a cancelled item entered and cancelled at once, the tab held by
// this till; Ctrl+F without tabs tells so.
#include "sales/venda_teste.h"

#include "customers/fichas/carga_ficha.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/schema/esquema.h"
#include "sales/config_vendas.h"
#include "sales/ficha_venda.h"

namespace {

class FichaVenda : public VendaTeste {
protected:
    void TearDown() override {
        opcoesPreVenda() = OpcoesPreVenda();
        configVendas().VendedorNoCampoCodigo = false;
        frmMain().ModoPVComanda = false;
        VendaTeste::TearDown();
    }
    void crieFicha() {
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina.isEmpty() && p.banco == BancoEsquema::Servidor && (p.numero == 11 || p.numero == 13))
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
        opcoesPreVenda().Habilitada = true;
        const QString item = QStringLiteral(
            "insert into DOCAUX_ITENS (INDEXFIELD, TIPO, NUMERO_ITEM, STATUS_ITEM, TIPO_ITEM, CODIGO_BARRAS, PRECO_UNITARIO, "
            "QUANTIDADE, DESCACRES_ITEM, VALOR_ITEM, CODIGO_ABASTECIMENTO, ENCERRANTE_FINAL, CHECKSUM, ID_PEDIDO_PRODUTO) "
            "values (55, '0', %1, '%2', 0, %3, 2.5, %4, 0, %5, 0, 0, 0, %1)");
        sqlServidor({"insert into DOCAUX_MAIN (INDEXFIELD, TIPO, IDENTIFICACAO, STATUS, DAV_DESTINO, CHECKSUM, VALOR_TOTAL) "
                     "values (55, '0', '0031', 0, 0, 0, 5)",
                     item.arg(1).arg("0").arg(CodigoDemo(1)).arg("2").arg("5"),
                     item.arg(2).arg("9").arg(CodigoDemo(2)).arg("1").arg("2.5")});
    }
};

}  // namespace

TEST_F(FichaVenda, ItensDaFichaEntramComAChaveDela) {
    abraTela();
    ASSERT_NO_FATAL_FAILURE(crieFicha());
    std::unique_ptr<VendaFicha> venda = VendaFichaDaTela(tela());
    ASSERT_TRUE(RegistreFichaNoCupom(*venda, 55));
    const ListaItens& l = tela().lista();
    ASSERT_EQ(l.ReturnLinhaUltimoItem(), 2);
    EXPECT_EQ(l.celula(ColunaLista::Codigo, 1), IntToStrZeros(14, CodigoDemo(1).toLongLong()));
    EXPECT_EQ(l.celula(ColunaLista::Quantidade, 1), "2,000");
    EXPECT_EQ(l.celula(ColunaLista::Total, 1), "5,00");
    EXPECT_EQ(l.celula(ColunaLista::PreVenda, 1), "55");
    EXPECT_EQ(l.celula(ColunaLista::PreVenda, 2), "55");
    EXPECT_EQ(l.cor(1), CorLinha::Branca);
    EXPECT_EQ(l.cor(2), CorLinha::Vermelha);
    EXPECT_EQ(venda->fichasDaVenda(), QList<int64_t>{55});
    EXPECT_FALSE(tela().RegistrandoItensFicha);
    EXPECT_EQ(linhasServidor("select BLOQUEADO_PDV from DOCAUX_MAIN"), QStringList{"1"});
}

TEST_F(FichaVenda, CtrlFSemFichasAvisa) {
    abraTela();
    espereDialogo("Informação", "Utilização de CONTA-CLIENTE NÃO habilitada!");
    tecla(Qt::Key_F, Qt::ControlModifier);
}

// Before any seller logged in the code field asks for the seller: a tab's items still enter as
// items, and the field goes on asking for the seller afterwards.
TEST_F(FichaVenda, ItensDaFichaEntramAntesDoVendedor) {
    abraTela();
    ASSERT_NO_FATAL_FAILURE(crieFicha());
    configVendas().VendedorNoCampoCodigo = true;
    tela().PrepareNovaVenda();
    ASSERT_EQ(tela().lCodigo(), QStringLiteral("Vendedor(a)"));
    std::unique_ptr<VendaFicha> venda = VendaFichaDaTela(tela());
    ASSERT_TRUE(RegistreFichaNoCupom(*venda, 55));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 2);
    EXPECT_TRUE(configVendas().VendedorNoCampoCodigo);
    EXPECT_EQ(tela().lCodigo(), QStringLiteral("Vendedor(a)"));
}

// A pre-sale terminal keeps its logged-in seller from one launch to the next: the code field takes
// items, the item seller is his; outside that mode a new sale forgets him.
TEST_F(FichaVenda, OTerminalDePreVendaGuardaOVendedorEntreLancamentos) {
    abraTela();
    frmMain().ModoPVComanda = true;
    tela().AtiveModoPREVenda();
    ASSERT_TRUE(tela().ModoPREVenda);
    tela().VendedorVenda = FuncionarioVenda{7, 31, 310, QStringLiteral("ANA GARCOM")};
    tela().VendedorIdentificado = true;
    tela().PrepareNovaVenda();
    EXPECT_TRUE(tela().VendedorIdentificado);
    EXPECT_EQ(tela().lCodigo(), QStringLiteral("Código"));
    EXPECT_EQ(tela().texto(CampoVenda::VendedorITEM), QStringLiteral("31"));
    EXPECT_EQ(tela().lNomeVendedor(), QStringLiteral("ANA GARCOM"));
    EXPECT_EQ(tela().codigoPemuVendedorItem(), 310);

    tela().ModoPREVenda = false;
    tela().PrepareNovaVenda();
    EXPECT_FALSE(tela().VendedorIdentificado);
    EXPECT_EQ(tela().lCodigo(), QStringLiteral("Vendedor(a)"));
}
