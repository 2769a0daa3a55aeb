#pragma once
// The PDV TCP server ("Este form cuida da comunicação TCP/IP que o PDV pode ter com a retaguarda."):
// the station's other modules push updates and questions to the till in packets (pacote_tcp.h),
// acknowledged one by one and answered when a request's last packet is in. A hidden form: its
// state is the list of connected addresses, the status text and the last packet number. Runs on
// the main thread.
//
// Only peers of the station's network (loopback and private addresses) are served; a packet that
// fails its check or its header is dropped with a log line and the server goes on; a request of
// several packets left unfinished for a minute, or growing past its cap, is forgotten. A request's
// later packets are taken only from the connection that sent its first (its id alone is no proof),
// and each connection and each address has a share of the pending requests of its own: a peer that
// holds many unfinished ones exhausts only its share, never another till's. A request completed
// and sent again (its answer lost) is answered with the answer it had, not served twice
// (pdvserver/tcp/requisicoes_atendidas.h).
#include "pdvserver/tcp/pacote_tcp.h"
#include "pdvserver/tcp/requisicoes_atendidas.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QHostAddress;
class QTcpServer;
class QTcpSocket;

struct ConfigServidorTCP {
    bool ServidorTCPHabilitado = false;  // "Habilitar servidor PDV via porta TCP" = S
    int PortaTCPComunicacao = 7001;      // "Porta TCP para comunicacao"; below 1 gives 7001
};
ConfigServidorTCP LeiaConfigServidorTCP(const QStringList& config);
ConfigServidorTCP& configServidorTCP();

class TfrmTCP final : public QObject {
    Q_OBJECT
public:
    static constexpr int PortaPadrao = 7001;
    static constexpr int LimitePendenteMs = 60000;
    static constexpr int MaximoPendentes = 64;
    static constexpr int MaximoPendentesConexao = 8;
    static constexpr int MaximoPendentesEndereco = 16;
    static constexpr int TamanhoMaximoRequisicao = 1024 * 1024;
    // Bytes of a packet begun and not finished within this time are dropped.
    static constexpr int LimitePacoteParcialMs = 10000;

    // Opens the server on the port of the settings when it is enabled; true when it listens.
    // An open server is closed first. The indicator shows the outcome.
    static bool AbraPortaTCP();
    static void FecheServidor();
    static TfrmTCP* instancia();

    explicit TfrmTCP(QObject* pai = nullptr);
    ~TfrmTCP() override;
    bool escute(int porta);
    quint16 porta() const;

    // The form's list box, status and "Parte recebida :".
    const QStringList& Conexoes() const { return conexoes_; }
    QString StatusBar() const;
    int ParteRecebida() const { return parteRecebida_; }
    int Pendentes() const { return int(IdsPendentes.size()); }
    // How long an unfinished transfer is kept (LimitePendenteMs; tests shorten it).
    void definaLimitePendente(int ms) { limitePendenteMs_ = ms; }

    // Checks the body's fields; false with the refusal text.
    static bool ValideOrigemRequisicao(const QStringList& campos, QString& motivo);
    // The answer to a whole request; identidade: the request's (IdentidadeRequisicaoTCP), kept by
    // the handlers that move stock or money so that the same request again changes nothing.
    static QString RespondaRequisicao(const QString& tipo, const QString& corpo, const QString& identidade = {});
    // Whether the request's command moves stock or money.
    static bool MudaEstoqueOuValores(const QString& corpo);

    // Peers of the station's network.
    static bool PeerPermitido(const QHostAddress& endereco);

signals:
    // The main form's indicator stPemuGerencial: colour and hint.
    void indicador(const QColor& cor, const QString& dica);

private:
    void ServerSocketClientConnect();
    void ServerSocketClientDisconnect(QTcpSocket* socket);
    void ServerSocketClientRead(QTcpSocket* socket);
    void recebaPacote(QTcpSocket* socket, const PacoteRecebido& pacote);
    void AtendaRequisicaoTCP(QTcpSocket* socket, const QByteArray& cabecalho, const QByteArray& corpo,
                             const QString& tipo, const QString& id);
    void removaPendente(int i);
    void expirePendentes();

    QTcpServer* servidor_ = nullptr;
    QStringList conexoes_;
    int parteRecebida_ = 0;
    int limitePendenteMs_ = LimitePendenteMs;
    struct Leitura {
        QByteArray acumulado;
        QElapsedTimer desde;
    };
    QHash<QTcpSocket*, Leitura> leituras_;
    RespostasAtendidas atendidas_;
    // Where there is room for a new pending request of this connection; false when its own share
    // is used up. A full table gives up the oldest request of the address holding the most.
    bool abraVagaPendente(QTcpSocket* socket, const QString& endereco);
    int pendenteDe(QTcpSocket* socket, const QString& id) const;

    // The requests of several packets being received, in parallel lists; each belongs to the
    // connection (and address) that sent its first packet.
    QStringList IdsPendentes, UltimosPacotes;
    QList<QByteArray> DadosPendentes;
    QList<QElapsedTimer> InicioPendentes;
    QList<QTcpSocket*> ConexoesPendentes;
    QStringList EnderecosPendentes;
};

// "(" date " " time ") " message into "ATUALIZACAO AUTOMATICA TCP - MM-YYYY.LOG" in the log folder.
void RegistreLogTCP(const QString& mensagem);
