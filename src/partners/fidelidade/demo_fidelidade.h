#pragma once
// The demonstration station's loyalty network (asked for with --fidelidade): network 1001 of
// the station's own, its query program the simulated one, card 12345678 (typed with its check
// digit) with a balance and a history, a point per real of fuel, the receipt printed
// after the coupon. Files already there stay as they are.
#include <QString>
#include <QStringList>

bool CrieFidelidadeDemo(const QString& pastaEstacao);
QStringList GuiaFidelidadeDemo();
