// The report preview and its print paths, the small status forms and the generated legal file
// viewer.
#include "common/dialogs/formularios_status.h"
#include "common/dialogs/frmsavefile_main.h"
#include "common/dialogs/frmshowmemo_ecf.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "common/md5.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FiscalEspia final : public ImpressoraFiscalRelatorios {
public:
    int resultado = 0;
    bool retornoBom = true;
    QList<QStringList> impressos;
    QList<int> erros;
    int ImprimaRelatorioGerencial(const QStringList& linhas, int) override {
        impressos << linhas;
        return resultado;
    }
    void MostraErro(int r) override { erros << r; }
    bool TrateRetorno() override { return retornoBom; }
};

class RelatorioEspia final : public ImpressoraRelatorio {
public:
    struct Estado {
        int colunas, linhasPagina, cpi;
        bool preview;
    };
    QList<Estado> aberturas;
    QList<QStringList> paginas;
    bool Abra() override {
        aberturas << Estado{Colunas, LinhasPagina, CaracteresPorPolegada, Preview};
        paginas = {{}};
        return true;
    }
    void Imprima(int linha, int coluna, const QString& texto) override {
        EXPECT_EQ(coluna, 1);
        EXPECT_EQ(linha, paginas.last().size() + 1);
        paginas.last() << texto;
    }
    void NovaPagina() override { paginas << QStringList(); }
    bool Feche() override { return true; }
};

class JanelaEspia final : public JanelaProcessamento {
public:
    QStringList eventos;
    void abra(const QString& t, bool barra) override { eventos << "abra " + t + (barra ? " com barra" : ""); }
    void feche() override { eventos << "feche"; }
    void progresso(int) override {}
    void progressoGeral(int) override {}
};

class Preview : public ::testing::Test {
protected:
    Preview() {
        instaleImpressoraFiscalRelatorios(&fiscal_);
        instaleImpressoraRelatorio(&relatorio_);
        frmMain().instaleJanelaProcessamento(&janela_);
        frmMain().PortaECF = 1;
        frmMain().ModoDFeAtivo = false;
        frmMain().ModeloECF = 0;
        QObject::connect(&frmMain(), &EstadoMain::statusMudou, &contexto_, [this](const QString& s) { status_ << s; });
        QObject::connect(&frmMain(), &EstadoMain::comunicandoMudou, &contexto_,
                         [this](bool v) { icone_ << v; });
    }
    ~Preview() override {
        instaleImpressoraFiscalRelatorios(nullptr);
        instaleImpressoraRelatorio(nullptr);
        frmMain().instaleJanelaProcessamento(nullptr);
        frmMain().PortaECF = 0;
        frmMain().ModoDFeAtivo = false;
        frmMain().ModeloECF = 0;
    }
    void preview(std::function<void(TfrmShowMemo_ECF&)> acao = {}) {
        operador_.conduza(TfrmShowMemo_ECF::NomeForma, [acao](QDialog& q) {
            auto& d = static_cast<TfrmShowMemo_ECF&>(q);
            if (acao) acao(d);
            return d.result();
        });
    }

    EstacaoTemporaria estacao_;
    FiscalEspia fiscal_;
    RelatorioEspia relatorio_;
    JanelaEspia janela_;
    QObject contexto_;
    QStringList status_;
    QList<bool> icone_;
    OperadorRoteirizado operador_;
    const QStringList linhas_ = {"RESUMO DO CAIXA", "DINHEIRO      10,00"};
};

}  // namespace

TEST_F(Preview, MissingFileShowsNothing) {
    TfrmShowMemo_ECF::MostreRelatorioArquivo(estacao_.pasta() + "NADA.TXT", "x.txt", "Resumo", false);
    EXPECT_TRUE(operador_.formas().isEmpty());
}

TEST_F(Preview, FileIsShownWithItsHeading) {
    estacao_.escreva("RESUMO.TXT", "LINHA 1\r\nLINHA 2\r\n");
    preview([](TfrmShowMemo_ECF& d) {
        EXPECT_EQ(d.cabecalho()->text(), "Resumo");
        EXPECT_EQ(d.texto()->toPlainText(), "LINHA 1\nLINHA 2");
        EXPECT_TRUE(d.texto()->isReadOnly());
        QTest::keyClick(d.texto(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_FALSE(d.texto()->isReadOnly());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    TfrmShowMemo_ECF::MostreRelatorioArquivo(estacao_.pasta() + "resumo.txt", "x.txt", "Resumo", false);
    EXPECT_EQ(operador_.formas(), QStringList{TfrmShowMemo_ECF::NomeForma});
}

TEST_F(Preview, PrintAtOnceWithoutFiscalPrinterShowsThePreview) {
    frmMain().PortaECF = 0;
    estacao_.escreva("R.TXT", "X\r\n");
    preview();
    TfrmShowMemo_ECF::MostreRelatorioArquivo(estacao_.pasta() + "R.TXT", "r.txt", "", true);
    EXPECT_TRUE(fiscal_.impressos.isEmpty());
    instaleImpressoraFiscalRelatorios(nullptr);  // no printer area: the same
    frmMain().PortaECF = 1;
    preview();
    TfrmShowMemo_ECF::MostreRelatorioLista(linhas_, "r.txt", "", true);
}

TEST_F(Preview, PrintAtOnceThatSucceedsNeverShowsThePreview) {
    TfrmShowMemo_ECF::MostreRelatorioLista(linhas_, "r.txt", "", true);
    EXPECT_TRUE(operador_.formas().isEmpty());
    EXPECT_EQ(fiscal_.impressos, QList<QStringList>{linhas_});
    EXPECT_EQ(janela_.eventos, QStringList({"abra Imprimindo comprovante, aguarde...", "feche"}));
    EXPECT_EQ(status_, QStringList({"Imprimindo comprovante, aguarde...", ""}));
    EXPECT_EQ(icone_, QList<bool>({true, false}));
}

TEST_F(Preview, FailedPrintTellsWhyAndShowsThePreview) {
    fiscal_.resultado = 3;
    preview();
    TfrmShowMemo_ECF::MostreRelatorioLista(linhas_, "r.txt", "", true);
    EXPECT_EQ(fiscal_.erros, QList<int>{3});
    fiscal_.resultado = 0;
    fiscal_.retornoBom = false;
    preview();
    TfrmShowMemo_ECF::MostreRelatorioLista(linhas_, "r.txt", "", true);
    EXPECT_EQ(operador_.formas().size(), 2);
}

TEST_F(Preview, ElectronicDocumentTillPrintsTheListWhateverTheAnswer) {
    frmMain().PortaECF = 0;
    frmMain().ModoDFeAtivo = true;
    fiscal_.resultado = 2;
    fiscal_.retornoBom = false;
    TfrmShowMemo_ECF::MostreRelatorioLista(linhas_, "r.txt", "", true);
    EXPECT_TRUE(operador_.formas().isEmpty());
    EXPECT_TRUE(fiscal_.erros.isEmpty());
    // The file variant needs a printer port.
    estacao_.escreva("R.TXT", "X\r\n");
    preview();
    TfrmShowMemo_ECF::MostreRelatorioArquivo(estacao_.pasta() + "R.TXT", "r.txt", "", true);
}

TEST_F(Preview, F5PrintsPagesOf66Rows) {
    RelatorioPreview p;
    QStringList muitas;
    for (int i = 1; i <= 70; ++i) muitas << QString::number(i);
    p.prepare(muitas, "r.txt", "");
    p.F5();
    ASSERT_EQ(relatorio_.paginas.size(), 2);
    EXPECT_EQ(relatorio_.paginas[0].size(), 66);
    EXPECT_EQ(relatorio_.paginas[1], QStringList({"67", "68", "69", "70"}));
    EXPECT_EQ(relatorio_.Titulo, "Cupom de Venda");
}

TEST_F(Preview, F5OnTheRollPrinterModel100) {
    frmMain().ModeloECF = 100;
    RelatorioPreview p;
    p.prepare(linhas_, "r.txt", "");
    p.F5();
    ASSERT_EQ(relatorio_.aberturas.size(), 1);
    EXPECT_EQ(relatorio_.aberturas[0].colunas, 48);
    EXPECT_EQ(relatorio_.aberturas[0].linhasPagina, 1);
    EXPECT_EQ(relatorio_.aberturas[0].cpi, 12);
    EXPECT_FALSE(relatorio_.aberturas[0].preview);
    EXPECT_EQ(relatorio_.paginas[0].size(), 12);
    EXPECT_EQ(relatorio_.paginas[0].last(), QString(40, u' '));
    EXPECT_EQ(relatorio_.Colunas, 80);
    EXPECT_EQ(relatorio_.LinhasPagina, 66);
    EXPECT_EQ(relatorio_.CaracteresPorPolegada, 10);
    EXPECT_TRUE(relatorio_.Preview);
}

TEST_F(Preview, F9OnTheFiscalPrinterOrElseTheReportPrinter) {
    preview([](TfrmShowMemo_ECF& d) {
        QTest::keyClick(&d, Qt::Key_F9);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    TfrmShowMemo_ECF::MostreRelatorioLista(linhas_, "r.txt", "", false);
    EXPECT_EQ(fiscal_.impressos.size(), 1);
    EXPECT_EQ(status_, QStringList({"Comunicando com a impressora, aguarde...", ""}));
    EXPECT_TRUE(relatorio_.aberturas.isEmpty());

    frmMain().PortaECF = 0;
    RelatorioPreview p;
    p.prepare(linhas_, "r.txt", "");
    p.F9();
    EXPECT_EQ(relatorio_.aberturas.size(), 1);

    frmMain().ModoDFeAtivo = true;
    fiscal_.resultado = 1;
    operador_.responda(mrOk);
    p.F9();
    EXPECT_EQ(operador_.pedidos().last().texto, QStringLiteral("Erro ao tentar abrir porta de comunicação"));
    EXPECT_TRUE(fiscal_.erros.isEmpty());
}

TEST_F(Preview, F2SavesTheWholeText) {
    RelatorioPreview p;
    p.prepare(linhas_, "resumo.txt", "");
    QString proposto;
    p.PergunteArquivo = [&](const QString& nome) {
        proposto = nome;
        return estacao_.pasta() + "SALVO.TXT";
    };
    p.FormKeyDown(Qt::Key_F2, {});
    EXPECT_EQ(proposto, "resumo.txt");
    EXPECT_EQ(estacao_.leia("SALVO.TXT"), "RESUMO DO CAIXA\r\nDINHEIRO      10,00\r\n");
    EXPECT_FALSE(p.fechado());
}

TEST(FormulariosStatus, ProcessingWindowPlaceAndKeys) {
    EXPECT_EQ(TfrmProcessando::PosicaoNaTela({1024, 768}, {410, 137}), QPoint(257, 601));
    TfrmProcessando janela;
    frmMain().instaleJanelaProcessamento(&janela);
    frmMain().ProcessandoAbrir(QString());
    EXPECT_EQ(janela.titulo()->text(), TfrmProcessando::TituloPadrao);
    EXPECT_TRUE(janela.barra()->isVisibleTo(&janela));
    frmMain().ProcessandoProgresso(40);
    EXPECT_EQ(janela.barra()->value(), 40);
    frmMain().ProcessandoProgressoGeral(50);
    EXPECT_EQ(janela.barraGeral()->width(), 193);
    QTest::keyClick(&janela, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(janela.isVisible());
    frmMain().ProcessandoTeclaPressionada();
    EXPECT_FALSE(frmMain().ProcessandoTeclaPressionada());
    QTest::keyClick(&janela, Qt::Key_A);
    EXPECT_TRUE(frmMain().ProcessandoTeclaPressionada());
    frmMain().ProcessandoFechar();
    EXPECT_FALSE(janela.isVisible());
    frmMain().ProcessandoAbrirSemBarra("Gerando");
    EXPECT_FALSE(janela.barra()->isVisibleTo(&janela));
    frmMain().instaleJanelaProcessamento(nullptr);
}

TEST(FormulariosStatus, SplashAndInfoPage) {
    TfrmSplashScreen::MostreSplash();
    TfrmSplashScreen::DefinaTitulo("Verificando versão do banco de dados, aguarde...");
    ASSERT_NE(TfrmSplashScreen::instancia(), nullptr);
    EXPECT_EQ(TfrmSplashScreen::instancia()->windowTitle(), "Aguarde...");
    EXPECT_EQ(TfrmSplashScreen::instancia()->rotuloTitulo()->text(),
              QStringLiteral("Verificando versão do banco de dados, aguarde..."));
    TfrmSplashScreen::FecheSplash();
    EXPECT_EQ(TfrmSplashScreen::instancia(), nullptr);
    EXPECT_EQ(TfrmInfo::Area({1000, 700}, 200, 60), QRect(1, 1, 795, 615));
}

TEST(FormulariosStatus, ShowMemoKeepsTheFocusOnOk) {
    OperadorRoteirizado op;
    op.conduza(TfrmShowMemo::NomeForma, [](QDialog& q) {
        auto& d = static_cast<TfrmShowMemo&>(q);
        EXPECT_EQ(d.windowTitle(), "Resumo do Processo");
        EXPECT_TRUE(d.texto()->isReadOnly());
        d.ok()->click();
        return d.result();
    });
    TfrmShowMemo::Mostre("Resumo do Processo", "3 produtos importados");
}

namespace {

class ArquivoGeradoTest : public ::testing::Test {
protected:
    QString gerado(const QString& nome, qsizetype tamanho) {
        estacao_.escreva("TEMP/" + nome, QByteArray(tamanho, 'x'));
        return estacao_.pasta() + "TEMP/" + nome;
    }
    EstacaoTemporaria estacao_;
    OperadorRoteirizado operador_;
};

}  // namespace

TEST_F(ArquivoGeradoTest, TextFileIsCopiedAsTxtAndTheTemporaryDeleted) {
    const QString arquivo = gerado("mf.tmp", 1536);
    operador_.conduza(TfrmSaveFile_Main::NomeForma, [](QDialog& q) {
        auto& d = static_cast<TfrmSaveFile_Main&>(q);
        EXPECT_EQ(d.titulo()->text(), QStringLiteral("   Menu Fiscal - Arquivo Magnético"));
        EXPECT_EQ(d.nome()->text(), "LEITURAMFISCAL_DATA.txt");
        EXPECT_EQ(d.tamanho()->text(), "1,5 kb");
        EXPECT_FALSE(d.md5()->isVisibleTo(&d));
        EXPECT_EQ(d.pasta()->text(), frmMain().PastaPrograma);
        QTest::keyClick(&d, Qt::Key_F4);
        EXPECT_TRUE(d.isVisible() || d.result() == 0);
        QTest::keyClick(&d, Qt::Key_Return);
        return d.result();
    });
    EXPECT_TRUE(TfrmSaveFile_Main::MostreArquivoGerado(arquivo, "LEITURAMFISCAL_DATA"));
    EXPECT_EQ(estacao_.leia("LEITURAMFISCAL_DATA.txt").size(), 1536);
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST_F(ArquivoGeradoTest, BinaryFileKeepsItsOwnName) {
    const QString arquivo = gerado("ArquivoBinarioMFD.mfd", 100);
    operador_.conduza(TfrmSaveFile_Main::NomeForma, [](QDialog& q) {
        auto& d = static_cast<TfrmSaveFile_Main&>(q);
        EXPECT_EQ(d.nome()->text(), "ArquivoBinarioMFD.mfd");
        EXPECT_EQ(d.tamanho()->text(), "0,1 kb");
        return int(mrOk);
    });
    EXPECT_TRUE(TfrmSaveFile_Main::MostreArquivoGerado(arquivo, QStringLiteral("Arquivo Binário da MFD")));
    EXPECT_EQ(estacao_.leia("ArquivoBinarioMFD.mfd").size(), 100);
}

TEST_F(ArquivoGeradoTest, AuthenticatedFileShowsItsMd5) {
    const QString arquivo = gerado("menu.tmp", 10);
    const QString md5 = QString::fromLatin1(Md5::deBytes(QByteArray(10, 'x')).toUpper());
    operador_.conduza(TfrmSaveFile_Main::NomeForma, [md5](QDialog& q) {
        auto& d = static_cast<TfrmSaveFile_Main&>(q);
        EXPECT_EQ(d.titulo()->text(), QStringLiteral("   Arquivo Magnético"));
        EXPECT_TRUE(d.md5()->isVisibleTo(&d));
        EXPECT_EQ(d.md5()->text(), md5);
        EXPECT_EQ(d.pasta()->y(), 100);
        return int(mrOk);
    });
    EXPECT_TRUE(TfrmSaveFile_Main::MostreArquivoGerado(arquivo, "MENU_PEMUPDV_MD5"));
}

TEST_F(ArquivoGeradoTest, FailedCopyIsToldAndTheTemporaryStillDeleted) {
    const QString arquivo = gerado("mf.tmp", 10);
    const QString pasta = frmMain().PastaPrograma;
    frmMain().PastaPrograma = estacao_.pasta() + "TEMP/mf.tmp/";  // under a file: cannot be written
    operador_.responda(mrOk);
    EXPECT_FALSE(TfrmSaveFile_Main::MostreArquivoGerado(arquivo, "LEITURAMFISCAL_DATA"));
    frmMain().PastaPrograma = pasta;
    ASSERT_EQ(operador_.pedidos().size(), 1);
    EXPECT_EQ(operador_.pedidos()[0].tipo, TipoPedido::Erro);
    EXPECT_TRUE(operador_.pedidos()[0].texto.startsWith(QStringLiteral("Erro de gravação do arquivo magnético em \"")));
    EXPECT_TRUE(operador_.formas().isEmpty());
    EXPECT_FALSE(QFile::exists(arquivo));
}
