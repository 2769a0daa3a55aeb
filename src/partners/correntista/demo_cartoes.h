#pragma once
// The demonstration station's partner cards (asked for with --cartao-distribuidora): the
// distributor's card over its simulated pinpad and ERP (a card, a requisition and prepaid
// tickets of the customer TRANSPORTADORA RIO SUL), the EssoCARD fueling with its exchange folder
// and the payment form ESSOCARD, and the own card with the form CARTAO PROPRIO and its
// parameters; the EssoCARD terminal is started by hand beside the till.
#include <QString>
#include <QStringList>

#include <cstdint>

inline constexpr int32_t FormaDemoEssoCard = 14, FormaDemoCartaoProprio = 15;

bool CrieCartoesParceirosDemo(const QString& pastaEstacao);
QStringList GuiaCartoesParceirosDemo(const QString& pastaEstacao);
