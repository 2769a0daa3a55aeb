#pragma once
// Starting other programs and letting the event loop run. A program is started with its
// arguments as a list, each passed as it is: no shell reads them, so blanks, quotes and ";"
// in a name or in a peer's text stay plain characters.
#include <QString>
#include <QStringList>

class QProcess;

// ExecuteEAguarde results besides the program's own exit code (0 or more).
inline constexpr int ProcessoNaoIniciado = -1;
inline constexpr int ProcessoTempoEsgotado = -2;  // killed after the wait's limit
inline constexpr int ProcessoInterrompido = -3;   // ended by a signal or a crash

// Starts the program and does not wait; true when it started.
bool ExecuteComando(const QString& programa, const QStringList& argumentos);
// Starts the program and waits at most limiteMs for its end: its exit code, or one of the
// negative results above.
int ExecuteEAguarde(const QString& programa, const QStringList& argumentos, int limiteMs);
// Handles every pending event of the calling thread, then returns.
void ProcesseMensagens();
// Asks a program this one started to end (SIGTERM), waits 3 s for it, then kills it.
void EncerreProcesso(QProcess& processo);
// True when the file holds the number of a running process (a simulator's process-number file).
bool ProcessoDoArquivoVivo(const QString& arquivoPid);
