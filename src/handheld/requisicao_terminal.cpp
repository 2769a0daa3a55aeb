#include "handheld/requisicao_terminal.h"

#include "common/campos.h"
#include "common/codec.h"
#include "common/arquivo_substituto.h"
#include "common/relogio.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>

#include <atomic>

#include <unistd.h>

RequisicaoTerminal RequisicaoTerminal::DeTexto(const QString& texto) {
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return RequisicaoTerminal(t.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

QString RequisicaoTerminal::valor(const QString& chave) const {
    return ReturnRestoItemPrefixo(linhas_, chave);
}

QString RequisicaoTerminal::acao() const {
    const QString q = valor(QStringLiteral("QUERY.ACTION="));
    return q.isEmpty() ? valor(QStringLiteral("CONTENT.ACTION=")) : q;
}

namespace quadro_ponte {

namespace {

constexpr char ChaveInstante[] = "SYSTEM.INSTANTE=";
constexpr char ChaveSequencia[] = "SYSTEM.SEQUENCIA=";

qint64 AgoraMs() { return relogio().agora().toMSecsSinceEpoch(); }

// Every line is "KEY=value" under one of the three prefixes, and each of the bridge's own keys
// comes once: a key cut by a line feed brings a line of its own, and with it a second terminal
// address or user agent.
bool LinhasBemFormadas(const QStringList& linhas, QString& motivo) {
    QSet<QString> sistema;
    for (const QString& l : linhas) {
        const qsizetype igual = l.indexOf(QLatin1Char('='));
        const QString chave = l.left(igual).toUpper();
        const bool prefixada = chave.startsWith(QLatin1String("QUERY.")) || chave.startsWith(QLatin1String("CONTENT.")) ||
                               chave.startsWith(QLatin1String("SYSTEM."));
        if (igual < 0 || !prefixada || l.contains(QLatin1Char('\r'))) {
            motivo = QStringLiteral("linha da requisição sem chave válida");
            return false;
        }
        if (!chave.startsWith(QLatin1String("SYSTEM."))) continue;
        if (sistema.contains(chave)) {
            motivo = QStringLiteral("chave ") + chave + QStringLiteral(" repetida na requisição");
            return false;
        }
        sistema.insert(chave);
    }
    return true;
}

SequenciasVistas& sequenciasDoProcesso() {
    static SequenciasVistas v;
    return v;
}

// Ours, on the bridge's side: a new run starts at a random place, so its frames never repeat an
// earlier run's.
qint64 ProximaSequencia() {
    static std::atomic<qint64> sequencia{qint64(QRandomGenerator::system()->generate64() >> 2)};
    return ++sequencia;
}

bool FrameRecente(const RequisicaoTerminal& r, SequenciasVistas& vistas, QString& motivo) {
    bool okI = false, okS = false;
    const qint64 instante = r.valor(QLatin1String(ChaveInstante)).toLongLong(&okI);
    const qint64 sequencia = r.valor(QLatin1String(ChaveSequencia)).toLongLong(&okS);
    if (!okI || !okS) {
        motivo = QStringLiteral("requisição sem instante ou sequência da ponte");
        return false;
    }
    const qint64 agora = AgoraMs();
    if (instante < agora - JanelaSegundos * 1000 || instante > agora + JanelaSegundos * 1000) {
        motivo = QStringLiteral("requisição fora do prazo (") + QString::number((agora - instante) / 1000) +
                 QStringLiteral(" s)");
        return false;
    }
    return vistas.nova(instante, sequencia, agora, motivo);
}

}  // namespace

SequenciasVistas::SequenciasVistas(QString arquivo) : arquivo_(std::move(arquivo)) {}

bool SequenciasVistas::carregue(QString& erro) {
    QMutexLocker trava(&mutex_);
    vistos_.clear();
    const qint64 agora = AgoraMs();
    if (arquivo_.isEmpty()) return true;
    QFile f(arquivo_);
    bool ok = true;
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) {
            ok = false;
            erro = f.errorString();
        } else {
            const QByteArray bytes = f.readAll();
            if (f.error() != QFileDevice::NoError) {
                ok = false;
                erro = f.errorString();
            }
            QList<QByteArray> linhas = bytes.split('\n');
            // The last line of a write that died midway has no end: that frame was never served.
            linhas.removeLast();
            for (const QByteArray& l : std::as_const(linhas)) {
                const QList<QByteArray> campos = l.split(' ');
                bool okI = false, okS = false;
                const qint64 instante = campos.value(0).toLongLong(&okI);
                const qint64 sequencia = campos.value(1).toLongLong(&okS);
                if (campos.size() != 2 || !okI || !okS) {
                    ok = false;
                    erro = QStringLiteral("linha ilegível em ") + arquivo_;
                    break;
                }
                if (agora - instante <= JanelaSegundos * 1000) vistos_.insert(sequencia, instante);
            }
        }
    }
    if (!ok) {
        vistos_.clear();
        recusarAntesDe_ = agora;
    }
    if (!regrave(agora) && ok) {
        erro = QStringLiteral("não foi possível gravar ") + arquivo_;
        recusarAntesDe_ = agora;
        ok = false;
    }
    return ok;
}

bool SequenciasVistas::regrave(qint64 agora) {
    for (auto it = vistos_.begin(); it != vistos_.end();)
        it = agora - it.value() > JanelaSegundos * 1000 ? vistos_.erase(it) : std::next(it);
    if (arquivo_.isEmpty()) return true;
    QByteArray conteudo;
    for (auto it = vistos_.cbegin(); it != vistos_.cend(); ++it)
        conteudo += QByteArray::number(it.value()) + ' ' + QByteArray::number(it.key()) + '\n';
    linhasArquivo_ = int(vistos_.size());
    return SubstituaArquivo(arquivo_, conteudo);
}

bool SequenciasVistas::nova(qint64 instante, qint64 sequencia, qint64 agora, QString& motivo) {
    QMutexLocker trava(&mutex_);
    if (instante < recusarAntesDe_) {
        motivo = QStringLiteral("requisição anterior ao início do servidor, cujas sequências não foram lidas");
        return false;
    }
    for (auto it = vistos_.begin(); it != vistos_.end();)
        it = agora - it.value() > JanelaSegundos * 1000 ? vistos_.erase(it) : std::next(it);
    if (vistos_.contains(sequencia)) {
        motivo = QStringLiteral("requisição repetida (sequência ") + QString::number(sequencia) + QLatin1Char(')');
        return false;
    }
    if (!arquivo_.isEmpty()) {
        // Kept short: once it holds many more lines than the window's, it is written again.
        bool gravada = false;
        if (linhasArquivo_ > 4 * vistos_.size() + 256) {
            vistos_.insert(sequencia, instante);
            gravada = regrave(agora);
            if (!gravada) vistos_.remove(sequencia);
        } else {
            QFile f(arquivo_);
            const QByteArray linha = QByteArray::number(instante) + ' ' + QByteArray::number(sequencia) + '\n';
            gravada = f.open(QIODevice::Append) && f.write(linha) == linha.size() && f.flush() &&
                      ::fsync(f.handle()) == 0;
            if (gravada) ++linhasArquivo_;
        }
        if (!gravada) {
            motivo = QStringLiteral("sequência da requisição não gravada em ") + arquivo_;
            return false;
        }
    }
    vistos_.insert(sequencia, instante);
    return true;
}

QByteArray Assinatura(const QByteArray& corpo, const QByteArray& segredo) {
    return QMessageAuthenticationCode::hash(corpo, segredo, QCryptographicHash::Sha256).toHex();
}

QByteArray Monte(const QStringList& linhas, const QByteArray& segredo, qint64 instanteMs) {
    QByteArray corpo;
    for (const QString& l : linhas) corpo += Codec::paraWin1252(l) + '\n';
    corpo += ChaveInstante + QByteArray::number(instanteMs < 0 ? AgoraMs() : instanteMs) + '\n';
    corpo += ChaveSequencia + QByteArray::number(ProximaSequencia()) + '\n';
    return corpo + ChaveAssinatura + Assinatura(corpo, segredo) + "\n\n";
}

Leitura Leia(const QByteArray& recebido, const QByteArray& segredo, RequisicaoTerminal& requisicao,
             qsizetype& consumidos, QString& motivo, SequenciasVistas* vistas) {
    const qsizetype fim = recebido.indexOf("\n\n");
    if (fim < 0) {
        if (recebido.size() > TamanhoMaximo) {
            motivo = QStringLiteral("requisição maior que o limite");
            return Leitura::Recusada;
        }
        return Leitura::Incompleta;
    }
    if (fim + 2 > TamanhoMaximo) {
        motivo = QStringLiteral("requisição maior que o limite");
        return Leitura::Recusada;
    }
    const QByteArray quadro = recebido.left(fim + 1);
    const qsizetype inicioAssinatura = quadro.lastIndexOf(QByteArray("\n") + ChaveAssinatura);
    const qsizetype posChave = inicioAssinatura < 0
                                   ? (quadro.startsWith(ChaveAssinatura) ? 0 : -1)
                                   : inicioAssinatura + 1;
    if (posChave < 0 || segredo.isEmpty()) {
        motivo = QStringLiteral("requisição sem assinatura da ponte");
        return Leitura::Recusada;
    }
    const QByteArray corpo = quadro.left(posChave);
    const QByteArray assinada =
        quadro.mid(posChave + qsizetype(sizeof(ChaveAssinatura) - 1)).trimmed();
    const QByteArray esperada = Assinatura(corpo, segredo);
    // Compared whole, without stopping at the first difference.
    unsigned char diferenca = assinada.size() == esperada.size() ? 0 : 1;
    for (qsizetype i = 0; i < std::min(assinada.size(), esperada.size()); ++i)
        diferenca |= static_cast<unsigned char>(assinada[i] ^ esperada[i]);
    if (diferenca != 0) {
        motivo = QStringLiteral("assinatura da ponte não confere");
        return Leitura::Recusada;
    }
    RequisicaoTerminal r = RequisicaoTerminal::DeTexto(Codec::deWin1252(corpo));
    if (!LinhasBemFormadas(r.linhas(), motivo) || !FrameRecente(r, vistas ? *vistas : sequenciasDoProcesso(), motivo))
        return Leitura::Recusada;
    requisicao = std::move(r);
    consumidos = fim + 2;
    return Leitura::Completa;
}

}  // namespace quadro_ponte
