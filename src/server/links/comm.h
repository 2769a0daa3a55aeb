#pragma once
// The COMM channel: a till's request to the back office is a row of the table COMM in the
// communication database. The back office's COMM server picks the row up and answers in the same
// row; the till polls it every 1.5 s (processing the program's events meanwhile) while a small
// wait window shows the server's progress, until the row is answered or the time limit passes
// with no progress. When the back office publishes a notice port, a short TCP notice follows the
// insert so the server need not wait for its own polling.
//
// Request and answer texts can carry card numbers and customer data: the channel logs only the
// request kind, the row key and the outcome.
#include "common/valor.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QTcpSocket;

// What the till reads of a COMM row while it waits.
struct LinhaCOMM {
    bool existe = false;
    Valor atendido;          // above 0 once the server answered
    int32_t processado = 0;  // progress 0 to 100
    QString mensagem;        // the server's progress text
    QString resp;
    QString resultado;       // "S" is success
};

// How the answer attachment came out of the row.
enum class ArquivoRespostaCOMM { Salvo, Ausente, AcimaDoLimite, Falhou };

// Where the rows live: the communication database in the program, a stand-in in tests.
class TabelaCOMM {
public:
    virtual ~TabelaCOMM() = default;
    // The database is usable (started now when it was not).
    virtual bool disponivel() = 0;
    virtual bool insira(int64_t id, const QString& dono, const QString& tipo, const QString& texto,
                        const QByteArray* anexo) = 0;
    // False when the read failed; linha.existe false when there is no such row.
    virtual bool leia(int64_t id, LinhaCOMM& linha) = 0;
    // Writes the answer attachment to the file (replacing it), refusing one above limite bytes.
    virtual ArquivoRespostaCOMM salveArquivo(int64_t id, const QString& arquivo, qint64 limite) = 0;
    // Closes a row the server has not answered yet: 1 closed, 0 the server had answered it
    // meanwhile (left as it is), -1 the statement failed.
    virtual int feche(int64_t id, QChar resultado, const QString& mensagem, Valor agora) = 0;
};

// The table on the communication database of the database module.
class TabelaCOMMBD final : public TabelaCOMM {
public:
    bool disponivel() override;
    bool insira(int64_t id, const QString& dono, const QString& tipo, const QString& texto,
                const QByteArray* anexo) override;
    bool leia(int64_t id, LinhaCOMM& linha) override;
    ArquivoRespostaCOMM salveArquivo(int64_t id, const QString& arquivo, qint64 limite) override;
    int feche(int64_t id, QChar resultado, const QString& mensagem, Valor agora) override;
};

// The row key of a request: the tick count's digits reversed, at most 14 of them.
int64_t GereIDCOMM(quint64 tickMs);
// The notice frame: eleven fields each wrapped in 0xFF, the tenth a check of the first nine.
QByteArray MonteAvisoCOMM(const QString& maquina, const QString& versao, const QString& dados);
// The notice data of a request: its kind and key, each wrapped in 0xFE.
QString DadosAvisoCOMM(const QString& tipo, int64_t id);
// The notice port that the back office publishes ("OP43_COMM_PORTA_PING=" of its general
// options); 0 when absent.
int LeiaPortaAvisoCOMM();

// What the wait window shows; the window draws it and the logic never touches a widget.
struct EstadoJanelaCOMM {
    bool visivel = false;
    QString mensagem;           // MSG
    QString nomeServidor;       // NomeServidor
    QString mensagemServidor;   // MSGServer
    int barra = 0;              // Barra, 0 to 100
    QString atividade;          // Atividade: up to five marks
    QString processo;           // lProcesso
    QString tempo;              // lTimeOut
};

class TCOMM : public QObject {
public:
    // The program's one channel (its wait window is made on first use).
    static TCOMM& instancia();

    explicit TCOMM(QObject* pai = nullptr);
    ~TCOMM() override;

    // Sends a request and waits for its answer; true when the row was answered with "S". resp and
    // arquivoResposta come back whenever the row was answered, also with another outcome.
    bool COMM_SendREQ(const QString& tipo, const QString& texto, const QString& arquivo,
                      int limiteSegundos, QString& resp, QString& arquivoResposta);
    // The notice of a request to the back office's notice port.
    bool COMM_TCP_SendREQ(const QString& dados);
    bool COMM_TCP_Conecte(int esperaSegundos);
    // Closes a row from the till's side (outcome none when blank or 0x00).
    bool COMM_FecheRequisicao(const QString& id, QChar resultado, const QString& mensagem);

    // The wait window.
    void MostreMensagem(const QString& mensagem);
    void OculteMensagem();
    void AnimeAtividade();
    void MostreTempo(qint64 decorridoMs, qint64 limiteMs);
    const EstadoJanelaCOMM& janela() const { return janela_; }

    // Seams, with the program's defaults: the table, the wait between polls (it must process the
    // program's events), the tick count, the notice port (read from the back office's options
    // when negative) and the poll interval.
    std::unique_ptr<TabelaCOMM> tabela;
    std::function<void(int ms)> aguarde;
    std::function<quint64()> tick;
    int portaAviso = -1;
    int intervaloMs = 1500;
    // An answer attachment above this size is refused.
    qint64 limiteArquivoResposta = 4 * 1024 * 1024;

    // Texts of the window.
    static const QString TextoProcesso;

    // Called when the window state changed; the view repaints at once.
    std::function<void()> aoMudarJanela;

private:
    int porta();
    QString host() const;
    void mude();
    void registre(const QString& linha) const;

    EstadoJanelaCOMM janela_;
    QTcpSocket* socket_ = nullptr;
    int estadoConexao_ = 0;  // 1 pending, 0 connected, else the socket's error code + 100
};
