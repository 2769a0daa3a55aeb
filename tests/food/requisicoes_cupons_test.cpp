// The kitchen tickets of sale coupons with an order-call number and of cancellations: the kitchen
// printer fails, the operator gives up, and the ticket is printed once the printer is back, never
// twice; cancelled account items get their ticket once printed.
#include "contas_teste.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/relogio.h"
#include "food/producao/ordens_producao.h"
#include "food/producao/requisicoes_contas.h"
#include "printers/impnf.h"
#include "support/operador_roteirizado.h"

namespace {

class ImpressoraCupons final : public UnidadeImpressoraNF {
public:
    uint16_t ImprimaLinhas(const QStringList& linhas, int) override {
        if (falhas > 0) {
            --falhas;
            return 2;
        }
        tickets << linhas;
        return 0;
    }
    int falhas = 0;
    QList<QStringList> tickets;
};

class RequisicoesCupons : public ContasTeste {
protected:
    RequisicoesCupons() : relogio_(QDateTime(QDate(2026, 3, 5), QTime(21, 0, 0))) {}
    void SetUp() override {
        ContasTeste::SetUp();
        instaleRelogio(&relogio_);
        frmMain().NomeMaquina = QStringLiteral("cozinha");
        for (int m = 0; m <= 8; ++m) instaleUnidadeImpressoraNF(m, &impressora_);
        for (const char* tabela : {"CUPOM_ITENS_CARPRO", "CUPOM_ITENS", "CUPOM_CANCELADO", "CUPOM_MAIN", "CONTREQCOZ", "REGS"})
            RodeNoServidorTeste(QStringLiteral("delete from %1").arg(QLatin1String(tabela)));
        spooler_.CarregueProdutosProducao({QStringLiteral("þ17þþCOZINHAþ")});
    }
    void TearDown() override {
        for (int m = 0; m <= 8; ++m) instaleUnidadeImpressoraNF(m, nullptr);
        instaleRelogio(nullptr);
        ContasTeste::TearDown();
    }
    // A coupon posted `minutos` before now with order-call number `senha` and one item of product 17.
    static void cupom(int chave, int senha, int minutos, const char* produto = "X-SALADA") {
        const Valor post = ReturnSegundosAgora() - Valor::deInteiro(60 * minutos);
        RodeNoServidorTeste(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, NUMERO_COO, CLIENT_POST, SENHA_PAINEL, "
                                           "CLIENTE_NOME, CUPOM_ORIGEM, VENDEDOR_COD, CLIENTE_COD, CLIENTE_CODPEMU) values (%1, 'F', %1, %2, %3, '', 0, 0, "
                                           "0, 0)")
                                .arg(chave)
                                .arg(post.parteInteira())
                                .arg(senha));
        RodeNoServidorTeste(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, PRODUTO_CODBARRAS, "
                                           "PRODUTO_FIGURACAO, QUANTIDADE, TIPOITEM, CANCELADO) values (%1, 1, 17, '%2', 2, 0, 'F')")
                                .arg(chave)
                                .arg(QLatin1String(produto)));
    }
    int senhas(const QString& texto) const {
        int n = 0;
        for (const QStringList& t : impressora_.tickets)
            if (t.join(u'\n').contains(texto)) ++n;
        return n;
    }
    RelogioFixo relogio_;
    ImpressoraCupons impressora_;
    SpoolerProducao spooler_;
};

// The machine starts at the newest coupon; the next coupons are printed once each, the failed one
// when the printer is back, and the mark follows what printed.
TEST_F(RequisicoesCupons, AFailingKitchenPrinterPrintsEachCouponTicketOnceItRecovers) {
    cupom(10, 5, 30);
    spooler_.ImprimaRequisicoesCupons();
    EXPECT_TRUE(impressora_.tickets.isEmpty()) << "a new machine never prints older coupons";
    EXPECT_EQ(spooler_.UltimaRequisicao, 10);

    cupom(11, 42, 5);
    cupom(12, 43, 2, "SUCO");
    impressora_.falhas = 1;
    {
        OperadorRoteirizado operador;
        operador.responda(mrNo);
        spooler_.ImprimaRequisicoesCupons();
        ASSERT_EQ(operador.pedidos().size(), 1);
        EXPECT_TRUE(operador.pedidos()[0].texto.startsWith(QStringLiteral("Impressora retornou erro de impressão da senha 00000042!")));
    }
    EXPECT_TRUE(impressora_.tickets.isEmpty());
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select ULT_INDEXFIELD from CONTREQCOZ")), QStringList{"10"})
        << "the mark waits before the coupon that did not print";

    spooler_.ImprimaRequisicoesCupons();
    ASSERT_EQ(impressora_.tickets.size(), 2);
    const QStringList& t = impressora_.tickets[0];
    const qsizetype topo = t.indexOf(QStringLiteral("@BOLDSENHA PAINEL: 00000042  05/03/26 21:00:00"));
    ASSERT_GE(topo, 0) << t.join(u'\n').toStdString();
    EXPECT_EQ(t[topo + 1], QStringLiteral("SENHA PAINEL: 00000042"));
    EXPECT_TRUE(t.contains(QStringLiteral("@BOLD2         X-SALADA                              ")));
    EXPECT_EQ(t.last(), QStringLiteral("@CORTE"));
    EXPECT_EQ(senhas(QStringLiteral("SENHA PAINEL: 00000043")), 1);
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select ULT_INDEXFIELD from CONTREQCOZ")), QStringList{"12"});
    spooler_.ImprimaRequisicoesCupons();
    EXPECT_EQ(impressora_.tickets.size(), 2) << "each ticket once";

    // A coupon that closed a table is the table's: no coupon ticket.
    cupom(13, 44, 1);
    grave(Conta{1, "05/03/2026 20:00:00", "12", "10", 1, 0, 1, 13});
    spooler_.ImprimaRequisicoesCupons();
    EXPECT_EQ(senhas(QStringLiteral("00000044")), 0);
    EXPECT_EQ(spooler_.UltimaRequisicao, 13);
}

// A machine first started before the station sold anything prints the first coupons that come,
// not only from the next day on.
TEST_F(RequisicoesCupons, AMachineStartedBeforeAnyCouponPrintsTheFirstOnes) {
    spooler_.ImprimaRequisicoesCupons();
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select ULT_INDEXFIELD from CONTREQCOZ")), QStringList{"0"});
    cupom(1, 7, 1);
    RodeNoServidorTeste(QStringLiteral("update CUPOM_MAIN set DATA = %1").arg(DataToDiaSerial(ReturnDataAtual())));
    spooler_.ImprimaRequisicoesCupons();
    EXPECT_EQ(senhas(QStringLiteral("SENHA PAINEL: 00000007")), 1);
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select ULT_INDEXFIELD from CONTREQCOZ")), QStringList{"1"});
}

// A cancelled coupon's ticket, once, when the printer is back; a coupon of a consumption tab has none.
TEST_F(RequisicoesCupons, TheCancellationTicketOfACouponIsPrintedOnceItPrints) {
    cupom(20, 7, 40);
    spooler_.ImprimaCancelamentosCupons();
    EXPECT_EQ(spooler_.UltimoCancelamento, 20);
    cupom(21, 8, 3);
    RodeNoServidorTeste(QStringLiteral("insert into CUPOM_CANCELADO (INDEXFIELD_CUPOM, RESPONSAVEL_CANCELAMENTO_CODPEM, "
                                       "DATAHORA_CANCELAMENTO, IDCOPIA, NUM_SERIE_ECF, NOME_MAQUINA, VALOR, MOTIVO_CANCELAMENTO, "
                                       "OBS) values (21, 0, 0, 0, '', '', 0, '', '')"));
    impressora_.falhas = 1;
    {
        OperadorRoteirizado operador;
        operador.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrNo); });
        spooler_.ImprimaCancelamentosCupons();
    }
    EXPECT_TRUE(impressora_.tickets.isEmpty());
    spooler_.ImprimaCancelamentosCupons();
    ASSERT_EQ(impressora_.tickets.size(), 1);
    const QStringList& t = impressora_.tickets[0];
    EXPECT_EQ(t.count(QStringLiteral("********* ATENCAO - PEDIDO CANCELADO! **********")), 2);
    EXPECT_TRUE(t.contains(QStringLiteral("SENHA PAINEL: 00000008")));
    EXPECT_TRUE(t.join(u'\n').contains(QStringLiteral("2 x X-SALADA")));
    spooler_.ImprimaCancelamentosCupons();
    EXPECT_EQ(impressora_.tickets.size(), 1);
}

// A cancelled table item: its ticket when the printer is back, stamped then, never printed again.
TEST_F(RequisicoesCupons, ACancelledAccountItemIsStampedOnlyOnceItsTicketPrinted) {
    grave(Conta{1, "05/03/2026 20:00:00", "12"});
    grave(Item{1, 1, "PIZZA GRANDE", "1", "75", "9", 0, "17"});
    grave(Item{1, 2, "SUCO", "1", "5", "0", 0, "17"});
    impressora_.falhas = 1;
    {
        OperadorRoteirizado operador;
        operador.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrNo); });
        spooler_.ImprimaCancelamentosContas();
    }
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select DATAHORA_IMPRESSAOCANCELAMENTO from DOCAUX_ITENS order by NUMERO_ITEM")),
              (QStringList{"0", "0"}));
    spooler_.ImprimaCancelamentosContas();
    ASSERT_EQ(impressora_.tickets.size(), 1);
    EXPECT_TRUE(impressora_.tickets[0].contains(QStringLiteral("COMANDA: 00000012     ")));
    EXPECT_TRUE(impressora_.tickets[0].join(u'\n').contains(QStringLiteral("1 x PIZZA GRANDE")));
    EXPECT_FALSE(impressora_.tickets[0].join(u'\n').contains(QStringLiteral("SUCO")));
    EXPECT_NE(LinhasDoServidorTeste(QStringLiteral("select DATAHORA_IMPRESSAOCANCELAMENTO from DOCAUX_ITENS where NUMERO_ITEM = 1")),
              QStringList{"0"});
    spooler_.ImprimaCancelamentosContas();
    EXPECT_EQ(impressora_.tickets.size(), 1);
}

}  // namespace
