#pragma once
// What our simulated programs (the back office, the mail relay...) share at start: they end with
// the program that started them, tell their usage when arguments are missing, and SIGTERM or
// SIGINT ends their event loop in order.
#include <QStringList>

class QCoreApplication;

// First thing in main: the program gets SIGTERM when the one that started it dies.
void TermineComQuemIniciou();
// True when there are at least minimo arguments after the program's name; else prints
// "uso: <uso>" to stderr.
bool ArgumentosBastam(const QStringList& argumentos, int minimo, const char* uso);
// SIGTERM and SIGINT quit the application's loop from then on; false when it cannot be set up.
bool EncerreLoopComSinal(QCoreApplication& app);
