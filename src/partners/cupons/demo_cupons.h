#pragma once
// The demonstration station's fueling coupons and resupply posting: the simulated services' folder
// (its coupons, the discount service's account and the resupply token), the till's settings that
// point at them, the customer that stands for the Zumpy partner and the resupply option file.
#include <QString>
#include <QStringList>

inline constexpr int PortaCuponsSimuladosDemo = 18086;

bool CrieCuponsParceirosDemo(const QString& pasta);
// What to type, and how to start the simulated services.
QStringList GuiaCuponsParceirosDemo(const QString& pasta);
