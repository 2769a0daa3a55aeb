#pragma once
// The till's link to the tank-gauge module "PEMU Medição": one TCP connection, commands in
// framed chunks, the last reading of every tank and a fresh measurement of one tank.
// The exchange runs on a thread of its own, so a slow or silent module never holds the screens;
// the caller waits with the operator's input held back and the windows still painting. One
// command at a time: a command asked while another waits is refused (its "no connection" result).
#include "server/links/medidor/protocolo_medidor.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class QTcpSocket;

// CONFIG.INI section "PEMU Medicao - Configuracoes".
struct ConfigMedidor {
    bool Ativa = false;
    QString Endereco;
    int Porta = 7000;
    int Modelo = 0;
    bool ExibirEstoque = false;             // "Exibir estoque na tela PDV"
    bool ExibirEstoqueSemLeitura = false;   // "... venda a venda SEM leitura do medidor"
    bool LerEstoquesAoFecharCaixa = false;  // "Ler estoques ao fechar caixa"
    bool Simulador = false;                 // "Simulador": the demo station's module of ours
};
ConfigMedidor LeiaConfigMedidor(const QStringList& config);
ConfigMedidor& configMedidor();
inline constexpr const char* SecaoMedidor = "PEMU Medicao - Configuracoes";

// The waits of the exchange; tests shorten them.
struct TemposMedidor {
    int conexaoMs = 10000;
    int ecoMs = 10000;
    int silencioMs = 10000;
    // The whole last-reading command: a module that keeps trickling bytes never holds the link.
    int ultimaMedicaoMs = 30000;
    int medicaoMs = 60000;
    int medicaoModelo2Ms = 360000;
};

// Results of the link's commands.
namespace ResultadoMedidor {
inline constexpr int Ok = 0;
inline constexpr int Falha = 1;           // time-out, a reply without records, busy to the end
inline constexpr int TanqueInvalido = 2;  // a tank that does not fit the command's two digits
inline constexpr int LeituraInvalida = 3; // a reply of another tank, or a volume that is no number
inline constexpr int SemConexao = 1000;
inline constexpr int SocketFechado = -1, SemEco = -2, EnvioRecusado = -3, Finalizando = -10;
}  // namespace ResultadoMedidor

// The exchange itself, blocking, on the thread that calls it.
class ClienteMedidor {
public:
    ClienteMedidor(QString endereco, int porta, int modelo, const std::atomic<bool>& finalizando, TemposMedidor tempos);
    ~ClienteMedidor();

    bool ConecteSocket();
    void FecheSocket();
    int EnvieComando(const QString& carga);
    int UltimaMedicaoCadaTanque(QStringList& linhas);
    int ExecuteMedicaoTanque(int32_t tanque, QStringList& linhas);

    // The last connection attempt succeeded.
    bool Conectado = false;
    // The lines for the "MEDICAO_TANQUE" log, handed to the main thread after the command.
    QStringList Log;

private:
    // Reads what came, in steps of 10 ms, until pronto() or the time is up; false on time-up or
    // when the link is closing.
    bool aguarde(const std::function<bool()>& pronto, int limiteMs);
    void leia();

    QString endereco_;
    int porta_, modelo_;
    const std::atomic<bool>& finalizando_;
    TemposMedidor tempos_;
    std::unique_ptr<QTcpSocket> socket_;
    medidor::LeitorResposta leitor_;
    QElapsedTimer semDados_;
};

// The process-wide link (TfrmTCP_MedicaoTanques): created by Conecte, closed at shutdown.
class TfrmTCP_MedicaoTanques {
public:
    // Replaces the client and connects, with the wait message and the failure message. True
    // without doing anything when the link is disabled; false, silently, without port or host.
    // An unattended caller (the PDV server) takes the failure message in avise instead of a box.
    static bool Conecte(const std::function<void(const QString&)>& avise = {});
    static bool Reconecte();
    static int UltimaMedicaoCadaTanque(QStringList& linhas);
    static int ExecuteMedicaoTanque(int32_t tanque, QStringList& linhas);
    // The same reading without waiting: the answer comes to pronto on the calling thread later
    // (the sales screen's strip); false when another command holds the link.
    // A link never opened is opened there, quietly.
    static bool UltimaMedicaoCadaTanqueDepois(QObject* contexto,
                                              std::function<void(bool conectou, int resultado, QStringList linhas)> pronto);
    static bool Existe();
    // Shutdown: every wait ends at its next step and the thread stops.
    static void Finalize();
    static void definaTempos(const TemposMedidor& tempos);
};
