#pragma once
#include <QString>

// The embedded engine of a station whose till and PDV server run on one machine over the same
// database files. The engine's default mode lets only one process open a file; a station with a
// folder FIREBIRD of its own (a firebird.conf with a shared mode) runs every process in that mode.
// Every process on those files must use the same mode and the same lock folder (FIREBIRD_LOCK).

// Lays out <station>/FIREBIRD from the installed engine, with the station's database server
// (data/servidor_estacao.h); false, with the reason, when it cannot.
bool PrepareMotorCompartilhado(const QString& pastaEstacao, QString* erro = nullptr);

// Before the process's first database call: the engine of the station, when it has one and the
// environment does not already name one (FIREBIRD). True when the station's engine is in use.
bool UseMotorDaEstacao(const QString& pastaEstacao);

// Lays out in pasta what an engine root needs from the installed engine (plugins, messages, the
// character sets); false, with the reason, when it cannot.
bool DisponhaMotorInstalado(const QString& pasta, QString* erro = nullptr);

// The folder UseMotorDaEstacao looks for.
QString PastaMotorEstacao(const QString& pastaEstacao);
