// Taking an item back: F5, F6 with the grid, the Delete key; the printer cancels it, the grid
// paints it red and leaves it out of the subtotal, the open-document row marks it; a kit goes
// as a whole; a printer that refuses changes nothing; a database that refuses after the printer
// cancelled still leaves the screen telling the truth.
#include "sales/venda_teste.h"

#include <QRegularExpression>

namespace {

class CancelamentoItem : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        abraTela();
        venda(CodigoDemo(0));  // 3,50
        venda(CodigoDemo(4));  // 3,75
    }
    void venda(const QString& codigo) {
        digite(codigo);
        Enter();
        Enter();
    }
    QString pergunta(int numero, const QString& descricao) {
        return "Deseja realmente cancelar a venda do item \"" + IntToStrZeros(3, numero) + " - " + descricao + "\"?";
    }
    QStringList cancelamentosECF() const {
        QStringList c;
        for (const QString& l : comandosECF())
            if (l.startsWith("CancelaItem")) c << l;
        return c;
    }
};

}  // namespace

TEST_F(CancelamentoItem, F5CancelsTheLastItemOnThePrinterTheGridAndTheRows) {
    espereMensagem(pergunta(2, "REFRIGERANTE GUARANA 350ML"), mrYes);
    tecla(Qt::Key_F5);
    EXPECT_EQ(cancelamentosECF(), QStringList{"CancelaItemGenerico 2"});
    EXPECT_TRUE(estadoECF().Itens[1].cancelado);
    const ListaItens& l = tela().lista();
    EXPECT_EQ(l.celula(ColunaLista::Numero, 2), "***");
    EXPECT_TRUE(l.vermelha(2));
    EXPECT_EQ(tela().PDV_SubTotal(), "3,50");
    EXPECT_EQ(tela().PDV_QdeItens(), "1 item") << "a cancelled row is no item";
    EXPECT_TRUE(tela().documento().itens()[1].leia<"CANCELADO">());
    EXPECT_EQ(linhasOPN(), (QStringList{"1|5|1,000|3,50|F", "2|9|1,000|3,75|T"}));

    espereMensagem("Ultimo item vendido já foi cancelado anteriormente!");
    tecla(Qt::Key_F5);
    EXPECT_EQ(cancelamentosECF().size(), 1);
}

TEST_F(CancelamentoItem, F6AndEnterOnTheGridCancelTheChosenItem) {
    tecla(Qt::Key_F6);
    EXPECT_EQ(tela().foco(), CampoVenda::Lista);
    EXPECT_TRUE(tela().mensagemUsuario().startsWith("CANCELAMENTO DE ITEM"));
    tela_->ListaClick(1);
    espereDialogo("ATENÇÃO", "Confirma o cancelamento deste item?", mrYes);
    Enter();
    EXPECT_EQ(cancelamentosECF(), QStringList{"CancelaItemGenerico 1"});
    EXPECT_TRUE(tela().lista().vermelha(1));
    EXPECT_EQ(tela().PDV_SubTotal(), "3,75");

    espereDialogo("Informação", "Item cancelado anteriormente! Cancelamento NÃO permitido!");
    Enter();
    espereDialogo("Informação", "Item cancelado anteriormente! Cancelamento NÃO permitido!");
    tecla(Qt::Key_Delete);
    tela_->ListaClick(2);
    espereDialogo("ATENÇÃO", "Confirma o cancelamento deste item?", mrNo);
    tecla(Qt::Key_Delete);
    EXPECT_FALSE(tela().lista().vermelha(2));
    EXPECT_EQ(cancelamentosECF().size(), 1);
}

TEST_F(CancelamentoItem, APrinterThatRefusesTheCancellationChangesNothing) {
    ConfiguracaoFalhasECF f;
    f.erro = true;
    falhasECF(f);
    const QString naoExecutado =
        QStringLiteral("COMANDO NÃO EXECUTADO!\rVerifique se o ECF está ligado e on-line e tente novamente!\r");
    espereMensagem(pergunta(2, "REFRIGERANTE GUARANA 350ML"), mrYes);
    espereDialogo("(BEMATECH MP2000 TH) ", naoExecutado);
    espereDialogo("(BEMATECH MP2000 TH) ", naoExecutado);
    espereDialogo("ERRO COMUNICAÇÃO", "Erro: Parâmetro Inválido!");
    espereMensagem("Erro ao cancelar produto desejado!");
    tecla(Qt::Key_F5);
    EXPECT_FALSE(tela().lista().vermelha(2));
    EXPECT_EQ(tela().PDV_SubTotal(), "7,25");
    EXPECT_FALSE(tela().documento().itens()[1].leia<"CANCELADO">());
    EXPECT_EQ(linhasOPN(), (QStringList{"1|5|1,000|3,50|F", "2|9|1,000|3,75|F"}));
}

TEST_F(CancelamentoItem, ARowUpdateThatFailsAfterThePrinterCancelledStillShowsTheItemCancelled) {
    sqlServidor({"CREATE EXCEPTION E_TESTE_CANC 'disco cheio'",
                 "CREATE TRIGGER T_TESTE_CANC FOR CUPOM_ITENS BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE_CANC; END"});
    espereMensagem(pergunta(2, "REFRIGERANTE GUARANA 350ML"), mrYes);
    espereMensagem("ERRO ao gravar o cancelamento do item 002 no banco de dados!\rO item foi cancelado na impressora fiscal e "
                   "no cupom.");
    tecla(Qt::Key_F5);
    EXPECT_TRUE(estadoECF().Itens[1].cancelado);
    EXPECT_TRUE(tela().lista().vermelha(2));
    EXPECT_EQ(tela().PDV_SubTotal(), "3,50");
    EXPECT_TRUE(tela().documento().itens()[1].leia<"CANCELADO">()) << "memory is what the closing stores";
}

TEST_F(CancelamentoItem, AKitIsSoldAsItsComponentsAndCancelledAsAWhole) {
    digite("K" + CodigoDemo(800001));
    Enter();
    EXPECT_EQ(tela().texto(CampoVenda::Tipo), "KIT");
    EXPECT_EQ(tela().texto(CampoVenda::Desc), "COMBO LANCHE");
    Enter();
    const ListaItens& l = tela().lista();
    ASSERT_EQ(l.ReturnLinhaUltimoItem(), 4);
    EXPECT_EQ(l.celula(ColunaLista::Kit, 3), "2");
    EXPECT_EQ(l.celula(ColunaLista::Kit, 4), "2");
    EXPECT_EQ(estadoECF().Itens.size(), 4);
    // The kit's own row beside its components is no item of the sale.
    ASSERT_EQ(tela().documento().itens().size(), 4);
    ASSERT_EQ(tela().documento().linhasKit().size(), 1);
    EXPECT_EQ(tela().documento().linhasKit()[0].leia<"TIPOITEM">(), 4);
    EXPECT_EQ(tela().documento().linhasKit()[0].leia<"NUMERO_ITEM">(), 4);

    espereMensagem(pergunta(4, l.celula(ColunaLista::DescricaoProduto, 4)), mrYes);
    tecla(Qt::Key_F5);
    EXPECT_EQ(cancelamentosECF(), (QStringList{"CancelaItemGenerico 3", "CancelaItemGenerico 4"}));
    EXPECT_TRUE(l.vermelha(3));
    EXPECT_TRUE(l.vermelha(4));
    EXPECT_EQ(tela().PDV_SubTotal(), "7,25");
    EXPECT_TRUE(tela().documento().linhasKit()[0].leia<"CANCELADO">()) << "the kit goes with its components";
    EXPECT_EQ(linhasOPN().filter(QRegularExpression("^[34]\\|.*\\|T$")).size(), 3) << linhasOPN().join(';').toStdString();
}
