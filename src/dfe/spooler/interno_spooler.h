#pragma once
// Helpers the spooler's files share.
#include "dfe/spooler/processador_fila_dfe.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace spooler_dfe {

QDateTime agora();
// The row's status with the debug line "<prefixo>STATUS foi alterado para <status>".
void mudeStatus(int32_t id, int status, const QString& rotina, const QString& prefixo);
// Machine name, 0xFE, "DD/MM/YYYY HH:MM:SS".
QString timeoutOwner();
// True when the moment is empty or more than `segundos` old on the program's timestamp.
bool maisVelhoQue(const QDateTime& momento, int segundos);
// Transmitter time-out in ms of a kind's operation; `onLine`: an NFC-e sent by the on-line pass.
int timeoutTransmissorMs(int tipo, bool onLine);
// "/NFE:<id>" or "/NFCE:<id>" for the kind (cancellations by the kind they cancel).
QString chaveDocumento(int tipo, int32_t id);
// Writes the configuration file of the kind and gives the transmitter's arguments; empty when
// the file could not be written.
QStringList prepareTransmissor(int tipo, bool layoutPosterior, int timeoutMs, const QStringList& operacao);

}  // namespace spooler_dfe
