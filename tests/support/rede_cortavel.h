#pragma once
// A stretch of network the test can cut: a TCP forwarder on the loopback to a port of the same
// machine, whose link can be pulled as a cable is. Cut, it answers nothing and closes nothing:
// the bytes already on their way stay where they are, a new connection's SYN gets no answer (the
// listening socket's queue is kept full, so the kernel drops it, as a dead link would), and
// neither side hears a reset. Put back, the held bytes go on, a close that came meanwhile reaches
// the other side, and new connections are served again. Made silent, it is a peer that takes every
// connection and then says nothing: a new one is accepted and nothing is read or written on any;
// put back, those taken meanwhile go on to the destination with what they sent.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class RedeCortavel {
public:
    // Forwards 127.0.0.1:porta() to 127.0.0.1:destino.
    explicit RedeCortavel(int destino);
    ~RedeCortavel();
    RedeCortavel(const RedeCortavel&) = delete;
    RedeCortavel& operator=(const RedeCortavel&) = delete;

    int porta() const { return porta_; }
    bool ativa() const { return porta_ > 0; }
    void corte();
    void emudeca();
    void religue();
    // Connections accepted since the start (a new attachment shows up here).
    int conexoes() const { return conexoes_.load(); }

private:
    struct Par {
        int cliente = -1, servidor = -1;
        std::vector<char> paraServidor, paraCliente;  // read, not yet written on
        bool fimCliente = false, fimServidor = false;
    };
    void rode();
    void encha();    // with the mutex held
    void esvazie();  // with the mutex held
    enum Modo { Ligada, Cortada, Muda };
    void espereLaco(Modo modo);

    int destino_;
    int porta_ = 0;
    int escuta_ = -1;
    int acorda_[2] = {-1, -1};  // the loop's wake-up pipe
    std::atomic<int> modo_{Ligada};
    std::atomic<bool> parar_{false};
    int aplicado_ = Ligada;  // the loop's own view of the mode, under the mutex
    std::condition_variable mudou_;
    std::atomic<int> conexoes_{0};
    std::mutex mutex_;
    std::vector<int> enchimento_;  // our own connections that keep the listening queue full
    std::set<int> portasEnchimento_;  // theirs, dropped when the queue is taken after the cut
    std::vector<int> retidas_;  // taken while silent, not yet forwarded (the loop's own)
    std::thread thread_;
};
