// The automation fuelings query: the rows of both tables folded into the list (hours of the
// period's ends, a fueling settled meanwhile listed once, fuels without a record left out,
// unknown attendants named), the filters, the period checks, a reading that failed told apart
// from a period without fuelings, the fuel descriptions from W6169001.DAT and the window.
#include "reports/cupons_fixture.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/automacao/simulador_automacao.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "registry/nozzles/tanques.h"
#include "reports/abastecimentos_automacao.h"
#include "reports/forms/abastecimentos_automacao_tela.h"
#include "reports/forms/frmrelatorio_abastecimentosautomacao.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

namespace teste_abastecimentos {

int32_t Dia(const char* data) { return DataToDiaSerial(QLatin1String(data)); }
int Min(const char* hora) { return HoraToMinutos(QLatin1String(hora)); }

const QList<FuncionarioAcerto> Funcionarios{{7, QStringLiteral("MARIA SOUZA"), {}}, {9, QStringLiteral("ANA LIMA"), {}}};

LinhaConsultaAbastecimento Linha(int32_t indice, bool historico, const char* data, const char* hora, int32_t vendedor,
                                 int32_t bico, int32_t combustivel, const char* volume, const char* ppl,
                                 const char* encerrante, int32_t nf) {
    LinhaConsultaAbastecimento l;
    l.indice = indice;
    l.historico = historico;
    l.data = Dia(data);
    l.hora = Min(hora);
    l.vendedor = vendedor;
    l.bicoLmc = bico;
    l.tanqueLmc = combustivel;
    l.combustivel = combustivel;
    l.volume = TextoToValor3Dec(QLatin1String(volume));
    l.ppl = TextoToValor3Dec(QLatin1String(ppl));
    l.encerrante = TextoToValor3Dec(QLatin1String(encerrante));
    l.numeroNF = nf;
    return l;
}

// As the automation answers, by attendant: fueling 11 was settled while the module had not yet
// removed it from the open table; fuel 9 has no record.
const QList<LinhaConsultaAbastecimento> Linhas{
    Linha(13, false, "20/03/2026", "09:01", 0, 1, 1, "5", "5,499", "100050,999", 0),
    Linha(10, false, "19/03/2026", "09:59", 7, 1, 1, "45,999", "5,499", "100045,999", 0),
    Linha(11, false, "19/03/2026", "10:00", 7, 2, 1, "20", "5,799", "200020", 0),
    Linha(11, true, "19/03/2026", "10:00", 7, 2, 1, "20", "5,799", "200020", 1234),
    Linha(14, false, "20/03/2026", "08:00", 9, 4, 9, "30", "5,499", "400030", 0),
    Linha(12, true, "20/03/2026", "09:00", 44, 3, 2, "10,5", "3,999", "300010,5", 0),
};

bool Descricao(int32_t chave, QString& d) {
    if (chave == 1) d = QStringLiteral("GASOLINA COMUM");
    else if (chave == 2) d = QStringLiteral("ETANOL");
    else return false;
    return true;
}

QStringList Grade(const QList<AbastecimentoAutomacao>& lista) {
    QStringList g;
    for (const AbastecimentoAutomacao& a : lista) g << ColunasGradeAbastecimento(a).join(u'|');
    return g;
}

const QString Linha10 = QStringLiteral("19/03/26 09:59 QUI|7 MARIA SOUZA|1|1|GASOLINA COMUM|45,999|5,499|100.045,999||10 |7");
const QString Linha11 = QStringLiteral("19/03/26 10:00 QUI|7 MARIA SOUZA|2|1|GASOLINA COMUM|20,000|5,799|200.020,000|1234|11 |7");
const QString Linha12 =
    QString::fromUtf8("20/03/26 09:00 SEX|44 COD. PEMU 44 NÃO LOCALIZADO|3|2|ETANOL|10,500|3,999|300.010,500||12 |44");
const QString Linha13 = QStringLiteral("20/03/26 09:01 SEX||1|1|GASOLINA COMUM|5,000|5,499|100.050,999||13 |0");

TEST(AbastecimentosAutomacao, ListaDoPeriodoComCadaAbastecimentoUmaVez) {
    const struct {
        const char *di, *hi, *df, *hf;
        QStringList grade;
    } casos[] = {
        // From 10:00 of one day to 09:00 of the next: 10 is too early, 13 too late.
        {"19/03/2026", "10:00", "20/03/2026", "09:00", {Linha11, Linha12}},
        {"19/03/2026", "00:00", "20/03/2026", "23:59", {Linha13, Linha10, Linha11, Linha12}},
        {"20/03/2026", "09:00", "20/03/2026", "09:00", {Linha12}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.di) + " " + c.hi + " - " + c.df + " " + c.hf);
        const PeriodoAbastecimentos p{Dia(c.di), Min(c.hi), Dia(c.df), Min(c.hf)};
        EXPECT_EQ(Grade(MonteAbastecimentos(Linhas, p, Funcionarios, Descricao)), c.grade);
    }
}

TEST(AbastecimentosAutomacao, FiltrosSoOndeTemValor) {
    const QList<AbastecimentoAutomacao> todos =
        MonteAbastecimentos(Linhas, {Dia("19/03/2026"), 0, Dia("20/03/2026"), 1439}, Funcionarios, Descricao);
    const auto v3 = [](const char* t) { return TextoToValor3Dec(QLatin1String(t)); };
    const auto v2 = [](const char* t) { return TextoToValor(QLatin1String(t)); };
    const struct {
        const char* caso;
        FiltroAbastecimentos filtro;
        QList<int32_t> indices;
    } casos[] = {
        {"nenhum", {}, {13, 10, 11, 12}},
        {"volume de 20", {v3("20"), {}, {}, {}, 0, 0, 0}, {10, 11}},
        {"volume até 10,5", {{}, v3("10,5"), {}, {}, 0, 0, 0}, {13, 12}},
        {"valor de 5,50", {{}, {}, v2("5,50"), {}, 0, 0, 0}, {11}},
        {"valor até 5,49", {{}, {}, {}, v2("5,49"), 0, 0, 0}, {12}},
        {"bico 1", {{}, {}, {}, {}, 1, 0, 0}, {13, 10}},
        {"nota 1234", {{}, {}, {}, {}, 0, 1234, 0}, {11}},
        {"vendedor 44", {{}, {}, {}, {}, 0, 0, 44}, {12}},
        {"nada", {{}, {}, {}, {}, 2, 0, 44}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QList<int32_t> achados;
        for (const AbastecimentoAutomacao& a : todos)
            if (AbastecimentoNoFiltro(a, c.filtro)) achados << a.indice;
        EXPECT_EQ(achados, c.indices);
    }
}

class TelaAbastecimentosTest : public CuponsFixture {
protected:
    void SetUp() override {
        CuponsFixture::SetUp();
        tela.funcionarios = Funcionarios;
        tela.leiaAbastecimentos = [this](int32_t, int32_t, QList<LinhaConsultaAbastecimento>& l) {
            ++leituras;
            if (!consultaResponde) return false;
            l = Linhas;
            return true;
        };
        tela.abraCombustiveis = [this]() -> std::optional<DescricaoCombustivel> {
            if (!arquivoCombustiveis) return std::nullopt;
            return DescricaoCombustivel(Descricao);
        };
    }
    void periodo(const char* di, const char* hi, const char* df, const char* hf) {
        tela.DataInicial = QLatin1String(di);
        tela.HoraInicial = QLatin1String(hi);
        tela.DataFinal = QLatin1String(df);
        tela.HoraFinal = QLatin1String(hf);
    }
    QStringList mensagens() const {
        QStringList m;
        for (const auto& p : operadorPadrao->pedidos()) m << p.texto;
        return m;
    }
    TelaAbastecimentosAutomacao tela;
    bool consultaResponde = true, arquivoCombustiveis = true;
    int leituras = 0;
};

TEST_F(TelaAbastecimentosTest, PeriodoConferidoCampoACampo) {
    const struct {
        const char *di, *hi, *df, *hf, *mensagem, *foco;
    } casos[] = {
        {"32/03/2026", "06:00", "20/03/2026", "14:00", "Informe a data inicial.", "DataInicial"},
        {"19/03/2026", "25:00", "20/03/2026", "14:00", "Informe a hora inicial.", "HoraInicial"},
        {"19/03/2026", "06:00", "", "14:00", "Informe a data final.", "DataFinal"},
        {"19/03/2026", "06:00", "20/03/2026", "", "Informe a hora final.", "HoraFinal"},
        {"19/03/2026", "06:00", "19/03/2026", "06:00", "Período informado inválido.", "DataInicial"},
        {"20/03/2026", "06:00", "19/03/2026", "14:00", "Período informado inválido.", "DataInicial"},
        {"01/03/2026", "00:00", "31/03/2026", "23:59", "Período informado não pode ser superior a 30 dias.", "DataInicial"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        operadorPadrao->responda(mrOk);
        periodo(c.di, c.hi, c.df, c.hf);
        tela.btnProcessarClick();
        EXPECT_EQ(operadorPadrao->pedidos().last().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(tela.foco, QLatin1String(c.foco));
        EXPECT_TRUE(tela.carregados.isEmpty());
    }
    EXPECT_EQ(leituras, 0);
    // Thirty days, both ends counted, are read.
    const int antes = int(operadorPadrao->pedidos().size());
    periodo("01/03/2026", "00:00", "30/03/2026", "23:59");
    tela.btnProcessarClick();
    EXPECT_EQ(leituras, 1);
    EXPECT_EQ(int(operadorPadrao->pedidos().size()), antes);
    EXPECT_EQ(tela.grade.size(), 4);
}

TEST_F(TelaAbastecimentosTest, CargaFiltroEVendedores) {
    periodo("19/03/2026", "10:00", "20/03/2026", "09:00");
    tela.btnProcessarClick();
    EXPECT_TRUE(tela.painelFiltroHabilitado);
    EXPECT_TRUE(tela.painelPeriodoHabilitado);
    EXPECT_EQ(tela.grade.size(), 2);
    EXPECT_EQ(tela.foco, QStringLiteral("Lista"));
    ASSERT_EQ(tela.vendedores.size(), 2);
    EXPECT_EQ(tela.vendedores.at(1).nome, QString::fromUtf8("COD. PEMU 44 NÃO LOCALIZADO"));
    // The filters work on what was loaded: the database is not read again.
    tela.NumeroNF = QStringLiteral("1234");
    tela.btnFiltroClick();
    ASSERT_EQ(tela.grade.size(), 1);
    EXPECT_EQ(tela.grade.at(0).join(u'|'), Linha11);
    tela.NumeroNF.clear();
    tela.vendedorSelecionado = 1;
    tela.btnFiltroClick();
    ASSERT_EQ(tela.grade.size(), 1);
    EXPECT_EQ(tela.grade.at(0).at(9), QStringLiteral("12 "));
    EXPECT_EQ(leituras, 1);
    // Filters that match nothing: an empty grid, no message.
    tela.Bico = QStringLiteral("8");
    tela.btnFiltroClick();
    EXPECT_TRUE(tela.grade.isEmpty());
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'\n').toStdString();
    // A change of the period drops the loaded fuelings and the filters.
    tela.PeriodoAlterado();
    EXPECT_TRUE(tela.carregados.isEmpty());
    EXPECT_TRUE(tela.Bico.isEmpty());
    EXPECT_TRUE(tela.vendedores.isEmpty());
    EXPECT_FALSE(tela.painelFiltroHabilitado);
}

TEST_F(TelaAbastecimentosTest, FalhaDeLeituraMostradaComoIndisponivel) {
    const char* const semVendas = "Não foram encontradas vendas para o período e critérios informados. Verifique.";
    const struct {
        const char* caso;
        bool consulta, arquivo;
        QStringList mensagens;
    } casos[] = {
        {"automação não responde", false, true,
         {QString::fromUtf8("Dados indisponíveis: não foi possível consultar os abastecimentos da automação.")}},
        {"sem cadastro de combustíveis", true, false,
         {QString::fromUtf8("Erro ao retornar cadastro de combustíveis, entre em contato com a PEMU Sistemas."),
          QString::fromUtf8(semVendas)}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        consultaResponde = c.consulta;
        arquivoCombustiveis = c.arquivo;
        const int antes = int(operadorPadrao->pedidos().size());
        for (qsizetype i = 0; i < c.mensagens.size(); ++i) operadorPadrao->responda(mrOk);
        periodo("19/03/2026", "10:00", "20/03/2026", "09:00");
        tela.btnProcessarClick();
        EXPECT_EQ(mensagens().mid(antes), c.mensagens);
        EXPECT_FALSE(tela.painelFiltroHabilitado);
        EXPECT_TRUE(tela.grade.isEmpty());
        EXPECT_EQ(tela.indisponivel, !c.consulta);
    }
}

TEST_F(TelaAbastecimentosTest, ExitsDosCamposDeFiltro) {
    const struct {
        const char *digitado, *volume, *preco;
    } casos[] = {{"1234,5", "1.234,500", "1.234,50"}, {"5,499", "5,499", "5,49"}, {"0", "", ""}, {"", "", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        QString v = QLatin1String(c.digitado), p = QLatin1String(c.digitado);
        tela.VolumeExit(v);
        tela.PrecoExit(p);
        EXPECT_EQ(v, QLatin1String(c.volume));
        EXPECT_EQ(p, QLatin1String(c.preco));
    }
    // What the exits wrote reads back as the same bound.
    tela.VolumeDe = QStringLiteral("1.234,500");
    EXPECT_EQ(tela.filtro().volumeDe, TextoToValor3Dec(QStringLiteral("1234,5")));
}

TEST_F(TelaAbastecimentosTest, DescricoesDoArquivoDeCombustiveis) {
    EXPECT_FALSE(AbraDescricoesCombustiveis().has_value());
    RegCombustivel c;
    c.grave<"INDEXFIELD">(2);
    c.grave<"Descricao">(QStringLiteral("ETANOL HIDRATADO"));
    ASSERT_EQ(GraveCombustivel(c), 0);
    const std::optional<DescricaoCombustivel> d = AbraDescricoesCombustiveis();
    ASSERT_TRUE(d.has_value());
    QString texto;
    EXPECT_TRUE((*d)(2, texto));
    EXPECT_EQ(texto, QStringLiteral("ETANOL HIDRATADO"));
    EXPECT_FALSE((*d)(3, texto));
}

TEST_F(TelaAbastecimentosTest, JanelaCabeEm800x600EFechaComEsc) {
    TfrmRelatorio_AbastecimentosAutomacao janela;
    EXPECT_LE(janela.minimumSizeHint().width(), 800);
    EXPECT_LE(janela.minimumSizeHint().height(), 600);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("   Pesquisa de abastecimentos realizados"));
    EXPECT_EQ(janela.bLista()->horizontalHeaderItem(9)->text(), QStringLiteral("No. abast. "));
    EXPECT_TRUE(janela.bLista()->isColumnHidden(10));
    EXPECT_EQ(janela.logica().HoraInicial, QStringLiteral("00:00"));
    EXPECT_EQ(janela.logica().HoraFinal, QStringLiteral("15:30"));
    EXPECT_FALSE(janela.logica().painelFiltroHabilitado);
    janela.show();
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

// The query over a real automation database: both tables, the fuel book's tank and the fuel
// record read, the settled copy of a fueling marked as such, days outside the period left out.
class AbastecimentosBancoTest : public CuponsFixture {
protected:
    void SetUp() override {
        CuponsFixture::SetUp();
        frmMain().BancoAut.Path = estacao->pasta() + QStringLiteral("QEVO");
        banco = frmMain().BancoAut.Path + QStringLiteral("/AUTOMACAO/DATA/PEMUDB_AUT.FDB");
        ASSERT_TRUE(simulador.abra(banco, QStringLiteral("SYSDBA"), {})) << simulador.erro().toStdString();
        ASSERT_TRUE(BD().FB_IniciarBancoAUT(false));
    }
    void TearDown() override {
        TBD::libere();
        frmMain().BDAutConectado = false;
        CuponsFixture::TearDown();
    }
    void rode(const QString& sql) {
        Transacao t(&simulador.conexao());
        Consulta q(&simulador.conexao(), &t);
        q.definaSQL(sql);
        ASSERT_TRUE(q.execute()) << q.erro().texto().toStdString();
        ASSERT_TRUE(t.confirme());
    }
    SimuladorAutomacao simulador;
    QString banco;
};

TEST_F(AbastecimentosBancoTest, LeAsDuasTabelasComTanqueECombustivel) {
    SimuladorAutomacao::Abastecimento a{QStringLiteral("01"), TextoToValor3Dec(QStringLiteral("45,999")),
                                        TextoToValor3Dec(QStringLiteral("5,499")), 7};
    a.bicoLmc = 1;
    a.tanqueLmc = 3;
    a.combustivel = 2;
    const int32_t aberto = simulador.abasteca(a);
    const int32_t liquidado = simulador.abasteca(a);
    ASSERT_GT(liquidado, 0) << simulador.erro().toStdString();
    rode(QStringLiteral("update ABASTECIMENTOS set DELETED = 'T', NUMERO_NF = 1234 where INDEXFIELD = %1").arg(liquidado));
    ASSERT_EQ(simulador.mova(), 1) << simulador.erro().toStdString();
    // A fueling the module copied to the history but has not yet removed from the open table.
    rode(QStringLiteral("insert into ABASTECIMENTOS select * from ABASTECIMENTOS_HISTORICO where INDEXFIELD = %1").arg(liquidado));
    rode(QStringLiteral("update ABASTECIMENTOS set NUMERO_NF = 0 where INDEXFIELD = %1").arg(liquidado));
    rode(QStringLiteral("update ABASTECIMENTOS set DATA = DATA - 40 where INDEXFIELD = %1").arg(aberto));
    const int32_t hoje = ReturnDiaSerialHoje();
    QList<LinhaConsultaAbastecimento> linhas;
    ASSERT_TRUE(LeiaAbastecimentosAutomacao(SubtraiaDiasDiaSerial(hoje, 1), hoje, linhas));
    ASSERT_EQ(linhas.size(), 2);
    for (const LinhaConsultaAbastecimento& l : linhas) {
        EXPECT_EQ(l.indice, liquidado);
        EXPECT_EQ(l.tanqueLmc, 3);
        EXPECT_EQ(l.combustivel, 2);
        EXPECT_EQ(l.bicoLmc, 1);
        EXPECT_EQ(l.volume, TextoToValor3Dec(QStringLiteral("45,999")));
        EXPECT_EQ(l.numeroNF, l.historico ? 1234 : 0);
    }
    EXPECT_NE(linhas.at(0).historico, linhas.at(1).historico);
    const QList<AbastecimentoAutomacao> lista =
        MonteAbastecimentos(linhas, {SubtraiaDiasDiaSerial(hoje, 1), 0, hoje, 1439}, Funcionarios, Descricao);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.at(0).numeroNF, 1234);
    // Without the automation database the reading fails; it never answers an empty period.
    frmMain().BDAutConectado = false;
    EXPECT_FALSE(LeiaAbastecimentosAutomacao(hoje, hoje, linhas));
}

}  // namespace teste_abastecimentos
