#pragma once
// Our stand-in for the station's web bridge: a small HTTP server on the loopback that turns each
// browser request for "veruzid.php" into the signed request frame of the PDV server, hands it to
// the server's port and gives the page back to the browser. The parameters of the address become
// QUERY. lines and the fields of a posted form CONTENT. lines, with the names in capitals; the
// browser's address and user agent go in SYSTEM. lines.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class Conexao;
struct PedidoHttp;

class QTcpServer;
class QTcpSocket;

class PontePOSSimulada final : public QObject {
    Q_OBJECT
public:
    static constexpr int TamanhoMaximo = 64 * 1024;
    static constexpr int LimiteLeituraMs = 30000;
    static constexpr char Versao[] = "1.00";

    PontePOSSimulada(QHostAddress servidor, quint16 portaServidor, QByteArray segredo, QObject* pai = nullptr);
    ~PontePOSSimulada() override;

    bool escute(quint16 porta = 0);
    // A page of the PDV server as the browser gets it: laid out as the terminals show it.
    static QByteArray ComoNoTerminal(QByteArray pagina);
    void definaServidor(quint16 porta) { portaServidor_ = porta; }
    quint16 porta() const;
    // The base address the pages must link to.
    QString endereco() const;

    // The terminals' card application: "getsitef_cartao.php" (the start page's card login) shows a
    // reader page where the card's number is typed, its reading then goes into the session and the
    // bridge asks the server for "GET_CARTAO"; the page also leads to the typed login. "/" leads to
    // "veruzid.php". A card request form posted to "getsitef_trn1.php" runs a
    // simulated transaction whose answer goes into the terminal's session (the SITEF_ variables of
    // the server database), then the bridge asks the server for "TEF_RESPOSTA_TRN1".
    struct RespostaCartao {
        QString codResp = QStringLiteral("0");  // "0" approved; any other refuses
        QString bandeira = QStringLiteral("VISA");
        QString rede = QStringLiteral("5");
        bool semNSU = false;  // approved, but the answer carries no NSU
    };
    // The server database the answers are written to; false when it cannot be reached.
    bool conecteSessoes(const QString& banco, const QString& usuario = QStringLiteral("SYSDBA"),
                        const QString& senha = {});
    // The answers of the next transactions, in order; an approval when none is left.
    QList<RespostaCartao> respostasCartao;
    // The fields of the last card request form.
    QHash<QString, QString> ultimoPedidoCartao;
    // Writes the answer into the session; what the bridge does after a card transaction.
    bool GraveRespostaCartao(const QString& terminal, const QHash<QString, QString>& campos);
    // The bridge version it reports (tests set a wrong one).
    QString versao = QString::fromLatin1(Versao);

    // The request lines for one HTTP request; empty when it is not one for the bridge.
    static QStringList LinhasRequisicao(const QByteArray& metodo, const QByteArray& alvo,
                                        const QHash<QByteArray, QByteArray>& cabecalhos,
                                        const QByteArray& corpo, const QString& enderecoTerminal,
                                        const QString& versao);

private:
    void atenda(QTcpSocket* navegador, const PedidoHttp& pedido);
    bool transacaoCartao(const QByteArray& metodo, const QByteArray& alvo, const QByteArray& corpo,
                         const QString& terminal);
    // A card number typed on the card reader's page, written into the session as its reading;
    // empty when none was typed or it could not be written.
    QString leituraCartao(const QByteArray& metodo, const QByteArray& alvo, const QByteArray& corpo,
                          const QString& terminal);
    void responda(QTcpSocket* navegador, int status, const QByteArray& html);

    QHostAddress servidor_;
    quint16 portaServidor_;
    QByteArray segredo_;
    QTcpServer* http_ = nullptr;
    std::unique_ptr<Conexao> sessoes_;
    qint64 nsu_ = 0;
};
