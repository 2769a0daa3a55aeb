#pragma once
#include <QObject>

// Ends the program in order when the system asks it to stop (SIGTERM, SIGINT, SIGHUP): the main
// window closes as if the operator had closed it.
//
// BloqueieSinaisDoSistema must run first thing in main, before any thread exists: every thread
// then inherits the block, so no signal ever interrupts the database engine's own threads, and
// one thread of ours takes the signals and hands them to the main loop.
void BloqueieSinaisDoSistema();
void EncerreComSinaisDoSistema(QObject* contexto);
