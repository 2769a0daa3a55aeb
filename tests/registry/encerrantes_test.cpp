#include "bicos_teste.h"
#include "registry/nozzles/encerrantes.h"
#include "support/caixa_em_corrida.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace {

class Encerrantes : public Pista {
protected:
    void SetUp() override {
        Pista::SetUp();
        escreva<LayoutBico>("BICOS.DAT", {bico(1, 1, 1), bico(2, 2, 4), bico(3, 3, 3)});
    }
    void definaAtual(int32_t chave, Valor atual) {
        RegBico b;
        ASSERT_TRUE(ReturnBico_ByIndex(chave, b));
        b.grave<"EncerranteAtual">(atual);
        ASSERT_EQ(AltereBico(b), ResultadoAlteracaoBico::Gravado);
    }
    Valor atual(int32_t chave) {
        RegBico b;
        EXPECT_TRUE(ReturnBico_ByIndex(chave, b));
        EXPECT_TRUE(CheckSumBicoValido(b));
        return b.leia<"EncerranteAtual">();
    }
    Valor estoque(int32_t chaveTanque) {
        RegTanque t;
        EXPECT_TRUE(ReturnTanque_ByIndex(chaveTanque, t));
        EXPECT_TRUE(CheckSumTanqueValido(t));
        return t.leia<"Estoque">();
    }
};

TEST_F(Encerrantes, VolumeAsTheTotalizerCountsIt) {
    const struct {
        int tipo;
        const char* volume;
        const char* esperado;
    } casos[] = {
        {0, "10,005", "10,005"}, {1, "10,005", "10,010"}, {2, "10,005", "10,000"},
        {1, "10,004", "10,000"}, {2, "10,009", "10,000"}, {1, "-10,005", "-10,010"},
    };
    for (const auto& c : casos) {
        cadastros().Opcoes.TipoAlteracaoEncerrantes = c.tipo;
        EXPECT_EQ(ArredondeVolumeEncerrante(v3(c.volume)), v3(c.esperado)) << c.tipo << ' ' << c.volume;
    }
}

TEST_F(Encerrantes, TurnOverAndThePumpsOwnReading) {
    const struct {
        const char* atual;
        const char* volume;
        const char* informado;
        const char* esperado;
    } casos[] = {
        {"999999,500", "1,000", "0", "0,501"},
        {"0,500", "-1,000", "0", "999999,499"},
        {"999999,000", "2,000", "0", "1,001"},  // the maximum itself turns over
        {"4320,678", "1,000", "4321,680", "4321,680"},
        {"4320,678", "1,000", "4321,700", "4321,678"},
        {"4320,678", "1,000", "4321,668", "4321,668"},
        {"4320,678", "1,000", "0", "4321,678"},
    };
    for (const auto& c : casos) {
        definaAtual(1, v3(c.atual));
        ASSERT_TRUE(AtualizeEncerranteBico(1, v3(c.volume), v3(c.informado)));
        EXPECT_EQ(atual(1), v3(c.esperado)) << c.atual << " + " << c.volume << " (" << c.informado << ")";
    }
    EXPECT_FALSE(AtualizeEncerranteBico(9, v3("1,000"), Valor()));
    EXPECT_TRUE(linhasLog("SYSTEM").isEmpty()) << "an absent nozzle is not logged";
}

TEST_F(Encerrantes, TankStockFollowsTheSale) {
    ASSERT_TRUE(AtualizeEstoqueTanqueLMC(1, v3("-30,250")));
    EXPECT_EQ(estoque(1), v3("4969,750"));
    ASSERT_TRUE(AtualizeEstoqueTanqueLMC(3, v3("-6000,000")));
    EXPECT_EQ(estoque(3), v3("-1000,000")) << "selling more than the tank holds shows as a negative stock";
    EXPECT_FALSE(AtualizeEstoqueTanqueLMC(9, v3("1,000")));
    EXPECT_TRUE(linhasLog("").isEmpty());
}

TEST_F(Encerrantes, ATankOutOfUseIsNotTouchedAndLogged) {
    const QByteArray antes = leia("W6169002.DAT");
    EXPECT_FALSE(AtualizeEstoqueTanqueLMC(2, v3("-1,000")));
    EXPECT_EQ(leia("W6169002.DAT"), antes);
    EXPECT_TRUE(logContem("03-2024", texto("Erro ao obter INDEXFIELD do tanque LMC 4 ao atualizar estoque do combustível.")));
}

TEST_F(Encerrantes, InitialTotalizerCorrectionAndMechanicalDifference) {
    Valor novo;
    ASSERT_TRUE(SomeEncerranteAtualBico(1, v3("2,500"), novo));
    EXPECT_EQ(novo, v3("1002,500"));
    EXPECT_EQ(atual(1), v3("1002,500"));
    const QByteArray antes = leia("BICOS.DAT");
    EXPECT_FALSE(SomeEncerranteAtualBico(1, Valor(), novo));
    EXPECT_FALSE(SomeEncerranteAtualBico(1, v3("-1,000"), novo));
    EXPECT_EQ(leia("BICOS.DAT"), antes);

    frmMain().DebugPDVAtivo = false;
    ASSERT_TRUE(GraveDiferencaEncerranteMecanico(103, v3("-1,25")));
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByIndex(3, b));
    EXPECT_EQ(b.leia<"DiferencaEncerranteMecanico">(), v3("-1,25"));
    EXPECT_TRUE(CheckSumBicoValido(b));
    const QStringList debug = linhasLog("DEBUG PDV");
    ASSERT_EQ(debug.size(), 2);
    EXPECT_TRUE(debug[0].endsWith("> Atualizando bico 01"));
    EXPECT_TRUE(debug[1].endsWith("> -1,25"));
    EXPECT_FALSE(frmMain().DebugPDVAtivo);
    EXPECT_FALSE(GraveDiferencaEncerranteMecanico(999, v3("1,00")));
}

// Tills selling from one nozzle at the same moment, each a process of its own: every litre
// reaches the totalizer and the tank. Each till is this same test program, started with the
// station folder in PDV_TESTE_CAIXA, the number of sales in PDV_TESTE_VENDAS and its name in
// PDV_TESTE_ID; it says it is ready with the file PRONTO_<name> and starts selling when the
// file LARGADA appears, so that all of them sell at once.
constexpr int VendasPorCaixa = 300;

int rodeCaixa(const QString& pasta, int vendas, const QString& id = {}) {
    frmMain().definaPastas(pasta);
    CarregueTanquesLMC();
    if (!id.isEmpty()) {
        QFile pronto(pasta + "PRONTO_" + id);
        if (!pronto.open(QIODevice::WriteOnly) || !EspereArquivo(pasta + "LARGADA", 30000)) return 2;
    }
    for (int i = 0; i < vendas; ++i)
        if (!AtualizeEncerranteBico(1, Valor::deInteiro(1), Valor()) ||
            !AtualizeEstoqueTanqueLMC(1, -Valor::deInteiro(1)))
            return 1;
    return 0;
}

// Runs before the test program's main, so a till process never starts the tests.
const int caixaFilho = [] {
    const QByteArray pasta = qgetenv("PDV_TESTE_CAIXA");
    if (pasta.isEmpty()) return 0;
    std::exit(rodeCaixa(QString::fromLocal8Bit(pasta), qEnvironmentVariableIntValue("PDV_TESTE_VENDAS"),
                        qEnvironmentVariable("PDV_TESTE_ID")));
}();

TEST_F(Encerrantes, TillsSellingFromOneNozzleAtOnceLoseNoLitre) {
    const Valor inicio = atual(1), estoqueInicio = estoque(1);
    QList<QProcess*> caixas;
    for (int i = 0; i < 2; ++i) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PDV_TESTE_CAIXA", estacao.pasta());
        env.insert("PDV_TESTE_VENDAS", QString::number(VendasPorCaixa));
        env.insert("PDV_TESTE_ID", QString::number(i));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
        caixas << p;
    }
    for (QProcess* p : caixas) ASSERT_TRUE(p->waitForStarted());
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(EspereArquivo(estacao.pasta() + "PRONTO_" + QString::number(i), 30000));
    QFile largada(estacao.pasta() + "LARGADA");
    ASSERT_TRUE(largada.open(QIODevice::WriteOnly));
    // This process is the third till.
    const QString pastaDados = frmMain().PastaDados;
    EXPECT_EQ(rodeCaixa(estacao.pasta(), VendasPorCaixa), 0);
    EXPECT_EQ(frmMain().PastaDados, pastaDados);
    for (QProcess* p : caixas) {
        EXPECT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        delete p;
    }
    EXPECT_EQ(atual(1), inicio + Valor::deInteiro(3 * VendasPorCaixa));
    EXPECT_EQ(estoque(1), estoqueInicio - Valor::deInteiro(3 * VendasPorCaixa));
}

}  // namespace
