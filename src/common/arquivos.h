#pragma once
// Files and folders as every module of the till uses them: folder paths that end with a
// separator, facts about one file, renames and deletes that insist for about four seconds
// because other stations and programs hold the same files, and the pending I/O result.
// Failures come back as results (false, 0, -1, empty), never as exceptions, unless a routine
// says otherwise. Files that other systems write are found whatever the case of their names.
#include <QDateTime>
#include <QString>

#include <functional>
#include <stdexcept>

// The failure that the few raising routines (whole-list text files, stream copies) raise.
class ErroArquivo : public std::runtime_error {
public:
    explicit ErroArquivo(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// Paths and folders.
// The path with a final separator; "" and a lone separator give "".
QString IncluaBarraFinal(const QString& caminho);
QString ReturnPastaAtual();
// This platform has no Windows folders: they are the folders WINDOWS and WINDOWS/SYSTEM32
// under the program folder, where the vendors' settings files are placed.
QString ReturnPastaWindows();
QString ReturnPastaSistema();
// Up to the last separator when the path holds a "."; else the path itself; always with the
// final separator.
QString ReturnPastaArquivo(const QString& caminho);
bool PastaExiste(const QString& caminho);
// 2 when the folder already existed, 0 when it was created, -1 when it is missing after all.
int CriePasta(const QString& caminho);
// Creates the folder and every missing parent; false for a malformed path or a failed creation.
bool CriePastas(const QString& caminho);
bool NomeArquivoValido(const QString& nome);
// A file written whole (beside its name, then renamed) only when it is not there yet, its folder
// made first; true when it was there or is now.
bool CrieArquivoSeAusente(const QString& arquivo, const QByteArray& conteudo);
// Drive letters: this platform has one drive, C, the root file system; any other is absent.
bool UnidadeDisponivel(QChar letra);

// Facts about one file.
// True when the file is missing or nobody holds it open under a lock (see below).
bool ArquivoDisponivel(const QString& arquivo);
// A file another program writes in place, taken only once it is whole: true when the file is
// missing, or no other process has it open (a writer that keeps its file open, unlocked, is still
// writing it) and nobody holds it under a lock. The processes of this machine are seen; a writer on
// another machine only by its lock.
bool ArquivoLiberadoPeloEscritor(const QString& arquivo);
// The modification time; today at midnight when the file cannot be read.
QDateTime ReturnDataArquivo(const QString& arquivo);
// The modification time as "DD/MM/YYYY HH:MM:SS"; empty when the file cannot be read.
QString ReturnDataHoraArquivo(const QString& arquivo);
// Sizes in bytes; 0 when the file is missing or cannot be opened.
qint64 ReturnTamanhoArquivo(const QString& arquivo);
qint64 TamanhoArquivoBytes(const QString& arquivo);
// Attributes on this platform: read-only is a file without write permission; hidden is a name
// that begins with "." (it cannot be changed here); no file is a system file. True when the
// file ends with the attributes asked for.
bool DefinaAtributosArquivo(const QString& arquivo, bool somenteLeitura, bool sistema, bool oculto);

// Rename and delete, retried 21 times 200 ms apart while the file is held elsewhere.
// A missing file gives false at once. An existing file under the new name is never replaced.
bool RenomeieArquivo(const QString& antigo, const QString& novo);
bool ApagueArquivo(const QString& arquivo);
// One try of each, as Windows makes them: refused while some open holds a lock on the file (a
// network lock, a copy in progress), so that a held control file is never deleted or moved.
bool ApagueSeLivre(const QString& arquivo);
bool RenomeieSeLivre(const QString& origem, const QString& destino);
// Renames the file to the first free name <file>_0001 .. <file>_9999; false when none is free.
bool RenomeieComSufixoLivre(const QString& arquivo);
// That first free name; empty when none is free.
QString NomeComSufixoLivre(const QString& arquivo);

// The pause between two tries of a rename, a delete or a network lock: on the main thread it
// keeps the event loop running and ends when the program's clock (or, with a clock that stands
// still, real time) has moved the given milliseconds; a worker thread sleeps. Tests install a
// pause of their own; nullptr puts this one back.
using PausaEntreTentativas = std::function<void(int milissegundos)>;
void instalePausaEntreTentativas(PausaEntreTentativas pausa);
void AguardeEntreTentativas(int milissegundos);

// A file counts as in use while some open of it holds a lock. One kind of lock serves every
// holder and every check: whole-file locks of the open (open-file-description locks), which
// exclude other stations and other opens of this process alike. The program's own copies take
// a shared one on each file they open, held until the file is closed.
void tomeTravaCompartilhada(int descritor);
// An exclusive one; false, with errno set, when another open holds a lock on the file or the
// file system refuses locks.
bool TomeTravaExclusiva(int descritor);

// The pending I/O result of the calling thread: the record files note their failures here
// and callers read and clear it (0: the last operation worked).
int ReturnIOResult();
void DefinaIOResult(int codigo);
