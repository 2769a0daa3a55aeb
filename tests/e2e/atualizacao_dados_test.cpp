// The back office's data update run by the operator on the demo station: the simulated back
// office exports the station's data with a new product, customer and employee; "Atualização de
// dados" of the main menu imports them; then the new employee opens the shift, the new customer
// is identified, the new product is sold, the new employee's password is taken for a supply, and
// the new customer's invoice the back office sent is received by the new employee.
#include "e2e/caixa_e2e.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QtEndian>

namespace {

TEST_F(CenarioE2E, TheBackOfficesNewDataServeOnceTheUpdateRan) {
    ASSERT_EQ(QProcess::execute(QStringLiteral(PDV_RETAGUARDA_SIMULADA),
                                {caixa_->estacao(), caixa_->arquivo("EXPORTACAO")}),
              0);
    ASSERT_TRUE(caixa_->inicie());
    const QString principal = tela_.aguardeJanela(Janelas::Principal, 120000);
    ASSERT_FALSE(principal.isEmpty());
    tela_.ative(principal);
    const QString atualizacao = QStringLiteral("Atualização de Dados");
    ASSERT_TRUE(AguardeCondicao(
        [&] {
            tela_.tecle("alt+i");
            tela_.tecle("a");
            return !tela_.aguardeJanela(atualizacao, 3000).isEmpty();
        },
        120000));
    ASSERT_TRUE(caixa_->aguardeAtiva(atualizacao));
    tela_.tecle("ctrl+a");
    tela_.digite(caixa_->arquivo("EXPORTACAO"));
    tela_.tecle("Return");
    ASSERT_TRUE(tela_.aguardeFechar(atualizacao));
    // The summary box (its window named like every box of the program) comes once the sales screen's
    // lists are reloaded, which a loaded machine takes its time over: the main window is active in between.
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Caixa, 60000));
    // The summary, then the main window again.
    ASSERT_TRUE(AguardeCondicao(
        [&] {
            if (tela_.janelaAtiva() == principal) return true;
            tela_.tecle("Return");
            return false;
        },
        LimiteEventoE2E));

    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    tela_.tecle("F10");
    ASSERT_TRUE(caixa_->aguardeAtiva(QStringLiteral("Identificação do cliente e/ou vendedor")));
    tela_.digite("777");
    tela_.tecle("Return");
    tela_.tecle("F4");
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Caixa));
    tela_.tecle("s");
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    tela_.digite("7890000099991");
    tela_.tecle({"Return", "Return"});
    // Its stock is none yet: the sale is confirmed.
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Caixa));
    tela_.tecle("s");
    ASSERT_TRUE(caixa_->aguardeNoJornal("7890000099991|REFRIGERANTE RETAGUARDA 600ML|"));
    ASSERT_TRUE(caixa_->pague("1", "10,00"));
    ASSERT_TRUE(caixa_->aguardeFechamentos(1));
    EXPECT_EQ(caixa_->conteNoJornal("CMD AbreCupomMFD 52998224725|CLIENTE RETAGUARDA|"), 1);

    // The new employee's code and password take a supply.
    ASSERT_TRUE(caixa_->volteListaCaixas());
    ASSERT_TRUE(caixa_->abraMovimento(2, QStringLiteral("Suprimento")));
    tela_.digite("77");
    tela_.tecle("Return");
    tela_.digite("7777");
    tela_.tecle("Return");
    tela_.digite("TROCO");
    tela_.tecle("Return");
    tela_.digite("1");
    tela_.tecle("Return");
    tela_.digite("20,00");
    tela_.tecle("F4");
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Caixa));
    tela_.tecle("s");
    EXPECT_TRUE(caixa_->aguardeNoJornal("CMD Suprimento 20,00"));

    // "Recebimento de fatura": customer 777, employee 77, the one invoice marked, paid in cash.
    const QString faturas = QStringLiteral("Pagamento de fatura");
    ASSERT_TRUE(caixa_->abraMovimento(7, faturas));
    tela_.digite("777");
    tela_.tecle({"Return", "Return"});
    tela_.digite("77");
    tela_.tecle("Return");
    tela_.tecle("F4");
    tela_.tecle("space");
    tela_.tecle("F4");
    tela_.digite("1");
    tela_.tecle({"Return", "Return"});
    // Cash is released today: on a Saturday or Sunday the till first offers to move it to Monday.
    if (QDate::currentDate().dayOfWeek() >= 6) {
        ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Caixa));
        tela_.tecle("s");
        ASSERT_TRUE(caixa_->aguardeAtiva(faturas));
    }
    tela_.tecle("F4");
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Caixa));
    tela_.tecle("s");
    ASSERT_TRUE(tela_.aguardeFechar(faturas));
    // Invoice 4 (the one the back office added) now carries its payment day.
    QFile arquivo(caixa_->arquivo("DATA/W6169069.DAT"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray registros = arquivo.readAll();
    bool paga = false;
    for (qsizetype i = 0; i + 92 <= registros.size(); i += 92)
        if (qFromLittleEndian<qint32>(registros.constData() + i) == 4)
            paga = qFromLittleEndian<qint32>(registros.constData() + i + 36) > 0;
    EXPECT_TRUE(paga);
    EXPECT_EQ(caixa_->termine(), 0);
}

}  // namespace
