#pragma once
// The schema upgrade that runs once at every start-up, before the program's timers, threads and
// other connections start: the local database's steps while it is connected, the server
// database's while that one is, in the fixed order of their numbers, stopping at the first step
// that fails (its message already shown). Whatever was committed before a failure stays; the
// next start-up finds it and goes on from the first missing object.
#include "data/schema/esquema.h"

#include <vector>

class TBDVersion {
public:
    // True when every step that applied succeeded; false ends the program.
    static bool AtualizarEstruturaBD();

    // Every step, in order.
    static const std::vector<Passo>& Passos();
    // One step on its database (the module's query and transaction of that database).
    static bool RodePasso(const Passo& passo);
};
