// The demonstration station's pumps: the simulated automation module's fuelings reach the sales
// screen opened on a shift of the station, and the operator sells one with a double click.
#include "app/estacao_demo.h"
#include "demo_teste.h"
#include "app/frmmain.h"
#include "cash/abertura.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/buffer_documento.h"
#include "venda/recuperacao_venda.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "data/automacao/modulo_arquivos.h"
#include "data/automacao/simulador_automacao.h"
#include "pumps/comandos_automacao.h"
#include "pumps/modulo_simulado.h"
#include "pumps/area_abastecimentos.h"
#include "pumps/forms/frmvendas_listavisualabastecimentos.h"
#include "reports/forms/abastecimentos_automacao_tela.h"
#include "sales/frmvendas_main.h"
#include "sales/tela_vendas.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QApplication>
#include <QFile>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <vector>

#include "support/janelas.h"

#include <gtest/gtest.h>

namespace {

// The demo station started, a shift of its forecourt register open for the sales screen.
class AbastecimentosDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Made as "pdv --criar-estacao-demo" makes it, before any station's folders are known.
        for (QString* pasta : {&frmMain().PastaDados, &frmMain().PastaPDV}) pasta->clear();
        ASSERT_TRUE(CrieEstacaoDemo(estacao_.pasta()));
        ASSERT_TRUE(principal_.Inicie(estacao_.pasta(), {}).continuar);
        const int32_t chave = AbraTurnoPistaDemo();
        ASSERT_GT(chave, 0);
        ASSERT_TRUE(LeiaCaixaTotal(chave, turno_));
    }
    void TearDown() override { EncerreProgramaDemo(principal_); }

    TfrmVendas_Main* abraVendas() {
        servicosCaixa().AbraTelaVendas(turno_, QStringLiteral("PISTA"), {}, {}, 0);
        return frmVendas_Main();
    }

    EstacaoTemporaria estacao_;
    OperadorRoteirizado operador_;
    TfrmMain principal_;
    RegCaixaTotal turno_;
};

TEST_F(AbastecimentosDemoTest, TheDemoPumpsFuelingsAreSoldFromTheSalesScreen) {
    ASSERT_TRUE(frmMain().BDAutConectado) << "the demo station's pump reading is on";

    TfrmVendas_Main* vendas = abraVendas();
    ASSERT_NE(vendas, nullptr);
    auto* area = vendas->findChild<AreaAbastecimentos*>();
    ASSERT_NE(area, nullptr);
    QTableWidget* grade = area->lista()->grade();
    ASSERT_EQ(grade->rowCount(), 6) << "the six fuelings of the demo pumps";
    emit grade->cellDoubleClicked(0, 0);
    ASSERT_EQ(vendas->logica().documento().itens().size(), 1);
    EXPECT_GT(vendas->logica().documento().itens()[0].leia<"INDEXFIELD_PEMUAUT">(), 0);
    EXPECT_EQ(grade->rowCount(), 5);

    delete vendas;
}

// The demo pumps' fuelings carry their nozzle's place in the fuel book, so the automation
// fuelings query lists each with its tank and fuel.
TEST_F(AbastecimentosDemoTest, TheDemoFuelingsAreListedByTheAutomationQuery) {
    TelaAbastecimentosAutomacao tela;
    tela.FormShow();
    tela.HoraFinal = QStringLiteral("23:59");
    tela.btnProcessarClick();
    ASSERT_EQ(tela.grade.size(), 6) << "the six fuelings of the demo pumps";
    QStringList linhas;
    for (const QStringList& l : tela.grade) linhas << l.mid(2, 4).join(u'|');
    EXPECT_TRUE(linhas.contains(QStringLiteral("1|1|GASOLINA COMUM|20,000"))) << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("5|2|GASOLINA ADITIVADA|8,000"))) << linhas.join(u'\n').toStdString();
}

// A fueling the served module records while the till runs carries its nozzle's fuel-book data
// from what the till told the module, so the query lists it with its fuel too.
TEST_F(AbastecimentosDemoTest, AFuelingRecordedWhileTheTillRunsIsListedWithItsFuel) {
    // The till tells the module its nozzles each time it starts it.
    ASSERT_TRUE(QFile::remove(PastaModuloAutomacaoSimulado() + "BICOS.TXT"));
    IniciarModuloAutomacaoSimulado(QStringLiteral("/dev/null/sem-modulo"));
    ASSERT_TRUE(QFile::exists(PastaModuloAutomacaoSimulado() + "BICOS.TXT"));
    SimuladorAutomacao simulador;
    ASSERT_TRUE(simulador.abra(estacao_.pasta() + "AUTOMACAO/DATA/PEMUDB_AUT.FDB", "SYSDBA", {}))
        << simulador.erro().toStdString();
    ModuloArquivosAutomacao modulo(simulador, PastaModuloAutomacao());
    ASSERT_TRUE(simulador.execute("PRECO 06 6,199"));
    ASSERT_TRUE(simulador.execute("ABASTECER 06 12,500")) << simulador.erro().toStdString();
    TelaAbastecimentosAutomacao tela;
    tela.FormShow();
    tela.HoraFinal = QStringLiteral("23:59");
    tela.btnProcessarClick();
    QStringList linhas;
    for (const QStringList& l : tela.grade) linhas << l.mid(2, 4).join(u'|');
    EXPECT_EQ(tela.grade.size(), 7) << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("6|4|OLEO DIESEL S10|12,500"))) << linhas.join(u'\n').toStdString();
}

// The pumps' totalizers start at the station's nozzles' own: after the demo fuelings a closing
// reads on each pump its start plus what it delivered, no difference.
TEST_F(AbastecimentosDemoTest, ThePumpsTotalizersStartAtTheNozzlesOwn) {
    Conexao c;
    c.BancoDados = estacao_.pasta() + "AUTOMACAO/DATA/PEMUDB_AUT.FDB";
    ASSERT_TRUE(c.conecte());
    Transacao t(&c);
    Consulta q(&c, &t);
    q.definaSQL("SELECT BICO, ENCERRANTE_LINHA FROM POSICAO_BICO ORDER BY BICO");
    ASSERT_TRUE(q.abra());
    QStringList linhas;
    for (; !q.eof(); q.proximo())
        linhas << q.campo("BICO").texto().trimmed() + "=" + ValorToTexto3Dec(q.campo("ENCERRANTE_LINHA").valor());
    EXPECT_EQ(linhas, QStringList({"01=100060,000", "02=200035,500", "03=300012,345", "04=400050,000", "05=500008,000",
                                   "06=600000,000", "07=700000,000", "08=800000,000"}));
}

// The till dies with a fueling in its open coupon. At the next "Vendas" the coupon is cancelled;
// the list then shows every fueling free in the automation, and a row sells the fueling it shows.
TEST_F(AbastecimentosDemoTest, AfterACrashEveryFreeFuelingIsListedAndARowSellsTheFuelingItShows) {
    TfrmVendas_Main* vendas = abraVendas();
    ASSERT_NE(vendas, nullptr);
    QTableWidget* grade = vendas->findChild<AreaAbastecimentos*>()->lista()->grade();
    ASSERT_EQ(grade->rowCount(), 6);
    emit grade->cellDoubleClicked(0, 0);
    ASSERT_EQ(vendas->logica().documento().itens().size(), 1);
    const int32_t doCupomPerdido = vendas->logica().documento().itens()[0].leia<"INDEXFIELD_PEMUAUT">();
    delete vendas;  // the till is gone; its coupon stays open on the printer

    DocumentoEmMemoria documento;
    ASSERT_EQ(RecupereCupomAberto(documento, ServicosRecuperacao{}), DesfechoRecuperacao::Cancelado);
    vendas = abraVendas();
    ASSERT_NE(vendas, nullptr);
    TfrmVendas_ListaVisualAbastecimentos* lista = vendas->findChild<AreaAbastecimentos*>()->lista();
    grade = lista->grade();
    ASSERT_EQ(grade->rowCount(), 6) << "the cancelled coupon's fueling is free and listed again";
    EXPECT_EQ(lista->logica().linhas[0].indexfield(), doCupomPerdido);
    const int linha = 2;
    const QString bico = grade->item(linha, 0)->text(), valor = grade->item(linha, 5)->text();
    const int32_t id = lista->logica().linhas[size_t(linha)].indexfield();
    emit grade->cellDoubleClicked(linha, 0);
    const QVector<RegCupomProduto> itens = vendas->logica().documento().itens();
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].leia<"INDEXFIELD_PEMUAUT">(), id);
    EXPECT_EQ(QString::number(itens[0].leia<"BICO_COD">()), bico);
    EXPECT_EQ(ValorToTexto(itens[0].leia<"TOTAL">()), valor);

    delete vendas;
}

// On a 1024x768 screen each pending fueling reads whole in the list, its time of day ("18:09/31")
// and its seller among them.
TEST_F(AbastecimentosDemoTest, ThePendingListShowsEachFuelingWholeOnA1024PixelScreen) {
    TfrmVendas_Main* vendas = abraVendas();
    ASSERT_NE(vendas, nullptr);
    vendas->showNormal();
    DimensioneJanela(vendas, QSize(1024, 768));
    QTableWidget* grade = vendas->findChild<AreaAbastecimentos*>()->lista()->grade();
    ASSERT_EQ(grade->rowCount(), 6);
    EXPECT_TRUE(grade->item(0, 2)->text().contains(u'/')) << grade->item(0, 2)->text().toStdString();
    EXPECT_EQ(CelulasCortadas(vendas->findChild<AreaAbastecimentos*>()->lista()).join("; "), QString());
    delete vendas;
}

// The operator sells a pending fueling from the list (double click, then Enter on a row), then
// reads a cola's barcode and presses Enter: the keys reach the sales screen's code field and sell
// the cola, not the next fueling of the list.
TEST_F(AbastecimentosDemoTest, AfterAFuelingIsSoldFromTheListTheKeysSellTheNextProduct) {
    TfrmVendas_Main* vendas = abraVendas();
    ASSERT_NE(vendas, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(vendas));
    QTableWidget* grade = vendas->findChild<AreaAbastecimentos*>()->lista()->grade();
    ASSERT_EQ(grade->rowCount(), 6);
    for (const bool comEnter : {false, true}) {
        SCOPED_TRACE(comEnter ? "Enter on the list" : "double click on the list");
        const int itensAntes = int(vendas->logica().documento().itens().size());
        const int linhasAntes = grade->rowCount();
        // The mouse puts the keyboard on the list.
        const QPoint linha0 = grade->visualItemRect(grade->item(0, 1)).center();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, linha0);
        ASSERT_EQ(QApplication::focusWidget(), grade);
        if (comEnter)
            QTest::keyClick(grade, Qt::Key_Return);
        else
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, linha0);
        QVector<RegCupomProduto> itens = vendas->logica().documento().itens();
        ASSERT_EQ(itens.size(), itensAntes + 1) << "one fueling sold";
        ASSERT_GT(itens.last().leia<"INDEXFIELD_PEMUAUT">(), 0);
        ASSERT_EQ(grade->rowCount(), linhasAntes - 1);

        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        EXPECT_EQ(foco, vendas) << "the keyboard went back to the sales screen";
        QTest::keyClicks(foco, QStringLiteral("7890001000009"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        itens = vendas->logica().documento().itens();
        ASSERT_EQ(itens.size(), itensAntes + 2);
        EXPECT_LE(itens.last().leia<"INDEXFIELD_PEMUAUT">(), 0) << "no fueling was sold by the barcode's keys";
        EXPECT_EQ(itens.last().leia<"PRODUTO_CODBARRAS">().parteInteira(), 7890001000009LL);
        EXPECT_EQ(grade->rowCount(), linhasAntes - 1) << "the list keeps its other fuelings";
    }

    delete vendas;
}

}  // namespace

// Another station started the closing of this shift at the third fueling: the sales screen opened
// on the shift lists only the fuelings up to it, says "CAIXA EM FECHAMENTO", and keeps saying it
// after a sale.
TEST_F(AbastecimentosDemoTest, AClosingUnderWayLimitsTheListAndShowsOnTheStatusLine) {
    TfrmVendas_Main* vendas = abraVendas();
    ASSERT_NE(vendas, nullptr);
    TfrmVendas_ListaVisualAbastecimentos* lista = vendas->findChild<AreaAbastecimentos*>()->lista();
    ASSERT_EQ(lista->grade()->rowCount(), 6);
    std::vector<int32_t> ids;
    for (const auto& l : lista->logica().linhas) ids.push_back(l.indexfield());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(vendas->logica().PDV_StatusMSG(), "CAIXA LIVRE");
    delete vendas;

    ASSERT_TRUE(GraveCaixaEmFechamento(turno_.leia<"INDEXFIELD">(), ids[2]));
    vendas = abraVendas();
    ASSERT_NE(vendas, nullptr);
    lista = vendas->findChild<AreaAbastecimentos*>()->lista();
    EXPECT_EQ(lista->grade()->rowCount(), 3) << "the fuelings after the closing's last belong to the next shift";
    EXPECT_EQ(vendas->logica().PDV_StatusMSG(), "CAIXA EM FECHAMENTO");
    vendas->logica().PrepareNovaVenda();
    EXPECT_EQ(vendas->logica().PDV_StatusMSG(), "CAIXA EM FECHAMENTO");
    delete vendas;
    ASSERT_TRUE(ApagueCaixaEmFechamento(turno_.leia<"INDEXFIELD">()));
}
