// The touch surfaces of the sales screen in the customer-account mode, without a screen: the
// command row's two pages with their exact captions and commands, the seller's log-in on the
// first press, each command ending in what its key does (F2, F11, F12 through the same screen
// logic), the account's commands refused without an account, the keypad typing as the keys do
// and the grid's buttons entering codes and shortcuts.
#include "sales/venda_teste.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmteclado.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/schema/esquema.h"
#include "food/definicao_botao_touch.h"
#include "food/food_cfg.h"
#include "food/lista_contas.h"
#include "food/mesas_bloqueadas.h"
#include "food/paginas_touch.h"
#include "registry/employees/demo_funcionarios.h"
#include "sales/conta/frmdav_identificacao.h"
#include "sales/conta/identificacao_conta.h"
#include "sales/frmvendas_vendedorid.h"
#include "sales/touch/menu_touch.h"
#include "sales/vendedor_id.h"
#include "support/janelas.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

const QString ContaNaoIdentificadaTeste =
    QStringLiteral("Conta/mesa NÃO foi identificada! Por favor, clique em iniciar e registre novamente.");

QStringList legendas(const MenuTouchVendas& m) {
    QStringList l;
    for (const CelulaTouch& c : m.Touch_TopMenu()) l << c.legenda + " | " + c.comando;
    return l;
}

class MenuTouch : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        OperadorDemo demo;
        ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
        TurnoVenda t;
        t.Chave = abraTurno();
        ASSERT_NO_FATAL_FAILURE(abraTela(t));
        tela().ModoPREVenda = true;
        // The touch pages' table and the registry of values their one-time move is marked in.
        for (const Passo& p : TBDVersion::Passos())
            if (p.banco == BancoEsquema::Servidor && (p.numero == 32 || p.numero == 38))
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
        menu_ = std::make_unique<MenuTouchVendas>(tela());
    }
    void TearDown() override {
        menu_.reset();
        frmMain().ModoPV = false;
        opcoesPreVenda() = OpcoesPreVenda();
        frmMain().ModoFood = false;
        DefinaMesasComandasBloqueadas({});
        FoodCFG().LimpeConfiguracoes();
        FoodCFG().LimpeContaAtual();
        VendaTeste::TearDown();
    }
    // The seller's dialog answered with the manager's code and password.
    void espereVendedor() {
        operador_.conduza(TfrmVendas_VendedorID::Nome, [](QDialog& d) {
            IdentificacaoVendedor& v = static_cast<TfrmVendas_VendedorID&>(d).logica();
            EXPECT_TRUE(v.senhaVisivel()) << "the touch log-in asks the password";
            v.digiteCodigo("2");
            v.CodigoEnter();
            v.digiteSenha("4321");
            v.SenhaEnter();
            return v.resultado();
        });
    }
    void entre() {
        espereVendedor();
        menu_->Touch_TopMenuMouseDown(2);
        ASSERT_TRUE(menu_->VendedorIdentificado);
    }
    int coluna(const QString& comando) const {
        const QList<CelulaTouch>& c = menu_->Touch_TopMenu();
        for (int i = 0; i < c.size(); ++i)
            if (c[i].comando == comando) return i;
        return -1;
    }
    void pressione(const QString& comando) {
        const int c = coluna(comando);
        ASSERT_GE(c, 0) << comando.toStdString();
        menu_->Touch_TopMenuMouseDown(c);
    }
    // The accounts' tables and the food settings' tables 1 to 20, with the pre-sale switched on.
    void prepareMesas() {
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina.isEmpty() && p.banco == BancoEsquema::Servidor && (p.numero == 11 || p.numero == 13))
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
        opcoesPreVenda().Habilitada = true;
        ASSERT_TRUE(GraveArquivoTexto(caminho(frmMain().PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes)),
                                      "PDV=TODOS\r\nMESA 1-20.SESSAO=1\r\n"));
        ASSERT_TRUE(FoodCFG().CarregueComandasDisponiveis());
    }
    std::unique_ptr<MenuTouchVendas> menu_;
};

}  // namespace

TEST_F(MenuTouch, TheCommandRowPagesHaveTheirCaptionsAndCommands) {
    EXPECT_EQ(legendas(*menu_), (QStringList{"\rInício | MAIN.INICIO", "\rRegistrar\rpedido | MAIN.REGISTRAR_PEDIDO",
                                             "\rContas\rabertas | MAIN.CONTAS_ABERTAS", "\rExibir\rteclado | MAIN.TECLADO",
                                             "\rEditar\ratalhos | MAIN.EDITAR_ATALHOS", "\rSair | MAIN.EXIT"}));
    EXPECT_EQ(menu_->Touch_TopMenu()[0].cor, QColor(0, 128, 0));
    EXPECT_EQ(menu_->Touch_TopMenu()[5].cor, QColor(128, 0, 0));
    EXPECT_EQ(menu_->Touch_TopMenu()[1].cor, MenuTouchVendas::CorWindows(0x372000));

    // Any cell but the sixth logs the seller in; his first name then ends the row.
    entre();
    EXPECT_EQ(menu_->Touch_TopMenu().size(), 6);
    EXPECT_EQ(legendas(*menu_).last(), "\rLogOut\rGerente | MAIN.LOGOFF");
    EXPECT_EQ(tela().texto(CampoVenda::VendedorITEM), "002");
    EXPECT_EQ(tela().codigoPemuVendedorItem(), 1002);
    EXPECT_EQ(tela().lCodigo(), "Código");
    EXPECT_EQ(tela().foco(), CampoVenda::Cod);

    menu_->pnDAV_ID = QStringLiteral("123456789012");
    FoodCFG().ContaAtualEhMesa = true;
    menu_->MonteMenuSuperiorTouch(QStringLiteral("venda"));
    EXPECT_EQ(legendas(*menu_), (QStringList{"\rMesa\r1234567890\r12 | VENDA.INICIO", "\rExibir\rteclado | MAIN.TECLADO",
                                             "\rDefinições\rda conta | DEFINICOES.CONTA",
                                             "\rFinalizar\rlançamento | VENDA.FINALIZAR"}));
    EXPECT_EQ(menu_->Touch_TopMenu()[2].cor, MenuTouchVendas::CorWindows(0x460046));
    menu_->ExibirBotaoDescartar = true;
    FoodCFG().ContaAtualEhMesa = false;
    menu_->MonteMenuSuperiorTouch(QStringLiteral("VENDA"));
    EXPECT_EQ(menu_->Touch_TopMenu().size(), 5);
    EXPECT_EQ(legendas(*menu_)[0], "\rConta\r1234567890\r12 | VENDA.INICIO");
    EXPECT_EQ(legendas(*menu_)[1], "\rDescartar\rlançamento | VENDA.DESCARTAR");
    EXPECT_EQ(menu_->Touch_TopMenu()[1].cor, QColor(255, 0, 0));
    menu_->MonteMenuSuperiorTouch(QStringLiteral("OUTRA"));
    EXPECT_EQ(menu_->Touch_TopMenu().size(), MenuTouchVendas::MaximoColunasTopo);
}

TEST_F(MenuTouch, EachCommandReachesTheActionOfItsKey) {
    int fechamentos = 0, cancelamentos = 0;
    servicosVendas().FecheCupom = [&] {
        ++fechamentos;
        return true;
    };
    servicosVendas().CanceleCupom = [&] {
        ++cancelamentos;
        return true;
    };
    entre();
    // Without an account the account's commands say so and change nothing.
    menu_->ExibirBotaoDescartar = true;
    menu_->MonteMenuSuperiorTouch(QStringLiteral("VENDA"));
    for (const char* comando : {"VENDA.FINALIZAR", "DEFINICOES.CONTA", "VENDA.DESCARTAR"}) {
        espereDialogo("Informação", ContaNaoIdentificadaTeste);
        pressione(QString::fromLatin1(comando));
    }
    EXPECT_EQ(fechamentos + cancelamentos, 0);

    struct Caso {
        const char* comando;
        int tecla;
        int* contador;
    };
    for (const Caso& c : {Caso{"VENDA.FINALIZAR", Qt::Key_F11, &fechamentos}, Caso{"VENDA.DESCARTAR", Qt::Key_F2, &cancelamentos}}) {
        const int antes = *c.contador;
        tela().pressione(c.tecla);
        ASSERT_EQ(*c.contador, antes + 1) << c.comando << ": the key";
        menu_->pnDAV_ID = QStringLiteral("12");
        menu_->pnDAV_Numero = 7;
        menu_->MonteMenuSuperiorTouch(QStringLiteral("VENDA"));
        ASSERT_TRUE(GraveArquivoTexto(caminho(frmMain().PastaDados, "12.CTL"), "1"));
        if (c.tecla == Qt::Key_F2)
            espereDialogo("DESCARTANDO INFORMAÇÕES", "\r\rDeseja REALMENTE descartar os lançamentos registrados?", mrYes);
        pressione(QString::fromLatin1(c.comando));
        EXPECT_EQ(*c.contador, antes + 2) << c.comando << ": the touch command";
        EXPECT_EQ(menu_->Touch_TopMenu().size(), 6) << c.comando << ": back to the page MAIN";
        EXPECT_EQ(QFile::exists(caminho(frmMain().PastaDados, "12.CTL")), c.tecla == Qt::Key_F2) << c.comando;
        EXPECT_EQ(tela().foco(), CampoVenda::Cod);
    }
    // Discarding answered No keeps the account.
    menu_->MonteMenuSuperiorTouch(QStringLiteral("VENDA"));
    espereDialogo("DESCARTANDO INFORMAÇÕES", "\r\rDeseja REALMENTE descartar os lançamentos registrados?", mrNo);
    pressione(QStringLiteral("VENDA.DESCARTAR"));
    EXPECT_EQ(cancelamentos, 2);

    // The keyboard's cell toggles the on-screen keyboard and says what the next press does.
    menu_->MonteMenuSuperiorTouch(QStringLiteral("MAIN"));
    pressione(QStringLiteral("MAIN.TECLADO"));
    EXPECT_TRUE(menu_->TecladoVirtualAtivo);
    EXPECT_TRUE(menu_->tecladoAberto());
    EXPECT_EQ(menu_->Touch_TopMenu()[3].legenda, "\rOcultar\rteclado");
    menu_->ExibaTecladoVirtual(false);
    EXPECT_TRUE(menu_->tecladoAberto()) << "shown again without toggling, it stays";
    pressione(QStringLiteral("MAIN.TECLADO"));
    EXPECT_FALSE(menu_->tecladoAberto());
    EXPECT_EQ(menu_->Touch_TopMenu()[3].legenda, "\rExibir\rteclado");

    // Shortcut editing toggles, ends with another command, and is refused to a denied seller.
    pressione(QStringLiteral("MAIN.EDITAR_ATALHOS"));
    EXPECT_TRUE(menu_->EditandoAtalhos);
    EXPECT_EQ(menu_->Touch_TopMenu()[4].legenda, "\rFinalizar\redição");
    EXPECT_EQ(menu_->Touch_TopMenu()[4].cor, MenuTouchVendas::CorWindows(4227327));
    pressione(QStringLiteral("MAIN.INICIO"));
    EXPECT_FALSE(menu_->EditandoAtalhos);
    EXPECT_EQ(menu_->Touch_TopMenu()[4].legenda, "\rEditar\ratalhos");
    opcoesPreVenda().Linhas << QStringLiteral("AUT.EDI=þ1002þþFþ");
    espereDialogo("ATENÇÃO", "ACESSO NÃO AUTORIZADO PARA ESTA OPÇÃO!\r\rPara habilitar, peça ao RESPONVÁVEL liberação no seu "
                             "\"perfil de usuário\" do sistema gerencial.");
    pressione(QStringLiteral("MAIN.EDITAR_ATALHOS"));
    EXPECT_FALSE(menu_->EditandoAtalhos);

    // With an account in progress, neither the open accounts nor the log-off; the next press works.
    menu_->pnDAV_ID = QStringLiteral("12");
    menu_->pnDAV_Numero = 7;
    espereDialogo("Informação", "ATENÇÃO\r\rLançamento na conta \"12\" em andamento. Finalize-o para acessar esta opção!");
    pressione(QStringLiteral("MAIN.CONTAS_ABERTAS"));
    EXPECT_FALSE(menu_->ProcessandoContasAbertas);
    espereMensagem("ATENÇÃO\r\rAntes de realizar o LogOff, finalize o lançamento na conta/comanda \"12\".");
    pressione(QStringLiteral("MAIN.LOGOFF"));
    EXPECT_TRUE(menu_->VendedorIdentificado);
    ContaEscolhida escolhida;
    menu_->MostreListaContas = [&] { return escolhida; };
    menu_->pnDAV_Numero = 0;
    pressione(QStringLiteral("MAIN.CONTAS_ABERTAS"));
    EXPECT_EQ(menu_->pnDAV_Numero, 0) << "nothing chosen";

    // The log-off asks the next seller at once.
    espereVendedor();
    pressione(QStringLiteral("MAIN.LOGOFF"));
    EXPECT_TRUE(menu_->VendedorIdentificado);
    EXPECT_EQ(tela().lCodigo(), "Código");

    // The exit leaves the register as F12 does.
    menu_->VendedorIdentificado = false;
    menu_->MonteMenuSuperiorTouch(QStringLiteral("MAIN"));
    menu_->Touch_TopMenuMouseDown(5);
    EXPECT_TRUE(tela().fechada());
}

TEST_F(MenuTouch, RegisteringAnOrderIdentifiesTheAccountAndShowsItsPage) {
    ASSERT_NO_FATAL_FAILURE(prepareMesas());
    entre();
    const auto conta = [this](const QString& texto, int resultado) {
        operador_.conduza(TfrmDAV_Identificacao::Nome, [texto, resultado](QDialog& d) {
            IdentificacaoConta& c = static_cast<TfrmDAV_Identificacao&>(d).logica();
            c.digiteID(texto);
            if (resultado == 1) c.Confirme();
            else c.Cancele();
            return c.resultado();
        });
    };
    conta("05", -1);
    pressione(QStringLiteral("MAIN.REGISTRAR_PEDIDO"));
    EXPECT_EQ(menu_->pnDAV_ID, "");
    EXPECT_EQ(menu_->Touch_TopMenu().size(), 6);
    conta("05", 1);
    pressione(QStringLiteral("MAIN.REGISTRAR_PEDIDO"));
    EXPECT_EQ(menu_->pnDAV_ID, "05");
    EXPECT_GT(menu_->pnDAV_Numero, 0);
    EXPECT_EQ(menu_->pnPREVENDA_Altura, 20);
    EXPECT_EQ(menu_->Touch_TopMenu()[0].legenda, "\rMesa\r05\r");
    EXPECT_EQ(linhasServidor("select IDENTIFICACAO, VENDEDOR from DOCAUX_MAIN"), QStringList{"5|2"});
    // The same table again finds its open account instead of opening another.
    const int64_t numero = menu_->pnDAV_Numero;
    menu_->MonteMenuSuperiorTouch(QStringLiteral("MAIN"));
    conta("05", 1);
    pressione(QStringLiteral("MAIN.REGISTRAR_PEDIDO"));
    EXPECT_EQ(menu_->pnDAV_Numero, numero);
    EXPECT_EQ(linhasServidor("select count(*) from DOCAUX_MAIN"), QStringList{"1"});
}

// On a pre-sale terminal the register's sales screen asks its seller as soon as it is up, so the
// first press of "Registrar pedido" asks the account, as the demo guide says; the seller is asked
// once.
TEST_F(MenuTouch, OnAPreSaleTerminalOnePressRegistersTheOrder) {
    ASSERT_NO_FATAL_FAILURE(prepareMesas());
    menu_.reset();
    frmMain().ModoPV = true;
    TurnoVenda t;
    t.Chave = abraTurno();
    ASSERT_NO_FATAL_FAILURE(abraTela(t));
    menu_ = std::make_unique<MenuTouchVendas>(tela());
    espereVendedor();
    menu_->TimerIdentificacaoVendedorTimer();
    EXPECT_TRUE(menu_->VendedorIdentificado);
    menu_->TimerIdentificacaoVendedorTimer();  // nothing more is asked
    operador_.conduza(TfrmDAV_Identificacao::Nome, [](QDialog& d) {
        IdentificacaoConta& c = static_cast<TfrmDAV_Identificacao&>(d).logica();
        c.digiteID(QStringLiteral("05"));
        c.Confirme();
        return c.resultado();
    });
    pressione(QStringLiteral("MAIN.REGISTRAR_PEDIDO"));
    EXPECT_EQ(menu_->pnDAV_ID, "05");
}

TEST_F(MenuTouch, KeypadAndButtonsTypeAsTheKeysDo) {
    entre();
    // "2", "X" and a code on the keypad, as typed.
    for (const QChar c : QString("2X" + CodigoDemo(0))) menu_->TecladoNumerico(QString(c));
    EXPECT_EQ(tela().texto(CampoVenda::Cod), "2*" + CodigoDemo(0));
    menu_->TecladoNumerico(QStringLiteral("BACKSPACE"));
    EXPECT_EQ(tela().texto(CampoVenda::Cod), "2*" + CodigoDemo(0).chopped(1));
    menu_->TecladoNumerico(CodigoDemo(0).right(1));
    menu_->TecladoNumerico(QStringLiteral("ENTER"));
    ASSERT_EQ(tela().lista().ReturnLinhaUltimoItem(), 1);
    EXPECT_EQ(tela().lista().celula(ColunaLista::Quantidade, 1), "2,000");

    // A product button with quantity 2 after "3*" sells 6.
    menu_->TecladoNumerico(QStringLiteral("3"));
    menu_->TecladoNumerico(QStringLiteral("X"));
    ASSERT_EQ(tela().texto(CampoVenda::Cod), "3*");
    menu_->Touch_MenuMouseDown("þ0þþ0þþ0þþ" + CodigoDemo(1) + "þþ2,000þþclRedþþREFRIGERANTEþ");
    ASSERT_EQ(tela().lista().ReturnLinhaUltimoItem(), 2);
    EXPECT_EQ(tela().lista().celula(ColunaLista::Quantidade, 2), "6,000");
    EXPECT_EQ(tela().foco(), CampoVenda::Cod);
    // A button whose code is not a number does nothing; the one-unit setting comes back.
    configVendas().VenderUmaUnidade = true;
    menu_->Touch_MenuMouseDown(QStringLiteral("þ0þþ2þþ0þþABCþþ0þþclRedþþXþ"));
    EXPECT_TRUE(configVendas().VenderUmaUnidade);
    configVendas().VenderUmaUnidade = false;
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 2);

    // A shortcut button is its key: F11 closes the sale; the item strip cancels as Delete on the grid.
    int fechamentos = 0;
    servicosVendas().FecheCupom = [&] {
        ++fechamentos;
        return true;
    };
    menu_->Touch_MenuMouseDown(QStringLiteral("þ0þþ4þþ2þþF11þþ0þþclBlueþþFECHARþ"));
    EXPECT_EQ(fechamentos, 1);
    menu_->ItemAnterior();
    EXPECT_EQ(tela().lista().linhaAtual(), 1);
    menu_->ProximoItem();
    EXPECT_EQ(tela().lista().linhaAtual(), 2);
    espereDialogo("ATENÇÃO", "Confirma o cancelamento deste item?", mrYes);
    menu_->CanceleItemSelecionado();
    EXPECT_TRUE(tela().lista().vermelha(2));
    espereDialogo("ATENÇÃO", "Funcionalidade de característica para produção do ITEM inativa! Entre em contato com a Pemu "
                             "Sistemas para maiores informações sobre o módulo de food-service.");
    menu_->PedidoEspecial();
    menu_->OculteMenuItens();
    EXPECT_FALSE(menu_->menuItensVisivel());
    EXPECT_EQ(tela().foco(), CampoVenda::Cod);
}

namespace {

// "column,row=description|type|function" of the grid's buttons, in order.
QStringList botoes(const MenuTouchVendas& m) {
    QStringList l;
    for (auto it = m.Touch_Menu().cbegin(); it != m.Touch_Menu().cend(); ++it) {
        BotaoTouch b;
        const bool registro = LeiaRegistroCelulaTouch(it->registro, b);
        l << QString::number(it.key().first) + ',' + QString::number(it.key().second) + '=' + it->legenda +
                 (registro ? '|' + QString::number(b.Tipo) + '|' + b.Funcao : QString());
    }
    return l;
}

}  // namespace

TEST_F(MenuTouch, TheGridEditorCopiesCutsPastesAndDeletesStoredButtons) {
    // The old page file moves into the table once; a button in a gap is drawn but has no record.
    const QString layer = caminho(frmMain().PastaDados, QStringLiteral("LAYER"));
    ASSERT_TRUE(QDir().mkpath(layer));
    ASSERT_TRUE(GraveArquivoTexto(caminho(layer, QStringLiteral("PRINCIPAL.ini")),
                                  "[0,0]\r\nDEFINICOES=þ0þþ0þþ0þþ" + CodigoDemo(0) +
                                      "þþ1,000þþclRedþþCAFE|EXPRESSOþ\r\n[1,0]\r\nDEFINICOES=þ0þþ0þþ2þþF11þþ0,000þþclNavyþþVÃO'Sþ\r\n"));
    entre();
    EXPECT_EQ(botoes(*menu_), (QStringList{"0,0=CAFE\nEXPRESSO|0|" + CodigoDemo(0), "1,0=VÃO'S"}));
    EXPECT_EQ(menu_->Touch_Menu().value(qMakePair(0, 0)).cor, QColor(255, 0, 0));
    EXPECT_EQ(linhasServidor("select VALOR from REGS where SESSAO = 'MIGRACAO_FOODSKIN'").size(), 1);
    ASSERT_TRUE(GraveArquivoTexto(caminho(layer, QStringLiteral("OUTRA.ini")), "[0,0]\r\nDEFINICOES=þ0þþ0þþ3þþXþþ0þþclRedþþXþ\r\n"));
    menu_->CarreguePaginaTouch(QStringLiteral("OUTRA"));
    EXPECT_TRUE(menu_->Touch_Menu().isEmpty()) << "moved once only";
    menu_->CarreguePaginaTouch(QStringLiteral("PRINCIPAL"));

    // Gaps cannot be selected; a copy pasted twice is numbered; a paste on a button does nothing.
    EXPECT_FALSE(menu_->Touch_MenuSelectCell(1, 0));
    ASSERT_TRUE(menu_->Touch_MenuSelectCell(0, 0));
    EXPECT_TRUE(menu_->Touch_MenuKeyDown(Qt::Key_C, Qt::ControlModifier) == false) << "only while editing";
    menu_->EditandoAtalhos = true;
    EXPECT_TRUE(menu_->Touch_MenuKeyDown(Qt::Key_C, Qt::ControlModifier));
    for (int coluna : {2, 4}) {
        ASSERT_TRUE(menu_->Touch_MenuSelectCell(coluna, 0));
        menu_->EditeCelulaTouch(0);
        ASSERT_TRUE(menu_->Touch_MenuSelectCell(0, 0));
        menu_->EditeCelulaTouch(0);
        ASSERT_TRUE(menu_->Touch_MenuSelectCell(coluna, 0));
        menu_->EditeCelulaTouch(2);
    }
    EXPECT_EQ(menu_->Touch_Menu().value(qMakePair(2, 0)).legenda, "CAFE\nEXPRESSO_Copia");
    EXPECT_EQ(menu_->Touch_Menu().value(qMakePair(4, 0)).legenda, "CAFE\nEXPRESSO_Copia(2)");
    EXPECT_TRUE(menu_->AreaTransferenciaTouch.isEmpty());
    menu_->EditeCelulaTouch(1);
    ASSERT_TRUE(menu_->Touch_MenuSelectCell(2, 0));
    menu_->EditeCelulaTouch(2);
    EXPECT_EQ(menu_->Touch_Menu().size(), 4) << "pasted on a button";
    // A cut moves the button; Esc empties the clipboard.
    ASSERT_TRUE(menu_->Touch_MenuSelectCell(0, 2));
    menu_->EditeCelulaTouch(2);
    EXPECT_FALSE(menu_->Touch_Menu().contains(qMakePair(4, 0)));
    EXPECT_EQ(menu_->Touch_Menu().value(qMakePair(0, 2)).legenda, "CAFE\nEXPRESSO_Copia(2)");
    menu_->EditeCelulaTouch(0);
    menu_->Touch_MenuKeyPress(Qt::Key_Escape);
    EXPECT_TRUE(menu_->AreaTransferenciaTouch.isEmpty());
    // Delete asks first; No keeps the button.
    espereDialogo("ATENÇÃO", "Deseja realmente eliminar as definições da célula selecionada?", mrNo);
    menu_->Touch_MenuKeyDown(Qt::Key_Delete, Qt::NoModifier);
    espereDialogo("ATENÇÃO", "Deseja realmente eliminar as definições da célula selecionada?", mrYes);
    menu_->Touch_MenuKeyDown(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_FALSE(menu_->Touch_Menu().contains(qMakePair(0, 2)));

    // A page button copied copies its page's buttons under the new page's name.
    BotaoTouch pagina{6, 0, BotaoPagina, QStringLiteral("BEBIDAS"), Valor(), QStringLiteral("clGreen"), QStringLiteral("BEBIDAS")};
    ASSERT_TRUE(PaginasTouch::SalveBotao(QStringLiteral("PRINCIPAL"), RegistroCelulaTouch(pagina)));
    BotaoTouch suco{0, 0, BotaoProduto, CodigoDemo(1), Valor::deInteiro(1), QStringLiteral("clBlue"), QStringLiteral("SUCO")};
    ASSERT_TRUE(PaginasTouch::SalveBotao(QStringLiteral("BEBIDAS"), RegistroCelulaTouch(suco)));
    menu_->CarreguePaginaTouch(QStringLiteral("PRINCIPAL"));
    ASSERT_TRUE(menu_->Touch_MenuSelectCell(6, 0));
    menu_->EditeCelulaTouch(0);
    ASSERT_TRUE(menu_->Touch_MenuSelectCell(8, 0));
    menu_->EditeCelulaTouch(2);
    EXPECT_EQ(botoes(*menu_).last(), "8,0=BEBIDAS_Copia|3|BEBIDAS_Copia");
    QStringList copiados;
    PaginasTouch::ListeBotoesPagina(QStringLiteral("BEBIDAS_Copia"), QString(), copiados);
    EXPECT_EQ(copiados, QStringList{RegistroCelulaTouch(suco)});
    // A page button pressed opens its page.
    menu_->EditandoAtalhos = false;
    menu_->Touch_MenuMouseDown(menu_->Touch_Menu().value(qMakePair(8, 0)).registro);
    EXPECT_EQ(menu_->PaginaTouchAtual, "BEBIDAS_Copia");
    EXPECT_EQ(botoes(*menu_), QStringList{"0,0=SUCO|0|" + CodigoDemo(1)});
}

TEST_F(MenuTouch, EachTerminalKeepsItsOwnLayoutWhenTheOptionSaysSo) {
    const QString maquina = frmMain().NomeMaquina;
    frmMain().NomeMaquina = QStringLiteral("CAIXA1");
    BotaoTouch comum{0, 0, BotaoAtalho, QStringLiteral("F11"), Valor(), QStringLiteral("clRed"), QStringLiteral("FECHAR")};
    ASSERT_TRUE(PaginasTouch::SalveBotao(QStringLiteral("PRINCIPAL"), RegistroCelulaTouch(comum)));
    // A save the database refuses (that text is on the page already) keeps the cell's button.
    BotaoTouch outro{2, 0, BotaoAtalho, QStringLiteral("F2"), Valor(), QStringLiteral("clRed"), QStringLiteral("OUTRO")};
    ASSERT_TRUE(PaginasTouch::SalveBotao(QStringLiteral("PRINCIPAL"), RegistroCelulaTouch(outro)));
    outro.Descricao = comum.Descricao;
    EXPECT_FALSE(PaginasTouch::SalveBotao(QStringLiteral("PRINCIPAL"), RegistroCelulaTouch(outro)));
    EXPECT_EQ(linhasServidor("select DESCRICAO from FOOD_SKIN where X = 2"), QStringList{"OUTRO"});
    ASSERT_TRUE(PaginasTouch::ExcluaBotao(QStringLiteral("PRINCIPAL"), 2, 0));
    // The first load, with no page file to move, keeps the buttons already made.
    menu_->CarreguePaginaTouch(QStringLiteral("PRINCIPAL"));
    EXPECT_EQ(menu_->Touch_Menu().size(), 1);
    opcoesPreVenda().Linhas << QStringLiteral("FOOD.ATALHO_MODULO_COMANDA=0");
    EXPECT_EQ(DonoLayoutTouch(), "CAIXA1");
    menu_->CarreguePaginaTouch(QStringLiteral("PRINCIPAL"));
    EXPECT_TRUE(menu_->Touch_Menu().isEmpty());
    BotaoTouch proprio = comum;
    proprio.Descricao = QStringLiteral("CAIXA");
    ASSERT_TRUE(PaginasTouch::SalveBotao(QStringLiteral("PRINCIPAL"), RegistroCelulaTouch(proprio)));
    // Deleting this terminal's button leaves the shared layout's button at the same place.
    ASSERT_TRUE(PaginasTouch::ExcluaBotao(QStringLiteral("PRINCIPAL"), 0, 0));
    EXPECT_EQ(linhasServidor("select PDV_NAME, DESCRICAO from FOOD_SKIN"), QStringList{"|FECHAR"});
    ASSERT_TRUE(PaginasTouch::SalveBotao(QStringLiteral("PRINCIPAL"), RegistroCelulaTouch(proprio)));
    ASSERT_TRUE(PaginasTouch::ExcluaPagina(QStringLiteral("PRINCIPAL")));
    EXPECT_EQ(linhasServidor("select PDV_NAME, DESCRICAO from FOOD_SKIN"), QStringList{"|FECHAR"});
    // The copies are counted by a plain prefix: "_" is no wildcard.
    EXPECT_EQ(PaginasTouch::ConteBotoesPorDescricao(QStringLiteral("FECHAR")), 1);
    EXPECT_EQ(PaginasTouch::ConteBotoesPorDescricao(QStringLiteral("F_CHAR")), 0);
    frmMain().NomeMaquina = maquina;
}

TEST_F(MenuTouch, TheButtonDefinitionChecksAndStoresTheButton) {
    entre();
    // Outside the editing mode, and on a gap, nothing opens.
    menu_->EditeBotaoTouch(0, 0);
    menu_->EditandoAtalhos = true;
    menu_->EditeBotaoTouch(1, 0);
    operador_.conduza(TfrmTouch_DefinicaoBotao::Nome, [this](QDialog& d) {
        EXPECT_EQ(ControlesForaDeLayout(&d).join("; "), QString());
        for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
            EXPECT_LE(d.minimumSizeHint().width(), tamanho.width());
            EXPECT_LE(d.minimumSizeHint().height(), tamanho.height());
        }
        DimensioneJanela(&d, d.minimumSizeHint());
        EXPECT_EQ(ControlesForaDaJanela(&d).join("; "), QString());
        EXPECT_EQ(RotulosCortados(&d).join("; "), QString());
        DefinicaoBotaoTouch& l = static_cast<TfrmTouch_DefinicaoBotao&>(d).logica();
        EXPECT_EQ(l.titulo(), "   Definição de conteúdo de célula - Página PRINCIPAL");
        EXPECT_EQ(l.quantidade(), "1,000");
        // Each missing piece is named; a page name must be a valid file name.
        espereDialogo("Informação", "Informe o produto que será relacionado à celula em edição.");
        l.Grave();
        l.TipoChange(BotaoAtalho);
        espereDialogo("Informação", "Informe a tecla de atalho a ser utilizada na célula em edição.");
        l.Grave();
        EXPECT_FALSE(l.TecleAtalho(QKeyCombination(Qt::Key_Return)));
        EXPECT_TRUE(l.TecleAtalho(QKeyCombination(Qt::ControlModifier, Qt::Key_F5)));
        EXPECT_EQ(l.produto(), "Ctrl+F5");
        espereDialogo("Informação", "Informe o texto a ser exibido na célula em edição.");
        l.Grave();
        l.TipoChange(BotaoPagina);
        l.digitePagina(QStringLiteral("bebidas/frias"));
        l.digiteTexto(QStringLiteral("Bebidas"));
        espereDialogo("Informação", "O nome informado para a página é inválido.\r\rNão são permitidos os seguintes "
                                    "caracteres: \\/?\":*><|");
        l.Grave();
        EXPECT_FALSE(l.fechado());
        // A product found by its barcode gives the button its text.
        l.TipoChange(BotaoProduto);
        l.digiteTexto(QString());
        l.digiteProduto(CodigoDemo(0));
        l.ProdutoExit();
        EXPECT_EQ(l.codigo(), CodigoDemo(0));
        EXPECT_FALSE(l.texto().isEmpty());
        l.digiteQuantidade(QStringLiteral("2a"));
        l.escolhaCor(QStringLiteral("clTeal"));
        l.Grave();
        EXPECT_TRUE(l.fechado());
        return l.resultado();
    });
    menu_->EditeBotaoTouch(2, 2);
    BotaoTouch b;
    ASSERT_TRUE(LeiaRegistroCelulaTouch(menu_->Touch_Menu().value(qMakePair(2, 2)).registro, b));
    EXPECT_EQ(b.Funcao, CodigoDemo(0));
    EXPECT_EQ(b.Quantidade, Valor::deInteiro(2));
    EXPECT_EQ(b.Cor, "clTeal");
    EXPECT_EQ(menu_->CorUltimoBotaoTouch, "clTeal");
    // The same cell edited again shows its button; F2 clears it.
    operador_.conduza(TfrmTouch_DefinicaoBotao::Nome, [this](QDialog& d) {
        DefinicaoBotaoTouch& l = static_cast<TfrmTouch_DefinicaoBotao&>(d).logica();
        EXPECT_EQ(l.codigo(), CodigoDemo(0));
        EXPECT_EQ(l.quantidade(), "2,000");
        espereDialogo("ATENÇÃO", "Deseja realmente eliminar as definições da célula em edição?", mrYes);
        l.Limpe();
        return l.resultado();
    });
    menu_->EditeBotaoTouch(2, 2);
    EXPECT_TRUE(menu_->Touch_Menu().isEmpty());
    EXPECT_EQ(linhasServidor("select count(*) from FOOD_SKIN"), QStringList{"0"});
}

TEST_F(MenuTouch, TheOpenAccountsListOpensOrTakesAnAccountAndTheSaleEndsByTouch) {
    ASSERT_NO_FATAL_FAILURE(prepareMesas());
    // A terminal that never identified an account has not read the usable numbers yet: the list
    // reads them itself.
    FoodCFG().LimpeConfiguracoes();
    const auto conta = [](const QString& valores) {
        return "insert into DOCAUX_MAIN (INDEXFIELD, IDENTIFICACAO, VALOR_TOTAL, DATAHORA_ABERTURA, FOOD_QDE_PESSOAS, TIPO, "
               "BLOQUEADO_PDV, FICHA_MESA, MODULO_ORIGEM, MODULO_CODIGO, DATAHORA_CRIACAO, VENDEDOR, CAIXA, STATUS, "
               "DAV_DESTINO, INDEXFIELD_CUPOM, NUMERO_ECF, COO, NUMEROSERIE_ECF, OBSERVACAO, CHECKSUM, "
               "DATAHORA_ULTIMA_ALTERACAO) values (" +
               valores + ", '0', 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, '', '', 0, 0)";
    };
    sqlServidor({conta("900, '7', 1234.5, " + QString::number(DataHoraToSegundos("15/03/2024", "10:05:00").parteInteira()) +
                       ", 3"),
                 conta("901, '99', 5, 0, 1")});
    ListaContas lista(2);
    lista.MonteListaContas(0, 4);
    EXPECT_EQ(lista.qdeTotal(), "20");
    EXPECT_EQ(lista.qdeOcupada(), "2");
    EXPECT_EQ(lista.qdeDisponivel(), "18");
    EXPECT_EQ(lista.colunas(), 5);
    // Column by column: "07" is the third row of the second column.
    const CelulaListaContas ocupada = lista.celula(1, 2);
    EXPECT_TRUE(ocupada.ocupada);
    EXPECT_EQ(ocupada.valor, "900");
    EXPECT_EQ(ocupada.texto.section('\n', 0, 0), "R$ 1.234,50   25min");
    EXPECT_EQ(ocupada.texto.section('\n', 1, 1), "   07  3 pessoas    ");
    EXPECT_EQ(ocupada.texto.section('\n', 2, 2), "GERENTE DEMO      ");
    EXPECT_EQ(lista.celula(0, 0).texto, QString(18, u' ') + "\n        01        \n" + QString(18, u' '));
    lista.MonteListaContas(1, 4);
    EXPECT_EQ(lista.celula(0, 0).valor, "900");
    EXPECT_EQ(lista.celula(0, 1).valor, "");
    lista.MonteListaContas(2, 4);
    EXPECT_EQ(lista.celula(1, 2).valor, "08");

    // A free number touched opens its account; the sale is then finished on the command row.
    entre();
    operador_.conduza(TfrmPV_ListaContas::Nome, [](QDialog& d) {
        auto& f = static_cast<TfrmPV_ListaContas&>(d);
        EXPECT_EQ(d.geometry(), d.screen()->availableGeometry()) << "the list takes the whole screen";
        for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
            DimensioneJanela(&d, tamanho);
            EXPECT_EQ(ControlesForaDeLayout(&d).join("; "), QString());
            EXPECT_EQ(ControlesForaDaJanela(&d).join("; "), QString());
            EXPECT_EQ(RotulosCortados(&d).join("; "), QString());
        }
        ListaContas& l = f.logica();
        QCoreApplication::processEvents();
        EXPECT_EQ(l.linhas(), f.findChild<QTableWidget*>("bLista")->viewport()->height() / ListaContas::AlturaCelula)
            << "as many rows as the window holds";
        int coluna = -1, linha = -1;
        for (int c = 0; c < l.colunas() && coluna < 0; ++c)
            for (int r = 0; r < l.linhas(); ++r)
                if (l.celula(c, r).valor == u"05") coluna = c, linha = r;
        EXPECT_TRUE(l.Clique(coluna, linha));
        EXPECT_FALSE(l.Clique(coluna, linha)) << "one choice a showing";
        return 1;
    });
    pressione(QStringLiteral("MAIN.CONTAS_ABERTAS"));
    EXPECT_EQ(menu_->pnDAV_ID, "05");
    EXPECT_GT(menu_->pnDAV_Numero, 0);
    EXPECT_EQ(menu_->Touch_TopMenu()[0].comando, "VENDA.INICIO");
    EXPECT_EQ(linhasServidor("select IDENTIFICACAO, BLOQUEADO_PDV from DOCAUX_MAIN where INDEXFIELD = " +
                             QString::number(menu_->pnDAV_Numero)),
              QStringList{"5|" + QString::number(frmMain().NumeroPDV)});
    int fechamentos = 0;
    servicosVendas().FecheCupom = [&] {
        ++fechamentos;
        return true;
    };
    pressione(QStringLiteral("VENDA.FINALIZAR"));
    EXPECT_EQ(fechamentos, 1);
    EXPECT_EQ(menu_->pnDAV_ID, "");
    EXPECT_EQ(menu_->Touch_TopMenu()[0].comando, "MAIN.INICIO");
}

// A table or comanda the back office blocked is refused at the list, free or open, with its warning;
// the others are taken as before.
TEST_F(MenuTouch, ABlockedTableIsRefusedAtTheList) {
    for (const Passo& p : TBDVersion::Passos())
        if (p.banco == BancoEsquema::Servidor && (p.numero == 11 || p.numero == 13 || p.numero == 56))
            ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    opcoesPreVenda().Habilitada = true;
    frmMain().ModoFood = true;
    ASSERT_TRUE(GraveArquivoTexto(caminho(frmMain().PastaDados, QStringLiteral("PEMUGAS.ID")), "7\r\n"));
    ASSERT_TRUE(GraveArquivoTexto(caminho(frmMain().PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes)),
                                  "PDV=TODOS\r\nMESA 1-20.SESSAO=1\r\n"));
    FoodCFG().LimpeConfiguracoes();
    sqlServidor({"insert into MESA_COMANDA_RESTRICAO (EMP, SECAO, MESA_COMANDA) values (7, 1, '05')",
                 "insert into MESA_COMANDA_RESTRICAO (EMP, SECAO, MESA_COMANDA) values (7, 1, '07')",
                 // Another company's block is not this station's.
                 "insert into MESA_COMANDA_RESTRICAO (EMP, SECAO, MESA_COMANDA) values (8, 1, '06')",
                 "insert into DOCAUX_MAIN (INDEXFIELD, IDENTIFICACAO, VALOR_TOTAL, DATAHORA_ABERTURA, FOOD_QDE_PESSOAS, "
                 "TIPO, BLOQUEADO_PDV, FICHA_MESA, MODULO_ORIGEM, MODULO_CODIGO, DATAHORA_CRIACAO, VENDEDOR, CAIXA, STATUS, "
                 "DAV_DESTINO, INDEXFIELD_CUPOM, NUMERO_ECF, COO, NUMEROSERIE_ECF, OBSERVACAO, CHECKSUM, "
                 "DATAHORA_ULTIMA_ALTERACAO) values (900, '07', 10, 0, 1, '0', 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, '', '', 0, 0)"});
    ASSERT_TRUE(CarregueRestricoesMesaComanda());
    EXPECT_EQ(MesasComandasBloqueadas(), (QStringList{"1 - 05", "1 - 07"}));
    const auto toque = [](const char* numero) {
        ListaContas lista(2);
        lista.MonteListaContas(0, 4);
        for (int c = 0; c < lista.colunas(); ++c)
            for (int r = 0; r < lista.linhas(); ++r)
                if (lista.celula(c, r).numero == QLatin1String(numero) || lista.celula(c, r).valor == QLatin1String(numero))
                    return lista.Clique(c, r);
        ADD_FAILURE() << numero << " not on the list";
        return false;
    };
    for (const char* bloqueada : {"05", "07"}) {
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog& janela) {
            DialogoTemporizado& dialogo = static_cast<TfrmMyTimerDialog&>(janela).logica();
            EXPECT_EQ(dialogo.titulo(), QStringLiteral("ATENÇÃO - MESA/COMANDA BLOQUEADA"));
            EXPECT_EQ(dialogo.mensagem(), QStringLiteral("ESTA MESA/COMANDA ESTÁ BLOQUEADA PARA VENDAS\rCONTACTE O SETOR "
                                                         "ADMINISTRATIVO EM CASO DE DÚVIDAS."));
            EXPECT_EQ(dialogo.segundosEspera(), 2);
            return mrOk;
        });
        EXPECT_FALSE(toque(bloqueada)) << bloqueada;
    }
    EXPECT_EQ(linhasServidor("select count(*) from DOCAUX_MAIN where IDENTIFICACAO = '05' or IDENTIFICACAO = '5'"),
              QStringList{"0"});
    EXPECT_TRUE(toque("06"));
}

// A cell holds one button: saving it under another type replaces the old one; a blank page or a
// text that is no cell record saves nothing and is no failure; a quantity of 0,000 is kept as 0.
TEST_F(MenuTouch, ACellKeepsOneButtonWhateverItsType) {
    const QString principal = QStringLiteral("PRINCIPAL");
    const BotaoTouch produto{0, 0, BotaoProduto, CodigoDemo(0), Valor(), QStringLiteral("clRed"), QStringLiteral("CAFE")};
    ASSERT_TRUE(PaginasTouch::SalveBotao(principal, RegistroCelulaTouch(produto)));
    EXPECT_EQ(linhasServidor("select TIPO, QUANTIDADE, DESCRICAO from FOOD_SKIN"), QStringList{"0|0|CAFE"});
    const BotaoTouch atalho{0, 0, BotaoAtalho, QStringLiteral("F11"), Valor(), QStringLiteral("clBlue"), QStringLiteral("FECHAR")};
    ASSERT_TRUE(PaginasTouch::SalveBotao(principal, RegistroCelulaTouch(atalho)));
    EXPECT_EQ(linhasServidor("select X, Y, TIPO, DESCRICAO from FOOD_SKIN"), QStringList{"0|0|2|FECHAR"});
    menu_->CarreguePaginaTouch(principal);
    ASSERT_EQ(menu_->Touch_Menu().size(), 1);
    EXPECT_EQ(menu_->Touch_Menu().value(qMakePair(0, 0)).registro, RegistroCelulaTouch(atalho));
    EXPECT_TRUE(PaginasTouch::SalveBotao(QStringLiteral("  "), RegistroCelulaTouch(produto)));
    EXPECT_TRUE(PaginasTouch::SalveBotao(principal, QStringLiteral("þ0þþ0þþ0þ")));
    EXPECT_EQ(linhasServidor("select count(*) from FOOD_SKIN"), QStringList{"1"});
    BotaoTouch lido;
    EXPECT_FALSE(LeiaRegistroCelulaTouch(QStringLiteral("þ0þþ0þþ0þþ1þþ1,000þþclRedþþAþþXþ"), lido)) << "eight fields";
    EXPECT_TRUE(LeiaRegistroCelulaTouch(RegistroCelulaTouch(produto), lido));
    EXPECT_EQ(RegistroCelulaTouch(produto), "þ0þþ0þþ0þþ" + CodigoDemo(0) + "þþ0,000þþclRedþþCAFEþ");
}

// A kit typed by its barcode is kept by its id, as one picked from the list; the button then
// sells the kit and shows it again when edited.
TEST_F(MenuTouch, AKitButtonKeepsTheKitsIdAndSellsIt) {
    entre();
    menu_->EditandoAtalhos = true;
    operador_.conduza(TfrmTouch_DefinicaoBotao::Nome, [this](QDialog& d) {
        DefinicaoBotaoTouch& l = static_cast<TfrmTouch_DefinicaoBotao&>(d).logica();
        l.TipoChange(BotaoKit);
        EXPECT_EQ(l.rotuloProduto(), "Kit De Produtos");
        espereDialogo("Informação", "Informe o kit de produtos que será relacionado à celula em edição.");
        l.Grave();
        EXPECT_EQ(l.campoErro(), DefinicaoBotaoTouch::CampoProduto);
        l.digiteProduto(QStringLiteral("123"));
        espereDialogo("Informação", "ATENÇÃO\r\rCódigo de KIT NÃO cadastrado!");
        l.ProdutoExit();
        EXPECT_EQ(l.campoErro(), DefinicaoBotaoTouch::CampoProduto);
        l.digiteProduto(CodigoDemo(800001));
        l.ProdutoExit();
        EXPECT_EQ(l.codigo(), "1");
        EXPECT_EQ(l.texto(), "Combo Lanche");
        l.Grave();
        return l.resultado();
    });
    menu_->EditeBotaoTouch(0, 2);
    const QString registro = menu_->Touch_Menu().value(qMakePair(0, 2)).registro;
    BotaoTouch b;
    ASSERT_TRUE(LeiaRegistroCelulaTouch(registro, b));
    EXPECT_EQ(b.Funcao, "1");
    operador_.conduza(TfrmTouch_DefinicaoBotao::Nome, [](QDialog& d) {
        DefinicaoBotaoTouch& l = static_cast<TfrmTouch_DefinicaoBotao&>(d).logica();
        EXPECT_EQ(l.tipo(), BotaoKit);
        EXPECT_EQ(l.produto(), "COMBO LANCHE");
        EXPECT_EQ(l.quantidade(), "1,000");
        l.Cancele();
        return l.resultado();
    });
    menu_->EditeBotaoTouch(0, 2);
    menu_->EditandoAtalhos = false;
    menu_->Touch_MenuMouseDown(registro);
    const ListaItens& lista = tela().lista();
    // On an account the kit is one item.
    ASSERT_EQ(lista.ReturnLinhaUltimoItem(), 1);
    EXPECT_EQ(lista.celula(ColunaLista::DescricaoProduto, 1).trimmed(), "COMBO LANCHE");
    EXPECT_EQ(lista.celula(ColunaLista::Quantidade, 1), "1,000");
}

// The definition window through the keyboard: F4 saves also from the lists, Enter in the colour
// list goes back to the type, a refused save or an unknown kit puts the focus on its field, and
// the buttons show yellow text under the pointer.
TEST_F(MenuTouch, TheDefinitionWindowAnswersItsKeys) {
    entre();
    menu_->EditandoAtalhos = true;
    operador_.conduza(TfrmTouch_DefinicaoBotao::Nome, [this](QDialog& d) {
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        auto* tipo = d.findChild<QComboBox*>(QStringLiteral("Tipo"));
        auto* cor = d.findChild<QComboBox*>(QStringLiteral("Cor"));
        auto* produto = d.findChild<QLineEdit*>(QStringLiteral("Produto"));
        auto* texto = d.findChild<QLineEdit*>(QStringLiteral("Texto"));
        EXPECT_TRUE(tipo && cor && produto && texto);
        if (!tipo || !cor || !produto || !texto) return -1;
        for (auto* b : d.findChildren<QPushButton*>()) {
            EXPECT_TRUE(b->styleSheet().startsWith("QPushButton { color: silver;")) << b->text().toStdString();
            EXPECT_TRUE(b->styleSheet().endsWith("QPushButton:hover { color: yellow; }")) << b->text().toStdString();
        }
        // The hint the quantity shows makes room for itself: no field shrinks under it.
        auto* quantidade = d.findChild<QLineEdit*>(QStringLiteral("Quantidade"));
        EXPECT_TRUE(quantidade != nullptr);
        if (quantidade) quantidade->setFocus();
        bool dicaVisivel = false;
        for (const QLabel* r : d.findChildren<QLabel*>())
            if (r->text().startsWith("Informe 0,000 no campo de quantidade")) dicaVisivel = r->isVisible();
        EXPECT_TRUE(dicaVisivel);
        EXPECT_EQ(RotulosCortados(&d).join("; "), QString());
        EXPECT_GE(texto->height(), texto->sizeHint().height());
        cor->setFocus();
        QTest::keyClick(cor, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), tipo);
        espereDialogo("Informação", "Informe o produto que será relacionado à celula em edição.");
        QTest::keyClick(tipo, Qt::Key_F4);
        EXPECT_EQ(QApplication::focusWidget(), produto);
        // A shortcut without text: the text field gets the focus.
        tipo->setCurrentIndex(BotaoAtalho);
        emit tipo->activated(BotaoAtalho);
        produto->setFocus();
        QTest::keyClick(produto, Qt::Key_F5, Qt::ControlModifier);
        EXPECT_EQ(produto->text(), "Ctrl+F5");
        espereDialogo("Informação", "Informe o texto a ser exibido na célula em edição.");
        cor->setFocus();
        QTest::keyClick(cor, Qt::Key_F4);
        EXPECT_EQ(QApplication::focusWidget(), texto);
        QTest::keyClicks(texto, "CUPOM|FISCAL");
        QTest::keyClick(cor, Qt::Key_F4);
        DefinicaoBotaoTouch& l = static_cast<TfrmTouch_DefinicaoBotao&>(d).logica();
        EXPECT_TRUE(l.fechado());
        return l.resultado();
    });
    menu_->EditeBotaoTouch(2, 0);
    BotaoTouch b;
    ASSERT_TRUE(LeiaRegistroCelulaTouch(menu_->Touch_Menu().value(qMakePair(2, 0)).registro, b));
    EXPECT_EQ(b.Tipo, BotaoAtalho);
    EXPECT_EQ(b.Funcao, "Ctrl+F5");
    EXPECT_EQ(menu_->Touch_Menu().value(qMakePair(2, 0)).legenda, "CUPOM\nFISCAL");
}

// On a touch-screen till (a pre-sale terminal, or the keyboard turned on from the command row)
// the definition window docks the on-screen keyboard when it shows: grown by the keyboard's height
// to its width, the fields centred above it. A pick list that took the keyboard gives it back at
// the next leave of the product field, the window not grown twice; the quantity's hint keeps it at
// the bottom; it closes with the window. Elsewhere the window stays as it is.
TEST_F(MenuTouch, OnATouchScreenTheDefinitionWindowDocksTheKeyboard) {
    entre();
    menu_->EditandoAtalhos = true;
    enum { Nenhum, PreVenda, TecladoLigado };
    for (const int modo : {Nenhum, PreVenda, TecladoLigado}) {
        SCOPED_TRACE(modo);
        frmMain().ModoPV = modo == PreVenda;
        // The command row's keyboard switch is the main form's option the dialogs read.
        menu_->TecladoVirtualAtivo = modo == TecladoLigado;
        ASSERT_EQ(frmMain().TelaToque(), modo != Nenhum);
        const QWidget* janela = nullptr;
        operador_.conduza(TfrmTouch_DefinicaoBotao::Nome, [this, modo, &janela](QDialog& d) {
            janela = &d;
            DefinicaoBotaoTouch& l = static_cast<TfrmTouch_DefinicaoBotao&>(d).logica();
            const auto cancele = [&l] {
                l.Cancele();
                return l.resultado();
            };
            d.resize(d.sizeHint());
            const QSize antes = d.size();
            const int largura = TfrmTeclado::LarguraTeclado(), altura = TfrmTeclado::AlturaTeclado();
            EXPECT_LT(antes.width(), largura);
            d.show();
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            TfrmTeclado* t = TfrmTeclado::instancia();
            if (modo == Nenhum) {
                EXPECT_TRUE(!t || t->parentWidget() != &d);
                EXPECT_EQ(d.size(), antes);
                return cancele();
            }
            EXPECT_TRUE(t && t->parentWidget() == &d && t->isVisible());
            if (!t) return cancele();
            const QSize docada(largura, antes.height() + altura);
            EXPECT_EQ(d.size(), docada);
            EXPECT_EQ(t->geometry(), QRect(0, antes.height(), largura, altura));
            d.layout()->activate();
            const QRect conteudo = d.layout()->contentsRect();
            EXPECT_LE(conteudo.bottom(), t->y());
            EXPECT_LE(std::abs(conteudo.center().x() - d.rect().center().x()), 1);
            for (const char* nome : {"Tipo", "Produto", "Quantidade", "Texto", "Cor", "Preview"}) {
                const auto* w = d.findChild<QWidget*>(QString::fromLatin1(nome));
                EXPECT_TRUE(w && w->mapTo(&d, QPoint(0, w->height())).y() <= t->y()) << nome;
            }
            // A pick list takes the keyboard; leaving the product field brings it back.
            QWidget lista;
            TfrmTeclado::MostreTeclado(&lista, 0, 0, false);
            auto* produto = d.findChild<QLineEdit*>(QStringLiteral("Produto"));
            auto* texto = d.findChild<QLineEdit*>(QStringLiteral("Texto"));
            auto* quantidade = d.findChild<QLineEdit*>(QStringLiteral("Quantidade"));
            EXPECT_TRUE(produto && texto && quantidade);
            if (!produto || !texto || !quantidade) return cancele();
            produto->setFocus();
            QTest::keyClicks(produto, CodigoDemo(0));
            texto->setFocus();
            EXPECT_EQ(l.codigo(), CodigoDemo(0));
            t = TfrmTeclado::instancia();
            EXPECT_TRUE(t && t->parentWidget() == &d);
            EXPECT_EQ(d.size(), docada) << "grown once";
            if (t) EXPECT_EQ(t->geometry(), QRect(0, antes.height(), largura, altura));
            // The hint grows the window; the keyboard follows the bottom, under the hint.
            quantidade->setFocus();
            const QLabel* dica = nullptr;
            for (const QLabel* r : d.findChildren<QLabel*>())
                if (r->text().startsWith("Informe 0,000 no campo de quantidade")) dica = r;
            EXPECT_TRUE(dica && dica->isVisible());
            if (t) EXPECT_EQ(t->y(), d.height() - altura);
            if (t && dica) EXPECT_LE(dica->mapTo(&d, QPoint(0, dica->height())).y(), t->y());
            return cancele();
        });
        menu_->EditeBotaoTouch(2, 0);
        EXPECT_NE(janela, nullptr);
        EXPECT_TRUE(!TfrmTeclado::instancia() || TfrmTeclado::instancia()->window() != janela) << "closed with the window";
    }
    frmMain().ModoPV = false;
}

// The old page files move section by section: the cell from the section's name (parts trimmed),
// a value that is not a whole cell record left out, each file its page, the day of the move kept.
TEST_F(MenuTouch, TheOldPageFilesMoveSectionBySection) {
    const QString layer = caminho(frmMain().PastaDados, QStringLiteral("LAYER"));
    ASSERT_TRUE(QDir().mkpath(layer));
    ASSERT_TRUE(GraveArquivoTexto(caminho(layer, QStringLiteral("BEBIDAS.ini")),
                                  "[ 2 , 4 ]\r\nDEFINICOES=þ9þþ9þþ0þþ" + CodigoDemo(1) +
                                      "þþ2,000þþclTealþþSUCO D'UVAþ\r\n[4,0]\r\nDEFINICOES=þ0þþ0þþ0þþ" + CodigoDemo(2) +
                                      "þþ1,000þþclRedþ\r\n[6,0]\r\nOUTRA=þ0þþ0þþ3þþXþþ0þþclRedþþXþ\r\n"));
    ASSERT_TRUE(GraveArquivoTexto(caminho(layer, QStringLiteral("LANCHES.ini")),
                                  QStringLiteral("[0,0]\r\nDEFINICOES=þ0þþ0þþ3þþBEBIDASþþ0,000þþclGreenþþVOLTARþ\r\n")));
    menu_->CarreguePaginaTouch(QStringLiteral("BEBIDAS"));
    EXPECT_EQ(linhasServidor("select PAGINA, X, Y, TIPO, FUNCAO, QUANTIDADE, COR, DESCRICAO from FOOD_SKIN order by PAGINA"),
              (QStringList{"BEBIDAS|2|4|0|" + CodigoDemo(1) + "|2|clTeal|SUCO D'UVA", "LANCHES|0|0|3|BEBIDAS|0|clGreen|VOLTAR"}));
    ASSERT_EQ(menu_->Touch_Menu().size(), 1);
    EXPECT_EQ(menu_->Touch_Menu().value(qMakePair(2, 4)).legenda, "SUCO D'UVA");
    EXPECT_EQ(linhasServidor("select VALOR from REGS where SESSAO = 'MIGRACAO_FOODSKIN' and CHAVE = 'DATA'"),
              QStringList{ReturnDataAtual()});
}
