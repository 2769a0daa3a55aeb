// The number-gap thread's steps on the server database: the break file loaded once per content,
// each break resolved by a final document of its number, or voided or consulted through the
// transmitter, attempts spaced by 15 minutes, ten per cycle, and the export of resolved breaks.
#include "spooler_base.h"

#include "common/campos.h"
#include "dfe/fila/numeracao_dfe.h"
#include "dfe/spooler/thread_quebra.h"

#include "common/trava_rede.h"

#include <QFile>

#include <thread>

namespace {

class SpoolerQuebraTest : public SpoolerBase {
protected:
    void SetUp() override {
        SpoolerBase::SetUp();
        QDir().mkpath(estacao.pasta() + "SHARE");
        frmMain().PastaShare = estacao.pasta() + "SHARE/";
    }
    void arquivoQuebras(const QStringList& linhas) {
        QFile f(frmMain().PastaShare + "DFE_QUEBRA_SEQ.PEMU");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : linhas) f.write(l.toLatin1() + "\r\n");
    }
    static QString registro(int id, int serie, int numero) {
        return JunteCamposDelimitadosLista(DelimitadorCampos, {QString::number(id), "0", QString::number(serie),
                                                               QString::number(numero), "760000", "10", "12"});
    }
    void quebra(int id, int numero, const QString& ultimaTentativa = QStringLiteral("null")) {
        rode(QStringLiteral("insert into DFE_QUEBRA_SEQ (INDEXFIELD, SERIE, NUMERO, DATA, INDEXFIELD_ANT, "
                            "INDEXFIELD_POST, DATAHORA_ULT_TENTATIVA) values (%1, 1, %2, 0, 0, 0, %3)")
                 .arg(id)
                 .arg(numero)
                 .arg(ultimaTentativa));
    }
    Thr_DFe thread;
};

TEST_F(SpoolerQuebraTest, TheBreakFileIsLoadedOncePerContent) {
    arquivoQuebras({registro(1, 1, 11), registro(2, 1, 12)});
    thread.Flush();
    EXPECT_EQ(valor("select count(*) from DFE_QUEBRA_SEQ"), "2");
    EXPECT_FALSE(QFile::exists(frmMain().PastaShare + "DFE_QUEBRA_SEQ.PEMU")) << "taken";
    rode("delete from DFE_QUEBRA_SEQ where INDEXFIELD = 2");

    arquivoQuebras({registro(1, 1, 11), registro(2, 1, 12)});
    thread.Flush();
    EXPECT_EQ(valor("select count(*) from DFE_QUEBRA_SEQ"), "1") << "the same content is not loaded again";

    arquivoQuebras({registro(1, 1, 15)});
    thread.Flush();
    EXPECT_EQ(valor("select NUMERO from DFE_QUEBRA_SEQ where INDEXFIELD = 1"), "15") << "updated in place";
    EXPECT_EQ(valor("select INDEXFIELD_POST from DFE_QUEBRA_SEQ where INDEXFIELD = 1"), "12");
}

// A transmitter appending holds the file's lock: the file is taken only between appends, and a
// line the database refuses keeps the file for the next cycle.
TEST_F(SpoolerQuebraTest, TheBreakFileIsTakenWholeOrNotAtAll) {
    arquivoQuebras({registro(1, 1, 11), registro(2, 1, 13)});
    {
        std::atomic<bool> tomada = false, solte = false;
        std::thread transmissor([&] {
            OpcoesTravaRede opcoes;
            opcoes.pasta = frmMain().PastaShare;
            TravaArquivoControle trava(QStringLiteral("DFE_QUEBRA_SEQ"), opcoes);
            tomada = bool(trava);
            while (!solte) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        while (!tomada) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        thread.Flush();
        solte = true;
        transmissor.join();
    }
    EXPECT_EQ(valor("select count(*) from DFE_QUEBRA_SEQ"), "0") << "read while a transmitter appends";
    EXPECT_TRUE(QFile::exists(frmMain().PastaShare + "DFE_QUEBRA_SEQ.PEMU"));

    rode("create exception E_QUEBRA_TESTE 'recusada'");
    rode("create trigger T_QUEBRA_TESTE for DFE_QUEBRA_SEQ before insert as begin "
         "if (new.NUMERO = 13) then exception E_QUEBRA_TESTE; end");
    thread.Flush();
    EXPECT_EQ(valor("select count(*) from DFE_QUEBRA_SEQ"), "1");
    EXPECT_TRUE(QFile::exists(frmMain().PastaShare + "DFE_QUEBRA_SEQ.PEMU")) << "a refused line was dropped";

    rode("drop trigger T_QUEBRA_TESTE");
    thread.Flush();
    EXPECT_EQ(valor("select count(*) from DFE_QUEBRA_SEQ"), "2");
    EXPECT_FALSE(QFile::exists(frmMain().PastaShare + "DFE_QUEBRA_SEQ.PEMU"));
}

// A break is resolved by a final document of its number; a number still in play is left alone;
// a document that did not consume its number gets a consultation by its key when the key holds
// that number, a voiding otherwise; a number with no document is voided.
TEST_F(SpoolerQuebraTest, EachBreakIsResolvedVoidedOrConsulted) {
    QString chave;
    DFe_PreenchaNumeroXML(xmlPendente(), 30, chave);
    documento(1, 65, 1000, 100, 10);
    documento(2, 65, 10, 100, 20);
    documento(3, 65, 902, 100, 30);
    campo(3, "CHAVE_ACESSO", chave);
    documento(4, 65, 902, 100, 40);
    campo(4, "CHAVE_ACESSO", chave);
    quebra(1, 10);
    quebra(2, 20);
    quebra(3, 30);
    quebra(4, 40);
    quebra(5, 50);
    thread.VerifiquePendencias();
    EXPECT_EQ(valor("select DFE_MAIN || ' ' || STATUS || ' ' || DATA_RECUPERACAO || ' ' || MSG_RESPOSTA "
                    "from DFE_QUEBRA_SEQ where INDEXFIELD = 1"),
              "1 1000 2026-12-15 DOCUMENTO EMITIDO COM SUCESSO!");
    EXPECT_EQ(valor("select count(*) from DFE_QUEBRA_SEQ where DATA_RECUPERACAO is null"), "4");
    EXPECT_EQ(transmissor.operacoes(), (QStringList{"/CON-QUEBRA /NFCE:3 /CHAVE_ACESSO:" + chave,
                                                     "/INU-QUEBRA /NFCE:4 /SERIE:1 /NUMERONF:40",
                                                     "/INU-QUEBRA /NFCE:5 /SERIE:1 /NUMERONF:50"}));
    EXPECT_EQ(transmissor.chamadas[0][1], "/TIMEOUT:60000");
    EXPECT_EQ(valor("select count(*) from DFE_QUEBRA_SEQ where DATAHORA_ULT_TENTATIVA = '2026-12-15 10:00:00'"), "5");

    transmissor.chamadas.clear();
    relogio.avance(10 * 60 * 1000);
    thread.VerifiquePendencias();
    EXPECT_TRUE(transmissor.chamadas.isEmpty()) << "attempted 10 minutes ago";
    relogio.avance(6 * 60 * 1000);
    thread.VerifiquePendencias();
    EXPECT_EQ(transmissor.chamadas.size(), 3);
}

// A number is voided once, and never while a document may still hold it: a time-out not yet
// consulted, a send under way; one taken over by a sale a moment earlier stays that sale's. The
// number taken for its consultation or voiding is no longer offered to a new document.
TEST_F(SpoolerQuebraTest, ANumberIsVoidedOnceAndNeverWhileADocumentMayStillHoldIt) {
    QString chave60, chave61;
    DFe_PreenchaNumeroXML(xmlPendente(), 60, chave60);
    DFe_PreenchaNumeroXML(xmlPendente(), 61, chave61);
    documento(1, 65, 903, 100, 60);  // taken over, rejected again under the same key
    campo(1, "CHAVE_ACESSO", chave60);
    documento(2, 65, 902, 100, 60);
    campo(2, "CHAVE_ACESSO", chave60);
    documento(3, 65, 902, 100, 61);
    campo(3, "CHAVE_ACESSO", chave61);
    documento(4, 65, 11, 100, 61);  // the sale that took 61 over is being sent
    documento(5, 65, 901, 100, 62);
    documento(6, 65, 1010, 100, 63);
    for (int i = 0; i < 4; ++i) quebra(1 + i, 60 + i);
    thread.VerifiquePendencias();
    EXPECT_EQ(transmissor.operacoes(), QStringList{"/CON-QUEBRA /NFCE:1 /CHAVE_ACESSO:" + chave60});
    EXPECT_EQ(valor("select count(*) from DFE_MAIN where INDEXFIELD in (1, 2) and STATUS = 903"), "2");
    EXPECT_EQ(valor("select STATUS from DFE_MAIN where INDEXFIELD = 3"), "902");
    EXPECT_EQ(valor("select DFE_MAIN || ' ' || STATUS from DFE_QUEBRA_SEQ where INDEXFIELD = 4"), "6 1010");
    EXPECT_EQ(valor("select count(*) from DFE_QUEBRA_SEQ where DATA_RECUPERACAO is null"), "3");
    // A number with a break is never taken over, even at 902.
    rode("update DFE_MAIN set STATUS = 902 where INDEXFIELD = 2");
    rode("update DFE_MAIN set STATUS = 1009 where INDEXFIELD = 4");
    EXPECT_NE(DFe_Spooler_ReturnNumeroNF(TipoDFe::NFCe, QStringLiteral("SERVIDOR01"), 1), 60);
    EXPECT_EQ(valor("select STATUS from DFE_MAIN where INDEXFIELD = 2"), "902");
}

TEST_F(SpoolerQuebraTest, TenBreaksPerCycle) {
    for (int id = 1; id <= 11; ++id) quebra(id, 100 + id);
    thread.VerifiquePendencias();
    EXPECT_EQ(transmissor.chamadas.size(), 10);
    EXPECT_EQ(valor("select count(*) from DFE_QUEBRA_SEQ where DATAHORA_ULT_TENTATIVA is null"), "1");
}

// A break is tried again 15 minutes after its last try; one whose last try lies ahead of the
// clock (set back an hour since) is tried at once, not an hour and a quarter later.
TEST_F(SpoolerQuebraTest, ABreakTriedAheadOfTheClockIsTriedAgain) {
    const auto quando = [this](int minutos) {
        return relogio.agora().addSecs(60 * minutos).toString(QStringLiteral("''yyyy-MM-dd HH:mm:ss''"));
    };
    quebra(1, 101, quando(-16));
    quebra(2, 102, quando(-10));
    quebra(3, 103, quando(50));
    thread.VerifiquePendencias();
    EXPECT_EQ(transmissor.chamadas.size(), 2);
    EXPECT_EQ(valor("select list(INDEXFIELD) from DFE_QUEBRA_SEQ where DATAHORA_ULT_TENTATIVA = '2026-12-15 10:00:00'"),
              "1,3");
}

// A cancellation registered by the transmitter resolves the break and gets its times, on the
// database server's clock as its request.
TEST_F(SpoolerQuebraTest, ACancelledDocumentResolvesTheBreakAndIsStamped) {
    documento(1, 659, 91009, 100, 10);
    quebra(1, 10);
    const QDateTime antes = MomentoServidorTeste();
    thread.VerifiquePendencias();
    EXPECT_EQ(valor("select STATUS from DFE_QUEBRA_SEQ"), "91009");
    EXPECT_TRUE(NoRelogioDoServidorTeste(linha(1).SPOOLER_DATAHORA_INICIO, antes));
    EXPECT_TRUE(NoRelogioDoServidorTeste(linha(1).SPOOLER_DATAHORA_FIM, antes));
}

TEST_F(SpoolerQuebraTest, ResolvedBreaksAreExportedOnceAndCleanedAfterThreeMonths) {
    documento(1, 65, 1000, 100, 10);
    quebra(1, 10);
    quebra(2, 99);
    thread.VerifiquePendencias();
    QStringList lista;
    EXPECT_TRUE(Export_DFeResolucaoQuebraSequencia(lista));
    const QChar fe(0xFE);
    EXPECT_EQ(lista, QStringList{JunteCamposDelimitadosLista(fe, {"56", "1", "10", "1", "1000", "15/12/2026",
                                                                  "DOCUMENTO EMITIDO COM SUCESSO!"})});
    lista.clear();
    EXPECT_FALSE(Export_DFeResolucaoQuebraSequencia(lista)) << "exported once";

    // The server's panel lists the open breaks and those resolved today.
    QVector<QStringList> painel;
    thread.MostreLista = [&](const QVector<QStringList>& linhas) { painel = linhas; };
    thread.CrieListaPendencias();
    ASSERT_EQ(painel.size(), 2);
    EXPECT_EQ(painel[0].mid(0, 3), (QStringList{"10", "1", "1000"}));
    EXPECT_EQ(painel[0].value(5), "DOCUMENTO EMITIDO COM SUCESSO!");
    EXPECT_EQ(painel[1].value(0), "99");

    rode("update DFE_QUEBRA_SEQ set DATA_RECUPERACAO = '2026-09-15' where INDEXFIELD = 1");
    thread.CrieListaPendencias();
    ASSERT_EQ(painel.size(), 1);
    EXPECT_EQ(painel[0].value(0), "99");
    thread.GarbageCollector();
    EXPECT_EQ(valor("select count(*) from DFE_QUEBRA_SEQ"), "1") << "the open one stays";
}

// The thread runs a cycle on a connection of its own and stops when told.
TEST_F(SpoolerQuebraTest, TheThreadRunsOnItsOwnConnection) {
    quebra(1, 10);
    thread.start();
    for (int i = 0; i < 200 && valor("select count(*) from DFE_QUEBRA_SEQ where DATAHORA_ULT_TENTATIVA is not null") != "1"; ++i)
        QThread::msleep(25);
    thread.Pare();
    ASSERT_TRUE(thread.wait(10000));
    EXPECT_EQ(transmissor.operacoes(), QStringList{"/INU-QUEBRA /NFCE:1 /SERIE:1 /NUMERONF:10"});
    EXPECT_EQ(frmMain().IdThreadDFe, quintptr(0));
    EXPECT_FALSE(BD().ConexaoServerThreadDFe);
}

}  // namespace
