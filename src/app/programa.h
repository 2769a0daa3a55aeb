#pragma once
// The till as a program: the application's settings, then one run on a station folder.
#include <QStringList>

class QApplication;

// The program's name and its own number and date format, whatever the machine's. The platform's
// display name stays unset: it would be appended to every window's caption.
void ConfigureAplicacao(QApplication& app);
// One run: the arguments are the station folder (default: the current folder) and the switches.
// semTela: no display was found and the run is offscreen, which it says naming what runs (the
// till or the PDV server). Returns the program's exit status.
int ExecutePDV(const QStringList& argumentos, bool semTela = false);
