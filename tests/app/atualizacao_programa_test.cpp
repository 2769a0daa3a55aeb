// The data update's hook programs: the settings name them, each runs once with its arguments
// as written (no shell), waited for or not, and one that does not end is killed at its time limit.
#include "app/atualizacao_programa.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/processos.h"
#include "support/estacao_temporaria.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A program that appends its arguments, one a line, to the file named by its first.
QString GraveProgramaEco(const EstacaoTemporaria& estacao) {
    const QString programa = estacao.pasta() + "eco.sh";
    estacao.escreva("eco.sh", "#!/bin/sh\nsaida=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$saida\"; done\n");
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return programa;
}

QString LogSistema() {
    QString texto;
    for (const QString& nome : QDir(frmMain().PastaLog).entryList({"SYSTEM*.LOG"})) {
        QStringList l;
        CarregueArquivoTexto(caminho(frmMain().PastaLog, nome), l);
        texto += l.join('\n');
    }
    return texto;
}

}  // namespace

TEST(ProgramasAtualizacao, EachRunsOnceWithItsArgumentsAsWrittenAndTheSilentOneIsKilledAtItsLimit) {
    EstacaoTemporaria estacao;
    const QString eco = GraveProgramaEco(estacao);
    const QString saida = estacao.pasta() + "SAIDA.TXT";
    estacao.escreva("CONFIG.INI", ("[Atualizacao de Dados - Programas]\r\n"
                                   "Programa1=" + eco + "\r\n"
                                   "Argumentos1=\"" + saida + "\" um \"dois tres\" a|b&c >REDIRECIONADO $(touch INVADIDO)\r\n"
                                   "Aguardar1=S\r\n"
                                   "Programa2=/bin/sleep\r\n"
                                   "Argumentos2=600\r\n"
                                   "Aguardar2=S\r\n"
                                   "TempoLimite2=1\r\n"
                                   "Programa4=" + estacao.pasta() + "NAO_EXISTE\r\n"
                                   "Aguardar4=S\r\n").toLocal8Bit());
    QElapsedTimer relogio;
    relogio.start();
    const QList<ResultadoProgramaAtualizacao> r = ExecutarProgramasAtualizacaoDados();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].resultado, 0);
    QStringList linhas;
    ASSERT_TRUE(CarregueArquivoTexto(saida, linhas));
    EXPECT_EQ(linhas, (QStringList{"um", "dois tres", "a|b&c", ">REDIRECIONADO", "$(touch", "INVADIDO)"})) << "once, no shell";
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "INVADIDO"));
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "REDIRECIONADO"));
    EXPECT_EQ(r[1].resultado, ProcessoTempoEsgotado);
    EXPECT_LT(relogio.elapsed(), 60000) << "the limit ends the wait, not the program";
    EXPECT_EQ(r[2].resultado, ProcessoNaoIniciado);
    const QString log = LogSistema();
    EXPECT_TRUE(log.contains("/bin/sleep excedeu o tempo limite e foi encerrado")) << log.toStdString();
    EXPECT_TRUE(log.contains("NAO_EXISTE não foi iniciado")) << log.toStdString();
}

TEST(ProgramasAtualizacao, OneNotWaitedForIsStillKilledAtItsLimit) {
    EstacaoTemporaria estacao;
    estacao.escreva("CONFIG.INI", "[Atualizacao de Dados - Programas]\r\nPrograma1=/bin/sleep\r\nArgumentos1=600\r\n"
                                  "TempoLimite1=1\r\n");
    QElapsedTimer relogio;
    relogio.start();
    const QList<ResultadoProgramaAtualizacao> r = ExecutarProgramasAtualizacaoDados();
    ASSERT_EQ(r.size(), 1);
    EXPECT_FALSE(r[0].aguardado);
    EXPECT_LT(relogio.elapsed(), 1000) << "the update does not wait for it";
    // The program's end is told on the event loop; the wait is for that line.
    while (!LogSistema().contains("excedeu o tempo limite") && relogio.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_TRUE(LogSistema().contains("/bin/sleep excedeu o tempo limite e foi encerrado")) << LogSistema().toStdString();
}

TEST(ProgramasAtualizacao, NoneWithoutSettings) {
    EstacaoTemporaria estacao;
    estacao.escreva("CONFIG.INI", "[Sistema - Configuracoes Gerais]\r\nIntegracaoVarnelAtiva=N\r\n");
    EXPECT_TRUE(ExecutarProgramasAtualizacaoDados().isEmpty());
}

// The distributor's defaults: nothing on another station or with DEFAULT_VARNEL.OFF; on its
// stations the log says this version does not know them, and no setting changes.
TEST(PadroesVarnel, OnlyADistributorStationWithoutTheMarkerIsToldAndNoSettingChanges) {
    struct Caso {
        bool distribuidora, marcador, registrado;
    };
    for (const Caso& caso : {Caso{false, false, false}, Caso{true, true, false}, Caso{true, false, true}}) {
        EstacaoTemporaria estacao;
        estacao.escreva("CONFIG.INI", "[Sistema - Configuracoes Gerais]\r\nIntegracaoVarnelAtiva=S\r\n");
        if (caso.marcador) estacao.escreva("DEFAULT_VARNEL.OFF", "");
        const QByteArray config = estacao.leia("CONFIG.INI");
        const bool antes = configFechamento().CartaoDistribuidor;
        configFechamento().CartaoDistribuidor = caso.distribuidora;
        AplicarPadroesVarnel();
        configFechamento().CartaoDistribuidor = antes;
        QStringList log;
        CarregueArquivoTexto(caminho(frmMain().PastaLog, "FUNCIONALIDADES AUSENTES.LOG"), log);
        EXPECT_EQ(log.join('\n').contains("padrões da distribuidora Varnel"), caso.registrado)
            << caso.distribuidora << caso.marcador;
        EXPECT_EQ(estacao.leia("CONFIG.INI"), config);
    }
}
