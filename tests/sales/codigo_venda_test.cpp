// Keys typed into the code field: product codes, barcodes, scale labels, nozzle numbers and
// quantities before "*" reach the grid, the subtotal, the printer and the open-document rows;
// bad input is refused with its message and the field is left for correction.
#include "sales/venda_teste.h"

#include "common/calendario.h"
#include "sales/frmvendas_selecao_kit_produto.h"
#include "sales/selecao_kit_produto.h"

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
    EXPECT_EQ(tela().PDV_QdeItens(), "2 itens");  // two lines, of 3 and 2 units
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

// A product of a group blocked on this till is refused when its code is confirmed; a group
// blocked for services only, or another group, leaves shop products alone.
TEST_F(CodigoVenda, AProductOfAGroupBlockedOnThisTillIsRefused) {
    abraTela();
    const QString bebidas = QChar(u'\u00FE') + QStringLiteral("10") + QChar(u'\u00FE');
    configVendas().GruposServicosBloqueados = bebidas;
    digite(CodigoDemo(0));
    Enter();
    EXPECT_EQ(tela().foco(), CampoVenda::Qde) << "blocked for services only";
    tela_->pressione(Qt::Key_Escape, Qt::NoModifier, "\x1b");

    configVendas().GruposServicosBloqueados.clear();
    configVendas().GruposProdutosBloqueados = bebidas;
    espereDialogo("Informação",
                  "Venda do produto \"REFRIGERANTE COLA 350ML\" não permitida (GRUPO BLOQUEADO PARA ESTE PDV)!");
    digite(CodigoDemo(0));
    Enter();
    EXPECT_EQ(tela().foco(), CampoVenda::Cod);
    EXPECT_EQ(tela().texto(CampoVenda::Cod), "");
    digite(CodigoDemo(20));
    Enter();
    Enter();
    EXPECT_EQ(vendasECF().size(), 1);
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 1);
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

namespace {

// The kit COMBO LANCHE's barcode is also a product's: the setting chooses, or the choice dialog
// opens with the row the setting names selected; F4 sells the selected row, a click picks the
// other and shows its picture, Esc sells nothing and leaves the code field empty.
TEST_F(CodigoVenda, ABarcodeOfAProductAndAKitFollowsTheSettingOrTheChoice) {
    const QString codigo = CodigoDemo(800001);
    RegProduto p;
    p.grave<"INDEXFIELD">(971);
    p.grave<"CODIGOPEMU">(4343);
    p.grave<"CODIGOBARRA">(TextoInteiroToValor(codigo));
    p.grave<"DESCRICAO">(QStringLiteral("COMBO AVULSO"));
    p.grave<"FIGURACAO">(QStringLiteral("COMBO AVULSO"));
    p.grave<"VENDA">(TextoToValor("9,90"));
    p.grave<"VENDAFINAL">(TextoToValor("9,90"));
    p.grave<"ESTOQUEATUAL">(Valor::deInteiro(100));
    p.grave<"ALIQUOTAICMS">(Valor::deInteiro(18));
    ASSERT_EQ(SaveProdutoComIndices(p), 0);
    ASSERT_TRUE(CarregueCachesCadastros());
    abraTela();
    enum Acao { Nenhuma, F4, CliqueOutraEF4, Esc };
    struct Caso {
        int conflito;
        Acao acao;
        int selecionada;  // the row selected when the dialog opens
        const char* tipo;  // what the code field prepared; empty: nothing
    } casos[] = {
        {0, F4, 0, "PRODUTO"}, {1, F4, 1, "KIT"}, {0, CliqueOutraEF4, 0, "KIT"},
        {1, CliqueOutraEF4, 1, "PRODUTO"}, {0, Esc, 0, ""}, {2, Nenhuma, 0, "PRODUTO"}, {3, Nenhuma, 0, "KIT"},
    };
    for (const Caso& c : casos) {
        configVendas().ConflitoKitProduto = c.conflito;
        int aberturas = 0;
        if (c.acao != Nenhuma)
            operador_.conduza(TfrmVendas_Selecao_KIT_Produto::Nome, [&c, &aberturas, &codigo](QDialog& d) {
                ++aberturas;
                SelecaoKitProduto& s = static_cast<TfrmVendas_Selecao_KIT_Produto&>(d).logica();
                EXPECT_EQ(s.topo(), "   O Código 0" + codigo + " está relacionado a um produto e a um KIT.");
                EXPECT_EQ(s.linhas()[0].descricao, "COMBO AVULSO");
                EXPECT_EQ(s.linhas()[0].preco, "9,90");
                EXPECT_EQ(s.linhas()[1].descricao, "COMBO LANCHE");
                EXPECT_EQ(s.selecionada(), c.selecionada);
                EXPECT_EQ(s.figura(), 0);
                if (c.acao == Esc) {
                    s.Esc();
                } else {
                    if (c.acao == CliqueOutraEF4) {
                        s.Clique(1 - c.selecionada);
                        EXPECT_EQ(s.figura(), 2 - c.selecionada);
                    }
                    s.F4();
                }
                return s.resposta();
            });
        digite(codigo);
        Enter();
        const QString nome = QString::number(c.conflito) + '/' + QString::number(c.acao);
        EXPECT_EQ(aberturas, c.acao == Nenhuma ? 0 : 1) << nome.toStdString();
        EXPECT_EQ(tela().texto(CampoVenda::Tipo), c.tipo) << nome.toStdString();
        if (QLatin1String(c.tipo) == QLatin1String("PRODUTO")) EXPECT_EQ(tela().texto(CampoVenda::Desc), "COMBO AVULSO");
        if (QLatin1String(c.tipo) == QLatin1String("KIT")) EXPECT_EQ(tela().texto(CampoVenda::Desc), "COMBO LANCHE");
        if (c.acao == Esc) {
            EXPECT_EQ(tela().foco(), CampoVenda::Cod);
            EXPECT_EQ(tela().texto(CampoVenda::Cod), "");
        }
        if (*c.tipo) tela_->pressione(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    }
    EXPECT_TRUE(vendasECF().isEmpty());
}

}  // namespace

// The back office's options the sale reads from its option files.
TEST(OpcoesRetaguardaVendas, EachOptionIsReadFromItsFile) {
    struct Caso {
        QStringList gerais, formas, bicos;
        int conflito;
        bool precoCombustivel, identificar, obrigar;
        QStringList bicosLidos;
    } casos[] = {
        {{}, {}, {}, 0, false, false, false, {}},
        {{"OP89_ConflitoKitProduto=1"}, {}, {}, 1, false, false, false, {}},
        {{"OP19_X=T", "OP89_ConflitoKitProduto=3 "}, {}, {}, 3, false, false, false, {}},
        {{"OP89_ConflitoKitProduto=x"}, {}, {}, 0, false, false, false, {}},
        {{"OP89_ConflitoKitProduto=-2"}, {}, {}, 0, false, false, false, {}},
        {{"OP19_AtivarPrecoVendaDoCombustivelQuandoTabelaPrecoEspecial=T"},
         {"OP33_IdentificarFormaDePagamentoNaAberturaDoCupom=T", "OP33_ObrigarSelecaoDaFormaPGParaEmissaoDeCupom=F"},
         {"01", " 07 ", ""}, 0, true, true, false, {"01", "07"}},
    };
    for (const Caso& c : casos) {
        ConfigVendas cfg;
        cfg.ConflitoKitProduto = 9;
        LeiaOpcoesRetaguardaVendas(cfg, c.gerais, c.formas, c.bicos);
        const std::string nome = c.gerais.join(',').toStdString();
        EXPECT_EQ(cfg.ConflitoKitProduto, c.conflito) << nome;
        EXPECT_EQ(cfg.PrecoVendaCombustivelComTabela, c.precoCombustivel) << nome;
        EXPECT_EQ(cfg.IdentificarFormaPagamentoNaAbertura, c.identificar) << nome;
        EXPECT_EQ(cfg.ObrigarSelecaoFormaPagamento, c.obrigar) << nome;
        EXPECT_EQ(cfg.BicosSemPrecoEspecial, c.bicosLidos) << nome;
    }
}
