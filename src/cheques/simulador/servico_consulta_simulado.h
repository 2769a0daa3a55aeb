#pragma once
// Our stand-in for the outside cheque consultation service, on the loopback: it reads one request
// line (ended by CR) per connection and answers as service 1 ("01": WFP509 lists) or service 2
// ("02": WFP529 lists with coded sections), for the document and cheque asked.
//
// Its folder holds SERVICO.INI, read at every request, with the switches:
//   [SERVICO] Modo=NORMAL | DIVIDIDA (the answer in three pieces) | SILENCIO (no answer) |
//             LIXO (bytes of no list, then LF) | EXCESSO (a line longer than any answer, no LF) |
//             ERRO (WFP599 with Codigo and Texto)
//             Resultado=OK | ATENCAO | CONSTA
//             Usuario=, Senha= (when set, a request with others is answered WFP599
//             "USUARIO OU SENHA INVALIDOS")
// and JORNAL.TXT, one line per request received, as received.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

class ServicoConsultaSimulado final : public QObject {
    Q_OBJECT
public:
    explicit ServicoConsultaSimulado(const QString& pasta, QObject* parent = nullptr);
    ~ServicoConsultaSimulado() override;

    // Listens on 127.0.0.1 (port 0: any free one); false when the port is taken.
    bool escute(quint16 porta = 0);
    quint16 porta() const;
    const QString& pasta() const { return pasta_; }

    // The switches (written to SERVICO.INI).
    bool definaModo(const QString& modo, const QString& resultado = QStringLiteral("OK"));
    bool definaCredenciais(const QString& usuario, const QString& senha);
    bool definaErro(const QString& codigo, const QString& texto);
    QStringList jornal() const;
    // Called once a whole answer was handed to the connection (for the timing of what follows).
    std::function<void()> aoResponder;

    // The answer line (without its line feed) to one request, as the switches say.
    static QString resposta(const QString& requisicao, const QString& resultado, int sequencia);

private:
    void atenda(QTcpSocket* s);
    QString chave(const char* nome, const QString& padrao = {}) const;
    bool graveChave(const char* nome, const QString& valor);

    QString pasta_;
    std::unique_ptr<QTcpServer> servidor_;
    int sequencia_ = 0;
};

QString PastaServicoConsultaSimulado();  // DATA/CONSULTA_CHEQUES_SIMULADA/
