#pragma once
// A transaction on one connection: read committed (the last committed version of a row is read,
// without waiting), no automatic commit unless asked. It starts by itself when a query first
// needs it, or explicitly with inicie(); a transaction still open when it is freed is rolled back.
#include "data/erro_bd.h"

#include <set>

namespace Firebird { class ITransaction; }
class Conexao;
class Consulta;

class Transacao {
public:
    explicit Transacao(Conexao* conexao = nullptr);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    // Binding to another connection rolls back what was open on the previous one.
    void definaConexao(Conexao* conexao);
    Conexao* conexao() const { return conexao_; }

    bool EsperaBloqueio = false;  // wait on a lock conflict instead of failing at once
    bool AutoCommit = false;      // commit (retaining) after each statement that changes data

    // Starts it; a transaction already open (also one a query started) stays as it is.
    bool inicie();
    // Commit and rollback end it and close the queries open on it. Without an open transaction
    // there is nothing to do and they answer true.
    bool confirme();
    bool desfaca();
    bool ativa() const { return tra_ != nullptr; }
    // True when it was opened by inicie() rather than by a query.
    bool explicita() const { return explicita_; }

    const ErroBD& erro() const { return erro_; }

    // For the layer's own classes.
    Firebird::ITransaction* emUso(ErroBD& erro);  // starts it when needed
    void confirmeRetendo();  // the automatic commit after a statement
    void registre(Consulta* c) { consultas_.insert(c); }
    void esqueca(Consulta* c) { consultas_.erase(c); }
    void abandone();  // the connection went: drop the handle

private:
    bool comece(ErroBD& erro);
    void fecheConsultas();

    Conexao* conexao_ = nullptr;
    Firebird::ITransaction* tra_ = nullptr;
    bool explicita_ = false;
    ErroBD erro_;
    std::set<Consulta*> consultas_;
};
