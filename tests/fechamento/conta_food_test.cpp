// A table account closed at the cashier of a food till: the table's items at the lunch price, its
// statement with the service charge, the account loaded into the sale with that charge as an
// item, the coupon paid and stored, and the account settled by it.
#include "fechamento_teste.h"

#include "common/arquivo_texto.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/calendario.h"
#include "customers/fichas/carga_ficha.h"
#include "customers/fichas/conta_prevenda.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/schema/esquema.h"
#include "food/extrato_conta.h"
#include "food/food_cfg.h"
#include "food/frmprodutos_caracteristicasproducao_droplist.h"
#include "food/caracteristicas_producao.h"
#include "food/producao/requisicoes_contas.h"
#include "printers/impnf.h"
#include "registry/precos/precos_especiais.h"
#include "sales/ficha_venda.h"

#include <QFile>

namespace {

class ContaFood : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        maquina_ = frmMain().NomeMaquina;
        frmMain().NomeMaquina = QStringLiteral("CAIXA1");
        for (const Passo& p : TBDVersion::Passos())
            if (p.banco == BancoEsquema::Servidor &&
                ((p.rotina.isEmpty() && (p.numero == 11 || p.numero == 13)) || p.rotina == "AtualizeTabelaFoodRelConf" ||
                 p.rotina == "AtualizeTabelasFoodMesaComanda" || p.rotina == "AtualizeTabelasFoodCfg"))
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
        opcoesPreVenda().Habilitada = true;
    }
    void TearDown() override {
        configVendas() = ConfigVendas();
        frmMain().NomeMaquina = maquina_;
        frmMain().ModoFood = false;
        opcoesPreVenda() = OpcoesPreVenda();
        FoodCFG().LimpeConfiguracoes();
        FoodCFG().LimpeContaAtual();
        FechamentoTeste::TearDown();
    }
    // The service product (1,00 a unit) and the lunch table pricing the demo product at 25,00.
    void cadastros() {
        // The service product: a shop product of the demo, priced at 1,00 a unit.
        RegProduto servico;
        ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(TextoToValor(CodigoDemo(2)), servico));
        servico.grave<"INDEXFIELD">(901);
        servico.grave<"CODIGOPEMU">(9901);
        servico.grave<"CODIGOBARRA">(Valor::deInteiro(9901));
        servico.grave<"DESCRICAO">(QStringLiteral("TAXA DE SERVICO"));
        servico.grave<"FIGURACAO">(QStringLiteral("TAXA DE SERVICO"));
        servico.grave<"VENDAFINAL">(Valor::deInteiro(1));
        servico.grave<"VENDA">(Valor::deInteiro(1));
        servico.grave<"ESTOQUEATUAL">(Valor());
        ASSERT_EQ(SaveProdutoComIndices(servico), 0);
        RegProduto prato;
        ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(TextoToValor(CodigoDemo(1)), prato));
        QFile::remove(caminho(frmMain().PastaDados, QLatin1String(ArquivoGruposPrecos)));
        QFile::remove(caminho(frmMain().PastaDados, QLatin1String(ArquivoGruposPrecosProdutos)));
        RegGrupoPreco g;
        g.grave<"INDEXFIELD">(5);
        g.grave<"NOME">(QStringLiteral("ALMOCO"));
        ASSERT_EQ(GraveGrupoPreco(g), 0);
        RegGrupoPrecoProduto r;
        r.grave<"GRUPO">(5);
        r.grave<"TIPO">(prato.leia<"TIPO">());
        r.grave<"CODIGO">(prato.leia<"CODIGOPEMU">());
        r.grave<"REGRA">(QStringLiteral("VF"));
        r.grave<"VALOR">(v("25"));
        ASSERT_EQ(GraveGrupoPrecoProduto(r), 0);
        precoPrato_ = prato.leia<"VENDAFINAL">();
    }
    // The dish allows two characteristics; the operator picks one of them and types a request.
    void caracteristicas() {
        for (const Passo& p : TBDVersion::Passos())
            if (p.banco == BancoEsquema::Servidor && p.rotina == "AtualizeTabelaFoodProdutosCaracteristicas")
                ASSERT_TRUE(TBDVersion::RodePasso(p));
        sqlServidor({QStringLiteral("delete from FOOD_PRODUTOS_CARACTERISTICAS"),
                     QStringLiteral("insert into FOOD_PRODUTOS_CARACTERISTICAS (DESCRICAO, CODIGO_BARRAS, CARACTERISTICAS_MAIN_ID) "
                                    "values ('SEM CEBOLA', ") + CodigoDemo(1) + ", 1)",
                     QStringLiteral("insert into FOOD_PRODUTOS_CARACTERISTICAS (DESCRICAO, CODIGO_BARRAS, CARACTERISTICAS_MAIN_ID) "
                                    "values ('BEM PASSADO', ") + CodigoDemo(1) + ", 2)"});
    }
    void escolhaCaracteristicas() {
        operador_.conduza(TfrmProdutos_CaracteristicasProducao_DropList::Nome, [](QDialog& d) {
            auto& l = static_cast<TfrmProdutos_CaracteristicasProducao_DropList&>(d).logica();
            QStringList textos;
            for (const auto& linha : l.linhas()) textos << linha.texto;
            EXPECT_EQ(textos, (QStringList{"MANUAL", "BEM PASSADO", "SEM CEBOLA"}));
            l.Clique(2);
            l.Clique(0);
            l.digiteDescricao(QStringLiteral("sem sal"));
            l.RegistreManual();
            l.Confirme();
            return 1;
        });
    }
    // "+" on the first item's row.
    void maisNaPrimeiraLinha() {
        tela().ListaClick(1);
        tela().focalize(CampoVenda::Lista);
        tela().pressione(Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    }
    QString maquina_;
    Valor precoPrato_;
};

// A kitchen printer that keeps its tickets.
class ImpressoraCozinha final : public UnidadeImpressoraNF {
public:
    uint16_t ImprimaLinhas(const QStringList& linhas, int) override {
        tickets << linhas;
        return 0;
    }
    QList<QStringList> tickets;
};

}  // namespace

TEST_F(ContaFood, ATableClosedAtTheCashierPaysItsLunchPricesAndItsServiceCharge) {
    ASSERT_NO_FATAL_FAILURE(cadastros());
    ASSERT_TRUE(GraveArquivoTexto(
        caminho(frmMain().PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes)),
        "GERAL TAXA_SERVICO.INDEXFIELD_PRODUTO=9901\r\nPDV=CAIXA1\r\nMESA 1-20.SESSAO=1\r\nMESA 1-20.COBRAR_SERVICO=10\r\n"
        "MESA 1-20.PRECO_ESPECIAL=DIA_SEMANA=TODOS|DATA_DE=01/01/2000|DATA_ATE=31/12/2099|HORA_DE=00:00|HORA_ATE=23:59|"
        "TABELA=ALMOCO\r\n"));
    // This machine is named by the settings: its cashier runs in food mode.
    ASSERT_TRUE(EstacaoEmModoFood(false));
    frmMain().ModoFood = true;
    ASSERT_TRUE(FoodCFG().CarregueComandasDisponiveis());

    // The order pad opens table 12 and launches two dishes: the table's rule prices them for lunch.
    sqlServidor({QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, IDENTIFICACAO, STATUS, DAV_DESTINO, CHECKSUM, VALOR_TOTAL, "
                 "VENDEDOR, DATAHORA_ABERTURA, FOOD_QDE_PESSOAS, INDEXFIELD_CUPOM, BLOQUEADO_PDV) values (70, '0', '12', 0, 0, "
                 "0, 0, 0, ") + QString::number(ReturnSegundosAgora().parteInteira()) + ", 2, 0, 0)"});
    // This till plays the order pad for a moment: the pre-sale mode without its screen changes.
    const int porta = frmMain().PortaECF;
    frmMain().PortaECF = 0;
    frmMain().ModoPV = true;
    tela().ModoPREVenda = true;
    std::unique_ptr<VendaFicha> venda = VendaFichaDaTela(tela());
    ASSERT_TRUE(RegistreFichaNoCupom(*venda, 70, true));
    EXPECT_EQ(FoodCFG().TabelasContaAtual, QStringList{"ALMOCO"});
    for (int i = 0; i < 2; ++i) {
        digite(CodigoDemo(1));
        Enter();
        Enter();
    }
    EXPECT_EQ(tela().SubTotal(), v("50,00")) << "two dishes at 25,00, not at " << ValorToTexto(precoPrato_).toStdString();
    EtapasFechamento pad = EtapasFechamentoDaTela(tela());
    pad.salveContaCliente = [this] {
        ContaPreVenda conta;
        conta.chave = 70;
        conta.identificacao = QStringLiteral("12");
        conta.caixa = tela().caixa();
        conta.subTotal = tela().SubTotal();
        for (const RegCupomProduto& item : tela().documento().itens()) conta.itens << ItemContaPreVenda{item};
        return PREVENDA_SaveToDisk(conta);
    };
    ASSERT_TRUE(FecheCupom(&tela(), tela().documento(), pad));
    EXPECT_EQ(linhasServidor("select PRECO_UNITARIO, QUANTIDADE, TIPO_ITEM, CODIGO_BARRAS from DOCAUX_ITENS where INDEXFIELD = 70 order by NUMERO_ITEM"),
              (QStringList{"25|1|0|" + CodigoDemo(1), "25|1|0|" + CodigoDemo(1)}));
    frmMain().ModoPV = false;
    tela().ModoPREVenda = false;
    frmMain().PortaECF = porta;

    // The statement the cashier prints for the table: 50,00 and 10 % of service.
    QStringList extrato;
    ASSERT_EQ(MonteExtratoConta(QStringLiteral("12"), extrato, false), 70);
    const QString texto = extrato.join('\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("SERVIÇO (10%) R$"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("5,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("55,00"))) << texto.toStdString();

    // The account into the cashier's sale: its dishes, then its service charge, which is no stock.
    configVendas().UtilizarControleDeEstoqueNaPista = true;
    configVendas().PossibilitarVendaDeProdutosSemEstoque = true;
    ASSERT_TRUE(RegistreFichaNoCupom(*venda, 70));
    EXPECT_EQ(tela().SubTotal(), v("55,00"));
    const ListaItens& lista = tela().lista();
    const int servico = lista.ReturnLinhaUltimoItem();
    EXPECT_TRUE(lista.celula(ColunaLista::Descricao, servico).contains("TAXA DE SERVICO"));

    const int32_t coo = cooAtual();
    F11({{"1", "55,00"}});
    const int32_t chave = confiraVendaGravada(coo, v("55,00"));
    EXPECT_TRUE(comandosECF().join(u'\n').contains(QStringLiteral("CONFERÊNCIA DE MESA"), Qt::CaseInsensitive))
        << "the coupon of a food till names the table: " << comandosECF().join(u'\n').right(600).toStdString();
    EXPECT_GT(chave, 0);
    const QStringList conta = linhasServidor("select INDEXFIELD_CUPOM, STATUS from DOCAUX_MAIN where INDEXFIELD = 70");
    ASSERT_EQ(conta.size(), 1);
    EXPECT_EQ(conta[0].section('|', 0, 0), QString::number(chave)) << "the coupon settled the account";
    EXPECT_NE(conta[0].section('|', 1, 1), "0");
}

// A coupon sold by the cashier of a food till, not from an account, goes to the kitchen: it takes
// an order-call number and its production status row is written with the sale.
TEST_F(ContaFood, ACouponSoldAtTheFoodTillGoesToTheKitchen) {
    for (const Passo& p : TBDVersion::Passos())
        if (p.banco == BancoEsquema::Servidor && p.numero == 30) ASSERT_TRUE(TBDVersion::RodePasso(p));
    sqlServidor({QStringLiteral("delete from CONTREQCOZ_STCOM")});
    frmMain().ModoFood = true;
    digite(CodigoDemo(1));
    Enter();
    Enter();
    const Valor total = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(total)}});
    const int32_t chave = confiraVendaGravada(coo, total);
    ASSERT_GT(chave, 0);
    EXPECT_EQ(linhasServidor(QStringLiteral("select INDEXFIELD, STATUS from CONTREQCOZ_STCOM")),
              QStringList{QString::number(chave) + QStringLiteral("|0")});
    const QStringList senha = linhasServidor(QStringLiteral("select SENHA_PAINEL from CUPOM_MAIN where INDEXFIELD = %1").arg(chave));
    ASSERT_EQ(senha.size(), 1);
    EXPECT_GT(senha[0].toInt(), 0);
}


// "+" on an item of a food till: the product's characteristics picked and kept with the item; the
// stored coupon has one row per characteristic.
TEST_F(ContaFood, TheCharacteristicsPickedForAnItemAreStoredWithTheCoupon) {
    ASSERT_NO_FATAL_FAILURE(caracteristicas());
    digite(CodigoDemo(1));
    Enter();
    Enter();
    // Outside food mode the key only tells the feature is off.
    QString aviso;
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [&aviso](QDialog& d) {
        aviso = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrOk);
    });
    maisNaPrimeiraLinha();
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("Funcionalidade de característica para produção"))) << aviso.toStdString();
    EXPECT_EQ(tela().lista().celula(ColunaLista::Caracteristicas, 1), QString());
    frmMain().ModoFood = true;
    escolhaCaracteristicas();
    maisNaPrimeiraLinha();
    EXPECT_EQ(tela().lista().celula(ColunaLista::Caracteristicas, 1), QStringLiteral("sem salýSEM CEBOLA"));
    EXPECT_EQ(tela().foco(), CampoVenda::Cod) << "on the last item the next code is typed at once";
    const Valor total = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(total)}});
    const int32_t chave = confiraVendaGravada(coo, total);
    ASSERT_GT(chave, 0);
    EXPECT_EQ(linhasServidor(QStringLiteral("select NUMERO_ITEM, CARACTERISTICA from CUPOM_ITENS_CARPRO where "
                                            "INDEXFIELD_CUPOM_MAIN = %1 order by CARACTERISTICA").arg(chave)),
              (QStringList{"1|SEM CEBOLA", "1|sem sal"}));
}

// On the order pad of a food till the characteristics go with the account's item to its kitchen
// ticket.
TEST_F(ContaFood, TheCharacteristicsPickedOnTheOrderPadReachTheKitchenTicket) {
    ASSERT_TRUE(GraveArquivoTexto(caminho(frmMain().PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes)),
                                  "PDV=CAIXA1\r\nMESA 1-20.SESSAO=1\r\n"));
    ASSERT_TRUE(EstacaoEmModoFood(false));
    frmMain().ModoFood = true;
    ASSERT_TRUE(FoodCFG().CarregueComandasDisponiveis());
    ASSERT_NO_FATAL_FAILURE(caracteristicas());
    const int porta = frmMain().PortaECF;
    frmMain().PortaECF = 0;
    frmMain().ModoPV = true;
    tela().ModoPREVenda = true;
    digite(CodigoDemo(1));
    Enter();
    Enter();
    escolhaCaracteristicas();
    maisNaPrimeiraLinha();
    EXPECT_TRUE(FecheCupom(&tela(), tela().documento(), EtapasFechamentoDaTela(tela())));
    frmMain().ModoPV = false;
    tela().ModoPREVenda = false;
    frmMain().PortaECF = porta;
    EXPECT_EQ(linhasServidor("select FOOD_CARACTERISTICA from DOCAUX_ITENS"), QStringList{"sem salýSEM CEBOLA"});

    ImpressoraCozinha impressora;
    for (int m = 0; m <= 8; ++m) instaleUnidadeImpressoraNF(m, &impressora);
    SpoolerProducao spooler;
    spooler.MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
    for (int m = 0; m <= 8; ++m) instaleUnidadeImpressoraNF(m, nullptr);
    ASSERT_EQ(impressora.tickets.size(), 1);
    EXPECT_TRUE(impressora.tickets[0].join(u'\n').contains(QStringLiteral("(sem sal, SEM CEBOLA)")))
        << impressora.tickets[0].join(u'\n').toStdString();
}
