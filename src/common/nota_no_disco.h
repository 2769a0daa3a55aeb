#pragma once
// A note of this till alone for a change of several steps under way (the stock a sale moves, a
// cancellation's steps), kept from one use to the next and rewritten over its own blocks: once the
// file exists a note costs one sync, no rename and no sync of its folder. Its first line gives the
// length and check of what follows, so a write a power cut tore reads as no note; a note is
// cleared by zeroing that line.
#include <QByteArray>
#include <QString>

namespace NotaNoDisco {

// The note written. With pendente, its sync is left to the caller, who gets the open (its disk
// write started) and, in soDados, whether only bytes the file already had were rewritten (nothing
// but the data to reach the disk); otherwise it is synced now (a new file's folder too). False when
// it could not be written or synced.
bool Grave(const QString& arquivo, const QByteArray& conteudo, int* pendente = nullptr, bool* soDados = nullptr);
// The note's content; false when there is none (missing, cleared or torn).
bool Leia(const QString& arquivo, QByteArray& conteudo);
// Cleared on the disk before the answer; true when there was nothing to clear.
bool Apague(const QString& arquivo);

}  // namespace NotaNoDisco
