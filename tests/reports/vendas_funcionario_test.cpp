// Sales per employee and the multi-select pick list: golden texts in 80 and 40 columns, the
// seller credited by the item's back-office code, the filters, and two sellers picked in the list.
#include "reports/cupons_fixture.h"

#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "data/records/registros_ordenados.h"
#include "registry/employees/funcionarios.h"
#include "reports/forms/relatorio_venda_porfunc.h"
#include "reports/forms/selecao_multipla.h"
#include "reports/vendas_funcionario.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {

class ImpressoraPaginas final : public ImpressoraRelatorio {
public:
    bool Abra() override {
        linhas.clear();
        paginas = 1;
        return true;
    }
    void Imprima(int, int, const QString& texto) override { linhas << texto; }
    void NovaPagina() override { ++paginas; }
    bool Feche() override { return true; }
    QStringList linhas;
    int paginas = 0;
};

class VendasFuncionarioTest : public CuponsFixture {
protected:
    void SetUp() override {
        CuponsFixture::SetUp();
        frmMain().VersaoSistema = QStringLiteral("1.0");
        instaleImpressoraRelatorio(&impressora);
        const QString arquivo = frmMain().PastaDados + QStringLiteral("FUNCIONARIOS.DAT");
        const struct {
            int32_t chave, codigo, pemu;
            const char* nome;
            bool excluido;
        } funcionarios[] = {{1, 10, 100, "BRUNO VENDEDOR", false}, {2, 11, 200, "ANA VENDEDORA", false},
                            {3, 12, 300, "CARLA EXCLUIDA", true},   {13, 13, 0, "DIEGO CAIXA", false},
                            {31, 14, 0, "ELISA GERENTE", false}};
        for (const auto& f : funcionarios) {
            RegFuncionario r;
            r.grave<"INDEXFIELD">(f.chave);
            r.grave<"CODIGO">(f.codigo);
            r.grave<"CODIGOPEMU">(f.pemu);
            r.grave<"NOME">(QString::fromLatin1(f.nome));
            r.grave<"DELETED">(f.excluido);
            ASSERT_EQ(GraveRegistroOrdenado(arquivo, r, true), 0);
        }
        const QString d1 = QStringLiteral("18/03/2026"), d2 = QStringLiteral("19/03/2026");
        graveCupons({
            // Ana's coupon; its fuel was sold by Bruno (back-office code 100).
            {1, d1, 1, {{0, "REFRIGERANTE", "2", "5", nullptr, "18", false, "-1", 11},
                        {1, "GASOLINA", "10", "6", nullptr, "25", false, "0", 21, 0, 100}},
             "0", false, 1, false, 1, 2},
            {2, d1, 2, {{0, "REFRIGERANTE", "1", "5", nullptr, "18", true, "0", 11}, {2, "LAVAGEM", "1", "30", nullptr, "0", false, "2", 31}},
             "0", false, 1, false, 1, 1},
            // Cancelled: its item counts as cancelled and without its discount.
            {3, d2, 3, {{0, "SALGADO", "1", "4", nullptr, "18", false, "-0,5", 12}}, "0", true, 1, false, 1, 2},
            // Sold by the deleted employee's code: still credited to her.
            {4, d2, 4, {{0, "SALGADO", "3", "4", nullptr, "18", false, "0", 12, 0, 300}}, "0", false, 1, false, 1, 0},
            {5, d2, 5, {{0, "CHOCOLATE", "1", "6", nullptr, "18", false, "0", 14}}, "0", false, 1, true, 1, 1},
        });
    }
    void TearDown() override {
        instaleImpressoraRelatorio(nullptr);
        CuponsFixture::TearDown();
    }
    void confira(const QString& gabarito, const QStringList& linhas) {
        guardeAtual(gabarito, linhas);
        EXPECT_EQ(linhas, leiaGabarito(gabarito)) << "atual em test-results/reports/" << gabarito.toStdString() << ".atual.txt";
    }
    ImpressoraPaginas impressora;
};

OpcoesVendasFuncionario opcoesVendedores() {
    OpcoesVendasFuncionario o;
    o.DataInicial = QStringLiteral("18/03/2026");
    o.DataFinal = QStringLiteral("19/03/2026");
    o.ListarProdutos = true;
    return o;
}

TEST_F(VendasFuncionarioTest, RelatorioIgualAosGabaritosEm80E40Colunas) {
    QStringList linhas;
    ASSERT_TRUE(MonteVendasPorFuncionario(opcoesVendedores(), 80, linhas));
    confira(QStringLiteral("vendas_funcionario_80.txt"), linhas);
    ASSERT_TRUE(MonteVendasPorFuncionario(opcoesVendedores(), 40, linhas));
    confira(QStringLiteral("vendas_funcionario_40.txt"), linhas);
    for (const QString& l : linhas) EXPECT_LE(l.size(), 40) << l.toStdString();
}

TEST_F(VendasFuncionarioTest, FiltrosDeTipoProdutoEVendedor) {
    OpcoesVendasFuncionario o = opcoesVendedores();
    o.TipoProduto = 1;
    QStringList linhas;
    ASSERT_TRUE(MonteVendasPorFuncionario(o, 80, linhas));
    const QString texto = linhas.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("VENDEDOR(A): BRUNO VENDEDOR")));
    EXPECT_FALSE(texto.contains(QStringLiteral("VENDEDOR(A): ANA VENDEDORA")));
    // Coupons none of whose items passed still count in the period.
    EXPECT_TRUE(texto.contains(QStringLiteral("CUPONS EMITIDOS: 4 (3 válidos / 1 cancelados).")));
    o = opcoesVendedores();
    o.SelecaoFuncionarios = QStringLiteral("þ3þ");
    ASSERT_TRUE(MonteVendasPorFuncionario(o, 80, linhas));
    EXPECT_TRUE(linhas.join(u'\n').contains(QStringLiteral("VENDEDOR(A): CARLA EXCLUIDA")));
    EXPECT_FALSE(linhas.join(u'\n').contains(QStringLiteral("VENDEDOR(A): BRUNO")));
    o.SelecaoFuncionarios = QStringLiteral("þ13þ");
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    EXPECT_FALSE(MonteVendasPorFuncionario(o, 80, linhas));
    EXPECT_EQ(operador.pedidos().value(0).texto, QStringLiteral("Nenhuma venda foi registrada no período informado"));
}

TEST_F(VendasFuncionarioTest, ListaMarcaAsChavesExatasESemExcluidos) {
    SelecaoMultipla s;
    ASSERT_TRUE(s.carregueFuncionarios(QStringLiteral("þ3þþ13þþ31þ"), QStringLiteral("DIEGO")));
    QList<int32_t> chaves;
    for (const auto& l : s.linhas) chaves << l.chave;
    EXPECT_EQ(chaves, (QList<int32_t>{1, 2, 13, 31}));
    // The keys 13 and 31 mark their rows, never the row of 1 (nor of 3, deleted and not listed).
    EXPECT_FALSE(s.linhas[0].marcado);
    EXPECT_TRUE(s.linhas[2].marcado);
    EXPECT_TRUE(s.linhas[3].marcado);
    EXPECT_EQ(s.atual, 2);  // the row the search found
    EXPECT_EQ(s.Qde(), QStringLiteral("4 registro(s)"));
    EXPECT_EQ(s.linhas[2].subitem, QStringLiteral("(013)"));
    s.Espaco();
    EXPECT_FALSE(s.linhas[2].marcado);
    EXPECT_EQ(s.atual, 3);
    s.Espaco();
    s.Espaco();  // the last row toggles again and stays
    EXPECT_EQ(s.atual, 3);
    s.Enter();
    // The deleted employee's key drops out of the selection.
    EXPECT_EQ(s.retorno, QStringLiteral("þ31þ"));
    EXPECT_EQ(s.resultado, 1);

    QString selecao = QStringLiteral("þ2þ");
    OperadorRoteirizado operador;
    operador.conduza(QLatin1String(TfrmDropList_Selection::NomeForma), [](QDialog& d) {
        static_cast<TfrmDropList_Selection&>(d).logica().Esc();
        return -1;
    });
    EXPECT_FALSE(SelecaoMultipla::SelecioneFuncionarios(selecao, {}));
    EXPECT_EQ(selecao, QStringLiteral("þ2þ"));
}

// The person's road: two sellers picked in the list, F4, confirmed: the report of those two.
TEST_F(VendasFuncionarioTest, DoisVendedoresEscolhidosNaLista) {
    OperadorRoteirizado operador;
    operador.conduza(QLatin1String(TfrmDropList_Selection::NomeForma), [](QDialog& d) {
        SelecaoMultipla& s = static_cast<TfrmDropList_Selection&>(d).logica();
        s.atual = 0;
        s.Espaco();
        s.Espaco();
        s.Enter();
        return 1;
    });
    operador.responda(mrYes);
    QWidget area;
    new QVBoxLayout(&area);
    TfrmFormularioRelatorio* forma = VendasPorFuncionarioForm::Exiba(&area);
    auto& l = static_cast<VendasPorFuncionarioForm&>(forma->logica());
    l.texto[QStringLiteral("De")] = QStringLiteral("18/03/2026");
    l.texto[QStringLiteral("Ate")] = QStringLiteral("19/03/2026");
    l.marcado[QStringLiteral("opListarProdutos")] = true;
    l.Clique(QStringLiteral("btnSelect_Func"));
    EXPECT_EQ(l.texto.value(QStringLiteral("Func")), QStringLiteral("2 funcionários(as) selecionados(as)"));
    EXPECT_FALSE(l.visivelControle(QStringLiteral("OpNI")));
    l.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto,
              QStringLiteral("Confirma emissão do relatório de vendas no período de 18/03/2026 até 19/03/2026 de todos os "
                             "produtos comercializados pelos 2 funcionários selecionados?"));
    const QString texto = impressora.linhas.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("VENDEDOR(A): ANA VENDEDORA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("VENDEDOR(A): BRUNO VENDEDOR")));
    EXPECT_FALSE(texto.contains(QStringLiteral("CARLA")));
    EXPECT_TRUE(QFile::exists(VendasPorFuncionarioForm::ArquivoPadroes()));
    EXPECT_EQ(operador.formas().value(0), QLatin1String(VendasPorFuncionarioForm::NomeForma));
    delete forma;
}

// In the main window, whose menu has an "&Sistema" and an F4 of its own, the form's keys are the
// form's: Alt+S on the sellers opens their list and F4 processes.
TEST_F(VendasFuncionarioTest, TeclasDaFormaNaJanelaPrincipal) {
    OperadorRoteirizado operador;
    operador.conduza(QLatin1String(TfrmDropList_Selection::NomeForma), [](QDialog& d) {
        SelecaoMultipla& s = static_cast<TfrmDropList_Selection&>(d).logica();
        s.atual = 0;
        s.Espaco();
        s.Espaco();
        s.Enter();
        return 1;
    });
    operador.responda(mrNo);
    QMainWindow principal;
    principal.menuBar()->addMenu(QStringLiteral("&Sistema"))->addAction(QStringLiteral("&Configurações"));
    int fechamentos = 0;
    QAction* fechar = principal.menuBar()->addMenu(QStringLiteral("&Movimento"))->addAction(QStringLiteral("&Fechar caixa"));
    fechar->setShortcut(QKeySequence(Qt::Key_F4));
    QObject::connect(fechar, &QAction::triggered, [&fechamentos] { ++fechamentos; });
    auto* area = new QWidget;
    new QVBoxLayout(area);
    principal.setCentralWidget(area);
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    QPointer<TfrmFormularioRelatorio> forma = VendasPorFuncionarioForm::Exiba(area);
    auto& l = static_cast<VendasPorFuncionarioForm&>(forma->logica());
    QWidget* func = forma->controle(QStringLiteral("Func"));
    func->setFocus();
    QTest::qWait(20);
    ASSERT_TRUE(func->hasFocus());
    l.texto[QStringLiteral("De")] = QStringLiteral("18/03/2026");
    l.texto[QStringLiteral("Ate")] = QStringLiteral("19/03/2026");
    QTest::keyClick(func, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(l.texto.value(QStringLiteral("Func")), QStringLiteral("2 funcionários(as) selecionados(as)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    EXPECT_EQ(fechamentos, 0);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_TRUE(operador.pedidos()[0].texto.startsWith(QStringLiteral("Confirma emissão do relatório de vendas")))
        << operador.pedidos()[0].texto.toStdString();
    delete forma;
}

// The form lives in the main form's work area: no window of its own, in the area's layout, one
// instance; its row lights are green while a restriction is in force and white otherwise.
TEST_F(VendasFuncionarioTest, FormaNaAreaDeTrabalhoComSinaisDasLinhas) {
    OperadorRoteirizado operador;
    operador.conduza(QLatin1String(TfrmDropList_Selection::NomeForma), [](QDialog& d) {
        SelecaoMultipla& s = static_cast<TfrmDropList_Selection&>(d).logica();
        s.atual = 0;
        s.Espaco();
        s.Enter();
        return 1;
    });
    QWidget area;
    auto* layout = new QVBoxLayout(&area);
    QPointer<TfrmFormularioRelatorio> forma = VendasPorFuncionarioForm::Exiba(&area);
    EXPECT_EQ(VendasPorFuncionarioForm::Exiba(&area), forma.data());
    EXPECT_FALSE(forma->isWindow());
    EXPECT_EQ(forma->parentWidget(), &area);
    EXPECT_GE(layout->indexOf(forma), 0);
    const auto cor = [&forma](const char* sinal) {
        QWidget* w = forma->controle(QLatin1String(sinal));
        return w ? w->palette().color(QPalette::Window) : QColor();
    };
    const QColor verde(128, 255, 128), branco(255, 255, 255);
    for (const char* sinal : {"Op1", "Op2", "Op3"}) EXPECT_EQ(cor(sinal), branco) << sinal;
    auto& l = static_cast<VendasPorFuncionarioForm&>(forma->logica());
    static_cast<QAbstractButton*>(forma->controle(QStringLiteral("Tipo_2")))->click();
    EXPECT_EQ(l.TipoProduto(), 0);
    EXPECT_EQ(cor("Op2"), verde);
    static_cast<QAbstractButton*>(forma->controle(QStringLiteral("Tipo_0")))->click();
    EXPECT_EQ(cor("Op2"), branco);
    static_cast<QAbstractButton*>(forma->controle(QStringLiteral("btnSelect_Func")))->click();
    EXPECT_EQ(cor("Op1"), verde);
    EXPECT_EQ(cor("Op3"), branco);
    // Esc closes it for good.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(forma, &esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(forma.isNull());
}

}  // namespace
