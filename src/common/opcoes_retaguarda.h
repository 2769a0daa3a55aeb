#pragma once
// The back office's option files (WC6169xxx.PEMU and the like): the shared folder's copy is the
// back office's latest, the data folder's the one the till was installed with.
#include <QString>
#include <QStringList>

// The lines of the option file, from the shared folder when it can be read there, else from the
// data folder; empty when neither has it. A file of the option table (common/arquivos_opcoes.h)
// is read under its protection: check lines removed, lines restored, a copy that fails skipped.
QStringList LinhasOpcoesRetaguarda(const QString& arquivo);
