#pragma once
// The one message table of the Itautec printers' libraries: a library result (or a layer code
// handed to the driver's MostraErro) and the text the operator reads.
#include <QList>
#include <QString>

#include <cstdint>

// "ECF ITAUTEC: " and the code's text; empty for a code the table does not hold.
QString TextoErroItautec(uint16_t codigo);
// Every code of the table, in ascending order.
QList<uint16_t> CodigosErroItautec();
// Shows the code's text in the error box; nothing for a code the table does not hold.
void MostraErroItautec(uint16_t codigo);
