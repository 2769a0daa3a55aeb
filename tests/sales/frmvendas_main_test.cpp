// The sales screen driven by keys as an operator uses it, offscreen: products, a quantity before
// "*", a scale label and a nozzle reach the grid and the subtotal on the window; an item is
// cancelled; the screen is saved as a picture beside the test program.
#include "sales/frmvendas_main.h"
#include "sales/venda_teste.h"

#include "common/arquivo_texto.h"
#include "common/atualizacao_adiada.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "data/schema/bdversion.h"
#include "payment/frmpendentes_pos.h"
#include "sales/avisos_paf.h"
#include "sales/frmvendas_paineis.h"
#include "sales/rotulo_ajustavel.h"
#include "common/dialogs/frmteclado.h"
#include "data/schema/esquema.h"
#include "food/definicoes_conta.h"
#include "food/demo_food.h"
#include "food/definicao_botao_touch.h"
#include "food/food_cfg.h"
#include "food/frmpv_definicoescontaclienteselecionada.h"
#include "food/frmprodutos_caracteristicasproducao_droplist.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "registry/produtos/produtos.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "food/paginas_touch.h"
#include "registry/employees/demo_funcionarios.h"
#include "sales/frmvendas_vendedorid.h"
#include "sales/touch/menu_touch.h"
#include "sales/vendedor_id.h"
#include "server/links/painel_dfe.h"
#include "common/estado.h"
#include "support/driver_ecf_teste.h"
#include "support/janelas.h"
#include "support/sonda_estilos.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTableWidget>
#include <QScrollArea>
#include <QTest>
#include <QTest>

#include <memory>

namespace {

class FrmVendasMain : public VendaTeste {
protected:
    void teclas(QWidget& w, const QString& texto) { QTest::keyClicks(&w, texto); }
    void enter(QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); }
    // The food demo's pre-sale screen on a shift of the fixture's database, its touch pages loaded.
    void abraPreVendaFood(std::unique_ptr<TfrmVendas_Main>& tela) {
        for (const Passo& p : TBDVersion::Passos())
            if (p.banco == BancoEsquema::Servidor && (p.numero == 32 || p.numero == 38))
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
        ASSERT_TRUE(CrieFoodDemo(estacao.pasta()));
        abraPreVenda(tela);
    }
    // The sales screen on a new shift of the fixture's database, shown.
    void abraTelaMostrada(std::unique_ptr<TfrmVendas_Main>& tela) {
        TurnoVenda turno;
        turno.Chave = abraTurno();
        ASSERT_GT(turno.Chave, 0);
        tela = std::make_unique<TfrmVendas_Main>(turno);
        ASSERT_EQ(tela->logica().FormShow(), ResultadoAbertura::Pronta);
        tela->show();
    }
    // The sales screen on a new shift of the fixture's database, with the demo's employees.
    void abraComFuncionariosDemo(std::unique_ptr<TfrmVendas_Main>& tela) {
        OperadorDemo demo;
        ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
        TurnoVenda turno;
        turno.Chave = abraTurno();
        tela = std::make_unique<TfrmVendas_Main>(turno);
        ASSERT_EQ(tela->logica().FormShow(), ResultadoAbertura::Pronta);
    }
    // A pre-sale screen on the shift of that key, or on a new shift of the fixture's database.
    void abraPreVenda(std::unique_ptr<TfrmVendas_Main>& tela, int32_t chaveTurno = 0) {
        TurnoVenda turno;
        turno.Chave = chaveTurno > 0 ? chaveTurno : abraTurno();
        tela = std::make_unique<TfrmVendas_Main>(turno);
        ASSERT_EQ(tela->logica().FormShow(), ResultadoAbertura::Pronta);
        tela->logica().ModoPREVenda = true;
        tela->atualize();
    }
};

}  // namespace

// The grand total read when the screen opens is shown as the printer told it, never as 0,00.
TEST_F(FrmVendasMain, TheOpeningGrandTotalThePrinterCannotTellIsNotShownAsZero) {
    DriverECFTeste impressora(27);
    impressora.serie = QStringLiteral("EL0101000000000012345");
    TurnoVenda turno;
    turno.Chave = abraTurno();
    ASSERT_GT(turno.Chave, 0);
    for (const bool lido : {false, true}) {
        impressora.grandeTotal = lido ? std::optional<Valor>(TextoToValor("1234,56")) : std::nullopt;
        TfrmVendas_Main tela(turno);
        ASSERT_EQ(tela.logica().FormShow(), ResultadoAbertura::Pronta);
        EXPECT_EQ(tela.logica().PDV_NumeroECFHint(),
                  lido ? QStringLiteral("GT abertura CF R$ 1.234,56.") : QStringLiteral("GT abertura CF não lido."));
    }
}

TEST_F(FrmVendasMain, AnOperatorSellsByKeysAndSeesTheSale) {
    TurnoVenda turno;
    turno.Chave = abraTurno();
    ASSERT_GT(turno.Chave, 0);
    turno.DescricaoCaixa = QStringLiteral("CAIXA PISTA 01");
    turno.Bicos = QStringLiteral("[1][2][3][4][5][6][7][8]");
    turno.Operador = FuncionarioVenda{3, 17, 1017, QStringLiteral("MARIA DA SILVA")};
    TfrmVendas_Main tela(turno);
    ASSERT_EQ(tela.logica().FormShow(), ResultadoAbertura::Pronta);
    tela.show();
    EXPECT_EQ(tela.rotuloStatus()->text(), "CAIXA LIVRE");
    EXPECT_EQ(tela.rotuloSubTotal()->text(), "0,00");

    teclas(tela, CodigoDemo(0));
    EXPECT_EQ(tela.edicao(CampoVenda::Cod)->text(), CodigoDemo(0));
    enter(tela);
    EXPECT_EQ(tela.edicao(CampoVenda::Qde)->text(), "1,000");
    enter(tela);
    teclas(tela, "3*" + CodigoDemo(23));
    enter(tela);
    teclas(tela, EtiquetaBalanca(1250));
    enter(tela);
    teclas(tela, "1");
    enter(tela);
    EXPECT_EQ(tela.edicao(CampoVenda::Tipo)->text(), "BICO 01 - GASOLINA COMUM");
    teclas(tela, "50");
    enter(tela);
    enter(tela);

    QTableWidget* grade = tela.grade();
    ASSERT_EQ(grade->rowCount(), 4);
    EXPECT_EQ(grade->item(0, 0)->text(), "001");
    EXPECT_TRUE(grade->item(3, 1)->text().startsWith("00000010000000 GASOLINA COMUM")) << grade->item(3, 1)->text().toStdString();
    EXPECT_EQ(tela.rotuloSubTotal()->text(), "129,48");
    EXPECT_EQ(tela.rotuloStatus()->text(), "");
    EXPECT_EQ(tela.logica().PDV_QdeItens(), "4 itens");  // one a line, whatever its quantity
    EXPECT_EQ(linhasOPN().size(), 4);

    // The second item cancelled with F5.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualItemRect(grade->item(1, 0)).center());
    EXPECT_EQ(tela.logica().foco(), CampoVenda::Lista);
    espereMensagem("Deseja realmente cancelar a venda do item \"004 - GASOLINA COMUM\"?", mrYes);
    QTest::keyClick(&tela, Qt::Key_F5);
    EXPECT_EQ(grade->item(3, 0)->text(), "***");
    QTest::keyClick(&tela, Qt::Key_Escape);
    EXPECT_EQ(tela.logica().foco(), CampoVenda::Cod);
    EXPECT_EQ(grade->item(3, 0)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(tela.rotuloSubTotal()->text(), "79,48");

    tela.resize(1280, 800);
    QApplication::processEvents();
    const QString arquivo = QCoreApplication::applicationDirPath() + "/tela_vendas.png";
    EXPECT_TRUE(tela.grab().save(arquivo)) << arquivo.toStdString();
}

// A widget's style is worked out again only when its style sheet changes: the screen's update
// after each key sets no sheet a widget already has, so an item costs what it changed.
TEST_F(FrmVendasMain, AnItemRepolishesOnlyTheWidgetsWhoseStyleChanged) {
    TurnoVenda turno;
    turno.Chave = abraTurno();
    ASSERT_GT(turno.Chave, 0);
    TfrmVendas_Main tela(turno);
    ASSERT_EQ(tela.logica().FormShow(), ResultadoAbertura::Pronta);
    tela.show();
    SondaEstilos sonda(&tela);
    for (int i = 0; i < 3; ++i) {
        teclas(tela, CodigoDemo(0));
        enter(tela);
        enter(tela);
    }
    EXPECT_EQ(tela.grade()->rowCount(), 3);
    EXPECT_EQ(sonda.repetidas, QStringList());
    // The focus moves with no new sheet: its field is painted by its panel.
    EXPECT_EQ(sonda.mudancas, 0);
    EXPECT_EQ(tela.fundoCampo(tela.logica().foco()), QColor(0xff, 0x80, 0x40));
    // The clock's ticks redraw the panels: the network light keeps its sheet.
    sonda.recomece();
    tela.paineis().PDV_TimerRelogioTimer();
    tela.paineis().PDV_TimerRelogioTimer();
    EXPECT_EQ(sonda.repetidas, QStringList());
}

// The screen's update after each key sets again nothing it already shows: no field's text is set
// anew (a text set again is laid out again and moves the cursor), the status words are not
// measured again, and the grid is not scrolled again to the row it shows.
TEST_F(FrmVendasMain, AnUpdateWithNothingChangedLaysNothingOutAgain) {
    TurnoVenda turno;
    turno.Chave = abraTurno();
    ASSERT_GT(turno.Chave, 0);
    TfrmVendas_Main tela(turno);
    ASSERT_EQ(tela.logica().FormShow(), ResultadoAbertura::Pronta);
    tela.show();
    for (int i = 0; i < 2; ++i) {
        teclas(tela, CodigoDemo(0));
        enter(tela);
        enter(tela);
    }
    ASSERT_EQ(tela.grade()->rowCount(), 2);
    // The next product read by its code: its description, price and total shown in fields the
    // operator is not typing in.
    teclas(tela, CodigoDemo(0));
    enter(tela);
    QStringList movidos;
    int comTexto = 0;
    for (QLineEdit* ed : tela.findChildren<QLineEdit*>()) {
        if (!ed->text().isEmpty()) ++comTexto;
        QObject::connect(ed, &QLineEdit::cursorPositionChanged, &tela,
                         [&movidos, ed] { movidos << ed->objectName() + '=' + ed->text(); });
    }
    ASSERT_GT(comTexto, 0) << "a field that shows a text is there to be watched";
    // The grid's rows as they are painted now; an update that scrolls to the row it shows paints
    // that row again.
    struct Pinturas : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    } pinturas;
    QCoreApplication::processEvents();
    tela.grade()->viewport()->installEventFilter(&pinturas);
    const int medidas = MedidasFonteAsPalavras();
    tela.logica().aoMudar();
    tela.logica().aoMudar();
    QCoreApplication::processEvents();
    EXPECT_EQ(movidos, QStringList());
    EXPECT_EQ(MedidasFonteAsPalavras(), medidas);
    EXPECT_EQ(pinturas.n, 0);
    // A change is still shown: the item's row comes and the status is fitted to its new text.
    enter(tela);
    EXPECT_EQ(tela.grade()->rowCount(), 3);
}

// The screen is drawn once per key, however many changes the key makes (a key that registers an
// item makes several), and once for the new sale a closing prepares outside any key; what shows
// the screen before the key ends, a box or a pass of the event loop (a device's wait), shows it as
// the key left it so far.
TEST_F(FrmVendasMain, AKeyDrawsTheScreenOnceAndWhatShowsItMeanwhileSeesItAsItStands) {
    TurnoVenda turno;
    turno.Chave = abraTurno();
    ASSERT_GT(turno.Chave, 0);
    TfrmVendas_Main tela(turno);
    ASSERT_EQ(tela.logica().FormShow(), ResultadoAbertura::Pronta);
    tela.show();
    TelaVendas& logica = tela.logica();
    int desenhos = 0;
    const std::function<void()> desenhe = logica.aoMudar;
    logica.aoMudar = [&] {
        ++desenhos;
        desenhe();
    };
    // The fields whose text on the window is not the state's.
    const auto divergentes = [&] {
        QStringList d;
        for (int c = int(CampoVenda::Cod); c <= int(CampoVenda::Info); ++c)
            if (QLineEdit* ed = tela.edicao(CampoVenda(c)); ed && ed->text() != logica.campo(CampoVenda(c)).texto)
                d << ed->objectName() + '=' + ed->text() + '/' + logica.campo(CampoVenda(c)).texto;
        return d;
    };
    logica.PrepareNovaVendaNoFechamento();
    EXPECT_EQ(desenhos, 1) << "the new sale";
    EXPECT_EQ(logica.foco(), CampoVenda::Cod);
    EXPECT_EQ(divergentes(), QStringList());
    teclas(tela, CodigoDemo(0));
    desenhos = 0;
    enter(tela);
    EXPECT_EQ(desenhos, 1) << "the product read";
    desenhos = 0;
    enter(tela);
    EXPECT_EQ(desenhos, 1) << "the item registered";
    EXPECT_EQ(tela.grade()->rowCount(), 1);
    EXPECT_EQ(divergentes(), QStringList());
    // The next product read: the window's event loop runs while its picture shows.
    QStringList naPassagem{QStringLiteral("não passou")};
    const auto exiba = logica.aoExibirProduto;
    logica.aoExibirProduto = [&](const RegProduto* p) {
        if (exiba) exiba(p);
        QCoreApplication::processEvents();
        naPassagem = divergentes();
    };
    teclas(tela, CodigoDemo(0));
    enter(tela);
    EXPECT_EQ(naPassagem, QStringList()) << "a pass of the event loop during the key";
    logica.aoExibirProduto = exiba;
    enter(tela);
    EXPECT_EQ(tela.grade()->rowCount(), 2);
    // A code of no product: the box finds the screen as the search left it.
    struct Caixa final : Operador {
        std::function<QStringList()> veja;
        QList<QStringList> vistas;
        RespostaOperador responda(const PedidoOperador& p) override {
            vistas << veja();
            return {mrOk, p.valorInicial};
        }
        int exibaModal(QDialog&, const QString&) override {
            vistas << veja();
            return mrOk;
        }
    } caixa;
    caixa.veja = divergentes;
    instaleOperador(&caixa);
    struct Devolva {
        Operador* o;
        ~Devolva() { instaleOperador(o); }
    } devolva{&operador_};
    teclas(tela, QStringLiteral("999"));
    enter(tela);
    ASSERT_FALSE(caixa.vistas.isEmpty()) << "the box of an unknown code";
    EXPECT_EQ(caixa.vistas.first(), QStringList());
    EXPECT_EQ(divergentes(), QStringList());
}

// A key redraws what it changed: a digit typed into the code field builds no grid row, changes no
// field's background and fits no status words again; the grid is built again when an item is
// registered, and no key sets a new style sheet. After every key the screen is the one a whole
// redraw makes.
TEST_F(FrmVendasMain, AKeyRedrawsOnlyWhatItChangedAndLeavesTheScreenAsAWholeRedraw) {
    std::unique_ptr<TfrmVendas_Main> mostrada;
    abraTelaMostrada(mostrada);
    if (HasFatalFailure()) return;
    TfrmVendas_Main& tela = *mostrada;
    TelaVendas& logica = tela.logica();
    // What the window shows: every field's text, sheet and background, the grid's cells with their
    // colours.
    const auto vista = [&] {
        QStringList v;
        for (int c = int(CampoVenda::Cod); c <= int(CampoVenda::Info); ++c)
            if (QLineEdit* ed = tela.edicao(CampoVenda(c)))
                v << ed->objectName() + '=' + ed->text() + '|' + ed->styleSheet() + '|' + tela.fundoCampo(CampoVenda(c)).name() +
                         '|' + QString::number(ed->cursorPosition()) + '|' + ed->palette().color(QPalette::Text).name();
        QTableWidget* g = tela.grade();
        for (int r = 0; r < g->rowCount(); ++r) {
            v << QString::number(g->rowHeight(r));
            for (int c = 0; c < g->columnCount(); ++c)
                if (QTableWidgetItem* i = g->item(r, c))
                    v << i->text() + '|' + i->foreground().color().name() + '|' + i->background().color().name();
        }
        return v << tela.rotuloStatus()->text() + '|' + tela.rotuloStatus()->font().toString();
    };
    // A whole redraw changes nothing the keys' redraws left.
    const auto comoRedesenhoInteiro = [&](const char* onde) {
        const QStringList antes = vista();
        SondaEstilos sonda(&tela);
        tela.atualize();
        EXPECT_EQ(vista(), antes) << onde;
        EXPECT_EQ(sonda.mudancas, 0) << onde;
    };
    teclas(tela, CodigoDemo(0));
    enter(tela);
    enter(tela);
    ASSERT_EQ(tela.grade()->rowCount(), 1);
    for (int item = 0; item < 2; ++item) {
        // An item sets no new style sheet on the screen; the focus changes four backgrounds (the
        // code and the quantity, each as the focus enters and as it leaves).
        SondaEstilos doItem(&tela);
        const TfrmVendas_Main::Redesenhos noInicio = tela.redesenhos();
        TfrmVendas_Main::Redesenhos antes = noInicio;
        const int medidasTitulos = antes.medidasTitulos;
        const QString codigo = CodigoDemo(0);
        for (QChar digito : codigo) {
            teclas(tela, QString(digito));
            EXPECT_EQ(tela.edicao(CampoVenda::Cod)->text(), logica.campo(CampoVenda::Cod).texto);
        }
        EXPECT_EQ(tela.redesenhos().grade, antes.grade) << "digits";
        EXPECT_EQ(tela.redesenhos().fundosCampos, antes.fundosCampos) << "digits";
        EXPECT_EQ(tela.redesenhos().ajustesStatus, antes.ajustesStatus) << "digits";
        comoRedesenhoInteiro("after the digits");
        // The product read sends the focus to the quantity: two backgrounds; the grid stays.
        antes = tela.redesenhos();
        enter(tela);
        EXPECT_EQ(tela.redesenhos().grade, antes.grade) << "the product read";
        EXPECT_EQ(tela.redesenhos().fundosCampos - antes.fundosCampos, 2) << "the product read";
        comoRedesenhoInteiro("after the product read");
        antes = tela.redesenhos();
        enter(tela);
        EXPECT_EQ(tela.redesenhos().grade, antes.grade + 1) << "the item registered";
        EXPECT_EQ(tela.grade()->rowCount(), item + 2);
        comoRedesenhoInteiro("after the item");
        EXPECT_EQ(doItem.mudancas, 0) << "item " << item;
        EXPECT_EQ(tela.redesenhos().fundosCampos - noInicio.fundosCampos, 4) << "item " << item;
        // The grid's titles keep their size: they are not measured again for a new row.
        EXPECT_EQ(tela.redesenhos().medidasTitulos, medidasTitulos) << "item " << item;
        EXPECT_EQ(tela.grade()->horizontalHeader()->height(), 20);
    }
    // The focus in the grid paints its current row.
    logica.focalize(CampoVenda::Lista);
    comoRedesenhoInteiro("the grid focused");
}

// Keys handled with no pass of the event loop between them (a driver typing a scanner's code) post
// one folded redraw's event, not one each: the queue holds it ahead of any paint all along.
TEST_F(FrmVendasMain, KeysWithNoPassBetweenThemPostOneFoldedRedraw) {
    std::unique_ptr<TfrmVendas_Main> mostrada;
    abraTelaMostrada(mostrada);
    if (HasFatalFailure()) return;
    TfrmVendas_Main& tela = *mostrada;
    QCoreApplication::processEvents();
    struct Conte final : QObject {
        int eventos = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == EventoAtualizacaoAdiada()) ++eventos;
            return false;
        }
    } conte;
    tela.installEventFilter(&conte);
    for (int vez = 0; vez < 2; ++vez) {
        conte.eventos = 0;
        tela.logica().digite(CodigoDemo(0));
        EXPECT_EQ(tela.edicao(CampoVenda::Cod)->text(), tela.logica().campo(CampoVenda::Cod).texto);
        QCoreApplication::processEvents();
        EXPECT_EQ(conte.eventos, 1) << vez;
        tela.logica().Enter();
        tela.logica().Enter();
    }
    EXPECT_EQ(tela.grade()->rowCount(), 2);
}

// A field's text and the subtotal take their colours from the palette, not from their sheets:
// they look as they would with the colour in the sheet, enabled and disabled, open and not.
// Only the field with the focus is painted in the focus colour: a field the focus left (the
// quantity, after an item) goes back to the fields' colour, also under another scheme.
TEST_F(FrmVendasMain, OnlyTheFocusedFieldIsPaintedInTheFocusColour) {
    std::unique_ptr<TfrmVendas_Main> mostrada;
    abraTelaMostrada(mostrada);
    if (HasFatalFailure()) return;
    TfrmVendas_Main& tela = *mostrada;
    const QColor focoCor(0xff, 0x80, 0x40);
    QSet<CampoVenda> focados;
    const auto confira = [&](const char* quando) {
        QSet<QRgb> outras;
        const CampoVenda foco = tela.logica().foco();
        focados << foco;
        QCoreApplication::processEvents();
        for (int c = int(CampoVenda::Cod); c <= int(CampoVenda::Info); ++c) {
            QLineEdit* ed = tela.edicao(CampoVenda(c));
            if (!ed || !ed->isVisible()) continue;
            // What the panel painted behind the field, at its corner (no text there).
            const QColor cor = ed->parentWidget()->grab(ed->geometry()).toImage().pixelColor(1, 1);
            EXPECT_EQ(cor, tela.fundoCampo(CampoVenda(c))) << quando << ' ' << ed->objectName().toStdString();
            if (CampoVenda(c) == foco) EXPECT_EQ(cor, focoCor) << quando << ' ' << ed->objectName().toStdString();
            else if (!(CampoVenda(c) == CampoVenda::VendaFinal && tela.logica().VendaFinalEspecial())) outras << cor.rgb();
        }
        EXPECT_EQ(outras.size(), 1) << quando;
        EXPECT_FALSE(outras.contains(focoCor.rgb())) << quando;
    };
    confira("at the start");
    teclas(tela, CodigoDemo(0));
    enter(tela);
    confira("the product read");
    enter(tela);
    ASSERT_EQ(tela.grade()->rowCount(), 1);
    confira("the item registered");
    teclas(tela, CodigoDemo(1));
    enter(tela);
    enter(tela);
    confira("the second item");
    EXPECT_GE(focados.size(), 2) << "the focus went through more than one field";
    tela.ApliqueCoresTema(4);
    tela.atualize();
    confira("another scheme");
}

TEST_F(FrmVendasMain, AFieldLooksAsWithItsColourInItsSheet) {
    std::unique_ptr<TfrmVendas_Main> mostrada;
    abraTelaMostrada(mostrada);
    if (HasFatalFailure()) return;
    TfrmVendas_Main& tela = *mostrada;
    teclas(tela, CodigoDemo(0));
    enter(tela);
    // Every field, enabled or not, focused or not.
    QSet<QString> cores;
    for (int c = int(CampoVenda::Cod); c <= int(CampoVenda::Info); ++c) {
        QLineEdit* ed = tela.edicao(CampoVenda(c));
        if (!ed || !ed->isVisible()) continue;
        const QString cor = ed->palette().color(QPalette::Text).name();
        cores << cor;
        const QImage nova = ed->grab().toImage();
        const QString propria = ed->styleSheet();
        QString folha = propria;
        ASSERT_FALSE(folha.contains(QStringLiteral("color"))) << folha.toStdString();
        folha.replace(QStringLiteral("; padding"), "; color: " + cor + "; padding");
        ed->setStyleSheet(folha);
        EXPECT_EQ(ed->grab().toImage(), nova) << ed->objectName().toStdString() << ' ' << cor.toStdString();
        // The background its panel paints: as the colour in the field's own sheet.
        QWidget* painel = ed->parentWidget();
        const QImage pintada = painel->grab(ed->geometry()).toImage();
        ed->setStyleSheet("QLineEdit { background: " + tela.fundoCampo(CampoVenda(c)).name() + "; color: " + cor +
                          "; padding: 0 6px; }");
        EXPECT_EQ(painel->grab(ed->geometry()).toImage(), pintada) << ed->objectName().toStdString();
        ed->setStyleSheet(propria);
    }
    EXPECT_EQ(cores, (QSet<QString>{QStringLiteral("#ffffff"), QStringLiteral("#8898a8")}));
    EXPECT_EQ(cores, (QSet<QString>{QStringLiteral("#ffffff"), QStringLiteral("#8898a8")})) << QStringList(cores.values()).join(u',').toStdString();
    // The subtotal: white before the document, yellow while it is open.
    QLabel* subTotal = tela.rotuloSubTotal();
    const auto comoNaFolha = [&](const char* quando, const QColor& esperada) {
        EXPECT_EQ(subTotal->palette().color(QPalette::WindowText), esperada) << quando;
        const QImage nova = subTotal->grab().toImage();
        const QString folha = subTotal->styleSheet();
        ASSERT_FALSE(folha.contains(QStringLiteral("color"))) << folha.toStdString();
        subTotal->setStyleSheet("background: transparent; color: " + esperada.name() + ';');
        EXPECT_EQ(subTotal->grab().toImage(), nova) << quando;
        subTotal->setStyleSheet(folha);
        tela.atualize();
    };
    comoNaFolha("before the document", QColor(Qt::white));
    enter(tela);
    ASSERT_EQ(tela.grade()->rowCount(), 1);
    comoNaFolha("the document open", QColor(255, 255, 0));
    // Another scheme polishes the panels again: the colours stay.
    tela.ApliqueCoresTema(4);
    EXPECT_EQ(subTotal->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(tela.edicao(CampoVenda::Cod)->palette().color(QPalette::Text), QColor(Qt::white));
}

// The colour scheme the terminal's file names paints the screen as it opens; the chooser's
// preview repaints it; a stand-alone till shows its own scheme over it.
TEST_F(FrmVendasMain, TheChosenColourSchemePaintsTheScreen) {
    TurnoVenda turno;
    turno.Chave = abraTurno();
    ASSERT_GT(turno.Chave, 0);
    QDir().mkpath(frmMain().PastaPDV);
    ASSERT_TRUE(GraveArquivoTexto(caminho(frmMain().PastaPDV, "CSTPDV-" + QString::number(frmMain().NumeroPDV) + ".CFG"),
                                  QStringLiteral("4")));
    {
        TfrmVendas_Main tela(turno);
        EXPECT_EQ(tela.esquemaCores(), 4);
        EXPECT_EQ(tela.coresTema().barraLogo, DefinirCoresTema(4).barraLogo);
        EXPECT_NE(DefinirCoresTema(4).barraLogo, DefinirCoresTema(0).barraLogo);
        EXPECT_TRUE(tela.barraLogo()->styleSheet().contains(DefinirCoresTema(4).barraLogo.name()));
        AplicarCoresTema(2);
        EXPECT_TRUE(tela.barraLogo()->styleSheet().contains(DefinirCoresTema(2).barraLogo.name()));
    }
    // Ctrl+Alt+C opens the chooser; Esc there puts the scheme of the file back.
    {
        TfrmVendas_Main tela(turno);
        ASSERT_EQ(tela.logica().FormShow(), ResultadoAbertura::Pronta);
        operador_.conduza(TfrmTelaPDV_DefinicaoCores::NomeForma, [&](QDialog& d) {
            auto& escolha = static_cast<TfrmTelaPDV_DefinicaoCores&>(d);
            escolha.logica().selecione(6);
            EXPECT_EQ(tela.esquemaCores(), 6);
            escolha.logica().cancele();
            return 0;
        });
        QTest::keyClick(&tela, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(operador_.formas().count(TfrmTelaPDV_DefinicaoCores::NomeForma), 1);
        EXPECT_EQ(tela.esquemaCores(), 4);
    }
    frmMain().ModoStandAlone = true;
    {
        TfrmVendas_Main tela(turno);
        EXPECT_EQ(tela.esquemaCores(), 99);
    }
    frmMain().ModoStandAlone = false;
}

// The customer-account mode turns the screen into a touch screen that keeps every control on
// an 800x600 and a 1024x768 screen; its command row and keypad act through the window.
TEST_F(FrmVendasMain, TheTouchScreenFitsBothScreensAndItsCellsAct) {
    std::unique_ptr<TfrmVendas_Main> aberta;
    ASSERT_NO_FATAL_FAILURE(abraComFuncionariosDemo(aberta));
    TfrmVendas_Main& tela = *aberta;
    tela.logica().ModoPREVenda = true;
    tela.atualize();
    ASSERT_NE(tela.menuTouch(), nullptr);
    QTableWidget* topo = tela.Touch_TopMenu();
    ASSERT_EQ(topo->columnCount(), 6);
    EXPECT_EQ(topo->item(0, 1)->text(), "Registrar\npedido");
    EXPECT_EQ(ControlesForaDeLayout(&tela).join("; "), QString());
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        const std::string caso = QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height()).toStdString();
        tela.showNormal();
        DimensioneJanela(&tela, tamanho);
        EXPECT_EQ(tela.size(), tamanho) << caso;
        EXPECT_EQ(ControlesForaDaJanela(&tela).join("; "), QString()) << caso;
        EXPECT_EQ(RotulosCortados(&tela).join("; "), QString()) << caso;
        for (int c = 0; c < topo->columnCount(); ++c)
            EXPECT_LE(topo->columnViewportPosition(c) + topo->columnWidth(c), topo->viewport()->width()) << caso << " cell " << c;
    }

    // Any cell logs the seller in first.
    operador_.conduza(TfrmVendas_VendedorID::Nome, [](QDialog& d) {
        IdentificacaoVendedor& v = static_cast<TfrmVendas_VendedorID&>(d).logica();
        v.digiteCodigo("2");
        v.CodigoEnter();
        v.digiteSenha("4321");
        v.SenhaEnter();
        return v.resultado();
    });
    QTest::mouseClick(topo->viewport(), Qt::LeftButton, {}, topo->visualItemRect(topo->item(0, 3)).center());
    EXPECT_TRUE(tela.menuTouch()->VendedorIdentificado);
    EXPECT_EQ(topo->item(0, 5)->text(), "LogOut\nGerente");
    // The keyboard cell opens the on-screen keyboard over the command row.
    QTest::mouseClick(topo->viewport(), Qt::LeftButton, {}, topo->visualItemRect(topo->item(0, 3)).center());
    ASSERT_NE(TfrmTeclado::instancia(), nullptr);
    EXPECT_EQ(TfrmTeclado::instancia()->parentWidget(), &tela);
    EXPECT_EQ(topo->item(0, 3)->text(), "Ocultar\nteclado");
    // Opaque over the screen: the gap before the row of A shows the keyboard, not the keypad behind it.
    const QPoint vao = TfrmTeclado::instancia()->pos() + QPoint(8, 120);
    EXPECT_EQ(tela.grab().toImage().pixelColor(vao), QColor(34, 58, 76));
    QTest::mouseClick(topo->viewport(), Qt::LeftButton, {}, topo->visualItemRect(topo->item(0, 3)).center());
    EXPECT_TRUE(!TfrmTeclado::instancia() || !TfrmTeclado::instancia()->isVisible());
    // The keypad types into the code field.
    for (const char* tecla : {"tecla7", "tecla8", "teclaX"}) {
        QWidget* w = tela.teclaTouch(QString::fromLatin1(tecla));
        ASSERT_NE(w, nullptr) << tecla;
        QTest::mouseClick(w, Qt::LeftButton);
    }
    EXPECT_EQ(tela.edicao(CampoVenda::Cod)->text(), "78*");
    const QString arquivo = QCoreApplication::applicationDirPath() + "/tela_vendas_touch.png";
    EXPECT_TRUE(tela.grab().save(arquivo)) << arquivo.toStdString();
}

// The NF-e register shows its notice under the items: the keyboard screen still fits a
// 1024x768 screen whole, as it does without the notice.
TEST_F(FrmVendasMain, TheNFeRegistersNoticeFitsA1024PixelScreen) {
    std::unique_ptr<TfrmVendas_Main> aberta;
    ASSERT_NO_FATAL_FAILURE(abraComFuncionariosDemo(aberta));
    TfrmVendas_Main& tela = *aberta;
    tela.logica().ModoNFe = true;
    tela.logica().AtiveModoNFe();
    tela.atualize();
    tela.showNormal();
    EXPECT_LE(tela.minimumSizeHint().width(), 1024);
    DimensioneJanela(&tela, QSize(1024, 768));
    EXPECT_EQ(tela.size(), QSize(1024, 768));
    EXPECT_EQ(ControlesForaDaJanela(&tela).join("; "), QString());
    tela.logica().ModoNFe = false;
    frmMain().PortaECF = 0;
}

// F1's key list shows every one of its lines on a 1024x768 screen: none is left below the room,
// where a keyboard cannot scroll to it.
TEST_F(FrmVendasMain, TheKeyListShowsAllItsLinesOnA1024PixelScreen) {
    std::unique_ptr<TfrmVendas_Main> aberta;
    ASSERT_NO_FATAL_FAILURE(abraComFuncionariosDemo(aberta));
    TfrmVendas_Main& tela = *aberta;
    tela.showNormal();
    DimensioneJanela(&tela, QSize(1024, 768));
    QTest::keyClick(&tela, Qt::Key_F1);
    DimensioneJanela(&tela, QSize(1024, 768));
    auto* ajuda = tela.findChild<QFrame*>(QString::fromLatin1(TfrmVendas_HELPComandos::NomeForma));
    ASSERT_NE(ajuda, nullptr);
    ASSERT_TRUE(ajuda->isVisible()) << "F1 shows the key list";
    auto* rolagem = ajuda->findChild<QScrollArea*>();
    ASSERT_NE(rolagem, nullptr);
    EXPECT_EQ(rolagem->verticalScrollBar()->maximum(), 0)
        << "the list needs " << rolagem->widget()->sizeHint().height() << " px in " << rolagem->viewport()->height();
    QTest::keyClick(&tela, Qt::Key_F1);
    DimensioneJanela(&tela, QSize(1024, 768));
    EXPECT_FALSE(ajuda->isVisible());
}

// The série D register marks the top bar with its banner beside the station's name and the long
// date: the screen still fits a 1024x768 and an 800x600 screen whole, every label read whole.
TEST_F(FrmVendasMain, TheSerieDRegisterFitsBothScreens) {
    std::unique_ptr<TfrmVendas_Main> aberta;
    ASSERT_NO_FATAL_FAILURE(abraComFuncionariosDemo(aberta));
    TfrmVendas_Main& tela = *aberta;
    const QString nome = frmMain().NomeFantasia;
    frmMain().NomeFantasia = QStringLiteral("POSTO DEMONSTRACAO");
    operador_.conduza(TfrmInfo_SistemaEmModoSerieD::NomeForma, [](QDialog&) { return 1; });
    tela.logica().ModoSerieD = true;
    tela.logica().AtiveModoSerieD();
    tela.atualize();
    tela.showNormal();
    for (const QSize tamanho : {QSize(1024, 768), QSize(800, 600)}) {
        const std::string caso = QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height()).toStdString();
        EXPECT_LE(tela.minimumSizeHint().width(), tamanho.width()) << caso;
        DimensioneJanela(&tela, tamanho);
        EXPECT_EQ(tela.size(), tamanho) << caso;
        EXPECT_EQ(ControlesForaDaJanela(&tela).join("; "), QString()) << caso;
        EXPECT_EQ(RotulosCortados(&tela).join("; "), QString()) << caso;
    }
    tela.logica().ModoSerieD = false;
    frmMain().PortaECF = 0;
    frmMain().NomeFantasia = nome;
}

// The status area's notice keeps its words whole: in a narrow area its font gets smaller until
// the longest word fits, never below the least size; a wide area keeps the full size.
TEST_F(FrmVendasMain, TheStatusNoticeShrinksItsFontToKeepEachWordWhole) {
    const struct {
        int largura;
        bool reduzida;
    } casos[] = {{150, true}, {600, false}};
    for (const auto& c : casos) {
        QLabel rotulo(QStringLiteral("SISTEMA EM MODO CONTINGÊNCIA REGISTRO DE NOTA FISCAL SÉRIE D"));
        rotulo.setWordWrap(true);
        QFont fonte = rotulo.font();
        fonte.setPointSize(20);
        fonte.setBold(true);
        rotulo.setFont(fonte);
        rotulo.resize(c.largura, 200);
        AjusteFonteAsPalavras(rotulo, 20, 12);
        const int pontos = rotulo.font().pointSize();
        EXPECT_EQ(pontos < 20, c.reduzida) << c.largura;
        EXPECT_GE(pontos, 12) << c.largura;
        if (pontos > 12)
            EXPECT_LE(QFontMetrics(rotulo.font()).horizontalAdvance(QStringLiteral("CONTINGÊNCIA")), c.largura) << c.largura;
        // Fitted once: the same text in the same room is not measured again; a font put back by
        // another hand, or a new text, is fitted again.
        const int medidas = MedidasFonteAsPalavras();
        AjusteFonteAsPalavras(rotulo, 20, 12);
        EXPECT_EQ(MedidasFonteAsPalavras(), medidas) << c.largura;
        rotulo.setFont(fonte);
        AjusteFonteAsPalavras(rotulo, 20, 12);
        EXPECT_EQ(rotulo.font().pointSize(), pontos) << c.largura;
        rotulo.setText(QStringLiteral("OK"));
        AjusteFonteAsPalavras(rotulo, 20, 12);
        EXPECT_EQ(rotulo.font().pointSize(), 20) << c.largura;
    }
}

// A pre-sale terminal's screen opens on the home page of buttons, and every new sale goes back
// to it from whatever page the last one ended on.
TEST_F(FrmVendasMain, EachPreSaleBeginsOnTheHomePageOfButtons) {
    std::unique_ptr<TfrmVendas_Main> preVenda;
    ASSERT_NO_FATAL_FAILURE(abraPreVendaFood(preVenda));
    TfrmVendas_Main& tela = *preVenda;
    ASSERT_NE(tela.menuTouch(), nullptr);
    const auto legenda = [&tela](int x, int y) { return tela.menuTouch()->Touch_Menu().value(qMakePair(x, y)).legenda; };
    EXPECT_EQ(tela.menuTouch()->Touch_Menu().size(), 9);
    EXPECT_EQ(legenda(0, 0), "COLA\n350ML");
    // Saved once the demo's page file has moved into the table (the move empties it first).
    BotaoTouch suco;
    suco.Funcao = CodigoDemo(20);
    suco.Descricao = QStringLiteral("SUCO");
    ASSERT_TRUE(PaginasTouch::SalveBotao(QStringLiteral("BEBIDAS"), RegistroCelulaTouch(suco)));
    tela.menuTouch()->CarreguePaginaTouch(QStringLiteral("BEBIDAS"));
    EXPECT_EQ(legenda(0, 0), "SUCO");
    tela.logica().PrepareNovaVenda();
    EXPECT_EQ(tela.menuTouch()->PaginaTouchAtual, "PRINCIPAL");
    EXPECT_EQ(legenda(0, 0), "COLA\n350ML");
}

// The button grid writes in white bold Arial of 12 points, and every label of the demo's touch
// pages reads whole on its 80-pixel button, each line within the button's width.
TEST_F(FrmVendasMain, TheDemosButtonLabelsReadWholeInTheGridsFont) {
    std::unique_ptr<TfrmVendas_Main> preVenda;
    ASSERT_NO_FATAL_FAILURE(abraPreVendaFood(preVenda));
    TfrmVendas_Main& tela = *preVenda;
    auto* grade = tela.findChild<QTableWidget*>(QStringLiteral("Touch_Menu"));
    ASSERT_NE(grade, nullptr);
    const QFont fonte = grade->font();
    EXPECT_EQ(fonte.family(), "Arial");
    EXPECT_TRUE(fonte.bold());
    EXPECT_EQ(fonte.pointSize(), 12);
    const QFontMetrics medida(fonte);
    // The cell's text margins on both sides.
    const int margens = 2 * (grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1);
    for (const char* pagina : {"PRINCIPAL", "BEBIDAS", "LANCHES"}) {
        tela.menuTouch()->CarreguePaginaTouch(QString::fromLatin1(pagina));
        int botoes = 0;
        for (int r = 0; r < grade->rowCount(); r += 2)
            for (int c = 0; c < grade->columnCount(); c += 2) {
                const QTableWidgetItem* item = grade->item(r, c);
                if (!item || item->text().isEmpty()) continue;
                ++botoes;
                const QStringList linhas = item->text().split(u'\n');
                EXPECT_LE(linhas.size() * medida.lineSpacing(), grade->rowHeight(r)) << pagina << " " << item->text().toStdString();
                for (const QString& linha : linhas)
                    EXPECT_LE(medida.horizontalAdvance(linha), grade->columnWidth(c) - margens)
                        << pagina << " " << linha.toStdString();
            }
        EXPECT_GE(botoes, 7) << pagina;
    }
}

// The button grid of the demo's touch pages through the pointer: a product button sells its
// product, a gap does nothing, a page button opens its page from the grid's left edge, and the
// page's way back brings the home page again.
TEST_F(FrmVendasMain, TheButtonGridSellsAndOpensPagesUnderThePointer) {
    std::unique_ptr<TfrmVendas_Main> preVenda;
    ASSERT_NO_FATAL_FAILURE(abraPreVendaFood(preVenda));
    TfrmVendas_Main& tela = *preVenda;
    tela.showNormal();
    DimensioneJanela(&tela, QSize(800, 600));
    auto* grade = tela.findChild<QTableWidget*>(QStringLiteral("Touch_Menu"));
    ASSERT_NE(grade, nullptr);
    const auto toque = [grade](int x, int y) {
        const QRect r(grade->columnViewportPosition(x), grade->rowViewportPosition(y), grade->columnWidth(x), grade->rowHeight(y));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
    };
    ASSERT_NE(grade->item(0, 0), nullptr);
    EXPECT_EQ(grade->item(0, 0)->text(), "COLA\n350ML");
    EXPECT_EQ(grade->item(0, 0)->background().color(), CorBotaoTouch(QStringLiteral("clNavy")));
    toque(0, 0);
    ASSERT_EQ(tela.logica().lista().ReturnLinhaUltimoItem(), 1);
    EXPECT_TRUE(tela.logica().lista().celula(ColunaLista::DescricaoProduto, 1).contains("REFRIGERANTE COLA 350ML"));
    toque(1, 0);
    toque(0, 1);
    EXPECT_EQ(tela.logica().lista().ReturnLinhaUltimoItem(), 1) << "gaps are no buttons";
    EXPECT_EQ(grade->item(4, 0)->text(), "MAIS\nBEBIDAS");
    toque(0, 4);
    EXPECT_EQ(tela.menuTouch()->PaginaTouchAtual, "BEBIDAS");
    EXPECT_EQ(grade->item(0, 0)->text(), "COLA\n600ML");
    toque(2, 0);
    ASSERT_EQ(tela.logica().lista().ReturnLinhaUltimoItem(), 2);
    EXPECT_TRUE(tela.logica().lista().celula(ColunaLista::DescricaoProduto, 2).contains("REFRIGERANTE GUARANA 350ML"));
    // Scrolled away, the way back still starts the home page at the left edge.
    QScrollBar* rolagem = tela.findChild<QScrollBar*>(QStringLiteral("Touch_Scroll"));
    ASSERT_NE(rolagem, nullptr);
    ASSERT_GT(rolagem->maximum(), 0) << "the grid is wider than its place";
    const QString voltar = grade->item(4, 0)->data(Qt::UserRole).toString();
    rolagem->setValue(rolagem->maximum());
    EXPECT_EQ(grade->horizontalScrollBar()->value(), rolagem->maximum());
    tela.menuTouch()->Touch_MenuMouseDown(voltar);
    EXPECT_EQ(tela.menuTouch()->PaginaTouchAtual, "PRINCIPAL");
    EXPECT_EQ(rolagem->value(), 0);
    EXPECT_EQ(grade->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grade->item(0, 0)->text(), "COLA\n350ML");

    // In the shortcut-editing mode a right click on a gap opens nothing; on a page button it opens
    // the button's definition, whose type stays locked.
    tela.menuTouch()->EditandoAtalhos = true;
    QTest::mouseClick(grade->viewport(), Qt::RightButton, {},
                      QRect(grade->columnViewportPosition(1), grade->rowViewportPosition(4), grade->columnWidth(1),
                            grade->rowHeight(4)).center());
    operador_.conduza(TfrmTouch_DefinicaoBotao::Nome, [](QDialog& d) {
        DefinicaoBotaoTouch& l = static_cast<TfrmTouch_DefinicaoBotao&>(d).logica();
        EXPECT_EQ(l.titulo(), "   Definição de conteúdo de célula - Página PRINCIPAL");
        EXPECT_TRUE(l.tipoTravado());
        auto* tipo = d.findChild<QComboBox*>(QStringLiteral("Tipo"));
        EXPECT_TRUE(tipo && !tipo->isEnabled());
        l.TipoChange(BotaoProduto);
        EXPECT_EQ(l.tipo(), BotaoPagina);
        EXPECT_EQ(l.pagina(), "BEBIDAS");
        EXPECT_EQ(l.texto(), "MAIS|BEBIDAS");
        EXPECT_FALSE(l.paginas().contains("PRINCIPAL")) << "the page on screen is not offered";
        l.Cancele();
        return l.resultado();
    });
    QTest::mouseClick(grade->viewport(), Qt::RightButton, {},
                      QRect(grade->columnViewportPosition(0), grade->rowViewportPosition(4), grade->columnWidth(0),
                            grade->rowHeight(4)).center());
    EXPECT_EQ(operador_.formas().count(TfrmTouch_DefinicaoBotao::Nome), 1);
}

// The bottom bar names the shift by its whole key, padded to six digits, never cut.
TEST(FrmVendasMainCaixa, TheShiftIsShownByItsWholeKey) {
    const struct {
        int32_t chave;
        const char* texto;
    } casos[] = {{15, "000015 - PISTA"}, {2000002, "2000002 - PISTA"}, {0, ""}};
    for (const auto& caso : casos) {
        TelaVendas tela;
        TurnoVenda turno;
        turno.Chave = caso.chave;
        turno.DescricaoCaixa = QStringLiteral("PISTA");
        tela.definaTurno(turno);
        EXPECT_EQ(tela.PDV_Caixa(), QString::fromLatin1(caso.texto));
    }
}

// The electronic-document status panel: hidden outside the document modes; in NFC-e mode it
// shows what the link worked out from the spooler's row, on-line or in contingency with the
// documents waiting, and the SAT's page in SAT mode; the link's refresh reaches the screen.
TEST_F(FrmVendasMain, TheDocumentStatusPanelShowsTheSpoolersState) {
    TurnoVenda turno;
    turno.Chave = abraTurno();
    ASSERT_GT(turno.Chave, 0);
    {
        TfrmVendas_Main tela(turno);
        EXPECT_TRUE(tela.pnDFeStatus()->isHidden()) << "no panel on a fiscal-printer till";
    }

    EstadoMain& e = frmMain();
    e.ModoDFeAtivo = true;
    e.TipoDFe = 2;
    TfrmVendas_Main tela(turno);
    tela.show();
    EXPECT_FALSE(tela.pnDFeStatus()->isHidden());
    const auto rotulo = [&tela](const char* nome) { return tela.rotuloDFe(QLatin1String(nome))->text(); };

    StatusSpoolerDFe s;
    s.spooler = QStringLiteral("SATDEMO");
    s.serieNFCe = QStringLiteral("1");
    s.tipoAmbiente = 1;
    // The link's refresh, through the hook the program installs, reaches this screen.
    instalePainelVendasDFe([&tela](const PainelDFe& p) { tela.MostrePainelDFe(p); });
    AtualizePainelDFe(s);
    EXPECT_EQ(rotulo("pnNFCe_Status_Spooler"), "SATDEMO");
    EXPECT_EQ(rotulo("pnNFCe_Status_Serie"), "1");
    EXPECT_EQ(rotulo("pnNFCe_Status_Ambiente"), QString::fromUtf8("TESTE/HOMOLOGAÇÃO"));
    EXPECT_EQ(rotulo("pnNFCe_Modo"), "ON-LINE");
    EXPECT_EQ(tela.pnDFeStatus()->height(), 67);
    EXPECT_TRUE(tela.findChild<QFrame*>("pnNFCe_Contingencia")->isHidden());
    {
        // The link refreshes the panel on every pass: an unchanged state repolishes nothing.
        SondaEstilos sonda(&tela);
        AtualizePainelDFe(s);
        AtualizePainelDFe(s);
        EXPECT_EQ(sonda.repetidas, QStringList());
    }

    s.tipoEmissao = 9;
    s.notasContingencia = 3;
    s.notasTimeOut = 2;
    s.justificativa = QStringLiteral("SEM RESPOSTA DA SEFAZ");
    AtualizePainelDFe(s);
    EXPECT_EQ(rotulo("pnNFCe_Modo"), QString::fromUtf8("CONTINGÊNCIA"));
    EXPECT_EQ(rotulo("pnNFCe_Motivo_Contingencia"), "SEM RESPOSTA DA SEFAZ");
    EXPECT_EQ(rotulo("pnNFCe_Contingencia_QdeNotas"), "5");
    EXPECT_FALSE(tela.findChild<QFrame*>("pnNFCe_Contingencia")->isHidden());
    EXPECT_EQ(tela.pnDFeStatus()->height(), 115);

    e.TipoDFe = 1;
    s.comValoresSAT = true;
    s.cuponsSATPendentes = 0;
    s.codigoEstadoSAT = 0;
    s.mensagemEstadoSAT = QStringLiteral("DESBLOQUEADO");
    AtualizePainelDFe(s);
    EXPECT_EQ(rotulo("pnDFe_Status_SATSpooler"), "SATDEMO");
    EXPECT_EQ(rotulo("pnDFe_Status_SATStatus"), "(COD 0) DESBLOQUEADO");
    EXPECT_TRUE(tela.findChild<QFrame*>("pnNFCe_Contingencia")->isHidden());

    instalePainelVendasDFe(nullptr);
    e.ModoDFeAtivo = false;
    e.TipoDFe = 0;
}

// The links' notices: the data update on the top bar, the wait on the file-based server over the
// fields, each gone when its request ends.
TEST_F(FrmVendasMain, TheLinksNoticesShowWhileTheirRequestRuns) {
    TurnoVenda turno;
    turno.Chave = abraTurno();
    ASSERT_GT(turno.Chave, 0);
    TfrmVendas_Main tela(turno);
    tela.show();
    EXPECT_TRUE(tela.avisoAtualizacao()->isHidden());
    tela.MostreAvisoAtualizacao(true);
    EXPECT_FALSE(tela.avisoAtualizacao()->isHidden());
    EXPECT_EQ(tela.avisoAtualizacao()->text().trimmed(), "Atualizando dados...");
    tela.MostreAvisoAtualizacao(false);
    EXPECT_TRUE(tela.avisoAtualizacao()->isHidden());

    EXPECT_TRUE(tela.esperaServidor()->isHidden());
    tela.MostreEsperaServidor(true, QStringLiteral("LOCAL DO SERVIDOR: /srv/BDE/REQ/"));
    EXPECT_FALSE(tela.esperaServidor()->isHidden());
    EXPECT_EQ(tela.esperaServidor()->text(), "LOCAL DO SERVIDOR: /srv/BDE/REQ/");
    tela.MostreEsperaServidor(false, {});
    EXPECT_TRUE(tela.esperaServidor()->isHidden());
}

// A pre-sale till whose back office asks for them opens the account's settings on the item key
// of an account still empty, and not for the items after; with the option off, never.
TEST_F(FrmVendasMain, TheAccountSettingsOpenBeforeTheFirstItemOfAnAccount) {
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina.isEmpty() && p.banco == BancoEsquema::Servidor && (p.numero == 11 || p.numero == 13))
            ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    sqlServidor({QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, IDENTIFICACAO, STATUS, DAV_DESTINO, CHECKSUM, "
                                "VALOR_TOTAL, VENDEDOR, DATAHORA_ABERTURA, FOOD_QDE_PESSOAS, INDEXFIELD_CUPOM, BLOQUEADO_PDV) "
                                "values (70, '0', '12', 0, 0, 0, 0, 0, 0, 2, 0, 0)")});
    opcoesGeraisFood().DefinicoesContaNaAberturaMesa = true;
    frmMain().ModoPV = true;
    const int32_t turno = abraTurno();
    {
        std::unique_ptr<TfrmVendas_Main> preVenda;
        ASSERT_NO_FATAL_FAILURE(abraPreVenda(preVenda, turno));
        TfrmVendas_Main& tela = *preVenda;
        ASSERT_NE(tela.menuTouch(), nullptr);
        tela.menuTouch()->pnDAV_Numero = 70;
        tela.menuTouch()->pnDAV_ID = QStringLiteral("12");
        int aberturas = 0;
        operador_.conduza(TfrmPV_DefinicoesContaClienteSelecionada::Nome, [&aberturas](QDialog& d) {
            DefinicoesConta& c = static_cast<TfrmPV_DefinicoesContaClienteSelecionada&>(d).logica();
            EXPECT_EQ(c.numero(), "12");
            EXPECT_TRUE(c.conferencia().isEmpty());
            c.mais();
            c.Salve();
            ++aberturas;
            return 1;
        });
        TelaVendas& logica = tela.logica();
        logica.digite(CodigoDemo(1));
        logica.Enter();
        logica.pressione(Qt::Key_F4);
        EXPECT_EQ(aberturas, 1);
        EXPECT_EQ(logica.lista().celula(ColunaLista::Numero, 1), "001") << "the item is registered after the settings";
        EXPECT_EQ(linhasServidor("select FOOD_QDE_PESSOAS from DOCAUX_MAIN where INDEXFIELD = 70"), QStringList{"3"});
        // The next items go straight in, by F4 or by Enter.
        logica.digite(CodigoDemo(1));
        logica.Enter();
        logica.pressione(Qt::Key_F4);
        logica.digite(CodigoDemo(2));
        logica.Enter();
        logica.Enter();
        EXPECT_EQ(aberturas, 1);
        EXPECT_EQ(logica.lista().celula(ColunaLista::Numero, 3), "003");
    }
    {
        // The option off: a new account's first item asks nothing.
        opcoesGeraisFood().DefinicoesContaNaAberturaMesa = false;
        std::unique_ptr<TfrmVendas_Main> preVenda;
        ASSERT_NO_FATAL_FAILURE(abraPreVenda(preVenda, turno));
        TfrmVendas_Main& tela = *preVenda;
        tela.menuTouch()->pnDAV_Numero = 70;
        tela.logica().digite(CodigoDemo(1));
        tela.logica().Enter();
        tela.logica().pressione(Qt::Key_F4);
        EXPECT_EQ(tela.logica().lista().celula(ColunaLista::Numero, 1), "001");
    }
    frmMain().ModoPV = false;
}

// The coupons left to the handheld terminals wait in a panel under the sales list: on a 1024x768
// and a 1280x1024 screen it lies whole inside the window, over the list's place (never over the
// subtotal), every waiting row readable, at rest and grown while its list has the focus.
TEST_F(FrmVendasMain, TheTerminalsWaitingPanelIsWholeOnBothScreens) {
    for (const Passo& p : TBDVersion::Passos()) {
        bool nossa = false;
        for (const ItemPasso& i : p.itens)
            if (i.tabela && i.tabela->def && i.tabela->def->nome == QLatin1String("VERUZID_PGCF_PEND")) nossa = true;
        if (nossa && p.banco == BancoEsquema::Servidor) ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    }
    estacao.escrevaOpcoes("DATA/WC6169779.PEMU", "VERUZID_PGTOCUPOM_DEBITO=901\r\nVERUZID_PGTOCUPOM_CREDITO=902\r\n");
    TurnoVenda turno;
    turno.Chave = abraTurno();
    ASSERT_GT(turno.Chave, 0);
    // Six waiting coupons of the shift: six rows and the totals row.
    for (int k = 1; k <= 6; ++k) {
        sqlServidor({QStringLiteral("INSERT INTO CUPOM_MAIN (INDEXFIELD, DATA, HORA, COD_CAIXA, NUMERO_COO, TOTAL, CANCELADO, "
                                    "CLIENTE_COD, CLIENTE_CODPEMU) VALUES (%1, %2, 630, %3, %4, 30, 'F', 0, 0)")
                         .arg(700 + k).arg(DataToDiaSerial(QStringLiteral("15/03/2024"))).arg(turno.Chave).arg(40 + k),
                     QStringLiteral("INSERT INTO CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, "
                                    "DATA_DEPOSITO, VALOR) VALUES (%1, 1, 21, %2, 0, 30)")
                         .arg(700 + k).arg(k % 2 ? 901 : 902),
                     QStringLiteral("INSERT INTO VERUZID_PGCF_PEND (INDEXFIELD, COD_CAIXA) VALUES (%1, %2)").arg(700 + k).arg(turno.Chave)});
    }
    TfrmVendas_Main tela(turno);
    ASSERT_EQ(tela.logica().FormShow(), ResultadoAbertura::Pronta);
    FrmPendentesPOS* painel = tela.paineis().pendentesPOS();
    ASSERT_NE(painel, nullptr);
    for (const QSize tamanho : {QSize(1024, 768), QSize(1280, 1024)}) {
        const std::string caso = QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height()).toStdString();
        tela.showNormal();
        DimensioneJanela(&tela, tamanho);
        const QRect lista(tela.grade()->mapTo(&tela, QPoint(0, 0)), tela.grade()->size());
        painel->AtualizePainelCuponsPendentesPOS();
        QApplication::processEvents();
        ASSERT_TRUE(painel->isVisible()) << caso;
        ASSERT_EQ(painel->lista()->rowCount(), 7) << caso;
        for (const bool expandido : {false, true}) {
            const std::string estado = caso + (expandido ? " grown" : " at rest");
            if (expandido) {
                QEvent entrada(QEvent::FocusIn);
                QCoreApplication::sendEvent(painel->lista(), &entrada);
            }
            QApplication::processEvents();
            EXPECT_EQ(tela.size(), tamanho) << estado;
            const QRect area(painel->mapTo(&tela, QPoint(0, 0)), painel->size());
            EXPECT_TRUE(tela.rect().contains(area)) << estado;
            // In the list's column, over the list's place: the screen keeps where it lies.
            EXPECT_EQ(area.left(), lista.left()) << estado;
            EXPECT_EQ(area.width(), lista.width()) << estado;
            EXPECT_EQ(area.top(), tela.topoPainelPOS()) << estado;
            EXPECT_EQ(area.height(), tela.alturaPainelPOS()) << estado;
            // The grid above it, whole.
            EXPECT_LE(tela.grade()->mapTo(&tela, QPoint(0, tela.grade()->height())).y() + 2, area.top()) << estado;
            EXPECT_GE(area.top(), lista.top()) << estado;
            const QRect subTotal(tela.rotuloSubTotal()->parentWidget()->mapTo(&tela, QPoint(0, 0)),
                                 tela.rotuloSubTotal()->parentWidget()->size());
            EXPECT_FALSE(area.intersects(subTotal)) << estado;
            // Every row whole in the panel's list.
            QTableWidget* linhas = painel->lista();
            for (int l = 0; l < linhas->rowCount(); ++l)
                EXPECT_LE(linhas->rowViewportPosition(l) + linhas->rowHeight(l), linhas->viewport()->height())
                    << estado << " row " << l;
            EXPECT_EQ(ControlesForaDaJanela(&tela).join("; "), QString()) << estado;
        }
        QEvent saida(QEvent::FocusOut);
        QCoreApplication::sendEvent(painel->lista(), &saida);
        QApplication::processEvents();
        const QString arquivo = QCoreApplication::applicationDirPath() + "/tela_vendas_pos_" +
                                QString::number(tamanho.height()) + ".png";
        EXPECT_TRUE(tela.grab().save(arquivo)) << arquivo.toStdString();
    }
}

// "+" on an item that may not take characteristics tells why and opens no pick list: outside food
// mode, a cancelled item, an item that is no shop product, and an account item in production or
// already produced.
TEST_F(FrmVendasMain, ThePlusKeyRefusesTheItemsThatTakeNoCharacteristics) {
    for (const Passo& p : TBDVersion::Passos())
        if (p.banco == BancoEsquema::Servidor &&
            ((p.rotina.isEmpty() && (p.numero == 11 || p.numero == 13)) || p.rotina == "AtualizeTabelaFoodProdutosCaracteristicas"))
            ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    RegProduto servico;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(TextoToValor(CodigoDemo(2)), servico));
    servico.grave<"TIPO">(TipoProduto::Servico);
    ASSERT_EQ(SaveProdutoComIndices(servico), 0);
    QStringList sql{QStringLiteral("delete from FOOD_PRODUTOS_CARACTERISTICAS")};
    for (const QString& codigo : {CodigoDemo(1), CodigoDemo(2)})
        sql << QStringLiteral("insert into FOOD_PRODUTOS_CARACTERISTICAS (DESCRICAO, CODIGO_BARRAS, CARACTERISTICAS_MAIN_ID) "
                              "values ('SEM GELO', ") + codigo + QStringLiteral(", 1)");
    // The account's items 1 to 3 in production, produced and waiting; item 4 is canceled at the till.
    for (const auto& [item, status] : {std::pair{1, 1}, {2, 2}, {3, 9}, {5, 0}})
        sql << QStringLiteral("insert into DOCAUX_ITENS (INDEXFIELD, NUMERO_ITEM, STATUS_ITEM, CODIGO_BARRAS, PRECO_UNITARIO, "
                              "QUANTIDADE, VALOR_ITEM, CODIGO_ABASTECIMENTO, ENCERRANTE_FINAL, CHECKSUM, STATUS_PRODUCAO, ID_PEDIDO_PRODUTO) "
                              "values (70, %1, '0', %2, 1, 1, 1, 0, 0, 0, %3, %1)").arg(item).arg(CodigoDemo(1)).arg(status);
    sqlServidor(sql);
    opcoesGeraisFood().DefinicoesContaNaAberturaMesa = false;
    // The account 70 loaded on a pre-sale terminal.
    frmMain().ModoPV = true;
    std::unique_ptr<TfrmVendas_Main> preVenda;
    ASSERT_NO_FATAL_FAILURE(abraPreVenda(preVenda));
    TfrmVendas_Main& tela = *preVenda;
    ASSERT_NE(tela.menuTouch(), nullptr);
    tela.menuTouch()->pnDAV_Numero = 70;
    TelaVendas& logica = tela.logica();
    for (const QString& codigo : {CodigoDemo(1), CodigoDemo(1), CodigoDemo(1), CodigoDemo(1), CodigoDemo(2), CodigoDemo(1)}) {
        logica.digite(codigo);
        logica.Enter();
        logica.Enter();
    }
    ASSERT_EQ(logica.lista().ReturnLinhaUltimoItem(), 6);
    ASSERT_TRUE(logica.CanceleItem(4, true));
    const QString producao = QStringLiteral(
        "O item selecionado está em produção ou já foi produzido. Inclusão de caracteristicas NÃO permitida.");
    const struct {
        int linha;
        bool food;
        QString aviso;
    } casos[] = {
        {6, false, QStringLiteral("Funcionalidade de característica para produção do ITEM inativa! Entre em contato com a Pemu "
                                  "Sistemas para maiores informações sobre o módulo de food-service.")},
        {4, true, QStringLiteral("Este item já foi cancelado - associação de característica NÃO permitida!")},
        {5, true, QStringLiteral("Este tipo de produto NÃO permite definição de características para produção!")},
        {1, true, producao},
        {2, true, producao},
        {3, true, producao},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.linha);
        frmMain().ModoFood = caso.food;
        QString aviso;
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [&aviso](QDialog& d) {
            aviso = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
        logica.ListaClick(caso.linha);
        logica.focalize(CampoVenda::Lista);
        logica.pressione(Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
        EXPECT_EQ(aviso, caso.aviso) << "told, and no pick list opened";
        EXPECT_EQ(logica.lista().celula(ColunaLista::Caracteristicas, caso.linha), QString());
    }
    // The account's waiting item takes its characteristics.
    int listas = 0;
    operador_.conduza(TfrmProdutos_CaracteristicasProducao_DropList::Nome, [&listas](QDialog&) {
        ++listas;
        return 0;
    });
    frmMain().ModoFood = true;
    logica.ListaClick(6);
    logica.focalize(CampoVenda::Lista);
    logica.pressione(Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    EXPECT_EQ(listas, 1);
    frmMain().ModoFood = false;
    frmMain().ModoPV = false;
}
