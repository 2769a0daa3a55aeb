#pragma once
// What the data-update tests share: a demo station at a fixed clock, the simulated back office's
// export folder beside it, and a picture of the station's data files to compare runs by.
#include "cash/demo_caixas.h"
#include "common/atualizacao_dados.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "customers/demo_clientes.h"
#include "exchange/retaguarda_simulada.h"
#include "registry/caches_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>
#include <semaphore>
#include <thread>

// Every data file of the station with its bytes: the temporary copies, the share folder, locks,
// logs and a dead writer's temporary files are left out.
inline QMap<QString, QByteArray> RetratoDados(const QString& pastaDados) {
    QMap<QString, QByteArray> arquivos;
    QDirIterator i(pastaDados, QDir::Files, QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QString nome = i.next();
        const QString relativo = QDir(pastaDados).relativeFilePath(nome);
        if (relativo.startsWith("TEMP/") || relativo.startsWith("SHARE/") || relativo.endsWith(".CTL") ||
            relativo.endsWith(".tmp~") || relativo.endsWith(".LOG"))
            continue;
        QFile f(nome);
        if (f.open(QIODevice::ReadOnly)) arquivos.insert(relativo, f.readAll());
    }
    return arquivos;
}

// The names of the files that differ between two pictures.
inline QStringList Diferencas(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b) {
    QStringList d;
    for (auto i = a.cbegin(); i != a.cend(); ++i)
        if (b.value(i.key(), QByteArray("\x01ausente")) != i.value()) d << i.key();
    for (auto i = b.cbegin(); i != b.cend(); ++i)
        if (!a.contains(i.key())) d << i.key();
    return d;
}

// While another terminal holds the data-update lock (a thread of this process, which excludes
// like a station), enquanto runs.
inline void ComAtualizacaoEmOutroTerminal(const std::function<void()>& enquanto) {
    std::binary_semaphore tomada(0), solte(0);
    std::thread outra([&] {
        TravaAtualizacaoDados trava;
        EXPECT_TRUE(bool(trava));
        tomada.release();
        solte.acquire();
    });
    tomada.acquire();
    enquanto();
    solte.release();
    outra.join();
}

class EstacaoExportacao : public ::testing::Test {
protected:
    EstacaoExportacao() : relogio_(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0))) {
        instaleRelogio(&relogio_);
        cadastros() = CachesCadastros();
    }
    ~EstacaoExportacao() override {
        cadastros() = CachesCadastros();
        instaleRelogio(nullptr);
    }
    void SetUp() override {
        ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
        ASSERT_TRUE(CrieClientesDemo(estacao.pasta()));
        ASSERT_TRUE(CrieCaixasDemo(estacao.pasta()));
        QDir().mkpath(frmMain().PastaTemp);
        QDir().mkpath(frmMain().PastaShare);
        exportacao = estacao.pasta() + "EXPORTACAO/";
        QDir().mkpath(exportacao);
    }
    QString dados(const QString& nome) const { return caminho(frmMain().PastaDados, nome); }
    // The station's data as the back office holds them, changed by the test, into the folder.
    void exporte(const CadastrosRetaguarda& c, const EmpresaExportada& empresa = {}) {
        ASSERT_TRUE(GraveExportacao(exportacao, c, empresa));
    }

    RelogioFixo relogio_;
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    QString exportacao;
};
