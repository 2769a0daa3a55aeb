#pragma once
// The listener that tills trigger the on-line document queue through: a request of KEY=VALUE
// lines closed by its MD5 check line raises the forced-cycle counter and makes the next on-line
// pass due at once (estadoServidor()).
//
// One read of a connection is one whole request, as the tills send it in one piece. Peers
// outside the station's network, reads past the size limit, connections kept open past their
// time and texts that fail the protocol or the check line are dropped with a line in the
// "SERVER_TCP" log (a flood of them summed up once a minute), and the listener goes on serving.
#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QHostAddress>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QTimer;

class GatilhoFilaEmissao : public QObject {
    Q_OBJECT
public:
    struct Limites {
        // A request is a few short lines: anything near this size is not one of ours.
        qsizetype bytesPorConexao = 16 * 1024;
        int prazoConexaoMs = 10000;
        int conexoesSimultaneas = 256;
        // One address's share of them: a peer holding many connections uses up its own share only;
        // when all are taken, the address holding the most gives up its oldest to another.
        int conexoesPorEndereco = 16;
        // Immediate passes one request may ask for; a till asks for 10.
        int ciclos = 100;
        // Log lines of dropped requests a minute; past them a flood is summed up in one line.
        int linhasLogPorMinuto = 120;
    };

    explicit GatilhoFilaEmissao(QObject* pai = nullptr);
    ~GatilhoFilaEmissao() override;

    // Records the port in REGS and (re)opens the listener on it; true when it listens.
    bool AbraPortaTCPFilaEmissao(int porta);
    bool ativo() const;
    int porta() const;
    const Limites& limites() const { return limites_; }
    void definaLimites(const Limites& limites);

    // Loopback, private and link-local addresses, and those of the machine's own networks.
    static bool PontaDaRedeEstacao(const QHostAddress& endereco, const QList<QPair<QHostAddress, int>>& redesLocais);

signals:
    // The port label's text and colour ("|  Porta TCP n : CONECTADO" in aqua, ...).
    void rotuloPorta(const QString& texto, const QColor& cor);

private:
    void TriggerFilaEmissao_TCPServerClientConnect();
    void TriggerFilaEmissao_TCPServerClientRead(QTcpSocket& conexao);
    void descarte(QTcpSocket& conexao, const QString& motivo);
    // Room for a new connection of the address; false, with the reason, when there is none.
    bool abraVaga(const QString& endereco, QString& motivo);
    void fecheConexoesVencidas();
    void registre(const QString& texto);
    void registreOmitidas();

    QTcpServer* servidor_ = nullptr;
    int porta_ = 0;
    Limites limites_;
    // When each open connection must be gone (milliseconds of relogioConexoes_); one sweep
    // closes the late ones, so a connection costs no timer of its own.
    QHash<QTcpSocket*, qint64> prazos_;
    // The connections being served, oldest first, with their peers' addresses.
    QList<QPair<QTcpSocket*, QString>> abertas_;
    QElapsedTimer relogioConexoes_;
    QTimer* varredura_ = nullptr;
    qint64 inicioMinutoLog_ = 0;
    int linhasMinutoLog_ = 0, omitidasLog_ = 0;
    QList<QPair<QHostAddress, int>> redesLocais_;
};
