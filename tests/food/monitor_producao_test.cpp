#include "contas_teste.h"

#include "common/relogio.h"
#include "food/producao/monitor_producao.h"
#include "printers/impnf.h"
#include "support/janelas.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

class ImpressoraMonitor final : public UnidadeImpressoraNF {
public:
    uint16_t ImprimaLinhas(const QStringList& linhas, int) override {
        tickets << linhas;
        return 0;
    }
    QList<QStringList> tickets;
};

// A kitchen screen named COZINHA making product 17; table 12 orders a pizza and a juice.
class MonitorProducaoTeste : public ContasTeste {
protected:
    MonitorProducaoTeste() : relogio_(QDateTime(QDate(2026, 3, 5), QTime(21, 0, 0))) {}
    void SetUp() override {
        ContasTeste::SetUp();
        instaleRelogio(&relogio_);
        frmMain().NomeMaquina = QStringLiteral("cozinha");
        for (int m = 0; m <= 8; ++m) instaleUnidadeImpressoraNF(m, &impressora_);
        grave(Conta{1, "05/03/2026 20:00:00", "12"});
        grave(Item{1, 1, "PIZZA GRANDE", "1", "75", "0", 0, "17"});
        grave(Item{1, 2, "SUCO", "1", "5", "0", 0, "17"});
        RodeNoServidorTeste(QStringLiteral("update DOCAUX_ITENS set DATAHORA_SEQUENCIA_PEDIDO = 100"));
    }
    void TearDown() override {
        for (int m = 0; m <= 8; ++m) instaleUnidadeImpressoraNF(m, nullptr);
        instaleRelogio(nullptr);
        ContasTeste::TearDown();
    }
    template <typename W>
    static W* filho(QWidget& janela, const QString& nome) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return janela.findChild<W*>(nome);
    }
    RelogioFixo relogio_;
    ImpressoraMonitor impressora_;
};

// One cycle prints the requisition and puts the order on the board; touches move its items and
// the whole order, and the closed order leaves the board.
TEST_F(MonitorProducaoTeste, TheOrderIsMovedByTouchesUntilItLeavesTheBoard) {
    MonitorProducao m;
    m.spooler.CarregueProdutosProducao({QStringLiteral("þ17þþCOZINHAþ")});
    TfrmProducao_Spooler janela(m);
    m.Ciclo();
    janela.DesenhePagina();
    EXPECT_EQ(impressora_.tickets.size(), 2);  // the requisition, then the monitor's ticket
    ASSERT_NE(filho<QFrame>(janela, QStringLiteral("Comanda0")), nullptr);
    QPushButton* status = filho<QPushButton>(janela, QStringLiteral("pnStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("PENDENTE"));

    filho<QPushButton>(janela, QStringLiteral("Item1"))->click();
    EXPECT_TRUE(filho<QPushButton>(janela, QStringLiteral("Item1"))->text().endsWith(QStringLiteral("[EM PRODUÇÃO]")));
    EXPECT_EQ(filho<QPushButton>(janela, QStringLiteral("pnStatus"))->text(), QStringLiteral("EM PRODUÇÃO"));
    filho<QPushButton>(janela, QStringLiteral("pnStatus"))->click();
    EXPECT_EQ(filho<QPushButton>(janela, QStringLiteral("pnStatus"))->text(), QStringLiteral("FINALIZADO"));
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select STATUS_PRODUCAO from DOCAUX_ITENS order by NUMERO_ITEM")),
              (QStringList{"2", "2"}));
    filho<QPushButton>(janela, QStringLiteral("pnStatus"))->click();
    EXPECT_EQ(filho<QFrame>(janela, QStringLiteral("Comanda0")), nullptr);
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select STATUS_PRODUCAO from DOCAUX_ITENS order by NUMERO_ITEM")),
              (QStringList{"9", "9"}));
    // Nothing comes back at the next cycle.
    m.Ciclo();
    janela.DesenhePagina();
    EXPECT_EQ(filho<QFrame>(janela, QStringLiteral("Comanda0")), nullptr);
    EXPECT_EQ(impressora_.tickets.size(), 2);
}

TEST_F(MonitorProducaoTeste, TheBoardFitsTheSmallScreens) {
    MonitorProducao m;
    m.spooler.CarregueProdutosProducao({QStringLiteral("þ17þþCOZINHAþ")});
    m.Ciclo();
    TfrmProducao_Spooler janela(m);
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(&janela, tamanho);
        EXPECT_EQ(ControlesForaDaJanela(&janela), QStringList());
        EXPECT_EQ(ControlesForaDeLayout(&janela), QStringList());
    }
    EXPECT_EQ(m.TextoPagina(), QStringLiteral("Pág. (1/1)"));
}

// Touches drive the detail panel: while it shows, the board takes none; its status bar and item
// lines move the order, a fixed detail stays at the minute's tick and an unfixed one closes; the
// legend shows and hides; the clock shows each order's elapsed time; the closed order takes the
// detail with it.
TEST_F(MonitorProducaoTeste, TheDetailPanelLegendAndClockFollowTheTouches) {
    RodeNoServidorTeste(QStringLiteral("update DOCAUX_ITENS set DATAHORA_SEQUENCIA_PEDIDO = %1")
                            .arg(DataHoraToSegundos(QStringLiteral("05/03/2026"), QStringLiteral("20:35:00")).parteInteira()));
    RodeNoServidorTeste(QStringLiteral("delete from REGS"));
    MonitorProducao m;
    m.spooler.CarregueProdutosProducao({QStringLiteral("þ17þþCOZINHAþ")});
    TfrmProducao_Spooler janela(m);
    m.Ciclo();
    janela.DesenhePagina();
    const auto botao = [&janela](const QString& nome) { return filho<QPushButton>(janela, nome); };
    const auto texto = [&janela](const QString& nome) { return filho<QLabel>(janela, nome)->text(); };

    QWidget* legenda = filho<QWidget>(janela, QStringLiteral("pnLegenda"));
    EXPECT_TRUE(legenda->isHidden());
    botao(QStringLiteral("lblLegenda"))->click();
    EXPECT_FALSE(legenda->isHidden());
    QStringList entradas;
    for (const QLabel* l : legenda->findChildren<QLabel*>()) entradas << l->text();
    for (const char* e : {"Pedido pendente", "Pedido em produção", "Pedido finalizado", "Pedido cancelado",
                          "Pedido cancelado já finalizado", "Fixar pedido na tela", "Maximizar pedido", "Minimizar pedido"})
        EXPECT_TRUE(entradas.contains(QString::fromUtf8(e))) << e;
    botao(QStringLiteral("lblLegenda"))->click();
    EXPECT_TRUE(legenda->isHidden());

    janela.ClockTimer();
    EXPECT_EQ(texto(QStringLiteral("lblTempo")), QStringLiteral("00:25"));
    EXPECT_EQ(texto(QStringLiteral("lblNumero")), QStringLiteral("12"));

    QWidget* detalhe = filho<QWidget>(janela, QStringLiteral("pnDetalhamento"));
    EXPECT_TRUE(detalhe->isHidden());
    botao(QStringLiteral("imgExpandir"))->click();
    EXPECT_FALSE(detalhe->isHidden());
    EXPECT_FALSE(filho<QWidget>(janela, QStringLiteral("pnConteudo"))->isEnabled()) << "the board waits for the detail";
    EXPECT_EQ(texto(QStringLiteral("lblDetalhamento_Numero")), QStringLiteral("12"));
    EXPECT_EQ(texto(QStringLiteral("lblDetalhamento_Tempo")), QStringLiteral("00:25"));
    EXPECT_EQ(botao(QStringLiteral("DetalheItem1"))->text(), QStringLiteral("1 x PIZZA GRANDE"));
    EXPECT_FALSE(m.ToqueStatus(0)) << "no touch on the board while the detail shows";

    botao(QStringLiteral("DetalheItem1"))->click();
    EXPECT_EQ(botao(QStringLiteral("pnDetalhamento_Rodape"))->text(), QStringLiteral("EM PRODUÇÃO"));
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select STATUS_PRODUCAO from DOCAUX_ITENS order by NUMERO_ITEM")),
              (QStringList{"1", "0"}));

    // Fixed, the detail outlives the minute's tick; unfixed, it closes.
    botao(QStringLiteral("imgDetalhamento_Fixar"))->click();
    EXPECT_EQ(botao(QStringLiteral("imgDetalhamento_Fixar"))->text(), QStringLiteral("Desafixar"));
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select VALOR from REGS where CHAVE = 'FixarDetalhamento'")),
              QStringList{"T"});
    janela.DetalhamentoTimer();
    EXPECT_FALSE(detalhe->isHidden());
    botao(QStringLiteral("imgDetalhamento_Fixar"))->click();
    janela.DetalhamentoTimer();
    EXPECT_TRUE(detalhe->isHidden());
    EXPECT_TRUE(filho<QWidget>(janela, QStringLiteral("pnConteudo"))->isEnabled());

    // Opened again: the status bar finishes the order, and closes it, taking the detail along.
    botao(QStringLiteral("imgExpandir"))->click();
    botao(QStringLiteral("pnDetalhamento_Rodape"))->click();
    EXPECT_EQ(botao(QStringLiteral("pnDetalhamento_Rodape"))->text(), QStringLiteral("FINALIZADO"));
    botao(QStringLiteral("pnDetalhamento_Rodape"))->click();
    EXPECT_TRUE(detalhe->isHidden());
    EXPECT_EQ(filho<QFrame>(janela, QStringLiteral("Comanda0")), nullptr);
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select STATUS_PRODUCAO from DOCAUX_ITENS order by NUMERO_ITEM")),
              (QStringList{"9", "9"}));
}

// A monitor started again finds the orders it had taken and not closed, without printing their
// ticket again; the items stay taken for the other monitors.
TEST_F(MonitorProducaoTeste, ARestartedMonitorKeepsItsOrders) {
    {
        MonitorProducao antes;
        antes.spooler.CarregueProdutosProducao({QStringLiteral("þ17þþCOZINHAþ")});
        antes.Ciclo();
        ASSERT_EQ(antes.producao.Comandas.quantidade(), 1);
        ASSERT_TRUE(antes.ToqueItem(0, 1));
    }
    const qsizetype tickets = impressora_.tickets.size();
    MonitorProducao depois;
    depois.spooler.CarregueProdutosProducao({QStringLiteral("þ17þþCOZINHAþ")});
    depois.Ciclo();
    ASSERT_EQ(depois.producao.Comandas.quantidade(), 1);
    const TComanda& c = depois.producao.Comandas.Comanda(0);
    ASSERT_EQ(c.Itens.size(), 2);
    EXPECT_EQ(c.Itens[0].StatusProducao, 1) << "as the kitchen left it";
    EXPECT_EQ(impressora_.tickets.size(), tickets) << "no ticket printed again";
    depois.Ciclo();
    EXPECT_EQ(depois.producao.Comandas.Comanda(0).Itens.size(), 2);
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select FOOD_DATAHORA_IMPCOZ from DOCAUX_ITENS order by NUMERO_ITEM")),
              (QStringList{"999", "999"}));
}

// A coupon sold at a food till with an order-call number reaches the board with this screen's
// items, within the last hour by the server's clock; a coupon that settled an account does not.
// Touches close it and its status row, and it does not come back.
TEST_F(MonitorProducaoTeste, ACouponSoldAtAFoodTillReachesTheBoard) {
    for (const char* tabela : {"DOCAUX_ITENS", "CUPOM_ITENS_CARPRO", "CUPOM_ITENS", "CUPOM_MAIN", "CONTREQCOZ_STCOM", "CONTREQCOZ", "REGS"})
        RodeNoServidorTeste(QStringLiteral("delete from %1").arg(QLatin1String(tabela)));
    MonitorProducao m;
    m.spooler.CarregueProdutosProducao({QStringLiteral("þ17þþCOZINHAþ")});
    // The server's clock runs half an hour ahead of this computer's.
    m.spooler.DefinaRelogioServidor(ReturnSegundosAgora() + Valor::deInteiro(1800));
    const Valor servidor = ReturnSegundosAgora() + Valor::deInteiro(1800);
    const auto cupom = [](int chave, int senha, Valor postado, const char* produto17, const char* outro) {
        RodeNoServidorTeste(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, NUMERO_COO, CLIENT_POST, SENHA_PAINEL, "
                                           "CLIENTE_NOME, CUPOM_ORIGEM, VENDEDOR_COD, CLIENTE_COD, CLIENTE_CODPEMU, "
                                           "DATAHORA_ULTIMA_ALTERACAO) values (%1, 'F', %1, %2, %3, '', 0, 0, 0, 0, 5)")
                                .arg(chave)
                                .arg(postado.parteInteira())
                                .arg(senha));
        if (produto17)
            RodeNoServidorTeste(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, PRODUTO_CODBARRAS, "
                                               "PRODUTO_FIGURACAO, QUANTIDADE, TIPOITEM, CANCELADO) values (%1, 1, 17, '%2', 2, 0, 'F')")
                                    .arg(chave)
                                    .arg(QLatin1String(produto17)));
        RodeNoServidorTeste(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, PRODUTO_CODBARRAS, "
                                           "PRODUTO_FIGURACAO, QUANTIDADE, TIPOITEM, CANCELADO) values (%1, 2, 18, '%2', 1, 0, 'F')")
                                .arg(chave)
                                .arg(QLatin1String(outro)));
        ASSERT_TRUE(RegistreStatusComanda(chave, 0));
    };
    cupom(20, 7, servidor - Valor::deInteiro(3600), "X-SALADA", "CAFE");
    cupom(21, 8, servidor - Valor::deInteiro(3601), "X-TUDO", "CAFE");   // an hour and a second ago by the server
    cupom(22, 9, servidor - Valor::deInteiro(60), "X-EGG", "CAFE");
    RodeNoServidorTeste(QStringLiteral("update DOCAUX_MAIN set INDEXFIELD_CUPOM = 22"));  // it settled table 12
    cupom(23, 10, servidor - Valor::deInteiro(60), nullptr, "CAFE");  // nothing of this screen's

    TfrmProducao_Spooler janela(m);
    m.Ciclo();
    janela.DesenhePagina();
    ASSERT_EQ(m.producao.Comandas.quantidade(), 1);
    const TComanda& c = m.producao.Comandas.Comanda(0);
    EXPECT_EQ(c.IndexField, 20);
    EXPECT_EQ(c.Origem, 1);
    ASSERT_EQ(c.Itens.size(), 1) << "only this screen's product";
    EXPECT_EQ(c.Itens[0].Descricao, QStringLiteral("X-SALADA"));
    EXPECT_EQ(filho<QLabel>(janela, QStringLiteral("lblNumero"))->text(), QStringLiteral("SENHA 7"));
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select VALOR from REGS where SESSAO = 'MONITOR_PRODUCAO'")),
              QStringList{"21"}) << "the hour-old coupon moved the monitor's mark";

    filho<QPushButton>(janela, QStringLiteral("Item1"))->click();
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select STATUS_PRODUCAO_ITEM from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN = 20 "
                                                   "order by NUMERO_ITEM")),
              (QStringList{"1", "0"}));
    filho<QPushButton>(janela, QStringLiteral("pnStatus"))->click();
    filho<QPushButton>(janela, QStringLiteral("pnStatus"))->click();
    EXPECT_EQ(filho<QFrame>(janela, QStringLiteral("Comanda0")), nullptr);
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select STATUS from CONTREQCOZ_STCOM where INDEXFIELD = 20")), QStringList{"9"});
    m.Ciclo();
    EXPECT_EQ(m.producao.Comandas.quantidade(), 0) << "a closed coupon does not come back";
}

// The server's clock read at start-up goes on with this process's monotonic counter: this
// computer's clock set back or forward an hour after it neither drops a coupon of the last hour
// from the board nor keeps an older one, and the waiting time shown stays the server's.
TEST_F(MonitorProducaoTeste, AStepOfThisComputersClockMovesNeitherTheCouponWindowNorTheWaitingTime) {
    for (const int passo : {3600, -3600}) {
        SCOPED_TRACE(passo);
        for (const char* tabela : {"DOCAUX_ITENS", "CUPOM_ITENS_CARPRO", "CUPOM_ITENS", "CUPOM_MAIN", "CONTREQCOZ_STCOM", "CONTREQCOZ", "REGS"})
            RodeNoServidorTeste(QStringLiteral("delete from %1").arg(QLatin1String(tabela)));
        MonitorProducao m;
        m.spooler.CarregueProdutosProducao({QStringLiteral("þ17þþCOZINHAþ")});
        const Valor servidor = ReturnSegundosAgora() + Valor::deInteiro(1800);
        m.spooler.DefinaRelogioServidor(servidor);
        // Posted 30 minutes ago, and one 70 minutes ago, by the server's clock.
        for (const auto& [chave, idade] : {std::pair{30, 30 * 60}, std::pair{31, 70 * 60}}) {
            RodeNoServidorTeste(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, NUMERO_COO, CLIENT_POST, "
                                               "SENHA_PAINEL, CLIENTE_NOME, CUPOM_ORIGEM, VENDEDOR_COD, CLIENTE_COD, "
                                               "CLIENTE_CODPEMU, DATAHORA_ULTIMA_ALTERACAO) values (%1, 'F', %1, %2, %1, "
                                               "'', 0, 0, 0, 0, 5)")
                                    .arg(chave)
                                    .arg((servidor - Valor::deInteiro(idade)).parteInteira()));
            RodeNoServidorTeste(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, "
                                               "PRODUTO_CODBARRAS, PRODUTO_FIGURACAO, QUANTIDADE, TIPOITEM, CANCELADO) "
                                               "values (%1, 1, 17, 'X-SALADA', 1, 0, 'F')")
                                    .arg(chave));
            ASSERT_TRUE(RegistreStatusComanda(chave, 0));
        }
        relogio_.ajuste(relogio_.agora().addSecs(passo));
        m.Ciclo();
        ASSERT_EQ(m.producao.Comandas.quantidade(), 1);
        EXPECT_EQ(m.producao.Comandas.Comanda(0).IndexField, 30);
        EXPECT_EQ(m.producao.Comandas.Comanda(0).TempoDecorrido, 30 * 60);
        relogio_.avance(5 * 60 * 1000);
        m.ClockTimer();
        EXPECT_EQ(m.producao.Comandas.Comanda(0).TempoDecorrido, 35 * 60);
        EXPECT_EQ(m.spooler.ReturnSegundosServidor(), servidor + Valor::deInteiro(5 * 60));
        relogio_.ajuste(relogio_.agora().addSecs(-passo));
    }
}

// The monitor's "now" is the database server's, read at start-up.
TEST_F(MonitorProducaoTeste, TheMonitorTakesTheServersClock) {
    SpoolerProducao s;
    s.CalculeDiferencaRelogio();
    const QDateTime real = QDateTime::currentDateTime();
    const Valor servidor = DataHoraToSegundos(real.toString(QStringLiteral("dd/MM/yyyy")), real.toString(QStringLiteral("HH:mm:ss")));
    // The test's computer clock is fixed in March; the server's is the real one.
    EXPECT_LT(qAbs((s.ReturnSegundosServidor() - servidor).parteInteira()), 300);
}

}  // namespace

namespace {

// The status line: a message upper-cased, yellow or red for an error; none, the machine, its three
// marks and the server's date and time in silver.
TEST_F(MonitorProducaoTeste, TheStatusLineShowsTheMarksAndTheServersClockWhenIdle) {
    MonitorProducao m;
    TfrmProducao_Spooler janela(m);
    m.spooler.UltimaRequisicao = 12;
    m.spooler.UltimoCupomMonitor = 11;
    m.spooler.UltimoCancelamento = 7;
    m.spooler.DefinaRelogioServidor(ReturnSegundosAgora() + Valor::deInteiro(3600));
    janela.DesenhePagina();
    QLabel* info = filho<QLabel>(janela, QStringLiteral("LInfo"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text(), QStringLiteral("COZINHA | 12,11,7 | DATA/HORA SERVIDOR 05/03/2026 22:00)"));
    EXPECT_TRUE(info->styleSheet().contains("silver"));
    m.spooler.StatusLinha = QStringLiteral("Buscando novas requisições (12)...");
    janela.DesenhePagina();
    EXPECT_EQ(info->text(), QStringLiteral("BUSCANDO NOVAS REQUISIÇÕES (12)..."));
    EXPECT_TRUE(info->styleSheet().contains("yellow"));
    m.spooler.StatusLinha = QStringLiteral("Erro ao ler as requisições");
    janela.DesenhePagina();
    EXPECT_TRUE(info->styleSheet().contains("red"));
}

}  // namespace
