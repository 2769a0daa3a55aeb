// The "Fichas de Consumo" panel beside the sales grid: Ctrl+H lists the open Habilis quotes, the
// operator searches them, refreshes them with F5, sells one with Enter or by typing its card in the
// code field, and the panel's window shows what the list holds.
#include "sales/venda_teste.h"

#include "data/registros_teste.h"
#include "partners/orcamentos/orcamentos_habilis.h"
#include "sales/frmvendas_main.h"
#include "sales/frmvendas_orcamento_habilis.h"
#include "sales/frmvendas_paineis.h"
#include "sales/servicos_vendas.h"
#include "sales/lista_itens.h"
#include "sales/lista_orcamentos_habilis.h"
#include "support/sonda_estilos.h"
#include "support/tabelas_habilis_teste.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

class ListaOrcamentosHabilisTest : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        sqlServidor({TabelaOrcamentosHabilis(),
                     TabelaProdutosOrcamentoHabilis()});
        frmMain().IntegracaoHabilis = true;
        if (comTela_) abraTela();
    }
    void TearDown() override {
        frmMain().IntegracaoHabilis = false;
        VendaTeste::TearDown();
    }
    // A quote of one shop product (index 5, 3,50 each) as the Habilis system writes it.
    void orcamento(int grid, const QString& cartao, const char* quantidade = "1", int bloqueado = 0) {
        sqlServidor({QStringLiteral("INSERT INTO HABILIS_ORCAMENTO (GRID, DATA, HORA, PLACA, STATUS, CARTAO, BLOQUEADO_PDV) "
                                    "VALUES (%1, 0, 0, '', 'A', '%2', %3)")
                         .arg(grid)
                         .arg(cartao)
                         .arg(bloqueado),
                     QStringLiteral("INSERT INTO HABILIS_ORCAMENTO_PRODUTO (GRID, ORCAMENTO, PRODUTO, QUANTIDADE, PRECO_UNIT, "
                                    "VALOR) VALUES (%1, %2, 5, %3, 3.5, %3 * 3.5)")
                         .arg(grid * 100 + 1)
                         .arg(grid)
                         .arg(QLatin1String(quantidade))});
    }
    QString bloqueio(int grid) {
        return ValorNoBanco(pastaServidor() + "PEMUPDV_SERVER.FDB",
                            QStringLiteral("select BLOQUEADO_PDV from HABILIS_ORCAMENTO where GRID = %1").arg(grid));
    }
    ListaOrcamentosHabilis& lista() { return tela().orcamentosHabilis(); }
    QStringList cartoes() {
        QStringList r;
        for (int i = 0; i < lista().linhas(); ++i) r << lista().celulas(i)[0];
        return r;
    }
    void ctrlH() { tela().pressione(Qt::Key_H, Qt::ControlModifier); }
    void tecleNaLista(int tecla, const QString& texto = {}) { tela().pressione(tecla, Qt::NoModifier, texto); }
    bool comTela_ = true;  // false: the test opens the sales window itself
};

// The sales window itself, with a fuelings area of a nozzles' panel over a fuelings list.
class PainelOrcamentosNaJanela : public ListaOrcamentosHabilisTest {
protected:
    PainelOrcamentosNaJanela() { comTela_ = false; }
    void SetUp() override {
        ListaOrcamentosHabilisTest::SetUp();
        area_ = servicosVendas().AreaAbastecimentos;
        servicosVendas().AreaAbastecimentos = [](QWidget* pai) -> QWidget* {
            auto* area = new QWidget(pai);
            auto* l = new QVBoxLayout(area);
            auto* bicos = new QWidget(area);
            bicos->setObjectName(QStringLiteral("TfrmVendas_ListaVisualBicos"));
            bicos->setMinimumHeight(130);
            auto* lista = new QWidget(area);
            lista->setObjectName(QStringLiteral("TfrmVendas_ListaVisualAbastecimentos"));
            l->addWidget(bicos);
            l->addWidget(lista, 1);
            return area;
        };
    }
    void TearDown() override {
        servicosVendas().AreaAbastecimentos = area_;
        ListaOrcamentosHabilisTest::TearDown();
    }
    static QRect naJanela(QWidget& janela, QWidget* w) { return {w->mapTo(&janela, QPoint(0, 0)), w->size()}; }

    std::function<QWidget*(QWidget*)> area_;
};

}  // namespace

TEST_F(ListaOrcamentosHabilisTest, SemOrcamentoAbertoAListaAvisaEFecha) {
    espereMensagem(QStringLiteral("Não existem orçamentos em aberto."));
    ctrlH();
    EXPECT_FALSE(lista().existe);
    EXPECT_FALSE(tela().ListaOrcamentosVisivel());
}

// Ctrl+H opens the panel on the grid with the last quote current; Ctrl+H again or Esc closes it,
// and the quote-list mode goes with it.
TEST_F(ListaOrcamentosHabilisTest, CtrlHAlternaOPainelEOModoOrcamento) {
    orcamento(1, "AB1");
    orcamento(2, "XY2", "2");
    ctrlH();
    ASSERT_TRUE(lista().existe);
    EXPECT_TRUE(tela().ModoOrcamento);
    EXPECT_TRUE(lista().gradeFocada);
    EXPECT_EQ(lista().celulas(0), (QStringList{"AB1", "3,50", "1"}));
    EXPECT_EQ(lista().celulas(1), (QStringList{"XY2", "7,00", "2"}));
    EXPECT_EQ(lista().linhaAtual, 1);
    ctrlH();
    EXPECT_FALSE(lista().existe);
    EXPECT_FALSE(tela().ModoOrcamento);
    ctrlH();
    tecleNaLista(Qt::Key_Escape);
    EXPECT_FALSE(lista().existe);
    EXPECT_FALSE(tela().ModoOrcamento);
}

// A letter or digit on the grid opens the search box; Enter finds the exact card only, Esc closes
// the search box and then the list.
TEST_F(ListaOrcamentosHabilisTest, ABuscaAchaSoOCartaoExato) {
    orcamento(1, "AB1");
    orcamento(2, "XY2");
    orcamento(3, "QW3");
    ctrlH();
    const struct {
        const char* digitado;
        int linha;  // current row after Enter
    } casos[] = {{"QW3", 2}, {"XY", 2}, {"ab1", 2}, {"AB1", 0}, {"XY2", 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        const QString texto = QString::fromLatin1(c.digitado);
        tecleNaLista(Qt::Key_A, texto.left(1));
        ASSERT_TRUE(lista().buscaVisivel);
        EXPECT_FALSE(lista().gradeFocada);
        for (QChar ch : texto.mid(1)) tecleNaLista(Qt::Key_A, QString(ch));
        EXPECT_EQ(lista().busca, texto);
        tecleNaLista(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_FALSE(lista().buscaVisivel);
        EXPECT_TRUE(lista().gradeFocada);
        EXPECT_EQ(lista().linhaAtual, c.linha);
    }
    tecleNaLista(Qt::Key_1, QStringLiteral("1"));
    tecleNaLista(Qt::Key_Escape);
    EXPECT_FALSE(lista().buscaVisivel);
    EXPECT_TRUE(lista().existe);
    tecleNaLista(Qt::Key_Escape);
    EXPECT_FALSE(lista().existe);
}

// F5 reads the quotes again even with the operator on the grid, and with no document open frees
// the quotes this till held and never sold.
TEST_F(ListaOrcamentosHabilisTest, F5LeDeNovoELiberaOsBloqueiosDesteCaixa) {
    orcamento(1, "AB1");
    ctrlH();
    ASSERT_TRUE(lista().gradeFocada);
    orcamento(2, "XY2", "1", frmMain().NumeroPDV);
    orcamento(3, "QW3", "1", frmMain().NumeroPDV + 1);
    EXPECT_EQ(cartoes(), QStringList{"AB1"});
    tecleNaLista(Qt::Key_F5);
    EXPECT_EQ(cartoes(), (QStringList{"AB1", "XY2", "QW3"}));
    EXPECT_EQ(lista().linhaAtual, 2);
    EXPECT_EQ(bloqueio(2), "0");
    EXPECT_EQ(bloqueio(3), QString::number(frmMain().NumeroPDV + 1)) << "another till's hold stays";
    EXPECT_TRUE(lista().atualizacaoHabilitada);
}

// Enter on the grid confirms and rings the quote up; the wait text shows while its items go in.
TEST_F(ListaOrcamentosHabilisTest, EnterVendeOOrcamentoComOAvisoDeEspera) {
    orcamento(1, "AB1", "2");
    ctrlH();
    QStringList esperas;
    const auto antes = lista().aoMudar;
    lista().aoMudar = [&] {
        if (lista().esperaVisivel) esperas << lista().espera;
        antes();
    };
    espereDialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("CONFIRMA A VENDA DO ORÇAMENTO SELECIONADO?\r\r\rAB1"), mrYes);
    tecleNaLista(Qt::Key_Return, QStringLiteral("\r"));
    lista().aoMudar = antes;
    ASSERT_EQ(tela().lista().ReturnLinhaUltimoItem(), 1);
    EXPECT_EQ(tela().lista().celula(ColunaLista::Pedido, 1), "1");
    EXPECT_EQ(tela().lista().celula(ColunaLista::Quantidade, 1), "2,000");
    ASSERT_FALSE(esperas.isEmpty());
    EXPECT_EQ(esperas.first(), QStringLiteral("Aguarde enquanto os ítens são registrados no cupom fiscal..."));
    EXPECT_FALSE(lista().esperaVisivel);
    EXPECT_FALSE(tela().VendendoOrcamento);
    EXPECT_TRUE(tela().ModoOrcamento);
    EXPECT_EQ(bloqueio(1), QString::number(frmMain().NumeroPDV));
}

// The card typed in the code field, in any case, sells its quote; the operator may still say no.
TEST_F(ListaOrcamentosHabilisTest, OCartaoDigitadoNoCodigoVendeSeuOrcamento) {
    orcamento(1, "AB1");
    orcamento(2, "XY2");
    ctrlH();
    lista().gradeFocada = false;
    espereDialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("CONFIRMA A VENDA DO ORÇAMENTO SELECIONADO?\r\r\rAB1"), mrNo);
    digite(QStringLiteral("ab1"));
    Enter();
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 0);
    EXPECT_TRUE(tela().texto(CampoVenda::Cod).isEmpty());
    espereDialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("CONFIRMA A VENDA DO ORÇAMENTO SELECIONADO?\r\r\rXY2"), mrYes);
    digite(QStringLiteral("xy2"));
    Enter();
    ASSERT_EQ(tela().lista().ReturnLinhaUltimoItem(), 1);
    EXPECT_EQ(tela().lista().celula(ColunaLista::Pedido, 1), "2");
}

// The panel's window draws the list: card, total and quote per row, the hint, the search box and
// the wait text.
TEST_F(ListaOrcamentosHabilisTest, AJanelaMostraALista) {
    orcamento(1, "AB1");
    orcamento(2, "XY2", "1000");
    ctrlH();
    TfrmVendas_Orcamento_HABILIS janela(lista(), QColor(0, 48, 84), nullptr);
    janela.resize(300, 400);
    janela.atualize();
    QTableWidget* g = janela.bLista();
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), QStringLiteral("Valor Total R$"));
    EXPECT_EQ(g->item(1, 0)->text(), "XY2");
    EXPECT_EQ(g->item(1, 1)->text(), "3.500,00");
    EXPECT_EQ(g->item(1, 2)->text(), "2");
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_FALSE(janela.pnDica()->isHidden());
    EXPECT_TRUE(janela.edBusca()->isHidden());
    tecleNaLista(Qt::Key_X, QStringLiteral("x"));
    janela.atualize();
    EXPECT_FALSE(janela.edBusca()->isHidden());
    EXPECT_EQ(janela.edBusca()->text(), "x");
    lista().esperaVisivel = true;
    lista().espera = QString::fromUtf8(ListaOrcamentosHabilis::TextoEspera);
    janela.atualize();
    EXPECT_FALSE(janela.pnEspera()->isHidden());
    EXPECT_EQ(janela.pnEspera()->text(), QStringLiteral("Aguarde enquanto os ítens são registrados no cupom fiscal..."));
    lista().esperaVisivel = false;
    // A double click on a row sells that row's quote (here the operator says no).
    tecleNaLista(Qt::Key_Escape);
    espereDialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("CONFIRMA A VENDA DO ORÇAMENTO SELECIONADO?\r\r\rAB1"), mrNo);
    const QRect linha0 = g->visualItemRect(g->item(0, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, linha0.center());
    EXPECT_EQ(lista().linhaAtual, 0);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, linha0.center());
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 0);
}

// The window follows the list on every key: the grid is restyled only when its focus colour
// changes, never repolished under the sheet it has.
TEST_F(ListaOrcamentosHabilisTest, AJanelaSoReestilizaAGradeQuandoOFocoMuda) {
    orcamento(3, "CD3", "250");
    ctrlH();
    TfrmVendas_Orcamento_HABILIS janela(lista(), QColor(0, 48, 84), nullptr);
    janela.show();
    janela.atualize();
    const bool focada = lista().gradeFocada;
    SondaEstilos sonda(&janela);
    for (int i = 0; i < 3; ++i) {
        tecleNaLista(Qt::Key_Up);
        janela.atualize();
    }
    EXPECT_EQ(sonda.repetidas, QStringList());
    EXPECT_EQ(sonda.mudancas, 0);
    lista().gradeFocada = !focada;
    janela.atualize();
    EXPECT_GT(sonda.mudancas, 0) << "the grid takes the other focus colour";
    sonda.recomece();
    janela.atualize();
    janela.atualize();
    EXPECT_EQ(sonda.repetidas, QStringList());
}

// Ctrl+H puts the panel over the picture area's right edge, below its top and as high, as wide as the
// nozzles' panel and beside the help panel, with the fuelings list and the picture hidden and the
// screen's fields in the quotes' colour; closing it brings the list and the picture back.
TEST_F(PainelOrcamentosNaJanela, OPainelTomaOLugarDaListaEDaFoto) {
    orcamento(1, "AB1");
    orcamento(2, "XY2");
    TurnoVenda turno;
    turno.Chave = abraTurno();
    ASSERT_GT(turno.Chave, 0);
    TfrmVendas_Main janela(turno);
    ASSERT_EQ(janela.logica().FormShow(), ResultadoAbertura::Pronta);
    janela.resize(1280, 1024);
    janela.show();
    janela.layout()->activate();
    QWidget* foto = janela.paineis().pnFoto();
    QWidget* bicos = janela.findChild<QWidget*>(QStringLiteral("TfrmVendas_ListaVisualBicos"));
    QWidget* abastecimentos = janela.findChild<QWidget*>(QStringLiteral("TfrmVendas_ListaVisualAbastecimentos"));
    QWidget* ajuda = janela.ajudaComandos();
    ASSERT_TRUE(bicos && abastecimentos && ajuda);
    // The picture's area: the status panel that holds the picture and the help panel.
    const QRect rFoto = naJanela(janela, foto->parentWidget());
    const QRect rArea = naJanela(janela, bicos->parentWidget());
    const int larguraBicos = bicos->width();
    QLineEdit* desc = janela.edicao(CampoVenda::Desc);
    const QColor corDosCampos(0, 48, 84);
    ASSERT_NE(desc->palette().color(QPalette::Base), corDosCampos);

    QTest::keyClick(&janela, Qt::Key_H, Qt::ControlModifier);
    TfrmVendas_Orcamento_HABILIS* painel = janela.orcamentosHabilis();
    ASSERT_TRUE(painel);
    EXPECT_TRUE(abastecimentos->isHidden());
    EXPECT_TRUE(foto->isHidden());
    EXPECT_FALSE(painel->isHidden());
    EXPECT_EQ(painel->parentWidget(), &janela);
    EXPECT_EQ(painel->geometry(), QRect(rArea.x() + rArea.width() + 12, rFoto.y() + 30, larguraBicos - 4, rFoto.height()));
    // The titles by the panel's edges, the wait text centred at its height.
    EXPECT_EQ(painel->lCartao()->x(), 8);
    EXPECT_EQ(painel->lValorTotal()->x() + painel->lValorTotal()->width(), painel->width() - 8);
    EXPECT_EQ(painel->lValorTotal()->text(), QStringLiteral("Valor Total R$"));
    EXPECT_EQ(painel->pnEspera()->y(), 200);
    EXPECT_LE(std::abs(2 * painel->pnEspera()->x() + painel->pnEspera()->width() - painel->width()), 1);
    // Card white, total yellow, the selection light orange with black text, on the screen's background.
    QTableWidget* g = painel->bLista();
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(0, 0)->foreground().color(), QColor(Qt::white));
    EXPECT_EQ(g->item(0, 1)->foreground().color(), QColor(Qt::yellow));
    EXPECT_EQ(g->palette().color(QPalette::Highlight), QColor(255, 197, 138));
    EXPECT_EQ(g->palette().color(QPalette::HighlightedText), QColor(Qt::black));
    EXPECT_EQ(g->palette().color(QPalette::Base), janela.coresTema().fundo);
    EXPECT_EQ(painel->palette().color(QPalette::Window), janela.coresTema().fundo);
    EXPECT_TRUE(g->styleSheet().contains(QStringLiteral("#ffc58a"))) << g->styleSheet().toStdString();
    // The screen's fields, the focused one apart, in the quotes' colour.
    for (CampoVenda c : {CampoVenda::Desc, CampoVenda::Qde, CampoVenda::Cliente, CampoVenda::Placa}) {
        QLineEdit* ed = janela.edicao(c);
        EXPECT_EQ(ed->palette().color(QPalette::Base), corDosCampos) << int(c);
        EXPECT_EQ(janela.fundoCampo(c), corDosCampos) << int(c);
    }
    EXPECT_EQ(painel->findChildren<QLineEdit*>().size(), 1);
    EXPECT_NE(painel->edBusca()->palette().color(QPalette::Base), corDosCampos);

    QTest::keyClick(&janela, Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(janela.orcamentosHabilis());
    EXPECT_FALSE(abastecimentos->isHidden());
    EXPECT_FALSE(foto->isHidden());
    EXPECT_EQ(janela.logica().foco(), CampoVenda::Cod);
}
