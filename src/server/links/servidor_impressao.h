#pragma once
// The print server's presence: in the print-server mode a thread of its own listens on the print
// port and greets every connection with "PEMUPDV_SERVERIMP"; a till about to send order tickets
// asks whether that greeting comes (ServidorImpressaoOnLine).
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

inline constexpr const char* IdentificacaoServidorImpressao = "PEMUPDV_SERVERIMP";
inline constexpr const char* PerguntaServidorImpressao = "Quem é o servidor?";
inline constexpr int PortaPadraoServidorImpressao = 7006;

struct EnderecoServidorImpressao {
    QString host = QStringLiteral("localhost");
    int porta = PortaPadraoServidorImpressao;
};
// The keys "FOOD.ENDERECO_SERVERIMP=" and "FOOD.PORTAIP_SERVERIMP=" of the pre-sale options;
// a port of 0 or less, or not a number, keeps 7006.
EnderecoServidorImpressao EnderecoServidorImpressaoDasLinhas(const QStringList& linhas);
// The same from WC6169041.PEMU of the data folder (the defaults when it cannot be read).
EnderecoServidorImpressao LeiaEnderecoServidorImpressao();

// True when the configured print server greets within 10 seconds; the link form shows the wait.
bool ServidorImpressaoOnLine();

// The presence listener: its socket lives and answers in this thread, whatever the main
// thread is doing. A connection is greeted at once, what it sends is thrown away, and it is
// closed after a while if the peer keeps it.
class TfrmServerImp_OnLineCheck final : public QThread {
    Q_OBJECT
public:
    static constexpr int PrazoConexaoPadraoMs = 30000;

    // Starts at once.
    explicit TfrmServerImp_OnLineCheck(int porta, int prazoConexaoMs = PrazoConexaoPadraoMs, QObject* pai = nullptr);
    ~TfrmServerImp_OnLineCheck() override;
    // True once the port is open; false when it could not be (then logged) or not yet.
    bool escutando() const { return escutando_; }

protected:
    void run() override;  // Execute

private:
    int porta_;
    int prazoConexaoMs_;
    std::atomic<bool> escutando_{false};
};
