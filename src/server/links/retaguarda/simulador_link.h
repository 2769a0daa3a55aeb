#pragma once
// The simulated back office of the TCP link: the server end of the link on a loopback port, in a
// thread of its own. It accepts the station's login ("LOGIN ACEITO", or a refusal while
// "LOGIN_RECUSADO.ON" is in its folder), checks the link with "CheckConnection" every minute,
// answers the till's customer requests ("ConsultarClienteExistente": "[NAO_ENCONTRADO]" unless the
// CPF is one it registered, then "[OK]" with the customer's lines; "CadastrarCliente":
// "[NOVO_OK]", or "[JA_EXISTE]" the second time), and sends the price change of a file
// "PRECO.TXT" dropped in its folder (its KEY=VALUE lines as the parameters), writing the station's
// answer to "RESPOSTA_PRECO.TXT". Every message both ways goes to the journal "LINK.LOG".
#include <QSet>
#include <QString>
#include <QThread>

#include <atomic>

class QTcpSocket;

class SimuladorLinkRetaguarda : public QThread {
public:
    SimuladorLinkRetaguarda(const QString& pasta, quint16 porta, int intervaloChecagemMs = 60000);
    ~SimuladorLinkRetaguarda() override;
    // Starts listening; false when the port could not be taken.
    bool inicie();
    quint16 porta() const { return porta_.load(); }
    int logins() const { return logins_.load(); }

protected:
    void run() override;

private:
    void converse(QTcpSocket& s);
    void diario(const QString& linha);
    bool marca(const char* nome) const;

    QString pasta_;
    std::atomic<quint16> porta_;
    int intervalo_;
    std::atomic<int> logins_{0};
    std::atomic<int> estado_{0};  // 0 starting, 1 listening, -1 failed
    QSet<QString> clientes_;
};
