#pragma once
// The closing's loyalty step: the partner area takes the card and registers the points of the
// stored coupon, once (the closing's note lists it).
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Takes the card and registers the points of the stored coupon (mode 11 for a sale paid on a
// handheld terminal, else 0), filling the receipt lines; true when a transaction was registered.
using PassoFidelidadeVenda = std::function<bool(int32_t chave, QStringList& linhas, int modo, const QString& texto)>;

// With a network configured, a registered transaction makes the coupon one that may not be
// cancelled, and its receipt is printed. The step is the partner area's, or the caller's.
void RegistreFidelidadeAposVenda(int32_t chave, bool emissaoAutomatica, bool pagaNoPOS, const QString& texto);
void RegistreFidelidadeAposVenda(int32_t chave, bool emissaoAutomatica, bool pagaNoPOS, const QString& texto,
                                 const PassoFidelidadeVenda& passo);
