// The operator sells fuelings from the pending list into the open document: selection with its
// reservations, the sale of two fuelings in one coupon, their settlement once the coupon is
// stored, and what happens when another till holds a fueling at the moment of the sale.
#include "abastecimentos_teste.h"

#include "common/calendario.h"
#include "data/records/layouts_bicos.h"
#include "pumps/afericao.h"
#include "pumps/area_abastecimentos.h"
#include "pumps/comandos_automacao.h"
#include "pumps/divisao_abastecimento.h"
#include "pumps/precos_bombas.h"
#include "pumps/redefinicao_vendedor_afericao.h"
#include "pumps/venda_abastecimentos.h"
#include "partners/orcamentos/orcamentos_habilis.h"
#include "sales/lista_itens.h"
#include "sales/lista_orcamentos_habilis.h"
#include "sales/servicos_vendas.h"
#include "support/tabelas_habilis_teste.h"

namespace {

class VendaAbastecimentosTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
    }
    void selecione(int32_t id) {
        lista->linhaAtual = linhaDe(id);
        ASSERT_GE(lista->linhaAtual, 0);
        lista->pressione(Qt::Key_Space, Qt::NoModifier, " ");
    }
    QString mensagemReserva(const char* quem, int n) {
        return QStringLiteral("ATENÇÃO\r\rEste abastecimento foi %1 %2 e NÃO poderá ser utilizado.")
            .arg(QLatin1String(quem))
            .arg(n);
    }
};

TEST_F(VendaAbastecimentosTest, TwoFuelingsSoldInOneCouponLeaveEveryTillsList) {
    const int32_t a = abasteca("01", "10,000", "5,799", 12);
    const int32_t b = abasteca("02", "20,000", "4,000");
    const int32_t c = abasteca("03", "5,000");
    abraTela();
    abraPainel();
    selecione(a);
    selecione(c);
    EXPECT_EQ(lista->QtdeSelecionados, 2);
    EXPECT_EQ(lista->SelInfo, "  2 abastecimentos selecionados (R$ 86,99)");
    EXPECT_EQ(coluna("PDV_SELECAO", a), "1");
    // Enter sells the selection, in grid order.
    lista->linhaAtual = linhaDe(b);
    lista->pressione(Qt::Key_Return);
    const QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].leia<"INDEXFIELD_PEMUAUT">(), a);
    EXPECT_EQ(itens[1].leia<"INDEXFIELD_PEMUAUT">(), c);
    EXPECT_EQ(itens[0].leia<"TOTAL">(), TextoToValor("57,99"));
    EXPECT_EQ(itens[0].leia<"VENDEDOR_CODPEMU">(), 12) << "the attendant of the fueling sells it";
    EXPECT_EQ(coluna("PDV_SELECAO", a), "100001");
    EXPECT_EQ(coluna("PDV_SELECAO", c), "100001");
    EXPECT_EQ(coluna("PDV_SELECAO", b), "0");
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("2|20,000|80,00|%1").arg(b)}) << "this till no longer lists them";

    // Another till still shows them as held until the coupon is stored and they are settled.
    frmMain().NumeroPDV = 2;
    refresque();
    EXPECT_EQ(linhas().size(), 3);
    frmMain().NumeroPDV = 1;
    ASSERT_TRUE(LiquideAbastecimentosCupom(70, tela().CodigosAutomacaoCupom()));
    EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", a), "70");
    EXPECT_EQ(coluna("DELETED", c), "T");
    frmMain().NumeroPDV = 2;
    refresque();
    EXPECT_EQ(linhas().size(), 1);
    frmMain().NumeroPDV = 1;

    // Settled once: another coupon cannot take them again.
    EXPECT_FALSE(LiquideAbastecimentosCupom(71, tela().CodigosAutomacaoCupom()));
    EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", a), "70");
}

// A fueling this till marked and never sold (a crash between the mark and the item) is not the
// next coupon's: that coupon settles only its own fuelings, and settling them again (a closing
// finished by the recovery) changes nothing.
TEST_F(VendaAbastecimentosTest, ACouponSettlesOnlyItsOwnFuelings) {
    const int32_t a = abasteca("01", "10,000");
    const int32_t orfao = abasteca("02", "20,000", "4,000");
    abraTela();
    abraPainel();
    selecione(a);
    lista->linhaAtual = linhaDe(a);
    lista->pressione(Qt::Key_Return);
    ASSERT_EQ(tela().documento().itens().size(), 1);
    execute({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 100001 where INDEXFIELD = %1").arg(orfao)});

    ASSERT_TRUE(LiquideAbastecimentosCupom(80, tela().CodigosAutomacaoCupom()));
    EXPECT_EQ(coluna("DELETED", a), "T");
    EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", a), "80");
    EXPECT_EQ(coluna("DELETED", orfao), "F");
    EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", orfao), "0");
    EXPECT_EQ(coluna("PDV_SELECAO", orfao), "100001");

    EXPECT_TRUE(LiquideAbastecimentosCupom(80, tela().CodigosAutomacaoCupom()));
    EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", a), "80");
    EXPECT_EQ(coluna("DELETED", orfao), "F");
}

// The registry sells nozzle 1 at 5,899 and nozzle 2 at 4,199; the pumps charged other prices.
TEST_F(VendaAbastecimentosTest, AFuelingIsSoldAtThePumpsLitresPriceAndValue) {
    const struct {
        const char *bico, *litros, *ppl, *valor;
    } casos[] = {
        {"01", "20,000", "5,799", "115,98"},
        {"02", "35,500", "5,899", "209,41"},
        {"01", "1,000", "6,123", "6,12"},
    };
    QList<int32_t> ids;
    for (const auto& c : casos) ids << abasteca(c.bico, c.litros, c.ppl);
    abraTela();
    abraPainel();
    for (int i = 0; i < ids.size(); ++i) {
        lista->linhaAtual = linhaDe(ids[i]);
        ASSERT_GE(lista->linhaAtual, 0);
        lista->pressione(Qt::Key_Return);
    }
    const QVector<RegCupomProduto> itens = tela().documento().itens();
    const QStringList opn = linhasOPN();
    QStringList vendas;
    for (const QString& v : comandosECF())
        if (v.startsWith("VendeItem")) vendas << v;
    ASSERT_EQ(itens.size(), ids.size());
    ASSERT_EQ(opn.size(), ids.size());
    ASSERT_EQ(vendas.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(std::string(c.bico) + " " + c.litros + " x " + c.ppl);
        EXPECT_EQ(itens[i].leia<"INDEXFIELD_PEMUAUT">(), ids[i]);
        EXPECT_EQ(itens[i].leia<"QUANTIDADE">(), TextoToValor3Dec(c.litros));
        EXPECT_EQ(itens[i].leia<"PRECO_VENDA">(), TextoToValor3Dec(c.ppl));
        EXPECT_EQ(itens[i].leia<"TOTAL">(), TextoToValor(c.valor));
        EXPECT_EQ(itens[i].leia<"AUTOMACAO_QDE">(), TextoToValor3Dec(c.litros));
        EXPECT_EQ(opn[i].section('|', 2, 3), QString::fromLatin1(c.litros) + '|' + c.valor);
        EXPECT_TRUE(vendas[i].contains(QStringLiteral("|%1|%2|").arg(c.ppl, c.litros))) << vendas[i].toStdString();
    }
    EXPECT_EQ(tela().SubTotal(), TextoToValor("331,51"));
}

// The settlement carries the module's day and time: its machine's clock, read through the
// automation database's, whatever this till's clock says (a day ahead here) or the difference
// measured between the two.
TEST_F(VendaAbastecimentosTest, TheSettlementIsStampedOnTheModulesClock) {
    InstaleAbastecimentosNaTelaVendas();
    const int32_t a = abasteca("01", "10,000");
    abraTela();
    abraPainel();
    lista->linhaAtual = linhaDe(a);
    lista->pressione(Qt::Key_Return);
    ASSERT_TRUE(relogio_.ajuste(QDateTime::currentDateTime().addDays(1)));
    identidadeAutomacao().DiferencaRelogio = Valor::deInteiro(90 * 60);
    const bool liquidado = LiquideAbastecimentosCupom(90, tela().CodigosAutomacaoCupom());
    identidadeAutomacao().DiferencaRelogio = Valor();
    ASSERT_TRUE(liquidado);
    const QString hoje = valor("select CURRENT_DATE from RDB$DATABASE");
    const int minutos = HoraToMinutos(valor("select CURRENT_TIME from RDB$DATABASE").left(5));
    EXPECT_EQ(coluna("DATA_BAIXA", a), QString::number(DataToDiaSerial(hoje)));
    EXPECT_LE(std::abs(coluna("HORA_BAIXA", a).toInt() - minutos), 1);
}

TEST_F(VendaAbastecimentosTest, AFuelingHeldElsewhereIsNeverSoldAndTheHolderIsNamed) {
    const int32_t a = abasteca("01", "10,000");
    const int32_t b = abasteca("02", "10,000");
    const int32_t c = abasteca("03", "10,000");
    execute({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 3 where INDEXFIELD = %1").arg(a),
             QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 9005 where INDEXFIELD = %1").arg(b),
             QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 100002 where INDEXFIELD = %1").arg(c)});
    abraTela();
    abraPainel();
    espereMensagem(mensagemReserva("SELECIONADO pelo PDV", 3));
    selecione(a);
    espereMensagem(mensagemReserva("SELECIONADO pelo POS", 5));
    selecione(b);
    espereMensagem(mensagemReserva("VENDIDO pelo PDV", 2));
    selecione(c);
    EXPECT_EQ(lista->QtdeSelecionados, 0);
    EXPECT_TRUE(tela().documento().itens().isEmpty());
}

TEST_F(VendaAbastecimentosTest, ATillThatLostItsReservationBeforeTheSaleSellsNothing) {
    const int32_t a = abasteca("01", "10,000");
    abraTela();
    abraPainel();
    selecione(a);
    ASSERT_EQ(coluna("PDV_SELECAO", a), "1");
    // Another till takes it in between (a release of every reservation, then its own).
    execute({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 4 where INDEXFIELD = %1").arg(a)});
    espereMensagem(mensagemReserva("SELECIONADO pelo PDV", 4));
    lista->pressione(Qt::Key_Return);
    EXPECT_TRUE(tela().documento().itens().isEmpty());
    EXPECT_EQ(coluna("PDV_SELECAO", a), "4");
    for (const QString& c : comandosECF()) EXPECT_FALSE(c.startsWith("VendeItem")) << c.toStdString();
}

TEST_F(VendaAbastecimentosTest, AnItemTheScreenRefusesGivesTheFuelingBackToThisTill) {
    const int32_t a = abasteca("01", "10,000");
    abraTela();
    abraPainel();
    configVendas().BloquearVendaCombustiveis = true;
    espereDialogo("Informação", "Venda de combustíveis NÃO permitida!");
    selecione(a);
    lista->pressione(Qt::Key_Return);
    EXPECT_TRUE(tela().documento().itens().isEmpty());
    EXPECT_EQ(coluna("PDV_SELECAO", a), "1") << "reserved again, not marked as sold";
}

// A fueling an open Habilis quote holds goes into the sale only with its quote: by hand the list
// names the quote's card and sells nothing.
TEST_F(VendaAbastecimentosTest, AFuelingOfAnOpenHabilisQuoteIsNotSoldByHand) {
    const int32_t a = abasteca("01", "10,000");
    sqlServidor({QStringLiteral("CREATE TABLE HABILIS_ORCAMENTO (GRID BIGINT NOT NULL PRIMARY KEY, STATUS CHAR(1) DEFAULT 'A', "
                                "CARTAO VARCHAR(40))"),
                 QStringLiteral("CREATE TABLE HABILIS_ORCAMENTO_PRODUTO (GRID BIGINT NOT NULL PRIMARY KEY, ORCAMENTO BIGINT, "
                                "INDEXFIELD_PEMUAUT INTEGER DEFAULT 0)"),
                 QStringLiteral("INSERT INTO HABILIS_ORCAMENTO (GRID, CARTAO) VALUES (7, 'CARTAO7')"),
                 QStringLiteral("INSERT INTO HABILIS_ORCAMENTO_PRODUTO (GRID, ORCAMENTO, INDEXFIELD_PEMUAUT) VALUES (701, 7, %1)").arg(a)});
    frmMain().IntegracaoHabilis = true;
    abraTela();
    abraPainel();
    selecione(a);
    espereMensagem(QStringLiteral("O abastecimento selecionado já foi vinculado a um orçamento do cartão \"CARTAO7\"."));
    lista->pressione(Qt::Key_Return);
    frmMain().IntegracaoHabilis = false;
    EXPECT_TRUE(tela().documento().itens().isEmpty());
    for (const QString& c : comandosECF()) EXPECT_FALSE(c.startsWith("VendeItem")) << c.toStdString();
}

namespace {

class OrcamentoAbastecimentosTest : public VendaAbastecimentosTest {
protected:
    void SetUp() override {
        VendaAbastecimentosTest::SetUp();
        if (HasFatalFailure()) return;
        // The program's hooks: a nozzle typed shows its fuelings, the quote's fuelings go through the list.
        InstaleAbastecimentosNaTelaVendas();
        frmMain().IntegracaoHabilis = true;
    }
    void TearDown() override {
        frmMain().IntegracaoHabilis = false;
        VendaAbastecimentosTest::TearDown();
    }
    QString servidor(const QString& sql) { return ValorNoBanco(pastaServidor() + "PEMUPDV_SERVER.FDB", sql); }
    // The two tables as the Habilis system finds them, with one quote of card "CARTAO9": two shop
    // products, the fueling on nozzle 2 before the one on nozzle 1 in its rows.
    void orcamento(int32_t bico2, int32_t bico1) {
        sqlServidor({TabelaOrcamentosHabilis(),
                     TabelaProdutosOrcamentoHabilis(),
                     QStringLiteral("INSERT INTO HABILIS_ORCAMENTO (GRID, DATA, HORA, PLACA, STATUS, CARTAO) VALUES (9, 0, 0, '', 'A', 'CARTAO9')"),
                     QStringLiteral("INSERT INTO HABILIS_ORCAMENTO_PRODUTO (GRID, ORCAMENTO, PRODUTO, QUANTIDADE, PRECO_UNIT, VALOR) "
                                    "VALUES (901, 9, 5, 1, 3.5, 3.5)"),
                     QStringLiteral("INSERT INTO HABILIS_ORCAMENTO_PRODUTO (GRID, ORCAMENTO, PRODUTO, QUANTIDADE, PRECO_UNIT, VALOR, "
                                    "INDEXFIELD_PEMUAUT, BICO) VALUES (902, 9, 2, 20, 4, 80, %1, 2)").arg(bico2),
                     QStringLiteral("INSERT INTO HABILIS_ORCAMENTO_PRODUTO (GRID, ORCAMENTO, PRODUTO, QUANTIDADE, PRECO_UNIT, VALOR) "
                                    "VALUES (903, 9, 6, 2, 4, 8)"),
                     QStringLiteral("INSERT INTO HABILIS_ORCAMENTO_PRODUTO (GRID, ORCAMENTO, PRODUTO, QUANTIDADE, PRECO_UNIT, VALOR, "
                                    "INDEXFIELD_PEMUAUT, BICO) VALUES (904, 9, 1, 10, 5.799, 57.99, %1, 1)").arg(bico1)});
    }
};

}  // namespace

// Chosen on the "Fichas de Consumo" panel and confirmed: the products in the order of the rows,
// then the fuelings by nozzle, each once and each in the quote's column; another fueling of the
// same nozzle stays pending, and the panel is back after the fuelings.
TEST_F(OrcamentoAbastecimentosTest, AQuotesFuelingsFollowItsProductsInNozzleOrderEachOnce) {
    const int32_t bico2 = abasteca("02", "20,000", "4,000");
    const int32_t bico1 = abasteca("01", "10,000");
    const int32_t outro = abasteca("01", "5,000");
    orcamento(bico2, bico1);
    abraTela();
    abraPainel();
    ListaOrcamentosHabilis& lista = tela().orcamentosHabilis();
    tela().pressione(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(lista.existe);
    EXPECT_TRUE(tela().ModoOrcamento);
    ASSERT_EQ(lista.linhas(), 1);
    EXPECT_EQ(lista.celulas(0), (QStringList{"CARTAO9", "149,49", "9"}));
    espereDialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("CONFIRMA A VENDA DO ORÇAMENTO SELECIONADO?\r\r\rCARTAO9"), mrYes);
    tela().pressione(Qt::Key_Return);

    const QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 4);
    EXPECT_LE(itens[0].leia<"INDEXFIELD_PEMUAUT">(), 0);
    EXPECT_LE(itens[1].leia<"INDEXFIELD_PEMUAUT">(), 0);
    EXPECT_EQ(itens[2].leia<"INDEXFIELD_PEMUAUT">(), bico1);
    EXPECT_EQ(itens[3].leia<"INDEXFIELD_PEMUAUT">(), bico2);
    for (int linha = 1; linha <= 4; ++linha) EXPECT_EQ(tela().lista().celula(ColunaLista::Pedido, linha), "9") << linha;
    EXPECT_EQ(tela().ListeOrcamentosHabilisDaVenda(), QList<int64_t>{9});
    EXPECT_EQ(coluna("PDV_SELECAO", bico1), "100001");
    EXPECT_EQ(coluna("PDV_SELECAO", bico2), "100001");
    EXPECT_EQ(coluna("PDV_SELECAO", outro), "0");
    EXPECT_EQ(servidor("select BLOQUEADO_PDV from HABILIS_ORCAMENTO where GRID = 9"), "1");
    EXPECT_TRUE(lista.existe) << "the panel comes back after the fuelings";
    EXPECT_TRUE(lista.gradeFocada);
    EXPECT_FALSE(tela().VendendoOrcamento);
}

// A fueling of the quote no longer pending (sold elsewhere meanwhile): nothing of the quote stays
// in the sale, the fueling that went in is given back and the quote is free for the other tills.
TEST_F(OrcamentoAbastecimentosTest, AQuoteWhoseFuelingIsGoneLeavesTheSaleAsItWas) {
    const int32_t bico2 = abasteca("02", "20,000", "4,000");
    const int32_t bico1 = abasteca("01", "10,000");
    orcamento(bico2, bico1);
    execute({QStringLiteral("update ABASTECIMENTOS set DELETED = 'T', CODIGO_CUPOM_BAIXA = 55 where INDEXFIELD = %1").arg(bico2)});
    abraTela();
    abraPainel();
    tela().pressione(Qt::Key_H, Qt::ControlModifier);
    espereDialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("CONFIRMA A VENDA DO ORÇAMENTO SELECIONADO?\r\r\rCARTAO9"), mrYes);
    espereDialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("Erro ao registrar venda dos ítens no cupom fiscal! Os ítens do "
                                                          "orçamento foram retirados do cupom; tente novamente."));
    tela().pressione(Qt::Key_Return);
    EXPECT_TRUE(tela().ListeOrcamentosHabilisDaVenda().isEmpty());
    EXPECT_TRUE(tela().CodigosAutomacaoCupom().isEmpty());
    for (const QString& l : linhasOPN()) EXPECT_TRUE(l.endsWith("|T")) << l.toStdString();
    EXPECT_EQ(linhasOPN().size(), 3);
    EXPECT_EQ(servidor("select BLOQUEADO_PDV from HABILIS_ORCAMENTO where GRID = 9"), "0");
    EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", bico1), "0");
}

// Out of the quote list a fueling of an open quote is refused by hand, naming the card; once the
// coupon that sold the quote is cancelled the quote is open again and its fueling refused again.
TEST_F(OrcamentoAbastecimentosTest, AFuelingOfAnOpenQuoteIsRefusedByHandUntilItsCouponReopensIt) {
    const int32_t bico2 = abasteca("02", "20,000", "4,000");
    const int32_t bico1 = abasteca("01", "10,000");
    orcamento(bico2, bico1);
    abraTela();
    abraPainel();
    const QString recusa = QStringLiteral("O abastecimento selecionado já foi vinculado a um orçamento do cartão \"CARTAO9\".");
    selecione(bico1);
    espereMensagem(recusa);
    lista->pressione(Qt::Key_Return);
    EXPECT_TRUE(tela().documento().itens().isEmpty());

    // Sold with its coupon 70: closed, no longer any quote's.
    sqlServidor({QStringLiteral("update HABILIS_ORCAMENTO set STATUS = 'F', INDEXFIELD_CUPOM_MAIN = 70, BLOQUEADO_PDV = 1 "
                                "where GRID = 9")});
    EXPECT_EQ(CartaoDoAbastecimentoOrcado(bico1), "");
    QString cartao;
    EXPECT_FALSE(LibereOrcamentosDoCupom(71, cartao));
    ASSERT_TRUE(LibereOrcamentosDoCupom(70, cartao));
    EXPECT_EQ(cartao, "CARTAO9");
    EXPECT_EQ(servidor("select STATUS || '|' || INDEXFIELD_CUPOM_MAIN || '|' || BLOQUEADO_PDV from HABILIS_ORCAMENTO "
                       "where GRID = 9"),
              "A|0|0");
    QList<OrcamentoAberto> abertos;
    ASSERT_TRUE(LeiaOrcamentosEmAberto(abertos));
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(CartaoDoAbastecimentoOrcado(bico2), "CARTAO9");
    lista->LibereSelecao();
    selecione(bico2);
    espereMensagem(recusa);
    lista->pressione(Qt::Key_Return);
    EXPECT_TRUE(tela().documento().itens().isEmpty());
}

TEST_F(VendaAbastecimentosTest, SelectAllStopsAtTheMaximumPerCoupon) {
    for (int i = 0; i < 5; ++i) abasteca("01", "1,000");
    execute({"update ABASTECIMENTOS set PDV_SELECAO = 7 where INDEXFIELD = 2"});
    abraTela();
    abraPainel();
    lista->MaximoPorCupom = 3;
    lista->pressione(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(lista->QtdeSelecionados, 3);
    EXPECT_EQ(coluna("PDV_SELECAO", 1), "1");
    EXPECT_EQ(coluna("PDV_SELECAO", 2), "7") << "held elsewhere: skipped without a word";
    EXPECT_EQ(coluna("PDV_SELECAO", 4), "1");
    EXPECT_EQ(coluna("PDV_SELECAO", 5), "0");
    lista->pressione(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(coluna("PDV_SELECAO", 1), "0");
    EXPECT_EQ(lista->QtdeSelecionados, 0);
}

// With the exclusive calibration user on, his fuelings are no sale: the sale offers their new
// seller instead, and selecting every row leaves them out.
TEST_F(VendaAbastecimentosTest, TheCalibrationUsersFuelingsAreNeverSold) {
    const int32_t aferida = abasteca("01", "10,000", "5,799", 1030);
    const int32_t vendida = abasteca("02", "5,000", "5,799", 12);
    abraTela();
    abraPainel();
    opcoesAfericao().UsuarioExclusivo = true;
    opcoesAfericao().CodigoUsuarioExclusivo = 1030;
    QList<int32_t> oferecidos;
    RedefinicaoVendedorAfericao::Execute() = [&oferecidos](int32_t id) {
        oferecidos << id;
        return false;
    };
    lista->pressione(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(lista->QtdeSelecionados, 1);
    EXPECT_EQ(coluna("PDV_SELECAO", aferida), "0") << "never selected in bulk";
    lista->pressione(Qt::Key_D, Qt::ControlModifier);
    lista->linhaAtual = linhaDe(aferida);
    lista->pressione(Qt::Key_Return);
    EXPECT_EQ(oferecidos, QList<int32_t>{aferida});
    EXPECT_TRUE(tela().documento().itens().isEmpty());
    EXPECT_EQ(coluna("PDV_SELECAO", aferida), "-1") << "given back";
    lista->linhaAtual = linhaDe(vendida);
    lista->pressione(Qt::Key_Return);
    EXPECT_EQ(tela().documento().itens().size(), 1) << "another seller's fueling sells";
    RedefinicaoVendedorAfericao::Execute() = nullptr;
    opcoesAfericao() = OpcoesAfericao();
}

TEST_F(VendaAbastecimentosTest, ATillStoppedBetweenTheCouponAndTheSettlementSettlesAtStart) {
    const int32_t a = abasteca("01", "10,000");
    const int32_t b = abasteca("02", "10,000");
    // a is in a stored coupon of this till; b was marked but never reached a document.
    execute({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 100001 where INDEXFIELD in (%1, %2)").arg(a).arg(b)});
    sqlServidor({"INSERT INTO CUPOM_MAIN (INDEXFIELD, IDCOPIA, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU) VALUES (81, 1, 'F', -1, -1)",
                 QStringLiteral("INSERT INTO CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, CANCELADO, INDEXFIELD_PEMUAUT) "
                                "VALUES (81, 'F', %1)").arg(a)});
    EXPECT_EQ(RecupereAbastecimentosMarcados(true), 1);
    EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", a), "81");
    EXPECT_EQ(coluna("PDV_SELECAO", b), "100001") << "a document is open: its recovery decides";
    EXPECT_EQ(RecupereAbastecimentosMarcados(false), 0);
    EXPECT_EQ(coluna("PDV_SELECAO", b), "0");
    EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", a), "81");
}

// A fueling paid on a handheld terminal: a document of its own, closed at once with the terminal's
// payments; nothing else enters that document.
class VendaQuitadaPOSTest : public VendaAbastecimentosTest {
protected:
    void SetUp() override {
        VendaAbastecimentosTest::SetUp();
        if (HasFatalFailure()) return;
        servicosVendas().FecheCupom = [this] {
            ++fechamentos;
            formasNoFechamento = tela().PagamentosPOS_Formas;
            return true;
        };
    }
    void quitado(int32_t id, const char* status, bool comPagamentos) {
        execute({QStringLiteral("update ABASTECIMENTOS set STATUS = '%1' where INDEXFIELD = %2").arg(QLatin1String(status)).arg(id)});
        if (!comPagamentos) return;
        execute({QStringLiteral("insert into ABASTECIMENTOS_PGTO (INDEXFIELD, SEQ, FORMA_PGTO, VALOR, SITEF_CODTRANS, "
                                "SITEF_NSU_SITEF, SITEF_NSU_HOST, VERUZID_CODPEMUVEND) values (%1, 2, 7, 20.00, 1, '22', "
                                "'H2', 31)").arg(id),
                 QStringLiteral("insert into ABASTECIMENTOS_PGTO (INDEXFIELD, SEQ, FORMA_PGTO, VALOR, SITEF_CODTRANS, "
                                "SITEF_NSU_SITEF, SITEF_NSU_HOST, VERUZID_CODPEMUVEND) values (%1, 1, 3, 37.99, 0, '11', "
                                "'H1', 30)").arg(id)});
    }
    void venda(int32_t id) {
        selecione(id);
        lista->pressione(Qt::Key_Return);
    }
    int fechamentos = 0;
    QStringList formasNoFechamento;
};

TEST_F(VendaQuitadaPOSTest, AHandheldPaidFuelingIsItsDocumentsOnlyItemAndClosesIt) {
    const int32_t a = abasteca("01", "10,000");
    const int32_t b = abasteca("02", "10,000");
    quitado(a, "01100000000000", true);
    abraTela();
    abraPainel();
    venda(a);
    ASSERT_EQ(tela().documento().itens().size(), 1);
    EXPECT_EQ(tela().documento().itens()[0].leia<"INDEXFIELD_PEMUAUT">(), a);
    EXPECT_EQ(fechamentos, 1) << "closed at once";
    EXPECT_EQ(formasNoFechamento, (QStringList{"3", "7"})) << "the terminal's payments, in their order";
    EXPECT_TRUE(tela().ModoVendaPOS);
    EXPECT_EQ(tela().FormaPagamentoDefinida, 99999999);
    EXPECT_EQ(tela().AbastecimentoQuitadoPOS, a);
    EXPECT_EQ(tela().VendedorPOS, 31);
    EXPECT_EQ(tela().PagamentosPOS_Valores, (QStringList{"37,99", "20,00"}));
    EXPECT_EQ(coluna("PDV_SELECAO", a), "100001");
    // The closing did not end the document (the operator left the payment): no other fueling joins it.
    espereMensagem(QStringLiteral("ATENÇÃO\r\rEste documento deve ser FINALIZADO EXCLUSIVAMENTE com o ítem já vendido, pois "
                                  "ele foi QUITADO pelo POS PEMU! Por favor, para vender novos ítens, finalize este cupom e "
                                  "inicie um novo documento!"));
    venda(b);
    EXPECT_EQ(tela().documento().itens().size(), 1);
    EXPECT_EQ(coluna("PDV_SELECAO", b), "1") << "only reserved by this till, not sold";
    EXPECT_EQ(fechamentos, 1);
    tela().PrepareNovaVenda();
    EXPECT_FALSE(tela().ModoVendaPOS) << "a new sale forgets the handheld payments";
    EXPECT_EQ(tela().FormaPagamentoDefinida, 0);
    EXPECT_TRUE(tela().PagamentosPOS_Formas.isEmpty());
}

// Paid on the terminal at the pump's price: sold at that price and amount though its nozzle has
// other prices (none is offered), and never split; a fueling only received at the till may be.
TEST_F(VendaQuitadaPOSTest, AHandheldPaidFuelingIsSoldAtWhatWasPaidAndNeverSplit) {
    opcoesPrecosBombas().VariosPrecosPorBico = true;
    {
        RegPrecoBico frota;
        frota.grave<"CodigoPemuBico">(1);
        frota.grave<"Preco">(TextoToValor3Dec("4,000"));
        frota.grave<"Descricao">(QStringLiteral("frota"));
        QFile arquivo(frmMain().PastaDados + "PPBICO.DAT");
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(frota.bytes());
    }
    const int32_t a = abasteca("01", "10,000");
    const int32_t b = abasteca("02", "10,000", "4,000");
    const int32_t recebido = abasteca("02", "10,000", "4,000");
    quitado(a, "01100000000000", true);
    quitado(b, "01100000000000", false);
    quitado(recebido, "01000000000000", false);

    PainelDivisao divisao;
    espereMensagem("ATENÇÃO\r\rEste abastecimento foi pago no POS e não pode ser dividido!");
    EXPECT_FALSE(divisao.Abra(b, "02", "40,00", {}));
    EXPECT_FALSE(divisao.visivel);
    EXPECT_FALSE(DividaAbastecimento(b, TextoToValor("20,00")));
    EXPECT_EQ(coluna("VALOR", b), "40.00");
    EXPECT_TRUE(divisao.Abra(recebido, "02", "40,00", {}));
    EXPECT_TRUE(DividaAbastecimento(recebido, TextoToValor("20,00")));

    abraTela();
    abraPainel();
    venda(a);
    opcoesPrecosBombas().VariosPrecosPorBico = false;
    const QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].leia<"PRECO_VENDA">(), TextoToValor3Dec("5,799"));
    EXPECT_EQ(itens[0].leia<"QUANTIDADE">(), TextoToValor3Dec("10,000"));
    EXPECT_EQ(itens[0].leia<"TOTAL">(), TextoToValor("57,99")) << "what the terminal charged";
    EXPECT_EQ(tela().PrecoQuitadoPOS, TextoToValor3Dec("5,799"));
    EXPECT_EQ(fechamentos, 1);
}

TEST_F(VendaQuitadaPOSTest, AHandheldPaidFuelingThatCannotHaveItsDocumentIsNotSold) {
    struct Caso {
        const char* nome;
        const char* status;
        bool pagamentos, outroItemAntes;
        const char* mensagem;  // empty: sold as an ordinary item
    };
    // In this order the document is empty, then holds one ordinary fueling, then two.
    const Caso casos[] = {
        {"no payment rows", "01200000000000", false, false,
         "ATENÇÃO\r\rErro ao ler informações de pagamento via POS PEMU do abastecimento selecionado!"},
        {"a sale already running", "01100000000000", true, true,
         "ATENÇÃO\r\rEste abastecimento foi recebido pelo POS e deverá ser vendido em documento fiscal EXCLUSIVO. "
         "Portanto, feche ou cancele a venda em andamento antes de registrar este abastecimentos"},
        {"received at the till (kind 0)", "01000000000000", false, false, ""},
    };
    abraTela();
    abraPainel();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int32_t outro = abasteca("02", "1,000");
        const int32_t a = abasteca("01", "10,000");
        quitado(a, c.status, c.pagamentos);
        refresque();
        if (c.outroItemAntes) venda(outro);
        const qsizetype antes = tela().documento().itens().size();
        if (*c.mensagem) espereMensagem(QString::fromUtf8(c.mensagem));
        venda(a);
        const bool vendido = tela().documento().itens().size() == antes + 1;
        EXPECT_EQ(vendido, !*c.mensagem);
        EXPECT_EQ(coluna("PDV_SELECAO", a), vendido ? "100001" : "1") << "sold, or only reserved by this till";
        EXPECT_FALSE(tela().ModoVendaPOS) << "no handheld mark is left half-set";
        EXPECT_EQ(tela().FormaPagamentoDefinida, 0);
        EXPECT_EQ(tela().AbastecimentoQuitadoPOS, 0);
        EXPECT_EQ(fechamentos, 0);
    }
}

}  // namespace

namespace {

class TeclasListaTest : public AbastecimentosTeste {};

TEST_F(TeclasListaTest, LookUpByValueLandsOnTheNearestFirst) {
    abasteca("01", "10,000", "4,990");   // 49,90
    abasteca("02", "10,000", "5,010");   // 50,10
    abasteca("03", "10,000", "6,000");   // 60,00
    abraPainel();
    lista->LocalizePorValor(TextoToValor("50,00"));
    EXPECT_EQ(lista->linhas[size_t(lista->linhaAtual)].colunas[ColunaAbast::Valor], "49,90");
    lista->LocalizePorValor(TextoToValor("58,00"));
    EXPECT_EQ(lista->linhas[size_t(lista->linhaAtual)].colunas[ColunaAbast::Valor], "60,00");
}

TEST_F(TeclasListaTest, ReceiptToggleMarksTheRowReceived) {
    const int32_t id = abasteca("01", "10,000");
    abraPainel();
    lista->linhaAtual = linhaDe(id);
    lista->pressione(Qt::Key_R, Qt::NoModifier, "r");
    EXPECT_EQ(coluna("STATUS", id), "91000000000000");
    EXPECT_EQ(lista->linhas[size_t(linhaDe(id))].colunas[ColunaAbast::Valor], "57,99$");
    EXPECT_EQ(lista->linhas[size_t(linhaDe(id))].cor, CorValor::Lima);
    lista->pressione(Qt::Key_R, Qt::NoModifier, "R");
    EXPECT_EQ(lista->linhas[size_t(linhaDe(id))].colunas[ColunaAbast::Valor], "57,99");
}

TEST_F(TeclasListaTest, TheColumnModeSurvivesARestart) {
    abasteca("01", "10,000", "5,799", 12);
    abraPainel();
    lista->pressione(Qt::Key_Tab);
    EXPECT_EQ(lista->lHoraDia, "Vendedor (código)");
    lista->pressione(Qt::Key_Tab);
    EXPECT_EQ(lista->lHoraDia, "Vendedor (nome)");
    lista.reset();
    lista = std::make_unique<ListaAbastecimentos>();
    EXPECT_EQ(lista->lHoraDia, "Vendedor (nome)");
    lista->pressione(Qt::Key_Tab);
    EXPECT_EQ(lista->lHoraDia, "Hora/dia");
}

}  // namespace
