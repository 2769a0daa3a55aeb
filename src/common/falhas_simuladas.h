#pragma once
// The switches of a simulated device's or partner's FALHAS.INI. The files are written either way,
// keys under a [Falhas] section or bare keys (before any section, or under [General] as Qt writes
// them): both are read, so a switch is
// taken however it was written. The section's key wins over a bare one: the simulators that change
// their own switches (a one-shot fault spent) write them there. Other sections are the simulator's
// own business and are left out. Keys in any case.
#include <QHash>
#include <QString>

class FalhasSimuladas {
public:
    explicit FalhasSimuladas(const QString& arquivo);
    // The file was there and read.
    bool lido() const { return lido_; }
    QString valor(const QString& chave, const QString& padrao = {}) const;
    // The value as a whole number; the default when absent or not a number.
    int inteiro(const QString& chave, int padrao) const;

private:
    QHash<QString, QString> valores_;
    bool lido_ = false;
};
