#include "contas_teste.h"

#include "common/relogio.h"
#include "food/producao/ordens_producao.h"
#include "food/producao/requisicoes_contas.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "printers/impnf.h"
#include "server/links/frmserverimp_spooler.h"

#include <QCheckBox>
#include <QWidget>
#include "support/operador_roteirizado.h"

#include <algorithm>

namespace {

// A receipt printer that keeps what it printed and refuses while told to.
class ImpressoraCozinha final : public UnidadeImpressoraNF {
public:
    uint16_t ImprimaLinhas(const QStringList& linhas, int) override {
        if (falhas > 0) {
            --falhas;
            return 2;
        }
        tickets << linhas;
        impressoras << QStringLiteral("%1/%2 %3").arg(frmMain().ModeloImpressoraNF).arg(frmMain().ModeloBematechNF).arg(frmMain().EnderecoImpressoraNF);
        return 0;
    }
    int falhas = 0;
    QList<QStringList> tickets;
    QStringList impressoras;  // model/sub-model and address each ticket went to
};

class RequisicoesContas : public ContasTeste {
protected:
    RequisicoesContas() : relogio_(QDateTime(QDate(2026, 3, 5), QTime(21, 0, 0))) {}
    void SetUp() override {
        ContasTeste::SetUp();
        instaleRelogio(&relogio_);
        frmMain().NomeMaquina = QStringLiteral("cozinha");
        for (int m = 0; m <= 8; ++m) instaleUnidadeImpressoraNF(m, &impressora_);
        spooler_.CarregueProdutosProducao({QStringLiteral("þ7890000009001þþCOZINHAþ"), QStringLiteral("þ17þþMP4200:192.168.0.50þ"),
                                           QStringLiteral("þ18þþBARþ"), QStringLiteral("þ17þþCOZINHAþ")});
    }
    void TearDown() override {
        frmMain().ModoServidorImpressao = false;
        frmMain().ModeloImpressoraNF = 0;
        frmMain().EnderecoImpressoraNF.clear();
        for (int m = 0; m <= 8; ++m) instaleUnidadeImpressoraNF(m, nullptr);
        instaleRelogio(nullptr);
        ContasTeste::TearDown();
    }
    static QString carimbos() {
        return LinhasDoServidorTeste(QStringLiteral("select FOOD_DATAHORA_IMPCOZ from DOCAUX_ITENS order by NUMERO_ITEM")).join(u',');
    }
    RelogioFixo relogio_;
    ImpressoraCozinha impressora_;
    SpoolerProducao spooler_;
};

TEST_F(RequisicoesContas, ProductsAreRoutedToThisScreenOrToANetworkPrinter) {
    EXPECT_TRUE(spooler_.ProdutoDaTela(Valor::deInteiro(7890000009001)));
    EXPECT_FALSE(spooler_.ProdutoDaTela(Valor::deInteiro(18)));
    QString modelo, endereco;
    ASSERT_TRUE(spooler_.ImpressoraDoProduto(Valor::deInteiro(17), modelo, endereco));
    EXPECT_EQ(modelo + u'|' + endereco, QStringLiteral("MP4200|192.168.0.50"));
    EXPECT_FALSE(spooler_.ImpressoraDoProduto(Valor::deInteiro(18), modelo, endereco));
    EXPECT_EQ(CaracteristicasFood(QStringLiteral("ýSEM CEBOLAýýBEM PASSADOý")), QStringLiteral("(SEM CEBOLA, BEM PASSADO)"));
    EXPECT_EQ(CaracteristicasFood(QStringLiteral("0")), QString());
    EXPECT_EQ(CaracteristicasFood(QStringLiteral("GELADO")), QStringLiteral("(GELADO)"));
}

// The kitchen printer fails, the operator gives up: nothing is marked sent. Next cycle it prints:
// one ticket per route (the unrouted product on this station's printer), each once.
TEST_F(RequisicoesContas, AFailingKitchenPrinterPrintsEachTicketOnceItRecovers) {
    grave(Conta{1, "05/03/2026 20:00:00", "12"});
    grave(Item{1, 1, "PIZZA GRANDE", "1", "75", "0", 0, "17"});
    grave(Item{1, 2, "SUCO", "2", "5", "9", 0, "17"});
    grave(Item{1, 3, "PUDIM", "1,5", "9", "0", 0, "99"});
    RodeNoServidorTeste(QStringLiteral("update DOCAUX_ITENS set FOOD_CARACTERISTICA = 'ýSEM CEBOLAýýBEM PASSADOý' where "
                                       "NUMERO_ITEM = 1"));
    impressora_.falhas = 1;
    {
        OperadorRoteirizado operador;
        operador.responda(mrNo);
        spooler_.MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
        ASSERT_FALSE(operador.pedidos().isEmpty());
        EXPECT_TRUE(operador.pedidos()[0].texto.startsWith(QStringLiteral("Impressora retornou erro de impressão da senha 12!")));
    }
    // The failed ticket was this station's own (the pudding); the routed one printed.
    EXPECT_EQ(carimbos(), QStringLiteral("-1,-1,0"));
    ASSERT_EQ(impressora_.tickets.size(), 1);
    spooler_.MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
    EXPECT_EQ(carimbos(), QStringLiteral("-1,-1,-1"));
    ASSERT_EQ(impressora_.tickets.size(), 2);
    const QStringList& rota = impressora_.tickets[0];
    EXPECT_TRUE(rota.contains(QStringLiteral("@BOLD1         PIZZA GRANDE                          ")));
    EXPECT_TRUE(rota.contains(QStringLiteral("          (SEM CEBOLA, BEM PASSADO)             ")));
    EXPECT_TRUE(rota.contains(QStringLiteral("          *** ITEM ABAIXO FOI CANCELADO ***     ")));
    EXPECT_TRUE(rota.contains(QStringLiteral("@BOLDCOMANDA: 12                    05/03/26 21:00:00")));
    EXPECT_EQ(rota.last(), QStringLiteral("@CORTE"));
    EXPECT_FALSE(rota.join(u'\n').contains(QStringLiteral("PUDIM")));
    EXPECT_TRUE(impressora_.tickets[1].contains(QStringLiteral("@BOLD1,500     PUDIM                                 ")));
    spooler_.MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
    EXPECT_EQ(impressora_.tickets.size(), 2);
}

// The print server: each ticket goes to the printer of its products' route, a barcode as routed as
// a short code, and the printer is forgotten after the ticket so the next adopts its own.
TEST_F(RequisicoesContas, ThePrintServerSendsEachTicketToItsRoutesPrinter) {
    frmMain().ModoServidorImpressao = true;
    frmMain().ImpressoraNaLinhaDeComando = false;
    frmMain().ModeloImpressoraNF = 0;
    frmMain().EnderecoImpressoraNF.clear();
    spooler_.CarregueProdutosProducao({QStringLiteral("þ7891000001004þþMP4200:127.0.0.1þ"), QStringLiteral("þ17þþMP2500:10.0.0.9þ")});
    grave(Conta{1, "05/03/2026 20:00:00", "12"});
    grave(Item{1, 1, "PIZZA GRANDE", "1", "75", "0", 0, "17"});
    grave(Item{1, 2, "COLA 350ML", "2", "5", "0", 0, "7891000001004"});
    grave(Item{1, 3, "PUDIM", "1", "9", "0", 0, "99"});
    spooler_.MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
    ASSERT_EQ(impressora_.tickets.size(), 2);
    const QStringList esperadas{QStringLiteral("11/8 10.0.0.9"), QStringLiteral("11/7 127.0.0.1")};
    EXPECT_EQ(impressora_.impressoras, esperadas);
    EXPECT_TRUE(impressora_.tickets[1].join(u'\n').contains(QStringLiteral("COLA 350ML")));
    EXPECT_FALSE(impressora_.tickets[1].join(u'\n').contains(QStringLiteral("PIZZA")));
    // The unrouted pudding has no printer here: it waits, unstamped.
    EXPECT_EQ(carimbos(), QStringLiteral("-1,-1,0"));
    EXPECT_EQ(frmMain().ModeloImpressoraNF, 0);
    EXPECT_TRUE(frmMain().EnderecoImpressoraNF.isEmpty());
    EXPECT_EQ(spooler_.UltimoEnderecoImpressao, QStringLiteral("127.0.0.1"));
}

// The print server's kitchen printer fails: the notice names the order and the address, closes by
// itself, the window lists the job; nothing is stamped, and the next cycle prints it. Silenced in
// the window, the notice is not shown.
TEST_F(RequisicoesContas, APrintServerFailureIsToldAndTriedAgain) {
    frmMain().ModoServidorImpressao = true;
    frmMain().ImpressoraNaLinhaDeComando = false;
    QWidget principal;
    TfrmServerImp_Spooler janela(principal, {}, 0);
    spooler_.CarregueProdutosProducao({QStringLiteral("þ17þþMP4200:127.0.0.1þ")});
    grave(Conta{1, "05/03/2026 20:00:00", "12"});
    grave(Item{1, 1, "PIZZA GRANDE", "1", "75", "0", 0, "17"});
    impressora_.falhas = 1;
    {
        OperadorRoteirizado operador;
        QString aviso;
        operador.conduza(TfrmMyTimerDialog::NomeForma, [&aviso](QDialog& d) {
            const DialogoTemporizado& l = static_cast<TfrmMyTimerDialog&>(d).logica();
            aviso = l.titulo() + u'|' + l.mensagem();
            return int(mrOk);
        });
        spooler_.MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
        EXPECT_EQ(aviso, QStringLiteral("ATENÇÃO|Erro ao imprimir pedido 12.\rEndereço de impressão: 127.0.0.1.\r\r"
                                        "Verifique se a impressora está ligada, online e com bobina."));
    }
    EXPECT_EQ(carimbos(), QStringLiteral("0"));
    ASSERT_EQ(janela.logica().trabalhos().size(), 1);
    EXPECT_EQ(janela.logica().trabalhos()[0].endereco, QStringLiteral("127.0.0.1"));
    EXPECT_NE(janela.logica().trabalhos()[0].status, QStringLiteral("Sucesso"));
    spooler_.MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
    EXPECT_EQ(carimbos(), QStringLiteral("-1"));
    EXPECT_EQ(impressora_.tickets.size(), 1);

    grave(Item{1, 2, "SUCO", "1", "5", "0", 0, "17"});
    janela.chkBloquearMensagemErro()->setChecked(true);
    impressora_.falhas = 1;
    {
        OperadorRoteirizado operador;
        spooler_.MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
        EXPECT_TRUE(operador.pedidos().isEmpty());
    }
    EXPECT_EQ(carimbos(), QStringLiteral("-1,0"));
}

// Items whose requisition printed reach this screen's monitor as orders, one per batch launched
// together, with one monitor ticket; taken (999), no monitor loads them again; the order closed by
// touches stamps them with the moment production ended.
TEST_F(RequisicoesContas, TheMonitorTakesTheBatchesOfItsProducts) {
    grave(Conta{1, "05/03/2026 20:00:00", "12"});
    grave(Item{1, 1, "PIZZA GRANDE", "1", "75"});
    grave(Item{1, 2, "SUCO", "2", "5", "9"});
    grave(Item{1, 3, "PUDIM", "1", "9"});
    grave(Item{1, 4, "CAFE", "1", "4", "0", 0, "55"});
    RodeNoServidorTeste(QStringLiteral("update DOCAUX_ITENS set FOOD_DATAHORA_IMPCOZ = -1, DATAHORA_SEQUENCIA_PEDIDO = "
                                       "case when NUMERO_ITEM = 3 then 200 else 100 end"));
    RodeNoServidorTeste(QStringLiteral("update DOCAUX_MAIN set DATAHORA_ULTIMA_ALTERACAO = 5000"));
    ProducaoComandas producao;
    spooler_.BusqueComandasContas(producao);
    ASSERT_EQ(producao.Comandas.quantidade(), 2);
    const TComanda& primeira = producao.Comandas.Comanda(0);
    EXPECT_EQ(primeira.Numero, 12);
    EXPECT_EQ(primeira.Itens.size(), 2);
    EXPECT_EQ(primeira.Estado, 0);
    EXPECT_EQ(producao.Comandas.Comanda(1).Itens.size(), 1);
    EXPECT_EQ(carimbos(), QStringLiteral("999,999,999,-1"));
    ASSERT_EQ(impressora_.tickets.size(), 1);
    const QStringList& t = impressora_.tickets[0];
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const QString& l) { return l.startsWith(QStringLiteral("@BOLDCOMANDA: 00000012")); }));
    const qsizetype suco = t.indexOf(QStringLiteral("@BOLD2         SUCO                                  "));
    ASSERT_GT(suco, 0);
    EXPECT_EQ(t[suco - 1], QStringLiteral("***ITEM CANCELADO****"));
    EXPECT_EQ(t[suco + 1], QString(21, u'*'));
    EXPECT_FALSE(t.join(u'\n').contains(QStringLiteral("CAFE")));

    spooler_.BusqueComandasContas(producao);
    EXPECT_EQ(producao.Comandas.quantidade(), 2);
    EXPECT_EQ(impressora_.tickets.size(), 1);

    TComanda& pedido = producao.Comandas.Comanda(0);
    for (int toque = 0; toque < 3; ++toque) ASSERT_TRUE(producao.AvanceStatusComanda(pedido, 0, true));
    EXPECT_TRUE(pedido.Excluir);
    EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select FOOD_DATAHORA_IMPCOZ from DOCAUX_ITENS where NUMERO_ITEM = 1")),
              QString::number(DataHoraToSegundos(QStringLiteral("05/03/2026"), QStringLiteral("21:00:00")).parteInteira()));
}

}  // namespace
