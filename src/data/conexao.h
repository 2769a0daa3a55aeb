#pragma once
// A connection to one Firebird database (an attachment). The connection string is a file path,
// opened in-process by the embedded engine, or "host/port:path", reached over TCP. The
// character set is always WIN1252 and the dialect 3.
//
// A connection may have several transactions open at once; the transactions and queries bound to
// it are ended and released when it disconnects or goes away, whatever order the caller frees
// them in. One thread uses a connection at a time.
//
// Over the network an attach gives up after PrazoConexaoSegundos without an answer, and every call
// that may wait on the server is watched (data/vigia_conexoes.h): a server that stops answering
// has the call cut, which then fails as a lost connection.
#include "data/erro_bd.h"
#include "data/vigia_conexoes.h"

#include <QByteArray>
#include <QMultiHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

namespace Firebird { class IAttachment; class IStatement; }
class Consulta;
class Transacao;
struct PreparadaGuardada;

class Conexao {
public:
    // The error event: called for each error of a statement or of a transaction on this
    // connection, with the error (whose message lines the handler may rewrite; the caller then
    // sees them rewritten) and the statement's SQL lines (empty for a transaction). Connecting
    // and verifying do not call it: they answer false instead.
    using TratadorErro = std::function<void(Conexao& conexao, ErroBD& erro, const QStringList& sql)>;

    Conexao();
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    // Read each time it connects.
    QString BancoDados;  // path, or "host/port:path"
    QString Usuario = QStringLiteral("SYSDBA");
    QString Senha;       // never logged nor shown
    int TamanhoPagina = 4096;  // for a database this connection creates
    // For a database this connection creates: each page written waits for the disk. Off, the
    // creator must switch it on once the database is complete (data/banco_novo.h).
    bool EscritaSincrona = true;

    static constexpr int PrazoConexaoSegundos = 5;

    bool conecte();
    // Creates the database file (WIN1252 by default) and stays connected to it.
    bool crieBanco();
    // Ends the transactions and queries bound to it, then detaches. A connection whose network or
    // attachment is already gone counts as disconnected. False only when the engine refuses.
    bool desconecte();
    bool conectada() const { return anexo_ != nullptr; }
    // Asks the engine whether the attachment still answers.
    bool verifique();
    // Connects switching the database's synchronous page writes on or off (for good, in the
    // database's header; the owner's or SYSDBA's connection only).
    bool conecteDefinindoEscritaSincrona(bool sincrona);
    // Whether the connected database writes its pages synchronously: 1 yes, 0 no, -1 unknown.
    int escritaSincrona();
    // Whether the database is reached over the network ("host/port:path", "host:path").
    bool remota() const;

    const ErroBD& erro() const { return erro_; }

    void definaTratadorErro(TratadorErro tratador) { tratador_ = std::move(tratador); }

    // The transaction that queries without one of their own use: read committed, with automatic
    // commit after each statement that changes data.
    Transacao& transacaoPadrao();
    // The transaction reads share: read only and read committed, started by the first read and
    // kept open, so a read starts no transaction of its own (each start costs a page write). Each
    // statement in it sees the rows committed when it runs, other tills' included; the engine
    // counts such a transaction as committed from its start, so it holds back no garbage
    // collection. Its users never end it: the connection's disconnection or reconnection does,
    // and the next read starts it again. Nothing that writes runs in it.
    Transacao& transacaoLeitura();

    // For the layer's own classes.
    Firebird::IAttachment* anexo() const { return anexo_; }
    void notifiqueErro(ErroBD& erro, const QStringList& sql);
    void registre(Transacao* t) { transacoes_.insert(t); }
    void esqueca(Transacao* t) { transacoes_.erase(t); }
    void registre(Consulta* c) { consultas_.insert(c); }
    void esqueca(Consulta* c) { consultas_.erase(c); }
    // Statements prepared once and kept while no query holds them, by their engine text, with
    // their metadata: the next query of the same text takes one instead of preparing and
    // describing it again (the engine's parse and metadata look-ups cost more than the row
    // itself). False when none is kept.
    bool tomePreparada(const QByteArray& texto, PreparadaGuardada& destino);
    // Takes the query's references; they are released instead when too many are kept.
    void guardePreparada(const QByteArray& texto, PreparadaGuardada&& guardada);
    // A change of the schema: the statements kept by this thread's connections are released at
    // once (a kept statement holds the objects it reads), those of other threads at their next use.
    static void descartePreparadasMudancaEsquema();

private:
    friend class ChamadaServidor;
    // escritaSincrona: -1 leaves the database's setting as it is.
    bool anexe(bool criar, int escritaSincrona = -1);
    bool crieDoModelo(const QString& pasta, int escritaSincrona);
    void libereDependentes();
    void descartePreparadas();
    void confiraGeracaoPreparadas();

    Firebird::IAttachment* anexo_ = nullptr;
    // Calls under way, nested ones included; the outermost one's number at the watch.
    int chamadas_ = 0;
    // Reached through the station's server (data/servidor_estacao.h), as of the last attach.
    bool pelaEstacao_ = false;
    bool semModelo_ = false;  // the model itself is made by the engine
    // Over a socket, to a host or to the station's server: its calls are watched, so a silent
    // server never holds the program.
    bool vigiada() const { return remota() || pelaEstacao_; }
    VigiaConexoes::Banco bancoVigiado() const;
    uint64_t chamadaVigiada_ = 0;
    ErroBD erro_;
    TratadorErro tratador_;
    std::unique_ptr<Transacao> padrao_;
    std::set<Transacao*> transacoes_;
    std::set<Consulta*> consultas_;
    QMultiHash<QByteArray, std::shared_ptr<PreparadaGuardada>> preparadas_;
    uint64_t geracaoPreparadas_ = 0;
};

// Marks, for its scope, an engine call on the connection that may wait on its server; only the
// outermost one counts.
class ChamadaServidor {
public:
    explicit ChamadaServidor(Conexao* conexao);
    ~ChamadaServidor();
    ChamadaServidor(const ChamadaServidor&) = delete;
    ChamadaServidor& operator=(const ChamadaServidor&) = delete;

private:
    Conexao* conexao_;
};
