#pragma once
#include <QString>

// Lays out a demonstration station: its folders, settings files and empty local and server
// databases, each made only when missing, so that it can be run again over an existing station.
bool CrieEstacaoDemo(const QString& pasta);
