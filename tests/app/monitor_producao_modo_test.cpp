// The production-spooler mode's screen: the kitchen's monitor over the whole screen, the main
// window minimised below it.
#include "app/producao_programa.h"
#include "common/estado.h"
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
