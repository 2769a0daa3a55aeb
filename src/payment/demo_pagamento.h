#pragma once
#include <QString>

// The demonstration station takes every payment form of its registry from its first start: the
// simulated fiscal printer gets the fiscal description of each form it does not know yet. False
// when the forms could not be read or the printer refused one.
bool CriePagamentoDemo(const QString& pasta);
