#pragma once
// A SAT sale whose reply went missing (06098, 06099, or no reply at all) may still have been
// issued by the device. The session left open is asked for again: a sale that never reached the
// SAT releases the queue; one the SAT issued is cancelled on the device and stored with its
// cancellation, so that the coupon, the queue and the device agree again.
#include <QStringList>

// `sessoes`: the server's time-out records (0xFE-wrapped station, DFE_MAIN ID, session). True
// when the server may leave its SAT time-out state.
bool SAT_RecupereUltimaSessao(const QStringList& sessoes);
