#pragma once
// The demo station's customers: a few of each type, with plates and a special-price table.
#include <QString>
#include <QStringList>

bool CrieClientesDemo(const QString& pasta);
// What the demo guide tells about them.
QStringList GuiaClientesDemo();
