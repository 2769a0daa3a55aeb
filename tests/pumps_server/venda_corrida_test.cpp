// Two tills (processes) on a real Firebird server: both try to sell the same thousand fuelings
// at once, and exactly one sells each while the other is told who holds it; and a till killed
// after its coupon was stored but before its fuelings were settled settles them when it starts
// again, so they are never sold a second time.
#include "common/arquivo_texto.h"
#include "common/estado.h"
#include "data/automacao/esquema_automacao.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data_server/automacao_servidor.h"
#include "pumps/venda_abastecimentos.h"
#include "support/estacao_temporaria.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int Rodadas = 1000;

class VendaCorridaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ServidorDeTeste::disponivel())
            GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
        ASSERT_NO_FATAL_FAILURE(servidor.prepare());
        QDir().mkpath(servidor.pastaBanco + "AUTOMACAO/DATA");
        banco = QStringLiteral("127.0.0.1/%1:%2AUTOMACAO/DATA/PEMUDB_AUT.FDB").arg(servidor.porta).arg(servidor.pastaBanco);
        EstadoMain& e = frmMain();
        e.BancoAut = e.BancoServer;
        e.BDAutConectado = false;
        e.Config.LeituraBombasAtiva = true;
        senha = qEnvironmentVariable("PDV_FBSERVER") + "/senha";
    }
    void TearDown() override {
        EstadoMain& e = frmMain();
        e.BDAutConectado = false;
        e.Config.LeituraBombasAtiva = false;
        e.NumeroPDV = 1;
        TBDAut::libere();
        TBD::libere();
    }

    void abasteca(int quantidade) { AbastecaNoServidor(servidor, banco, estacao.pasta(), quantidade); }
    QStringList argumentos(const char* modo, int pdv) const {
        return {QString::fromLatin1(modo), QString::number(servidor.porta), servidor.pastaBanco, senha, QString::number(pdv)};
    }

    EstacaoTemporaria estacao;
    ServidorDeTeste servidor;
    QString banco, senha;
};

TEST_F(VendaCorridaTest, TwoTillsSellingTheSameFuelingsOnlyOneSellsEach) {
    ASSERT_NO_FATAL_FAILURE(abasteca(Rodadas));
    constexpr int A = 3, B = 5;
    QProcess a, b;
    a.start(QStringLiteral(PDV_ABASTECIMENTO_FILHO), argumentos("corrida", A) << QString::number(Rodadas));
    b.start(QStringLiteral(PDV_ABASTECIMENTO_FILHO), argumentos("corrida", B) << QString::number(Rodadas));
    ASSERT_TRUE(a.waitForFinished(600000));
    ASSERT_TRUE(b.waitForFinished(600000));
    ASSERT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    ASSERT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    const QStringList la = QString::fromLatin1(a.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QStringList lb = QString::fromLatin1(b.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(la.size(), Rodadas);
    ASSERT_EQ(lb.size(), Rodadas);
    int vitorias[2] = {};
    for (int i = 0; i < Rodadas; ++i) {
        const QStringList x = la[i].split(' '), y = lb[i].split(' ');
        const bool ganhouA = x[2].toInt() == A + TBDAut::BaseMarcacao, ganhouB = y[2].toInt() == B + TBDAut::BaseMarcacao;
        ASSERT_NE(ganhouA, ganhouB) << "fueling " << i + 1 << ": " << la[i].toStdString() << " / " << lb[i].toStdString();
        ++vitorias[ganhouA ? 0 : 1];
        // The loser is told by whom it is held: the winner's reservation or its sale's mark.
        const int vencedor = ganhouA ? A : B;
        const int dito = (ganhouA ? y : x)[1].toInt();
        EXPECT_TRUE(dito == vencedor || dito == vencedor + TBDAut::BaseMarcacao)
            << "fueling " << i + 1 << " told " << dito;
    }
    // The database agrees: every fueling is marked for exactly the winner's sale.
    TBD& bd = BD();
    ASSERT_TRUE(bd.FB_IniciarBancoAUT(false));
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryAUT(q, t);
    q->definaSQL(QStringLiteral("select PDV_SELECAO, count(*) as N from ABASTECIMENTOS group by PDV_SELECAO"));
    ASSERT_TRUE(q->abra());
    QMap<int, int> porValor;
    for (; !q->eof(); q->proximo()) porValor[q->campo("PDV_SELECAO").inteiro()] = q->campo("N").inteiro();
    // Any share of the wins will do, one till's all of them included: a till with none has no row.
    QMap<int, int> esperado;
    if (vitorias[0] > 0) esperado[A + TBDAut::BaseMarcacao] = vitorias[0];
    if (vitorias[1] > 0) esperado[B + TBDAut::BaseMarcacao] = vitorias[1];
    EXPECT_EQ(vitorias[0] + vitorias[1], Rodadas);
    EXPECT_EQ(porValor, esperado);
    std::printf("sale race: till A sold %d, till B sold %d\n", vitorias[0], vitorias[1]);
}

TEST_F(VendaCorridaTest, ATillKilledBeforeTheSettlementSettlesAtRestart) {
    ASSERT_NO_FATAL_FAILURE(abasteca(3));
    Conexao& c = servidor.criadora;
    for (const char* sql : {"CREATE TABLE CUPOM_MAIN (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, IDCOPIA INTEGER, NUMERO_COO INTEGER, "
                            "CANCELADO CHAR(1))",
                            "CREATE TABLE CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN INTEGER, CANCELADO CHAR(1), "
                            "INDEXFIELD_PEMUAUT INTEGER)"}) {
        Transacao t(&c);
        Consulta q(&c, &t);
        q.definaSQL(QString::fromLatin1(sql));
        ASSERT_TRUE(q.execute() && t.confirme()) << q.erro().texto().toStdString();
    }
    constexpr int Pdv = 4;
    QProcess filho;
    filho.start(QStringLiteral(PDV_ABASTECIMENTO_FILHO), argumentos("venda", Pdv) << "2" << "90");
    ASSERT_TRUE(filho.waitForReadyRead(60000)) << filho.readAllStandardError().toStdString();
    ASSERT_EQ(filho.readLine().trimmed(), "gravado");
    ::kill(pid_t(filho.processId()), SIGKILL);
    ASSERT_TRUE(filho.waitForFinished(10000));

    // The till starts again.
    EstadoMain& e = frmMain();
    e.NumeroPDV = Pdv;
    TBD& bd = BD();
    ASSERT_TRUE(bd.FB_IniciarBancoAUT(false));
    ASSERT_TRUE(bd.FB_IniciarBancoSERVER());
    TBDAut::instancia().Aguarde = [](int) {};
    EXPECT_EQ(RecupereAbastecimentosMarcados(false), 1);
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryAUT(q, t);
    q->definaSQL(QStringLiteral("select DELETED, CODIGO_CUPOM_BAIXA from ABASTECIMENTOS where INDEXFIELD = 2"));
    ASSERT_TRUE(q->abra());
    EXPECT_EQ(q->campo("DELETED").texto(), "T");
    EXPECT_EQ(q->campo("CODIGO_CUPOM_BAIXA").inteiro(), 90);
    q->feche();
    // No till can take it again, and a second start settles nothing more.
    EXPECT_NE(TBDAut::instancia().SelecionarAbastecimento(2, 7), 7);
    EXPECT_EQ(RecupereAbastecimentosMarcados(false), 0);
}

}  // namespace
