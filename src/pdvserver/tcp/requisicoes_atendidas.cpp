#include "pdvserver/tcp/requisicoes_atendidas.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/codec.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHostAddress>

#include <sys/stat.h>

namespace {

QString chaveAtendida(const QString& endereco, const QString& id) { return endereco + u'|' + id; }

QByteArray resumoCorpo(const QByteArray& corpo) { return QCryptographicHash::hash(corpo, QCryptographicHash::Sha256); }

// The note of the stock updates: one line per request, "identity TAB device:inode TAB size", the
// file's identity and size just before its line was appended. The last ones are kept.
constexpr int MaximoNotasEstoque = 500;

QString notaEstoque(const QString& arquivo) { return arquivo + QStringLiteral(".REQ"); }

struct EstadoArquivo {
    bool existe = false;
    QString identidade;
    qint64 tamanho = 0;
};

EstadoArquivo estadoArquivo(const QString& arquivo) {
    EstadoArquivo e;
    struct stat st{};
    if (::stat(QFile::encodeName(arquivo).constData(), &st) != 0) return e;
    e.existe = true;
    e.identidade = QStringLiteral("%1:%2").arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino));
    e.tamanho = qint64(st.st_size);
    return e;
}

}  // namespace

void RespostasAtendidas::expire() {
    while (!guardadas_.isEmpty() && (guardadas_.size() > Maximo || guardadas_.first().quando.elapsed() > PrazoMs))
        guardadas_.removeFirst();
}

std::optional<QString> RespostasAtendidas::repetida(const QString& endereco, const QString& id, const QByteArray& corpo) {
    expire();
    const QString chave = chaveAtendida(endereco, id);
    for (qsizetype i = guardadas_.size() - 1; i >= 0; --i)
        if (guardadas_[i].chave == chave)
            return guardadas_[i].resumo == resumoCorpo(corpo) ? std::optional<QString>(guardadas_[i].resposta) : std::nullopt;
    return std::nullopt;
}

void RespostasAtendidas::guarde(const QString& endereco, const QString& id, const QByteArray& corpo, const QString& resposta) {
    const QString chave = chaveAtendida(endereco, id);
    guardadas_.removeIf([&](const Guardada& g) { return g.chave == chave; });
    Guardada g{chave, resumoCorpo(corpo), resposta, {}};
    g.quando.start();
    guardadas_.append(g);
    expire();
}

bool RespostasAtendidas::comece(const QString& endereco, const QString& id) {
    const QString chave = chaveAtendida(endereco, id);
    if (emAndamento_.contains(chave)) return false;
    emAndamento_.append(chave);
    return true;
}

void RespostasAtendidas::termine(const QString& endereco, const QString& id) { emAndamento_.removeOne(chaveAtendida(endereco, id)); }

QString IdentidadeRequisicaoTCP(const QString& endereco, const QString& id) {
    return QString::fromLatin1(QCryptographicHash::hash(chaveAtendida(endereco, id).toUtf8(), QCryptographicHash::Md5).toHex());
}

QString EnderecoPeerTCP(const QHostAddress& endereco) {
    bool ok = false;
    const quint32 v4 = endereco.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : endereco.toString();
}

SituacaoAtualizacaoEstoque SituacaoAtualizacaoEstoqueTCP(const QString& identidade, const QString& arquivo,
                                                          const QString& linha) {
    QStringList notas;
    if (LeiaArquivoTexto(notaEstoque(arquivo), notas) != LeituraArquivo::Ok) return SituacaoAtualizacaoEstoque::Nova;
    for (qsizetype i = notas.size() - 1; i >= 0; --i) {
        const QStringList campos = notas[i].split(u'\t');
        if (campos.size() != 3 || campos[0] != identidade) continue;
        const EstadoArquivo agora = estadoArquivo(arquivo);
        const bool semArquivo = campos[1] == QLatin1String("-");
        // The file the note saw was taken away since: its line went with it.
        if (!agora.existe) return semArquivo ? SituacaoAtualizacaoEstoque::Nova : SituacaoAtualizacaoEstoque::Feita;
        if (!semArquivo && agora.identidade != campos[1]) return SituacaoAtualizacaoEstoque::Feita;
        bool ok = false;
        const qint64 inicio = semArquivo ? 0 : campos[2].toLongLong(&ok);
        if (semArquivo) ok = true;
        if (!ok || agora.tamanho <= inicio) return SituacaoAtualizacaoEstoque::Nova;
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(inicio)) return SituacaoAtualizacaoEstoque::Nova;
        QByteArray escrita = f.readLine(Codec::paraWin1252(linha).size() + 3);
        while (escrita.endsWith('\n') || escrita.endsWith('\r')) escrita.chop(1);
        return Codec::deWin1252(escrita) == linha ? SituacaoAtualizacaoEstoque::Feita : SituacaoAtualizacaoEstoque::Nova;
    }
    return SituacaoAtualizacaoEstoque::Nova;
}

bool NoteAtualizacaoEstoqueTCP(const QString& identidade, const QString& arquivo) {
    QStringList notas;
    LeiaArquivoTexto(notaEstoque(arquivo), notas);
    const EstadoArquivo antes = estadoArquivo(arquivo);
    notas << identidade + u'\t' + (antes.existe ? antes.identidade : QStringLiteral("-")) + u'\t' +
                 QString::number(antes.existe ? antes.tamanho : 0);
    while (notas.size() > MaximoNotasEstoque) notas.removeFirst();
    QByteArray bytes;
    for (const QString& n : std::as_const(notas)) bytes += Codec::paraWin1252(n) + "\r\n";
    return SubstituaArquivo(notaEstoque(arquivo), bytes);
}
