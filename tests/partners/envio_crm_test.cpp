// The CRM loyalty transactions the sales queued, posted to the simulated CRM server in the
// background: batches of ten, forty a run, each row posted once however many runs overlap, and a
// refused or unanswered post left pending with its reason.
#include "common/estado.h"
#include "coupon/fidelidade_cupom.h"
#include "partners/fidelidade/envio_crm.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class EnvioCRM : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        estacao_ = new EstacaoTemporaria;
        CrieBancosEstacaoTeste(estacao_->pasta());
    }
    static void TearDownTestSuite() {
        TBD::libere();
        delete estacao_;
        estacao_ = nullptr;
    }
    void SetUp() override {
        RodeNoServidorTeste(QStringLiteral("delete from CRMTRN_MAIN"));
        pasta_ = estacao_->pasta() + "CRM_SIMULADO/";
        QDir(pasta_).removeRecursively();
        QDir().mkpath(pasta_);
        servidor_.start(QString::fromUtf8(PDV_CRM_SIMULADO), {"--pasta", pasta_, "--porta", "0"});
        ASSERT_TRUE(servidor_.waitForStarted());
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(pasta_ + "PORTA.TXT") && t.elapsed() < 10000) QThread::msleep(20);
        QFile f(pasta_ + "PORTA.TXT");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        destino_.endereco = "http://127.0.0.1:" + QString::fromLatin1(f.readAll()) + "/crm.php?K=1";
        destino_.redeID = 2001;
        destino_.pdvID = 7;
        destino_.maquina = "CAIXA01";
        banco_ = BancoCRMEstacao();
    }
    void TearDown() override {
        servidor_.kill();
        servidor_.waitForFinished();
    }
    static void enfileire(int n) {
        for (int i = 0; i < n; ++i)
            RodeNoServidorTeste(QStringLiteral("insert into CRMTRN_MAIN (INDEXFIELD, DATAHORA_CRIACAO, DATAHORA_POST, NSU, "
                                               "TRN_DATA) values (gen_id(GEN_CRMTRN_MAIN, 1), 1, 0, '007.%1', "
                                               "'REG10.COO:1' || ascii_char(13) || ascii_char(10) || 'REG20.ITEM:1' || "
                                               "ascii_char(13) || ascii_char(10) || 'MD5:x')")
                                    .arg(i, 4, 10, QLatin1Char('0')));
    }
    void falha(const char* chave, const char* valor) {
        QSettings(pasta_ + "FALHAS.INI", QSettings::IniFormat).setValue(chave, valor);
    }
    // The server's book: one line per transaction it took.
    QStringList postadas() const {
        QFile f(pasta_ + "TRANSACOES.TXT");
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    static int pendentes() { return ConteTransacoesCRMPendentes(); }
    // A run on a thread of its own, as the program's runs go.
    void rode(const std::function<void()>& corpo) {
        QThread* t = QThread::create(corpo);
        t->start();
        while (!t->wait(10)) QCoreApplication::processEvents();
        delete t;
    }

    static EstacaoTemporaria* estacao_;
    QString pasta_;
    QProcess servidor_;
    DestinoCRM destino_;
    BancoCRM banco_;
};
EstacaoTemporaria* EnvioCRM::estacao_ = nullptr;

}  // namespace

TEST_F(EnvioCRM, BatchesOfTenFortyARunEachLineSentAsItsOwnKey) {
    enfileire(25);
    QList<int> restantes;
    rode([&] {
        for (int lote = 0; lote < 4; ++lote) {
            restantes << EnvieTransacoesCRM(10, destino_, banco_);
            if (restantes.last() == 0) break;
        }
    });
    EXPECT_EQ(restantes, (QList<int>{15, 5, 0}));
    ASSERT_EQ(postadas().size(), 25);
    EXPECT_TRUE(postadas().first().endsWith("|007.0000|2001|7|3")) << postadas().first().toStdString();
    EXPECT_EQ(LinhasDoServidorTeste("select count(*) from CRMTRN_MAIN where DATAHORA_POST > 0 and SERVER_POST_ID > 0"),
              QStringList{"25"});

    // The program's run stops at forty; the next run takes the rest.
    RodeNoServidorTeste("delete from CRMTRN_MAIN");
    enfileire(45);
    redeFidelidade() = RedeFidelidade{2001, 7, "REDE", destino_.endereco, false};
    ASSERT_TRUE(DispareEnvioCRM());
    EXPECT_FALSE(DispareEnvioCRM()) << "a run is going";
    AguardeEnvioCRM();
    EXPECT_EQ(pendentes(), 5);
    ASSERT_TRUE(DispareEnvioCRM());
    AguardeEnvioCRM();
    EXPECT_EQ(pendentes(), 0);
    EXPECT_EQ(postadas().size(), 70);
    redeFidelidade() = RedeFidelidade();
}

// Two runs at once, as a till's and the PDV server's: the server takes each transaction once.
TEST_F(EnvioCRM, OverlappingRunsPostEachRowOnce) {
    enfileire(30);
    falha("AtrasoMs", "15");
    const auto run = [this] {
        for (int lote = 0; lote < 8 && EnvieTransacoesCRM(10, destino_, banco_) > 0; ++lote) {}
    };
    QThread* a = QThread::create(run);
    QThread* b = QThread::create(run);
    a->start();
    b->start();
    while (!a->wait(10) || !b->wait(10)) QCoreApplication::processEvents();
    delete a;
    delete b;
    QStringList nsus;
    for (const QString& l : postadas()) nsus << l.section('|', 1, 1);
    EXPECT_EQ(nsus.size(), 30);
    nsus.removeDuplicates();
    EXPECT_EQ(nsus.size(), 30);
    EXPECT_EQ(pendentes(), 0);
}

// A refusal and a server that does not answer leave the row pending with the reason; an answer
// that took the transaction without naming it counts as taken.
TEST_F(EnvioCRM, RefusedOrUnansweredPostsStayPendingWithTheirReason) {
    enfileire(1);
    falha("Erro", "CARTAO BLOQUEADO");
    rode([&] { EXPECT_EQ(EnvieTransacoesCRM(10, destino_, banco_), 1); });
    EXPECT_TRUE(LinhasDoServidorTeste("select SERVER_RESULT from CRMTRN_MAIN").value(0).startsWith("CAIXA01 "));
    EXPECT_TRUE(LinhasDoServidorTeste("select SERVER_RESULT from CRMTRN_MAIN").value(0).endsWith(": CARTAO BLOQUEADO"));
    EXPECT_EQ(LinhasDoServidorTeste("select DATAHORA_POST from CRMTRN_MAIN"), QStringList{"0"});

    falha("Erro", "");
    falha("SemResposta", "S");
    rode([&] { EXPECT_EQ(EnvieTransacoesCRM(10, destino_, banco_), 1); });
    EXPECT_TRUE(LinhasDoServidorTeste("select SERVER_RESULT from CRMTRN_MAIN").value(0).endsWith(
        ": ERRO DE COMUNICACAO COM O SERVIDOR"));

    falha("SemResposta", "N");
    falha("SemId", "S");
    rode([&] { EXPECT_EQ(EnvieTransacoesCRM(10, destino_, banco_), 0); });
    EXPECT_EQ(LinhasDoServidorTeste("select SERVER_POST_ID from CRMTRN_MAIN"), QStringList{"0"});
    EXPECT_EQ(postadas().size(), 1);
    // Not posted again.
    rode([&] { EXPECT_EQ(EnvieTransacoesCRM(10, destino_, banco_), 0); });
    EXPECT_EQ(postadas().size(), 1);
}
