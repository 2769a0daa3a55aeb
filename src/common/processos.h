#pragma once
// Starting other programs and letting the event loop run. A program is started with its
// arguments as a list, each passed as it is: no shell reads them, so blanks, quotes and ";"
// in a name or in a peer's text stay plain characters.
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// ExecuteEAguarde results besides the program's own exit code (0 or more).
inline constexpr int ProcessoNaoIniciado = -1;
inline constexpr int ProcessoTempoEsgotado = -2;  // killed after the wait's limit
inline constexpr int ProcessoInterrompido = -3;   // ended by a signal or a crash

// Every program this one starts goes through PrepareProcessoFilho: it sees only its own standard
// input, output and error, and it is killed when this program ends, even by SIGKILL, so a
// manager or simulator never keeps the databases and lock files of a till that died. The
// death signal follows the thread that starts the program: start programs that outlive a call
// from the main thread.
void PrepareProcessoFilho(QProcess& processo);

// Starts the program and does not wait; true when it started. It ends with this program.
bool ExecuteComando(const QString& programa, const QStringList& argumentos);
// Starts the program and does not wait; it is killed once limiteMs pass, and terminou (when
// given) gets its result as ExecuteEAguarde gives it, on this thread's event loop. True when it
// started.
bool ExecuteComLimite(const QString& programa, const QStringList& argumentos, int limiteMs,
                      const std::function<void(int resultado)>& terminou = {});
// Starts the program and waits at most limiteMs for its end: its exit code, or one of the
// negative results above.
int ExecuteEAguarde(const QString& programa, const QStringList& argumentos, int limiteMs);
// Handles every pending event of the calling thread, then returns.
void ProcesseMensagens();
// Asks a program this one started to end (SIGTERM), waits 3 s for it, then kills it.
void EncerreProcesso(QProcess& processo);
// Writes this process's number and its start as the kernel counts it (clock ticks after boot),
// "<number> <start>", replacing the file in one step: a simulator's process-number file.
bool GraveArquivoProcesso(const QString& arquivoPid);
// True when the file holds the number of a running process (a simulator's process-number file).
// Not one that is already dead and only waits to be reaped, one being killed (a simulator whose
// till was killed goes with it), nor another process that got the number since the file was
// written: the process is known by its number and its start, both the kernel's, so no wall clock
// (the file's date against the boot's, which a step moves) enters. A file of the number alone is
// judged by the number.
bool ProcessoDoArquivoVivo(const QString& arquivoPid);
// The same judgement of a process number alone (no start-time check).
bool ProcessoVivo(qint64 pid);
// Marks every regular file this process holds open close-on-exec. This program opens its own
// files so; a library that does not (the database engine clears the mark on its database files)
// would hand them, and the locks on them, to every program started afterwards, however started.
void MarqueArquivosAbertosFecharNoExec();
