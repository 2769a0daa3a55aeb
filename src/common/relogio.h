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
