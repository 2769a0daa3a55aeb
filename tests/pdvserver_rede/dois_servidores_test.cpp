// Two PDV servers' command passes, processes of their own, racing over the same pending commands
// of one server database: the station's server (the one holding its claim) runs each command
// once, and a server that was replaced while it gave no life sign, still believing itself the
// station's, runs none.
#include "common/desktop.h"
#include "common/estado.h"
#include "common/operador.h"
#include "data/bd.h"
#include "data/posses_estacao.h"
#include "data/schema/bdversion.h"
#include "data_server/servidor_teste.h"
#include "pdvserver/comandos_servidor.h"
#include "server/estado_servidor.h"
#include "support/bancos_servidor_teste.h"
#include "support/espera_teste.h"
#include "support/estacao_temporaria.h"
#include "support/processo_filho.h"

#include <QFile>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

constexpr int Comandos = 40;

bool prepareTabelas() {
    int rodados = 0;
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina == QLatin1String("AtualizeTabelasClientServer") || p.rotina == QLatin1String("AtualizeTabelaPossesEstacao")) {
            if (!TBDVersion::RodePasso(p)) return false;
            ++rodados;
        }
    return rodados == 2;
}

// A server's passes every 20 ms until the parent says stop, its log lines in its file. The stale
// one takes the claim with a validity of one second and never renews it; the other waits for it
// to expire, takes it and renews it.
int rodeServidor(ProcessoFilho& f, const QString& maquina, bool vencido, const QString& arquivoLog) {
    frmMain().NomeMaquina = maquina;
    if (!BD().FB_IniciarBancoSERVER()) return 91;
    estadoServidor().GraveLog = [arquivoLog](const QString& linha) {
        QFile log(arquivoLog);
        if (log.open(QIODevice::Append)) log.write(linha.toUtf8() + '\n');
    };
    PossesEstacao& p = PossesEstacao::instancia();
    p.definaIdentidade("/posto/" + maquina, QStringLiteral("SERVIDOR PDV (SQL)"));
    if (vencido) {
        p.definaValidade(1);
        if (p.tome(ChavePosseServidorPDV()) != ResultadoPosse::Tomada) return 92;
    } else {
        QElapsedTimer espera;
        espera.start();
        while (p.tome(ChavePosseServidorPDV()) != ResultadoPosse::Tomada) {
            if (espera.elapsed() > 30000) return 93;
            AguardeMilissegundos(100);
        }
        p.inicieRenovacao({});
    }
    f.avisePai();
    if (!f.aguardePai(60000)) return 94;
    while (!f.aguardePai(0)) {
        AtendaComandos();
        AguardeMilissegundos(20);
    }
    p.pare();
    TBD::libere();
    return 0;
}

int conteLinhas(const QString& texto, const QString& trecho) { return int(texto.count(trecho)); }

class DoisServidoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ServidorDeTeste::disponivel())
            GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
        ASSERT_NO_FATAL_FAILURE(servidor.prepare());
        servidor.criadora.desconecte();
        frmMain().ModoStandAlone = false;
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        ASSERT_TRUE(prepareTabelas());
        RodeNoServidorTeste(QStringLiteral("insert into CLIENT_SERVER_ACT (MACHINE_NAME, NUMERO_ECF, STATUS) values "
                                           "('PDV01', 1, 1)"));
        TBD::libere();
    }
    void TearDown() override { TBD::libere(); }

    EstacaoTemporaria estacao;
    ServidorDeTeste servidor;
};

TEST_F(DoisServidoresTest, EachCommandRunsOnceAndTheReplacedServerRunsNone) {
    const QString logVencido = estacao.pasta() + "vencido.log", logAtual = estacao.pasta() + "atual.log";
    ProcessoFilho vencido([&](ProcessoFilho& f) { return rodeServidor(f, "SERVIDOR1", true, logVencido); });
    ASSERT_TRUE(vencido.aguardeFilho(60000)) << "the first server never got ready";
    ProcessoFilho atual([&](ProcessoFilho& f) { return rodeServidor(f, "SERVIDOR2", false, logAtual); });
    ASSERT_TRUE(atual.aguardeFilho(60000)) << "the second server never took the expired claim";

    // The commands, all at once, while both passes run.
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    QStringList linhas{QStringLiteral("execute block as begin")};
    for (int i = 1; i <= Comandos; ++i)
        linhas << QStringLiteral("insert into CLIENT_SERVER_CMD (INDEXFIELD, FROM_MACHINE, TO_MACHINE, VALIDADE, DONE, "
                                 "CMD, RESULT) values (%1, 'PDV01', '#SERVER#', 0, 0, 'TESTE%1', '');")
                     .arg(i);
    linhas << QStringLiteral("end");
    vencido.aviseFilho();
    atual.aviseFilho();
    RodeNoServidorTeste(linhas.join('\n'));
    EXPECT_TRUE(EspereAte(
        [&] {
            return LinhaDoServidorTeste(QStringLiteral("select count(*) from CLIENT_SERVER_CMD where DONE>0 and RESULT<>''")) ==
                   QString::number(Comandos);
        },
        60000))
        << "every command answered";
    vencido.aviseFilho();
    atual.aviseFilho();
    EXPECT_EQ(vencido.espere(30000), 0);
    EXPECT_EQ(atual.espere(30000), 0);

    QFile a(logAtual), v(logVencido);
    const QString doAtual = a.open(QIODevice::ReadOnly) ? QString::fromUtf8(a.readAll()) : QString();
    const QString doVencido = v.open(QIODevice::ReadOnly) ? QString::fromUtf8(v.readAll()) : QString();
    for (int i = 1; i <= Comandos; ++i) {
        const QString pedido = QStringLiteral("PEDIDO   : \"TESTE%1\"").arg(i);
        EXPECT_EQ(conteLinhas(doAtual, pedido) + conteLinhas(doVencido, pedido), 1) << "command " << i << " runs once";
        EXPECT_EQ(conteLinhas(doVencido, pedido), 0) << "the replaced server runs nothing";
    }
}

}  // namespace
