#pragma once
// The card transactions this till confirmed, one list per road: a line of fields joined by "|"
// (the dial-up's identification, NSU and network; the dedicated's NSU), the latest last, the last
// ConfirmadasGuardadasTEF kept. An approval that names one of them again is an old answer, never
// a new payment.
#include <QString>
#include <QStringList>

inline constexpr int ConfirmadasGuardadasTEF = 200;

// The lines of the list; empty when there is none.
QStringList LeiaConfirmadasTEF(const QString& arquivo);
// Adds the line (moved to the end when it was there); false when the list could not be written.
bool RegistreConfirmadaTEF(const QString& arquivo, const QString& linha);
