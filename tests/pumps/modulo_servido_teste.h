#pragma once
// The pending-fuelings fixture with the simulated module answering the command files in-process
// (every 5 ms), its state files readable and its fault switches writable by the test.
#include "abastecimentos_teste.h"

#include "common/arquivo_texto.h"
#include "data/automacao/modulo_arquivos.h"
#include "pumps/comandos_automacao.h"

#include <QDir>
#include <QTimer>

#include <memory>

class ModuloServidoTeste : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
        frmMain().AutDiretorio = estacao.pasta() + "QEVO";
        ConfigComandosAutomacao& c = configComandosAutomacao();
        c = ConfigComandosAutomacao();
        DefinaPastasAutomacao(c);
        c.TempoResposta = 1;
        c.PausaRFID = 10;
        c.EsperaInicial = 0;
        QDir().mkpath(c.PastaResposta);
        simulador.diario = estacao.pasta() + "DIARIO.TXT";
        modulo = std::make_unique<ModuloArquivosAutomacao>(simulador, estacao.pasta() + "QEVO");
        modulo->pastaRespostaPadrao = c.PastaResposta;
        QObject::connect(&vez, &QTimer::timeout, [this] { modulo->atenda(); });
        vez.start(5);
    }
    void TearDown() override {
        vez.stop();
        modulo.reset();
        configComandosAutomacao() = ConfigComandosAutomacao();
        frmMain().AutDiretorio.clear();
        AbastecimentosTeste::TearDown();
    }
    void falhe(const QString& linha) { ASSERT_TRUE(GraveArquivoTexto(modulo->pastaEstado() + "FALHAS.INI", linha)); }
    QStringList estado(const char* nome) const {
        QStringList l;
        CarregueArquivoTexto(modulo->pastaEstado() + nome, l);
        return l;
    }
    // The commands of the module's journal whose key begins with comando.
    int comandos(const char* comando) const {
        QStringList l;
        CarregueArquivoTexto(simulador.diario, l);
        int n = 0;
        for (const QString& linha : l)
            if (linha.contains(QLatin1String(comando))) ++n;
        return n;
    }

    std::unique_ptr<ModuloArquivosAutomacao> modulo;
    QTimer vez;
};
