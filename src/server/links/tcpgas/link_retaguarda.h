#pragma once
// The persistent TCP link to the back-office system: this program is the client, logs in with a
// block of identification lines, carries out the back office's actions (automation state, fuel
// price changes, electronic-document rows, connection checks) and sends its own (customer look-up
// and registration). One request at a time; every message is one framed text (common/socket_texto.h).
//
// The socket belongs to the link thread alone: an outbound request only fills the request slot,
// and the link thread sends its action between the polls of its idle wait. The watchdog closes an
// idle link by asking the link thread to, never by touching the socket.
#include "common/valor.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class QTcpSocket;

// The back office's option file WC6169002.PEMU.
struct OpcoesConexaoTCP {
    bool Ativa = false;
    QString Endereco;
    int Porta = 0;
};
OpcoesConexaoTCP& opcoesConexaoTCP();
// Clears the options, takes a new valid copy from the share folder and reads the data folder's;
// false when there is none or it fails its check (the link then stays off).
bool CarregueOpcoesConexaoTCP();

// One request on the link, inbound ("ENTRADA") or outbound ("SAIDA").
class TRequisicao {
public:
    QString Acao;
    QStringList Dados, Resposta;
    QString Status = QStringLiteral("Pendente");
    QString Tipo;
    QString DataHoraRequisicao, DataHoraResposta;

    // Runs the request on the link thread once "START" was sent or received; returns answered.
    void Processe(QTcpSocket& socket);

    bool respondida() const { return respondida_.load(); }

    // The fuels whose pumps took a new price that their product could not: each product written
    // now, its mark removed; the number completed. Runs on the link thread, each cycle.
    static int CompletePrecosPendentes();
    // Sets the end time, then the status last: the waiting caller reads the answer after it.
    void marqueRespondida();

private:
    void AutomacaoInfo(QTcpSocket& socket);
    void AlterarPrecoDoBico(QTcpSocket& socket);
    void AgendeNovoPrecoBicos(int32_t combustivel, Valor preco);
    static void AtualizePrecoCombustivel(int32_t combustivel, Valor preco);
    // The price the fuel's product still owes (registry of the server database); 0 removes it.
    static void MarquePrecoPendente(int32_t combustivel, Valor preco);
    void GetDFE(QTcpSocket& socket);
    void EnvieDadosRecebaResposta(QTcpSocket& socket);

    std::atomic<bool> respondida_{false};
};

// Times of the link; the defaults are the back office's, tests shorten them.
struct TemposLinkRetaguarda {
    int passoMs = 250;             // polls of connecting, receiving and waiting for an answer
    int conexaoMs = 10000;         // a connection not made by then fails
    int respostaSaidaMs = 60000;   // an outbound request not answered by then fails
    int ociosoWatchdogMs = 120000; // nothing from the back office for this long: reconnect
    int confirmacaoPrecoMs = 1000; // between the passes over the price changes not yet carried out
    int esperaFalhaMs = 1000;      // after a failed connection or a refused login, doubled at each
    int esperaFalhaMaximaMs = 30000;  // failure in a row up to this
};

// Whether the back office's answer to the login block refuses it: empty, beginning with "FALHA",
// "ERRO" or "INVALID", or holding "RECUSAD", "NEGAD" or "NAO AUTORIZAD", in any letter case and
// with or without accents.
bool LoginRecusado(const QString& validacao);

// Prices per litre the back office may set: above zero and at most R$ 100,000 a litre.
inline constexpr Valor PrecoMaximoLitro = Valor::deInteiro(100);
TemposLinkRetaguarda& temposLinkRetaguarda();

class TTCPGasServer_Main : public QThread {
public:
    TTCPGasServer_Main();
    ~TTCPGasServer_Main() override;

    QString Host;
    int Porta = 5432;
    QString TipoCliente = QStringLiteral("PEMUPDV");

    bool Conectado() const { return conectado_.load(); }
    // Runs an outbound request on the calling thread, processing its events while it waits;
    // the answer text, or ErroSistema with the failure's text.
    QString EnvieRequisicao(const QString& acao, const QString& texto);

    // Copies of the panel's fields.
    QString UltimaAcao() const;
    QString ValidacaoConexao() const;
    std::shared_ptr<TRequisicao> Requisicao() const;
    qint64 msDesdeUltimaAcao() const;

    // The watchdog's way to close the connection: the link thread closes it at its next poll.
    void FecheConexao() { fecharConexao_ = true; }

protected:
    void run() override;

private:
    void Conecte(std::unique_ptr<QTcpSocket>& socket);
    void GarantaConexoes();
    // Waits for the next frame's first bytes, sending an outbound request's action meanwhile.
    void aguardeTexto(QTcpSocket& socket);
    void marqueUltimaAcao();
    // After a failure the next attempt waits longer each time (1 s to 30 s); a link that logs in
    // starts again from the shortest wait. One log line per change of state.
    void espereAposFalha();
    void registreEstado(const QString& estado);

    mutable QMutex trava_;
    std::shared_ptr<TRequisicao> requisicao_;
    bool acaoPorEnviar_ = false;
    QString ultimaAcao_, validacao_;
    qint64 ultimaAcaoMs_ = 0;
    std::atomic<bool> conectado_{false}, fecharConexao_{false};
    int falhasSeguidas_ = 0;
    QString ultimoEstadoLog_;
};

class TTCPGasServer_AntiCongelamentoConexao : public QThread {
public:
    explicit TTCPGasServer_AntiCongelamentoConexao(TTCPGasServer_Main& link) : link_(link) {}

protected:
    void run() override;

private:
    TTCPGasServer_Main& link_;
};

// The link of this run, or nullptr before it was started.
TTCPGasServer_Main* linkRetaguarda();
// Starts the link and its watchdog once, from the loaded options; nothing when they switch it off.
void InicieConexaoTCPGas();
// Stops both threads (the program's orderly end).
void PareConexaoTCPGas();
