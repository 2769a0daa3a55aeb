// The settings of the account in the sale: its header as read, the conference of the sale's
// items (one row per code, cancelled items left out), people kept between 1 and 99, and only the
// people and the delivery place written, bound, on closing.
#include "contas_teste.h"

#include "common/valores.h"
#include "food/definicoes_conta.h"
#include "food/food_cfg.h"
#include "food/frmpv_definicoescontaclienteselecionada.h"
#include "common/dialogs/formularios_status.h"
#include "support/operador_roteirizado.h"

#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace {

class DefinicoesContaTest : public ContasTeste {
protected:
    OperadorRoteirizado operador;
};

TEST_F(DefinicoesContaTest, PessoasELocalGravadosAoFechar) {
    grave(Conta{70, "16/12/2026 19:30:00", "0012", "10", 0, 0, 4});
    grave(Conta{71, "16/12/2026 19:30:00", "0013"});
    FoodCFG().ContaAtualEhMesa = false;
    FoodCFG().PercentualServicoContaAtual = TextoToValor("10");
    const QList<ItemConferencia> itens{
        {"AGUA", Valor::deInteiro(789), TextoToValor("2"), TextoToValor("5"), false},
        {"BOLO", Valor::deInteiro(790), TextoToValor("1"), TextoToValor("7,5"), false},
        {"AGUA", Valor::deInteiro(789), TextoToValor("1,5"), TextoToValor("3,75"), false},
        {"SUCO", Valor::deInteiro(791), TextoToValor("1"), TextoToValor("6"), true},
        {"   ", Valor::deInteiro(792), TextoToValor("1"), TextoToValor("1"), false},
    };
    operador.conduza(TfrmPV_DefinicoesContaClienteSelecionada::Nome, [](QDialog& d) {
        DefinicoesConta& c = static_cast<TfrmPV_DefinicoesContaClienteSelecionada&>(d).logica();
        EXPECT_EQ(c.tipo(), "Nº da comanda");
        EXPECT_EQ(c.abertura(), "16/12/2026 19:30:00");
        EXPECT_EQ(c.cobraServico(), "SIM");
        EXPECT_EQ(c.pessoas(), 4);
        EXPECT_EQ(c.local(), "");
        QStringList linhas;
        for (const LinhaConferencia& l : c.conferencia()) linhas << l.descricao + "|" + l.codigo + "|" + l.quantidade;
        EXPECT_EQ(linhas, (QStringList{"AGUA|789|3,500", "BOLO|790|1,000"}));
        EXPECT_EQ(c.subTotal(), "16,25");
        for (int i = 0; i < 100; ++i) c.mais();
        EXPECT_EQ(c.pessoas(), 99);
        for (int i = 0; i < 100; ++i) c.menos();
        EXPECT_EQ(c.pessoas(), 1);
        c.mais();
        c.digiteLocal("1a2");
        auto* local = d.findChild<QLineEdit*>("LocalDeEntrega");
        EXPECT_TRUE(local != nullptr);
        c.Salve();
        EXPECT_TRUE(c.fechado());
        return 1;
    });
    EditeDefinicoesConta(70, "0012", itens);
    EXPECT_EQ(LinhasDoServidorTeste("select FOOD_QDE_PESSOAS, FOOD_LOCAL_ENTREGA from DOCAUX_MAIN order by INDEXFIELD"),
              (QStringList{"2|12", "1|0"}));

    // An account that is gone: its message, no dialog; a save that finds no row says so and stays.
    operador.responda(mrOk);
    EditeDefinicoesConta(99, "0099", {});
    EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("Conta indexfield \"99\" NÃO encontrada!"));
    DefinicoesConta sumida(99, "0099");
    operador.responda(mrOk);
    sumida.Salve();
    EXPECT_FALSE(sumida.fechado());
    EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("ERRO SQL ao atualizar campo de participantes da conta!"));
    EXPECT_FALSE(DefinicoesConta::SalveDefinicoesConta(99, 2, 0));
}

// The processing window the conference drives: the real form, each step it is told noted with
// what the form shows at that moment.
class JanelaAnotada final : public JanelaProcessamento {
public:
    void abra(const QString& titulo, bool comBarra) override {
        forma.abra(titulo, comBarra);
        passos << QStringLiteral("abre ") + forma.titulo()->text() + (forma.barra()->isVisibleTo(&forma) ? " com barra" : " sem barra");
    }
    void feche() override {
        forma.feche();
        passos << QStringLiteral("fecha");
    }
    void progresso(int posicao) override {
        forma.progresso(posicao);
        passos << QString::number(forma.barra()->value());
    }
    void progressoGeral(int) override {}
    TfrmProcessando forma;
    QStringList passos;
};

TEST_F(DefinicoesContaTest, AConferenciaMostraSeuAndamentoNaJanelaDeProcessamento) {
    JanelaAnotada janela;
    frmMain().instaleJanelaProcessamento(&janela);
    DefinicoesConta c(70, "0012");
    c.MonteConferenciaConta({
        {"AGUA", Valor::deInteiro(789), TextoToValor("2"), TextoToValor("5"), false},
        {"SUCO", Valor::deInteiro(791), TextoToValor("1"), TextoToValor("6"), true},
        {"BOLO", Valor::deInteiro(790), TextoToValor("1"), TextoToValor("7,5"), false},
        {"AGUA", Valor::deInteiro(789), TextoToValor("1"), TextoToValor("2,5"), false},
    });
    EXPECT_EQ(janela.passos, (QStringList{"abre Carregando lista de conferência de conta... com barra", "25", "50", "75", "100",
                                          "abre Listando consumos... com barra", "50", "100", "fecha"}));
    EXPECT_FALSE(janela.forma.isVisible());
    EXPECT_EQ(c.conferencia().size(), 2);
    EXPECT_EQ(c.subTotal(), "15,00");

    // Nothing consumed: no list to show, the window closed all the same.
    janela.passos.clear();
    DefinicoesConta vazia(71, "0013");
    vazia.MonteConferenciaConta({{"SUCO", Valor::deInteiro(791), TextoToValor("1"), TextoToValor("6"), true}});
    EXPECT_EQ(janela.passos, (QStringList{"abre Carregando lista de conferência de conta... com barra", "100", "fecha"}));
    frmMain().instaleJanelaProcessamento(nullptr);
}

}  // namespace

namespace {

QColor corEm(QWidget* w, const QPoint& ponto) { return w->grab().toImage().pixelColor(ponto); }

// The dialog's look: the chosen tab in the page's colour without its top line, the others darker
// with theirs; the conference grid's selection, in the program's list colours, only while the
// grid has the focus; the delivery box highlighted while it is entered.
TEST(DefinicoesContaTela, AbasCoresESelecaoSoComFoco) {
    DefinicoesConta c(1, "0012");
    c.MonteConferenciaConta({{"AGUA", Valor::deInteiro(789), Valor::deInteiro(2), Valor::deInteiro(5), false},
                             {"BOLO", Valor::deInteiro(790), Valor::deInteiro(1), Valor::deInteiro(7), false}});
    TfrmPV_DefinicoesContaClienteSelecionada d(c);
    d.show();
    QApplication::setActiveWindow(&d);
    auto* abas = d.findChild<QTabWidget*>();
    ASSERT_NE(abas, nullptr);
    QTabBar* barra = abas->tabBar();
    const QColor escolhida(0x22, 0x3A, 0x4C), outra(0x10, 0x22, 0x30);
    const auto confiraAbas = [&](int atual) {
        for (int i = 0; i < barra->count(); ++i) {
            SCOPED_TRACE(i);
            const QRect r = barra->tabRect(i);
            const QColor fundo = corEm(barra, QPoint(r.left() + 4, r.center().y()));
            const QColor topo = corEm(barra, QPoint(r.left() + 4, r.top()));
            EXPECT_EQ(fundo, i == atual ? escolhida : outra);
            if (i == atual)
                EXPECT_EQ(topo, escolhida) << "the chosen tab hides its top line";
            else
                EXPECT_NE(topo, outra) << "the other tabs show theirs";
        }
    };
    confiraAbas(0);
    abas->setCurrentIndex(1);
    confiraAbas(1);

    auto* grade = d.findChild<QTableWidget*>();
    ASSERT_NE(grade, nullptr);
    grade->setCurrentCell(0, 0);
    grade->setFocus();
    ASSERT_TRUE(grade->hasFocus());
    const QRect celula = grade->visualRect(grade->model()->index(0, 0));
    const QPoint ponto(celula.left() + celula.width() - 3, celula.center().y());
    // The style may shade the selection it paints: near the list colour, far from the row's.
    const auto perto = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <= 12;
    };
    EXPECT_TRUE(perto(corEm(grade->viewport(), ponto), frmMain().CorSelecaoLista)) << "the selection shown with the focus";
    auto* local = d.findChild<QLineEdit*>(QStringLiteral("LocalDeEntrega"));
    ASSERT_NE(local, nullptr);
    abas->setCurrentIndex(0);
    local->setFocus();
    ASSERT_FALSE(grade->hasFocus());
    EXPECT_FALSE(perto(corEm(grade->viewport(), ponto), frmMain().CorSelecaoLista)) << "no selection shown without the focus";
    EXPECT_EQ(corEm(local, QPoint(local->width() / 2, local->height() / 2)), QColor(0xFF, 0x80, 0x40));
    d.hide();
}

}  // namespace
