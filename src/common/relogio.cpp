#include "common/relogio.h"

#include "common/dia_relogio.h"

#include <QElapsedTimer>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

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

    QDate hoje() {
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        const char* tz = std::getenv("TZ");
        std::lock_guard<std::mutex> trava(travaDia_);
        if (ms < inicioDia_ || ms >= fimDia_ || (tz != nullptr) != comTZ_ || (tz && tz_ != tz)) {
            comTZ_ = tz != nullptr;
            tz_ = tz ? tz : "";
            dia_ = QDateTime::fromMSecsSinceEpoch(ms).date();
            inicioDia_ = dia_.startOfDay().toMSecsSinceEpoch();
            fimDia_ = dia_.addDays(1).startOfDay().toMSecsSinceEpoch();
            if (inicioDia_ > ms || fimDia_ <= ms) fimDia_ = inicioDia_;  // not framed: kept for no call
        }
        return dia_;
    }

    QString momento() {
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        // Local time moves second by second with the epoch's: one text per epoch second.
        const qint64 segundo = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
        const char* tz = std::getenv("TZ");
        std::lock_guard<std::mutex> trava(travaMomento_);
        if (segundo != segundoMomento_ || momento_.isEmpty() || (tz != nullptr) != comTZMomento_ ||
            (tz && tzMomento_ != tz)) {
            comTZMomento_ = tz != nullptr;
            tzMomento_ = tz ? tz : "";
            segundoMomento_ = segundo;
            momento_ = QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        return momento_;
    }

private:
    QElapsedTimer inicio_;
    std::mutex travaDia_;
    QDate dia_;
    qint64 inicioDia_ = 0;  // the day's span in ms since the epoch, its end excluded
    qint64 fimDia_ = 0;
    bool comTZ_ = false;
    std::string tz_;
    std::mutex travaMomento_;
    QString momento_;
    qint64 segundoMomento_ = 0;
    bool comTZMomento_ = false;
    std::string tzMomento_;
};

Relogio* g_relogio = nullptr;

RelogioDoComputador& computador() {
    static RelogioDoComputador c;
    return c;
}

}  // namespace

Relogio& relogio() { return g_relogio ? *g_relogio : computador(); }

void instaleRelogio(Relogio* novo) { g_relogio = novo; }

MomentoNotado MomentoNotado::agora() { return {relogio().agora(), relogio().milissegundos()}; }

qint64 MomentoNotado::segundosDesde(const QDateTime& lido) const {
    const qint64 agoraMs = relogio().milissegundos();
    if (ms < 0 || !gravado.isValid() || !lido.isValid() || std::llabs(gravado.msecsTo(lido)) >= 1000 || agoraMs < ms)
        return -1;
    return (agoraMs - ms) / 1000;
}

QDate HojeRelogio() { return g_relogio ? g_relogio->agora().date() : computador().hoje(); }

QString MomentoRelogio() {
    return g_relogio ? g_relogio->agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : computador().momento();
}
