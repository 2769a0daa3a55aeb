#pragma once
// The unattended side of the data update: the back office's exports taken from the exchange
// folder without the operator, between sales. In the share folder an export announces itself
// with its manifest ATUALIZA.CAD; in the cloud folder a package with its manifest DROPBOX.CAD is
// taken once, by the first till that finds it whole, which writes the receipt DROPBOX.OK. Both
// are consumed under the data-update lock, so two tills never import one export twice.
#include "exchange/manifesto_exportacao.h"

#include <QString>

#include <functional>

// The run over the source folder (the update's steps); the program's is the data update's
// import. Tests hand their own.
using ExecucaoSincronia = std::function<bool(const QString& origem)>;
// The data update's import with the automatic flag. With the manifest that vouched for the
// export, it reads only the files the manifest lists, at the digests it gives: a file beside
// them that it does not list (a later export still arriving, say) is left where it is and named
// in the system log. A listed file the run consumed goes from the source folder too. aoMudar is
// called at each change of the run's screen.
ExecucaoSincronia ExecucaoSincroniaPadrao(const ManifestoLido& manifesto = {}, const std::function<void()>& aoMudar = {});

// The copies the run reads: the files of the folder the manifest lists, each at its digest, in a
// folder of their own (returned); every other export or option file named in the system log.
QString CopieArquivosListados(const QString& origem, const ManifestoLido& manifesto);

// True when a new cloud package is whole. Unless only checking, the receipt goes before its
// digests are checked and is written again once they pass.
bool ValidePacoteDropBox(bool somenteVerificar);

// The whole unattended update from the exchange folder: true when it ran to its end or there was
// nothing to do (stand-alone, no new cloud package, no product file yet); false when the cloud
// folder is missing or the company step refused the export.
// The manifest given is the share folder's, read before its marker went; a cloud package's is its
// own DROPBOX.CAD, whose run is noted before its receipt is written: a noted package this till did
// not finish is run once more before any new one (or given up with its message).
bool SincronizeDadosExportados(const ExecucaoSincronia& execucao = {}, const ManifestoLido& manifesto = {});

// The share folder's ATUALIZA.CAD: once its manifest vouches for the export, no other terminal
// has a sale open and this one holds the data-update lock, the run is noted, the marker goes and
// the update runs. A noted run this till did not finish is run once more first (or given up with
// its message when it was already run once more). The caller's activity caption is given while it
// runs. True when it ran.
bool AtualizeCadastrosPorMarcador(const std::function<void(bool emAndamento)>& atividade = {},
                                  const ExecucaoSincronia& execucao = {});

// What a tick of the sales screen's clock looks at while the till is idle: the cloud package
// (with the cloud exchange on) and the share folder's ATUALIZA.CAD. Nothing but a look at two
// names when nothing is new.
void SincronizeEntreVendas(const std::function<void(bool emAndamento)>& atividade = {},
                           const ExecucaoSincronia& execucao = {});
