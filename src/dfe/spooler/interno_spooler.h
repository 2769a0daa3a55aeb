#pragma once
// Helpers the spooler's files share.
#include "dfe/fila/dfe_main.h"
#include "dfe/spooler/processador_fila_dfe.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace spooler_dfe {

QDateTime agora();
// The row's status with the debug line "<prefixo>STATUS foi alterado para <status>". The columns
// that go with it (`junto`) and the end stamp (`marcaFim`) are written in the same statement: a
// status is never on the row without them.
void mudeStatus(int32_t id, int status, const QString& rotina, const QString& prefixo, std::vector<CampoDFe> junto = {},
                bool marcaFim = false);
// Machine name, 0xFE, "DD/MM/YYYY HH:MM:SS".
QString timeoutOwner();
// The moment to stamp as the document's SPOOLER_DATAHORA_INICIO, the start noted on the monotonic
// counter too.
QDateTime inicieDocumento(int32_t id);
// True when the document's start lies more than `segundos` behind: counted on the monotonic
// counter from the start this run noted while the row still carries it. A start this run did not
// note (an earlier run's, another process's) has an age no clock of this process can tell: it
// counts as past, so the row is looked at again instead of waiting on a wall clock.
bool inicioMaisVelhoQue(int32_t id, const QDateTime& gravado, int segundos);
// Seconds since the document's send began, for the transmitter's answer window: on the monotonic
// counter from the start this run noted; a start it did not note is an earlier run's, at least as
// old as this run, whose age on the same counter stands in for it (never more than the truth, so
// the window is never cut short). -1 when the row carries no start (never sent).
qint64 idadeEnvio(int32_t id, const QDateTime& gravado);
// Monotonic milliseconds, for the spooler's own cadences.
qint64 instanteSpooler();
// Transmitter time-out in ms of a kind's operation; `onLine`: an NFC-e sent by the on-line pass.
int timeoutTransmissorMs(int tipo, bool onLine);
// "/NFE:<id>" or "/NFCE:<id>" for the kind (cancellations by the kind they cancel).
QString chaveDocumento(int tipo, int32_t id);
// Writes the configuration file of the kind and gives the transmitter's arguments; empty when
// the file could not be written.
QStringList prepareTransmissor(int tipo, bool layoutPosterior, int timeoutMs, const QStringList& operacao);

}  // namespace spooler_dfe
