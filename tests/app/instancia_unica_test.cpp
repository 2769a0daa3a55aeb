#include "app/instancia_unica.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(InstanciaUnica, SecondStartOnTheSameStationBringsTheFirstForward) {
    QTemporaryDir estacao, outra;
    InstanciaUnica primeira(estacao.path());
    ASSERT_TRUE(primeira.primeira());
    QSignalSpy pedidos(&primeira, &InstanciaUnica::ativacaoPedida);

    InstanciaUnica segunda(estacao.path());
    EXPECT_FALSE(segunda.primeira());
    EXPECT_TRUE(pedidos.wait(2000));

    InstanciaUnica deOutraEstacao(outra.path());
    EXPECT_TRUE(deOutraEstacao.primeira());
}

TEST(InstanciaUnica, TheStationsServerRunsBesideItsTillButOnlyOnce) {
    QTemporaryDir estacao;
    InstanciaUnica caixa(estacao.path());
    ASSERT_TRUE(caixa.primeira());
    InstanciaUnica servidor(estacao.path(), QStringLiteral("SERVIDOR PDV (SQL)"));
    EXPECT_TRUE(servidor.primeira());
    InstanciaUnica outroServidor(estacao.path(), QStringLiteral("SERVIDOR PDV (SQL)"));
    EXPECT_FALSE(outroServidor.primeira());
}
