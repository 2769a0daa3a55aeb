#pragma once
// The watch of the calls that wait on a database server over the network. It runs in a thread of
// its own, so it works while the thread that made a call is held in it: a server process that
// stops answering (frozen, or its machine gone without a reset) keeps a call waiting for as long
// as that lasts, and neither TCP nor the client library ends it.
//
// A call that has waited LimiteChamadaMs makes the watch ask the server for a new attachment,
// bounded by PrazoSondagemSegundos. A server that answers is only slow (a long statement, a lock
// wait) and the call goes on. One that does not is taken for silent: the call's attachment is cut
// on this side, so the call ends at once as a lost connection, and so does any later call to that
// database while it stays silent. A silent or unreachable server is asked again every
// IntervaloSondagemMs; the moment it answers, the program is told, so that it reconnects then
// and not at its next timed attempt.
//
// A server machine gone from the network (a pulled cable, a cut link) answers not even the TCP
// connection: the kernel goes on sending its SYN for two minutes, and the client library's
// connection timeout does not bound that wait (it bounds only the answer to the first packet). So
// the question and every watched attach first reach the server's port within PrazoTCPMs
// (AlcanceServidor): no answer in that time is silence.
//
// Embedded databases (a plain path) are never watched: their calls wait on no network.
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Firebird { class IAttachment; }

class VigiaConexoes {
public:
    static constexpr int LimiteChamadaMs = 1500;
    static constexpr int PrazoSondagemSegundos = 3;
    static constexpr int IntervaloSondagemMs = 500;
    // A live machine's kernel answers a connection at once, even when its server is busy; this
    // leaves room for one SYN lost on the way.
    static constexpr int PrazoTCPMs = 1500;

    // Whether the server of "host/port:path" (or "host:path", "inet://host:port/path") takes a
    // TCP connection within limiteMs: Responde, Recusa (nobody listens there: an answer),
    // Silencio (nothing came back), or Desconhecido (not a network string, or no address for it).
    enum class Alcance { Responde, Recusa, Silencio, Desconhecido };
    static Alcance AlcanceServidor(const QString& banco, int limiteMs = PrazoTCPMs);

    // The database string with what it takes to attach to it.
    struct Banco {
        QString caminho, usuario, senha;
        bool pelaEstacao = false;  // a plain path reached through the station's server
    };

    // What the watch tells the program: a call waiting on that database was cut (its server is
    // silent); that database's server answers again.
    enum class Aviso { ChamadaCortada, ServidorResponde };
    // Called in the watch's own thread: the receiver hands it to its thread and returns.
    using Avisador = std::function<void(Aviso aviso, const QString& banco)>;

    // The process's one watch; its thread starts with the first remote call or loss.
    static VigiaConexoes& instancia();

    void definaAvisador(Avisador avisador);

    // A call begins on an attachment to that database (a reference of its own is kept until the
    // call ends); the number to end it with.
    uint64_t comece(Firebird::IAttachment* anexo, const Banco& banco);
    void termine(uint64_t chamada);

    // A connection to that database was lost or could not be made for want of its server: the
    // server is asked until it answers.
    void perdido(const Banco& banco);
    // True while the server of that database failed its last question moments ago (asked about
    // any database it serves: the station's server serves them all): an attempt to attach then
    // fails at once instead of waiting for the connection timeout.
    bool semResposta(const Banco& banco);

    // Ends the thread, waiting at most for a question under way (the end of the process).
    void pare();

private:
    VigiaConexoes() = default;
    void inicieThread();  // with the lock held
    void rode();
    void corte(std::unique_lock<std::mutex>& trava, const std::vector<uint64_t>& chamadas);
    void avise(Aviso aviso, const QString& banco);
    bool silencioso(const Banco& banco, int64_t agora) const;

    struct Chamada {
        Firebird::IAttachment* anexo;
        Banco banco;
        int64_t desde;
        int64_t sondadaEm = 0;
        QString servidor;  // the server it waits on (ChaveServidor)
    };
    struct Perdido {
        Banco banco;
        int64_t ultimaFalha;
        int64_t sondadoEm = 0;
    };

    std::mutex mutex_;
    std::condition_variable acordar_;
    std::map<uint64_t, Chamada> chamadas_;
    std::map<QString, Perdido> perdidos_;
    // The servers whose last question went unanswered, by ChaveServidor, with its time: every call
    // to any of their databases is cut, not only the one that was waiting.
    std::map<QString, int64_t> mudos_;
    uint64_t proxima_ = 1;
    bool parar_ = false;
    std::thread thread_;

    std::mutex mutexAviso_;
    Avisador avisador_;
};
