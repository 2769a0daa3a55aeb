#pragma once
// The registry's uniqueness: one row per section, key and user. Older databases may hold a value
// filed twice (two tills that wrote a new key at once both inserted it); the upgrade keeps the
// newest row of each and then adds the unique index that stops it from happening again.
class ExecutorEsquema;

// Runs once per database (the index is probed first). A failure is logged and the start-up goes
// on: the registry works without the index, and the next start-up tries again.
bool UnifiqueRegistrosREGS(ExecutorEsquema& executor);
