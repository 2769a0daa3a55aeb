#pragma once
// The operator's data update ("Atualização de Dados"): the export folder chosen, its files copied
// to the temporary folder, then the company and every table imported from the copies in a fixed
// order, each step shown with its caption and gauges, the summary at the end. The form is a thin
// view over this class; tests drive it without a screen.
#include "exchange/progresso_importacao.h"

#include <QString>
#include <QStringList>

#include <functional>

class AtualizacaoDados : public ProgressoImportacao {
public:
    AtualizacaoDados();
    // The caption, with the date of the last update when there was one.
    QString titulo() const override;

    // The window's showing: with the cloud exchange on, the share folder in the cloud folder
    // becomes the folder shown, fixed; false (after its message) when that folder is missing and
    // the window must close.
    bool prepare();
    // The folder can only be the cloud's share folder.
    bool pastaFixa() const { return nuvem_; }
    // "Iniciar Atualização": the checks, the copy, the lock, the run; false when it was refused
    // before anything was written.
    bool inicie() override;
    // The whole import from the folder given; false when the company step stopped it.
    bool execute(const QString& origem);

private:
    bool nuvem_ = false;
};

// The server database's tables an update fills, whose indexes' figures it works out again at its end.
QStringList TabelasServidorDaAtualizacao();

// A folder with a drive letter needs its drive ready: otherwise the message (the one of a missing
// disk, with its letter in %1, for the removable drives A and B) and false. Paths without a
// letter (network shares) pass.
bool UnidadePronta(const QString& pasta, const QString& unidadeAusente, const QString& semDisco);

// The share folder of the station in the cloud folder (the settings' "PastaDropBox"), created when
// missing; empty when the cloud exchange is off or its folder is missing.
QString PastaShareNuvem();

// The copies of an export (in the folder copias) against the manifest ATUALIZA.CAD the back office
// left beside it in origem: a listed copy whose bytes differ from its digest (cut, or changed after
// the manifest) is removed, so its table stays as it was, and named in recusados. True without a
// manifest; false when the manifest is there but not whole.
bool ConfiraCopiasManifesto(const QString& origem, const QString& copias, QStringList& recusados);

// CONFIG.INI's choice of the older .FIP export files ("Sistema - Configuracoes Gerais",
// UtilizarImportacaoFormato_FIP): on for any value but "N"; a station without the key reads .PEMU.
bool UtilizarImportacaoFormato_FIP();

// SYSTEM.INI of the program folder, where the last folder and date are kept.
QString ArquivoSystemIni();
