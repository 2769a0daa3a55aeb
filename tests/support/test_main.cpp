// One application object per test program, the program's own; the tests run offscreen.
// Temporary folders (the test stations and their databases) go to memory where the machine has
// it: every committed statement of a database otherwise waits for the disk, which a busy machine
// makes slow.
//
// --pdv_arquivo=NAME_test.cpp runs only the tests that file defines: ctest runs each test file
// of an area as a test of its own, so that ctest -j spreads them over the cores.
#include "common/aplicacao.h"
#include "common/senha_protegida.h"
#include "data/modelo_banco_novo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The filter naming every test defined in the file ("-*" when there is none: nothing runs).
std::string filtroDoArquivo(const QString& arquivo) {
    QStringList nomes;
    const ::testing::UnitTest& u = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < u.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& s = *u.GetTestSuite(i);
        for (int j = 0; j < s.total_test_count(); ++j) {
            const ::testing::TestInfo& t = *s.GetTestInfo(j);
            if (QFileInfo(QString::fromUtf8(t.file())).fileName() == arquivo)
                nomes << QString::fromUtf8(s.name()) + '.' + QString::fromUtf8(t.name());
        }
    }
    return nomes.isEmpty() ? std::string("-*") : nomes.join(':').toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TMPDIR") && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    // Each test program keeps the engine's lock table in a folder of its own (its child processes
    // inherit it): a child killed inside the engine can leave that table locked, and then only the
    // program that killed it waits, not every program of the run.
    const char* opcaoArquivo = "--pdv_arquivo=";
    // The run's empty databases start as copies of one made by the engine for each kind
    // (data/modelo_banco_novo.h): beside the run's lock folder, so the whole run shares them.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") && qEnvironmentVariableIsEmpty(VariavelModelosBancoNovo) &&
        qEnvironmentVariableIsEmpty("PDV_TRAVAS_DO_PROGRAMA"))
        qputenv(VariavelModelosBancoNovo, qgetenv("FIREBIRD_LOCK") + "/modelos-banco-novo");
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") && qEnvironmentVariableIsEmpty("PDV_TRAVAS_DO_PROGRAMA"))
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], opcaoArquivo, std::strlen(opcaoArquivo)) == 0) {
                const QString pasta = QString::fromLocal8Bit(qgetenv("FIREBIRD_LOCK")) + QLatin1Char('/') +
                                      QFileInfo(QString::fromUtf8(argv[i] + std::strlen(opcaoArquivo))).completeBaseName();
                if (QDir().mkpath(pasta)) {
                    qputenv("FIREBIRD_LOCK", QFile::encodeName(pasta));
                    qputenv("PDV_TRAVAS_DO_PROGRAMA", "1");
                }
                break;
            }
    AplicacaoPDV app(argc, argv);
    // Passwords protected here need not resist guessing: a cheap count keeps the log-ins of
    // hundreds of tests from costing minutes. The rules checked stay the same.
    DefinaIteracoesSenhaProtegida(1000);
    ::testing::InitGoogleTest(&argc, argv);
    // A filter given as well wins: a death test's child runs again with its own test's filter.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], opcaoArquivo, std::strlen(opcaoArquivo)) == 0 && GTEST_FLAG_GET(filter) == "*")
            GTEST_FLAG_SET(filter, filtroDoArquivo(QString::fromUtf8(argv[i] + std::strlen(opcaoArquivo))));
    const int resultado = RUN_ALL_TESTS();
    // The embedded engine's own exit handlers race its threads when several processes share its
    // lock folder, and now and then crash after every test has passed; the results are written
    // by now, so the program ends without them (the tests' own quick-exit handlers still run).
    std::fflush(nullptr);
    std::quick_exit(resultado);
}
