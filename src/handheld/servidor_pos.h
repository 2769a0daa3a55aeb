#pragma once
// The socket the station's bridge hands the terminals' requests to (port 7077), served on a
// thread of its own with its own connection to the server database, so that a slow page never
// holds up the server screen. Only the configured bridge hosts are served, and only requests
// signed with the installation's bridge secret; a request is read whole (the bridge's frame,
// under a size cap and a time limit) before it is answered.
#include "handheld/painel_pos.h"
#include "handheld/servico_pos.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

class ServidorPOS final : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 PortaPadrao = 7077;
    static constexpr int LimiteLeituraMs = 10000;

    struct Parametros {
        ConfigPOS config;
        QString bancoServidor;       // connection string of the server database
        QString usuarioBanco = QStringLiteral("SYSDBA"), senhaBanco;
        // The automation database, reached on the same thread through a connection of its own;
        // empty: none (the fueling pages say so).
        QString bancoAutomacao, usuarioAutomacao = QStringLiteral("SYSDBA"), senhaAutomacao;
        QByteArray segredoPonte;     // the installation's bridge secret
        // Where the sequences of the frames taken are kept across a restart; empty: in memory.
        QString arquivoSequencias;
        QList<QHostAddress> hostsPonte;
        QHostAddress endereco = QHostAddress::Any;
        quint16 porta = PortaPadrao;
        int limiteLeituraMs = LimiteLeituraMs;  // for each request, from its first byte
        QString mensagemServicoInativo;
        PainelPOS* painel = nullptr;  // the server screen's view of the service, when shown
    };

    explicit ServidorPOS(Parametros parametros);
    ~ServidorPOS() override;

    // Starts the thread and listens; false (and the reason) when the port or the database fails.
    bool inicie(QString& motivo);
    void pare();
    bool ativo() const { return ativo_.load(); }
    quint16 porta() const { return portaEscutando_.load(); }
    int requisicoesAtendidas() const { return atendidas_.load(); }
    int requisicoesRecusadas() const { return recusadas_.load(); }

    // Queued on the service's thread, after what it is serving: writes the server rows of the
    // fueling payments whose server commit failed (the server's cycle calls it); `feito`, when
    // given, is told on that thread how many were completed (-1: the pending table unreadable).
    void completePagamentosPendentes(std::function<void(int)> feito = {});

    // The bridge hosts named by an address such as "http://192.168.0.10:8088/".
    static QList<QHostAddress> HostsDoEndereco(const QString& enderecoPonte);

signals:
    void requisicaoAtendida(const QString& terminal, const QString& acao);

private:
    class Trabalho;
    Parametros p_;
    QThread thread_;
    Trabalho* trabalho_ = nullptr;
    std::atomic<bool> ativo_{false};
    std::atomic<quint16> portaEscutando_{0};
    std::atomic<int> atendidas_{0}, recusadas_{0};
};
