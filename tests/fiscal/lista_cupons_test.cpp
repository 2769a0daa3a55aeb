// The stored coupon list: its window over CUPOM.DAT, its search one match at a time, the
// status flip that asks for the access option every time, and the ECF panel's checks; Esc held
// during a search, and the access option asked before opening on a station that restricts it.
#include "fiscal/coupons/lista_cupons.h"
#include "fiscal/coupons/forms/frmlistacupom_main.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/operador.h"
#include "coupon/cupom_registros.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/coupons/registros_cupons.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace teste_lista_cupons {

class ListaCuponsTeste : public ::testing::Test {
protected:
    // Coupons 1..n, COO 100 + key, ECF 1 but every third on ECF 2, totals of key × 10.
    void graveCupons(int n) {
        for (int32_t k = 1; k <= n; ++k) {
            RegCupom c;
            c.grave<"INDEXFIELD">(k);
            c.grave<"DATA">(DiaSerialToData(DataToDiaSerial(QStringLiteral("01/03/2026")) + (k - 1) / 10));
            c.grave<"HORA">(QStringLiteral("10:00"));
            c.grave<"NUMERO_COO">(100 + k);
            c.grave<"IDCOPIA">(k % 3 == 0 ? 2 : 1);
            c.grave<"NUMERO_CCF">(k);
            c.grave<"TOTAL">(Valor::deInteiro(k * 10));
            c.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(c.leia<"DATA">())));
            ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDAT(), ComVerificacao(c), true), 0);
            RegCupomIDX e;
            e.grave<"DIA">(DataToDiaSerial(c.leia<"DATA">()));
            e.grave<"INDEXFIELD">(k);
            ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomIDX(), e, true), 0);
        }
    }
    static QVector<int64_t> registros(const ListaCupons& l) {
        QVector<int64_t> r;
        for (const LinhaListaCupom& x : l.linhas) r << x.registro;
        return r;
    }
    static ListaCupons lista() {
        ListaCupons l;
        l.descricaoTurno = [](int32_t) { return QString(); };
        return l;
    }
    EstacaoTemporaria estacao;
};

QVector<int64_t> De(int64_t a, int64_t b) {
    QVector<int64_t> r;
    for (int64_t i = a; i <= b; ++i) r << i;
    return r;
}

TEST_F(ListaCuponsTeste, APageOf24MovesThroughAFileOf30ByRecordNumber) {
    graveCupons(30);
    ListaCupons l = lista();
    l.PosicioneLista(0);
    EXPECT_EQ(registros(l), De(6, 29));
    EXPECT_EQ(l.selecionada, 23);
    EXPECT_EQ(l.linhas[23].celulas[0], QStringLiteral("00000130"));
    l.Tecla(Qt::Key_Home, false, false);
    EXPECT_EQ(registros(l), De(0, 23));
    l.selecionada = 23;
    l.Tecla(Qt::Key_Down, false, false);
    EXPECT_EQ(registros(l), De(1, 24));
    l.Tecla(Qt::Key_End, false, false);
    EXPECT_EQ(registros(l), De(6, 29));
    l.selecionada = 0;
    l.Tecla(Qt::Key_Up, false, false);
    EXPECT_EQ(registros(l), De(5, 28));
}

TEST_F(ListaCuponsTeste, AnEmptyFileShowsOneEmptyRowAndTheKeysChangeNothing) {
    ListaCupons l = lista();
    l.PosicioneLista(0);
    EXPECT_TRUE(l.vazia());
    for (int tecla : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Down}) {
        l.Tecla(tecla, false, false);
        EXPECT_TRUE(l.vazia()) << tecla;
    }
}

TEST_F(ListaCuponsTeste, ASearchShowsEachMatchOnceThenStartsOver) {
    graveCupons(30);
    ListaCupons l = lista();
    l.PosicioneLista(0);
    // ECF 2 and a total of 200 or more: coupons 21, 24, 27 and 30; newest first.
    l.filtros.ecf = QStringLiteral("2");
    l.filtros.comparacao = QStringLiteral(">=");
    l.filtros.valor = QStringLiteral("210");
    QVector<int32_t> vistos;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(l.Aplicar());
        vistos << l.linhas.first().chave;
    }
    EXPECT_EQ(vistos, (QVector<int32_t>{30, 27, 24, 21, 30, 27}));
    // In a period, by the date index: the days 03/03 (coupons 21..30) only.
    l.filtros.de = l.filtros.ate = QStringLiteral("03/03/2026");
    ASSERT_TRUE(l.Aplicar());
    EXPECT_EQ(l.linhas.first().chave, 21);
    // Nothing in use: the panel closes without searching.
    l.filtros = FiltrosListaCupom();
    EXPECT_FALSE(l.Aplicar());
}

TEST_F(ListaCuponsTeste, EscHeldDuringASearchLeavesTheListAsItWasWhenConfirmed) {
    graveCupons(30);
    struct Caso {
        bool periodo;
        int resposta;
        int32_t primeira;  // the first row after the step
    };
    for (const Caso& c : {Caso{false, mrYes, 7}, Caso{false, mrNo, 30}, Caso{true, mrYes, 7}, Caso{true, mrNo, 21}}) {
        SCOPED_TRACE(std::to_string(c.periodo) + " " + std::to_string(c.resposta));
        ListaCupons l = lista();
        l.PosicioneLista(0);
        l.filtros.ecf = QStringLiteral("2");
        l.filtros.comparacao = QStringLiteral(">=");
        l.filtros.valor = QStringLiteral("210");
        if (c.periodo) l.filtros.de = l.filtros.ate = QStringLiteral("03/03/2026");
        struct JanelaComEsc final : JanelaProcessamento {
            void abra(const QString&, bool) override { frmMain().MarqueTeclaProcessamento(); }
            void feche() override {}
            void progresso(int) override {}
            void progressoGeral(int) override {}
        } janela;
        frmMain().instaleJanelaProcessamento(&janela);
        OperadorRoteirizado operador;
        operador.responda(c.resposta);
        EXPECT_EQ(l.Aplicar(), c.resposta == mrNo);
        frmMain().instaleJanelaProcessamento(nullptr);
        ASSERT_EQ(operador.pedidos().size(), 1);
        EXPECT_EQ(operador.pedidos()[0].titulo, QStringLiteral("ESC pressionado"));
        EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Deseja abortar o processo?"));
        EXPECT_EQ(l.linhas.first().chave, c.primeira);
        EXPECT_EQ(l.posicoesEncontradas.isEmpty(), c.resposta == mrYes);
    }
}

TEST(ListaCuponsMarcas, EachFilterInUseHasItsMark) {
    struct Caso {
        const char *de, *ate, *cupom, *ecf, *cliente, *valor;
        bool periodo, numero, ecfMarca, clienteMarca, valorMarca;
    };
    const Caso casos[] = {
        {"", "", "", "", "", "", false, false, false, false, false},
        {"01/03/2026", "03/03/2026", "", "", "", "", true, false, false, false, false},
        {"03/03/2026", "01/03/2026", "", "", "", "", false, false, false, false, false},  // an inverted period
        {"01/03/2026", "", "0", "0", "   ", "0,00", false, false, false, false, false},
        {"", "", "00000101", "2", " JOSE ", "10", false, true, true, true, true},
    };
    for (const Caso& c : casos) {
        ListaCupons l;
        l.filtros.de = QLatin1String(c.de);
        l.filtros.ate = QLatin1String(c.ate);
        l.filtros.cupom = QLatin1String(c.cupom);
        l.filtros.ecf = QLatin1String(c.ecf);
        l.filtros.cliente = QLatin1String(c.cliente);
        l.filtros.valor = QLatin1String(c.valor);
        const MarcasFiltrosCupom m = l.Marcas();
        SCOPED_TRACE(l.DescrevaFiltros().toStdString());
        EXPECT_EQ(m.periodo, c.periodo);
        EXPECT_EQ(m.cupom, c.numero);
        EXPECT_EQ(m.ecf, c.ecfMarca);
        EXPECT_EQ(m.cliente, c.clienteMarca);
        EXPECT_EQ(m.valor, c.valorMarca);
        EXPECT_EQ(m.algum(), c.periodo || c.numero || c.ecfMarca || c.clienteMarca || c.valorMarca);
    }
}

TEST(ListaCuponsPagina, TallerScreensShowLongerPages) {
    for (const auto& [altura, linhas] : {std::pair{480, 24}, std::pair{600, 24}, std::pair{601, 33}, std::pair{768, 33}, std::pair{1080, 33}}) {
        EXPECT_EQ(ListaCupons::LinhasPorPaginaTela(altura), linhas) << altura;
    }
}

TEST_F(ListaCuponsTeste, ARestrictedStationAsksTheAccessOptionBeforeOpening) {
    {
        OperadorRoteirizado operador;  // nothing may be asked
        EXPECT_TRUE(ListaCupons::LibereAbertura(false));
    }
    OperadorRoteirizado operador;
    operador.conduza(QStringLiteral("TfrmSenha_Func"), [](QDialog&) { return int(mrCancel); });
    EXPECT_FALSE(ListaCupons::LibereAbertura(true));
    EXPECT_EQ(operador.formas(), QStringList{QStringLiteral("TfrmSenha_Func")});
}

TEST_F(ListaCuponsTeste, TheStatusFlipAsksForTheAccessOptionEveryTime) {
    graveCupons(3);
    ListaCupons l = lista();
    l.PosicioneLista(0);
    OperadorRoteirizado operador;
    // The login refused: no question, nothing changed.
    operador.conduza(QStringLiteral("TfrmSenha_Func"), [](QDialog&) { return int(mrCancel); });
    EXPECT_FALSE(l.AltereStatusSelecionado());
    RegCupom r;
    ASSERT_TRUE(ReturnCupom_ByIndexField(r, 3));
    EXPECT_FALSE(r.leia<"CANCELADO">());
    EXPECT_EQ(operador.formas(), QStringList{QStringLiteral("TfrmSenha_Func")});
}

TEST_F(ListaCuponsTeste, TheEcfPanelChecksItsBoxesBeforeAsking) {
    OperadorRoteirizado operador;
    ListaCupons l = lista();
    struct Caso {
        PainelTrocaECF painel;
        const char* mensagem;
        const char* foco;
    };
    const Caso casos[] = {
        {{"01/03/2026", "28/02/2026", "1", "9", "1", "2"}, "Período inválido!", "de"},
        {{"01/03/2026", "31/03/2026", "0", "9", "1", "2"}, "Número do cupom inicial inválido!", "cupomDe"},
        {{"01/03/2026", "31/03/2026", "1", "", "1", "2"}, "Número do cupom final inválido!", "cupomAte"},
        {{"01/03/2026", "31/03/2026", "50", "40", "1", "2"}, "O cupom inicial não pode ser maior que o cupom final", "cupomDe"},
    };
    for (const Caso& c : casos) {
        operador.responda(mrOk);
        l.painelECF = c.painel;
        EXPECT_FALSE(l.AplicarTrocaECF());
        EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(l.focoPainelECF, QLatin1String(c.foco));
    }
    // An empty ECF box becomes "01".
    l.painelECF = {"01/03/2026", "31/03/2026", "1", "9", "", "2"};
    operador.responda(mrNo);
    EXPECT_FALSE(l.AplicarTrocaECF());
    EXPECT_EQ(l.painelECF.ecfDe, QStringLiteral("01"));
}

// A page of 33 rows (a screen over 600 pixels high) shows whole in the work area the screen gets
// at 1024x768: the rows get lower rather than hide the last ones, and PgDn's selection is seen.
TEST_F(ListaCuponsTeste, AWholePageShowsInTheScreensGrid) {
    graveCupons(40);
    auto l = std::make_unique<ListaCupons>(33);
    l->descricaoTurno = [](int32_t) { return QString(); };
    l->PosicioneLista(0);
    ASSERT_EQ(l->linhas.size(), 33);
    TfrmListaCupom_Main tela(std::move(l));
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.resize(780, 610);
    tela.show();
    QApplication::processEvents();
    QTableWidget* grade = tela.grade();
    ASSERT_EQ(grade->rowCount(), 33);
    for (int linha : {0, 32}) {
        SCOPED_TRACE(linha);
        grade->scrollToTop();
        EXPECT_GE(grade->rowViewportPosition(linha), 0);
        EXPECT_LE(grade->rowViewportPosition(linha) + grade->rowHeight(linha), grade->viewport()->height());
    }
    // The keys move the window and the selection, the grid showing the selected row.
    tela.setFocus();
    QTest::keyClick(&tela, Qt::Key_Home);
    const int depoisHome = tela.logica().selecionada;
    QTest::keyClick(&tela, Qt::Key_PageDown);
    EXPECT_EQ(tela.logica().selecionada, 32);
    EXPECT_EQ(grade->currentRow(), 32);
    QTest::keyClick(&tela, Qt::Key_Down);
    EXPECT_EQ(tela.logica().linhas.first().registro, 1) << depoisHome;
    EXPECT_EQ(grade->currentRow(), 32);
    // A row clicked is the one the keys then act on.
    const QRect celula = grade->visualRect(grade->model()->index(5, 0));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(tela.logica().selecionada, 5);
    tela.hide();
}

// The panels' boxes as they are left: the ECF panel's numbers padded ("1" for nothing), the
// dates completed, the search value with two decimals and the customer in capitals.
TEST_F(ListaCuponsTeste, ThePanelsBoxesAreWrittenBackWhenLeft) {
    const struct {
        QString PainelTrocaECF::*caixa;
        const char* digitado;
        QString esperado;
    } ecf[] = {
        {&PainelTrocaECF::cupomDe, "", QStringLiteral("0000000001")},
        {&PainelTrocaECF::cupomAte, "125", QStringLiteral("0000000125")},
        {&PainelTrocaECF::cupomDe, "abc", QStringLiteral("0000000001")},
        {&PainelTrocaECF::ecfDe, "", QStringLiteral("01")},
        {&PainelTrocaECF::ecfPara, "5", QStringLiteral("05")},
        {&PainelTrocaECF::de, "1/3/26", QStringLiteral("01/03/2026")},
        {&PainelTrocaECF::ate, "", QString()},
    };
    for (const auto& c : ecf) {
        SCOPED_TRACE(c.digitado);
        ListaCupons l = lista();
        l.painelECF.*c.caixa = QLatin1String(c.digitado);
        l.SaiaCaixaECF(c.caixa);
        EXPECT_EQ(l.painelECF.*c.caixa, c.esperado);
    }
    const struct {
        QString FiltrosListaCupom::*caixa;
        const char* digitado;
        QString esperado;
    } busca[] = {
        {&FiltrosListaCupom::valor, "1234,5", QStringLiteral("1.234,50")},
        {&FiltrosListaCupom::valor, "60", QStringLiteral("60,00")},
        {&FiltrosListaCupom::de, "10032026", QStringLiteral("10/03/2026")},
        {&FiltrosListaCupom::ate, "10/03/2026", QString()},  // no start: the end is emptied
        {&FiltrosListaCupom::cliente, "  maria ", QStringLiteral("MARIA")},
    };
    for (const auto& c : busca) {
        SCOPED_TRACE(c.digitado);
        ListaCupons l = lista();
        l.filtros.*c.caixa = QLatin1String(c.digitado);
        l.SaiaCaixaBusca(c.caixa);
        EXPECT_EQ(l.filtros.*c.caixa, c.esperado);
    }
}

// The search and ECF-number panels show over the list, in the screen and not as windows: Space
// opens the search with the focus on "de"; its comparison is the pick list of the five
// comparisons, F4 shows the match and keeps the panel for the next one (F4 on the comparison
// applies, it never opens the list); the focus back on the list hides the panel. Ctrl+E opens
// the ECF panel the same way, and a click on the list hides it with its boxes emptied.
TEST_F(ListaCuponsTeste, TheSearchAndEcfPanelsShowOverTheList) {
    graveCupons(30);
    OperadorRoteirizado operador;
    auto l = std::make_unique<ListaCupons>(24);
    l->descricaoTurno = [](int32_t) { return QString(); };
    l->PosicioneLista(0);
    TfrmListaCupom_Main tela(std::move(l));
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.resize(900, 600);
    tela.show();
    QApplication::setActiveWindow(&tela);
    tela.setFocus();
    QTest::keyClick(&tela, Qt::Key_Space);
    auto* busca = tela.findChild<QFrame*>(QStringLiteral("pnBusca"));
    ASSERT_TRUE(busca);
    EXPECT_TRUE(busca->isVisible());
    EXPECT_FALSE(busca->isWindow());
    EXPECT_TRUE(tela.geometry().contains(busca->geometry()));
    EXPECT_TRUE(operador.formas().isEmpty());
    auto* de = tela.findChild<QLineEdit*>(QStringLiteral("pnBusca_de"));
    auto* valor = tela.findChild<QLineEdit*>(QStringLiteral("pnBusca_Valor"));
    auto* tipo = tela.findChild<QComboBox*>(QStringLiteral("pnBusca_Tipo"));
    ASSERT_TRUE(de && valor && tipo);
    EXPECT_TRUE(de->hasFocus());
    EXPECT_FALSE(tipo->isEditable());
    QStringList itens;
    for (int i = 0; i < tipo->count(); ++i) itens << tipo->itemText(i);
    EXPECT_EQ(itens, (QStringList{">", ">=", "=", "<", "<="}));
    // A total of 100,00 is coupon 10's alone.
    tipo->setCurrentIndex(2);
    valor->setFocus();
    QTest::keyClicks(valor, QStringLiteral("100"));
    QTest::keyClick(valor, Qt::Key_F4);
    EXPECT_EQ(tela.logica().linhas.first().chave, 10);
    EXPECT_EQ(tela.logica().filtros.comparacao, QStringLiteral("="));
    EXPECT_TRUE(busca->isVisible());
    EXPECT_TRUE(de->hasFocus());
    tela.logica().PosicioneLista(0);
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_F4);
    EXPECT_EQ(tela.logica().linhas.first().chave, 10);
    EXPECT_FALSE(tipo->view()->isVisible());
    // A click on the panel's title keeps it open.
    QTest::mouseClick(busca->findChild<QLabel*>(QStringLiteral("pnBusca_Titulo")), Qt::LeftButton);
    EXPECT_TRUE(busca->isVisible());
    EXPECT_TRUE(de->hasFocus());
    // Esc: the focus back on the list, which hides the panel; the screen stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(busca->isVisible());
    EXPECT_TRUE(tela.isVisible());
    // The ECF panel, the authorisation already given.
    tela.logica().travado = false;
    tela.setFocus();
    QTest::keyClick(&tela, Qt::Key_E, Qt::ControlModifier);
    auto* ecf = tela.findChild<QFrame*>(QStringLiteral("pnEditECF"));
    ASSERT_TRUE(ecf);
    EXPECT_TRUE(ecf->isVisible());
    EXPECT_FALSE(ecf->isWindow());
    EXPECT_TRUE(operador.formas().isEmpty());
    auto* ecfDe = tela.findChild<QLineEdit*>(QStringLiteral("pnEditECF_De"));
    ASSERT_TRUE(ecfDe);
    EXPECT_TRUE(ecfDe->hasFocus());
    QTest::keyClicks(ecfDe, QStringLiteral("01032026"));
    QTest::keyClick(ecfDe, Qt::Key_Return);
    EXPECT_EQ(ecfDe->text(), QStringLiteral("01/03/2026"));
    EXPECT_TRUE(tela.findChild<QLineEdit*>(QStringLiteral("pnEditECF_Ate"))->hasFocus());
    tela.setFocus();
    EXPECT_FALSE(ecf->isVisible());
    EXPECT_TRUE(ecfDe->text().isEmpty());
    tela.hide();
}

// The coupon panel opens over the list, in the screen and not as a window, with the focus on its
// items; Esc gives the focus back to the list and the panel goes, and so does a click on the
// list.
TEST_F(ListaCuponsTeste, TheCouponPanelOpensOverTheList) {
    graveCupons(5);
    OperadorRoteirizado operador;
    auto l = std::make_unique<ListaCupons>(24);
    l->descricaoTurno = [](int32_t) { return QString(); };
    l->PosicioneLista(0);
    TfrmListaCupom_Main tela(std::move(l));
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.resize(900, 640);
    tela.show();
    QApplication::setActiveWindow(&tela);
    for (bool clique : {false, true}) {
        SCOPED_TRACE(clique);
        tela.setFocus();
        QTest::keyClick(&tela, Qt::Key_Return);
        QPointer<TfrmEditCupom> painel = tela.painelCupom();
        ASSERT_TRUE(painel);
        EXPECT_TRUE(painel->isVisible());
        EXPECT_FALSE(painel->isWindow());
        EXPECT_EQ(painel->parentWidget(), &tela);
        EXPECT_TRUE(operador.formas().isEmpty());
        EXPECT_EQ(painel->logica().cupom, QStringLiteral("00000105"));
        auto* itens = painel->findChild<QTableWidget*>();
        ASSERT_TRUE(itens);
        EXPECT_TRUE(itens->hasFocus());
        QTest::mouseClick(painel, Qt::LeftButton, {}, QPoint(3, 3));
        QApplication::processEvents();
        EXPECT_TRUE(painel && painel->isVisible());
        if (clique) {
            const QRect celula = tela.grade()->visualRect(tela.grade()->model()->index(0, 0));
            QTest::mouseClick(tela.grade()->viewport(), Qt::LeftButton, {}, celula.center());
        } else {
            QTest::keyClick(itens, Qt::Key_Escape);
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(painel && painel->isVisible());
        EXPECT_TRUE(tela.hasFocus());
        EXPECT_TRUE(tela.isVisible());
    }
    tela.hide();
}

}  // namespace teste_lista_cupons