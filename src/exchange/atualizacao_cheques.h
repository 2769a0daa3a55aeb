#pragma once
// The back office's returned-cheque base, announced in the share folder by its manifest
// ATUALIZA.CHQ beside CHEQUES.PEMU. The open registers list takes it (after the master data and
// the stock position): once the manifest vouches for the file, no other terminal has a sale open
// and this one holds the data-update lock, the run is noted, the marker goes and the base is
// rebuilt from a copy of the file at the manifest's digest. The data updates leave the marker
// alone: it is this import's.
#include <QString>

#include <functional>

// The run over the folder holding the vouched copy of CHEQUES.PEMU; the program's is the cheque
// base import. Tests hand their own.
using ExecucaoCheques = std::function<void(const QString& origem)>;

// True when it ran. A noted run this till did not finish is run once more first, from the file
// its manifest vouched for (a file rewritten since waits for its own marker), or given up with its
// message when it was already run once more. The caller's activity caption is given while it runs.
bool AtualizeChequesPorMarcador(const std::function<void(bool emAndamento)>& atividade = {},
                                const ExecucaoCheques& execucao = {});
