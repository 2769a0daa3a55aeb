#pragma once
// The demo station's food settings: the tables a pre-sale terminal may open accounts on.
#include <QString>

bool CrieFoodDemo(const QString& pasta);
