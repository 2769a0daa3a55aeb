#pragma once
// The station's terminals' port moved off the fixed 7077 for a PDV server a test starts, so that
// servers of tests running side by side (or a person's demo station) never hold each other's.
#include "common/config_ini.h"

#include <QDir>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QString>
#include <QTcpServer>

// A port free on every address at the call, for a listener the program opens later. Taken below
// the kernel's range of ephemeral ports: a port the kernel hands out as free is also the next
// source port of some other test's connection, and the listener would then find it taken.
inline quint16 PortaLivreForaDasEfemeras() {
    for (int tentativa = 0; tentativa < 200; ++tentativa) {
        const quint16 porta = quint16(QRandomGenerator::global()->bounded(20000, 32000));
        QTcpServer s;
        if (s.listen(QHostAddress::Any, porta)) return porta;
    }
    return 0;
}

// CONFIG.INI [PDV Server] PortaPOS= of the station, a port free on every address at the call:
// the port its PDV server serves the terminals on; 0 when none could be had or written.
inline quint16 DeemPortaPOSLivre(const QString& pastaEstacao) {
    const quint16 porta = PortaLivreForaDasEfemeras();
    if (porta == 0) return 0;
    return GraveChaveINI(QDir(pastaEstacao).filePath(QStringLiteral("CONFIG.INI")), QStringLiteral("PDV Server"),
                         QStringLiteral("PortaPOS"), QString::number(porta))
               ? porta
               : 0;
}
