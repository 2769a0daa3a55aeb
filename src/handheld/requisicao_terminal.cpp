#include "handheld/requisicao_terminal.h"

#include "common/campos.h"
#include "common/codec.h"

#include <QMessageAuthenticationCode>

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

QByteArray Assinatura(const QByteArray& corpo, const QByteArray& segredo) {
    return QMessageAuthenticationCode::hash(corpo, segredo, QCryptographicHash::Sha256).toHex();
}

QByteArray Monte(const QStringList& linhas, const QByteArray& segredo) {
    QByteArray corpo;
    for (const QString& l : linhas) corpo += Codec::paraWin1252(l) + '\n';
    return corpo + ChaveAssinatura + Assinatura(corpo, segredo) + "\n\n";
}

Leitura Leia(const QByteArray& recebido, const QByteArray& segredo, RequisicaoTerminal& requisicao,
             qsizetype& consumidos, QString& motivo) {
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
    requisicao = RequisicaoTerminal::DeTexto(Codec::deWin1252(corpo));
    consumidos = fim + 2;
    return Leitura::Completa;
}

}  // namespace quadro_ponte
