#pragma once
// The demonstration station's cashback partner (asked for with --cashback): the programme on with
// the form 13 CASHBACK, the consumer asked when a coupon opens, and the partner simulated on the
// loopback (port 7096) with one customer; its program is started by hand beside the till.
#include <QString>
#include <QStringList>

#include <cstdint>

// The demo's cashback form: its record, code and back-office code.
inline constexpr int32_t FormaDemoCashback = 13, CodigoPemuFormaDemoCashback = 96;
// The form in the current data folder's FORMASPG.DAT (kept when there).
bool CrieFormaCashbackDemo();

bool CrieCashbackDemo(const QString& pastaEstacao);
QStringList GuiaCashbackDemo(const QString& pastaEstacao);
