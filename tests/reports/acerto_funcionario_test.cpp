// The employee settlement: the period condition, the summary's folding, both text reports in 48
// and 40 columns against golden texts, the screen's period checks, marks and pending fuelings,
// and the data steps over coupons in the server database.
#include "reports/cupons_fixture.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "data/bd.h"
#include "reports/acerto_funcionario.h"
#include "reports/forms/acerto_funcionario_tela.h"
#include "support/bancos_servidor_teste.h"

#include "reports/forms/frmrelatorio_acertofuncionario.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace {

int32_t Dia(const char* data) { return DataToDiaSerial(QLatin1String(data)); }
int Min(const char* hora) { return HoraToMinutos(QLatin1String(hora)); }

const QList<FuncionarioAcerto> Funcionarios{{7, QStringLiteral("MARIA SOUZA"), QStringLiteral("52998224725")},
                                            {9, QStringLiteral("ANA LIMA"), QStringLiteral("1234567890")},
                                            {12, QStringLiteral("JOSE PEREIRA"), QString()}};

const PeriodoAcerto Periodo{Dia("19/03/2026"), Min("06:00"), Dia("20/03/2026"), Min("14:00")};

VendaSintetica Venda(int32_t vendedor, const char* data, const char* hora, int tipo, const char* quantidade,
                     const char* total, const char* dataAbast = nullptr, const char* horaAbast = nullptr) {
    VendaSintetica v;
    v.vendedor = vendedor;
    v.dataCupom = Dia(data);
    v.horaCupom = Min(hora);
    v.tipo = tipo;
    v.quantidade = V(quantidade);
    v.total = V(total);
    if (dataAbast) {
        v.dataAbastecimento = Dia(dataAbast);
        v.horaAbastecimento = Min(horaAbast);
    }
    return v;
}

// Maria: two fuelings, a shop sale after the last of them; Ana: only shop items.
QList<AcertoSintetico> Sinteticos() {
    QList<AcertoSintetico> a;
    for (const VendaSintetica& v :
         {Venda(7, "19/03/2026", "07:10", 1, "45,999", "275,99", "19/03/2026", "07:05"),
          Venda(9, "19/03/2026", "08:00", 0, "2", "9"),
          Venda(7, "19/03/2026", "09:30", 1, "20,5", "123", "19/03/2026", "09:20"),
          Venda(7, "19/03/2026", "11:00", 0, "1", "1234567,89"), Venda(9, "20/03/2026", "10:00", 2, "1", "45")})
        AcumuleVendaSintetica(a, v, Funcionarios);
    OrdeneAcertosSinteticos(a);
    return a;
}

ItemAcerto Item(int coo, const char* data, const char* hora, int tipo, const char* descricao, const char* codBarras,
                const char* quantidade, const char* preco, const char* total, const char* horaAbast = nullptr,
                QStringList autorizacoes = {}) {
    ItemAcerto i;
    i.coo = coo;
    i.dataVenda = Dia(data);
    i.horaVenda = Min(hora);
    i.tipo = tipo;
    i.descricao = QString::fromUtf8(descricao);
    i.codigoBarras = QLatin1String(codBarras);
    i.quantidade = V(quantidade);
    i.preco = V(preco);
    i.total = V(total);
    if (horaAbast) {
        i.dataAbastecimento = i.dataVenda;
        i.horaAbastecimento = Min(horaAbast);
    }
    i.autorizacoes = autorizacoes;
    return i;
}

QList<AcertoAnalitico> Analiticos() {
    AcertoAnalitico maria{Funcionarios.at(0),
                          {Item(1234567, "19/03/2026", "07:10", 1, "GASOLINA COMUM", "0", "45,999", "6", "275,99", "07:05",
                                {QStringLiteral("123456")}),
                           Item(88, "19/03/2026", "11:00", 0, "OLEO 1L", "7891234567895", "1", "1234567,89", "1234567,89"),
                           Item(90, "20/03/2026", "08:00", 2, "TROCA DE OLEO", "0", "1", "45", "45")}};
    AcertoAnalitico ana{Funcionarios.at(1), {Item(91, "20/03/2026", "09:00", 0, "AGUA 500ML", "789100", "1", "3,5", "3,5")}};
    return {maria, ana};
}

class AcertoFuncionarioTest : public CuponsFixture {
protected:
    void SetUp() override {
        CuponsFixture::SetUp();
        frmMain().RazaoSocial = QStringLiteral("Posto Agua Limpa Ltda");
        frmMain().CNPJ = QStringLiteral("12.345.678/0001-95");
    }
    void confira(const QString& gabarito, const QStringList& linhas) {
        guardeAtual(gabarito, linhas);
        EXPECT_EQ(linhas, leiaGabarito(gabarito)) << "atual em test-results/reports/" << gabarito.toStdString() << ".atual.txt";
    }
};

TEST_F(AcertoFuncionarioTest, PeriodoDeUmDiaEUmaCondicaoEDeTresDiasTresCondicoes) {
    const int32_t d = Dia("18/03/2026");
    EXPECT_EQ(ClausulaPeriodoAcerto({d, 360, d, 840}, QStringLiteral("cm")),
              QStringList{QStringLiteral("  cm.DATA = %1 and cm.HORA >= 360 and cm.HORA <= 840").arg(d)});
    const QStringList tres = ClausulaPeriodoAcerto({d, 360, d + 2, 840}, QStringLiteral("CUPOM_MAIN"));
    ASSERT_EQ(tres.size(), 5);
    EXPECT_EQ(tres.at(0), QStringLiteral("("));
    EXPECT_EQ(tres.at(1), QStringLiteral("  (CUPOM_MAIN.DATA = %1 and CUPOM_MAIN.HORA >= 360 and CUPOM_MAIN.HORA <= 1439) ").arg(d));
    EXPECT_EQ(tres.at(2), QStringLiteral(" or   (CUPOM_MAIN.DATA = %1 and CUPOM_MAIN.HORA >= 0 and CUPOM_MAIN.HORA <= 1439) ").arg(d + 1));
    EXPECT_EQ(tres.at(3), QStringLiteral(" or   (CUPOM_MAIN.DATA = %1 and CUPOM_MAIN.HORA >= 0 and CUPOM_MAIN.HORA <= 840) ").arg(d + 2));
    EXPECT_EQ(tres.at(4), QStringLiteral(")"));
}

TEST_F(AcertoFuncionarioTest, ResumoDobraCadaVendaUmaVez) {
    const QList<AcertoSintetico> a = Sinteticos();
    ASSERT_EQ(a.size(), 2);
    struct Caso {
        const char* nome;
        int abastecimentos;
        const char* litros;
        const char* total;
        const char* primeiroCupom;
        const char* ultimoCupom;
        int32_t primeiroAbast, ultimoAbast;
    } casos[] = {
        // Ana first by name; only shop items: no fueling, her first row is both coupon moments.
        {"ANA LIMA", 0, "0", "54", "08:00", "08:00", 0, 0},
        // Each fueling counted once; litres with their three decimals; the shop sale at 11:00
        // after the last fueling leaves the last coupon at 09:30.
        {"MARIA SOUZA", 2, "66,499", "1234966,88", "07:10", "09:30", Min("07:05"), Min("09:20")},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(casos[i].nome);
        EXPECT_EQ(a[i].funcionario.nome, QLatin1String(casos[i].nome));
        EXPECT_EQ(a[i].abastecimentos, casos[i].abastecimentos);
        EXPECT_EQ(a[i].litros, V(casos[i].litros));
        EXPECT_EQ(a[i].total, V(casos[i].total));
        EXPECT_EQ(a[i].horaPrimeiroCupom, Min(casos[i].primeiroCupom));
        EXPECT_EQ(a[i].horaUltimoCupom, Min(casos[i].ultimoCupom));
        EXPECT_EQ(a[i].horaPrimeiroAbastecimento, casos[i].primeiroAbast);
        EXPECT_EQ(a[i].horaUltimoAbastecimento, casos[i].ultimoAbast);
    }
}

TEST_F(AcertoFuncionarioTest, ResumoEmTextoMostraLitrosComTresCasas) {
    confira(QStringLiteral("acerto_sintetico_48.txt"), MonteAcertoSinteticoTexto(Periodo, Sinteticos(), 48));
    const QStringList linhas = MonteAcertoSinteticoTexto(Periodo, Sinteticos(), 48);
    EXPECT_TRUE(linhas.join(u'\n').contains(QStringLiteral("66,499")));
}

TEST_F(AcertoFuncionarioTest, PermanenciaAcimaDeUmDiaSaiZerada) {
    QList<AcertoSintetico> a;
    AcumuleVendaSintetica(a, Venda(7, "18/03/2026", "07:00", 1, "10", "60", "18/03/2026", "06:55"), Funcionarios);
    AcumuleVendaSintetica(a, Venda(7, "19/03/2026", "09:00", 1, "10", "60", "19/03/2026", "08:56"), Funcionarios);
    const QStringList linhas = MonteAcertoSinteticoTexto(Periodo, a, 48);
    const qsizetype i = linhas.indexOf(QRegularExpression(QString::fromUtf8("^PERMANÊNCIA.*")));
    ASSERT_GE(i, 0);
    EXPECT_TRUE(linhas.at(i + 1).startsWith(QStringLiteral("00:00"))) << linhas.at(i + 1).toStdString();
}

TEST_F(AcertoFuncionarioTest, AnaliticoEmTextoNas48Colunas) {
    confira(QStringLiteral("acerto_analitico_48.txt"), MonteAcertoAnaliticoTexto(Periodo, Analiticos(), 48));
}

TEST_F(AcertoFuncionarioTest, AnaliticoNas40ColunasCabeSemCortarValores) {
    const QStringList linhas = MonteAcertoAnaliticoTexto(Periodo, Analiticos(), 40);
    confira(QStringLiteral("acerto_analitico_40.txt"), linhas);
    for (const QString& l : linhas) EXPECT_LE(l.size(), 40) << l.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("HORA  NUMERO HORA  PROD.     QDE  TOT.R$")));
    const QString texto = linhas.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("1.234.567,89")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.234.888,88")));
}

TEST_F(AcertoFuncionarioTest, CasosDoTextoAnalitico) {
    const QStringList linhas = MonteAcertoAnaliticoTexto(Periodo, Analiticos(), 48);
    const QString texto = linhas.join(u'\n');
    // Ana: one shop item; her CPF text is no valid CPF.
    EXPECT_TRUE(texto.contains(QStringLiteral("1 ITEM     NENHUM ABASTECIMENTO")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("CPF: ").leftJustified(48)));
    EXPECT_TRUE(texto.contains(QStringLiteral("3 ITENS     1 ABASTECIMENTO")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("CPF: 529.982.247-25").leftJustified(48)));
    // The fuel item with its card authorisation is marked and shows the litres with three decimals.
    EXPECT_TRUE(texto.contains(QStringLiteral("07:10 234567*07:05 GC")));
    EXPECT_TRUE(texto.contains(QStringLiteral("45,999")));
    EXPECT_TRUE(MonteAcertoAnaliticoTexto(Periodo, {}, 48).isEmpty());
}

TEST_F(AcertoFuncionarioTest, ValoresNuncaCortados) {
    const struct {
        int largura;
        const char* total;
        const char* texto;
        int vezes;  // unit price, item total and the employee's total; 40 columns drop the unit price
    } casos[] = {{48, "12345678901,23", "12.345.678.901,23", 3}, {40, "12345678901,23", "12.345.678.901,23", 2},
                 {40, "999999999,99", "999.999.999,99", 2}, {48, "0,01", "0,01", 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        AcertoAnalitico a{Funcionarios.at(0), {Item(1, "19/03/2026", "07:10", 2, "SERVICO", "0", "1", c.total, c.total)}};
        const QStringList linhas = MonteAcertoAnaliticoTexto(Periodo, {a}, c.largura);
        EXPECT_EQ(linhas.join(u'\n').count(QLatin1String(c.texto)), c.vezes);
        AcertoSintetico s;
        s.funcionario = Funcionarios.at(0);
        s.total = V(c.total);
        s.litros = V(c.total);
        const QString resumo = MonteAcertoSinteticoTexto(Periodo, {s}, c.largura).join(u'\n');
        EXPECT_TRUE(resumo.contains(QLatin1String(c.texto) + QLatin1Char('\n')) || resumo.endsWith(QLatin1String(c.texto)))
            << resumo.toStdString();
    }
}

// The PDF's text, each run of blanks made one.
QString TextoPDF(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    QString texto = QString::fromUtf8(p.readAllStandardOutput());
    texto.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return texto;
}

TEST_F(AcertoFuncionarioTest, PDFsComLitrosDeTresCasasEValoresInteiros) {
    const QString sintetico = ArquivoAcertoSinteticoPDF();
    EXPECT_TRUE(sintetico.startsWith(frmMain().PastaTemp + QString::fromUtf8("ACERTO DOS FUNCIONÁRIOS - SINTÉTICO (GERADO EM 20032026 ")));
    ASSERT_EQ(DesenheAcertoSinteticoPDF(sintetico, Periodo, Sinteticos()), 2);
    const QString s = TextoPDF(sintetico);
    EXPECT_TRUE(s.contains(QStringLiteral("66,499"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QString::fromUtf8("2 FUNCIONÁRIOS")));
    EXPECT_TRUE(s.contains(QStringLiteral("1.235.020,88")));  // the two amounts summed, thousands dots kept
    EXPECT_TRUE(s.contains(QStringLiteral("529.982.247-25")));
    const QString analitico = ArquivoAcertoAnaliticoPDF();
    ASSERT_EQ(DesenheAcertoAnaliticoPDF(analitico, Periodo, Analiticos()), 4);
    const QString a = TextoPDF(analitico);
    for (const char* esperado : {"3 ITENS REGISTRADOS", "1 ABASTECIMENTO REALIZADO", "1 ITEM REGISTRADO", "NENHUM ABASTECIMENTO REALIZADO",
                                 "1.234.888,88", "45,999", "00088", "VALOR RECOLHIDO R$", "GERENTE"})
        EXPECT_TRUE(a.contains(QString::fromUtf8(esperado))) << esperado;
}

// Each page of a PDF as "employee|page label", read back from the file.
QStringList PaginasPDF(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    QStringList r;
    const QRegularExpression funcionario(QString::fromUtf8("FUNCIONÁRIO: ([A-Z ]+?)(\\s{2,}|$)"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpression rotulo(QString::fromUtf8("\\(PÁG\\.\\s?\\d+\\)"));
    for (const QString& pagina : paginas) {
        const auto f = funcionario.match(pagina);
        const auto n = rotulo.match(pagina);
        r << (f.hasMatch() ? f.captured(1).trimmed() : QString()) + QLatin1Char('|') + (n.hasMatch() ? n.captured(0) : QString());
    }
    return r;
}

TEST_F(AcertoFuncionarioTest, PaginasNumeradasPorFuncionarioNoAnaliticoENoDocumentoNoResumo) {
    // Maria's items need three pages, Ana's one; the summary's hundred lines two.
    AcertoAnalitico maria{Funcionarios.at(0), {}};
    for (int i = 0; i < 150; ++i)
        maria.itens << Item(1000 + i, "19/03/2026", "07:10", 1, "GASOLINA COMUM", "0", "10", "6", "60", "07:05");
    const QList<AcertoAnalitico> analiticos{maria, Analiticos().at(1)};
    QList<AcertoSintetico> sinteticos;
    for (int i = 0; i < 100; ++i) {
        AcertoSintetico s;
        s.funcionario = {100 + i, QStringLiteral("FUNCIONARIO %1").arg(i, 3, 10, QLatin1Char('0')), {}};
        s.total = V("10");
        sinteticos << s;
    }
    const QString analitico = frmMain().PastaTemp + QStringLiteral("paginas_analitico.pdf");
    const QString sintetico = frmMain().PastaTemp + QStringLiteral("paginas_sintetico.pdf");
    ASSERT_EQ(DesenheAcertoAnaliticoPDF(analitico, Periodo, analiticos), 151);
    ASSERT_EQ(DesenheAcertoSinteticoPDF(sintetico, Periodo, sinteticos), 100);
    confira(QStringLiteral("acerto_paginas.txt"), QStringList{QStringLiteral("ANALITICO")} + PaginasPDF(analitico) +
                                                       QStringList{QStringLiteral("SINTETICO")} + PaginasPDF(sintetico));
}

// The first page of a PDF in grey at one pixel per point.
QImage PaginaPDF(const QString& arquivo) {
    const QString base = frmMain().PastaTemp + QStringLiteral("pagina");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), arquivo, base});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QImage(base + QStringLiteral("-1.pgm"));
}

// Rows below the page heading where a column band of the page, x in points from the page's left
// edge, holds some ink but is not crossed whole (as a rule crosses it): rows of text.
int LinhasDeTexto(const QImage& pagina, int de, int ate) {
    int n = 0;
    for (int y = 60; y < pagina.height(); ++y) {
        int tinta = 0;
        for (int x = de; x <= ate && x < pagina.width(); ++x)
            if (qGray(pagina.pixel(x, y)) < 128) ++tinta;
        if (tinta > 0 && tinta < ate - de + 1) ++n;
    }
    return n;
}

TEST_F(AcertoFuncionarioTest, RotulosDosTotaisInteirosECaixasFechadas) {
    const QString analitico = frmMain().PastaTemp + QStringLiteral("caixas_analitico.pdf");
    ASSERT_GT(DesenheAcertoAnaliticoPDF(analitico, Periodo, {Analiticos().at(1)}), 0);
    const QImage pagina = PaginaPDF(analitico);
    ASSERT_FALSE(pagina.isNull());
    // The panel starts 16 points in. Left of the totals column only the labels that end at it
    // ("TOTAL EM VENDAS R$", "VALOR RECOLHIDO R$", "QUANTIDADE") can leave ink.
    EXPECT_GE(LinhasDeTexto(pagina, 16 + 385, 16 + 415), 10) << "labels wider than their place are cut";
    // Each box has its sides: a vertical run of ink at its left edge.
    int maiorCorrida = 0, corrida = 0;
    for (int y = 0; y < pagina.height(); ++y) {
        bool tinta = false;
        for (int x = 16 + 463; x <= 16 + 465; ++x) tinta = tinta || qGray(pagina.pixel(x, y)) < 160;
        corrida = tinta ? corrida + 1 : 0;
        maiorCorrida = std::max(maiorCorrida, corrida);
    }
    EXPECT_GE(maiorCorrida, 20) << "the boxes of the amount handed in and the difference have no sides";
}

TEST_F(AcertoFuncionarioTest, JanelaCabeEm800x600EFechaComEsc) {
    TfrmRelatorio_AcertoFuncionario janela;
    EXPECT_LE(janela.minimumSizeHint().width(), 800);
    EXPECT_LE(janela.minimumSizeHint().height(), 600);
    EXPECT_LE(janela.minimumSize().width(), 800);
    janela.show();
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

class TelaAcertoTest : public AcertoFuncionarioTest {
protected:
    void SetUp() override {
        AcertoFuncionarioTest::SetUp();
        tela.funcionarios = Funcionarios;
        tela.vendedoresDoPeriodo = [this](const PeriodoAcerto&, QList<int32_t>& c) {
            c = vendedores;
            return true;
        };
        tela.usaAutomacao = [this] { return automacao; };
        tela.pendenciasPorVendedor = [this](QHash<int32_t, int>& p) {
            p = pendentes;
            return true;
        };
        tela.analitico = tela.sintetico = [this](const QList<int32_t>& c, const PeriodoAcerto&, const QList<FuncionarioAcerto>&) {
            gerados << c;
            return true;
        };
    }
    void periodo(const char* di, const char* hi, const char* df, const char* hf) {
        tela.DataInicial = QLatin1String(di);
        tela.HoraInicial = QLatin1String(hi);
        tela.DataFinal = QLatin1String(df);
        tela.HoraFinal = QLatin1String(hf);
    }
    TelaAcertoFuncionario tela;
    QList<int32_t> vendedores{7, 44, 9};
    QHash<int32_t, int> pendentes;
    bool automacao = false;
    QList<QList<int32_t>> gerados;
};

TEST_F(TelaAcertoTest, PeriodoConferidoCampoACampo) {
    const struct {
        const char *di, *hi, *df, *hf, *mensagem, *foco;
    } casos[] = {
        {"32/03/2026", "06:00", "20/03/2026", "14:00", "Informe a data inicial.", "DataInicial"},
        {"19/03/2026", "25:00", "20/03/2026", "14:00", "Informe a hora inicial.", "HoraInicial"},
        {"19/03/2026", "06:00", "", "14:00", "Informe a data final.", "DataFinal"},
        {"19/03/2026", "06:00", "20/03/2026", "", "Informe a hora final.", "HoraFinal"},
        {"19/03/2026", "06:00", "19/03/2026", "06:00", "Período informado inválido.", "DataInicial"},
        {"20/03/2026", "06:00", "19/03/2026", "14:00", "Período informado inválido.", "DataInicial"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        operadorPadrao->responda(mrOk);
        periodo(c.di, c.hi, c.df, c.hf);
        EXPECT_FALSE(tela.pnSelecaoData_btnProcessarClick());
        EXPECT_EQ(operadorPadrao->pedidos().last().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(tela.foco, QLatin1String(c.foco));
        EXPECT_EQ(tela.estado, TelaAcertoFuncionario::Estado::Periodo);
    }
}

TEST_F(TelaAcertoTest, ListaSoFuncionariosCadastradosEMarcaComEspaco) {
    periodo("19/03/2026", "06:00", "20/03/2026", "14:00");
    ASSERT_TRUE(tela.pnSelecaoData_btnProcessarClick());
    ASSERT_EQ(tela.linhas.size(), 2);  // seller 44 has no employee
    EXPECT_EQ(tela.linhas.at(0).nome, QStringLiteral("MARIA SOUZA"));
    EXPECT_EQ(tela.linhas.at(1).nome, QStringLiteral("ANA LIMA"));
    tela.linhaAtual = 1;
    tela.AlterneMarca();
    EXPECT_TRUE(tela.linhas.at(1).marcado);
    EXPECT_EQ(tela.linhaAtual, 0);
    tela.MarqueTodos();
    tela.pnSelecaoFuncionarios_btnSinteticoClick();
    ASSERT_EQ(gerados.size(), 1);
    EXPECT_EQ(gerados.at(0), (QList<int32_t>{7, 9}));
    EXPECT_FALSE(tela.btnCancelClick());
    EXPECT_TRUE(tela.linhas.isEmpty());
    EXPECT_TRUE(tela.btnCancelClick());
}

TEST_F(TelaAcertoTest, FuncionarioComAbastecimentosPendentesEDesmarcado) {
    automacao = true;
    pendentes = {{7, 2}};
    periodo("19/03/2026", "06:00", "20/03/2026", "14:00");
    ASSERT_TRUE(tela.pnSelecaoData_btnProcessarClick());
    tela.linhas[0].marcado = true;
    operadorPadrao->responda(mrOk).responda(mrOk);
    tela.pnSelecaoFuncionarios_btnAnaliticoClick();
    EXPECT_TRUE(gerados.isEmpty());
    EXPECT_FALSE(tela.linhas.at(0).marcado);
    ASSERT_EQ(operadorPadrao->pedidos().size(), 2);
    EXPECT_EQ(operadorPadrao->pedidos().at(0).texto,
              QString::fromUtf8("ATENÇÃO\r\rO(a) funcionário(a) \"MARIA SOUZA\" possui 2 abastecimento(s) pendente(s).\rA emissão "
                                "do relatório de acerto será realizada SOMENTE APÓS o registro de TODOS os abastecimentos pendentes!"));
    EXPECT_EQ(operadorPadrao->pedidos().at(1).texto,
              QString::fromUtf8("Selecione ao menos um funcionário antes de solicitar a geração do relatório."));
    // Without the automation nothing is checked.
    automacao = false;
    tela.linhas[0].marcado = true;
    tela.pnSelecaoFuncionarios_btnAnaliticoClick();
    ASSERT_EQ(gerados.size(), 1);
    EXPECT_EQ(gerados.at(0), QList<int32_t>{7});
}

// The data steps over the server database: a denied document, a cancelled coupon and a cancelled
// item count for nothing; a coupon paid with two cards lists its fueling once.
class AcertoBancoTest : public AcertoFuncionarioTest {
protected:
    static void SetUpTestSuite() {
        bancos_ = new EstacaoTemporaria;
        CrieBancosEstacaoTeste(bancos_->pasta());
        const struct {
            int cupom, coo;
            const char *data, *hora, *cancelado;
            int outros;
        } cupons[] = {{1, 501, "19/03/2026", "07:10", "F", 0},
                      {2, 502, "19/03/2026", "08:00", "F", 0},
                      {3, 503, "19/03/2026", "08:30", "T", 0},
                      {4, 504, "19/03/2026", "09:00", "F", 1004},
                      {5, 505, "20/03/2026", "15:00", "F", 0}};
        for (const auto& c : cupons)
            RodeNoServidorTeste(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, DATA, HORA, NUMERO_COO, CANCELADO, "
                                               "OUTROS_DADOS_ADICIONAIS, CLIENTE_COD, CLIENTE_CODPEMU) values (%1, %2, %3, %4, '%5', %6, 0, 0)")
                                    .arg(c.cupom)
                                    .arg(Dia(c.data))
                                    .arg(Min(c.hora))
                                    .arg(c.coo)
                                    .arg(QLatin1String(c.cancelado))
                                    .arg(c.outros));
        const struct {
            int cupom, item, vendedor, tipo;
            const char *quantidade, *preco, *total, *cancelado, *horaAbast;
        } itens[] = {{1, 1, 7, 1, "45.999", "6", "275.99", "F", "07:05"},
                     {2, 1, 9, 0, "2", "4.5", "9", "F", nullptr},
                     {2, 2, 9, 0, "1", "3", "3", "T", nullptr},
                     {3, 1, 7, 1, "10", "6", "60", "F", "08:25"},
                     {4, 1, 7, 1, "10", "6", "60", "F", "08:55"},
                     {5, 1, 7, 1, "10", "6", "60", "F", "14:55"}};
        for (const auto& i : itens)
            RodeNoServidorTeste(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, VENDEDOR_CODPEMU, TIPOITEM, "
                                               "QUANTIDADE, PRECO_VENDA, TOTAL, CANCELADO, AUTOMACAO_DATA, AUTOMACAO_HORA, PRODUTO_CODPEMU) "
                                               "values (%1, %2, %3, '%4', %5, %6, %7, '%8', %9, %10, 77)")
                                    .arg(i.cupom)
                                    .arg(i.item)
                                    .arg(i.vendedor)
                                    .arg(i.tipo)
                                    .arg(QLatin1String(i.quantidade), QLatin1String(i.preco), QLatin1String(i.total),
                                         QLatin1String(i.cancelado))
                                    .arg(i.horaAbast ? Dia("19/03/2026") : 0)
                                    .arg(i.horaAbast ? Min(i.horaAbast) : 0));
        for (int seq : {1, 2})
            RodeNoServidorTeste(QStringLiteral("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, "
                                               "DATA_DEPOSITO, VALOR, VERUZID_CODPEMUVEND, SITEF_AUTORIZACAO) "
                                               "values (1, %1, 3, 3, 0, 100, 7, '%2')")
                                    .arg(seq)
                                    .arg(seq == 1 ? QStringLiteral("111111") : QStringLiteral("222222")));
    }
    static void TearDownTestSuite() {
        TBD::libere();
        delete bancos_;
        bancos_ = nullptr;
    }
    static inline EstacaoTemporaria* bancos_ = nullptr;
};

TEST_F(AcertoBancoTest, ResumoContaSoOQueFicouDePe) {
    QList<AcertoSintetico> a;
    ASSERT_TRUE(ReturnVendasSinteticas({7, 9}, Periodo, Funcionarios, a));
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a.at(0).funcionario.nome, QStringLiteral("MARIA SOUZA"));
    EXPECT_EQ(a.at(0).abastecimentos, 1);
    EXPECT_EQ(a.at(0).litros, V("45,999"));
    EXPECT_EQ(a.at(0).total, V("275,99"));
    EXPECT_EQ(a.at(1).abastecimentos, 0);
    EXPECT_EQ(a.at(1).total, V("9"));
}

TEST_F(AcertoBancoTest, AbastecimentoPagoComDoisCartoesListadoUmaVez) {
    QList<AcertoAnalitico> a;
    ASSERT_TRUE(ReturnVendasAnaliticas({7}, Periodo, Funcionarios, a));
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(a.at(0).itens.size(), 1);
    EXPECT_EQ(a.at(0).itens.at(0).coo, 501);
    EXPECT_EQ(a.at(0).itens.at(0).autorizacoes, (QStringList{QStringLiteral("111111"), QStringLiteral("222222")}));
    EXPECT_EQ(a.at(0).itens.at(0).descricao, QString::fromUtf8("PRODUTO CÓD. PEMU 77 NÃO LOCALIZADO"));
    const QString texto = MonteAcertoAnaliticoTexto(Periodo, a, 48).join(u'\n');
    EXPECT_EQ(texto.count(QStringLiteral(" 000501*")), 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("1 ITEM     1 ABASTECIMENTO")));
}

}  // namespace
