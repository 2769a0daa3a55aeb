// The rules of the shift screens without a screen: the open registers list (its rows, warnings,
// permitted registers, the choice and the deletion of a shift), the register registry, the
// register choice of the sales screen, the operator of a shift and the movements menu.
#include "caixa_fixture.h"

#include "cash/caixas.h"
#include "cash/cadastro_caixas.h"
#include "cash/config_caixa.h"
#include "cash/exportacao/arquivo_zip.h"
#include "cash/exportacao/copia_caixas.h"
#include "closing/exportacao/exportacao_caixa.h"
#include "cash/exportacao/volumes_exportacao.h"
#include "cash/forms/frmexportacao.h"
#include "cash/forms/frmexportando_pemu.h"
#include "cash/lancamentos.h"
#include "cash/lista_caixas.h"
#include "closing/caixas/frmcaixas_abertos_list.h"
#include "closing/caixas/movimentos_caixa.h"
#include "cash/operador_turno.h"
#include "cash/selecao_caixa.h"
#include "cash/turnos.h"
#include "common/codec.h"
#include "common/dialogs/frmsenha_func.h"

#include "support/janelas.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTest>
#include <QTreeWidget>

namespace {

class TelasCaixaTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        graveCaixa(1, "PISTA", 11);
        graveCaixa(2, "LOJA", 12);
        graveCaixa(3, "CONVENIENCIA", 13);
        cadastros.listaFuncionarios = {{7, false, 10, 70, "JOAO"}, {8, false, 20, 80, "MARIA"}, {9, false, 123, 90, "ZE"}};
        cadastros.senhas = {{7, "ABC"}, {9, "123"}};
    }
    QList<int32_t> codigos(const ListaCaixasAbertos& l) {
        QList<int32_t> c;
        for (const auto& linha : l.linhas()) c << linha.Turno;
        return c;
    }
};

TEST_F(TelasCaixaTest, ListaOrdenadaPorCaixaComAvisoDeSangriaESoOsPermitidos) {
    insiraTurno(turno(2000002, 1, 7, "14/12/2026", {}, Valor::deInteiro(500)));  // PISTA
    insiraTurno(turno(2000003, 2, 8, "15/12/2026", {}, Valor::deInteiro(600)));  // LOJA
    insiraTurno(turno(2000004, 3, 99));  // its responsible cannot be read: not listed
    insiraTurno(turno(2000005, 3, 7, "13/12/2026", "13/12/2026"));  // closed
    configCaixa().AvisarSangria = true;
    configCaixa().SangriaValor = Valor::deInteiro(550);
    ASSERT_EQ(GraveLancamentoCaixa([] {
                  RegLancamentoCaixa r;
                  r.grave<"CODIGO_CAIXA">(2000002);
                  r.grave<"VALOR">(Valor::deInteiro(60));
                  return r;
              }()),
              0);
    ASSERT_EQ(GraveLancamentoCaixa([] {
                  RegLancamentoCaixa r;
                  r.grave<"CODIGO_CAIXA">(2000003);
                  r.grave<"VALOR">(Valor::deInteiro(1));
                  return r;
              }()),
              0);
    frmMain().CaixaAtual = 2000002;
    operador.responda(mrOk);
    ListaCaixasAbertos lista;
    lista.CarregueListaCaixasAbertos();
    EXPECT_EQ(codigos(lista), QList<int32_t>({2000003, 2000002}));  // LOJA before PISTA
    EXPECT_EQ(lista.linhas()[0].Imagem, 0);
    EXPECT_EQ(lista.linhas()[1].Imagem, 0);
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("ATENÇÃO JOAO (PISTA) : Faça a SANGRIA imediatamente!\rATENÇÃO MARIA (LOJA) : Faça a "
                                "SANGRIA imediatamente!\r"));  // in the order the shifts were opened
    EXPECT_EQ(lista.selecionada(), 1);  // the shift this terminal sells on

    // A register barred on this terminal is never listed nor chosen; off-line the file is ignored.
    estacao.escreva("DATA/CAIXAS_NET_CFG.003", "x\r\n2\r\n");
    EXPECT_FALSE(CaixaPermitidoNoTerminal(2));
    EXPECT_TRUE(CaixaPermitidoNoTerminal(1));
    configCaixa().AvisarSangria = false;
    lista.CarregueListaCaixasAbertos();
    EXPECT_EQ(codigos(lista), QList<int32_t>({2000002}));
    frmMain().ModoStandAlone = true;
    EXPECT_TRUE(CaixaPermitidoNoTerminal(2));
    frmMain().ModoStandAlone = false;

    frmMain().CaixaAtual = 2000003;
    lista.CarregueListaCaixasAbertos();
    EXPECT_EQ(frmMain().CaixaAtual, -1);
    EXPECT_EQ(QtdeCaixasAbertos(), 3);
    EXPECT_TRUE(ExisteCaixaAberto());
}

TEST_F(TelasCaixaTest, TurnoFechadoPorOutraEstacaoDepoisDeListadoNaoAbre) {
    insiraTurno(turno(2000002, 1, 7));
    bool abriu = false;
    servicosCaixa().AbraTelaVendas = [&](auto&&...) { abriu = true; };
    ListaCaixasAbertos lista;
    lista.CarregueListaCaixasAbertos();
    rode({"DELETE FROM CAIXAS_TOTAL"});
    operador.responda(mrOk);
    EXPECT_FALSE(lista.btnSelectClick());
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("Erro ao ler informações sobre a abertura do caixa solicitado ou caixa eliminado através "
                                "da rede!"));
    EXPECT_FALSE(abriu);
    EXPECT_FALSE(frmMain().TecladoBloqueado);
    EXPECT_TRUE(lista.botaoSelecionarHabilitado());
    EXPECT_EQ(frmMain().CaixaAtual, -1);
}

TEST_F(TelasCaixaTest, OperadorDiferenteDoResponsavelVaiParaATelaDeVendas) {
    RegCaixaTotal t = turno(2000002, 1, 7);
    t.grave<"CODIGOPEMU_OPERADOR">(80);  // MARIA took the shift over
    insiraTurno(t);
    QString operadorNaTela;
    servicosCaixa().AbraTelaVendas = [&](const RegCaixaTotal&, const QString&, const FuncionarioCaixa&,
                                         const FuncionarioCaixa& op, int32_t) { operadorNaTela = op.Nome; };
    ListaCaixasAbertos lista;
    lista.CarregueListaCaixasAbertos();
    ASSERT_TRUE(lista.btnSelectClick());
    EXPECT_EQ(operadorNaTela, "MARIA");
}

// Ctrl+O: os vários preços de um bico na bomba, só com a automação.
TEST_F(TelasCaixaTest, CtrlOAbreOsMultiplosPrecosSoComAutomacao) {
    int abertas = 0;
    const auto abra = [&](JanelaCaixas janela) { abertas += janela == JanelaCaixas::MultiplosPrecos; };
    ListaCaixasAbertos lista;
    lista.CarregueListaCaixasAbertos();
    operador.responda(mrOk);
    EXPECT_TRUE(TeclaJanelaCaixas(Qt::Key_O, Qt::ControlModifier, abra));
    ASSERT_FALSE(operador.pedidos().isEmpty()) << "told, not opened";
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Opção disponível apenas com automação de bombas!"));
    frmMain().Config.LeituraBombasAtiva = true;
    EXPECT_TRUE(TeclaJanelaCaixas(Qt::Key_O, Qt::ControlModifier, abra));
    EXPECT_EQ(abertas, 1);
    frmMain().Config.LeituraBombasAtiva = false;
}

TEST_F(TelasCaixaTest, ExclusaoDeTurnoSoSemMovimento) {
    insiraTurno(turno(2000002, 1, 7));
    insiraTurno(turno(2000003, 2, 8));
    insiraTurno(turno(1500, 3, 9));
    RegLancamentoCaixa r;
    r.grave<"CODIGO_CAIXA">(2000002);
    ASSERT_EQ(GraveLancamentoCaixa(r), 0);
    r.grave<"CODIGO_CAIXA">(1500);
    ASSERT_EQ(GraveLancamentoCaixa(r), 0);
    ListaCaixasAbertos lista;
    lista.CarregueListaCaixasAbertos();
    ASSERT_EQ(codigos(lista), QList<int32_t>({1500, 2000003, 2000002}));

    const QString comLancamentos = QString::fromUtf8("Este caixa possui lançamentos registrados e não poderá ser eliminado!");
    for (int linha : {0, 2}) {
        lista.selecione(linha);
        operador.responda(mrOk);
        lista.ExcluaCaixa();
        EXPECT_EQ(operador.pedidos().last().texto, comLancamentos);
    }
    // A collection of withdrawals counts as movement too.
    rode({"INSERT INTO COLETA_SANGRIA_MAIN (INDEXFIELD, COD_CAIXA, DATA_HORA) VALUES (1, 2000003, 0)"});
    lista.selecione(1);
    operador.responda(mrOk);
    lista.ExcluaCaixa();
    EXPECT_EQ(operador.pedidos().last().texto, comLancamentos);
    rode({"DELETE FROM COLETA_SANGRIA_MAIN"});

    operador.responda(mrNo);
    lista.ExcluaCaixa();
    EXPECT_EQ(lista.linhas().size(), 3);
    // Where closing asks an employee's permission, so does deleting from the list: refused, nothing asked.
    configCaixa().PedirSenhaFecharCaixa = true;
    operador.conduza(TfrmSenha_Func::NomeForma, [](QDialog&) { return int(mrCancel); });
    EXPECT_TRUE(lista.FormKeyDown(Qt::Key_F3, Qt::NoModifier, {}));
    EXPECT_EQ(lista.linhas().size(), 3);
    configCaixa().PedirSenhaFecharCaixa = false;
    operador.responda(mrYes);
    EXPECT_TRUE(lista.FormKeyDown(Qt::Key_Delete, Qt::NoModifier, {}));
    EXPECT_EQ(codigos(lista), QList<int32_t>({1500, 2000002}));

    // The main menu's entries behind the list's keys; one the menu lacks says so.
    QStringList entradas;
    lista.aoExecutarMenu = [&](const QString& e) {
        entradas << e;
        return e != QString::fromUtf8("Fechar caixa");
    };
    lista.FormKeyDown(Qt::Key_F7, Qt::NoModifier, {});
    operador.responda(mrOk);
    lista.FormKeyDown(Qt::Key_F10, Qt::NoModifier, {});
    EXPECT_EQ(entradas, QStringList({QString::fromUtf8("Outros lançamentos"), "Fechar caixa"}));
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("ATENÇÃO\r\rO módulo \"Fechar caixa\" ainda não está disponível nesta versão do PDV."));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CAIXAS_TOTAL WHERE INDEXFIELD = 2000003"), "0");
}

TEST_F(TelasCaixaTest, CadastroDeCaixas) {
    CadastroCaixas c;
    c.CarregueListaCaixas();
    ASSERT_EQ(c.linhas().size(), 3);
    EXPECT_EQ(c.Total(), "3 caixas cadastrados.  ");
    c.btnNovoClick();
    EXPECT_EQ(c.modo(), CadastroCaixas::Editando);
    c.definaDescricao("  X ");
    operador.responda(mrOk);
    EXPECT_FALSE(c.btnSalvarClick());
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Entre Com uma Descrição Para Identificar Este Caixa!"));
    c.definaDescricao("CAIXA NOVO COM UM NOME QUE NAO CABE EM QUARENTA LETRAS");
    ASSERT_TRUE(c.btnSalvarClick());
    EXPECT_EQ(c.Cod(), "00000004");
    RegCaixa r;
    ASSERT_TRUE(LeiaRegCaixa(4, r));
    EXPECT_EQ(r.leia<"DESCRICAO">(), "CAIXA NOVO COM UM NOME QUE NAO CABE EM Q");
    EXPECT_EQ(c.Total(), "4 caixas cadastrados.  ");

    // A change keeps the back-office code and clears the adjustment mark.
    c.selecione(0);
    c.btnAlterarClick();
    c.definaDescricao("PISTA NORTE");
    ASSERT_TRUE(c.btnSalvarClick());
    ASSERT_TRUE(LeiaRegCaixa(1, r));
    EXPECT_EQ(r.leia<"DESCRICAO">(), "PISTA NORTE");
    EXPECT_EQ(r.leia<"CODIGOPEMU">(), 11);

    // With registers open and the setting on, no edit.
    configCaixa().EdicaoExigeCaixasEncerrados = true;
    insiraTurno(turno(2000002, 2, 7));
    c.btnAlterarClick();
    operador.responda(mrOk);
    EXPECT_FALSE(c.btnSalvarClick());
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("ATENÇÃO: Esta opção só pode ser acessada estando todos os caixas devidamente encerrados!"));
    c.btnCancelarClick();

    // Deleting the last line selects the one before it; the register is only marked deleted.
    c.selecione(3);
    operador.responda(mrYes);
    c.btnExcluirClick();
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("Deseja Realmente Excluir o Caixa \"Caixa Novo Com Um Nome Que Nao Cabe Em Q\"?"));
    EXPECT_EQ(c.selecionada(), 2);
    EXPECT_EQ(c.Desc(), "CONVENIENCIA");
    ASSERT_TRUE(LeiaRegCaixa(4, r));
    EXPECT_TRUE(r.leia<"DELETED">());

    // Run from the back office: nothing is created or edited here; nor the adjustment register.
    configCaixa().CadastrosSomenteGerencial = true;
    operador.responda(mrOk);
    c.btnNovoClick();
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("Novos caixas só poderão ser cadastrados através de dados importados do escritório!"));
    configCaixa().CadastrosSomenteGerencial = false;
    graveCaixa(9, "AJUSTE", 0, true);
    c.MostreCaixa(9);
    c.btnAlterarClick();
    operador.responda(mrOk);
    EXPECT_FALSE(c.btnSalvarClick());
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("Não é permitido alterar as configurações de um caixa reservado para acerto do sistema!"));
}

TEST_F(TelasCaixaTest, EscolhaDoCaixaPelaTelaDeVendas) {
    insiraTurno(turno(2000002, 1, 7));
    SelecaoCaixa so;
    EXPECT_FALSE(so.CarregueCaixasAbertos());  // the only open shift

    insiraTurno(turno(2000003, 2, 8));
    frmMain().CaixaAtual = 2000002;
    frmMain().RegCaixaAtual = turno(2000002, 1, 7).bytes();
    QList<int32_t> vendedores;
    servicosCaixa().AbraTelaVendas = [&](const RegCaixaTotal&, const QString&, const FuncionarioCaixa&,
                                         const FuncionarioCaixa&, int32_t vendedor) { vendedores << vendedor; };
    SelecaoCaixa s;
    ASSERT_TRUE(s.CarregueCaixasAbertos());
    ASSERT_EQ(s.linhas().size(), 2);
    EXPECT_EQ(s.selecionada(), 0);  // the shift sold on now
    EXPECT_EQ(s.btnOkClick(), -1);  // choosing it again changes nothing
    EXPECT_TRUE(vendedores.isEmpty());

    servicosCaixa().CupomAbertoNoTerminal = [] { return true; };
    s.selecione(1);
    operador.responda(mrOk);
    EXPECT_EQ(s.btnOkClick(), -1);
    EXPECT_TRUE(operador.pedidos().last().texto.startsWith(
        QString::fromUtf8("ATENÇÃO\rNão é possível acessar o menu de seleção de caixas")));
    servicosCaixa().CupomAbertoNoTerminal = {};
    EXPECT_EQ(s.btnOkClick(), 2000003);
    EXPECT_EQ(frmMain().CaixaAtual, 2000003);
    EXPECT_EQ(vendedores, QList<int32_t>({8}));  // the responsible becomes the seller
}

TEST_F(TelasCaixaTest, OperadorDoTurnoIdentificadoPelaSenha) {
    insiraTurno(turno(2000002, 1, 8));
    OperadorTurno o;
    ASSERT_TRUE(o.Prepare(2000002));
    EXPECT_EQ(o.Caixa(), "PISTA");
    EXPECT_EQ(o.Func(), "MARIA");
    o.definaCodigo("123");
    o.CodVendedorExit();
    EXPECT_EQ(o.CodVendedor(), "123");
    EXPECT_EQ(o.VendedorNome(), "ZE");
    o.definaSenha("");
    operador.responda(mrOk);
    o.btnOkClick();
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Informe uma senha válida!"));
    o.definaSenha("123");
    o.btnOkClick();
    EXPECT_EQ(o.resultado(), 1);
    EXPECT_EQ(frmMain().UsuarioIdentificado, "|90||9||ZE|");
    EXPECT_EQ(valor("SELECT CODIGOPEMU_OPERADOR || '|' || RESPONSAVEL FROM CAIXAS_TOTAL"), "90|9");
}

TEST_F(TelasCaixaTest, TresSenhasErradasCancelamEOResponsavelPodeSerExigido) {
    insiraTurno(turno(2000002, 1, 8));
    configCaixa().BloquearLoginDiferenteResponsavel = true;
    OperadorTurno o;
    ASSERT_TRUE(o.Prepare(2000002));
    // Another employee, typed or picked, is refused.
    o.definaCodigo("10");
    operador.responda(mrOk);
    o.CodVendedorExit();
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("ATENÇÃO!\r\rFavor informar o login e senha do usuário responsável pelo caixa."));
    EXPECT_EQ(o.CodVendedor(), "");
    cadastros.escolhas = {7};
    o.definaCodigo("");
    operador.responda(mrOk);
    o.CodVendedorExit();
    EXPECT_EQ(o.VendedorNome(), "");
    cadastros.escolhas = {8};
    o.CodVendedorExit();
    EXPECT_EQ(o.CodVendedor(), "020");
    EXPECT_EQ(o.VendedorNome(), "MARIA");

    cadastros.senhas[8] = "CERTA";
    o.definaSenha("ERRADA");
    operador.responda(mrOk).responda(mrOk).responda(mrOk);
    o.btnOkClick();
    o.btnOkClick();
    EXPECT_EQ(o.resultado(), 0);
    o.btnOkClick();
    EXPECT_EQ(o.resultado(), 2);
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("ACESSO NEGADO!\r\rNúmero máximo de tentativas atingido!"));
    EXPECT_EQ(valor("SELECT RESPONSAVEL FROM CAIXAS_TOTAL"), "8");
}

TEST_F(TelasCaixaTest, MenuDeLancamentosDoTurno) {
    insiraTurno(turno(2000002, 1, 7));
    MenuMovimentosCaixa menu;
    menu.entradas = EntradasMovimentosCaixa();  // only the stand-ins below
    menu.Prepare(false, 2000002);
    menu.FormShow();
    QStringList legendas, descricoes;
    for (const auto& o : menu.opcoes()) {
        legendas << o.Legenda;
        descricoes << o.Descricao;
    }
    EXPECT_EQ(descricoes, QStringList({"Sangria", "Suprimento", "Despesas", "Receitas", "Recebimento de fatura",
                                       QString::fromUtf8("Inventário"), QString::fromUtf8("Aferição")}));
    EXPECT_EQ(legendas, QStringList({"1", "2", "3", "4", "5", "6", "7"}));

    // Every condition met: twelve rows ending with A, B and C.
    EntradasMovimentosCaixa& s = menu.entradas;
    s.ExisteFormaValeCompra = s.RecebimentoChequeHabilitado = s.CartaoProprioConfigurado = s.AutomacaoAtiva =
        s.TrocaValoresHabilitada = [] { return true; };
    menu.FormShow();
    ASSERT_EQ(menu.opcoes().size(), 12);
    EXPECT_EQ(menu.opcoes()[9].Legenda, "A");
    EXPECT_EQ(menu.opcoes()[11].Legenda, "C");

    // The value exchange is the customer's identified on the sales screen when the menu was
    // opened from it; from the main menu, or with nobody identified, it has no customer.
    QList<QPair<int32_t, int32_t>> trocas;
    s.TrocaValores = [&trocas](int32_t turno, int32_t cliente) { trocas << qMakePair(turno, cliente); };
    int32_t identificado = 4321;
    s.ClienteTelaVendas = [&identificado] { return identificado; };
    for (const bool daTelaVendas : {false, true, true}) {
        menu.Prepare(daTelaVendas, 2000002);
        menu.FormShow();
        ASSERT_TRUE(menu.selecionePorTecla("C"));
        ASSERT_EQ(menu.opcoes()[menu.selecionada()].Codigo, 14);
        menu.btnOKClick();
        if (daTelaVendas) identificado = -1;  // the sales screen's answer with nobody identified
    }
    EXPECT_EQ(trocas, (QList<QPair<int32_t, int32_t>>{{2000002, 0}, {2000002, 4321}, {2000002, 0}}));
    s.TrocaValores = nullptr;
    s.ClienteTelaVendas = nullptr;
    menu.Prepare(false, 2000002);

    // The cash voucher follows the receipts where its screen is installed.
    QList<int32_t> vales;
    s.Vale = [&vales](int32_t turno) { vales << turno; };
    menu.FormShow();
    ASSERT_EQ(menu.opcoes().size(), 13);
    EXPECT_EQ(menu.opcoes()[4].Descricao, "Vale");
    ASSERT_TRUE(menu.selecionePorTecla("5"));
    menu.btnOKClick();
    EXPECT_EQ(vales, QList<int32_t>{2000002});
    s.Vale = nullptr;
    menu.FormShow();

    // A movement whose screen is there opens for the shift; one that is not says so.
    QList<int32_t> sangrias;
    s.Sangria = [&](int32_t turno) { sangrias << turno; };
    ASSERT_TRUE(menu.selecionePorTecla("1"));
    menu.btnOKClick();
    EXPECT_EQ(sangrias, QList<int32_t>({2000002}));
    ASSERT_TRUE(menu.selecionePorTecla("b"));
    EXPECT_EQ(menu.opcoes()[menu.selecionada()].Codigo, 13);
    operador.responda(mrOk);
    menu.btnOKClick();
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("ATENÇÃO\r\rO lançamento \"Gerenciamento de cartões RFID na concentradora de bombas\" "
                                "ainda não está disponível nesta versão do PDV."));

    // Consultation mode keeps the calibration alone; the marker keeps the first two rows.
    frmMain().ModoConsulta = true;
    menu.FormShow();
    ASSERT_EQ(menu.opcoes().size(), 1);
    EXPECT_EQ(menu.opcoes()[0].Legenda, "1");
    EXPECT_EQ(menu.opcoes()[0].Descricao, QString::fromUtf8("Aferição"));
    // The série D register, where the program installs it, stays there too: the paper invoices
    // of a contingency are registered in it.
    QList<int32_t> notas;
    s.NotasSerieD = [&](int32_t turno) { notas << turno; };
    menu.FormShow();
    ASSERT_EQ(menu.opcoes().size(), 2);
    EXPECT_EQ(menu.opcoes()[1].Descricao, QString::fromUtf8("Notas fiscais SÉRIE D"));
    ASSERT_TRUE(menu.selecionePorTecla("2"));
    menu.btnOKClick();
    EXPECT_EQ(notas, QList<int32_t>({2000002}));
    s.NotasSerieD = nullptr;
    frmMain().ModoConsulta = false;
    estacao.escreva("DATA/W616902SMC.SET", "");
    menu.FormShow();
    ASSERT_EQ(menu.opcoes().size(), 2);
    EXPECT_EQ(menu.opcoes()[1].Descricao, "Suprimento");
}

}  // namespace

namespace {

// Answers Yes to the confirmation and, while it is on screen, lets another station move.
class OperadorComLance final : public Operador {
public:
    std::function<void()> lance;
    QStringList textos;
    RespostaOperador responda(const PedidoOperador& pedido) override {
        textos << pedido.texto;
        if (lance) std::exchange(lance, {})();
        return {mrYes, {}};
    }
    int exibaModal(QDialog&, const QString&) override { return mrCancel; }
};

// An entry that another station writes while the confirmation is on screen keeps the shift.
TEST_F(TelasCaixaTest, LancamentoDeOutraEstacaoDuranteAConfirmacaoImpedeAExclusao) {
    insiraTurno(turno(2000002, 1, 7));
    ListaCaixasAbertos lista;
    lista.CarregueListaCaixasAbertos();
    OperadorComLance outro;
    outro.lance = [this] {
        rode({"INSERT INTO CAIXAS_LANCAMENTOS (CODIGO_CAIXA, TIPO, VALOR) VALUES (2000002, 0, 10)"});
    };
    instaleOperador(&outro);
    lista.ExcluaCaixa();
    instaleOperador(&operador);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CAIXAS_TOTAL"), "1");
    EXPECT_EQ(outro.textos.last(),
              QString::fromUtf8("Este caixa possui lançamentos registrados e não poderá ser eliminado!"));
    EXPECT_EQ(lista.linhas().size(), 1);
}

}  // namespace

namespace {

// The copy of the exported shifts to another folder or to floppies, and the export's progress.
class CopiaCaixasTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        graveCaixa(1, "PISTA", 11);
        graveCaixa(2, "LOJA", 12);
        cadastros.listaFuncionarios = {{7, false, 10, 70, "JOAO"}, {8, false, 20, 80, "MARIA"}};
        configCaixa().PastaDisquete = disquete();
        QDir().mkpath(disquete());
    }
    void TearDown() override {
        configCaixa() = ConfigCaixa();
        CaixaTest::TearDown();
    }
    QString disquete() const { return estacao.pasta() + "DISQUETE"; }

    // An export file of the day: its header (closing date and time empty for a shift exported
    // while open) and bytes that do not pack, so the archive is as large as the files.
    QByteArray exportado(const QString& nome, int responsavel, bool fechado, int tamanho) {
        const QString fe(QChar(0xFE));
        const QString cabecalho = fe + "00" + fe + fe + "00001500" + fe + fe + (fechado ? "15/12/2026" : "") + fe + fe +
                                  (fechado ? "18:00" : "") + fe + fe + QString::number(responsavel).rightJustified(3, '0') +
                                  fe + fe + "150.00" + fe + "\r\n";
        QByteArray bytes = Codec::paraWin1252(cabecalho);
        QRandomGenerator aleatorio(quint32(tamanho + responsavel));
        while (bytes.size() < tamanho) bytes += char(aleatorio.bounded(256));
        QDir().mkpath(frmMain().PastaShare);
        QFile f(frmMain().PastaShare + nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return bytes;
    }
    QStringList textosPedidos() const {
        QStringList t;
        for (const PedidoOperador& p : operador.pedidos()) t << p.texto;
        return t;
    }
    static QString etapa(const EtapaCopia& e) {
        static const char* const tipos[] = {"arquivo", "compactacao", "volume"};
        return QString::fromLatin1(tipos[int(e.tipo)]) + ' ' + QString::number(e.posicao) + '/' +
               QString::number(e.total) + (e.caixa.isEmpty() ? QString() : ' ' + e.caixa + ' ' + e.responsavel);
    }
};

// A file cut in three volumes joins back to the same bytes; a disk not given stops before its
// volume, leaving whole volumes only.
TEST_F(CopiaCaixasTest, VolumesSeJuntamNosMesmosBytesEUmDiscoNegadoNaoDeixaMeioVolume) {
    const QByteArray bytes = exportado("ORIGEM.BIN", 1, true, 2500);
    const QString origem = frmMain().PastaShare + "ORIGEM.BIN";
    QList<int> pedidos, gravados;
    const auto peca = [&](int volume) {
        pedidos << volume;
        return true;
    };
    ASSERT_EQ(GraveVolumesExportacao(origem, disquete(), "A.ZIP", 1000, peca,
                                     [&](int volume, int total) { gravados << volume * 10 + total; }),
              ResultadoVolumes::Gravado);
    EXPECT_EQ(pedidos, QList<int>({2, 3}));
    EXPECT_EQ(gravados, QList<int>({13, 23, 33}));
    EXPECT_EQ(QDir(disquete()).entryList(QDir::Files), QStringList({"A.Z01", "A.Z02", "A.ZIP"}));
    QByteArray junto;
    ASSERT_TRUE(JunteVolumesExportacao(disquete(), "A.ZIP", junto));
    EXPECT_EQ(junto, bytes);

    // Another archive of the same name, the third disk not given: the first two volumes are
    // whole and new, nothing stands for the third, and no reader takes it for a whole archive.
    const QByteArray outros = exportado("ORIGEM.BIN", 2, true, 2500);
    ASSERT_EQ(GraveVolumesExportacao(origem, disquete(), "A.ZIP", 1000, [](int volume) { return volume < 3; }),
              ResultadoVolumes::Cancelado);
    EXPECT_EQ(QDir(disquete()).entryList(QDir::Files), QStringList({"A.Z01", "A.Z02"}));
    EXPECT_EQ(estacao.leia("DISQUETE/A.Z02"), outros.mid(1000, 1000));
    EXPECT_FALSE(JunteVolumesExportacao(disquete(), "A.ZIP", junto));
    // A small archive is the plain archive alone.
    ASSERT_EQ(GraveVolumesExportacao(origem, disquete(), "B.ZIP", 4000, {}), ResultadoVolumes::Gravado);
    EXPECT_EQ(estacao.leia("DISQUETE/B.ZIP"), outros);
}

// To a floppy with the archive: the files are packed off the disk and the archive spread over
// three disks, the operator asked for each next one; the steps reach the screen in order, and
// the responsible of a shift exported while open is found all the same.
TEST_F(CopiaCaixasTest, CopiaCompactadaEmTresDisquetes) {
    const QByteArray pista = exportado("15122026.011", 70, true, 1400);
    const QByteArray loja = exportado("15122026.012", 80, false, 1400);
    CopiaCaixas c;
    c.Inicie();
    c.Data = "15/12/2026";
    ASSERT_TRUE(c.Procurar());
    ASSERT_EQ(c.arquivos.size(), 2);
    EXPECT_EQ(c.arquivos[0].caixa + ' ' + c.arquivos[0].responsavel, "LOJA MARIA");
    EXPECT_EQ(c.arquivos[1].caixa + ' ' + c.arquivos[1].responsavel, "PISTA JOAO");
    QStringList etapas;
    c.aoAvancar = [&etapas](const EtapaCopia& e) { etapas << etapa(e); };
    c.Destino = "a:";
    c.Compactar = true;
    configCaixa().TamanhoVolumeDisquete = 1200;
    operador.responda(mrOk).responda(mrOk).responda(mrOk);
    ASSERT_TRUE(c.Exportar());
    EXPECT_EQ(textosPedidos(), QStringList({"Insira o disco 2 no drive A: e clique em OK quando pronto",
                                            "Insira o disco 3 no drive A: e clique em OK quando pronto",
                                            QString::fromUtf8("Informações transferidas com sucesso!")}));
    EXPECT_EQ(etapas, QStringList({"arquivo 1/2 LOJA MARIA", "arquivo 2/2 PISTA JOAO", "compactacao 0/2",
                                   "volume 1/3", "volume 2/3", "volume 3/3"}));
    EXPECT_EQ(QDir(disquete()).entryList(QDir::Files),
              QStringList({"CAIXAS_15-12-2026.Z01", "CAIXAS_15-12-2026.Z02", "CAIXAS_15-12-2026.ZIP"}));
    EXPECT_FALSE(QDir(frmMain().PastaTemp + "EXPORTACAO_CAIXAS").exists());
    QByteArray junto;
    ASSERT_TRUE(JunteVolumesExportacao(disquete(), "CAIXAS_15-12-2026.ZIP", junto));
    estacao.escreva("JUNTO.ZIP", junto);
    QList<QPair<QString, QByteArray>> entradas;
    ASSERT_TRUE(LeiaArquivoZip(estacao.pasta() + "JUNTO.ZIP", entradas));
    EXPECT_EQ(entradas, (QList<QPair<QString, QByteArray>>{{"15122026.012", loja}, {"15122026.011", pista}}));

    // The second disk not given: the copy stops there, with the first volume alone and whole.
    QDir(disquete()).removeRecursively();
    QDir().mkpath(disquete());
    operador.responda(mrCancel);
    EXPECT_FALSE(c.Exportar());
    EXPECT_EQ(operador.pedidos().last().texto, "Insira o disco 2 no drive A: e clique em OK quando pronto");
    EXPECT_EQ(QDir(disquete()).entryList(QDir::Files | QDir::Hidden), QStringList{"CAIXAS_15-12-2026.Z01"});
    EXPECT_EQ(estacao.leia("DISQUETE/CAIXAS_15-12-2026.Z01").size(), 1200);
    EXPECT_FALSE(QDir(frmMain().PastaTemp + "EXPORTACAO_CAIXAS").exists());
}

// The screen: Enter in the date lists the files, F4 turns to the copy page, which shows the file
// being copied and the progress; both pages fit 800x600 and 1024x768.
TEST_F(CopiaCaixasTest, TelaDeCopiaMostraOArquivoAtualEmDoisTamanhos) {
    exportado("15122026.011", 70, true, 300);
    exportado("15122026.012", 80, true, 300);
    const auto confira = [](QWidget* janela) {
        for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
            DimensioneJanela(janela, tamanho);
            EXPECT_TRUE(ControlesForaDeLayout(janela).isEmpty()) << ControlesForaDeLayout(janela).join(", ").toStdString();
            EXPECT_TRUE(ControlesForaDaJanela(janela).isEmpty()) << ControlesForaDaJanela(janela).join(", ").toStdString();
            EXPECT_TRUE(RotulosCortados(janela).isEmpty()) << RotulosCortados(janela).join(", ").toStdString();
            EXPECT_TRUE(BotoesCortados(janela).isEmpty()) << BotoesCortados(janela).join(", ").toStdString();
        }
    };
    TfrmExportacao tela;
    tela.show();
    confira(&tela);
    tela.Data()->setText("15/12/2026");
    QTest::keyClick(tela.Data(), Qt::Key_Return);
    ASSERT_EQ(tela.Lista()->topLevelItemCount(), 2);
    EXPECT_FALSE(tela.PaginaCopia()->isVisible());
    confira(&tela);
    const QString destino = estacao.pasta() + "PENDRIVE";
    QDir().mkpath(destino);
    tela.Destino()->setText(destino);
    QStringList vistos;
    const auto daTela = tela.logica().aoAvancar;
    tela.logica().aoAvancar = [&](const EtapaCopia& e) {
        daTela(e);
        if (vistos.isEmpty()) {
            EXPECT_TRUE(tela.PaginaCopia()->isVisible());
            EXPECT_FALSE(tela.Lista()->isVisible());
            confira(&tela);
        }
        vistos << tela.CaixaAtual()->text() + ' ' + tela.ResponsavelAtual()->text() + ' ' +
                      QString::number(tela.Progresso()->value()) + '/' + QString::number(tela.Progresso()->maximum());
    };
    operador.responda(mrOk);
    QTest::keyClick(&tela, Qt::Key_F4);
    EXPECT_EQ(vistos, QStringList({"LOJA MARIA 0/2", "PISTA JOAO 1/2"}));
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Informações transferidas com sucesso!"));
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(destino + "/15122026.011") && QFile::exists(destino + "/15122026.012"));
}

// The export's progress window: its text, its pictures in their order, one window however often
// a text is shown, and closed on every way out of the export, a failed one too.
TEST_F(CopiaCaixasTest, JanelaDeProgressoDaExportacao) {
    TfrmExportando_PEMU::MostreMensagem("Primeira");
    TfrmExportando_PEMU* janela = TfrmExportando_PEMU::instancia();
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->mensagem(), "Primeira");
    QList<int> quadros{janela->animacao().quadro()};
    for (int i = 0; i < 4; ++i) {
        janela->avanceAnimacao();
        quadros << janela->animacao().quadro();
    }
    EXPECT_EQ(quadros, QList<int>({0, 1, 2, 1, 2}));
    TfrmExportando_PEMU::MostreMensagem("Segunda");
    EXPECT_EQ(TfrmExportando_PEMU::instancia(), janela);
    EXPECT_EQ(janela->mensagem(), "Segunda");
    EXPECT_EQ(janela->animacao().quadro(), 0);
    TfrmExportando_PEMU::Feche();
    EXPECT_FALSE(TfrmExportando_PEMU::instancia());

    EXPECT_FALSE(ExporteCaixaRetaguarda(987654));  // no such shift
    EXPECT_EQ(operador.formas().count(QString::fromLatin1(TfrmExportando_PEMU::NomeForma)), 2);
    EXPECT_FALSE(TfrmExportando_PEMU::instancia());
}

}  // namespace
