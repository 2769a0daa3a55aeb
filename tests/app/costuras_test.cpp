// The real program on the demo station, in each mode a station runs: its start-up leaves no hook
// of a built feature empty.
#include "support/estacao_temporaria.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <ostream>

#include <gtest/gtest.h>

namespace {

QProcessEnvironment ambientePrograma() {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.remove(QStringLiteral("FIREBIRD"));
    return ambiente;
}

QString execute(const QStringList& argumentos, int& saida, int limite = 180000) {
    QProcess p;
    p.setProcessEnvironment(ambientePrograma());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(PDV_PROGRAMA), argumentos);
    if (!p.waitForFinished(limite)) {
        p.kill();
        p.waitForFinished();
        saida = -1;
    } else {
        saida = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    return QString::fromUtf8(p.readAll());
}

struct Modo {
    const char* nome;
    bool nfce;
    QStringList switches;
};

void PrintTo(const Modo& m, std::ostream* os) { *os << m.nome; }

class CosturasTest : public ::testing::TestWithParam<Modo> {};

TEST_P(CosturasTest, TheStartUpLeavesNoHookOfABuiltFeatureEmpty) {
    const Modo& modo = GetParam();
    EstacaoTemporaria estacao;
    int saida = 0;
    QStringList criacao{QStringLiteral("--criar-estacao-demo"), estacao.pasta()};
    if (modo.nfce) criacao << QStringLiteral("--nfce");
    const QString criada = execute(criacao, saida);
    ASSERT_EQ(saida, 0) << criada.toStdString();
    const QString texto = execute(QStringList{estacao.pasta()} + modo.switches + QStringList{QStringLiteral("--verifique-costuras")}, saida, 60000);
    EXPECT_EQ(saida, 0) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("VAZIA:"))) << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Modos, CosturasTest,
    ::testing::Values(Modo{"Caixa", false, {}}, Modo{"NFCe", true, {QStringLiteral("/NFCE:SATDEMO")}},
                      Modo{"SAT", false, {QStringLiteral("/SAT:SATDEMO")}},
                      Modo{"ServidorSQL", true, {QStringLiteral("/SQLSERVER"), QStringLiteral("/NFCE:SATDEMO"), QStringLiteral("/IP")}},
                      Modo{"Servidor", false, {QStringLiteral("/SERVER")}}),
    [](const ::testing::TestParamInfo<Modo>& i) { return std::string(i.param.nome); });

}  // namespace
