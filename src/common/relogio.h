#pragma once
// The one clock of the program: everything that reads or sets the computer's date and time
// goes through the clock installed here, so tests can fix or move time.
#include <QDateTime>

class Relogio {
public:
    virtual ~Relogio() = default;
    virtual QDateTime agora() const = 0;
    // Sets the computer's local date and time; false when the system refuses.
    virtual bool ajuste(const QDateTime& novo) = 0;
    // Milliseconds of a monotonic counter, for time-outs and waits.
    virtual qint64 milissegundos() const = 0;
};

Relogio& relogio();

// A wall-clock stamp this run wrote on a record, with the monotonic counter at that moment: while
// the record still carries the stamp, how long ago it was is counted on the counter, whatever the
// clock did since.
struct MomentoNotado {
    QDateTime gravado;
    qint64 ms = -1;  // none noted
    // Now, on the installed clock.
    static MomentoNotado agora();
    // Seconds since the stamp when `lido` is it (within a second: a column keeps it at its own
    // precision); -1 otherwise, or when the counter is behind the one noted (another clock's).
    qint64 segundosDesde(const QDateTime& lido) const;
};
// Installs a clock (nullptr puts the computer's clock back); the caller keeps ownership.
void instaleRelogio(Relogio* novo);

// A clock that stands still until moved: for tests and simulations.
class RelogioFixo final : public Relogio {
public:
    explicit RelogioFixo(QDateTime inicio) : agora_(std::move(inicio)) {}
    QDateTime agora() const override { return agora_; }
    bool ajuste(const QDateTime& novo) override {
        if (!aceitaAjuste_) return false;
        agora_ = novo;
        return true;
    }
    qint64 milissegundos() const override { return ms_; }
    void avance(qint64 ms) { ms_ += ms; agora_ = agora_.addMSecs(ms); }
    void recuseAjustes(bool recusa) { aceitaAjuste_ = !recusa; }

private:
    QDateTime agora_;
    qint64 ms_ = 0;
    bool aceitaAjuste_ = true;
};
