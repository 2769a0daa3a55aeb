// Registering an item: the sale rules that refuse it (the fields stay for correction), the
// printer's rounding taken into the item, and what happens when the printer or the
// open-document rows fail.
#include "sales/venda_teste.h"
#include "support/bancos_servidor_teste.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "coupon/cupom_sql.h"
#include "cash/fechamento/exclusividade_fechamento.h"
#include "coupon/reserva_documento_aberto.h"
#include "data/bd.h"
#include "data/regs_flags.h"
#include "registry/produtos/produtos_fiscais.h"
#include "support/bancos_servidor_teste.h"

#include <functional>
#include <tuple>

#include <QCoreApplication>

namespace {

class RegistroItem : public VendaTeste {
protected:
    int itensECF() const { return int(estadoECF().Itens.size()); }
    // Sells a product by its barcode with the quantity typed.
    void venda(const QString& codigo, const QString& quantidade = {}) {
        digite(codigo);
        Enter();
        // A typed quantity is confirmed by a first Enter and registered by the second.
        if (!quantidade.isEmpty()) {
            digite(quantidade);
            Enter();
        }
        Enter();
    }
    // The screen on a new shift, with the flags table in the server database, where they live.
    TurnoVenda abraTelaComFlags() {
        TurnoVenda turno;
        turno.Chave = abraTurno();
        EXPECT_TRUE(CrieTabelaFlagsServidor());
        frmMain().BDServerConectado = true;
        abraTela(turno);
        return turno;
    }
};

}  // namespace

TEST_F(RegistroItem, RepetitionAndKindRulesRefuseAndLeaveTheFields) {
    abraTela();
    configVendas().PermitirRepeticaoDeProdutoNoCF = false;
    configVendas().PermitirVendaDeApenasUmTipoDeProduto = true;
    venda(CodigoDemo(0));
    espereDialogo("Informação", "Produto já foi registrado neste cupom fiscal!\rRepetição NÃO permitida!");
    venda(CodigoDemo(0));
    EXPECT_EQ(tela().foco(), CampoVenda::Qde);
    EXPECT_EQ(tela().texto(CampoVenda::Qde), "1,000");
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 1);

    tela_->pressione(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    espereMensagem("ATENÇÃO! Venda de combustíveis não permitida!\rApenas produtos poderão ser vendidos neste cupom fiscal!");
    digite("1");
    Enter();
    digite("10");
    Enter();
    Enter();
    EXPECT_EQ(tela().foco(), CampoVenda::Total);
    EXPECT_EQ(tela().texto(CampoVenda::Total), "10,00");
    EXPECT_EQ(itensECF(), 1);
}

TEST_F(RegistroItem, AnItemAboveTheHighSaleLimitIsRefused) {
    abraTela();
    configVendas().AutorizarVendaAlta = true;
    configVendas().ValorVendaAlta = Valor::deInteiro(10);
    espereMensagem("ATENÇÃO:\rO valor de venda deste item ultrapassou o valor máximo configurado no sistema (R$ 10,00).\r"
                   "Venda não autorizada!");
    venda(CodigoDemo(0), "3");
    EXPECT_EQ(tela().texto(CampoVenda::Qde), "3,000");
    EXPECT_FALSE(tela().CupomAbertoNaTela());
    EXPECT_EQ(itensECF(), 0);
}

TEST_F(RegistroItem, TheItemTakesThePrintersRoundingWhenItsSubtotalIsRead) {
    abraTela();
    configVendas().LerSubTotalDoCupomDaImpressoraFiscal = true;
    digite("1");
    Enter();
    digite("50");
    Enter();
    Enter();
    // 8,477 l at 5,899 is 50,0058: the printer rounds it to 50,01, the screen had cut it to 50,00.
    EXPECT_EQ(tela().lista().celula(ColunaLista::Total, 1), "50,01");
    EXPECT_EQ(tela().PDV_SubTotal(), "50,01");
    EXPECT_EQ(tela().documento().itens()[0].leia<"TOTAL">(), TextoToValor("50,01"));
    EXPECT_EQ(linhasOPN(), QStringList{"1|1|8,477|50,01|F"});
}

TEST_F(RegistroItem, AUnitThePrinterCannotTakeIsRefusedAndUndone) {
    crieProduto(901, 7891234567895, 6, "10,00");
    abraTela();
    espereMensagem("Erro ao programar unidade de medida do produto!");
    digite("7891234567895");
    Enter();
    EXPECT_EQ(tela().foco(), CampoVenda::Total) << "sold by value";
    digite("10");
    Enter();
    Enter();
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 0);
    EXPECT_TRUE(tela().documento().itens().isEmpty());
    EXPECT_TRUE(linhasOPN().isEmpty());
    EXPECT_EQ(itensECF(), 0);
    EXPECT_EQ(tela().PDV_SubTotal(), "0,00");
}

TEST_F(RegistroItem, ARateThePrinterDoesNotKnowIsRefusedAndUndone) {
    crieProduto(902, 7891234567888, 0, "4,00", 12);
    abraTela();
    espereMensagem("ERRO: Alíquota tributária não cadastrada!");
    venda("7891234567888");
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 0);
    EXPECT_TRUE(linhasOPN().isEmpty());
    EXPECT_EQ(itensECF(), 0);
}

TEST_F(RegistroItem, APrinterThatRefusesTheItemLeavesNoTrace) {
    abraTela();
    venda(CodigoDemo(0));
    ConfiguracaoFalhasECF f;
    f.falharNoComando = 1;
    falhasECF(f);
    const QString naoExecutado =
        QStringLiteral("COMANDO NÃO EXECUTADO!\rVerifique se o ECF está ligado e on-line e tente novamente!\r");
    espereDialogo("(BEMATECH MP2000 TH) ", naoExecutado);
    espereDialogo("(BEMATECH MP2000 TH) ", naoExecutado);
    espereDialogo("ERRO COMUNICAÇÃO", "Erro: Parâmetro Inválido!");
    venda(CodigoDemo(4));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 1);
    EXPECT_EQ(tela().documento().itens().size(), 1);
    EXPECT_EQ(linhasOPN(), QStringList{"1|5|1,000|3,50|F"});
    EXPECT_EQ(tela().PDV_SubTotal(), "3,50");
}

TEST_F(RegistroItem, AnOpenDocumentWriteThatKeepsFailingMayBeGivenUp) {
    abraTela();
    venda(CodigoDemo(0));
    sqlServidor({"CREATE EXCEPTION E_TESTE_OPN 'disco cheio'",
                 "CREATE TRIGGER T_TESTE_OPN FOR CUPOM_ITENS BEFORE INSERT AS BEGIN EXCEPTION E_TESTE_OPN; END"});
    const QString texto = QStringLiteral(
        "OPN.ERRO 22\r\rErro ao gravar informações no arquivo temporário de PRODUTOS do CUPOM FISCAL!\rTecle ENTER para "
        "tentar novamente!");
    const QString erroSQL = QStringLiteral(
        "Erro SQL/ExecSQL_SQL ao incluir novo registro na tabela de produtos dos cupons fiscais (cupom BD -1)!");
    espereDialogo("ATENÇÃO", erroSQL);
    espereDialogo("ATENÇÃO", texto, mrRetry);
    espereDialogo("ATENÇÃO", erroSQL);
    espereDialogo("ATENÇÃO", texto, mrAbort);
    venda(CodigoDemo(4));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 1);
    EXPECT_EQ(tela().documento().itens().size(), 1) << "the item left memory too";
    EXPECT_EQ(itensECF(), 1) << "never sent to the printer";
    EXPECT_EQ(tela().PDV_SubTotal(), "3,50");
    EXPECT_EQ(tela().foco(), CampoVenda::Qde) << "the item stays in the fields";
}

TEST_F(RegistroItem, AnIdentifiedCustomerBuysAtListPriceWithoutSpecialPrice) {
    abraTela();
    tela().ClienteSelected = true;
    venda(CodigoDemo(0));
    venda(CodigoDemo(1));
    EXPECT_FALSE(tela().Cliente_VendaDeItemComPrecoEspecial);
}

TEST_F(RegistroItem, AnOpenDocumentWriteThatFailedOnceIsRegisteredOnRetry) {
    abraTela();
    venda(CodigoDemo(0));
    sqlServidor({"CREATE EXCEPTION E_TESTE_OPN 'disco cheio'",
                 "CREATE TRIGGER T_TESTE_OPN FOR CUPOM_ITENS BEFORE INSERT AS BEGIN EXCEPTION E_TESTE_OPN; END"});
    espereDialogo("ATENÇÃO", "Erro SQL/ExecSQL_SQL ao incluir novo registro na tabela de produtos dos cupons fiscais (cupom BD -1)!");
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [this](QDialog&) {
        sqlServidor({"DROP TRIGGER T_TESTE_OPN"});
        return int(mrRetry);
    });
    venda(CodigoDemo(4));
    EXPECT_EQ(linhasOPN(), (QStringList{"1|5|1,000|3,50|F", "2|9|1,000|3,75|F"}));
    EXPECT_EQ(tela().documento().itens().size(), 2);
    EXPECT_EQ(itensECF(), 2);
}

// The shift the screen sells on was closed by another station: the first item opens no document.
TEST_F(RegistroItem, AShiftClosedElsewhereOpensNoDocument) {
    TurnoVenda turno;
    turno.Chave = abraTurno();
    abraTela(turno);
    sqlServidor({QString("UPDATE CAIXAS_TOTAL SET DATA_FECHAMENTO = DATA_ABERTURA, HORA_FECHAMENTO = HORA_ABERTURA "
                         "WHERE INDEXFIELD = %1").arg(turno.Chave)});
    // Refused, and refused again after the check for a coupon left open on the printer.
    for (int i = 0; i < 2; ++i)
        espereDialogo("Informação", "O caixa atual foi ENCERRADO em 15/03/2024 às 06:00! Vendas NÃO serão permitidas!");
    venda(CodigoDemo(0));
    EXPECT_EQ(itensECF(), 0);
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 0);
    EXPECT_FALSE(tela().documento().BUFFER_CupomFiscalAberto());
}

// The shift cannot be read (every read of its row fails): the sale says so and opens nothing,
// never taking the shift for closed.
TEST_F(RegistroItem, AShiftThatCannotBeReadIsToldAndOpensNoDocument) {
    TurnoVenda turno;
    turno.Chave = abraTurno();
    abraTela(turno);
    sqlServidor({"ALTER TABLE CAIXAS_TOTAL ADD TESTE_ILEGIVEL COMPUTED BY (1 / 0)"});
    for (int i = 0; i < 2; ++i)
        espereDialogo("ATENÇÃO", "ATENÇÃO\r\rNão foi possível ler o caixa atual no banco de dados. Vendas NÃO serão "
                                 "permitidas até que ele possa ser lido.\rVerifique a conexão com o banco de dados e "
                                 "tente novamente!");
    venda(CodigoDemo(0));
    EXPECT_EQ(itensECF(), 0);
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 0);
    EXPECT_FALSE(tela().documento().BUFFER_CupomFiscalAberto());
    sqlServidor({"ALTER TABLE CAIXAS_TOTAL DROP TESTE_ILEGIVEL"});
}

// The FCP rate in force is added to the product's rate for the printer and memory; the row keeps
// the product's rate with the FCP rate and amount beside it.
TEST_F(RegistroItem, TheFCPRateInForceIsAddedForThePrinterAndKeptApartInTheRow) {
    crieProduto(903, 7891234567871, 0, "4,00", 18);
    ponhaFCPEmVigor(0, 10903, 7);
    abraTela();
    venda("7891234567871");
    venda(CodigoDemo(0));
    ASSERT_EQ(tela().documento().itens().size(), 2);
    EXPECT_EQ(tela().documento().itens()[0].leia<"ALIQUOTA_ICMS">(), Valor::deInteiro(25));
    EXPECT_EQ(tela().documento().itens()[1].leia<"ALIQUOTA_ICMS">(), Valor::deInteiro(18)) << "no FCP for it";
    ASSERT_EQ(itensECF(), 2);
    EXPECT_NE(estadoECF().Itens[0].aliquota, estadoECF().Itens[1].aliquota) << "sold at 25%, not 18%";
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL("SELECT ALIQUOTA_ICMS, FCP_ALIQUOTA, FCP_VALOR FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = :K "
                 "ORDER BY NUMERO_ITEM");
    q->parametro("K", ChaveDocumentoAberto());
    ASSERT_TRUE(q->abra());
    EXPECT_EQ(q->campo("ALIQUOTA_ICMS").valor(), Valor::deInteiro(18));
    EXPECT_EQ(q->campo("FCP_ALIQUOTA").valor(), Valor::deInteiro(7));
    EXPECT_EQ(ValorToTexto(q->campo("FCP_VALOR").valor()), "0,28");
}

// An item is one unit of the server database: the rate it reads and its row are one transaction,
// so a crash or a failure never leaves the item half written or written at a rate read apart.
TEST_F(RegistroItem, AnItemIsOneTransactionOfTheServerDatabase) {
    abraTela();
    configVendas().UtilizarControleDeEstoqueNaPista = false;  // its reading is a transaction of its own
    venda(CodigoDemo(0));  // opens the document
    ASSERT_EQ(tela().lista().ReturnLinhaUltimoItem(), 1);
    const int64_t antes = ProximaTransacaoDoServidorTeste();
    venda(CodigoDemo(4));
    const int64_t depois = ProximaTransacaoDoServidorTeste();
    ASSERT_EQ(tela().lista().ReturnLinhaUltimoItem(), 2);
    EXPECT_EQ(depois - antes, 2) << "the item's transaction and the second reading's";
}

// Whether another station is closing the shift is looked once per item: the first item's opening
// takes the look the item has just made. Outside an item the screen's shift status looks itself.
TEST_F(RegistroItem, TheFirstItemLooksOnceWhetherAnotherStationClosesTheShift) {
    const TurnoVenda turno = abraTelaComFlags();
    int olhares = 0;
    GanchosFlags ganchos;
    ganchos.agora = [&olhares](Consulta& q) {
        ++olhares;
        return BD().FB_DataHoraServidor(q);
    };
    instaleGanchosFlags(&ganchos);
    struct Desinstale {
        ~Desinstale() { instaleGanchosFlags(nullptr); }
    } desinstale;
    venda(CodigoDemo(0));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 1);
    EXPECT_EQ(olhares, 1) << "the opening looked again";
    olhares = 0;
    venda(CodigoDemo(4));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 2);
    EXPECT_EQ(olhares, 1);
    olhares = 0;
    EXPECT_TRUE(tela().situacaoCaixa(turno.Chave).livreDeFechamento);
    EXPECT_EQ(olhares, 1);
    // Another station now closes it: seen outside an item, and the next item is refused.
    ASSERT_TRUE(FLAGS_Adquirir(ChaveExclusividadeFechamento(turno.Chave), QStringLiteral("PDV07"),
                               MinutosExclusividadeFechamento));
    EXPECT_FALSE(tela().situacaoCaixa(turno.Chave).livreDeFechamento);
    espereMensagem("ATENÇÃO!\rEste caixa está sendo fechado e não poderá ser utilizado para vendas neste momento!");
    venda(CodigoDemo(5));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 2);
}

// An item after the first looks whether another station closes its shift by that shift's own flag,
// read in the write transaction started ahead for its row: the look starts no transaction, and a
// lock text left by a closing of another shift (still running elsewhere) hides nothing.
TEST_F(RegistroItem, ALaterItemLooksForItsShiftsClosingInTheTransactionItsRowTakes) {
    configVendas().UtilizarControleDeEstoqueNaPista = false;  // its reading is a transaction of its own
    const TurnoVenda turno = abraTelaComFlags();
    const int32_t outro = turno.Chave + 1;
    ASSERT_TRUE(GraveArquivoTexto(caminho(frmMain().PastaDados, QStringLiteral("FECHAMENTO_CAIXA.NFO")),
                                  "PDV09\r\n01/01/2027\r\n10:00:00\r\n" + QString::number(outro) + "\r\n"));
    ASSERT_TRUE(FLAGS_Adquirir(ChaveExclusividadeFechamento(outro), QStringLiteral("PDV09"),
                               MinutosExclusividadeFechamento));
    venda(CodigoDemo(0));
    ASSERT_EQ(tela().lista().ReturnLinhaUltimoItem(), 1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(TransacaoItemAdiantada());
    const int64_t antes = ProximaTransacaoDoServidorTeste();
    venda(CodigoDemo(4));
    const int64_t depois = ProximaTransacaoDoServidorTeste();
    ASSERT_EQ(tela().lista().ReturnLinhaUltimoItem(), 2);
    EXPECT_EQ(depois - antes, 1) << "only the second reading's: the look and the row took the one started ahead";
    // Another station takes this shift's closing: the next item, looking the same way, is refused.
    ASSERT_TRUE(FLAGS_Adquirir(ChaveExclusividadeFechamento(turno.Chave), QStringLiteral("PDV07"),
                               MinutosExclusividadeFechamento));
    QCoreApplication::processEvents();
    ASSERT_TRUE(TransacaoItemAdiantada());
    espereMensagem("ATENÇÃO!\rEste caixa está sendo fechado e não poderá ser utilizado para vendas neste momento!");
    venda(CodigoDemo(5));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 2) << "refused";
    EXPECT_TRUE(TransacaoItemAdiantada()) << "a refused item leaves the transaction to the next";
}

// With a write transaction held for the next item (after an item, or after a closing for the next
// sale's first item), the shift's status the opening asks reads in it, its row and the look at
// its closing alike: no transaction of its own.
TEST_F(RegistroItem, TheShiftsStatusReadsInTheTransactionStartedAheadWhenOneIsHeld) {
    const TurnoVenda turno = abraTelaComFlags();
    AdianteTransacaoItem();
    ASSERT_TRUE(TransacaoItemAdiantada());
    const int64_t antes = ProximaTransacaoDoServidorTeste();
    const SituacaoCaixaVenda s = tela().situacaoCaixa(turno.Chave);
    const int64_t depois = ProximaTransacaoDoServidorTeste();
    EXPECT_TRUE(s.encontrado);
    EXPECT_TRUE(s.dataFechamento.isEmpty());
    EXPECT_TRUE(s.livreDeFechamento);
    EXPECT_EQ(depois - antes, 1) << "only the second reading's";
    ASSERT_TRUE(FLAGS_Adquirir(ChaveExclusividadeFechamento(turno.Chave), QStringLiteral("PDV07"),
                               MinutosExclusividadeFechamento));
    EXPECT_FALSE(tela().situacaoCaixa(turno.Chave).livreDeFechamento);
    EXPECT_TRUE(TransacaoItemAdiantada()) << "the reads leave it to the item's row";
}

// Once the screen waits for the operator again, the next item's write transaction is started
// ahead, and that item takes it.
TEST_F(RegistroItem, TheScreenStartsTheNextItemsTransactionOnceItWaitsForTheOperator) {
    abraTela();
    venda(CodigoDemo(0));
    ASSERT_EQ(tela().lista().ReturnLinhaUltimoItem(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(TransacaoItemAdiantada());
    venda(CodigoDemo(4));
    ASSERT_EQ(tela().lista().ReturnLinhaUltimoItem(), 2);
    EXPECT_FALSE(TransacaoItemAdiantada()) << "the second item took it";
    QCoreApplication::processEvents();
    EXPECT_TRUE(TransacaoItemAdiantada());
}

// A closing leaves two write transactions started for the next sale: its first item writes its
// header's row and its own in them, and starts none.
TEST_F(RegistroItem, TheNextSalesFirstItemStartsNoTransactionForItsHeaderOrItsRow) {
    abraTela();
    configVendas().UtilizarControleDeEstoqueNaPista = false;  // its reading is a transaction of its own
    tela().PrepareNovaVendaNoFechamento();
    QCoreApplication::processEvents();
    ASSERT_TRUE(TransacaoItemAdiantada());
    ASSERT_TRUE(TransacaoAberturaAdiantada());
    const int64_t antes = ProximaTransacaoDoServidorTeste();
    venda(CodigoDemo(0));  // opens the document
    const int64_t depois = ProximaTransacaoDoServidorTeste();
    ASSERT_EQ(tela().lista().ReturnLinhaUltimoItem(), 1);
    EXPECT_FALSE(TransacaoItemAdiantada());
    EXPECT_FALSE(TransacaoAberturaAdiantada());
    EXPECT_EQ(depois - antes, 1) << "only the second reading's";
}

// The reading beside one open document's key counts every other till's open rows, above and
// below that key, and none of its own: given the own rows' sum it is the reading of every open
// row, whichever key is its own (several rows under one key, a key of no rows, the rate asked or not).
TEST_F(RegistroItem, TheReadingBesideAnOwnKeyCountsEveryOtherKeysRows) {
    abraTela();
    RegProduto produto;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarraIndexado(Valor::deInteiro(CodigoDemo(0).toLongLong()), produto));
    const int32_t a = produto.chave();
    const auto linha = [a](int32_t chave, const char* cancelado, const char* quantidade) {
        return QStringLiteral("INSERT INTO CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, CANCELADO, PRODUTO_COD, QUANTIDADE) "
                              "VALUES (%1, '%2', %3, %4)")
            .arg(chave)
            .arg(QLatin1String(cancelado))
            .arg(a)
            .arg(QLatin1String(quantidade));
    };
    sqlServidor({linha(-9, "F", "2"), linha(-5, "F", "100"), linha(-5, "F", "20"), linha(-5, "T", "7"),
                 linha(-4, "F", "0.25"), linha(-1, "F", "3"), linha(-1, "T", "50"), linha(0, "F", "1000"),
                 linha(15, "F", "4")});
    const struct {
        int32_t chave;
        const char* propria;
    } casos[] = {{-9, "2"}, {-5, "120"}, {-4, "0,25"}, {-3, "0"}, {-1, "3"}, {-12, "0"}};
    const Valor todas = ReturnEstoqueDisponivelProduto(produto);
    EXPECT_EQ(todas, produto.leia<"ESTOQUEATUAL">() - TextoToValor3Dec(QStringLiteral("125,25")));
    for (const auto& c : casos) {
        LeituraEstoqueDisponivel leitura, comFCP;
        const Valor propria = TextoToValor3Dec(QString::fromLatin1(c.propria));
        EXPECT_EQ(leitura.leia(produto, c.chave, propria), todas) << "own key " << c.chave;
        PedidoAliquotaFCP fcp;
        fcp.tipoOrigem = produto.leia<"TIPO">();
        fcp.origem = produto.leia<"CODIGOPEMU">();
        EXPECT_EQ(comFCP.leia(produto, c.chave, propria, &fcp), todas) << "own key " << c.chave << ", with the rate";
        ASSERT_TRUE(fcp.aliquota) << "own key " << c.chave;
        EXPECT_EQ(*fcp.aliquota, Valor()) << "own key " << c.chave;
    }
}

// The shop stock an item reads takes this till's own reservation from memory and reads only the
// other tills' rows: after every step of two coupons it is the figure the reading of every open
// row gives. Asked for the FCP rate too, the same statement gives the rate in force beside it.
TEST_F(RegistroItem, TheShopStockReadGivesTheFigureOfEveryOpenRow) {
    abraTela();
    configVendas().UtilizarControleDeEstoqueNaPista = true;
    RegProduto vendido, outro;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarraIndexado(Valor::deInteiro(CodigoDemo(0).toLongLong()), vendido));
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarraIndexado(Valor::deInteiro(CodigoDemo(4).toLongLong()), outro));
    const auto linha = [](int32_t chave, const char* cancelado, int32_t produto, const char* quantidade) {
        return QStringLiteral("INSERT INTO CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, CANCELADO, PRODUTO_COD, QUANTIDADE) "
                              "VALUES (%1, '%2', %3, %4)")
            .arg(chave)
            .arg(QLatin1String(cancelado))
            .arg(produto)
            .arg(QLatin1String(quantidade));
    };
    const int32_t a = vendido.chave(), b = outro.chave(), propria = ChaveDocumentoAberto();
    ponhaFCPEmVigor(vendido.leia<"TIPO">(), vendido.leia<"CODIGOPEMU">(), 7);
    const struct {
        const char* passo;
        std::function<void()> faca;
    } passos[] = {
        {"no open document", [] {}},
        {"other tills' open documents and a stored one",
         [&] {
             sqlServidor({linha(-2, "F", a, "3"), linha(-7, "F", a, "1.5"), linha(-2, "T", a, "9"),
                          linha(-7, "F", b, "2"), linha(15, "F", a, "4")});
         }},
        {"items of our own", [&] { venda(CodigoDemo(0)); venda(CodigoDemo(0), "3"); venda(CodigoDemo(4)); }},
        {"another till sells meanwhile", [&] { sqlServidor({linha(-3, "F", a, "0.5")}); }},
        {"an item of ours cancelled", [&] { ASSERT_TRUE(tela().CanceleItem(2, true)); }},
        {"a row written cancelled and one weighed",
         [&] {
             DocumentoEmMemoria memoria;
             for (const auto& [numero, cancelado, gramas] : {std::tuple{40, true, 2000}, std::tuple{41, false, 1250}}) {
                 RegCupomProduto r;
                 r.grave<"NUMERO_ITEM">(uint16_t(numero));
                 r.grave<"PRODUTO_COD">(a);
                 r.grave<"QUANTIDADE">(Valor::deBruto(gramas * 10));
                 r.grave<"CANCELADO">(cancelado);
                 ASSERT_TRUE(OPN_WriteCupomProdutos(memoria, r));
             }
         }},
        {"a till started again reads the rows its crash left",
         [&] {
             sqlServidor({linha(propria, "F", a, "5")});
             RegCupom cabecalho;
             QVector<RegCupomProduto> itens;
             ASSERT_EQ(OPN_LeiaDocumentoAberto(cabecalho, itens), LeituraDocumentoAberto::Encontrado);
         }},
        {"a reconnection to rows changed meanwhile",
         [&] {
             sqlServidor({QStringLiteral("UPDATE CUPOM_ITENS SET QUANTIDADE = 7 WHERE INDEXFIELD_CUPOM_MAIN = %1 "
                                         "AND NUMERO_ITEM = 1").arg(propria)});
             Conexao& c = BD().IB_ConnectionSERVER;
             c.desconecte();
             ASSERT_TRUE(c.conecte());
         }},
        {"the sale stored, its open rows deleted", [] { ASSERT_TRUE(OPN_DeleteCupom(nullptr)); }},
        {"a second coupon",
         [&] {
             QString r;
             ImpFiscal_CancelaCupom(1, false, r);
             tela().PrepareNovaVenda();
             venda(CodigoDemo(4));
         }},
    };
    for (const auto& p : passos) {
        p.faca();
        for (const RegProduto& produto : {vendido, outro}) {
            ASSERT_TRUE(ReservaDocumentoAberto(produto.chave())) << p.passo << ": read from memory";
            LeituraEstoqueDisponivel leitura;
            EXPECT_EQ(EstoqueDisponivelComDocumentoAberto(leitura, produto), ReturnEstoqueDisponivelProduto(produto))
                << p.passo << ", product " << produto.chave();
            const Valor rate = produto.chave() == a ? Valor::deInteiro(7) : Valor();
            for (const bool propriaDaMemoria : {true, false}) {
                PedidoAliquotaFCP fcp;
                fcp.tipoOrigem = produto.leia<"TIPO">();
                fcp.origem = produto.leia<"CODIGOPEMU">();
                LeituraEstoqueDisponivel comFCP;
                const Valor estoque = propriaDaMemoria ? EstoqueDisponivelComDocumentoAberto(comFCP, produto, &fcp)
                                                       : comFCP.leia(produto, &fcp);
                EXPECT_EQ(estoque, ReturnEstoqueDisponivelProduto(produto)) << p.passo << ", product " << produto.chave();
                ASSERT_TRUE(fcp.aliquota) << p.passo;
                EXPECT_EQ(*fcp.aliquota, rate) << p.passo << ", product " << produto.chave();
            }
        }
    }
    EXPECT_EQ(ReservaDocumentoAberto(b), Valor::deInteiro(1)) << "the second coupon's item only";
}
