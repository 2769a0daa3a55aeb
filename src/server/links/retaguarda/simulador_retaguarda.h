#pragma once
// The simulated back office of the COMM channel: it serves the table COMM of a communication
// database (created with the table when missing) as the back office's COMM server does, answering
// the till's cheque, prepaid-card and fleet-account requests with plausible answers, and listens on a notice port
// for the tills' 0xFF-framed notices, which make it answer at once instead of at its next poll.
// Rows of the kinds addressed to the PDV server ("SERVER.") it leaves to that server.
// Its books (card accounts, stored consultations, transactions) are tables of the same database,
// changed in the transaction that writes the answer: a request the till closed meanwhile changes
// nothing, and a back office started again finds its balances.
//
// Switches, from the command line or as marker files in its folder (looked at before each
// request): "SEM_RESPOSTA.ON" never answers (the till times out), "RECUSA.ON" refuses every
// request, "LIXO.ON" answers success with an answer file that is no list of KEY=VALUE lines,
// "ENORME.ON" answers with a file far larger than any real answer (5 MiB, or the size in
// bytes the marker holds), "ATRASO.ON" answers only after a pause (3 s, or the milliseconds the
// marker holds).
#include "common/valor.h"
#include "data/conexao.h"
#include "data/transacao.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>

class QTcpServer;
class QTcpSocket;

class SimuladorRetaguarda : public QObject {
public:
    enum class Modo { Normal, SemResposta, Recusa, Lixo, Enorme };

    SimuladorRetaguarda();
    ~SimuladorRetaguarda() override;

    bool abra(const QString& banco, const QString& usuario, const QString& senha);
    // Listens for notices on the loopback-or-any port (0 picks a free one); the port in use.
    int escute(int porta);
    // Polls the table every intervaloMs.
    void inicie(int intervaloMs);
    // Answers every waiting row once; how many were answered.
    int atendaPendentes();
    const QString& erro() const { return erro_; }

    // What the back office answers to one request: its outcome ("S" or "N"), RESP and the
    // answer file's bytes; its books change in the transaction given.
    struct Resposta {
        QString resultado, resp;
        QByteArray arquivo;
    };
    Resposta responda(int64_t id, const QString& tipo, const QString& texto, Transacao& transacao);

    // A notice frame from a till; false with the reason when it is not one.
    static bool LeiaAviso(const QByteArray& quadro, QString& tipo, int64_t& id, QString& motivo);

    Modo modo = Modo::Normal;
    QString pasta;    // the folder of the marker files (none when empty)
    QString diario;   // the journal (none when empty)

private:
    Modo modoAtual() const;
    bool atenda(int64_t id, const QString& tipo, const QString& texto);
    void registre(const QString& linha) const;
    void recebaAviso(QTcpSocket* s);

    Conexao conexao_;
    QString erro_;
    QTcpServer* servidor_ = nullptr;
    QTimer ciclo_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QSet<int64_t> ignorados_;  // rows left unanswered on purpose
};
