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

}  // namespace
