// The document components' installers: run only when their digest is the one this build expects,
// silently, the components checked afterwards, the operator told to start again.
#include "dfe/formularios/dependencias_dfe.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

class DependenciasDFeTest : public ::testing::Test {
protected:
    void SetUp() override {
        estacao.escreva("Dependencias/NFCe/DependenciasPEMUNFCe.exe", "instalador nfce");
        estacao.escreva("Dependencias/NFe/DependenciasRIDOVEd.exe", "instalador nfe");
        estacao.escreva("AtualizaDependencias.bat", "script");
        instaleDigestosDependencias(DigestoArquivoDependencia(ArquivoInstaladorNFCe()),
                                    DigestoArquivoDependencia(ArquivoInstaladorNFe()),
                                    DigestoArquivoDependencia(ArquivoAtualizaDependencias()));
        logica.Execute = [this](const QString& programa, const QStringList& argumentos) {
            execucoes << QFileInfo(programa).fileName() + ' ' + argumentos.join(' ');
            return saida;
        };
        logica.ExecuteSemEsperar = [this](const QString& programa, const QStringList&) {
            execucoes << QFileInfo(programa).fileName();
            return true;
        };
        logica.Componentes = [this] { return componentes; };
    }
    void TearDown() override { instaleDigestosDependencias({}, {}, {}); }
    // Runs the installation; the restart dialog's text.
    QString instale() {
        QString texto;
        operador.conduza(QStringLiteral("TfrmMyTimerDialog"), [&texto](QDialog& d) {
            for (QTextEdit* t : d.findChildren<QTextEdit*>()) texto += t->toPlainText();
            return int(mrOk);
        });
        logica.Instale();
        return texto;
    }
    QString marca() const { return estacao.pasta() + "DEPEND_SILENT.ON"; }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    AtualizacaoDependenciasDFE logica;
    QStringList execucoes;
    int saida = 0;
    bool componentes = true;
};

}  // namespace

// Only the expected digest makes an installer current; a marker beside it changes nothing, and a
// mismatch leaves the file's digest on the clipboard.
TEST_F(DependenciasDFeTest, AnInstallerIsCurrentOnlyByItsDigest) {
    EXPECT_TRUE(AtualizacaoDependenciasDFE::InstaladorNFeAtualizado(ArquivoInstaladorNFe()));
    estacao.escreva("Dependencias/NFe/DependenciasRIDOVEd.exe", "outro instalador");
    estacao.escreva("Dependencias/NFe/DependenciasRIDOVEd.exe.OK", "");
    EXPECT_FALSE(AtualizacaoDependenciasDFE::InstaladorNFeAtualizado(ArquivoInstaladorNFe()));
    if (QClipboard* c = QGuiApplication::clipboard())
        EXPECT_EQ(c->text(), DigestoArquivoDependencia(ArquivoInstaladorNFe()));
    EXPECT_EQ(DigestoArquivoDependencia(ArquivoInstaladorNFe()).size(), 64);
    QFile::remove(ArquivoInstaladorNFCe());
    EXPECT_FALSE(AtualizacaoDependenciasDFE::InstaladorNFCeAtualizado(ArquivoInstaladorNFCe()));
}

// Both installers silently, the components checked, the update script started, the operator told
// to start again; an installation that did not finish makes the next one use "/silent".
TEST_F(DependenciasDFeTest, TheInstallationRunsBothInstallersSilently) {
    EXPECT_EQ(instale(), QString::fromUtf8("Instalação dos componentes realizada com sucesso!\rFinalize o PEMUPDV e execute "
                                           "novamente!").replace('\r', '\n'));
    EXPECT_EQ(execucoes, (QStringList{"DependenciasPEMUNFCe.exe /verysilent", "DependenciasRIDOVEd.exe /verysilent",
                                      "AtualizaDependencias.bat"}));
    EXPECT_FALSE(QFile::exists(marca()));

    execucoes.clear();
    componentes = false;
    EXPECT_TRUE(instale().contains(QString::fromUtf8("Um dos instaladores não executou até o final.")));
    EXPECT_TRUE(QFile::exists(marca()));
    execucoes.clear();
    componentes = true;
    instale();
    EXPECT_EQ(execucoes.first(), "DependenciasPEMUNFCe.exe /silent");
}

// Nothing runs that is not the expected file: a changed installer or script is refused.
TEST_F(DependenciasDFeTest, AChangedFileIsNeverRun) {
    estacao.escreva("Dependencias/NFCe/DependenciasPEMUNFCe.exe", "trocado");
    EXPECT_TRUE(instale().contains(
        QString::fromUtf8("O instalador de dependencias \"DependenciasPEMUNFCe.exe\" não é a versão mais recente.")));
    EXPECT_TRUE(execucoes.isEmpty());
    estacao.escreva("Dependencias/NFCe/DependenciasPEMUNFCe.exe", "instalador nfce");
    estacao.escreva("AtualizaDependencias.bat", "script trocado");
    EXPECT_TRUE(instale().contains(QString::fromUtf8("Falha ao tentar atualizar arquivos dependências para NFCe e NFe.")));
    EXPECT_EQ(execucoes.size(), 2);
    saida = -1;
    execucoes.clear();
    EXPECT_TRUE(instale().contains(QString::fromUtf8("Falha ao tentar executar instalador \"DependenciasPEMUNFCe.exe\" para NFCe.")));
}
