#pragma once
// The demonstration station's cashback partner (asked for with --cashback): the programme on with
// the form 13 CASHBACK, the consumer asked when a coupon opens, and the partner simulated on the
// loopback (port 7096) with one customer; its program is started by hand beside the till.
#include <QString>
#include <QStringList>

bool CrieCashbackDemo(const QString& pastaEstacao);
QStringList GuiaCashbackDemo(const QString& pastaEstacao);
