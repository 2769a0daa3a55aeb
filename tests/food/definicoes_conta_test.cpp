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
#include <QProgressBar>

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
