#pragma once
// A simulated device of pdv-ecf (printer, scale, cheque reader) started as the box it stands for:
// its program beside the till's, on a pseudo-terminal whose link the till opens as the device's
// serial port.
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

// Starts pdv-ecf with the arguments and waits for the link to appear (5 s). nullptr when it did
// not start or never made its link; *ausente tells a till installed without the program.
std::unique_ptr<QProcess> InicieDispositivoPty(const QStringList& argumentos, const QString& link,
                                               const QString& programa = {}, bool* ausente = nullptr);
