#pragma once
// The small network facts the server mode and the start-up need: this machine's host name and
// address, whether the local network and the internet answer a ping, and texts encoded for URLs.
// No command line is ever built from a host name: programs get their arguments as a list.
#include <QString>
#include <QStringList>

#include <functional>

// The host name and the first IPv4 address of that name (a.b.c.d); where the name leads to a
// loopback address or nowhere, the address of the machine's network interfaces. False, with
// erro set when the system gives a reason, when either cannot be had.
bool ReturnNomeIPComputador(QString& nome, QString& endereco, QString& erro);
// The first IPv4 address, not a loopback one, of an interface that is up and running; empty
// when there is none.
QString EnderecoIPDasInterfaces();

// Runs the program with its arguments, no window and no shell, and puts what it wrote to its
// standard output into the list. Waits at most limiteMs (killing it then; -1 waits for its end),
// handling events meanwhile. False when it could not start or had to be killed.
bool ExecuteCapturandoSaida(const QString& programa, const QStringList& argumentos,
                            QStringList& lista, int limiteMs = -1);

// One echo of one byte to the host, waiting at most the seconds; the ping's output in capitals
// goes into the list. True when the host answered. A text that is no host name is not pinged.
bool PingHost(const QString& host, int segundos, QStringList& lista);

// The public hosts InternetDisponivel tries, in order: a setting of the station.
QStringList HostsInternet();
void definaHostsInternet(const QStringList& hosts);

// How the checks below reach the network; tests give their own.
struct AcessoRede {
    std::function<bool(QString& nome, QString& endereco, QString& erro)> nomeIP =
        ReturnNomeIPComputador;
    std::function<bool(const QString& host, int segundos)> responde =
        [](const QString& host, int segundos) {
            QStringList saida;
            return PingHost(host, segundos, saida);
        };
};

// True when one of HostsInternet answers within 5 seconds.
bool InternetDisponivel(const AcessoRede& acesso = {});
// True when the machine has a network address and the address ending in 1, 254 or 100 of its
// network answers. A loopback address means no network.
bool RedeLocalDisponivel(const AcessoRede& acesso = {});

// Percent-encoding of the text's Windows-1252 bytes: letters, digits and "-._~" stay, every other
// byte becomes "%" and two upper-case hexadecimal digits (a blank gives %20, "ç" %E7).
QString CodifiqueURL(const QString& texto);

// Why a listener did not open its port, in words a person acts on: "a porta TCP 7077 já está em
// uso por outro programa", or the system's reason.
QString MotivoPortaNaoAberta(int porta, const class QTcpServer& servidor);
