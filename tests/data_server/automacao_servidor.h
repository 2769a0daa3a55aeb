#pragma once
// The simulated automation module (its own program) records fuelings into an automation
// database on the test server, as the pumps would. The database is made without forced writes
// first: a thousand commits each waiting for the disk would only measure the disk.
#include "common/arquivo_texto.h"
#include "data/automacao/esquema_automacao.h"
#include "data_server/servidor_teste.h"

#include <QProcess>

#include <gtest/gtest.h>

// quantidade fuelings of 10 litres at 5,799 on nozzles "01" to "04" in turn; pasta receives the
// command file and the module's journal.
inline void AbastecaNoServidor(const ServidorDeTeste& servidor, const QString& banco, const QString& pasta,
                               int quantidade) {
    ASSERT_TRUE(CrieBancoAutomacao(banco, "SYSDBA", servidor.senha));
    QProcess gfix;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("ISC_USER", "SYSDBA");
    ambiente.insert("ISC_PASSWORD", servidor.senha);  // never on a command line
    gfix.setProcessEnvironment(ambiente);
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start("gfix", {"-write", "async", banco});
    ASSERT_TRUE(gfix.waitForFinished(60000));
    ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAll().toStdString();
    QStringList comandos;
    for (int i = 1; i <= 4; ++i) comandos << QStringLiteral("PRECO 0%1 5,799").arg(i);
    for (int i = 0; i < quantidade; ++i) comandos << QStringLiteral("ABASTECER 0%1 10,000").arg(i % 4 + 1);
    const QString arquivo = pasta + "comandos.txt";
    ASSERT_TRUE(anexeLinhas(arquivo, comandos));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(PDV_PROGRAMA_AUTOMACAO),
            {banco, "--senha-arquivo", qEnvironmentVariable("PDV_FBSERVER") + "/senha", "--comandos", arquivo,
             "--diario", pasta + "automacao.jnl"});
    ASSERT_TRUE(p.waitForFinished(300000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}
