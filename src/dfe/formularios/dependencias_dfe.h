#pragma once
// The document components of NF-e and NFC-e and their installers. On this platform the
// components are the program's own (the transmitter program beside the till, the official
// schemas, the XML signature libraries); when the start-up finds them missing, the installers
// that go with this build are run without questions, and the operator is told to start again.
//
// An installer runs only when its digest (SHA-256) is the one this build expects: a marker file
// beside it never waives the check, so no file dropped into the folder runs unchecked; the update
// script after the installers is checked the same way.
#include "common/dialogs/formulario_modal.h"

#include <QString>
#include <QStringList>

#include <functional>

// True when the components this program needs to build, sign and send the documents are there.
bool VerificarComponenteNFCe();

// The installers' places under the program folder, and the script run after them.
QString ArquivoInstaladorNFCe();
QString ArquivoInstaladorNFe();
QString ArquivoAtualizaDependencias();
// The expected digests (64 hexadecimal digits) of the NFC-e and NF-e installers and of the
// update script; empty: none goes with this build. Tests put their own.
void instaleDigestosDependencias(const QString& nfce, const QString& nfe, const QString& script);
QString DigestoArquivoDependencia(const QString& arquivo);

class AtualizacaoDependenciasDFE {
public:
    // False when the file is missing or its digest is not the expected one; a mismatch leaves
    // the file's digest on the clipboard, for the support to compare.
    static bool InstaladorNFCeAtualizado(const QString& arquivo);
    static bool InstaladorNFeAtualizado(const QString& arquivo);

    // The installation, without questions; its outcome in the restart dialog.
    void Instale();
    bool Instalando = false;
    QString Mensagem;   // the outcome shown

    // Runs a program and waits (its exit code, negative when it could not run); starts one without
    // waiting; the components check. Defaults: ExecuteEAguarde, ExecuteComando, VerificarComponenteNFCe.
    std::function<int(const QString&, const QStringList&)> Execute;
    std::function<bool(const QString&, const QStringList&)> ExecuteSemEsperar;
    std::function<bool()> Componentes;
};

// The full-screen waiting form: the installation a second after it shows; keys do nothing.
class TfrmAtualizacaoDependenciasDFE final : public FormularioModal {
public:
    static constexpr const char* NomeForma = "TfrmAtualizacaoDependenciasDFE";
    explicit TfrmAtualizacaoDependenciasDFE(AtualizacaoDependenciasDFE& logica);
    static void ExibaAtualizacao();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override { return terminou_; }
    void escape() override {}

private:
    AtualizacaoDependenciasDFE& logica_;
    bool iniciou_ = false, terminou_ = false;
};

// The start-up's check in the NF-e/NFC-e modes: true when the components are there. Otherwise
// the installation (when its installers are the expected ones) or the message that they were not
// found; the program then ends.
bool VerifiqueDependenciasDFE();
