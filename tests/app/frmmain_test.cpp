// The main form as an operator meets it: it fits the screen it runs on with the database lights in
// sight, every module of the till has its menu entry, the entries of modules not built yet say so,
// and the built ones open.
#include <QTimer>
#include "common/parada.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "closing/servicos_fechamento.h"
#include "app/caixa_programa.h"
#include "app/configuracoes.h"
#include "app/frmconfig_main.h"
#include "app/frmmain.h"
#include "app/instalacao_costuras.h"
#include "common/area_trabalho.h"
#include "fiscal/coupons/forms/frmfiscal_cat52.h"
#include "fiscal/coupons/forms/frmlistacupom_main.h"
#include "fiscal/legal/forms/frmtabelasprodutos.h"
#include "fiscal/legal/tela_tabelas_produtos.h"
#include "app/menu_principal.h"
#include "app/programa.h"
#include "closing/caixas/frmcaixas_abertos_list.h"
#include "cash/forms/frmcaixas_cad.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"
#include "support/impressao.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QRect naJanela(QWidget* w, QWidget* janela) { return QRect(w->mapTo(janela, QPoint(0, 0)), w->size()); }

// A window of the till above the main form (the sales screen, a dialog): what keys reach it.
class JanelaTeclas : public QWidget {
public:
    QList<int> teclas;

protected:
    void keyPressEvent(QKeyEvent* evento) override { teclas << evento->key(); }
};

}  // namespace

// The till on an 800x600 screen (and on others): the window, its status bar and the three lights
// lie inside the screen, and the lights show their colour there.
TEST(FrmMain, FitsTheScreenWithTheLightsInSight) {
    QList<QRect> areas = {QRect(0, 0, 800, 600), QRect(0, 0, 1024, 768), QRect(0, 0, 640, 480)};
    if (QScreen* tela = QGuiApplication::primaryScreen()) areas << tela->availableGeometry();
    for (const QRect& area : areas) {
        TfrmMain principal;
        principal.ajusteATela(area);
        principal.show();
        QApplication::processEvents();
        const QString caso = QStringLiteral("%1x%2").arg(area.width()).arg(area.height());
        EXPECT_TRUE(area.contains(principal.frameGeometry())) << caso.toStdString();
        const QImage tela = principal.grab().toImage();
        for (int i = 0; i < 3; ++i) {
            const QRect luz = naJanela(principal.luz(i), &principal);
            EXPECT_TRUE(principal.rect().contains(luz)) << caso.toStdString() << " light " << i;
            EXPECT_TRUE(area.contains(luz.translated(principal.geometry().topLeft()))) << caso.toStdString();
            const QColor cor = tela.pixelColor(luz.center() * tela.devicePixelRatio());
            EXPECT_EQ(cor, QColor(Qt::red)) << caso.toStdString() << " light " << i;
        }
        EXPECT_TRUE(principal.rect().contains(naJanela(principal.statusBar(), &principal))) << caso.toStdString();
        principal.hide();
    }
}

// A screen that puts its keys on the side panel and opens a box at once (the closing's last word
// after the list comes back): the keys the panel had are out of sight before the box opens.
TEST(FrmMain, TheSidePanelsOldKeysGoFromTheScreenAtOnce) {
    TfrmMain principal;
    principal.show();
    principal.MostrePainelTeclas({{QStringLiteral("F4 - Fechar caixa"), {}}, {QStringLiteral("Esc - Cancelar"), {}}});
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QList<QPointer<QPushButton>> antigas;
    for (QPushButton* b : principal.findChildren<QPushButton*>())
        if (b->isVisible() && (b->text() == "F4 - Fechar caixa" || b->text() == "Esc - Cancelar")) antigas << b;
    ASSERT_EQ(antigas.size(), 2);
    principal.MostrePainelTeclas({{QStringLiteral("F2 - Abrir novo caixa"), {}}});
    EXPECT_EQ(principal.legendasPainel(), QStringList{"F2 - Abrir novo caixa"});
    for (const QPointer<QPushButton>& b : antigas)
        EXPECT_TRUE(!b || !b->isVisible()) << b->text().toStdString() << " still on the screen";
}

TEST(FrmMain, TheCommunicationIconFollowsTheState) {
    TfrmMain principal;
    principal.show();
    EXPECT_FALSE(principal.iconeComunicando()->isVisible());
    frmMain().MostrarComunicando(true);
    EXPECT_TRUE(principal.iconeComunicando()->isVisible());
    frmMain().MostrarComunicando(false);
    EXPECT_FALSE(principal.iconeComunicando()->isVisible());
}

// Captions are exactly the program's own: the platform is given no display name to append.
TEST(FrmMain, CaptionsAreTheSystemsOwn) {
    const QString nome = QCoreApplication::applicationName();
    ConfigureAplicacao(*qApp);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    TfrmMain principal;
    EXPECT_EQ(principal.windowTitle(), TituloDaAplicacao());
    QCoreApplication::setApplicationName(nome);
}

TEST(FrmMain, EveryModuleHasAnEntryAndHotKeysAreUnique) {
    TfrmMain principal;
    QSet<QString> teclas, modulos;
    for (const EntradaMenu& entrada : EntradasMenu()) {
        QString legenda = entrada.legenda;
        QAction* acao = principal.acao(legenda.remove('&'));
        ASSERT_NE(acao, nullptr) << legenda.toStdString();
        EXPECT_EQ(acao->shortcut(), entrada.tecla);
        if (!entrada.tecla.isEmpty()) {
            EXPECT_FALSE(teclas.contains(entrada.tecla.toString())) << entrada.tecla.toString().toStdString();
            teclas << entrada.tecla.toString();
        }
        modulos << entrada.modulo;
    }
    // The modules of the till, one entry at least each.
    for (const char* modulo : {"Vendas", "Caixas", "Fechamento de caixa", "Cadastro de produtos", "Cadastro de bicos",
                               "Cadastro de formas de pagamento", "Cadastro de funcionários", "Cadastro de clientes",
                               "Menu Fiscal", "Arquivos fiscais", "Documentos fiscais eletrônicos", "Módulo TEF",
                               "Consulta de cheques", "Servidor PDV", "Atualização de dados", "Resumo de vendas",
                               "Aferições", "Parceiros e fidelidade", "Terminais POS", "Mesas e comandas",
                               "Configurações", "Manutenção"})
        EXPECT_TRUE(modulos.contains(QString::fromUtf8(modulo))) << modulo;
    principal.HabiliteTeclasAtalho(false);
    EXPECT_TRUE(principal.acao("Vendas")->shortcut().isEmpty());
    principal.HabiliteTeclasAtalho(true);
    EXPECT_EQ(principal.acao("Vendas")->shortcut(), QKeySequence(Qt::Key_F2));
}

// A module not built yet: its hot key and its entry tell the operator so, and nothing else happens.
TEST(FrmMain, EntryOfAModuleNotBuiltSaysSo) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    operador.responda(mrOk).responda(mrOk);
    TfrmMain principal;
    principal.show();
    QApplication::setActiveWindow(&principal);
    QTest::keyClick(&principal, Qt::Key_F5);
    principal.acao("Servidor PDV")->trigger();
    ASSERT_EQ(operador.pedidos().size(), 2);
    EXPECT_EQ(operador.pedidos()[0].texto,
              QString::fromUtf8("ATENÇÃO\r\rO módulo \"Cadastro de produtos\" ainda não está disponível nesta versão do PDV."));
    EXPECT_EQ(operador.pedidos()[0].tipo, TipoPedido::Atencao);
    EXPECT_TRUE(operador.pedidos()[1].texto.contains("Servidor PDV"));
    principal.hide();
}

// A built module opens from its entry and from its hot key.
TEST(FrmMain, BuiltModuleOpens) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    const auto cancele = [](QDialog& d) {
        EXPECT_TRUE(qobject_cast<TfrmConfig_Main*>(&d));
        return int(QDialog::Rejected);
    };
    operador.conduza(TfrmConfig_Main::NomeForma, cancele).conduza(TfrmConfig_Main::NomeForma, cancele);
    TfrmMain principal;
    principal.show();
    QApplication::setActiveWindow(&principal);
    principal.acao(QString::fromUtf8("Configurações"))->trigger();
    QTest::keyClick(&principal, Qt::Key_F11);
    EXPECT_EQ(operador.formas().size(), 2);
    EXPECT_TRUE(operador.pedidos().isEmpty());
    // F8: the Menu Fiscal.
    operador.conduza(QStringLiteral("TfrmMenuFiscal"), [](QDialog&) { return int(QDialog::Rejected); });
    QTest::keyClick(&principal, Qt::Key_F8);
    EXPECT_EQ(operador.formas().last(), QStringLiteral("TfrmMenuFiscal"));
    EXPECT_TRUE(operador.pedidos().isEmpty());
    // F10: the data update from the back office's export, and the stock and balance update.
    operador.conduza(QStringLiteral("TfrmAtualizacao_Dados"), [](QDialog&) { return int(QDialog::Rejected); })
        .conduza(QStringLiteral("TfrmAtualizacaoEstoque"), [](QDialog&) { return int(QDialog::Rejected); });
    QTest::keyClick(&principal, Qt::Key_F10);
    EXPECT_EQ(operador.formas().last(), QStringLiteral("TfrmAtualizacao_Dados"));
    principal.acao(QString::fromUtf8("Atualização de estoque e saldo"))->trigger();
    EXPECT_EQ(operador.formas().last(), QStringLiteral("TfrmAtualizacaoEstoque"));
    EXPECT_TRUE(operador.pedidos().isEmpty());
    principal.hide();
}

// The main menu's Inciso XII file is handed over unsigned, as its layout has it (P1 and P2 lines
// only); the Cotepe 25/04 file keeps its signature.
TEST(FrmMain, TheIncisoXIIFileOfTheMainMenuIsNotSigned) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    bool incisoAssinado = true, cotepeAssinado = false;
    operador.conduza(TfrmArquivoEletronicoIncisoXII_Main::NomeForma, [&](QDialog& d) {
        incisoAssinado = static_cast<TfrmArquivoEletronicoIncisoXII_Main&>(d).logica().assinar;
        return int(QDialog::Rejected);
    });
    operador.conduza(TfrmArquivoMagnetico_Cotepe2504::NomeForma, [&](QDialog& d) {
        cotepeAssinado = static_cast<TfrmArquivoMagnetico_Cotepe2504&>(d).logica().assinar;
        return int(QDialog::Rejected);
    });
    TfrmMain principal;
    principal.acao(QString::fromUtf8("Arquivo eletrônico Inciso XII"))->trigger();
    principal.acao(QString::fromUtf8("Arquivo ATO COTEPE ICMS 25/04"))->trigger();
    EXPECT_EQ(operador.formas(), (QStringList{TfrmArquivoEletronicoIncisoXII_Main::NomeForma,
                                              TfrmArquivoMagnetico_Cotepe2504::NomeForma}));
    EXPECT_FALSE(incisoAssinado);
    EXPECT_TRUE(cotepeAssinado);
}

// The cash entries: F2 shows the open registers list in the work area, F3 the register registry.
TEST(FrmMain, VendasECaixasAbremAsTelasDoCaixa) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    operador.conduza(TfrmCaixas_CAD::NomeForma, [](QDialog&) { return int(QDialog::Rejected); });
    TfrmMain principal;
    principal.show();
    QApplication::setActiveWindow(&principal);
    QTest::keyClick(&principal, Qt::Key_F2);
    QPointer<TfrmCaixas_Abertos_List> lista = TfrmCaixas_Abertos_List::instancia();
    ASSERT_TRUE(lista);
    EXPECT_TRUE(lista->isVisible());
    EXPECT_TRUE(principal.isAncestorOf(lista));
    QTest::keyClick(&principal, Qt::Key_F3);
    EXPECT_EQ(operador.formas(), QStringList({TfrmCaixas_CAD::NomeForma}));
    EXPECT_TRUE(operador.pedidos().isEmpty());
    principal.hide();
}

// The open registers list fills the main form's work area through its layout, not a corner.
TEST(FrmMain, TheRegistersListFillsTheWorkArea) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    TfrmMain principal;
    principal.ajusteATela(QRect(0, 0, 800, 600));
    principal.show();
    QApplication::setActiveWindow(&principal);
    QTest::keyClick(&principal, Qt::Key_F2);
    QPointer<TfrmCaixas_Abertos_List> lista = TfrmCaixas_Abertos_List::instancia();
    ASSERT_TRUE(lista);
    QApplication::processEvents();
    QWidget* area = principal.areaModulos();
    ASSERT_EQ(lista->parentWidget(), area);
    ASSERT_NE(area->layout(), nullptr);
    EXPECT_GE(area->layout()->indexOf(lista), 0);
    EXPECT_GT(lista->width(), area->width() * 9 / 10);
    EXPECT_GT(lista->height(), area->height() * 9 / 10);
    EXPECT_TRUE(principal.rect().contains(naJanela(lista, &principal)));
    lista->close();
    principal.hide();
}

// "Histórico de cupons" is a screen of the work area: it takes the place of the open registers
// list, keeps its own keys, and on Esc gives the area back with the list in it again.
TEST(FrmMain, TheCouponListTakesTheWorkAreaAndGivesItBack) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    TfrmMain principal;
    principal.ajusteATela(QRect(0, 0, 800, 600));
    InstaleCosturasComum(principal);
    principal.show();
    QApplication::setActiveWindow(&principal);
    QTest::keyClick(&principal, Qt::Key_F2);
    ASSERT_TRUE(TfrmCaixas_Abertos_List::instancia());
    TfrmListaCupom_Main::Execute();
    QPointer<TfrmListaCupom_Main> cupons = TfrmListaCupom_Main::instancia();
    ASSERT_TRUE(cupons);
    EXPECT_TRUE(operador.formas().isEmpty());  // no window of its own
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* area = principal.areaModulos();
    ASSERT_EQ(cupons->parentWidget(), area);
    EXPECT_FALSE(cupons->isWindow());
    EXPECT_GE(area->layout()->indexOf(cupons), 0);
    EXPECT_GT(cupons->width(), area->width() * 9 / 10);
    EXPECT_GT(cupons->height(), area->height() * 9 / 10);
    EXPECT_TRUE(!TfrmCaixas_Abertos_List::instancia() || TfrmCaixas_Abertos_List::instancia()->isHidden());
    EXPECT_EQ(principal.moduloAtivo(), QStringLiteral("Cupons emitidos"));
    // The side panel names the list's keys, not the menu's it takes over.
    const QStringList legendas = principal.legendasPainel();
    EXPECT_TRUE(legendas.contains(QStringLiteral("Esc - Retornar"))) << legendas.join('|').toStdString();
    EXPECT_TRUE(legendas.contains(QStringLiteral("Ctrl+E - Nº do ECF")));
    EXPECT_FALSE(legendas.contains(QStringLiteral("F2 - Vendas")));
    // Opened again: the same screen to the front.
    TfrmListaCupom_Main::Execute();
    EXPECT_EQ(TfrmListaCupom_Main::instancia(), cupons.data());
    // The panel's "Esc - Retornar" types Esc on the list, which gives the area back.
    ASSERT_TRUE(principal.cliquePainel(QStringLiteral("Esc - Retornar")));
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(cupons);
    EXPECT_EQ(principal.moduloAtivo(), QString());
    ASSERT_TRUE(TfrmCaixas_Abertos_List::instancia());
    EXPECT_FALSE(TfrmCaixas_Abertos_List::instancia()->isHidden());
    EXPECT_EQ(TfrmCaixas_Abertos_List::instancia()->parentWidget(), area);
    EXPECT_FALSE(principal.legendasPainel().contains(QStringLiteral("Esc - Retornar")));
    TfrmCaixas_Abertos_List::instancia()->close();
    principal.hide();
    servicosAreaTrabalho() = {};
}

// Without a main window on screen the list shows in a window of its own until it closes.
TEST(FrmMain, WithoutAMainWindowTheCouponListIsAWindowOfItsOwn) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    TfrmMain principal;
    InstaleCosturasComum(principal);  // installed, but the main form is not shown
    bool janela = false;
    operador.conduza(QLatin1String(TfrmListaCupom_Main::NomeForma), [&](QDialog& d) {
        janela = d.findChild<TfrmListaCupom_Main*>() != nullptr;
        return int(mrOk);
    });
    TfrmListaCupom_Main::Execute();
    EXPECT_TRUE(janela);
    EXPECT_FALSE(TfrmListaCupom_Main::instancia());
    servicosAreaTrabalho() = {};
}

// The CAT 52 form is a borderless form over the work area, shown modally; without a main window
// on screen it is a window of its own with its title.
TEST(FrmMain, TheCat52FormShowsBorderlessOverTheWorkArea) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    TfrmMain principal;
    principal.ajusteATela(QRect(0, 0, 800, 600));
    InstaleCosturasComum(principal);
    bool semBorda = true;
    QPoint canto;
    operador.conduza(QLatin1String(TfrmFiscal_CAT52::NomeForma), [&](QDialog& d) {
        semBorda = d.windowFlags().testFlag(Qt::FramelessWindowHint);
        return int(mrCancel);
    });
    TfrmFiscal_CAT52::ExibaCAT52();
    EXPECT_FALSE(semBorda);
    principal.show();
    QApplication::processEvents();
    operador.conduza(QLatin1String(TfrmFiscal_CAT52::NomeForma), [&](QDialog& d) {
        semBorda = d.windowFlags().testFlag(Qt::FramelessWindowHint);
        canto = d.pos();
        return int(mrCancel);
    });
    TfrmFiscal_CAT52::ExibaCAT52();
    EXPECT_TRUE(semBorda);
    QWidget* area = principal.areaModulos();
    const QRect naTela(area->mapToGlobal(QPoint(0, 0)), area->size());
    EXPECT_TRUE(naTela.contains(canto)) << canto.x() << "," << canto.y();
    EXPECT_NE(canto, naTela.topLeft());
    principal.hide();
    servicosAreaTrabalho() = {};
}

// The list's own function keys win over the main menu's of the same window: F2 on the list opens
// a new shift (here: no register yet), not the sales entry again.
TEST(FrmMain, TheRegistersListKeepsItsFunctionKeys) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    TfrmMain principal;
    principal.show();
    QApplication::setActiveWindow(&principal);
    QTest::keyClick(&principal, Qt::Key_F2);
    QPointer<TfrmCaixas_Abertos_List> lista = TfrmCaixas_Abertos_List::instancia();
    ASSERT_TRUE(lista);
    lista->Lista()->setFocus();
    QTest::keyClick(lista->Lista(), Qt::Key_F2);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, QString::fromUtf8("Nenhum caixa foi cadastrado até o momento!"));
    // F4 opens the selected shift's summary, which wants a shift.
    operador.responda(mrOk);
    QTest::keyClick(lista->Lista(), Qt::Key_F4);
    ASSERT_EQ(operador.pedidos().size(), 2);
    EXPECT_EQ(operador.pedidos()[1].texto, QString::fromUtf8("Selecione um caixa válido!"));
    lista->close();
    principal.hide();
}

// The main menu's hot keys belong to the main form: a window above it (the sales screen, the
// payment) gets F2, F4, F5 and F11 itself, and no module of the menu opens.
TEST(FrmMain, AWindowAboveTheMainFormKeepsItsKeys) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    TfrmMain principal;
    principal.show();
    JanelaTeclas outra;
    outra.setFocusPolicy(Qt::StrongFocus);
    outra.show();
    QApplication::setActiveWindow(&outra);
    outra.setFocus();
    const QList<int> teclas = {Qt::Key_F2, Qt::Key_F4, Qt::Key_F5, Qt::Key_F11};
    for (int tecla : teclas) QTest::keyClick(&outra, Qt::Key(tecla));
    EXPECT_EQ(outra.teclas, teclas);
    EXPECT_TRUE(operador.formas().isEmpty());
    EXPECT_TRUE(operador.pedidos().isEmpty());
    EXPECT_FALSE(TfrmCaixas_Abertos_List::instancia()) << "F2 opened the registers list behind the window";
    for (QAction* acao : principal.findChildren<QAction*>())
        if (!acao->shortcut().isEmpty()) EXPECT_EQ(acao->shortcutContext(), Qt::WindowShortcut) << acao->text().toStdString();
    principal.hide();
}

// A closing that cannot go on ends the program: the main loop stops, as on SIGTERM.
TEST(FrmMain, TheClosingsEndOfTheProgramStopsTheMainLoop) {
    TfrmMain principal;
    InicieCaixaPrograma(principal);
    ASSERT_TRUE(servicosFechamento().FinalizeSistema);
    QTimer::singleShot(0, [] { servicosFechamento().FinalizeSistema(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(ParadaSolicitada());
    CanceleParada();
}
