#include "common/relogio.h"

#include <QElapsedTimer>

#include <cerrno>
#include <ctime>

namespace {

class RelogioDoComputador final : public Relogio {
public:
    RelogioDoComputador() { inicio_.start(); }
    QDateTime agora() const override { return QDateTime::currentDateTime(); }
    bool ajuste(const QDateTime& novo) override {
        // Needs the right to set the system time; refused otherwise, and we say so.
        timespec ts{};
        ts.tv_sec = novo.toSecsSinceEpoch();
        ts.tv_nsec = long(novo.time().msec()) * 1000000L;
        return clock_settime(CLOCK_REALTIME, &ts) == 0;
    }
    qint64 milissegundos() const override { return inicio_.elapsed(); }

private:
    QElapsedTimer inicio_;
};

Relogio* g_relogio = nullptr;

}  // namespace

Relogio& relogio() {
    static RelogioDoComputador computador;
    return g_relogio ? *g_relogio : computador;
}

void instaleRelogio(Relogio* novo) { g_relogio = novo; }
