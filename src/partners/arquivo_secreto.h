#pragma once
// The partners' secrets (api keys, client secrets, account passwords) live in files of the station
// that only their owner may open: never in CONFIG.INI, the program, a log or a screen.
#include <QByteArray>
#include <QString>

namespace partners {

// True when the file is there and neither its group nor others may read or write it. With
// corrija, a file open to others is first closed to them (it stays refused when that fails).
bool ArquivoSoDoDono(const QString& arquivo, bool corrija);
// Writes the file whole in one step; it is created owner-only before any byte is in it. False
// when it could not be written (the old file then stays as it was).
bool GraveArquivoSecreto(const QString& arquivo, const QByteArray& conteudo);

}  // namespace partners
