#pragma once
// Our stand-in for the station's web bridge: a small HTTP server on the loopback that turns each
// browser request for "veruzid.php" into the signed request frame of the PDV server, hands it to
// the server's port and gives the page back to the browser. The parameters of the address become
// QUERY. lines and the fields of a posted form CONTENT. lines, with the names in capitals; the
// browser's address and user agent go in SYSTEM. lines.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

class PontePOSSimulada final : public QObject {
    Q_OBJECT
public:
    static constexpr int TamanhoMaximo = 64 * 1024;
    static constexpr char Versao[] = "1.00";

    PontePOSSimulada(QHostAddress servidor, quint16 portaServidor, QByteArray segredo, QObject* pai = nullptr);
    ~PontePOSSimulada() override;

    bool escute(quint16 porta = 0);
    void definaServidor(quint16 porta) { portaServidor_ = porta; }
    quint16 porta() const;
    // The base address the pages must link to.
    QString endereco() const;
    // The bridge version it reports (tests set a wrong one).
    QString versao = QString::fromLatin1(Versao);

    // The request lines for one HTTP request; empty when it is not one for the bridge.
    static QStringList LinhasRequisicao(const QByteArray& metodo, const QByteArray& alvo,
                                        const QHash<QByteArray, QByteArray>& cabecalhos,
                                        const QByteArray& corpo, const QString& enderecoTerminal,
                                        const QString& versao);

private:
    void leia(QTcpSocket* navegador);
    void responda(QTcpSocket* navegador, int status, const QByteArray& html);

    QHostAddress servidor_;
    quint16 portaServidor_;
    QByteArray segredo_;
    QTcpServer* http_ = nullptr;
    QHash<QTcpSocket*, QByteArray> buffers_;
};
