#pragma once
// The simulated dial-up TEF manager: the program that answers the till's exchange files in one or
// more pairs of request and reply folders, as TEF_DIAL, TEF_DISC and AUTTAR TEF-IP do. It takes
// each INTPOS.001 of a request folder, answers INTPOS.STS (request taken) and, for a sale, a
// cheque consultation or an administrative function, INTPOS.001 in the reply folder; CNF and NCN
// confirm or undo its pending transaction, and a new sale undoes one never confirmed.
//
// Its folder keeps TRANSACOES.TXT (every transaction with its state: PENDENTE, CONFIRMADA,
// DESFEITA), JORNAL.TXT (every request and what it did), ROTEIRO.INI (how the next requests are
// answered) and FALHAS.INI (no status, no reply, a reply with a foreign identification, a cut or
// garbled reply, a delay, a reply repeated after its confirmation). Each approved reply is kept
// as RESPOSTA_<NSU>.001.
#include <QList>
#include <QPair>
#include <QString>

struct RoteiroGerenciadorSimulado {
    QString resultado = QStringLiteral("APROVADA");  // APROVADA or NEGADA
    QString statusAprovado = QStringLiteral("0");    // how 009-000 says approved: "0", "00", "000"
    QString codigoCheque = QStringLiteral("P1");     // 030-000 of a cheque consultation
    bool comprovante = true;                         // the approval brings receipt lines
    QString cliente;                                 // 031-000
    QString operacao;                                // 000-000 of the reply (empty: the one asked)
    QString valorCentavos;                           // 003-000 of the reply (empty: the amount asked)
};

struct FalhasGerenciadorSimulado {
    QString semStatus;       // operations answered with nothing at all ("ATV", "CRT", "CNF" ... or "TODAS")
    bool semResposta = false;  // the status comes, the reply never
    // The reply: "" as it should be; "ID_ERRADO" first one of another identification, then the
    // right one; "TRUNCADA" without its end; "LIXO" random bytes; "CAMPOS" malformed field codes;
    // "CONTROLE" a form-feed byte in a receipt line; "OUTRA_VENDA" an approval carrying the NSU,
    // finalisation and document of the last transaction confirmed (its own stays pending under its
    // NSU); "OUTRO_DOCUMENTO" an approval naming another coupon; "EM_PARTES" written into the
    // file in pieces, a pause where cortes says; "CORTADA_APOS_STATUS" stopped for good right
    // after its status line (009-000).
    QString resposta;
    QString cortes = QStringLiteral("ANTES,DEPOIS");  // EM_PARTES: pauses before and/or after 009-000
    int pausaPartesMs = 700;
    int atrasoMs = 0;        // before the reply
    // Once the till confirmed a transaction and cleared the reply folder, its reply comes again.
    bool repeteConfirmada = false;
};

bool GraveRoteiroGerenciadorSimulado(const QString& pasta, const RoteiroGerenciadorSimulado& roteiro);
bool GraveFalhasGerenciadorSimulado(const QString& pasta, const FalhasGerenciadorSimulado& falhas);

struct TransacaoGerenciadorSimulado {
    QString nsu, operacao, documento, valorCentavos, estado;
};
QList<TransacaoGerenciadorSimulado> TransacoesGerenciadorSimulado(const QString& pasta);

class GerenciadorSimulado {
public:
    // pasta: the manager's own folder; pares: (request folder, reply folder) it serves.
    GerenciadorSimulado(const QString& pasta, const QList<QPair<QString, QString>>& pares);
    // One pass over the request folders; true when a request was handled.
    bool atenda();
    // Serves until the program is asked to stop (SIGTERM, SIGINT, SIGHUP).
    int execute();

private:
    void atenda(const QString& req, const QString& resp, const QByteArray& pedido);
    void jornal(const QString& linha) const;

    QString pasta_;
    QList<QPair<QString, QString>> pares_;
};
