// The period reports of the report printer: golden pages of the analytic report and of the
// summary by group, the page break that repeats the section's heading, and the PDF the program's
// report printer writes, read back with pdftotext.
#include "reports/cupons_fixture.h"

#include "common/calendario.h"
#include "common/impressoras_relatorio.h"
#include "common/estado.h"
#include "common/texto.h"
#include "reports/documentos_eletronicos_pdf.h"
#include "reports/relatorios_matriciais.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// The report printer as text: each page's rows, pages parted by a line of its own.
class ImpressoraTexto final : public ImpressoraRelatorio {
public:
    bool Abra() override {
        paginas = {{}};
        return true;
    }
    void Imprima(int linha, int coluna, const QString& texto) override {
        QStringList& p = paginas.last();
        while (p.size() < linha) p << QString();
        p[linha - 1] = p[linha - 1].leftJustified(coluna - 1, u' ') + texto;
    }
    void NovaPagina() override { paginas << QStringList(); }
    bool Feche() override {
        fechado = true;
        return true;
    }
    QStringList texto() const {
        QStringList r;
        for (int i = 0; i < paginas.size(); ++i) {
            if (i > 0) r << QStringLiteral("<<NOVA PAGINA>>");
            r << paginas[i];
        }
        return r;
    }
    QList<QStringList> paginas;
    bool fechado = false;
};

class RelatoriosMatriciaisTest : public CuponsFixture {
protected:
    void SetUp() override {
        CuponsFixture::SetUp();
        frmMain().VersaoSistema = QStringLiteral("1.0");
        instaleImpressoraRelatorio(&impressora);
    }
    void TearDown() override {
        instaleImpressoraRelatorio(nullptr);
        CuponsFixture::TearDown();
    }
    void confira(const QString& gabarito, const QStringList& linhas) {
        guardeAtual(gabarito, linhas);
        EXPECT_EQ(linhas, leiaGabarito(gabarito)) << "atual em test-results/reports/" << gabarito.toStdString() << ".atual.txt";
    }
    int32_t dia(const char* data) { return DataToDiaSerial(QString::fromLatin1(data)); }
    ImpressoraTexto impressora;
};

TEST_F(RelatoriosMatriciaisTest, AnaliticoEResumoPorGrupoIguaisAosGabaritos) {
    graveCuponsPadrao();
    graveGrupos({{11, QStringLiteral("BEBIDAS")}, {12, QStringLiteral("ALIMENTOS")}, {14, QStringLiteral("ALIMENTOS")}});
    OperadorRoteirizado operador;
    RelatorioVendasAnalitico(dia("18/03/2026"), dia("19/03/2026"), 0, 0, 1);
    EXPECT_TRUE(impressora.fechado);
    confira(QStringLiteral("analitico.txt"), impressora.texto());
    ResumoVendasPorGrupo(dia("18/03/2026"), dia("19/03/2026"), 500, 505, 0);
    confira(QStringLiteral("resumo_grupos.txt"), impressora.texto());
}

TEST_F(RelatoriosMatriciaisTest, PaginaQueTerminaEmItemContinuaSobOCabecalhoDaSecao) {
    QList<ItemTeste> itens;
    for (int i = 0; i < 70; ++i)
        itens << ItemTeste{0, QStringLiteral("PRODUTO %1").arg(i, 3, 10, QLatin1Char('0')), "1", "2", nullptr, "18", false, "0", 1000 + i};
    graveCupons({{1, QStringLiteral("18/03/2026"), 1, itens}});
    OperadorRoteirizado operador;
    RelatorioVendasAnalitico(dia("18/03/2026"), dia("18/03/2026"), 0, 0, 0);
    ASSERT_GE(impressora.paginas.size(), 3);
    const QStringList& segunda = impressora.paginas[1];
    ASSERT_GE(segunda.size(), 9);
    EXPECT_EQ(segunda[0], LinhaProgramaVersao());
    EXPECT_EQ(segunda[4], QString(80, u'='));
    EXPECT_EQ(segunda[5], QStringLiteral("----------------------------------=[ PRODUTOS ]=--------------------------------"));
    EXPECT_EQ(segunda[7], QString(80, u'-'));
    EXPECT_TRUE(segunda[8].startsWith(QStringLiteral("PRODUTO 0"))) << segunda[8].toStdString();
    for (const QStringList& p : impressora.paginas) EXPECT_LE(p.size(), 66 + 3);
    // The page of the groups starts on its own page.
    EXPECT_TRUE(impressora.paginas.last().contains(CentralizeTexto(QStringLiteral("VENDA POR GRUPO"), 80)));
}

TEST_F(RelatoriosMatriciaisTest, SemVendasAvisa) {
    graveCupons({{1, QStringLiteral("18/03/2026"), 1, {{0, "A", "1", "2", nullptr, "18", true}}}});
    OperadorRoteirizado operador;
    operador.responda(mrOk).responda(mrOk);
    RelatorioVendasAnalitico(dia("10/03/2026"), dia("11/03/2026"), 0, 0, 0);
    RelatorioVendasAnalitico(dia("18/03/2026"), dia("18/03/2026"), 0, 0, 0);
    ASSERT_EQ(operador.pedidos().size(), 2);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Não houve vendas no periodo informado!"));
    EXPECT_EQ(operador.pedidos()[1].texto,
              QStringLiteral("Não foram encontrados cupons emitidos entre o período de 18/03/2026 a 18/03/2026."));
    EXPECT_FALSE(impressora.fechado);
}

QString textoDoPdf(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString espacosSimples(QString texto) { return texto.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" ")); }

TEST_F(RelatoriosMatriciaisTest, PdfDoAnaliticoLidoDeVoltaComPdftotext) {
    graveCuponsPadrao();
    graveGrupos({{11, QStringLiteral("BEBIDAS")}, {12, QStringLiteral("ALIMENTOS")}, {14, QStringLiteral("ALIMENTOS")}});
    ImpressoraRelatorioPdf pdf;
    instaleImpressoraRelatorio(&pdf);
    QStringList abertos;
    instaleVisualizadorPDF([&abertos](const QString& arquivo) { abertos << arquivo; });
    OperadorRoteirizado operador;
    RelatorioVendasAnalitico(dia("18/03/2026"), dia("19/03/2026"), 0, 0, 1);
    instaleVisualizadorPDF({});
    ASSERT_FALSE(pdf.arquivo().isEmpty());
    // The operator sees it: the file goes to the PDF viewer.
    EXPECT_EQ(abertos, QStringList{pdf.arquivo()});
    const QString texto = espacosSimples(textoDoPdf(pdf.arquivo()));
    // The same lines as the text pages, page after page.
    for (const QString& linha : leiaGabarito(QStringLiteral("analitico.txt"))) {
        const QString l = espacosSimples(linha).trimmed();
        if (l.isEmpty() || l.startsWith(QStringLiteral("<<"))) continue;
        EXPECT_TRUE(texto.contains(l)) << l.toStdString();
    }
    EXPECT_EQ(texto.count(u'\f'), 2);
}

}  // namespace
