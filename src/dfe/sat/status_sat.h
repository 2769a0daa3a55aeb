#pragma once
// The SAT's status as the PDV server's panel shows it: the operational status fields over their
// defaults, the operation state, the CF-e waiting for transmission.
#include <QString>
#include <QStringList>

struct EstadoSAT;

// The 28 fields of the operational status, each default kept where the device gave none.
QStringList SAT_CamposStatus(const QStringList& lista, int codigo);
// "DESBLOQUEADO" ... "BLOQUEIO PARA DESATIVAÇÃO"; "(N/D)" for an empty field; `anterior` for
// another number.
QString SAT_TextoEstadoOperacao(const QString& campo, const QString& anterior);
// How many CF-e wait for transmission, from the first and last keys waiting.
int SAT_QuantidadePendente(const QString& primeira, const QString& ultima);
// One status query into the panel's state; the serial also becomes the station's SAT serial.
void SAT_AtualizeStatusServidor(EstadoSAT& sat);
