// A fleet withdrawal the back office paid out whose row could not be written: its note is the
// only record of the cash, and a power cut right after the till answered must not take it.
#include "cash/movimentos/saques_frota.h"

#include "common/estado.h"
#include "common/operador.h"
#include "common/valores.h"
#include "support/corte_energia.h"
#include "support/operador_sem_tela.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The till: no database, so the row fails and the note is all there is.
TEST(CorteSaqueFrota, DISABLED_Saque) {
    const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
    if (raiz.isEmpty()) GTEST_SKIP();
    static OperadorSemTela operador;
    instaleOperador(&operador);
    frmMain().definaPastas(raiz);
    SaqueFrota s;
    s.nsu = 80077;
    s.clientePemu = 9002;
    s.clienteIndex = 1;
    s.turno = 1901;
    s.responsavelPemu = 77;
    s.bruto = s.liquido = TextoToValor(QStringLiteral("250,10"));
    const bool gravado = GraveSaqueFrota(s);
    CorteEnergia::Marque(raiz, QStringLiteral("respondido"));
    std::exit(gravado ? 1 : 0);
}

TEST(CorteSaqueFrotaTeste, AWithdrawalWhoseRowFailedIsStillNotedAfterAPowerCut) {
    QTemporaryDir dir;
    const QString raiz = dir.path() + "/estacao";
    ASSERT_TRUE(QDir().mkpath(raiz + "/DATA/PDV"));
    const QString depois = dir.path() + "/depois";
    ASSERT_EQ(CorteEnergia::DiscoAposMarca(raiz, "CorteSaqueFrota.DISABLED_Saque", {}, "respondido", depois), QString());
    QFile nota(depois + "/DATA/PDV/SAQUES_FROTA_PENDENTES.TXT");
    ASSERT_TRUE(nota.open(QIODevice::ReadOnly)) << "the note is gone";
    EXPECT_EQ(nota.readAll(), QByteArray("80077;9002;1;1901;77;250,1000;250,1000\r\n"));
}

}  // namespace
