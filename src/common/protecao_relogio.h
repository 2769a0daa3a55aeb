#pragma once
// The main form's clock guard: a one-second watch of the computer's clock. It remembers when it
// last started (time of day in seconds, day number, monotonic ticks x 10000), so that whoever
// corrects the clock against a device restarts it from the corrected time.
#include <QString>

#include <functional>

struct ReferenciasRelogio {
    qint64 segundosDia = 0;
    qint64 dia = 0;       // Julian day number
    qint64 ticks = 0;     // the clock's monotonic milliseconds x 10000
};

class ProtecaoRelogio {
public:
    void Pare();
    // Takes the reference values from now and starts the watch.
    void Inicie();
    bool ativo() const { return ativo_; }
    const ReferenciasRelogio& referencias() const { return referencias_; }
    void RedefinaReferencias();

    // The window's timer follows the guard (set by the main form).
    std::function<void(bool ligado)> temporizador;

private:
    bool ativo_ = false;
    ReferenciasRelogio referencias_;
};

ProtecaoRelogio& protecaoRelogio();

// A device's date (dd/mm/yyyy) and time (hh:mm:ss) against the computer's clock: false when
// they are more than 300 s apart (an unreadable one gives nothing to compare), and then, when asked to act, the operator is
// told to correct the computer's date and time.
bool ConferirDataHoraECF(const QString& data, const QString& hora, bool agir);
