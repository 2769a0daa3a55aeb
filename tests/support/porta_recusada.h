#pragma once
// A local port that refuses every connection for as long as the object lives: bound and never
// listening. A port merely closed is free again, and while a till keeps trying it (its connection
// wait is seconds long) any other program on the machine listening on port 0 may be given it and
// take the connection.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

class PortaRecusada {
public:
    PortaRecusada() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            porta_ = ntohs(a.sin_port);
    }
    ~PortaRecusada() {
        if (fd_ >= 0) ::close(fd_);
    }
    PortaRecusada(const PortaRecusada&) = delete;
    PortaRecusada& operator=(const PortaRecusada&) = delete;
    // 0 when no port could be held.
    int porta() const { return porta_; }

private:
    int fd_ = -1;
    int porta_ = 0;
};
