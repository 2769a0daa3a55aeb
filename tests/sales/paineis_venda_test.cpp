// What the sales screen shows around the item, without a screen: the product picture, the
// message line, the unit price, the helpers other parts ask, the clock and network watch on a
// fixed clock, the price-update notice, the PAF notices and the help panel.
#include "sales/ajuda_comandos.h"
#include "sales/avisos_paf.h"
#include "sales/lista_itens.h"
#include "sales/paineis_item.h"
#include "sales/relogio_vendas.h"

#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/system_ini.h"
#include "registry/produtos/produtos.h"
#include "sales/frmvendas_main.h"
#include "sales/frmvendas_paineis.h"
#include "sales/venda_teste.h"
#include "server/links/medidor/ligacao_medidor.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QHostAddress>
#include <QLabel>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void crieArquivoPainel(const QString& arquivo, const QByteArray& conteudo = "x") {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// A box of the timer dialog expected with its text.
void espereAtencao(OperadorRoteirizado& operador, const QString& texto) {
    operador.conduza(TfrmMyTimerDialog::NomeForma, [texto](QDialog& d) {
        EXPECT_EQ(static_cast<TfrmMyTimerDialog&>(d).logica().mensagem(), texto);
        return int(mrOk);
    });
}

}  // namespace

// --- Product picture ---------------------------------------------------------------------------

TEST(FotoProdutoTela, ThePictureIsFoundByItsBarcodeWhateverTheCaseOfItsName) {
    EstacaoTemporaria estacao;
    const QString pasta = estacao.pasta() + "IMAGENS/";
    crieArquivoPainel(pasta + "7891000100103.jpg");
    crieArquivoPainel(pasta + "0000000001234.BMP");
    crieArquivoPainel(pasta + "0000000001234.JPG");
    crieArquivoPainel(pasta + "PADRAO.JPG");
    const struct {
        int64_t codigo;
        FotoProduto::Acao acao;
        const char* arquivo;
    } casos[] = {
        // The plain number with ".JPG" (written in small letters by its maker).
        {7891000100103, FotoProduto::Acao::Carregar, "7891000100103.jpg"},
        // The same product again: not loaded a second time.
        {7891000100103, FotoProduto::Acao::Mostrar, "7891000100103.jpg"},
        // A short barcode found by its 13 digits, ".BMP" before ".JPG".
        {1234, FotoProduto::Acao::Carregar, "0000000001234.BMP"},
        // No picture and no default found yet: hidden, although PADRAO.JPG exists.
        {555, FotoProduto::Acao::Ocultar, ""},
        // No product: the default picture, remembered.
        {0, FotoProduto::Acao::Carregar, "PADRAO.JPG"},
        // The default is up already: nothing.
        {0, FotoProduto::Acao::Nada, ""},
        // A product without a picture now shows the remembered default.
        {555, FotoProduto::Acao::Mostrar, "PADRAO.JPG"},
    };
    FotoProduto foto;
    for (const auto& caso : casos) {
        const FotoProduto::Escolha e = foto.ExibaFotoProduto(pasta, caso.codigo);
        EXPECT_EQ(e.acao, caso.acao) << caso.codigo;
        EXPECT_EQ(QFileInfo(e.arquivo).fileName(), QString::fromLatin1(caso.arquivo)) << caso.codigo;
        if (e.acao == FotoProduto::Acao::Carregar) foto.carregada(e.arquivo);
    }
}

// Every product shown looks for its picture: its names are looked for in one look at the folder
// of a catalogue's pictures, whether it has one or none.
TEST(FotoProdutoTela, AProductsPictureIsLookedForInOneLookAtTheFolder) {
    EstacaoTemporaria estacao;
    const QString pasta = estacao.pasta() + "IMAGENS/";
    crieArquivoPainel(pasta + "0000000001234.jpg");
    FotoProduto foto;
    for (const int64_t codigo : {int64_t(1234), int64_t(555)}) {
        const int64_t antes = OlharesDiscoPrimeiroExistente();
        foto.ExibaFotoProduto(pasta, codigo);
        EXPECT_EQ(OlharesDiscoPrimeiroExistente() - antes, 1) << codigo;
    }
}

TEST(FotoProdutoTela, WithoutAnyDefaultPictureTheControlIsHidden) {
    EstacaoTemporaria estacao;
    FotoProduto foto;
    EXPECT_EQ(foto.ExibaFotoProduto(estacao.pasta() + "IMAGENS/", 0).acao, FotoProduto::Acao::Ocultar);
    crieArquivoPainel(estacao.pasta() + "IMAGENS/padrao.bmp");
    const FotoProduto::Escolha e = foto.ExibaFotoProduto(estacao.pasta() + "IMAGENS/", 0);
    EXPECT_EQ(e.acao, FotoProduto::Acao::Carregar);
    EXPECT_EQ(QFileInfo(e.arquivo).fileName(), "padrao.bmp");
}

TEST(FotoProdutoTela, ASuggestionsPictureMayBeNamedWithFourteenDigits) {
    EstacaoTemporaria estacao;
    const QString pasta = estacao.pasta() + "IMAGENS/";
    EXPECT_EQ(ArquivoFotoSugestao(pasta, 789123), "");
    crieArquivoPainel(pasta + "00000000789123.JPG");
    EXPECT_EQ(QFileInfo(ArquivoFotoSugestao(pasta, 789123)).fileName(), "00000000789123.JPG");
    crieArquivoPainel(pasta + "789123.BMP");
    EXPECT_EQ(QFileInfo(ArquivoFotoSugestao(pasta, 789123)).fileName(), "789123.BMP");
}

// --- Message line, unit price and helpers -------------------------------------------------------

TEST(LinhaMensagemTela, ATextIsShownLeftInYellowAfterTwoBlanksAndNoneShowsTheCaption) {
    const LinhaMensagem m = MostreMensagemUsuario(QStringLiteral("Produto sem estoque"));
    EXPECT_EQ(m.texto, "  Produto sem estoque");
    EXPECT_TRUE(m.aEsquerda);
    EXPECT_TRUE(m.amarela);
    const LinhaMensagem vazia = MostreMensagemUsuario(QString());
    EXPECT_EQ(vazia.texto, QString::fromUtf8(LegendaLinhaMensagem));
    EXPECT_FALSE(vazia.aEsquerda);
    EXPECT_FALSE(vazia.amarela);
}

TEST(PrecoUnitarioTela, ThePriceIsWrittenWithTheDecimalsOfTheItemKind) {
    const struct {
        const char* tipoBico;
        const char* digitado;
        bool aceito;
        const char* fica;
    } casos[] = {
        {"Bico", "3,5", true, "3,500"},
        {"Tipo", "3,5", true, "3,50"},
        {"Tipo", "1234,5", true, "1.234,50"},
        {"Tipo", "0", false, "0"},
        {"Bico", "", false, ""},
    };
    for (const auto& caso : casos) {
        QString texto = QString::fromLatin1(caso.digitado);
        EXPECT_EQ(VendaFinalExit(texto, DecimaisPreco(QString::fromLatin1(caso.tipoBico))), caso.aceito) << caso.digitado;
        EXPECT_EQ(texto, QString::fromLatin1(caso.fica)) << caso.digitado;
    }
    EXPECT_EQ(QString::fromUtf8(MensagemPrecoInvalido), "Preço de venda inválido!");
}

TEST(PrecoUnitarioTela, TheTotalFollowsQuantityTimesPrice) {
    EXPECT_EQ(VendaFinalChange("2,000", "4,599", 3), "9,198");
    EXPECT_EQ(VendaFinalChange("3,000", "1.250,50", 2), "3.751,50");
    EXPECT_EQ(VendaFinalChange("2,000", "", 3), "");
    EXPECT_EQ(VendaFinalChange("0", "4,599", 3), "");
}

TEST(AjudantesTela, ItemTypesHaveTheirPluralNames) {
    const struct {
        int16_t tipo;
        const char* nome;
    } casos[] = {{0, "produtos"}, {1, "combustíveis"}, {2, "serviços"}, {3, ""}, {-1, ""}};
    for (const auto& caso : casos) EXPECT_EQ(ReturnNomeTipoItem(caso.tipo), QString::fromUtf8(caso.nome)) << caso.tipo;
}

TEST(AjudantesTela, TheMinasGeraisFooterLineCarriesStationDateAndTotal) {
    const QDate dia(2024, 3, 15);
    const struct {
        const char* uf;
        int64_t totalCentavos;
        const char* linha;
    } casos[] = {
        {"MG", 1234, "MINAS LEGAL: 12345678000190 15032024 1234"},
        {"MG", 0, "MINAS LEGAL: 12345678000190 15032024 000"},
        {"MG", 123456789, "MINAS LEGAL: 12345678000190 15032024 123456789"},
        {"SP", 1234, ""},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(ReturnTextoMinasLegal(QString::fromLatin1(caso.uf), "12.345.678/0001-90", dia,
                                        Valor::deBruto(caso.totalCentavos * 100)),
                  QString::fromLatin1(caso.linha));
}

TEST(AjudantesTela, ADiscountOrSurchargeOnAnyItemRowIsFound) {
    ListaItens lista;
    lista.esvazie();
    EXPECT_FALSE(ExisteDescontoAcrescimoItem(lista));
    lista.defina(ColunaLista::Produto, 1, "5");
    lista.defina(ColunaLista::DescontoAcrescimo, 1, "0,00");
    const int segunda = lista.NewRowPosition();
    lista.defina(ColunaLista::Produto, segunda, "6");
    lista.defina(ColunaLista::Numero, segunda, "***");
    EXPECT_FALSE(ExisteDescontoAcrescimoItem(lista));
    // A cancelled row counts like the others.
    lista.defina(ColunaLista::DescontoAcrescimo, segunda, "-0,50");
    EXPECT_TRUE(ExisteDescontoAcrescimoItem(lista));
}

TEST(AjudantesTela, MemorisedTotalizersAreRecentForFifteenMinutesOfTheOpenShift) {
    EstacaoTemporaria estacao;
    const QString temp = estacao.pasta() + "TEMP/";
    const QString arquivo = temp + "DIGITADO.ENC";
    const QDateTime agora(QDate(2024, 3, 15), QTime(10, 30));
    const struct {
        const char* linha1;
        const char* turno;
        bool recente;
        bool fica;
    } casos[] = {
        {"15/03/202410:15", "77", true, true},     // 15 minutes ago
        {"15/03/202410:14", "77", false, false},   // 16 minutes ago: deleted
        {"15/03/2024 10:20", "77", true, true},    // with a blank before the time
        {"15/03/202410:40", "77", true, true},     // later than now
        {"14/03/202410:29", "77", false, false},   // another day: deleted
        {"15/03/202410:29", "78", false, true},    // another shift: left alone
        {"15/03/202410:29", "", false, true},      // no shift line
    };
    for (const auto& caso : casos) {
        crieArquivoPainel(arquivo, QByteArray(caso.linha1) + "\r\n" + caso.turno + "\r\n");
        EXPECT_EQ(EncerrantesDigitadosRecentes(temp, 77, agora), caso.recente) << caso.linha1 << ' ' << caso.turno;
        EXPECT_EQ(QFile::exists(arquivo), caso.fica) << caso.linha1 << ' ' << caso.turno;
    }
    QFile::remove(arquivo);
    EXPECT_FALSE(EncerrantesDigitadosRecentes(temp, 77, agora));
}

// --- Clock and network watch --------------------------------------------------------------------

class RelogioVendasTeste : public ::testing::Test {
protected:
    void SetUp() override {
        instaleRelogio(&relogio_);
        frmMain().NumeroPDV = 7;
        QDir().mkpath(frmMain().PastaShare);
    }
    void TearDown() override { instaleRelogio(nullptr); }
    QString marcador() const { return RelogioVendas::ArquivoRede(); }

    EstacaoTemporaria estacao_;
    RelogioFixo relogio_{QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0))};
};

TEST_F(RelogioVendasTeste, TheClockShowsAtTheFirstTickAndThenEveryFifteenSeconds) {
    RelogioVendas r{ConfigRelogioVendas{}};
    EXPECT_EQ(r.intervalo(), 5000);
    relogio_.avance(50'000);  // 10:30:50
    r.PDV_TimerRelogioTimer();
    EXPECT_EQ(r.PDV_Hora(), "10:30");
    EXPECT_EQ(r.PDV_Data(), QString::fromUtf8("Sexta, 15 de Março de 2024"));
    EXPECT_EQ(r.intervalo(), 15000);
    relogio_.avance(10'000);  // 10:31:00, the next cycle is due at 10:31:05
    r.PDV_TimerRelogioTimer();
    EXPECT_EQ(r.PDV_Hora(), "10:30");
    relogio_.avance(5'000);
    r.PDV_TimerRelogioTimer();
    EXPECT_EQ(r.PDV_Hora(), "10:31");
}

TEST_F(RelogioVendasTeste, ALostNetworkPathCoversTheScreenUntilItIsBack) {
    ConfigRelogioVendas c;
    c.UtilizarBaseDeDadosEmRede = true;
    RelogioVendas r(c);
    crieArquivoPainel(marcador());
    EXPECT_TRUE(marcador().endsWith("PING.007"));
    r.PDV_TimerRelogioTimer();
    EXPECT_TRUE(r.lRedeVisivel());
    EXPECT_EQ(r.lRedeCor(), CorRede::Lima);
    EXPECT_FALSE(r.pnSemConexaoRedeVisivel());

    QFile::remove(marcador());
    relogio_.avance(5'000);
    r.PDV_TimerRelogioTimer();
    EXPECT_FALSE(r.pnSemConexaoRedeVisivel()) << "the next test waits for the full cycle";
    relogio_.avance(10'000);
    r.PDV_TimerRelogioTimer();
    EXPECT_TRUE(r.pnSemConexaoRedeVisivel());
    EXPECT_EQ(r.lRedeCor(), CorRede::Vermelha);
    EXPECT_EQ(r.pnSemConexaoRede_Local(), frmMain().PastaDados);
    EXPECT_EQ(r.intervalo(), 5000);

    crieArquivoPainel(marcador());
    relogio_.avance(5'000);
    r.PDV_TimerRelogioTimer();
    EXPECT_TRUE(r.pnSemConexaoRedeVisivel());
    relogio_.avance(10'000);
    r.PDV_TimerRelogioTimer();
    EXPECT_FALSE(r.pnSemConexaoRedeVisivel());
    EXPECT_EQ(r.lRedeCor(), CorRede::Lima);
    EXPECT_EQ(r.intervalo(), 15000);
}

TEST_F(RelogioVendasTeste, ALocalDataFolderHasNoNetworkLightNorPanel) {
    ConfigRelogioVendas c = LeiaConfigRelogioVendas(
        {"", "[Modulo de Rede - Configuracoes]", "UtilizarBaseDeDadosEmRede=N"}, {});
    EXPECT_FALSE(c.UtilizarBaseDeDadosEmRede);
    RelogioVendas r(c);
    r.PDV_TimerRelogioTimer();
    EXPECT_FALSE(r.lRedeVisivel());
    EXPECT_FALSE(r.pnSemConexaoRedeVisivel());
}

TEST_F(RelogioVendasTeste, SettingsAndBackOfficeOptionsAreRead) {
    const QString nuvem = estacao_.pasta() + "NUVEM";
    QDir().mkpath(nuvem);
    const struct {
        QStringList config, opcoes;
        bool rede, nuvem, analise;
        int tipo;
    } casos[] = {
        {{}, {}, false, false, false, 0},
        {{"", "[Modulo de Rede - Configuracoes]", "UtilizarBaseDeDadosEmRede=S"}, {}, true, false, false, 0},
        {{"", "[Modulo de Rede - Configuracoes]", "VPNViaDropBox=S", "PastaDropBox=" + nuvem}, {}, false, true, false, 0},
        {{"", "[Modulo de Rede - Configuracoes]", "VPNViaDropBox=S", "PastaDropBox=" + nuvem + "X"}, {}, false, false, false, 0},
        {{}, {"OP19_ExportacaoAtivadaParaPDV_AnalisePrecoProdutos=T", "OP19_TipoAtualizacaoAnalisePrecosProdutosNoPDV=2"}, false, false, true, 2},
        {{}, {"OP19_ExportacaoAtivadaParaPDV_AnalisePrecoProdutos=F", "OP19_TipoAtualizacaoAnalisePrecosProdutosNoPDV=2"}, false, false, false, 0},
    };
    for (const auto& caso : casos) {
        const ConfigRelogioVendas c = LeiaConfigRelogioVendas(caso.config, caso.opcoes);
        EXPECT_EQ(c.UtilizarBaseDeDadosEmRede, caso.rede);
        EXPECT_EQ(c.VPNViaDropBox, caso.nuvem);
        EXPECT_EQ(c.AnalisePrecosExportadaParaPDV, caso.analise);
        EXPECT_EQ(c.TipoAtualizacaoAnalisePrecos, caso.tipo);
    }
}

TEST_F(RelogioVendasTeste, TheCloudSynchronisationWaitsForAnIdleStation) {
    ConfigRelogioVendas c;
    c.VPNViaDropBox = true;
    const struct {
        bool aberto, cod, outro;
        bool sincroniza;
    } casos[] = {
        {false, true, false, true},
        {true, true, false, false},
        {false, false, false, false},
        {false, true, true, false},
    };
    for (const auto& caso : casos) {
        RelogioVendas r(c);
        int sincronizou = 0;
        r.documentoAberto = [&] { return caso.aberto; };
        r.codFocado = [&] { return caso.cod; };
        r.cupomOutroPDV = [&] { return caso.outro; };
        r.sincronizeDados = [&] { ++sincronizou; };
        r.PDV_TimerRelogioTimer();
        EXPECT_EQ(sincronizou, caso.sincroniza ? 1 : 0) << caso.aberto << caso.cod << caso.outro;
    }
}

// The computer's clock set back an hour and minutes, a few minutes, or forward two hours between
// two ticks: the top bar shows the clock's new time at the next tick, and every tick of the
// window's 15 s timer still runs the cycle (exports taken between sales, the network path
// watched), never stopping for the length of the step.
TEST_F(RelogioVendasTeste, AClockSetBackOrForwardIsShownAtOnceAndTheCycleGoesOn) {
    ConfigRelogioVendas c;
    c.UtilizarBaseDeDadosEmRede = true;
    crieArquivoPainel(marcador());
    for (const int passo : {-3900, -120, 7200}) {
        SCOPED_TRACE(passo);
        RelogioVendas r(c);
        int sincronizou = 0;
        r.codFocado = [] { return true; };
        r.sincronizeDados = [&] { ++sincronizou; };
        r.PDV_TimerRelogioTimer();
        for (int tique = 1; tique <= 20; ++tique) {
            relogio_.avance(r.intervalo());
            if (tique == 5) relogio_.ajuste(relogio_.agora().addSecs(passo));
            r.PDV_TimerRelogioTimer();
            EXPECT_EQ(r.PDV_Hora(), relogio_.agora().toString("HH:mm")) << tique;
            EXPECT_EQ(sincronizou, tique + 1) << tique;
            EXPECT_EQ(r.lRedeCor(), CorRede::Lima) << tique;
        }
    }
}

TEST_F(RelogioVendasTeste, ThePriceNoticeShowsWhileTheBackOfficesPricesWait) {
    ConfigRelogioVendas c;
    RelogioVendas r(c);
    crieArquivoPainel(RelogioVendas::ArquivoAnalisePrecos());
    r.AtualizeAvisoPrecosPendentes();
    EXPECT_FALSE(r.avisoPrecosVisivel()) << "the option is off";
    r.config().AnalisePrecosExportadaParaPDV = true;
    r.AtualizeAvisoPrecosPendentes();
    EXPECT_TRUE(r.avisoPrecosVisivel());
    // A shown notice is not tested again here: the click finds the file gone.
    QFile::remove(RelogioVendas::ArquivoAnalisePrecos());
    r.AtualizeAvisoPrecosPendentes();
    EXPECT_TRUE(r.avisoPrecosVisivel());

    OperadorRoteirizado operador;
    espereAtencao(operador, QString::fromUtf8("ATENÇÃO\r\rNão existem mais atualizações pendentes, as mesmas podem ter sido realizadas por outro PDV."));
    PanelAtualizacaoProdPendenteClick(r, {});
    EXPECT_FALSE(r.avisoPrecosVisivel());
}

TEST_F(RelogioVendasTeste, AskingForThePriceUpdateFollowsTheFirstRuleThatApplies) {
    crieArquivoPainel(RelogioVendas::ArquivoAnalisePrecos());
    const struct {
        bool aberto, outro;
        int tipo;
        bool acesso;
        const char* mensagem;
        const char* passos;
    } casos[] = {
        {true, true, 0, true, "ATENÇÃO\r\rExiste uma venda em andamento! Finalize-a antes de iniciar a operação de atualização de preços!", ""},
        {false, true, 0, true, "ATENÇÃO\r\rExiste(m) venda(s) sendo realizada(s) neste momento impossibilitando a execução deste procedimento!", ""},
        {false, false, 0, true, "", "esc atualize "},
        {false, false, 1, true, "", "esc acesso abra "},
        {false, false, 1, false, "", "esc acesso "},
    };
    for (const auto& caso : casos) {
        ConfigRelogioVendas c;
        c.AnalisePrecosExportadaParaPDV = true;
        c.TipoAtualizacaoAnalisePrecos = caso.tipo;
        RelogioVendas r(c);
        r.AtualizeAvisoPrecosPendentes();
        OperadorRoteirizado operador;
        if (*caso.mensagem) espereAtencao(operador, QString::fromUtf8(caso.mensagem));
        QString passos;
        PedidoAtualizacaoPrecos p;
        p.documentoAberto = [&] { return caso.aberto; };
        p.cupomOutroPDV = [&] { return caso.outro; };
        p.escape = [&] { passos += "esc "; };
        p.acessoAtualizacao = [&] {
            passos += "acesso ";
            return caso.acesso;
        };
        p.abraAtualizacao = [&] { passos += "abra "; };
        p.atualizePrecos = [&] {
            passos += "atualize ";
            return false;
        };
        PanelAtualizacaoProdPendenteClick(r, p);
        EXPECT_EQ(passos, QString::fromLatin1(caso.passos)) << caso.mensagem;
        EXPECT_TRUE(r.avisoPrecosVisivel());
    }
}

TEST_F(RelogioVendasTeste, AppliedPricesHideTheNoticeAndDateTheUpdate) {
    ConfigRelogioVendas c;
    c.AnalisePrecosExportadaParaPDV = true;
    RelogioVendas r(c);
    crieArquivoPainel(RelogioVendas::ArquivoAnalisePrecos());
    r.AtualizeAvisoPrecosPendentes();
    const QString ini = estacao_.pasta() + "SYSTEM.INI";
    ConcluaAtualizacaoPrecos(r, ini);
    EXPECT_FALSE(r.avisoPrecosVisivel());
    EXPECT_EQ(LeiaConfigArquivo(ini, "DATAULTIMAATUALIZACAO_PRECOPRODUTO"), "15/03/2024");
}

// The click that applies the prices dates them in the station's SYSTEM.INI whatever the process's
// folder; a SYSTEM.INI that cannot be written is told, never passed over.
TEST_F(RelogioVendasTeste, ThePriceUpdatesDateGoesToTheStationsSystemIniOrIsTold) {
    ConfigRelogioVendas c;
    c.AnalisePrecosExportadaParaPDV = true;
    const QString ini = caminho(frmMain().PastaPrograma, "SYSTEM.INI");
    PedidoAtualizacaoPrecos p;
    p.atualizePrecos = [] { return true; };
    {
        RelogioVendas r(c);
        crieArquivoPainel(RelogioVendas::ArquivoAnalisePrecos());
        r.AtualizeAvisoPrecosPendentes();
        QTemporaryDir outra;
        const QString anterior = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(outra.path()));
        PanelAtualizacaoProdPendenteClick(r, p);
        QDir::setCurrent(anterior);
        EXPECT_FALSE(QFile::exists(caminho(outra.path(), "SYSTEM.INI")));
        EXPECT_EQ(LeiaConfigArquivo(ini, "DATAULTIMAATUALIZACAO_PRECOPRODUTO"), "15/03/2024");
        EXPECT_FALSE(r.avisoPrecosVisivel());
    }
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QDir().mkpath(ini));
    RelogioVendas r(c);
    r.AtualizeAvisoPrecosPendentes();
    OperadorRoteirizado operador;
    espereAtencao(operador, QString::fromUtf8("ATENÇÃO\r\rOs preços foram atualizados, mas a data da atualização não pôde "
                                              "ser gravada em ") + ini + QStringLiteral("!"));
    PanelAtualizacaoProdPendenteClick(r, p);
    EXPECT_FALSE(r.avisoPrecosVisivel());
    EXPECT_TRUE(QDir(ini).removeRecursively());
}

// --- PAF notices -------------------------------------------------------------------------------

TEST(AvisosPAF, EnterClosesTheNoPumpsNoticeOnlyAfterItsWait) {
    AlertaSistemaSemAutomacao a;
    EXPECT_EQ(a.intervaloStartUp(false), 10000);
    EXPECT_EQ(a.intervaloStartUp(true), 500);
    EXPECT_EQ(a.lEnter(), QString::fromUtf8("Leia atentamente as informações acima antes de prosseguir..."));
    EXPECT_FALSE(a.FormKeyDown(Qt::Key_Return, Qt::NoModifier));
    a.StartUpTimer();
    EXPECT_EQ(a.lEnter(), "Tecle ENTER para prosseguir");
    EXPECT_TRUE(a.FormKeyDown(Qt::Key_Return, Qt::NoModifier));
    EXPECT_FALSE(a.FormKeyDown(Qt::Key_F4, Qt::AltModifier));
    EXPECT_FALSE(a.FormKeyDown(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(AlertaSistemaSemAutomacao::Titulo(), QString::fromUtf8("PAF-ECF EM CONTINGÊNCIA POR FALTA DE CONEXÃO COM AS BOMBAS"));
}

TEST(AvisosPAF, TheTankNoticesNameTheTankAndItsWholeLitres) {
    const AvisoEstoqueTanque fim = AvisoEstoqueTanque::ProximoFim(3, Valor::deBruto(15348000));
    EXPECT_EQ(fim.pagina(), 0);
    EXPECT_EQ(fim.titulo(), QString::fromUtf8("  Estoque de combustíveis do tanque próximo ao fim!"));
    EXPECT_TRUE(fim.texto().startsWith("O estoque de combustíveis do tanque 3 está próximo ao fim (restam \n1.534 L). "))
        << fim.texto().toStdString();
    const AvisoEstoqueTanque sem = AvisoEstoqueTanque::Insuficiente(12);
    EXPECT_EQ(sem.pagina(), 1);
    EXPECT_EQ(sem.titulo(), "  Estoque insuficiente no tanque!");
    EXPECT_TRUE(sem.texto().startsWith("Estoque insuficiente no tanque 12! Registro de venda NÃO permitido! \n\n"));
}

TEST(AvisosPAF, OnlyTheDrawnFunctionKeyClosesTheTankNotice) {
    for (int d : {0, 3, 9}) {
        AvisoEstoqueTanque a = AvisoEstoqueTanque::Insuficiente(1);
        a.sorteie(d);
        EXPECT_EQ(a.btnOk(), "Tecle F" + QString::number(d + 2) + " para prosseguir...");
        for (int tecla = Qt::Key_F1; tecla <= Qt::Key_F12; ++tecla)
            EXPECT_EQ(a.FormKeyDown(tecla, Qt::NoModifier), tecla == Qt::Key_F2 + d) << d << ' ' << tecla;
        EXPECT_FALSE(a.FormKeyDown(Qt::Key_Return, Qt::NoModifier));
        EXPECT_FALSE(a.FormKeyDown(Qt::Key_F4, Qt::AltModifier));
    }
}

TEST(AvisosPAF, TheTankNoticeFormClosesOnItsKeyAndDrawsAnotherEachTime) {
    OperadorRoteirizado operador;
    QList<int> teclas;
    for (int vez = 0; vez < 2; ++vez)
        operador.conduza(TfrmPAF_SemEstoqueCombustiveis::NomeForma, [&](QDialog& d) {
            auto& forma = static_cast<TfrmPAF_SemEstoqueCombustiveis&>(d);
            const int tecla = forma.logica().teclaContinuar();
            teclas << tecla;
            EXPECT_EQ(d.findChild<QLabel*>("btnOk")->text(), forma.logica().btnOk());
            EXPECT_TRUE(d.findChild<QLabel*>("MSG_Alerta")->text().contains("tanque 2 "));
            QTest::keyClick(&d, Qt::Key_Return);
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_EQ(d.result(), 0);
            QTest::keyClick(&d, Qt::Key(tecla));
            return d.result();
        });
    TfrmPAF_SemEstoqueCombustiveis::AviseEstoqueProximoFim(2, Valor::deInteiro(800));
    TfrmPAF_SemEstoqueCombustiveis::AviseEstoqueProximoFim(2, Valor::deInteiro(800));
    ASSERT_EQ(teclas.size(), 2);
    EXPECT_NE(teclas[0], teclas[1]);
}

TEST(AvisosPAF, OnlyTheDrawnDigitClosesTheSerieDNotice) {
    AvisoSerieD a;
    a.sorteie(4);
    EXPECT_EQ(a.rodape(), "Tecle \" 4 \" para continuar");
    for (QChar c : QStringLiteral("0123456789 \"a"))
        EXPECT_EQ(a.FormKeyPress(c), c == u'4') << c.toLatin1();
    EXPECT_TRUE(AvisoSerieD::FormKeyDown(Qt::Key_F4));
    EXPECT_EQ(AvisoSerieD::Textos().first(), QString::fromUtf8("SISTEMA EM MODO CONTINGÊNCIA"));
}

// --- Help panel ---------------------------------------------------------------------------------

TEST(AjudaComandosTela, ThePreSaleKeyIsListedOnlyWithThePreSaleFeature) {
    const auto tem = [](const QList<TeclaAjuda>& t, const char* tecla) {
        for (const TeclaAjuda& l : t)
            if (l.tecla == QLatin1String(tecla)) return true;
        return false;
    };
    EXPECT_TRUE(tem(AjudaComandos::TeclasPadrao(true), "CTRL+F"));
    EXPECT_FALSE(tem(AjudaComandos::TeclasPadrao(false), "CTRL+F"));
    EXPECT_EQ(AjudaComandos::TeclasPadrao(false).size(), 21);
    EXPECT_EQ(AjudaComandos::TeclasPadrao(false).first().texto, QString::fromUtf8("Cancelar venda/último cupom"));
    const struct {
        int pagina;
        const char* nome;
    } paginas[] = {{0, "Padrao"}, {1, "Automacao"}, {2, "Campo_Qde"}, {3, "Campo_VendedorITEM"}, {4, "Campo_Total"},
                   {5, "Cupom_CancelarITEM"}};
    for (const auto& p : paginas) EXPECT_EQ(AjudaComandos::NomePagina(p.pagina), p.nome);
    EXPECT_EQ(AjudaComandos::LinhasPagina(AjudaComandos::Campo_Qde).last().texto, QString::fromUtf8("Voltar ao campo \"Código\"."));
}

TEST(AjudaComandosTela, LightsAndFiguresOfAStandAloneTill) {
    EstacaoTemporaria estacao;
    AjudaComandos a;
    AjudaComandos::Sondas s;
    s.pastaPrograma = estacao.pasta();
    s.bdLocal = true;
    int reconexoes = 0;
    s.medicaoReconecta = [&] {
        ++reconexoes;
        return true;
    };
    crieArquivoPainel(estacao.pasta() + "PDVNET.CTL");  // present but free
    a.FormShow(s, QDate(2024, 3, 15));
    ASSERT_EQ(a.luzes().size(), 9);
    EXPECT_EQ(a.luzes()[0].hint, QString::fromUtf8("PEMUMedição\rNÃO DISPONÍVEL"));
    EXPECT_FALSE(a.luzes()[0].verde);
    EXPECT_EQ(reconexoes, 0) << "no tank gauge: nothing to reconnect";
    EXPECT_EQ(a.luzes()[2].hint, QString::fromUtf8("Integração PEMUWeb DESATIVADA"));
    EXPECT_FALSE(a.luzes()[2].verde);
    EXPECT_TRUE(a.luzes()[6].verde);
    EXPECT_FALSE(a.luzes()[7].verde);
    EXPECT_TRUE(a.luzes()[8].verde);
    // A printer that does not answer: today and the first reduction, in red.
    EXPECT_EQ(a.dataMovimento(), "15/03/24");
    EXPECT_TRUE(a.dataMovimentoVermelha());
    EXPECT_TRUE(a.numeroReducaoVermelho());

    s.medicaoAtiva = true;
    s.medicaoEndereco = "192.168.0.9";
    s.medicaoPorta = 3001;
    s.dataLida = true;
    s.dataMovimento = QDate(2024, 3, 14);
    s.reducoesLidas = true;
    s.reducoes = 41;
    a.FormShow(s, QDate(2024, 3, 15));
    EXPECT_EQ(a.luzes()[0].hint, QString::fromUtf8("PEMUMedição\rEndereço: 192.168.0.9\rPorta TCP: 3001"));
    EXPECT_TRUE(a.luzes()[0].verde);
    EXPECT_EQ(a.dataMovimento(), "14/03/24");
    EXPECT_FALSE(a.dataMovimentoVermelha());
    EXPECT_EQ(a.numeroReducao(), "42");
    EXPECT_FALSE(a.numeroReducaoVermelho());
}

// --- On the sales screen ------------------------------------------------------------------------

namespace {

constexpr int64_t CodigoBarrasSugestor = 2009991;

class PaineisTela : public VendaTeste {
protected:
    TurnoVenda turno() {
        TurnoVenda t;
        t.Chave = abraTurno();
        t.DescricaoCaixa = QStringLiteral("CAIXA PISTA 01");
        t.Bicos = QStringLiteral("[1][2][3][4][5][6][7][8]");
        t.Operador = FuncionarioVenda{3, 17, 1017, QStringLiteral("MARIA DA SILVA")};
        return t;
    }
    RegProduto produtoDemo(int n) {
        RegProduto p;
        EXPECT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoDemo(n).toLongLong()), p));
        return p;
    }
};

}  // namespace

// Every control of the screen, its side panels shown, lies in a layout and inside the window on
// the small and the common screen.
TEST_F(PaineisTela, TheScreenWithItsPanelsFitsBothScreenSizes) {
    const TurnoVenda t = turno();
    ASSERT_GT(t.Chave, 0);
    TfrmVendas_Main tela(t);
    ASSERT_EQ(tela.logica().FormShow(), ResultadoAbertura::Pronta);
    tela.show();
    QTest::keyClick(&tela, Qt::Key_F1);
    ASSERT_TRUE(tela.ajudaComandos()->isVisible());

    tela.paineis().compreTambem()->show();
    tela.paineis().fotoProduto()->show();
    tela.paineis().avisoPrecos()->show();
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(&tela, tamanho);
        // A window whose minimum passes the screen is cut by the screen's edge.
        EXPECT_EQ(tela.size(), tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&tela), QStringList()) << tamanho.width();
        EXPECT_EQ(ControlesForaDaJanela(&tela), QStringList()) << tamanho.width();
    }
}

// The help panel follows the field being typed and shows the lights as it opens.
TEST_F(PaineisTela, TheHelpPanelShowsThePageOfTheField) {
    const TurnoVenda t = turno();
    TfrmVendas_Main tela(t);
    ASSERT_EQ(tela.logica().FormShow(), ResultadoAbertura::Pronta);
    QTest::keyClick(&tela, Qt::Key_F1);
    EXPECT_EQ(tela.ajudaComandos()->pagina(), AjudaComandos::Padrao);
    EXPECT_EQ(tela.ajudaComandos()->luz(7)->objectName(), "StFBLocal");
    EXPECT_EQ(tela.ajudaComandos()->luz(9)->toolTip(), QString::fromUtf8("Telemetria de dados da automação"));
    QTest::keyClicks(&tela, CodigoDemo(0));
    QTest::keyClick(&tela, Qt::Key_Return);
    EXPECT_EQ(tela.logica().foco(), CampoVenda::Qde);
    EXPECT_EQ(tela.ajudaComandos()->pagina(), AjudaComandos::Campo_Qde);
}

// The product's picture and its suggestions appear beside the fields; a click on a suggestion
// rings it up as if typed, an empty slot does nothing.
TEST_F(PaineisTela, AProductShowsItsPictureAndASuggestionRingsUp) {
    const TurnoVenda t = turno();
    const RegProduto sugerido = produtoDemo(5);
    // A shop product that suggests only a second product.
    RegProduto principal;
    principal.grave<"INDEXFIELD">(901);
    principal.grave<"CODIGOPEMU">(9901);
    principal.grave<"CODIGOBARRA">(Valor::deInteiro(CodigoBarrasSugestor));
    principal.grave<"DESCRICAO">(QStringLiteral("KIT LIMPA VIDROS"));
    principal.grave<"FIGURACAO">(QStringLiteral("KIT LIMPA VIDROS"));
    principal.grave<"VENDA">(Valor::deInteiro(12));
    principal.grave<"VENDAFINAL">(Valor::deInteiro(12));
    principal.grave<"ESTOQUEATUAL">(Valor::deInteiro(50));
    principal.grave<"ALIQUOTAICMS">(Valor::deInteiro(18));
    principal.grave<"SUGESTAO2_CODIGOPEMU">(sugerido.leia<"CODIGOPEMU">());
    ASSERT_EQ(SaveProdutoComIndices(principal), 0);
    ASSERT_TRUE(CarregueCachesCadastros());
    QImage imagem(20, 20, QImage::Format_RGB32);
    imagem.fill(Qt::blue);
    QDir().mkpath(frmMain().PastaPrograma + "IMAGENS");
    ASSERT_TRUE(imagem.save(frmMain().PastaPrograma + "IMAGENS/" + QString::number(CodigoBarrasSugestor) + ".bmp", "BMP"));

    TfrmVendas_Main tela(t);
    ASSERT_EQ(tela.logica().FormShow(), ResultadoAbertura::Pronta);
    EXPECT_FALSE(tela.paineis().fotoProduto()->isVisibleTo(&tela));
    QTest::keyClicks(&tela, QString::number(CodigoBarrasSugestor));
    QTest::keyClick(&tela, Qt::Key_Return);
    EXPECT_TRUE(tela.paineis().fotoProduto()->isVisibleTo(&tela));
    EXPECT_FALSE(tela.paineis().fotoProduto()->pixmap().isNull());
    TfrmVendas_CompreTambem* sugestao = tela.paineis().compreTambem();
    ASSERT_TRUE(sugestao->isVisibleTo(&tela));
    EXPECT_EQ(sugestao->descricao(0)->text(), "");
    EXPECT_EQ(sugestao->descricao(1)->text(), sugerido.leia<"DESCRICAO">());
    EXPECT_EQ(sugestao->valor(1)->text(), "R$ " + ValorToTextoMilhar(2, sugerido.leia<"VENDAFINAL">()));

    QTest::mouseClick(sugestao->descricao(0), Qt::LeftButton);
    EXPECT_EQ(tela.edicao(CampoVenda::Desc)->text(), principal.leia<"DESCRICAO">());
    QTest::mouseClick(sugestao->valor(1), Qt::LeftButton);
    EXPECT_EQ(tela.edicao(CampoVenda::Desc)->text(), sugerido.leia<"DESCRICAO">());
    EXPECT_EQ(tela.edicao(CampoVenda::Cod)->text().toLongLong(), sugerido.leia<"CODIGOBARRA">().parteInteira());
}

// The message line shows the operator's message after two blanks, else its own caption.
TEST_F(PaineisTela, TheMessageLineShowsTheCaptionWhenEmpty) {
    const TurnoVenda t = turno();
    TfrmVendas_Main tela(t);
    ASSERT_EQ(tela.logica().FormShow(), ResultadoAbertura::Pronta);
    auto* linha = tela.findChild<QLabel*>("pnMsgToUser");
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->text(), QString::fromUtf8(LegendaLinhaMensagem));
    QTest::keyClicks(&tela, CodigoDemo(0));
    QTest::keyClick(&tela, Qt::Key_Return);
    QTest::keyClick(&tela, Qt::Key_Return);
    QTest::keyClick(&tela, Qt::Key_F6);
    EXPECT_EQ(linha->text(), "  CANCELAMENTO DE ITEM : Selecione o item desejado e tecle ENTER para cancelar.");
    EXPECT_TRUE(linha->alignment() & Qt::AlignLeft);
    QTest::keyClick(&tela, Qt::Key_Escape);
    EXPECT_EQ(linha->text(), QString::fromUtf8(LegendaLinhaMensagem));
    EXPECT_TRUE(linha->alignment() & Qt::AlignHCenter);
}

// The special modes: each acts only in its mode and marks the screen.
TEST_F(PaineisTela, TheSpecialModesActOnlyInTheirModes) {
    const TurnoVenda t = turno();
    abraTela(t);
    tela().AtiveModoSerieD();
    tela().AtiveModoNFe();
    tela().AtiveModoDFe();
    EXPECT_FALSE(tela().pnTreinamentoVisivel());
    EXPECT_FALSE(tela().paineisModo().pnModoSerieD);

    frmMain().BDServerConectado = false;
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog& d) {
        EXPECT_EQ(static_cast<TfrmMyTimerDialog&>(d).logica().mensagem(),
                  QString::fromUtf8("ATENÇÃO\r\rConexão com o banco de dados \"PEMUPDV_SERVER\" INATIVA! Função INDISPONÍVEL!"));
        return int(mrOk);
    });
    tela().AtiveModoPREVenda();
    EXPECT_FALSE(tela().ModoPREVenda);
    EXPECT_FALSE(tela().paineisModo().pnPREVENDA);
    frmMain().BDServerConectado = true;

    frmMain().ModoDFeAtivo = true;
    frmMain().TipoDFe = 1;
    tela().AtiveModoDFe();
    EXPECT_TRUE(tela().ModoDFe);
    EXPECT_EQ(tela().pnTreinamento(), "SAT");
    frmMain().TipoDFe = 2;
    tela().AtiveModoDFe();
    EXPECT_EQ(tela().pnTreinamento(), "NFCe");
    frmMain().ModoDFeAtivo = false;
    frmMain().TipoDFe = 0;

    tela().ModoNFe = true;
    tela().AtiveModoNFe();
    EXPECT_EQ(tela().pnTreinamento(), "REGISTRO DE NFe");
    EXPECT_EQ(tela().PDV_StatusMSG(), QString::fromUtf8("SISTEMA EM MODO CONTINGÊNCIA\rREGISTRO DE NF-ELETRÔNICA"));
    EXPECT_EQ(tela().paineisModo().lInfo_EmitaNotaSerieD, QString::fromUtf8("EMISSÃO DE NOTA FISCAL ELETRÔNICA"));
    EXPECT_TRUE(tela().paineisModo().pnModoSerieD);
    EXPECT_EQ(frmMain().PortaECF, 0);
    // A recipient chosen on the NF-e form leaves the register's badge alone.
    frmMain().ModoDFeAtivo = true;
    frmMain().TipoDFe = 2;
    tela().MostreModeloDFe();
    EXPECT_EQ(tela().pnTreinamento(), "REGISTRO DE NFe");
    frmMain().ModoDFeAtivo = false;
    frmMain().TipoDFe = 0;
}

// Série D registration drops the document on the screen and shows its notice.
TEST_F(PaineisTela, SerieDModeDiscardsTheOpenDocumentAndShowsItsNotice) {
    const TurnoVenda t = turno();
    abraTela(t);
    digite(CodigoDemo(0));
    Enter();
    Enter();
    ASSERT_EQ(linhasOPN().size(), 1);
    QString rodape;
    operador_.conduza(TfrmInfo_SistemaEmModoSerieD::NomeForma, [&](QDialog& d) {
        rodape = static_cast<TfrmInfo_SistemaEmModoSerieD&>(d).logica().rodape();
        return 1;
    });
    tela().ModoSerieD = true;
    tela().AtiveModoSerieD();
    EXPECT_TRUE(rodape.startsWith("Tecle \" ")) << rodape.toStdString();
    EXPECT_EQ(tela().pnTreinamento(), QString::fromUtf8("REGISTRO DE NOTAS SÉRIE D"));
    EXPECT_EQ(tela().PDV_StatusMSG(), QString::fromUtf8("SISTEMA EM MODO CONTINGÊNCIA\rREGISTRO DE NOTA FISCAL SÉRIE D"));
    EXPECT_TRUE(tela().paineisModo().pnModoSerieD);
    EXPECT_EQ(linhasOPN(), QStringList());
    EXPECT_FALSE(tela().documento().BUFFER_CupomFiscalAberto());
}

// A pre-sale terminal enters the customer-account mode once; a second time only says so.
TEST_F(PaineisTela, ThePreSaleTerminalEntersTheAccountModeOnce) {
    const TurnoVenda t = turno();
    abraTela(t);
    frmMain().BDServerConectado = true;
    frmMain().ModoPVComanda = true;
    tela().AtiveModoPREVenda();
    EXPECT_TRUE(tela().ModoPREVenda);
    EXPECT_TRUE(tela().paineisModo().pnPREVENDA);
    EXPECT_EQ(tela().pnTreinamento(), "MODO CONTA-CLIENTE");
    EXPECT_FALSE(tela().paineisModo().menuFiscal);
    EXPECT_FALSE(configVendas().ExigirIdentificacaoOperador);
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog& d) {
        EXPECT_EQ(static_cast<TfrmMyTimerDialog&>(d).logica().mensagem(),
                  QString::fromUtf8("ATENÇÃO\rSistema sendo executado em modo CONTA-CLIENTE. Funções de venda INDISPONÍVEIS!"));
        return int(mrOk);
    });
    tela().AtiveModoPREVenda();
    frmMain().ModoPVComanda = false;
}

TEST(AjudaComandosTela, TheTankGaugeMarkReadsAndConnectsTheGaugeLink) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    const ConfigMedidor antes = configMedidor();
    configMedidor() = ConfigMedidor();
    AjudaComandos::Sondas s = SondasAjudaTelaVendas();
    EXPECT_FALSE(s.medicaoAtiva);
    // The gauge module's port: the link asks no more than a connection here.
    QTcpServer modulo;
    ASSERT_TRUE(modulo.listen(QHostAddress::LocalHost, 0));
    configMedidor().Ativa = true;
    configMedidor().Endereco = QStringLiteral("127.0.0.1");
    configMedidor().Porta = modulo.serverPort();
    const QString hint = QString::fromUtf8("PEMUMedição\rEndereço: 127.0.0.1\rPorta TCP: ") + QString::number(modulo.serverPort());
    s = SondasAjudaTelaVendas();
    AjudaComandos a;
    a.FormShow(s, QDate(2024, 3, 15));
    EXPECT_EQ(a.luzes()[0].hint, hint);
    EXPECT_FALSE(a.luzes()[0].verde) << "a link never connected does not reconnect";
    // A click on the mark connects anew, and the mark shows the answer.
    TfrmVendas_HELPComandos painel(false, nullptr);
    painel.ClickMedidor();
    EXPECT_TRUE(painel.luz(1)->styleSheet().contains("lime"));
    a.FormShow(SondasAjudaTelaVendas(), QDate(2024, 3, 15));
    EXPECT_TRUE(a.luzes()[0].verde) << "the panel reconnects the link it shows";
    modulo.close();
    operador.responda(mrOk);
    painel.ClickMedidor();
    EXPECT_TRUE(painel.luz(1)->styleSheet().contains("red"));
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_TRUE(operador.pedidos()[0].texto.contains(QStringLiteral("MEDIDOR DE TANQUES"))) << operador.pedidos()[0].texto.toStdString();
    // A link not enabled is not connected: no message, the mark as it was.
    configMedidor().Ativa = false;
    painel.ClickMedidor();
    EXPECT_EQ(operador.pedidos().size(), 1);
    EXPECT_TRUE(painel.luz(1)->styleSheet().contains("red"));
    TfrmTCP_MedicaoTanques::Finalize();
    configMedidor() = antes;
}
