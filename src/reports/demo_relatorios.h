#pragma once
// The demo station's management displays: the sales mix ranks the additive gasoline against the
// common fuels.
#include <QString>

bool CrieRelatoriosDemo(const QString& pasta);
