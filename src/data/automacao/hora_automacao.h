#pragma once
// The automation database server's clock, which stamps the fuelings: the age of a fueling is
// measured on it, not on the till's.
#include <QDateTime>

// The server's time now; the till's clock when the automation database cannot be read.
QDateTime HoraServidorAutomacao();
