// The sales sync to the goals-management server: a closed coupon goes in the batch with its item,
// payment and the master data it names; a young coupon of a shift still open waits; the simulated
// server takes the batch or refuses it.
#include "fechamento_teste.h"

#include "common/arquivo_texto.h"
#include "common/config_ini.h"
#include "partners/sorvath/sincronismo_sorvath.h"
#include "support/bancos_servidor_teste.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QThread>

#include <optional>

namespace {

class SincronismoSorvath : public FechamentoTeste {
protected:
    void TearDown() override {
        servidor_.kill();
        servidor_.waitForFinished();
        FechamentoTeste::TearDown();
    }
    int32_t vendaFechada() {
        vendaItens();
        const int32_t coo = cooAtual();
        F11({{"1", ValorToTexto(tela().SubTotal())}});
        return retrate(coo).chave;
    }
    void inicieServidor() {
        pasta_ = frmMain().PastaDados + "SORVATH_SIMULADO/";
        QDir(pasta_).removeRecursively();
        QDir().mkpath(pasta_);
        servidor_.start(QString::fromUtf8(PDV_CRM_SIMULADO), {"--pasta", pasta_, "--porta", "0"});
        ASSERT_TRUE(servidor_.waitForStarted());
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(pasta_ + "PORTA.TXT") && t.elapsed() < 10000) QThread::msleep(20);
        QStringList porta;
        ASSERT_TRUE(CarregueArquivoTexto(pasta_ + "PORTA.TXT", porta));
        ASSERT_TRUE(GraveChaveINI(ArquivoConfigINI(), "Sorvath", "Servidor", "127.0.0.1:" + porta.value(0)));
    }
    QString pasta_;
    QProcess servidor_;
};

QStringList comPrefixo(const QStringList& linhas, const QString& prefixo) {
    QStringList r;
    for (const QString& l : linhas)
        if (l.startsWith(prefixo)) r << l;
    return r;
}

}  // namespace

TEST_F(SincronismoSorvath, TheBatchCarriesTheCouponAndWhatItNames) {
    const int32_t chave = vendaFechada();
    ASSERT_GT(chave, 0);
    QStringList lote;
    // Just sold on a shift still open: it waits.
    EXPECT_EQ(MonteLoteSorvath(lote, chave - 1, 250, 30), 0);
    EXPECT_TRUE(lote.isEmpty());
    // Its shift closed: it goes whatever its age.
    sqlServidor({QStringLiteral("update CAIXAS_TOTAL set DATA_FECHAMENTO = 1 where INDEXFIELD = %1").arg(turno_)});
    ASSERT_EQ(MonteLoteSorvath(lote, chave - 1, 250, 30), 1);
    EXPECT_TRUE(lote.first().startsWith("EMP=")) << lote.first().toStdString();
    EXPECT_EQ(lote.last(), "CONTENT.COUNT=" + QString::number(lote.size() - 1));
    const QStringList cf = comPrefixo(lote, "CF1=");
    ASSERT_EQ(cf.size(), 1);
    EXPECT_TRUE(cf[0].startsWith("CF1=" + QString::number(chave) + "|")) << cf[0].toStdString();
    // Two items, one payment, each record closed by "^".
    const QStringList it = comPrefixo(lote, "IT1=");
    ASSERT_EQ(it.size(), 1);
    EXPECT_EQ(it[0].count('^'), 2) << it[0].toStdString();
    ASSERT_EQ(comPrefixo(lote, "PG1=").size(), 1);
    EXPECT_EQ(comPrefixo(lote, "PG1=")[0].count('^'), 1);
    // The fixture's register is not in CAIXAS.DAT: it is left out, as a record not found is.
    EXPECT_TRUE(comPrefixo(lote, "TR1=").isEmpty());
    for (const char* secao : {"FP1=", "PR1=", "GP1=", "VR1=", "CX1="})
        EXPECT_EQ(comPrefixo(lote, secao).size(), 1) << secao;
    EXPECT_EQ(comPrefixo(lote, "PR1=")[0].count('^'), 2);
    // The master data above the coupons, the count last.
    EXPECT_LT(lote.indexOf(comPrefixo(lote, "FP1=")[0]), lote.indexOf(cf[0]));
}

// A coupon of a shift still open waits its minutes from when the sync first saw it, on the sync's
// own counter: the selling till's stamp is another clock, and a step of this one moves nothing.
TEST_F(SincronismoSorvath, AStepOfTheClockMovesNoOpenCouponsWait) {
    const int32_t chave = vendaFechada();
    ASSERT_GT(chave, 0);
    const QDateTime venda = relogio_.agora();
    for (const int passo : {3600, -3600, -600}) {
        SCOPED_TRACE(passo);
        relogio_.ajuste(venda);
        PrimeiraVistaCupons vistos;
        QStringList lote;
        EXPECT_EQ(MonteLoteSorvath(lote, chave - 1, 250, 30, nullptr, &vistos), 0);
        relogio_.ajuste(relogio_.agora().addSecs(passo));
        relogio_.avance(29 * 60 * 1000);
        EXPECT_EQ(MonteLoteSorvath(lote, chave - 1, 250, 30, nullptr, &vistos), 0);
        relogio_.avance(60 * 1000);
        EXPECT_EQ(MonteLoteSorvath(lote, chave - 1, 250, 30, nullptr, &vistos), 1);
        EXPECT_EQ(comPrefixo(lote, "CF1=").value(0).section('|', 0, 0), "CF1=" + QString::number(chave));
    }
}

TEST_F(SincronismoSorvath, TheServerTakesOrRefusesTheBatch) {
    const int32_t chave = vendaFechada();
    sqlServidor({QStringLiteral("update CAIXAS_TOTAL set DATA_FECHAMENTO = 1 where INDEXFIELD = %1").arg(turno_)});
    inicieServidor();
    QSettings(pasta_ + "ESTADO.INI", QSettings::IniFormat).setValue("UltimoCupom", chave - 1);
    QStringList lote;
    EXPECT_EQ(SincronizeSorvath(lote, 250, 30), 1);
    QStringList recebido;
    ASSERT_TRUE(CarregueArquivoTexto(pasta_ + "LOTES.TXT", recebido));
    EXPECT_EQ(comPrefixo(recebido, "CF1=").value(0).section('|', 0, 0), "CF1=" + QString::number(chave));
    // The server's LAST_ID is where the next batch starts; one below a million is not taken.
    EXPECT_EQ(ReturnUltimoIdSorvath(), chave);
    QSettings(pasta_ + "ESTADO.INI", QSettings::IniFormat).setValue("UltimoCupom", 999999);
    EXPECT_NE(ReturnUltimoIdSorvath(), 999999);
    QSettings(pasta_ + "FALHAS.INI", QSettings::IniFormat).setValue("Recusar", "S");
    EXPECT_EQ(SincronizeSorvath(lote, 250, 30), 0);
    servidor_.kill();
    servidor_.waitForFinished();
    EXPECT_EQ(SincronizeSorvath(lote, 250, 30), 0);
}

// Without the server's LAST_ID where the batch starts is unknown: nothing is posted (the coupons'
// generator less 30 000 would resend or skip coupons). A server that answers it knows no coupon of
// this station starts from the generator.
TEST_F(SincronismoSorvath, AFailedLastIdPostsNothing) {
    const int32_t chave = vendaFechada();
    sqlServidor({QStringLiteral("update CAIXAS_TOTAL set DATA_FECHAMENTO = 1 where INDEXFIELD = %1").arg(turno_)});
    // The generator's start would take the coupon.
    sqlServidor({QStringLiteral("set generator CUPOM_G1 to %1").arg(chave + 30000 - 1)});
    inicieServidor();
    struct Caso {
        const char* nota;
        const char* chave;
        QString valor;
    };
    const Caso casos[] = {
        {"refused", "LastId", "*ERRO*\r\n"},
        {"no number", "LastId", "*OK*\r\nLAST_ID=ABC\r\n*EOF*\r\n"},
        {"no LAST_ID line", "LastId", "*OK*\r\n*EOF*\r\n"},
        {"cut before its end", "LastId", "*OK*\r\nLAST_ID=1000001\r\n"},
        {"silent", "SemResposta", "S"},
    };
    QStringList lote;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nota);
        QFile::remove(pasta_ + "FALHAS.INI");
        QSettings(pasta_ + "FALHAS.INI", QSettings::IniFormat).setValue(c.chave, c.valor);
        EXPECT_FALSE(ReturnUltimoIdSorvath().has_value());
        EXPECT_EQ(SincronizeSorvath(lote, 250, 30), 0);
        EXPECT_FALSE(QFile::exists(pasta_ + "LOTES.TXT"));
    }
    // Answered, knowing nothing of this station yet.
    QFile::remove(pasta_ + "FALHAS.INI");
    QSettings(pasta_ + "ESTADO.INI", QSettings::IniFormat).setValue("UltimoCupom", 0);
    EXPECT_EQ(ReturnUltimoIdSorvath(), chave - 1);
    EXPECT_EQ(SincronizeSorvath(lote, 250, 30), 1);
    QStringList recebido;
    ASSERT_TRUE(CarregueArquivoTexto(pasta_ + "LOTES.TXT", recebido));
    EXPECT_EQ(comPrefixo(recebido, "CF1=").value(0).section('|', 0, 0), "CF1=" + QString::number(chave));
}

// The run goes on a thread of its own with its own connection: the caller is back before the
// server answers and may use its database meanwhile; the count comes once, when the run ended.
TEST_F(SincronismoSorvath, TheSyncRunsOffTheCallersThread) {
    const int32_t chave = vendaFechada();
    sqlServidor({QStringLiteral("update CAIXAS_TOTAL set DATA_FECHAMENTO = 1 where INDEXFIELD = %1").arg(turno_)});
    inicieServidor();
    QSettings(pasta_ + "ESTADO.INI", QSettings::IniFormat).setValue("UltimoCupom", chave - 1);
    QSettings(pasta_ + "FALHAS.INI", QSettings::IniFormat).setValue("AtrasoMs", 3000);
    SincronismoSorvathParalelo sync;
    ASSERT_TRUE(sync.inicie(250, 30));
    // Back at once: the server has not answered yet.
    EXPECT_TRUE(sync.rodando());
    EXPECT_FALSE(QFile::exists(pasta_ + "LOTES.TXT"));
    EXPECT_FALSE(sync.inicie(250, 30));
    EXPECT_FALSE(sync.resultado().has_value());
    // The caller's own connection is free.
    EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select count(*) from CUPOM_MAIN where INDEXFIELD = %1").arg(chave)), "1");
    QElapsedTimer t;
    t.start();
    std::optional<int> cupons;
    while (!(cupons = sync.resultado()) && t.elapsed() < 120000) QThread::msleep(50);
    ASSERT_TRUE(cupons.has_value());
    EXPECT_EQ(*cupons, 1);
    EXPECT_FALSE(sync.resultado().has_value());
    QStringList recebido;
    ASSERT_TRUE(CarregueArquivoTexto(pasta_ + "LOTES.TXT", recebido));
    EXPECT_EQ(comPrefixo(recebido, "CF1=").value(0).section('|', 0, 0), "CF1=" + QString::number(chave));
}
