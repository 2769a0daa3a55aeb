#pragma once
// The demonstration station's part of the legal files: the accountant's data file the back office
// would export (WC616935.PEMU in the shared folder), so that the sales-period file can be written
// there, and the guide's lines on the files of the Fiscal menu.
#include <QString>
#include <QStringList>

bool CrieLegaisDemo(const QString& pasta);
QStringList GuiaLegaisDemo();
