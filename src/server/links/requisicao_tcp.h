#pragma once
// The till's short TCP requests to the PDV server: KEY=VALUE lines closed by an MD5 check line,
// one connection each, sent to the trigger listener (gatilho_fila.h), and the same exchange
// without the check line with any host and port (the print server's presence). The link form
// forwards its request operations here.
//
// Every wait runs in short steps that handle the program's events, so timers and other events
// run meanwhile and callers must bear that re-entry; a step ends early when the socket moves.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

inline constexpr int PortaPadraoServidorTCP = 7464;
inline constexpr const char* SessaoPortaServidorTCP = "TCP_SERVER PORTA TCP";
inline constexpr const char* LogServidorTCP = "SERVER_TCP";
inline constexpr int EsperaConexaoTCPMs = 20000;
inline constexpr int PassoEsperaTCPMs = 50;

struct ConfigRequisicoesTCP {
    bool ServidorTCPHabilitado = false;  // SERVER_TCP.ON was in the data folder at start
    QString NomeEstacao;                 // REGS key of this machine; empty: its machine name
    // Where the listener's port is filed: REGS of the server database unless set (tests).
    std::function<QString(const QString& estacao)> leiaPorta;
    std::function<bool(const QString& estacao, const QString& valor)> gravePorta;
};
ConfigRequisicoesTCP& configRequisicoesTCP();

// Looks for SERVER_TCP.ON in the data folder: once, at start.
void LeiaMarcadorServidorTCP();
QString NomeEstacaoServidorTCP();

// 1 to 65535.
bool PortaTCPValida(int porta);
// The port a REGS value names: 7464 when it is missing, not an integer or no port (0, negative,
// above 65535).
int PortaServidorDoTexto(const QString& valor);
// Reads this station's port from REGS and keeps it in frmMain().PortaTCPServidor.
int LeiaPortaServidorTCP();
// Files the port the listener of this station opens; false, nothing filed, for one that is no port.
bool GravePortaServidorTCP(int porta);

// Where a request goes: a dotted IPv4 text as an address, anything else as a host name.
struct DestinoTCP {
    QString endereco, host;
    int porta = 0;
    static DestinoTCP de(const QString& texto, int porta);
    QString alvo() const { return endereco.isEmpty() ? host : endereco; }
    // The two texts one after the other between double quotes, as the messages show them.
    QString entreAspas() const { return '"' + endereco + host + '"'; }
    QString entreAspasComPorta() const {
        return '"' + endereco + host + ':' + QString::number(porta) + '"';
    }
};
// The PDV server seen from this till: the pump-automation database's machine, "LOCALHOST"
// when that setting is empty.
DestinoTCP DestinoServidorTCP(int porta);

// Lines as the wire carries them: each one ended by CR LF, in Windows-1252.
QByteArray BytesDasLinhas(const QStringList& linhas);
// A text split at CR LF, CR or LF; a last line without its end counts, an empty tail does not.
QStringList LinhasDoTexto(const QString& texto);
// Lower-case hexadecimal MD5 of the lines, each followed by CR LF.
QByteArray DigestoLinhas(const QStringList& linhas);
// The caller's lines, "*FROM=" and the machine, "*NAO_RESPONDA" when no answer is wanted, and
// the "*EOF=" line over all of them.
QByteArray MonteRequisicaoTCP(const QStringList& linhas, int segundos, const QString& maquina);
// "RESULT=OK", its check line and an empty line.
QByteArray RespostaRequisicaoOK();

// Sends the lines to the PDV server and, with a wait above 0 seconds, waits that long for the
// first text it answers (saida). True when sent and answered (or no answer wanted), and without
// sending while the requests are not enabled or SERVER_TCP.OFF is in the data folder. A failure
// goes to the "SERVER_TCP" log and to the operator's "ATENÇÃO" box, saida holding its message.
bool EnvieRequisicaoTCP(const QStringList& linhas, int segundos, QString& saida);
// Asks the server for that many immediate passes of the on-line document queue (no answer).
bool DispareFilaOnLine(int ciclos);
// The plain exchange: the lines sent as they are to the host and port, no marker, log or box;
// the progress (0 to 100) of each wait goes to the callback.
bool EnvieRequisicaoTCPHost(const QStringList& linhas, int segundos, QString& saida,
                            const QString& host, int porta,
                            const std::function<void(int)>& progresso = {});

// The caller's lines as the log keeps them: the values of keys that name a password hidden.
QString LinhasParaLog(const QStringList& linhas);
