#pragma once
// The text of the station's system log, every day's file of it, as the program wrote it.
#include "common/codec.h"
#include "common/estado.h"

#include <QDir>
#include <QFile>
#include <QString>

inline QString LogSistemaTeste() {
    QString texto;
    for (const QFileInfo& i : QDir(frmMain().PastaLog).entryInfoList({"SYSTEM*.LOG"}, QDir::Files)) {
        QFile l(i.filePath());
        if (l.open(QIODevice::ReadOnly)) texto += Codec::deWin1252(l.readAll());
    }
    return texto;
}
