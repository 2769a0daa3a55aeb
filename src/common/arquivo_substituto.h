#pragma once
// A file rewritten whole is never changed in place: the new content is written to a temporary
// file beside it ("<name>.<8 hex digits>.tmp~"), flushed to the disk and moved over the file in
// one rename. Readers and other stations see the old content or the new one, never an empty or
// half-written file, and a write that dies midway leaves the old file as it was.
#include <QString>

#include <functional>

class QFile;

// Writes the file through escreva, which receives the temporary file open for writing and
// answers false when it could not write everything. The temporary file keeps the mode of the
// file it replaces. Temporary files of this file left behind by a write that died are removed
// first. False, with the reason in erro, when the temporary file cannot be made (a folder where
// new files may not be created), written or moved; the file is then untouched. A rename whose
// folder the disk then refuses to flush is false too: the new content may not survive a power cut.
bool SubstituaArquivo(const QString& arquivo, const std::function<bool(QFile&)>& escreva,
                      QString* erro = nullptr);
bool SubstituaArquivo(const QString& arquivo, const QByteArray& conteudo, QString* erro = nullptr);

// The folder of a file, flushed so that a rename or a new entry in it survives a power loss;
// false when the folder could not be opened or the disk refused the flush.
bool SincronizePastaDoArquivo(const QString& arquivo);
// Everything written on the disk of the folder, of every file, reaches it (the file system's sync):
// for a rare step of many files (the day's close) whose note must not outlive its files. False
// when the folder could not be opened or the disk refused.
bool SincronizeDiscoDaPasta(const QString& pasta);
// A file written in full moved to its final name, its data and then the new name on the disk
// before the answer (a record a later start reads, such as an approved card transaction's control
// file). False when it could not be synced or moved.
bool MovaArquivoSincronizado(const QString& de, const QString& para);
// The folder and the ones above it made where missing, each new one's entry flushed in the folder
// that holds it, so that a file written in it and synced is not lost with its folder by a power
// cut. False when a folder could not be made or flushed.
bool CriePastaSincronizada(const QString& pasta);
