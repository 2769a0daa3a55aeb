// The sales summary of a coupon range and the period sales summary: golden texts in 48 and 40
// columns over the usual coupons, and the rules each figure follows.
#include "reports/cupons_fixture.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "coupon/relatorios_impressora.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "reports/colunas.h"
#include "reports/resumo_vendas.h"
#include "reports/resumo_vendas_periodo.h"
#include "support/impressao.h"

#include "common/dialogs/frmshowmemo_ecf.h"

#include <QFile>

namespace {

class ImpressoraFiscalTeste final : public ImpressoraFiscalRelatorios {
public:
    int ImprimaRelatorioGerencial(const QStringList& l, int) override {
        linhas = l;
        ++impressoes;
        return resultado;
    }
    void MostraErro(int r) override { erros << r; }
    bool TrateRetorno() override { return true; }
    QStringList linhas;
    int impressoes = 0, resultado = 0;
    QList<int> erros;
};

class ResumoVendasTest : public CuponsFixture {
protected:
    void SetUp() override {
        CuponsFixture::SetUp();
        instaleImpressoraFiscalRelatorios(&ecf);
    }
    void TearDown() override {
        instaleImpressoraFiscalRelatorios(nullptr);
        CuponsFixture::TearDown();
    }
    void confira(const QString& gabarito, const QStringList& linhas) {
        guardeAtual(gabarito, linhas);
        EXPECT_EQ(linhas, leiaGabarito(gabarito)) << "atual em test-results/reports/" << gabarito.toStdString() << ".atual.txt";
    }
    ImpressoraFiscalTeste ecf;
};

TEST_F(ResumoVendasTest, ResumoDaFaixaIgualAoGabaritoEm48E40Colunas) {
    graveCuponsPadrao();
    const struct {
        int modelo;
        const char* gabarito;
    } casos[] = {{1, "resumo_cupons_48.txt"}, {2, "resumo_cupons_40.txt"}};
    for (const auto& caso : casos) {
        const ResumoVendas r = MonteResumoVendas(500, 505, true, 1, caso.modelo, 48);
        confira(QString::fromLatin1(caso.gabarito), r.linhas);
    }
}

TEST_F(ResumoVendasTest, ResumoDaFaixaImprimeNaFiscalEGuardaOTexto) {
    graveCuponsPadrao();
    OperadorRoteirizado operador;
    RelatorioVendas(500, 505, true, 1);
    EXPECT_EQ(ecf.impressoes, 1);
    EXPECT_EQ(ecf.linhas, leiaGabarito(QStringLiteral("resumo_cupons_48.txt")));
    EXPECT_EQ(leiaTexto(ArquivoResumoVendas(500, 505)), ecf.linhas);
}

TEST_F(ResumoVendasTest, ResumoDaFaixaSemCuponsAvisaEGuardaArquivoVazio) {
    graveCuponsPadrao();
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    RelatorioVendas(900, 950, true, 1);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Não foram encontrados cupons de número 00000900 a 00000950."));
    EXPECT_EQ(ecf.impressoes, 0);
    EXPECT_TRUE(QFile::exists(ArquivoResumoVendas(900, 950)));
    EXPECT_TRUE(leiaTexto(ArquivoResumoVendas(900, 950)).isEmpty());
}

TEST_F(ResumoVendasTest, SemArquivoDeCuponsAvisaENaoGuardaTexto) {
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    RelatorioVendas(1, 10, true, 1);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Nenhum cupom fiscal foi emitido até o momento!"));
    EXPECT_FALSE(QFile::exists(ArquivoResumoVendas(1, 10)));
}

TEST_F(ResumoVendasTest, SoOsCuponsDoUltimoReinicioDaNumeracaoContam) {
    const QString d = QStringLiteral("18/03/2026");
    graveCupons({{1, d, 10, {{0, "ANTES DO REINICIO", "1", "10"}}},
                 {2, d, 11, {{0, "ANTES DO REINICIO", "1", "10"}}},
                 {3, d, 1, {{0, "DEPOIS DO REINICIO", "1", "5"}}},
                 {4, d, 10, {{0, "DEPOIS DO REINICIO", "1", "5"}}}});
    const ResumoVendas r = MonteResumoVendas(1, 20, true, 1, 1, 48);
    EXPECT_EQ(r.reinicios, 1);
    EXPECT_FALSE(r.linhas.join(u'\n').contains(QStringLiteral("ANTES")));
    EXPECT_TRUE(r.linhas.contains(QStringLiteral("REINICIOS DE OPERACAO: 0001") + QString(21, u' ')));
}

// The demo station's Bematech MFD prints the 48-column summary.
TEST_F(ResumoVendasTest, ModeloMFDImprimeEm48Colunas) {
    graveCuponsPadrao();
    frmMain().ModeloECF = 11;
    OperadorRoteirizado operador;
    RelatorioVendas(500, 505, true, 1);
    EXPECT_EQ(ecf.impressoes, 1);
    EXPECT_EQ(ecf.linhas, leiaGabarito(QStringLiteral("resumo_cupons_48.txt")));
    EXPECT_EQ(leiaTexto(ArquivoResumoVendas(500, 505)), ecf.linhas);
    EXPECT_TRUE(operador.pedidos().isEmpty());
}

// Through the program's printer and the simulated MFD of the demo station, the summary is on
// the printer's journal.
TEST_F(ResumoVendasTest, ResumoSaiNoJornalDaImpressoraSimulada) {
    graveCuponsPadrao();
    EstadoMain& e = frmMain();
    e.ModeloECF = 11;
    e.PortaECF = 1;
    e.PortaECFAberta = false;
    DescarteBemaFI32Simulada();
    InstaleRelatoriosNaImpressoraFiscal();
    OperadorRoteirizado operador;
    RelatorioVendas(500, 505, true, 1);
    QFile f(caminho(PastaECFSimulado(), QStringLiteral("JORNAL.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList impresso;
    for (const QString& l : Codec::deWin1252(f.readAll()).split(u'\n'))
        if (l.startsWith(QStringLiteral("IMP "))) impresso << l.mid(4).remove(u'\r');
    f.close();
    DescarteBemaFI32Simulada();
    const QStringList esperado = leiaGabarito(QStringLiteral("resumo_cupons_48.txt"));
    const qsizetype i = impresso.indexOf(esperado.first());
    ASSERT_GE(i, 0) << impresso.join(u'\n').toStdString();
    EXPECT_EQ(impresso.mid(i, esperado.size()), esperado);
    EXPECT_TRUE(operador.pedidos().isEmpty());
}

// A model with no layout tells the operator that nothing was printed.
TEST_F(ResumoVendasTest, ModeloSemLayoutAvisaQueNadaFoiImpresso) {
    graveCuponsPadrao();
    frmMain().ModeloECF = 9;
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    RelatorioVendas(500, 505, true, 1);
    EXPECT_EQ(ecf.impressoes, 0);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto,
              QStringLiteral("ATENÇÃO: o modelo de impressora fiscal em uso (9) não imprime o resumo de vendas. "
                             "Nada foi impresso."));
    EXPECT_TRUE(QFile::exists(ArquivoResumoVendas(500, 505)));
}

TEST_F(ResumoVendasTest, ResumoDoPeriodoIgualAoGabaritoEm48E40Colunas) {
    graveCuponsPadrao();
    graveGrupos({{11, QStringLiteral("BEBIDAS")}, {12, QStringLiteral("ALIMENTOS")}, {14, QStringLiteral("ALIMENTOS")}});
    const struct {
        int largura;
        int32_t ini, fim;
        const char* gabarito;
    } casos[] = {{48, 0, 0, "resumo_periodo_48.txt"},
                 {40, 0, 0, "resumo_periodo_40.txt"},
                 {48, 500, 501, "resumo_periodo_faixa_48.txt"}};
    for (const auto& caso : casos) {
        OperadorRoteirizado operador;
        const QStringList linhas = MonteResumoVendasPeriodo(QStringLiteral("18/03/2026"), QStringLiteral("19/03/2026"),
                                                            caso.ini, caso.fim, true, 1, caso.largura);
        confira(QString::fromLatin1(caso.gabarito), linhas);
        for (const QString& l : linhas) EXPECT_LE(l.size(), caso.largura) << l.toStdString();
    }
}

TEST_F(ResumoVendasTest, ResumoDoPeriodoVaiAoArquivoEAVisualizacao) {
    graveCuponsPadrao();
    graveGrupos({{11, QStringLiteral("BEBIDAS")}, {12, QStringLiteral("ALIMENTOS")}, {14, QStringLiteral("ALIMENTOS")}});
    OperadorRoteirizado operador;
    QStringList mostrado;
    operador.conduza(QStringLiteral("TfrmShowMemo_ECF"), [&](QDialog& d) {
        mostrado = static_cast<TfrmShowMemo_ECF&>(d).logica().linhas();
        return int(mrCancel);
    });
    RelatorioVendasPeriodo(QStringLiteral("18/03/2026"), QStringLiteral("19/03/2026"), 0, 0, true, 1);
    const QString arquivo = ArquivoResumoVendasPeriodo(QStringLiteral("18/03/2026"), QStringLiteral("19/03/2026"), 0, 0);
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("RESUMO VENDAS DE 18032026 ATE 19032026.TXT")));
    EXPECT_EQ(leiaTexto(arquivo), leiaGabarito(QStringLiteral("resumo_periodo_48.txt")));
    EXPECT_EQ(mostrado, leiaTexto(arquivo));
}

// The tax of the 48-column lines comes from the whole quantity: 3,005 × 10,00 at 50 % is 15,02,
// not the 15,00 of the quantity read with two decimals.
TEST_F(ResumoVendasTest, ImpostoDoPeriodoUsaAQuantidadeInteira) {
    const QString d = QStringLiteral("18/03/2026");
    graveCupons({{1, d, 1, {{0, "PRODUTO", "1,005", "10", "10,05", "50"}}}, {2, d, 2, {{0, "PRODUTO", "2", "10", "20", "50"}}}});
    OperadorRoteirizado operador;
    const QStringList linhas = MonteResumoVendasPeriodo(d, d, 0, 0, true, 1, 48);
    const int i = linhas.indexOf(QStringLiteral("PRODUTO                                   50,00%"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(linhas[i + 1], QStringLiteral("      10,000       3,005       30,05      15,02"));
}

// Nor from a unit price cut to two decimals: 35,500 l at 5,899 is 209,41, whose 25 % is 52,35,
// not the 52,27 of 5,89.
TEST_F(ResumoVendasTest, ImpostoDoPeriodoUsaOPrecoInteiro) {
    const QString d = QStringLiteral("18/03/2026");
    graveCupons({{1, d, 1, {{1, "ETANOL", "35,5", "5,899", "209,41", "25"}}}});
    OperadorRoteirizado operador;
    const QStringList linhas = MonteResumoVendasPeriodo(d, d, 0, 0, true, 1, 48);
    const int i = linhas.indexOf(QStringLiteral("ETANOL                                    25,00%"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(linhas[i + 1], QStringLiteral("       5,899      35,500      209,41      52,35"));
}

// The tax column is the ICMS the items carry, as in the legal files: a fuel under tax substitution
// (its rate kept with it), an exempt product and a non-taxed one carry none, in both summaries.
TEST_F(ResumoVendasTest, SubstitutionExemptAndNonTaxedItemsCarryNoTax) {
    const QString d = QStringLiteral("18/03/2026");
    ItemTeste gasolina{1, "GASOLINA", "10", "6", nullptr, "25"};
    gasolina.substituicao = true;
    graveCupons({{1, d, 1, {gasolina, {0, "CARVAO KG", "2", "4,28", nullptr, "999"}, {0, "JORNAL", "1", "3", nullptr, "998"}}}});
    OperadorRoteirizado operador;
    const QStringList periodo = MonteResumoVendasPeriodo(d, d, 0, 0, true, 1, 48);
    for (const char* descricao : {"GASOLINA", "CARVAO KG", "JORNAL"}) {
        const int i = periodo.indexOf(QString::fromLatin1(descricao).leftJustified(45) + QStringLiteral("S.T"));
        ASSERT_GE(i, 0) << descricao << "\n" << periodo.join(u'\n').toStdString();
        EXPECT_TRUE(periodo[i + 1].endsWith(QStringLiteral(" 0,00"))) << periodo[i + 1].toStdString();
    }
}

// Figures are never cut: one too wide takes the blanks before it, and a line that would pass the
// width carries the rest on a line of its own.
TEST(ColunasRelatorio, NumerosNuncaCortados) {
    const struct {
        QString inicio;
        QList<ColunaFigura> colunas;
        int largura;
        QStringList esperado;
    } casos[] = {
        {{}, {{"5,000", 9}, {"1,000", 11}, {"5,00", 11}, {"0,90", 8}}, 39,
         {"    5,000      1,000       5,00    0,90"}},
        {{}, {{"5,000", 9}, {"123456,000", 11}, {"1234567,00", 11}, {"0,90", 8}}, 39,
         {"    5,000 123456,000 1234567,00    0,90"}},
        {{}, {{"5,000", 9}, {"1234567,000", 11}, {"12345678,00", 11}, {"1.000,90", 8}}, 40,
         {"    5,000 1234567,000 12345678,00", "                               1.000,90"}},
        {"    VENDA BRUTA    ", {{"1.234.567,89", 10}}, 40, {"    VENDA BRUTA  1.234.567,89"}},
    };
    for (const auto& c : casos) EXPECT_EQ(LinhasColunas(c.inicio, c.colunas, c.largura), c.esperado);
}

}  // namespace
