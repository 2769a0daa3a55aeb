// The day's work on a station with a history, as the program starts it: every statement the start,
// the cash report, the period's coupon listing, the fuellings query, the sales mix, the attendants'
// productivity and settlement, a stored sale's look-ups, the export of a closed shift and the shift
// closing's load prepare is read with the plan the engine gives it, and none may read a table that
// grows with the history from end to end. The station leaves its indexes' figures to the start, as
// a station that grew since its last start does.
#include "demo_teste.h"

#include "estacao/estacao_grande.h"

#include "app/frmmain.h"
#include "cash/lancamentos.h"
#include "cash/lista_caixas.h"
#include "cash/servicos_caixa.h"
#include "closing/exportacao/exportacao_caixa.h"
#include "closing/fechamento_caixa.h"
#include "closing/relatorio/relatorio_caixa.h"
#include "common/estado.h"
#include "coupon/cupom_sql.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "fiscal/zreduction/totalizacao_cupons.h"
#include "reports/abastecimentos_automacao.h"
#include "reports/acerto_funcionario.h"
#include "reports/mix_vendas.h"
#include "reports/produtividade_funcionarios.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The tables whose rows come with every sale, shift or fuelling (the pending fuellings are not:
// the automation module moves the settled ones to their history).
const QSet<QString> TabelasDoHistorico = {
    "CUPOM_MAIN",         "CUPOM_ITENS",        "CUPOM_PGTO",   "CUPOM_ITENS_CARPRO", "CUPOM_CANCELADO",
    "CUPOM_TROCO",        "CAIXAS_LANCAMENTOS", "CAIXAS_TOTAL", "CAIXAS_ENCERRANTE",  "ABASTECIMENTOS_HISTORICO",
    "DFE_MAIN",           "CONSUMIDOR_CUPOM",
};

struct PlanoVisto {
    QString etapa, sql, plano;
};

// The tables the plan reads whole, by the names the statement gives them (an alias is a table's).
QStringList tabelasLidasInteiras(const PlanoVisto& p) {
    // The first rows of a table with no condition are a few rows, however large the table.
    static const QRegularExpression primeiras(QStringLiteral("^\\s*SELECT\\s+FIRST\\s+\\d+\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression condicao(QStringLiteral("\\b(WHERE|ORDER|GROUP|JOIN)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (primeiras.match(p.sql).hasMatch() && !condicao.match(p.sql).hasMatch()) return {};
    QHash<QString, QString> nomes;
    static const QRegularExpression origem(QStringLiteral("\\b(?:FROM|JOIN)\\s+([A-Z_][A-Z0-9_$]*)(?:\\s+(?:AS\\s+)?([A-Z_][A-Z0-9_$]*))?"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QSet<QString> naoApelidos = {"WHERE", "ON", "LEFT", "RIGHT", "INNER", "OUTER", "JOIN", "ORDER",
                                              "GROUP", "UNION", "FULL", "CROSS", "HAVING", "ROWS", "PLAN"};
    for (auto m = origem.globalMatch(p.sql); m.hasNext();) {
        const QRegularExpressionMatch c = m.next();
        const QString tabela = c.captured(1).toUpper(), apelido = c.captured(2).toUpper();
        nomes.insert(tabela, tabela);
        if (!apelido.isEmpty() && !naoApelidos.contains(apelido)) nomes.insert(apelido, tabela);
    }
    QStringList inteiras;
    static const QRegularExpression natural(QStringLiteral("([A-Z_][A-Z0-9_$]*) NATURAL"));
    for (auto m = natural.globalMatch(p.plano.toUpper()); m.hasNext();) {
        const QString nome = m.next().captured(1);
        const QString tabela = nomes.value(nome, nome);
        if (TabelasDoHistorico.contains(tabela)) inteiras << tabela;
    }
    return inteiras;
}

class PlanosEstacaoCheia : public ::testing::Test {
protected:
    // One station for the file's tests, made once.
    static void SetUpTestSuite() {
        pastaEstacao = new QTemporaryDir;
        TamanhosEstacaoGrande t;
        t.fracao = 0.01;
        t.diasMes = 5;
        t.cuponsPorDiaMes = 200;
        t.diasHistorico = 60;
        t.recalculeEstatisticas = false;
        OperadorRoteirizado operador;
        QString falha;
        estacaoFeita = CrieEstacaoGrande(pastaEstacao->filePath("ESTACAO"), t, *resumoEstacao(), falha);
        if (!estacaoFeita) std::fprintf(stderr, "%s\n", falha.toLocal8Bit().constData());
    }
    static void TearDownTestSuite() {
        delete pastaEstacao;
        pastaEstacao = nullptr;
    }
    static ResumoEstacaoGrande* resumoEstacao() {
        static ResumoEstacaoGrande r;
        return &r;
    }
    void SetUp() override {
        ASSERT_TRUE(estacaoFeita);
        resumo = *resumoEstacao();
        instaleObservadorPlanos([this](const QString& sql, const QString& plano) {
            QMutexLocker t(&trava);
            planos.append({etapa, sql, plano});
        });
        etapa = QStringLiteral("partida");
        ASSERT_TRUE(principal.Inicie(resumo.pasta, {}).continuar);
        iniciado = true;
    }
    void TearDown() override {
        instaleObservadorPlanos(nullptr);
        if (iniciado) EncerreProgramaDemo(principal);
    }
    void rode(const char* nome, const std::function<void()>& passo) {
        {
            QMutexLocker t(&trava);
            etapa = QString::fromUtf8(nome);
        }
        passo();
    }
    // The pages this attachment has read from the engine's cache since it attached.
    static int64_t leiturasPaginas(Conexao& conexao) {
        // The monitoring tables are a snapshot per transaction: each reading takes a new one.
        Transacao t(&conexao);
        Consulta q(&conexao, &t);
        q.definaSQL(QStringLiteral("SELECT S.MON$PAGE_FETCHES AS F FROM MON$ATTACHMENTS A JOIN MON$IO_STATS S ON "
                                   "S.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        EXPECT_TRUE(q.abra()) << q.erro().texto().toStdString();
        const int64_t f = q.campo("F").inteiro64();
        q.feche();
        t.confirme();
        return f;
    }

    static inline QTemporaryDir* pastaEstacao = nullptr;
    static inline bool estacaoFeita = false;
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    ResumoEstacaoGrande resumo;
    TfrmMain principal;
    bool iniciado = false;
    QMutex trava;
    QString etapa;
    QList<PlanoVisto> planos;
};

TEST_F(PlanosEstacaoCheia, NoQueryOfTheDaysWorkReadsAHistoryTableWhole) {
    EstadoMain& m = frmMain();
    rode("relatório de caixa", [&] {
        RelatorioCaixa relatorio(resumo.turnoAberto, 48);
        QStringList linhas;
        relatorio.Gere(linhas, QString(30, u'1'));
        EXPECT_GT(linhas.size(), 20);
    });
    rode("cupons do período", [&] {
        int32_t primeiro = 0, ultimo = 0;
        QVector<CupomListado> lista;
        EXPECT_EQ(ListeCuponsDoPeriodo(resumo.ontem, resumo.ontem, 0, m.NumeroPDV, primeiro, ultimo, false, lista),
                  ResultadoListagem::Ok);
        EXPECT_FALSE(lista.isEmpty());
    });
    rode("primeiro dia dos turnos no banco", [&] { EXPECT_GT(DataInicioCaixasBD(), 0); });
    rode("abastecimentos da automação", [&] {
        QList<LinhaConsultaAbastecimento> linhas;
        EXPECT_TRUE(LeiaAbastecimentosAutomacao(resumo.ontem, resumo.ontem, linhas));
        EXPECT_FALSE(linhas.isEmpty());
    });
    rode("mix de vendas", [&] {
        // The station's fuels as the base, every other product of the first coupon highlighted.
        QStringList base, destacados;
        RegCupom ultimo;
        QVector<RegCupomProduto> itens;
        ASSERT_TRUE(LerUltimoCupomDaCopia(ultimo, m.NumeroPDV));
        for (int32_t chave = ultimo.chave(); chave > ultimo.chave() - 10 && base.isEmpty(); --chave) {
            RegCupom c;
            if (LerCupomGravado(chave, c, itens) != 1) continue;
            for (const RegCupomProduto& i : itens)
                (i.leia<"TIPOITEM">() == 1 ? base : destacados) << QString::number(i.leia<"PRODUTO_COD">());
        }
        ASSERT_FALSE(base.isEmpty());
        Valor total, totalBase, totalDestacado;
        QStringList lista;
        bool falhou = false;
        ReturnTotaisVendedores(base, destacados, resumo.primeiroDiaMes, 0, resumo.hoje, 24 * 60 - 1, {}, true, total,
                               totalBase, totalDestacado, lista, falhou);
        EXPECT_FALSE(falhou);
    });
    rode("produtividade dos frentistas", [&] {
        Valor total;
        QStringList linhas;
        QString mensagem;
        ReturnProdutividadeFuncionarios(resumo.turnoOntem, 0, total, linhas, mensagem);
    });
    rode("acerto dos funcionários", [&] {
        const QList<FuncionarioAcerto> funcionarios = LeiaFuncionariosCadastrados();
        QList<int32_t> codigos;
        for (const FuncionarioAcerto& f : funcionarios) codigos << f.codigo;
        QList<AcertoSintetico> sinteticos;
        QList<AcertoAnalitico> analiticos;
        const PeriodoAcerto periodo{resumo.ontem, 0, resumo.ontem, 24 * 60 - 1};
        EXPECT_TRUE(ReturnVendasSinteticas(codigos, periodo, funcionarios, sinteticos));
        EXPECT_TRUE(ReturnVendasAnaliticas(codigos, periodo, funcionarios, analiticos));
    });
    rode("cupom gravado", [&] {
        RegCupom ultimo;
        ASSERT_TRUE(LerUltimoCupomDaCopia(ultimo, m.NumeroPDV));
        EXPECT_EQ(ReturnChaveCupomGravado(ultimo), ultimo.chave());
        RegCupom cabecalho;
        QVector<RegCupomProduto> itens;
        EXPECT_EQ(LerCupomGravado(ultimo.chave(), cabecalho, itens), 1);
    });
    rode("exportação do turno fechado", [&] { EXPECT_TRUE(ExporteCaixaRetaguarda(resumo.turnoOntem)); });
    rode("início do fechamento", [&] {
        // The demo's pending fuellings settled, as a shift is closed without any.
        Consulta q(&BD().IB_ConnectionAUT);
        q.definaSQL(QStringLiteral("UPDATE ABASTECIMENTOS SET DELETED = 'T'"));
        ASSERT_TRUE(q.execute());
        EXPECT_TRUE(IniciarFechamentoCaixa(resumo.turnoAberto) != nullptr);
    });
    // Last: the printer the sales screen starts may answer with a serial of its own.
    rode("tela de vendas", [&] {
        ListaCaixasAbertos lista;
        lista.CarregueListaCaixasAbertos();
        for (int i = 0; i < lista.linhas().size(); ++i)
            if (lista.linhas()[i].Turno == resumo.turnoAberto) lista.selecione(i);
        int aberturas = 0;
        const auto abra = servicosCaixa().AbraTelaVendas;
        servicosCaixa().AbraTelaVendas = [&](auto&&... a) {
            ++aberturas;
            if (abra) abra(a...);
        };
        EXPECT_TRUE(lista.btnSelectClick());
        EXPECT_EQ(aberturas, 1);
    });
    instaleObservadorPlanos(nullptr);

    QSet<QString> etapas;
    QStringList lidasInteiras;
    // PDV_PLANOS=1 lists every plan seen, for the one reading them.
    const bool listar = qEnvironmentVariableIntValue("PDV_PLANOS") == 1;
    for (const PlanoVisto& p : planos) {
        etapas << p.etapa;
        if (listar) std::printf("%s: %s\n  => %s\n", p.etapa.toUtf8().constData(), p.sql.simplified().toUtf8().constData(),
                                p.plano.simplified().toUtf8().constData());
        const QStringList tabelas = tabelasLidasInteiras(p);
        if (!tabelas.isEmpty())
            lidasInteiras << p.etapa + " [" + tabelas.join(", ") + "]: " + p.sql.simplified() + "\n  => " + p.plano.simplified();
    }
    EXPECT_TRUE(lidasInteiras.isEmpty()) << lidasInteiras.join("\n").toStdString();
    // Every step reached the database, so its plans were read.
    for (const char* e : {"partida", "tela de vendas", "relatório de caixa", "cupons do período", "primeiro dia dos turnos no banco",
                          "abastecimentos da automação", "mix de vendas", "acerto dos funcionários", "cupom gravado",
                          "exportação do turno fechado", "início do fechamento"})
        EXPECT_TRUE(etapas.contains(QString::fromUtf8(e))) << e;
}

}  // namespace

namespace {

// The day the database road began is found at every start: its reads follow a few days' coupons,
// never the history (a sort of every coupon stored cost a year's station 1,07 million page reads).
TEST_F(PlanosEstacaoCheia, TheStartsFirstDayOfTheDatabaseShiftsReadsAFewDaysNotTheHistory) {
    Conexao& servidor = BD().IB_ConnectionSERVER;
    const int64_t antes = leiturasPaginas(servidor);
    const int32_t dia = DataInicioCaixasBD();
    const int64_t leituras = leiturasPaginas(servidor) - antes;
    EXPECT_GT(dia, 0);
    // A station's history of ten thousand coupons: a few days' worth of their pages at most.
    EXPECT_LT(leituras, resumo.cupons / 20) << leituras << " page reads for " << resumo.cupons << " coupons";
}

}  // namespace
