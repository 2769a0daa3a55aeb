#pragma once
// A request sent again is served once. A till that lost an answer can only send its request
// again, under the same id, on the same connection or a new one: the answers of the requests
// completed lately are kept per peer address, and a repeat (the same id with the same body from
// that address) gets the kept answer without running again. What moves stock or money is safe to
// repeat beyond them too: the tab item keeps its request's identity with it, in its transaction,
// and the stock update a note of its own, written to the disk before its line.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <optional>

class RespostasAtendidas {
public:
    static constexpr int Maximo = 512;
    static constexpr qint64 PrazoMs = 30 * 60 * 1000;

    // The answer kept for this request from this address; nullopt when there is none (never served,
    // gone with its time, or the id came with another body: another request).
    std::optional<QString> repetida(const QString& endereco, const QString& id, const QByteArray& corpo);
    void guarde(const QString& endereco, const QString& id, const QByteArray& corpo, const QString& resposta);
    // A request being served: its repeat meanwhile waits for nothing and gets no answer of its own.
    bool comece(const QString& endereco, const QString& id);
    void termine(const QString& endereco, const QString& id);

private:
    struct Guardada {
        QString chave;
        QByteArray resumo;
        QString resposta;
        QElapsedTimer quando;
    };
    void expire();
    QList<Guardada> guardadas_;  // oldest first
    QList<QString> emAndamento_;
};

// The request's identity as the handlers keep it: the peer's address and the request's id,
// digested to a fixed width.
QString IdentidadeRequisicaoTCP(const QString& endereco, const QString& id);
// The peer's address as one till always shows it (an IPv4 address mapped into IPv6 as IPv4).
class QHostAddress;
QString EnderecoPeerTCP(const QHostAddress& endereco);

// The stock update of a request whose line may already be in the stock-update file: Feita when
// its note and its line say so (nothing to append), Nova otherwise.
enum class SituacaoAtualizacaoEstoque { Nova, Feita };
SituacaoAtualizacaoEstoque SituacaoAtualizacaoEstoqueTCP(const QString& identidade, const QString& arquivo,
                                                          const QString& linha);
// Notes, on the disk, where the request's line is about to go in the file: false when the note
// could not be written (the update must not go in without it).
bool NoteAtualizacaoEstoqueTCP(const QString& identidade, const QString& arquivo);
