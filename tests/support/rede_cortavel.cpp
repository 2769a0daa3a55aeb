#include "support/rede_cortavel.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <set>

namespace {

// The listening queue holds Fila + 1 connections; the kernel drops the SYNs past that.
constexpr int Fila = 1;
constexpr size_t Bloco = 64 * 1024;

sockaddr_in enderecoLocal(int porta) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

void semBloqueio(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

int portaDe(int fd, bool local) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    const int r = local ? ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n)
                        : ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &n);
    return r == 0 ? ntohs(a.sin_port) : 0;
}

// Writes what it can of the buffer; false on a broken socket.
bool escreva(int fd, std::vector<char>& buffer) {
    while (!buffer.empty()) {
        const ssize_t n = ::send(fd, buffer.data(), buffer.size(), MSG_NOSIGNAL);
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        buffer.erase(buffer.begin(), buffer.begin() + n);
    }
    return true;
}

// Reads what is there into the buffer; false on a broken socket; fim on the peer's close.
bool leia(int fd, std::vector<char>& buffer, bool& fim) {
    char bloco[Bloco];
    for (;;) {
        const ssize_t n = ::recv(fd, bloco, sizeof bloco, 0);
        if (n == 0) {
            fim = true;
            return true;
        }
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        buffer.insert(buffer.end(), bloco, bloco + n);
        if (buffer.size() >= 4 * Bloco) return true;
    }
}

}  // namespace

RedeCortavel::RedeCortavel(int destino) : destino_(destino) {
    escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (escuta_ < 0) return;
    const int sim = 1;
    ::setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    sockaddr_in a = enderecoLocal(0);
    if (::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(escuta_, Fila) != 0 ||
        ::pipe2(acorda_, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(escuta_);
        escuta_ = -1;
        return;
    }
    semBloqueio(escuta_);
    porta_ = portaDe(escuta_, true);
    thread_ = std::thread([this] { rode(); });
}

RedeCortavel::~RedeCortavel() {
    parar_ = true;
    if (acorda_[1] >= 0) (void)!::write(acorda_[1], "x", 1);
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> trava(mutex_);
    esvazie();
    for (int fd : retidas_) ::close(fd);
    for (int fd : {escuta_, acorda_[0], acorda_[1]})
        if (fd >= 0) ::close(fd);
}

void RedeCortavel::encha() {
    // More than the queue takes: whatever is queued already, the queue ends up full.
    for (int i = 0; i < Fila + 2; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) continue;
        sockaddr_in a = enderecoLocal(porta_);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        enchimento_.push_back(fd);
    }
}

void RedeCortavel::esvazie() {
    for (int fd : enchimento_) ::close(fd);
    enchimento_.clear();
}

// The loop applies the change at its next turn, between two forwards, and says so.
void RedeCortavel::espereLaco(Modo modo) {
    modo_ = modo;
    (void)!::write(acorda_[1], "x", 1);
    std::unique_lock<std::mutex> trava(mutex_);
    mudou_.wait(trava, [&] { return aplicado_ == modo || parar_; });
}

void RedeCortavel::corte() {
    if (ativa()) espereLaco(Cortada);
}

void RedeCortavel::emudeca() {
    if (ativa()) espereLaco(Muda);
}

void RedeCortavel::religue() {
    if (ativa()) espereLaco(Ligada);
}

void RedeCortavel::rode() {
    std::vector<Par> pares;
    auto feche = [](Par& p) {
        for (int* fd : {&p.cliente, &p.servidor})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    };
    // A connection taken goes on to the destination.
    auto ligue = [&](int cliente) {
        const int servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = enderecoLocal(destino_);
        if (servidor < 0 || ::connect(servidor, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            if (servidor >= 0) ::close(servidor);
            ::close(cliente);
            return;
        }
        semBloqueio(servidor);
        const int sim = 1;
        ::setsockopt(cliente, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
        ::setsockopt(servidor, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
        Par p;
        p.cliente = cliente;
        p.servidor = servidor;
        pares.push_back(std::move(p));
    };
    while (!parar_) {
        std::vector<pollfd> fds;
        fds.push_back({acorda_[0], POLLIN, 0});
        const int modo = modo_;
        if (modo != Cortada) fds.push_back({escuta_, POLLIN, 0});
        if (modo == Ligada) {
            for (Par& p : pares) {
                short c = 0, s = 0;
                if (!p.fimCliente && p.paraServidor.size() < 4 * Bloco) c |= POLLIN;
                if (!p.paraCliente.empty()) c |= POLLOUT;
                if (!p.fimServidor && p.paraCliente.size() < 4 * Bloco) s |= POLLIN;
                if (!p.paraServidor.empty()) s |= POLLOUT;
                fds.push_back({p.cliente, c, 0});
                fds.push_back({p.servidor, s, 0});
            }
        }
        if (::poll(fds.data(), nfds_t(fds.size()), 1000) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            char lixo[64];
            while (::read(acorda_[0], lixo, sizeof lixo) > 0) {
            }
        }
        {
            std::lock_guard<std::mutex> trava(mutex_);
            const int novo = modo_;
            if (novo != aplicado_) {
                if (novo == Cortada) {
                    // Nothing is read or written from here on; the queue is filled, so SYNs drop.
                    encha();
                } else if (aplicado_ == Cortada) {
                    // Our own queued connections are told apart by their ports, dropped when taken.
                    for (int fd : enchimento_) portasEnchimento_.insert(portaDe(fd, true));
                    esvazie();
                }
                if (novo == Ligada) {
                    for (int cliente : retidas_) ligue(cliente);
                    retidas_.clear();
                }
                aplicado_ = novo;
                mudou_.notify_all();
            }
        }
        if (modo == Cortada || modo_ == Cortada) continue;
        if (fds[1].revents & POLLIN) {
            std::set<int> nossas;
            {
                std::lock_guard<std::mutex> trava(mutex_);
                nossas.swap(portasEnchimento_);
            }
            for (;;) {
                const int cliente = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (cliente < 0) break;
                if (nossas.count(portaDe(cliente, false))) {
                    ::close(cliente);
                    continue;
                }
                ++conexoes_;
                // Silent, the connection is taken and held: nothing comes back on it.
                if (modo != Ligada || modo_ != Ligada) retidas_.push_back(cliente);
                else ligue(cliente);
            }
        }
        if (modo != Ligada || modo_ != Ligada) continue;
        for (size_t i = 0; i < pares.size() && 2 + 2 * i + 1 < fds.size(); ++i) {
            Par& p = pares[i];
            const short c = fds[2 + 2 * i].revents, s = fds[2 + 2 * i + 1].revents;
            bool ok = true;
            if (c & (POLLIN | POLLHUP | POLLERR)) ok = leia(p.cliente, p.paraServidor, p.fimCliente) && ok;
            if (s & (POLLIN | POLLHUP | POLLERR)) ok = leia(p.servidor, p.paraCliente, p.fimServidor) && ok;
            ok = escreva(p.servidor, p.paraServidor) && escreva(p.cliente, p.paraCliente) && ok;
            // A close goes on once what came before it is through.
            if (p.fimCliente && p.paraServidor.empty()) ::shutdown(p.servidor, SHUT_WR);
            if (p.fimServidor && p.paraCliente.empty()) ::shutdown(p.cliente, SHUT_WR);
            if (!ok || (p.fimCliente && p.fimServidor && p.paraServidor.empty() && p.paraCliente.empty())) feche(p);
        }
        std::erase_if(pares, [](const Par& p) { return p.cliente < 0; });
    }
    for (Par& p : pares) feche(p);
}
