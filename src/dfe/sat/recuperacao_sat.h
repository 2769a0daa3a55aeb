#pragma once
// A SAT sale whose reply went missing (06098, 06099, or no reply at all) may still have been
// issued by the device. The session left open is asked for again: a sale that never reached the
// SAT releases the queue; one the SAT issued is cancelled on the device and stored with its
// cancellation, so that the coupon, the queue and the device agree again.
#include "common/valor.h"

#include <QStringList>

#include <cstdint>
#include <functional>

// `sessoes`: the server's time-out records (0xFE-wrapped station, DFE_MAIN ID, session). True
// when the server may leave its SAT time-out state.
bool SAT_RecupereUltimaSessao(const QStringList& sessoes);

// The record of a coupon's cancellation (CUPOM_CANCELADO) belongs to the sales side, which
// installs it: the coupon, its register, the sale's total and the reason. Without it the
// automatic cancellation leaves that record out, with its log line.
using GraveCupomCanceladoSAT = std::function<bool(int32_t cupom, int32_t caixa, Valor total, const QString& motivo)>;
void instaleGraveCupomCanceladoSAT(GraveCupomCanceladoSAT grave);
bool graveCupomCanceladoSATInstalado();
