// The back office's stock update answered OK by the PDV TCP server is on the disk before the
// answer: a power cut right after it leaves the line the back office will never send again.
#include "common/campos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "pdvserver/tcp/servidor_tcp.h"
#include "support/corte_energia.h"
#include "support/operador_sem_tela.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QString FE = QString(DelimitadorCampos);

// The server's answer to one update; the answer goes to the output.
TEST(CorteServidorTCP, DISABLED_Atualizacao) {
    const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
    if (raiz.isEmpty()) GTEST_SKIP();
    static OperadorSemTela operador;
    instaleOperador(&operador);
    frmMain().definaPastas(raiz);
    QString corpo;
    for (const QString& c : {"PEMUAUTOMACAO", "", "", "", "", "", "ATU_EST_PROD", "P1", "Q2"}) corpo += FE + c + FE;
    const QString resposta = TfrmTCP::RespondaRequisicao(QStringLiteral("C"), corpo);
    CorteEnergia::Marque(raiz, QStringLiteral("respondido"));
    std::exit(resposta == QLatin1String("OK") ? 0 : 1);
}

TEST(CorteServidorTCPTeste, AStockUpdateAnsweredOkSurvivesAPowerCutRightAfterTheAnswer) {
    QTemporaryDir dir;
    const QString raiz = dir.path() + "/estacao";
    ASSERT_TRUE(QDir().mkpath(raiz + "/DATA"));
    const QString depois = dir.path() + "/depois";
    ASSERT_EQ(CorteEnergia::DiscoAposMarca(raiz, "CorteServidorTCP.DISABLED_Atualizacao", {}, "respondido", depois),
              QString());
    QFile f(depois + "/DATA/W6169004E.ATU");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the update answered OK is gone";
    EXPECT_EQ(f.readAll(), QString(FE + "P1" + FE + FE + "Q2" + FE + "\r\n").toLatin1());
}

}  // namespace
