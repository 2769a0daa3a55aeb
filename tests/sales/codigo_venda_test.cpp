// Keys typed into the code field: product codes, barcodes, scale labels, nozzle numbers and
// quantities before "*" reach the grid, the subtotal, the printer and the open-document rows;
// bad input is refused with its message and the field is left for correction.
#include "sales/venda_teste.h"

#include "common/calendario.h"

namespace {

class CodigoVenda : public VendaTeste {
protected:
    // The commands that sold items on the printer.
    QStringList vendasECF() const {
        QStringList v;
        for (const QString& c : comandosECF())
            if (c.startsWith("VendeItem")) v << c;
        return v;
    }
    // The grid's rows in use: "number|quantity|total".
    QStringList grade() const {
        QStringList r;
        const ListaItens& l = tela_->lista();
        for (int i = 1; i < l.linhas(); ++i)
            if (l.emUso(i))
                r << l.celula(ColunaLista::Numero, i) + '|' + l.celula(ColunaLista::Quantidade, i) + '|' +
                         l.celula(ColunaLista::Total, i);
        return r;
    }
};

}  // namespace

TEST_F(CodigoVenda, ABarcodeAndEnterTwiceSellsOneUnit) {
    abraTela();
    EXPECT_EQ(tela().PDV_StatusMSG(), "CAIXA LIVRE");
    digite(CodigoDemo(0));
    Enter();
    EXPECT_EQ(tela().foco(), CampoVenda::Qde);
    EXPECT_EQ(tela().texto(CampoVenda::Desc), "REFRIGERANTE COLA 350ML");
    EXPECT_EQ(tela().texto(CampoVenda::Tipo), "PRODUTO");
    EXPECT_EQ(tela().texto(CampoVenda::VendaFinal), "3,50");
    EXPECT_EQ(tela().texto(CampoVenda::Qde), "1,000");
    EXPECT_EQ(tela().texto(CampoVenda::Total), "3,50");
    Enter();

    EXPECT_EQ(grade(), QStringList{"001|1,000|3,50"});
    EXPECT_EQ(tela().PDV_SubTotal(), "3,50");
    EXPECT_EQ(tela().PDV_QdeItens(), "1 item");
    EXPECT_TRUE(tela().CupomAbertoNaTela());
    EXPECT_EQ(tela().PDV_StatusMSG(), "");
    EXPECT_EQ(tela().foco(), CampoVenda::Cod);
    EXPECT_EQ(tela().texto(CampoVenda::Cod), "");
    const QStringList vendas = vendasECF();
    ASSERT_EQ(vendas.size(), 1);
    EXPECT_TRUE(vendas[0].startsWith("VendeItemDepartamento " + CodigoDemo(0) + "|REFRIGERANTE COLA 350ML "))
        << vendas[0].toStdString();
    EXPECT_TRUE(vendas[0].endsWith("|01|3,500|1,000|0,00|0,00|1|Un")) << vendas[0].toStdString();
    EXPECT_EQ(estadoECF().Itens.size(), 1);
    EXPECT_EQ(linhasOPN(), QStringList{"1|5|1,000|3,50|F"});
    EXPECT_TRUE(tela().lista().celula(ColunaLista::Descricao, 1).contains("IMPOSTOS (NÃO DISP)"));
}

TEST_F(CodigoVenda, AQuantityBeforeTheStarRegistersAtOnce) {
    abraTela();
    digite("3*" + CodigoDemo(1));
    Enter();
    digite(CodigoDemo(0));
    Enter();
    digite("2");
    Enter();
    Enter();
    EXPECT_EQ(grade(), (QStringList{"001|3,000|15,00", "002|2,000|7,00"}));
    EXPECT_EQ(tela().PDV_SubTotal(), "22,00");
    EXPECT_EQ(tela().PDV_QdeItens(), "5 itens");
    EXPECT_EQ(vendasECF().size(), 2);
    EXPECT_EQ(linhasOPN(), (QStringList{"1|6|3,000|15,00|F", "2|5|2,000|7,00|F"}));
}

TEST_F(CodigoVenda, ScaleLabelsSellTheirWeightInGrams) {
    abraTela();
    digite(EtiquetaBalanca(1500));
    Enter();
    digite("B" + EtiquetaBalanca(1));
    Enter();
    EXPECT_EQ(grade(), (QStringList{"001|1,500|59,85", "002|0,001|0,04"})) << "00001 is one gram, not a kilogram";
    EXPECT_EQ(tela().PDV_SubTotal(), "59,89");
    const QStringList vendas = vendasECF();
    ASSERT_EQ(vendas.size(), 2);
    EXPECT_TRUE(vendas[1].contains("|0,001|")) << vendas[1].toStdString();
}

TEST_F(CodigoVenda, ALabelWithAWrongCheckDigitOrNoWeightIsRefused) {
    abraTela();
    const QString mensagem = QStringLiteral(
        "Código da etiqueta da balança inválido! Configure seu equipamento para o formato: 2ccccccQQQQQv "
        "(2=Campo fixo  c=Codigo  Q=Quantidade  v=Dígito verificador)");
    for (const QString& etiqueta : {EtiquetaBalanca(1500, false), EtiquetaBalanca(0)}) {
        espereDialogo("Informação", mensagem);
        digite(etiqueta);
        Enter();
        EXPECT_EQ(tela().foco(), CampoVenda::Cod);
        EXPECT_EQ(tela().texto(CampoVenda::Cod), "");
    }
    EXPECT_TRUE(vendasECF().isEmpty());
    EXPECT_FALSE(tela().CupomAbertoNaTela());
}

TEST_F(CodigoVenda, ANozzleNumberSellsItsFuelByValue) {
    abraTela();
    digite("1");
    Enter();
    EXPECT_EQ(tela().TipoBico(), "Bico");
    EXPECT_EQ(tela().texto(CampoVenda::Tipo), "BICO 01 - GASOLINA COMUM");
    EXPECT_EQ(tela().texto(CampoVenda::VendaFinal), "5,899");
    EXPECT_EQ(tela().foco(), CampoVenda::Total);
    digite("50");
    Enter();
    EXPECT_EQ(tela().texto(CampoVenda::Qde), "8,477") << "the least quantity that reaches the value";
    EXPECT_EQ(tela().texto(CampoVenda::Total), "50,00");
    Enter();
    EXPECT_EQ(grade(), QStringList{"001|8,477|50,00"});
    const QStringList vendas = vendasECF();
    ASSERT_EQ(vendas.size(), 1);
    EXPECT_TRUE(vendas[0].startsWith("VendeItemDepartamento 10000000|GASOLINA COMUM ")) << vendas[0].toStdString();
    EXPECT_TRUE(vendas[0].endsWith("|FF|5,899|8,477|0,00|0,00|1|L ")) << vendas[0].toStdString();
    EXPECT_EQ(linhasOPN(), QStringList{"1|1|8,477|50,00|F"});

    // Litres typed in the value (nozzle 2 sells ethanol).
    digite("2");
    Enter();
    digite("20L");
    Enter();
    EXPECT_EQ(tela().texto(CampoVenda::Qde), "20,000");
    EXPECT_EQ(tela().texto(CampoVenda::Total), "83,98");
    Enter();
    EXPECT_EQ(tela().PDV_SubTotal(), "133,98");
}

TEST_F(CodigoVenda, BadCodesAreRefusedAndTheFieldWaitsForAnother) {
    abraTela();
    QString errado = CodigoDemo(0);
    errado[12] = QChar('0' + (errado[12].digitValue() + 1) % 10);
    for (const QString& codigo : {QStringLiteral("7890000000017"), errado}) {
        espereMensagem("Código de identificação do produto inválido!");
        digite(codigo);
        Enter();
        EXPECT_EQ(tela().foco(), CampoVenda::Cod) << codigo.toStdString();
        EXPECT_EQ(tela().texto(CampoVenda::Cod), "");
    }
    espereMensagem("Para fazer a venda deste combustível, digite o número do bico de abastecimento que o contém!");
    digite("10000000");
    Enter();
    EXPECT_TRUE(vendasECF().isEmpty());
    EXPECT_FALSE(tela().CupomAbertoNaTela());
}

TEST_F(CodigoVenda, LettersAndOverlongCodesGoToTheSearchByDescription) {
    abraTela();
    for (const QString& texto : {QStringLiteral("COLA"), QStringLiteral("1234567890123456")}) {
        operador_.responda(-1);  // the product pick list, closed without a choice
        digite(texto);
        Enter();
        EXPECT_EQ(tela().foco(), CampoVenda::Desc) << texto.toStdString();
        EXPECT_EQ(tela().texto(CampoVenda::Desc), texto);
        EXPECT_TRUE(tela().campo(CampoVenda::Desc).habilitado);
        tela_->pressione(Qt::Key_Escape, Qt::NoModifier, "\x1b");
        EXPECT_EQ(tela().foco(), CampoVenda::Cod);
    }
}

TEST_F(CodigoVenda, ANozzleOfAnotherPumpIsRefusedOnThisRegister) {
    TurnoVenda turno;
    turno.Chave = 4;
    turno.Bicos = "[1][2]";
    abraTela(turno);
    espereMensagem("Este bico de abastecimento não está definido para ser utilizado por este caixa!");
    digite("5");
    Enter();
    EXPECT_EQ(tela().foco(), CampoVenda::Cod);
    EXPECT_EQ(tela().TipoBico(), "Tipo");
    digite("2");
    Enter();
    EXPECT_EQ(tela().TipoBico(), "Bico");
}

TEST_F(CodigoVenda, ASecondFuelIsRefusedWhenTheCouponTakesOneAndTheFieldsStay) {
    abraTela();
    configVendas().BloquearVendaMaisDeUmTipoDeCombustivel = true;
    digite("1");
    Enter();
    digite("10");
    Enter();
    Enter();
    espereDialogo("Informação", "ATENÇÃO\r\rVenda de mais de um tipo de combustível no mesmo cupom fiscal NÃO PERMITIDA!");
    digite("5");
    Enter();
    digite("20");
    Enter();
    Enter();
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 1);
    EXPECT_EQ(tela().foco(), CampoVenda::Total) << "left for correction";
    EXPECT_EQ(tela().texto(CampoVenda::Total), "20,00");
    EXPECT_EQ(tela().texto(CampoVenda::Tipo), "BICO 05 - GASOLINA ADITIV");
    EXPECT_EQ(vendasECF().size(), 1);
}

TEST_F(CodigoVenda, FuelBlockedOnTheRegistersIsRefusedBeforeTheValue) {
    abraTela();
    configVendas().BloquearVendaCombustiveis = true;
    espereDialogo("Informação", "Venda de combustíveis NÃO permitida!");
    digite("1");
    Enter();
    EXPECT_EQ(tela().foco(), CampoVenda::Cod);
    EXPECT_EQ(tela().texto(CampoVenda::Cod), "");
    EXPECT_TRUE(vendasECF().isEmpty());
}

TEST_F(CodigoVenda, AFuelingOfThePumpPanelCarriesTheAutomationsData) {
    abraTela();
    AbastecimentoVenda a;
    a.CodigoVendaBico = 2;
    a.Valor_ = TextoToValor("41,99");
    a.Quantidade = TextoToValor3Dec("10,000");
    a.Encerrante = TextoToValor3Dec("200010,000");
    a.Hora = "10:12";
    a.Data = "15/03/2024";
    a.Chave = 98765;
    a.CodigoGravacao = 4321;
    ASSERT_TRUE(tela().VendaAbastecimento(a));
    EXPECT_EQ(grade(), QStringList{"001|10,000|41,99"});
    const RegCupomProduto item = tela().documento().itens()[0];
    EXPECT_EQ(item.leia<"BICO_COD">(), 2);
    EXPECT_EQ(item.leia<"AUTOMACAO_QDE">(), TextoToValor3Dec("10,000"));
    EXPECT_EQ(item.leia<"AUTOMACAO_ENC">(), TextoToValor3Dec("200010,000"));
    EXPECT_EQ(item.leia<"AUTOMACAO_HORA">(), 10 * 60 + 12);
    EXPECT_EQ(item.leia<"AUTOMACAO_DATA">(), DataToDiaSerial("15/03/2024"));
    EXPECT_EQ(item.leia<"INDEXFIELD_PEMUAUT">(), 4321);
    EXPECT_EQ(item.leia<"CHAVE_ABAST">(), Valor::deInteiro(98765));
    EXPECT_EQ(tela().lista().celula(ColunaLista::ChaveAutomacao, 1), "4321");
    EXPECT_EQ(tela().CodigosAutomacaoCupom(), QStringLiteral("\u00FE4321\u00FE"));

    // The next typed item is no fueling of the automation.
    digite(CodigoDemo(0));
    Enter();
    Enter();
    EXPECT_EQ(tela().documento().itens()[1].leia<"INDEXFIELD_PEMUAUT">(), -1);
}
