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
