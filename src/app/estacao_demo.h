#pragma once
#include <QString>

// Lays out a demonstration station in an empty folder: its folders and settings files.
bool CrieEstacaoDemo(const QString& pasta);
