#pragma once
// A transaction on one connection: read committed (the last committed version of a row is read,
// without waiting), no automatic commit unless asked. It starts by itself when a query first
// needs it, or explicitly with inicie(); a transaction still open when it is freed is rolled back.
//
// Work that never reached a commit is never reported stored: once a transaction that was
// started explicitly, or that changed data, has been rolled back (by its owner, after a failed
// commit, or by its connection going or reconnecting), confirme() answers false with the reason
// until it is started again. When the connection ended it, statements on it fail too, so the
// rest of a broken unit is not committed without its first part.
//
// Pure reads go through their connection's shared read transaction (Conexao::transacaoLeitura),
// which stays open between them: read committed, each statement sees what was committed when it
// ran.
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
    // Reads (and generators) only. Its statements run in the connection's shared read transaction
    // unless it is started explicitly: a read-only transaction started and ended on its own leaves
    // the engine's transaction page dirty, and the next commit on the database writes it twice.
    // The monitoring tables (MON$) hold still for the life of a transaction: read them in one
    // started explicitly. Set before it starts.
    bool SomenteLeitura = false;
    bool AutoCommit = false;      // commit (retaining) after each statement that changes data

    // Starts it; a transaction already open (also one a query started) stays as it is.
    bool inicie();
    // Commit and rollback end it and close the queries open on it. Without an open transaction
    // there is nothing to do and they answer true, except a commit of work already rolled back.
    bool confirme();
    bool desfaca();
    bool ativa() const { return tra_ != nullptr; }
    // True when it was opened by inicie() rather than by a query.
    bool explicita() const { return explicita_; }
    // A statement that may have changed data ran in it since it started or last committed.
    bool escreveu() const { return escreveu_; }

    const ErroBD& erro() const { return erro_; }

    // For the layer's own classes.
    Firebird::ITransaction* emUso(ErroBD& erro);  // starts it when needed
    // A statement that may have changed data ran in it.
    void registreEscrita() { escreveu_ = true; }
    // The automatic commit after a statement. When the database refuses it, the statement's work
    // is rolled back and the refusal is given in erro.
    bool confirmeRetendo(ErroBD& erro);
    void registre(Consulta* c) { consultas_.insert(c); }
    void esqueca(Consulta* c) { consultas_.erase(c); }
    // The connection disconnects or reconnects: roll back what is open and drop the handle.
    void encerrePelaConexao();
    void abandone();  // the attachment went: drop the handle

private:
    bool comece(ErroBD& erro);
    void fecheConsultas();
    // The handle is gone without a commit: remember why, when there was work to lose.
    void termineSemConfirmar(const ErroBD& motivo, bool pelaConexao);

    Conexao* conexao_ = nullptr;
    Firebird::ITransaction* tra_ = nullptr;
    bool explicita_ = false;
    bool escreveu_ = false;  // changed data since it started or last committed by itself
    bool desfeita_ = false;  // its work was rolled back: a commit answers false
    bool perdida_ = false;   // the connection ended it: statements fail until it starts again
    ErroBD motivo_;          // why it was rolled back
    ErroBD erro_;
    std::set<Consulta*> consultas_;
};
