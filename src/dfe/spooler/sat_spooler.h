#pragma once
// The SAT branch of the spooler: a CF-e issued and cancelled through the server's SAT device.
#include "dfe/fila/dfe_main.h"

#include <QString>
#include <QStringList>

// The device's reply split into its fields, and its readable text (reply code and message).
QStringList SAT_CamposResposta(const QString& resposta);
QString SAT_TextoRetorno(const QString& resposta);

// Issues the row's sale on the SAT; the row ends at 1000 or 900.
void SAT_EnvieDocumentoSpooler(const DadosDFe& dados);
// Cancels the last sale on the SAT; the row ends at 1009 or 909.
void SAT_CanceleDocumentoSpooler(const DadosDFe& dados, const DadosDFe& cancelado);
