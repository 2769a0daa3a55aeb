// The open registers list's keys on the demonstration station: the side panel labels each key with
// what it does on the list, and the key and its label do it; the main menu's labels come back when
// the list closes. The main menu's entries reach their forms.
#include "app/caixa_programa.h"
#include "app/estacao_demo.h"
#include "app/frmmain.h"
#include "closing/caixas/frmcaixas_abertos_list.h"
#include "closing/caixas/frmvendas_movimento_caixa_select.h"
#include "closing/forms/frmvendas_fechamento_caixa.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/lancamentos.h"
#include "cash/lista_caixas.h"
#include "cash/movimentos/forms/frmdespesas_main.h"
#include "closing/caixas/movimentos_caixa.h"
#include "common/mensagens.h"
#include "customers/forms/frmclientes_tipo_droplist.h"
#include "customers/registry/lista_clientes_tipo.h"
#include "sales/frmvendas_main.h"
#include "sales/tela_vendas.h"
#include "demo_teste.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A key of the list, the label the side panel gives it, and what it opens: a modal form of the
// program, or else a box with that text (answered with resposta).
struct CasoTecla {
    int tecla;
    Qt::KeyboardModifiers modificadores;
    const char* legenda;
    const char* forma;
    const char* mensagem;
    int resposta;
};

const CasoTecla Casos[] = {
    {Qt::Key_F2, Qt::NoModifier, "F2 - Abrir novo caixa", "TfrmCaixas_Abertos", nullptr, 0},
    {Qt::Key_F3, Qt::NoModifier, "F3 - Excluir caixa", nullptr, "Deseja realmente excluir este caixa?", mrNo},
    {Qt::Key_F4, Qt::NoModifier, "F4 - Resumo do caixa", "TfrmCaixa_Resumo", nullptr, 0},
    {Qt::Key_F5, Qt::NoModifier, "F5 - Encerrantes", "TfrmVendas_Bicos_Status", nullptr, 0},
    {Qt::Key_F7, Qt::NoModifier, "F7 - Outros lançamentos", "TfrmVendas_Movimento_Caixa_Select", nullptr, 0},
    // The demo station consults cheques with the on-line service, which comes first.
    {Qt::Key_F8, Qt::NoModifier, "F8 - Consultar cheque", "TfrmConsultaCheque_Main", nullptr, 0},
    {Qt::Key_F9, Qt::NoModifier, "F9 - Aferição", "TfrmVendas_Afericao", nullptr, 0},
    {Qt::Key_F10, Qt::NoModifier, "F10 - Fechar caixa", nullptr,
     "Este caixa não possui lançamentos registrados até o momento.", mrOk},
    {Qt::Key_F11, Qt::NoModifier, "F11 - Opções adicionais", "TfrmECF_Comandos", nullptr, 0},
    {Qt::Key_F12, Qt::NoModifier, "F12 - Cancelar ult. cupom", nullptr, "Nenhum cupom fiscal foi emitido até o momento!",
     mrOk},
    {Qt::Key_C, Qt::ControlModifier, "Ctrl+C - Lista de clientes", "TfrmClientes_Tipo_DropList", nullptr, 0},
    {Qt::Key_F, Qt::ControlModifier, "Ctrl+F - Vale-frete", "TfrmVendas_ValeFrete", nullptr, 0},
};

class ListaCaixasTeclasTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
        ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);
        turno = AbraTurnoPistaDemo();
        ASSERT_GT(turno, 0);
        principal.show();
        QApplication::setActiveWindow(&principal);
        principal.acao("Vendas")->trigger();
        lista = TfrmCaixas_Abertos_List::instancia();
        ASSERT_TRUE(lista);
        ASSERT_EQ(lista->logica().selecionada(), 0);
        ASSERT_EQ(lista->logica().linhas()[0].Turno, turno);
    }
    void TearDown() override {
        if (lista) lista->close();
        principal.hide();
        EncerreProgramaDemo(principal);
    }

    // What the operator saw after the action: one modal form, or one box.
    void espere(const CasoTecla& c, const std::function<void()>& acao, const char* como) {
        const qsizetype formas = operador.formas().size(), pedidos = operador.pedidos().size();
        if (c.forma) operador.conduza(c.forma, [](QDialog&) { return int(QDialog::Rejected); });
        else operador.responda(c.resposta);
        acao();
        const std::string caso = std::string(c.legenda) + " (" + como + ")";
        if (c.forma) {
            ASSERT_EQ(operador.formas().size(), formas + 1) << caso;
            EXPECT_EQ(operador.formas().last(), QString::fromLatin1(c.forma)) << caso;
            EXPECT_EQ(operador.pedidos().size(), pedidos) << caso;
        } else {
            ASSERT_EQ(operador.pedidos().size(), pedidos + 1) << caso;
            EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8(c.mensagem)) << caso;
            EXPECT_EQ(operador.formas().size(), formas) << caso;
        }
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    TfrmMain principal;
    int32_t turno = 0;
    QPointer<TfrmCaixas_Abertos_List> lista;
};

// Each key does on the list what its label on the side panel says, pressed or clicked.
TEST_F(ListaCaixasTeclasTest, CadaTeclaFazOQueSeuRotuloDiz) {
    QStringList esperadas;
    for (const CasoTecla& c : Casos) esperadas << QString::fromUtf8(c.legenda);
    esperadas << QString::fromUtf8("Ctrl+T - Módulo TEF") << "Ctrl+P - Ponto";
    // The main menu's keys the list leaves to the menu keep their labels; the others do not show.
    esperadas << QString::fromUtf8("F6 - Funcionários") << "Alt+X - Sair";
    EXPECT_EQ(principal.legendasPainel(), esperadas);

    for (const CasoTecla& c : Casos) {
        espere(c, [&] { QTest::keyClick(lista->Lista(), Qt::Key(c.tecla), c.modificadores); }, "tecla");
        ASSERT_TRUE(lista) << c.legenda;
        espere(c, [&] { ASSERT_TRUE(principal.cliquePainel(QString::fromUtf8(c.legenda))); }, "painel");
        ASSERT_TRUE(lista) << c.legenda;
    }

    // Once the list closes the panel shows the main menu's keys again.
    lista->close();
    QApplication::processEvents();
    ASSERT_FALSE(principal.legendasPainel().isEmpty());
    EXPECT_EQ(principal.legendasPainel().first(), "F2 - Vendas");
    EXPECT_TRUE(principal.legendasPainel().contains(QString::fromUtf8("F4 - Fechar caixa")));
}

// "Outros lançamentos" from the list offers the shift's cheque register, which opens for it.
TEST_F(ListaCaixasTeclasTest, OutrosLancamentosChegaAoRelacionamentoDeCheques) {
    operador.conduza(TfrmVendas_Movimento_Caixa_Select::NomeForma, [](QDialog& d) {
        MenuMovimentosCaixa& menu = static_cast<TfrmVendas_Movimento_Caixa_Select&>(d).logica();
        int linha = -1;
        for (int i = 0; i < menu.opcoes().size(); ++i)
            if (menu.opcoes()[i].Descricao == "Relacionamento de cheques") linha = i;
        EXPECT_GE(linha, 0);
        if (linha < 0) return -1;
        menu.selecione(linha);
        menu.btnOKClick();
        return -1;
    });
    operador.conduza("TfrmCheques_Cadastro", [](QDialog&) { return -1; });
    QTest::keyClick(lista->Lista(), Qt::Key_F7);
    EXPECT_EQ(operador.formas(), QStringList({TfrmVendas_Movimento_Caixa_Select::NomeForma, "TfrmCheques_Cadastro"}));
}

// The main menu's entries of the cash screens reach their forms.
TEST_F(ListaCaixasTeclasTest, EntradasDoMenuAbremSuasTelas) {
    const std::pair<const char*, const char*> entradas[] = {
        {"Despesas", TfrmDespesas_Main::NomeForma},
        {"Lista de clientes", TfrmClientes_Tipo_DropList::NomeForma},
        {"Aferição", "TfrmVendas_Afericao"},
        {"Outros lançamentos", TfrmVendas_Movimento_Caixa_Select::NomeForma},
    };
    for (const auto& [entrada, forma] : entradas) {
        operador.conduza(forma, [](QDialog&) { return int(QDialog::Rejected); });
        QAction* acao = principal.acao(QString::fromUtf8(entrada));
        ASSERT_NE(acao, nullptr) << entrada;
        acao->trigger();
        ASSERT_FALSE(operador.formas().isEmpty()) << entrada;
        EXPECT_EQ(operador.formas().last(), QString::fromLatin1(forma)) << entrada;
    }
    EXPECT_TRUE(operador.pedidos().isEmpty());
}

// While the closing window is up it takes F4 and F5: the panel labels them as the closing's, and the
// main menu's entries of other keys keep theirs.
TEST_F(ListaCaixasTeclasTest, PainelDoFechamento) {
    QStringList legendas;
    for (const BotaoPainel& b : BotoesPainelFechamento(principal)) legendas << b.legenda;
    EXPECT_EQ(legendas, QStringList({"F4 - Fechar caixa", "F5 - Releitura dos encerrantes", "Esc - Cancelar", "F2 - Vendas",
                                     "F3 - Caixas", QString::fromUtf8("F6 - Funcionários"), "F7 - Clientes",
                                     "F8 - Menu Fiscal", "F9 - Resumo de vendas", QString::fromUtf8("F10 - Atualização de dados"),
                                     QString::fromUtf8("F11 - Configurações"), "Alt+X - Sair"}));
}

// The panel follows the closing window: its keys while it is up, the list's again once it is given up.
TEST_F(ListaCaixasTeclasTest, PainelSegueOFechamento) {
    configFechamento().MaximoAbastecimentosPendentesFechamento = 999;  // the demo's fuelings stay pending
    RegLancamentoCaixa r;
    r.grave<"CODIGO_CAIXA">(turno);
    r.grave<"VALOR">(Valor::deInteiro(10));
    ASSERT_EQ(GraveLancamentoCaixa(r), 0);
    QTest::keyClick(lista->Lista(), Qt::Key_F10);
    QApplication::processEvents();
    QPointer<TfrmVendas_Fechamento_Caixa> fechamento = TfrmVendas_Fechamento_Caixa::instancia();
    ASSERT_TRUE(fechamento) << (operador.pedidos().isEmpty() ? std::string() : operador.pedidos().last().texto.toStdString());
    EXPECT_EQ(principal.legendasPainel().mid(0, 4),
              QStringList({"F4 - Fechar caixa", "F5 - Releitura dos encerrantes", "Esc - Cancelar", "F2 - Vendas"}));
    ASSERT_TRUE(principal.cliquePainel("Esc - Cancelar"));
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_TRUE(!fechamento || fechamento->isHidden());
    lista = TfrmCaixas_Abertos_List::instancia();
    ASSERT_TRUE(lista);
    ASSERT_FALSE(principal.legendasPainel().isEmpty());
    EXPECT_EQ(principal.legendasPainel().first(), "F2 - Abrir novo caixa");
    configFechamento().MaximoAbastecimentosPendentesFechamento = 0;
}

}  // namespace

// With a register open, Ctrl+C chooses: the customer chosen on the list starts a sale for him on
// the list's register, his name in the sales screen's customer field.
TEST_F(ListaCaixasTeclasTest, OClienteEscolhidoNaListaIniciaUmaVendaParaEle) {
    QString nome;
    operador.conduza(TfrmClientes_Tipo_DropList::NomeForma, [&nome](QDialog& d) {
        auto& forma = static_cast<TfrmClientes_Tipo_DropList&>(d);
        const QList<ListaClientesTipo::Linha>& linhas = forma.logica().linhas();
        int livre = -1;
        for (int i = 0; i < linhas.size() && livre < 0; ++i)
            if (!linhas[i].bloqueado) livre = i;
        EXPECT_GE(livre, 0);
        if (livre < 0) return int(QDialog::Rejected);
        nome = linhas[livre].nome.trimmed();
        forma.logica().selecione(livre);
        forma.sincronize();
        forma.tecla(Qt::Key_Return, QStringLiteral("\r"));
        return int(QDialog::Accepted);
    });
    QTest::keyClick(lista->Lista(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_FALSE(nome.isEmpty());
    TelaVendas* tela = telaVendas();
    ASSERT_NE(tela, nullptr) << "the sales screen opened on the list's register";
    EXPECT_EQ(tela->turno().Chave, turno);
    EXPECT_TRUE(tela->ClienteSelected);
    EXPECT_EQ(tela->texto(CampoVenda::Cliente).trimmed(), nome);
    if (TfrmVendas_Main* vendas = frmVendas_Main()) delete vendas;
}
