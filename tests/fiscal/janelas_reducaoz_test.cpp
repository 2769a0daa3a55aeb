#include "fiscal_teste.h"

#include "common/arquivo_texto.h"

#include "fiscal/forms/frmreducaoz_main.h"
#include "fiscal/forms/frmreducaoz_processamento.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "fiscal/zreduction/reducaoz_main.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

class JanelasReducaoZ : public FiscalTeste {};

TEST_F(JanelasReducaoZ, RegisterWindowFitsAndShowsTheDays) {
    grave({{1, "10/05/2024", 50, 1, false, {}, {{V("10,00"), V("18,00")}, {V("5,00"), V("7,00")}}}});
    ASSERT_GT(GraveMovimentoDoDia(QStringLiteral("10/05/2024"), 50, 0, 0, 0, 1, 1, 1, 50, V("100,00")), 0);
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        TfrmReducaoZ_Main janela;
        DimensioneJanela(&janela, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&janela), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&janela), QStringList());
        auto* lista = janela.findChild<QTableWidget*>();
        ASSERT_NE(lista, nullptr);
        ASSERT_EQ(lista->rowCount(), 1);
        EXPECT_EQ(lista->item(0, 0)->text(), QStringLiteral("10/05/2024"));
        EXPECT_EQ(lista->item(0, 9)->text(), QStringLiteral("115,00"));
        // Enter on the day opens its inspection below the list.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(lista, &enter);
        EXPECT_EQ(janela.logica().painel(), ReducaoZMain::Painel::Edicao);
        EXPECT_EQ(janela.findChild<QStackedWidget*>()->currentIndex(), 2);
    }
}

TEST_F(JanelasReducaoZ, OlderCalculationWindowFits) {
    GraveArquivoTexto(frmMain().PastaDados + QStringLiteral("REDZMOVAUTO.OLD"), QString());
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        TfrmReducaoZ_Main janela;
        ASSERT_TRUE(janela.logica().calculo1());
        janela.logica().IncluaReducaoZ();
        janela.atualize();
        DimensioneJanela(&janela, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&janela), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&janela), QStringList());
    }
}

TEST_F(JanelasReducaoZ, AutomaticProcessingWindowFits) {
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        TfrmReducaoZ_ProcessamentoAutomaticasSINTEGRA janela;
        DimensioneJanela(&janela, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&janela), QStringList());
        EXPECT_EQ(RotulosCortados(&janela), QStringList());
        EXPECT_EQ(BotoesCortados(&janela), QStringList());
    }
}

}  // namespace
