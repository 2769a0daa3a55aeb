// The windows of the fuelings' services as a person meets them on 800x600 and 1024x768 screens:
// every control in a layout, inside the window, and no label cut.
#include "abastecimentos_teste.h"

#include "pumps/area_abastecimentos.h"
#include "pumps/forms/frmautomacao_barrastatus.h"
#include "pumps/forms/frmmanutencaobomba_main.h"
#include "pumps/forms/frmvendas_afericao.h"
#include "pumps/forms/frmpaf_descontinuidadedeencerrante.h"
#include "pumps/forms/frmqevo_impressaoautomaticacupom.h"
#include "pumps/forms/frmqevo_listaabastecimentos_pendentes.h"
#include "sales/frmvendas_encerrantes_memorizados.h"
#include "pumps/forms/frmvendas_listavisualabastecimentos.h"
#include "pumps/forms/frmvendas_qevo_controlerecebimentopendencias.h"
#include "pumps/forms/frmvendas_redefinicaovendedorafericao.h"
#include "pumps/tanks/forms/frmencerrantemecanico_varnel.h"
#include "support/janelas.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

namespace {

class JanelasAbastecimentosTest : public AbastecimentosTeste {
protected:
    void confira(QWidget& janela) {
        SCOPED_TRACE(janela.objectName().toStdString());
        janela.show();
        for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
            SCOPED_TRACE(tamanho.width());
            DimensioneJanela(&janela, tamanho);
            EXPECT_EQ(ControlesForaDeLayout(&janela), QStringList());
            EXPECT_EQ(ControlesForaDaJanela(&janela), QStringList());
            EXPECT_EQ(RotulosCortados(&janela), QStringList());
        }
        janela.hide();
    }
};

// The distributor's totalizer entry shows every column heading whole, at both sizes.
TEST_F(JanelasAbastecimentosTest, TheMechanicalTotalizerEntryShowsItsHeadingsWhole) {
    TfrmEncerranteMecanico_VarnelForm form;
    form.show();
    const QTableWidget* lista = form.findChild<QTableWidget*>(QStringLiteral("Lista"));
    ASSERT_TRUE(lista);
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(&form, tamanho);
        const QHeaderView* h = lista->horizontalHeader();
        for (int c = 0; c < lista->columnCount(); ++c) {
            const QString t = lista->horizontalHeaderItem(c)->text();
            EXPECT_GE(h->sectionSize(c), h->fontMetrics().horizontalAdvance(t)) << tamanho.width() << ' ' << t.toStdString();
        }
    }
    form.hide();
}

TEST_F(JanelasAbastecimentosTest, TheFinishedFuelingsListFits) {
    abasteca("01", "10,000");
    abasteca("02", "20,000", "4,000");
    abraTela();
    TfrmQEVO_ListaAbastecimentos_Pendentes form;
    ASSERT_TRUE(form.logica().Carregue(0, ListaFinalizados::ModoVenda, true, true, true));
    form.logica().selecione(0, true);
    form.logica().selecione(1, true);
    form.atualize();
    confira(form);
}

TEST_F(JanelasAbastecimentosTest, TheAutomaticPrintingStripAndItsNoticeFit) {
    TfrmQEVO_ImpressaoAutomaticaCupom form;
    ImpressaoAutomaticaCupom& l = form.logica();
    l.Tempo = QStringLiteral("Processando...");
    l.Papel = QStringLiteral("ATENÇÃO - Impressão desabilitada! Impressora fiscal off-line ou bloqueada até amanhã pela "
                             "\"Redução Z\".");
    form.atualize();
    confira(form);
    form.show();
    DimensioneJanela(&form, QSize(800, 60));
    EXPECT_EQ(BotoesCortados(&form), QStringList());
    form.hide();
    TfrmQEVO_ImpressaoAutomaticaCupom_Info aviso;
    aviso.Msg()->setText(QStringLiteral("Caixa: CAIXA PISTA 01\nRegistrando venda realizada no bico 12 (R$ 157,99), "
                                        "aguarde..."));
    confira(aviso);
}

TEST_F(JanelasAbastecimentosTest, TheStripClosesOnEscapeOnlyBetweenPasses) {
    TfrmQEVO_ImpressaoAutomaticaCupom form;
    form.show();
    form.logica().PodeFechar = false;
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible()) << "a pass is running";
    form.logica().PodeFechar = true;
    EXPECT_FALSE(form.close()) << "the window manager's close is swallowed";
    QTest::keyClick(&form, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// The status bar with a point the simulated module is filling.
TEST_F(JanelasAbastecimentosTest, TheStatusBarWithItsFillingPointsFits) {
    ASSERT_TRUE(simulador.execute("INICIAR 02"));
    TfrmAutomacao_BarraStatus barra;
    barra.logica().pasta = simulador.pastaDados;
    barra.logica().CanaisExibir = "1111";
    ASSERT_TRUE(barra.logica().Monte());
    barra.logica().AtualizeStatus();
    ASSERT_TRUE(barra.logica().pontosVisiveis);
    barra.desenhe();
    confira(barra);
}

TEST_F(JanelasAbastecimentosTest, TheSplitPanelFitsUnderThePendingList) {
    abasteca("01", "10,000");
    abraTela();
    AreaAbastecimentos area;
    PainelDivisao& divisao = area.lista()->logica().divisao;
    divisao.visivel = true;
    divisao.Original = QStringLiteral("57,99");
    divisao.Saldo = QStringLiteral("27,99");
    divisao.Valor_ = QStringLiteral("30,00");
    area.lista()->atualize();
    confira(area);
}

TEST_F(JanelasAbastecimentosTest, TheCalibrationRegisterFitsWithAndWithoutItsEditPanel) {
    TfrmVendas_Afericao form;
    AfericaoTurno& a = form.logica();
    a.Caixa = QStringLiteral("CAIXA PISTA 01");
    a.Func = QStringLiteral("JOAO FRENTISTA");
    a.bicos = {{1, 1, QStringLiteral("BICO 01 - GASOLINA COMUM")}, {2, 2, QStringLiteral("BICO 02 - ETANOL")}};
    a.feitas = {{1, 1, QStringLiteral("BICO 01 - GASOLINA COMUM"), QStringLiteral("TESTE DA BOMBA"), QStringLiteral("20,000"),
                 {}, {}, {}}};
    a.linhaAtual = 0;
    form.atualize();
    confira(form);
    a.pnEditVisivel = true;
    a.Cabecalho = QStringLiteral("GASOLINA COMUM");
    form.atualize();
    confira(form);
}

TEST_F(JanelasAbastecimentosTest, TheMaintenanceRegisterFitsWithAndWithoutItsNozzlePanelAndTheSellerRedefinitionFits) {
    TfrmManutencaoBomba_Main form;
    ManutencaoBomba& m = form.logica();
    m.data = QStringLiteral("15/03/2024");
    m.hora = QStringLiteral("10:05:00");
    m.nomeFuncionario = QStringLiteral("RITA GERENTE");
    ManutencaoBomba::Bico b;
    b.numero = 2;
    b.descricao = QStringLiteral("BICO 02 - GASOLINA COMUM");
    b.anterior = TextoToValor3Dec(QStringLiteral("200010,000"));
    b.posterior = TextoToValor3Dec(QStringLiteral("200250,500"));
    b.diferenca = b.posterior - b.anterior;
    m.bicos = {b, b};
    m.descontinuidade = true;
    form.atualize();
    confira(form);
    form.abraBico(0);
    confira(form);
    // A new maintenance from the menu, its empty nozzle panel open.
    TfrmManutencaoBomba_Main novo;
    novo.logica().data = m.data;
    novo.logica().bicos = {b};
    novo.atualize();
    confira(novo);
    novo.abraBicoNovo();
    confira(novo);
    // And the new seller of a calibration user's fueling.
    TfrmVendas_RedefinicaoVendedorAfericao redefinicao(1);
    confira(redefinicao);
}

TEST_F(JanelasAbastecimentosTest, TheDiscontinuityDeclarationFitsOnBothPages) {
    const int32_t a = abasteca("01", "10,000");
    TfrmPAF_DescontinuidadeDeEncerrante form;
    ASSERT_TRUE(form.logica().Prepare({"1", "2"}, {QString::number(a), QString::number(a)}, {}));
    ASSERT_TRUE(form.logica().FormShow());
    form.atualize();
    confira(form);
    form.logica().pagina = 1;
    form.atualize();
    confira(form);
}

TEST_F(JanelasAbastecimentosTest, TheMemorisedTotalizersFit) {
    TfrmVendas_Encerrantes_Memorizados form;
    LinhaEncerranteMemorizado linha;
    linha.colunas = QStringList{"001", "BICO 01 - GASOLINA COMUM", "990,000", "1.000,000", "10,000", "50,00"};
    form.logica().linhas.push_back(linha);
    form.logica().Informacao = QStringLiteral("informações memorizadas em 15/06/2026 às 10:30.");
    form.atualize();
    confira(form);
}

TEST_F(JanelasAbastecimentosTest, TheReceivedPendingsControlFits) {
    abasteca("01", "10,000");
    TfrmVendas_QEVO_ControleRecebimentoPendencias form;
    confira(form);
}

}  // namespace
