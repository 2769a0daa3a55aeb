#pragma once
// The PDV server's order-pad microterminal service: one thread per family whose settings file
// (TVT100.ini, WiComm.ini) is in the program folder, kept running while the local network answers
// and stopped when it does not. A thread serves until it is asked to stop; it then ends between two
// passes, closing its driver and its connection. The network is asked from a watch of its own,
// since its ping may take seconds and the server's cycle must not wait for it.
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class Thr_MicroTerminal_Server;

class ServicoMicroterminais {
public:
    static constexpr int IntervaloRedeSegundos = 60;
    static constexpr int EsperaNovaPartidaSegundos = 60;

    explicit ServicoMicroterminais(QString pastaPrograma, std::function<bool()> redeResponde = {});
    ~ServicoMicroterminais();
    ServicoMicroterminais(const ServicoMicroterminais&) = delete;
    ServicoMicroterminais& operator=(const ServicoMicroterminais&) = delete;

    // A family is configured when its settings file exists.
    static bool FamiliaConfigurada(const QString& pastaPrograma, int familia);

    // The server's cycle: starts what should run, stops what should not.
    void Verifique();
    void Pare();
    bool servindo(int familia) const;

private:
    struct Execucao {
        std::unique_ptr<Thr_MicroTerminal_Server> servidor;
        std::thread thread;
        std::atomic<bool> parar{false};
    };
    void inicie(int familia);
    void pare(int familia);
    void vigieRede();

    QString pasta_;
    std::function<bool()> redeResponde_;
    std::unique_ptr<Execucao> execucoes_[2];
    qint64 proximaPartida_[2] = {0, 0};
    std::atomic<int> rede_{-1};  // -1 not known yet, 0 no, 1 yes
    std::atomic<bool> fim_{false};
    std::thread vigia_;
};
