#pragma once
// The cash routines reach the server database through the calling thread's own connection (the
// shared one on the main thread, a worker's own elsewhere), each with a query and a transaction
// of its own, freed when the routine returns.
#include "data/bd.h"

struct ConsultaCaixa {
    TransacaoPtr transacao;
    ConsultaPtr consulta;

    // False when the calling thread has no server connection.
    bool crie();
    Consulta& operator*() { return *consulta; }
    Consulta* operator->() { return consulta.get(); }
    // Closes, sets the statement and binds the parameters.
    void prepare(const QString& sql, std::initializer_list<std::pair<const char*, ValorSQL>> valores = {});
    // Runs the prepared statement in its own transaction: committed, or rolled back on failure.
    bool executeProtegido();
    // The engine's words of the last failure, for the logs.
    QString erro() const;
};
