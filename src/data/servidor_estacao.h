#pragma once
// The station's database server. The processes of a station (till, PDV server, transmitter,
// simulators) share its database files; each one opening them in its own embedded engine would
// leave the others stuck when it dies inside the engine (the engine's process-shared mutexes are
// not robust). So they reach the files through one Firebird server process of the station, on the
// loopback only: a client that dies only closes its socket, and the server ends its attachment.
//
// The server is started on demand by the first process that needs it, under an exclusive start
// lock, and watched by our supervisor (pdv-servidor-banco), which ends it once no station process
// has held the clients' lock for SegundosServidorOcioso. Every process of the road holds that lock
// shared for as long as it lives (a killed one lets it go by itself). A server that died is
// started again by the next attach. It runs in the shared mode of the station's engine, on the
// same lock folder (FIREBIRD_LOCK) as embedded opens, so a test or a maintenance run may still open
// the files in-process beside it.
//
// Files under <station>/FIREBIRD/, each named only here:
#include <QString>

inline constexpr const char* PastaServidorBanco = "SERVIDOR";             // the server's root
inline constexpr const char* BaseSegurancaServidorBanco = "SERVIDOR/security3.fdb";  // its users
inline constexpr const char* ArquivoSenhaServidorBanco = "SERVIDOR.SENHA";  // SYSDBA's, owner only
inline constexpr const char* ArquivoPortaServidorBanco = "SERVIDOR.PORTA";  // "port supervisor-pid"
inline constexpr const char* TravaClientesServidorBanco = "SERVIDOR.CLIENTES";
inline constexpr const char* TravaInicioServidorBanco = "SERVIDOR.INICIO";
inline constexpr const char* TravaVidaServidorBanco = "SERVIDOR.VIVO";  // the supervisor's pid
inline constexpr const char* ProgramaServidorBanco = "pdv-servidor-banco";
// Names the station whose server this process and the programs it starts go through.
inline constexpr const char* VariavelServidorBanco = "PDV_SERVIDOR_BANCO_ESTACAO";
inline constexpr int SegundosServidorOcioso = 3;

// Set-up of the station's server beside its engine (data/motor_estacao.h): its root, a copy of the
// installed security database and a random password. False, with the reason, when it cannot.
bool PrepareServidorEstacao(const QString& pastaEstacao, QString* erro = nullptr);

// Before the process's first database call: the station's engine, and, when the station has its
// server set up, every database file this process and its children open goes through it. True
// when the server road is taken.
bool UseServidorDaEstacao(const QString& pastaEstacao);

// The station whose server this process goes through; empty when it opens files in itself.
QString EstacaoDoServidorBanco();

// How a local database file is reached through the station's server, which is started when none
// runs. False, with the reason (never the password), when it cannot be reached.
struct AcessoServidorBanco {
    QString banco;  // "127.0.0.1/port:path"
    QString senha;
};
bool AcesseServidorBanco(const QString& arquivo, AcessoServidorBanco& acesso, QString& erro);

// The supervisor's pid while one runs for the station, else 0.
long SupervisorServidorBanco(const QString& pastaEstacao);
// Asks the station's supervisor to end its server in order and waits up to limiteMs for it.
bool PareServidorEstacao(const QString& pastaEstacao, int limiteMs = 20000);

// The supervisor program's work: starts the server, tells the starter on fdPronto ("OK port"),
// watches the clients' lock and ends the server when they are gone or on SIGTERM.
int ExecuteSupervisorServidorBanco(const QString& pastaEstacao, int fdPronto);
