#pragma once
// The demonstration station's Z register: twelve past days of stored coupons of terminal 1 from
// an earlier printer, the first seven of them with their Z records (one of them missing a coupon,
// for the recalculation to find), the last five without (for the entry and the automatic
// processing up to yesterday).
#include <QString>
#include <QStringList>

bool CrieFiscalDemo(const QString& pasta);
QStringList GuiaFiscalDemo();
