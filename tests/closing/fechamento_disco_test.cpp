// The closing on a PDV folder whose disk fails (support/disco_proprio.h: every later write, sync
// and read refused, and what was not synced lost, as a power cut or a disk error does), then the
// station started again on the disk as it was left: nothing the closed shift stands on is lost,
// and a closing that failed and is run again ends with the figures of one that never failed.
#include "cash/caixa_fixture.h"
#include "cash/fechamento_fixture.h"

#include "common/caminhos.h"
#include "data/bd.h"
#include "data/motor_estacao.h"
#include "support/disco_proprio.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace {

using namespace FixtureFechamento;

class FechamentoDiscoTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        if (!disco.montado()) GTEST_SKIP() << disco.motivo().toStdString();
        QString erro;
        ASSERT_TRUE(PrepareMotorCompartilhado(estacao.pasta(), &erro)) << erro.toStdString();
        // The PDV folder lies on the disk that fails; the databases and the share do not.
        const QString pdv = QDir::cleanPath(frmMain().PastaPDV);
        QDir(pdv).removeRecursively();
        QDir().mkpath(QFileInfo(pdv).absolutePath());
        ASSERT_TRUE(QFile::link(QDir::cleanPath(disco.pasta()), pdv));
    }
    // The station as it stands on its disks before the closing.
    void prepare(int32_t turno) {
        ApagueArquivos();
        PrepareEstacao(estacao.pasta(), turno);
        ::sync();
        TBD::libere();  // the database is the stations' alone while they run
    }
    QStringList rodeFilho(const QStringList& argumentos) {
        QProcess filho;
        filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        filho.start(PDV_FECHAMENTO_FILHO, QStringList{estacao.pasta(), pastaServidor(), "PDV01"} + argumentos);
        EXPECT_TRUE(filho.waitForStarted());
        EXPECT_TRUE(filho.waitForFinished(60000));
        EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit);
        return QString::fromUtf8(filho.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    // The lines of the shift's export with that tag.
    QStringList linhasExportadas(const QString& etiqueta) {
        QFile f(frmMain().PastaShare + "15122026.000");
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("(sem exportação)")};
        const QString fe(QChar(0xFE));
        QStringList linhas;
        for (const QString& l : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")))
            if (l.startsWith(fe + etiqueta + fe)) linhas << l;
        return linhas;
    }

    DiscoProprio disco;
};

// The disk fails right after the shift's row was committed: the export then cannot read the
// readings and stays owed; at the next start it goes with them.
TEST_F(FechamentoDiscoTest, DiscoQueFalhaAposOFechamentoGuardaAsLeiturasDaExportacao) {
    constexpr int32_t turno = 2000601;
    prepare(turno);
    const QStringList fechado = rodeFilho({"queda", QString::number(turno), "exportacao"});
    EXPECT_TRUE(fechado.contains("disco falhou")) << fechado.join('\n').toStdString();
    ASSERT_TRUE(disco.remonte()) << disco.motivo().toStdString();
    const QStringList pendentes = rodeFilho({"pendentes"});
    EXPECT_EQ(pendentes.filter("pendentes").value(0), "pendentes 0") << pendentes.join('\n').toStdString();
    EXPECT_EQ(linhasExportadas("03").size(), 2) << fechado.join('\n').toStdString();
    EXPECT_EQ(linhasExportadas("17").size(), 2);
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_EQ(Resultado(turno), Esperado(turno));
}

// The disk fails once the first nozzle's record is written: the closing fails, and run again on
// the disk as it was left it closes as if nothing had failed.
TEST_F(FechamentoDiscoTest, FechamentoQueFalhouComODiscoFeitoDeNovoTemOsValoresDeUmSemFalha) {
    constexpr int32_t turno = 2000602;
    prepare(turno);
    const QStringList falhou = rodeFilho({"queda", QString::number(turno), "encerrante_bico"});
    EXPECT_TRUE(falhou.contains("disco falhou")) << falhou.join('\n').toStdString();
    EXPECT_FALSE(falhou.contains("fim 0")) << falhou.join('\n').toStdString();
    ASSERT_TRUE(disco.remonte()) << disco.motivo().toStdString();
    const QStringList denovo = rodeFilho({"passo", QString::number(turno), "nenhum"});
    EXPECT_TRUE(denovo.contains("fim 0")) << denovo.join('\n').toStdString();
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_EQ(Resultado(turno), Esperado(turno)) << falhou.join('\n').toStdString();
}

}  // namespace
