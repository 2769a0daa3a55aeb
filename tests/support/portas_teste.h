#pragma once
// The station's terminals' port moved off the fixed 7077 for a PDV server a test starts, so that
// servers of tests running side by side (or a person's demo station) never hold each other's.
#include "common/config_ini.h"

#include <QDir>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>

// CONFIG.INI [PDV Server] PortaPOS= of the station, a port free on every address at the call:
// the port its PDV server serves the terminals on; 0 when none could be had or written.
inline quint16 DeemPortaPOSLivre(const QString& pastaEstacao) {
    quint16 porta = 0;
    {
        QTcpServer livre;
        if (!livre.listen(QHostAddress::Any, 0)) return 0;
        porta = livre.serverPort();
    }
    return GraveChaveINI(QDir(pastaEstacao).filePath(QStringLiteral("CONFIG.INI")), QStringLiteral("PDV Server"),
                         QStringLiteral("PortaPOS"), QString::number(porta))
               ? porta
               : 0;
}
