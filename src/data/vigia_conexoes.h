#pragma once
// The watch of the calls that wait on a database server over the network, from a thread of its
// own, so that it works while the thread that made the call is blocked in it. A server that stops
// answering (a frozen process, a cable pulled without a reset) leaves a call waiting for as long
// as it lasts: once a call has waited LimiteChamadaMs, the watch asks the server for a new
// attachment (bounded by the connection timeout); when that gets no answer either, the
// connection is cut on the client side (the call then fails as a lost connection, and the
// handlers of the database module take over). It then keeps asking, a second apart, and reports
// the moment the server answers again, so the till reconnects at once instead of waiting for its
// next timed attempt.
//
// Embedded databases (a plain path) are never watched: their calls do not wait on a network.
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

class Conexao;

class VigiaConexoes {
public:
    // A call longer than this makes the watch ask the server whether it still answers.
    static constexpr int LimiteChamadaMs = 2000;
    // Between two questions to a server that stopped answering.
    static constexpr int IntervaloSondagemMs = 1000;

    static VigiaConexoes& instancia();
    ~VigiaConexoes();

    // Connections attached over the network are watched from their attach to their detach.
    void registre(Conexao* conexao);
    void esqueca(Conexao* conexao);

    // True while the watch knows the server of that database string does not answer (its last
    // question went unanswered moments ago): an attempt to connect then fails at once instead of
    // holding the till for the whole connection timeout.
    bool semResposta(const QString& banco);

    // Run in the program's main thread (queued), with the connection that was cut (compare the
    // address only: it may be gone by then) and the database string of a server that answers
    // again after a cut.
    std::function<void(const Conexao* conexao)> aoInterromper;
    std::function<void(const QString& banco)> aoResponderDeNovo;

    // How the watch asks a server whether it answers: true when a new attachment to the database
    // string was made (and let go) within the connection timeout. Tests may replace it.
    std::function<bool(const QString& banco, const QString& usuario, const QString& senha)> sonde;

private:
    VigiaConexoes();
    void rode();
    void verifique();
    void sondePerdidos();
    static void noPrincipal(std::function<void()> acao);

    struct Credenciais {
        QString banco, usuario, senha;
        int64_t ultimaFalha = 0;
    };

    std::mutex mutex_;
    std::condition_variable acordar_;
    std::map<Conexao*, Credenciais> conexoes_;
    // Servers that stopped answering, until they answer again.
    std::map<QString, Credenciais> perdidos_;
    bool parar_ = false;
    std::thread thread_;
};
