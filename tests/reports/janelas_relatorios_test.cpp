// The report dialogs as a person sees them at 800x600 and 1024x768: every control in a layout and
// inside the window, no label or button caption cut.
#include "reports/cupons_fixture.h"

#include "reports/forms/pedidos_resumo.h"
#include "reports/forms/relatorio_venda_porfunc.h"
#include "reports/forms/selecao_multipla.h"
#include "support/janelas.h"

#include <QApplication>
#include <QLineEdit>
#include <QSize>
#include <QTest>

#include <memory>

namespace {

class JanelasRelatoriosTest : public CuponsFixture {};

void confira(QWidget& janela) {
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(&janela, tamanho);
        EXPECT_TRUE(ControlesForaDeLayout(&janela).isEmpty()) << ControlesForaDeLayout(&janela).join(u',').toStdString();
        EXPECT_TRUE(ControlesForaDaJanela(&janela).isEmpty()) << ControlesForaDaJanela(&janela).join(u',').toStdString();
        EXPECT_TRUE(RotulosCortados(&janela).isEmpty()) << RotulosCortados(&janela).join(u',').toStdString();
        EXPECT_TRUE(BotoesCortados(&janela).isEmpty()) << BotoesCortados(&janela).join(u',').toStdString();
    }
}

TEST_F(JanelasRelatoriosTest, DialogosCabemSemCortes) {
    ResumoVendasAsk a;
    ResumoVendasPeriodoAsk b;
    CuponsPeriodoAsk c;
    ProdutosFormaPGTOAsk d;
    VendasPorFuncionarioForm e;
    const struct {
        FormularioRelatorio* logica;
        const char* nome;
    } formas[] = {{&a, ResumoVendasAsk::NomeForma}, {&b, ResumoVendasPeriodoAsk::NomeForma}, {&c, CuponsPeriodoAsk::NomeForma},
                  {&d, ProdutosFormaPGTOAsk::NomeForma}, {&e, VendasPorFuncionarioForm::NomeForma}};
    for (const auto& f : formas) {
        SCOPED_TRACE(f.nome);
        TfrmFormularioRelatorio janela(*f.logica, QLatin1String(f.nome));
        confira(janela);
    }
    SelecaoMultipla s;
    s.titulo = QStringLiteral("Selecão de funcionários(as)");
    s.colunas = {QStringLiteral("Nome do(a) Funcionário(a)"), QStringLiteral("Cód")};
    s.largurasColunas = {255, 40};
    s.linhas = {{1, QStringLiteral("ANA"), QStringLiteral("(001)"), false}};
    TfrmDropList_Selection lista(s);
    confira(lista);
}

// A date is typed as digits only, as into the masked field: the slashes are the field's.
TEST_F(JanelasRelatoriosTest, DataDigitadaPreencheOCampoComMascara) {
    const struct {
        const char* digitado;
        const char* esperado;
    } casos[] = {{"16122026", "16/12/2026"}, {"010326", "01/03/2026"}, {"", "20/03/2026"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        ResumoVendasPeriodoAsk logica;
        TfrmFormularioRelatorio janela(logica, QLatin1String(ResumoVendasPeriodoAsk::NomeForma));
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        auto* data = qobject_cast<QLineEdit*>(janela.controle(QStringLiteral("DataINI")));
        ASSERT_NE(data, nullptr);
        QTest::qWait(20);
        ASSERT_TRUE(data->hasFocus());
        QTest::keyClicks(data, QString::fromLatin1(caso.digitado));
        QTest::keyClick(data, Qt::Key_Return);
        QTest::qWait(20);
        EXPECT_EQ(logica.texto.value(QStringLiteral("DataINI")), QString::fromLatin1(caso.esperado));
        EXPECT_EQ(data->displayText(), QString::fromLatin1(caso.esperado));
    }
}

}  // namespace
