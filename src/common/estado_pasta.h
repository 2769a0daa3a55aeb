#pragma once
// A folder as one look at it found it: an entry made, removed or renamed in it moves its change
// time, so while a later look finds the same state, the files looked for then are as they were.
// A change made within the clock tick of a look could keep the time: only a state that had not
// changed for a while before the look is trusted to tell later changes apart.
#include <QByteArray>

#include <cstdint>

struct EstadoPasta {
    uint64_t dispositivo = 0, inode = 0;
    int64_t mudancaNs = -1;  // -1: no look
    bool operator==(const EstadoPasta&) const = default;
    bool visto() const { return mudancaNs >= 0; }
};

// The folder's state now (as the system takes its name); not seen when it cannot be looked at.
EstadoPasta VejaPasta(const QByteArray& pasta);
// Whether the state had not changed for long enough before now to be kept.
bool PastaAssentada(const EstadoPasta& estado);
