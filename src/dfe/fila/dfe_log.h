#pragma once
// The document logs under DFeLOG/ of the log folder: the monthly document log of a name (the
// station's spooler, for the queue), the per-document debug log written only while the marker
// DEBUG_DFE.ON is in the program folder, and the status log. Each line is the date and time,
// ": " and the message; a folder that cannot be made means nothing is written.
#include <QString>

#include <cstdint>

// "<yyyy-mm> <nome> - DFe.log".
void DFe_GraveLog(const QString& nome, const QString& mensagem);
// "<YYYY-MM>/<id>.DEBUG", only with DEBUG_DFE.ON.
void DFe_GraveLogDebug(int32_t id, const QString& mensagem);
// "<YYYY-MM>/STATUS.DEBUG", the message after "DFe: <id> ".
void DFe_GraveLogStatus(int32_t id, const QString& mensagem);
// The folder DFeLOG/ of the log folder, with its separator.
QString DFe_PastaLog();
