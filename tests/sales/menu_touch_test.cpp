// The touch surfaces of the sales screen in the customer-account mode, without a screen: the
// command row's two pages with their exact captions and commands, the seller's log-in on the
// first press, each command ending in what its key does (F2, F11, F12 through the same screen
// logic), the account's commands refused without an account, the keypad typing as the keys do
// and the grid's buttons entering codes and shortcuts.
#include "sales/venda_teste.h"

#include "common/arquivo_texto.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/schema/esquema.h"
#include "food/food_cfg.h"
#include "registry/employees/demo_funcionarios.h"
#include "sales/conta/frmdav_identificacao.h"
#include "sales/conta/identificacao_conta.h"
#include "sales/frmvendas_vendedorid.h"
#include "sales/touch/menu_touch.h"
#include "sales/vendedor_id.h"

#include <QFile>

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
        menu_ = std::make_unique<MenuTouchVendas>(tela());
    }
    void TearDown() override {
        menu_.reset();
        opcoesPreVenda() = OpcoesPreVenda();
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
    int64_t escolhida = 0;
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
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina.isEmpty() && p.banco == BancoEsquema::Servidor && (p.numero == 11 || p.numero == 13))
            ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    opcoesPreVenda().Habilitada = true;
    ASSERT_TRUE(GraveArquivoTexto(caminho(frmMain().PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes)),
                                  "PDV=TODOS\r\nMESA 1-20.SESSAO=1\r\n"));
    ASSERT_TRUE(FoodCFG().CarregueComandasDisponiveis());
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
