// The production-spooler mode's screen: the kitchen's monitor over the whole screen, the main
// window minimised below it.
#include "app/parametros.h"
#include "app/producao_programa.h"
#include "common/estado.h"
#include "food/demo_food.h"
#include "food/producao/monitor_producao.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(ModoProducao, TheMonitorShowsAboveTheMinimisedMainWindow) {
    QTemporaryDir pasta;
    frmMain().definaPastas(pasta.path());
    QWidget principal;
    principal.show();
    MostreMonitorProducao(principal);
    QTest::qWait(50);
    TfrmProducao_Spooler* monitor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = dynamic_cast<TfrmProducao_Spooler*>(w)) monitor = m;
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_TRUE(monitor->isMaximized());
    EXPECT_TRUE(principal.isMinimized());
    delete monitor;
}

// The demo's kitchen screen prints what it shows: the guide's command gives it the kitchen's
// printer, so a new order prints rather than asking to print again.
TEST(ModoProducao, TheDemoGuideGivesTheKitchenScreenTheKitchenPrinter) {
    const QStringList palavras = GuiaCozinhaDemo().join(u' ').split(u' ', Qt::SkipEmptyParts);
    const qsizetype prod = palavras.indexOf(QStringLiteral("/PROD"));
    ASSERT_GE(prod, 0);
    QStringList comando;
    for (qsizetype i = prod; i < palavras.size() && palavras[i].startsWith(u'/'); ++i) comando << palavras[i];
    const ParametrosInicio p = LeiaParametros(comando);
    EXPECT_EQ(p.modo, ModoOperacao::Producao);
    EXPECT_TRUE(p.impressoraNaLinhaDeComando);
    EXPECT_EQ(p.modeloImpressoraNF, 11);
    EXPECT_EQ(p.enderecoImpressoraNF, QLatin1String(EnderecoCozinhaDemo));
}
