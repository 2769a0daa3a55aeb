#pragma once
// One page request of a handheld terminal as the station's bridge hands it over: lines of
// "KEY=value" (QUERY., CONTENT. and SYSTEM. keys), Windows-1252 on the wire.
//
// The bridge frames each request itself so that the server never takes a partial read for a whole
// request: the lines, "SYSTEM.INSTANTE=" (milliseconds since 1970) and "SYSTEM.SEQUENCIA=" (never
// repeated by the bridge), then "SYSTEM.ASSINATURA=" with the hex HMAC-SHA256 of every byte before
// that line under the installation's bridge secret, then an empty line. A request without a valid
// signature, larger than the cap, with a line that is not a prefixed key, with a SYSTEM. key twice,
// older or newer than the window or with a sequence already taken within it, is refused whole.
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

class RequisicaoTerminal {
public:
    RequisicaoTerminal() = default;
    explicit RequisicaoTerminal(QStringList linhas) : linhas_(std::move(linhas)) {}
    static RequisicaoTerminal DeTexto(const QString& texto);

    // The rest of the first line that begins with the key (case-insensitive); empty when none.
    QString valor(const QString& chave) const;
    // QUERY.ACTION, else CONTENT.ACTION.
    QString acao() const;
    QString terminal() const { return valor(QStringLiteral("SYSTEM.REMOTE_ADDR=")); }
    QString agenteUsuario() const { return valor(QStringLiteral("SYSTEM.USER_AGENT=")); }
    QString versaoPonte() const { return valor(QStringLiteral("SYSTEM.VERSAO_PHP=")); }

    void adicione(const QString& linha) { linhas_.append(linha); }
    const QStringList& linhas() const { return linhas_; }

private:
    QStringList linhas_;
};

namespace quadro_ponte {
inline constexpr int TamanhoMaximo = 64 * 1024;
inline constexpr char ChaveAssinatura[] = "SYSTEM.ASSINATURA=";
// How far the frame's time may be from the server's clock; the sequences seen are kept as long.
inline constexpr qint64 JanelaSegundos = 120;

enum class Leitura { Incompleta, Completa, Recusada };

// The sequences of the frames taken within the window. With a file, each is on the disk before its
// frame is served, and a server started again reads them back: a frame served before a restart is
// a replay after it too. A file that cannot be read whole leaves the sequences of before unknown,
// so every frame signed before this start is refused instead.
class SequenciasVistas {
public:
    explicit SequenciasVistas(QString arquivo = {});
    // Reads the file (a missing one is empty); false, with the reason, when it could not be read
    // whole, and frames signed before now are refused from then on.
    bool carregue(QString& erro);
    // True when the sequence is new and kept (on the disk, with a file); false for a replay, a
    // frame of before an unread file, or a sequence that could not be recorded.
    bool nova(qint64 instante, qint64 sequencia, qint64 agora, QString& motivo);

private:
    bool regrave(qint64 agora);

    QString arquivo_;
    QHash<qint64, qint64> vistos_;  // sequence -> frame time
    qint64 recusarAntesDe_ = 0;
    int linhasArquivo_ = 0;
    QMutex mutex_;
};

// Looks at what arrived so far. Completa fills the request and tells how many bytes it took;
// Recusada gives the reason (oversize, missing or wrong signature, a malformed line, a replay).
// The sequences seen go to `vistas`, or to a store of this process alone when none is given.
Leitura Leia(const QByteArray& recebido, const QByteArray& segredo, RequisicaoTerminal& requisicao,
             qsizetype& consumidos, QString& motivo, SequenciasVistas* vistas = nullptr);
// The bridge's side: the request lines framed, stamped (now, when no time is given) and signed.
QByteArray Monte(const QStringList& linhas, const QByteArray& segredo, qint64 instanteMs = -1);
QByteArray Assinatura(const QByteArray& corpo, const QByteArray& segredo);
}  // namespace quadro_ponte
