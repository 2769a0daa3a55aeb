#include "payment/tef/intpos.h"

#include "common/codec.h"

#include <QRegularExpression>

namespace {

bool soDigitos(const QString& v) {
    if (v.isEmpty()) return false;
    for (QChar c : v)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool chaveValida(const QString& chave) {
    static const QRegularExpression formato(QStringLiteral("^\\d{3}-\\d{3}$"));
    return formato.match(chave).hasMatch();
}

// A value holds printable text: a control character means the file is not a reply.
bool valorValido(const QString& valor) {
    for (QChar c : valor)
        if (c.unicode() < 0x20 && c != u'\t') return false;
    return true;
}

// A line's key and value as every reader of the files takes them: the text before the first "="
// and after it, trimmed. False for a line with no "=".
bool campoDaLinha(QString linha, QString& chave, QString& valor) {
    if (linha.endsWith('\r')) linha.chop(1);
    const int igual = int(linha.indexOf('='));
    if (igual < 0) return false;
    chave = linha.left(igual).trimmed();
    valor = linha.mid(igual + 1).trimmed();
    return true;
}

}  // namespace

bool MarcaFinalIntpos(const QByteArray& bytes) {
    const QString texto = Codec::deWin1252(bytes).trimmed();
    QString chave, valor;
    return campoDaLinha(texto.mid(texto.lastIndexOf('\n') + 1), chave, valor) && chave == QLatin1String("999-999") &&
           valor == QLatin1String("0");
}

bool StatusIntposAprovado(const QString& valor) {
    const QString v = valor.trimmed();
    return v == QLatin1String("0") || v == QLatin1String("00") || v == QLatin1String("000");
}

QString LinhaIntpos(const QString& chave, const QString& valor) { return chave + QStringLiteral(" = ") + valor; }

QByteArray BytesIntpos(const QStringList& linhas) {
    QByteArray bytes;
    for (const QString& l : linhas) bytes += Codec::paraWin1252(l) + "\r\n";
    return bytes;
}

bool RespostaIntpos::Analise(const QByteArray& bytes, RespostaIntpos& resposta, QString& motivo) {
    if (bytes.isEmpty()) {
        motivo = QStringLiteral("arquivo vazio");
        return false;
    }
    if (bytes.size() > TamanhoMaximoIntpos) {
        motivo = QStringLiteral("arquivo grande demais");
        return false;
    }
    if (bytes.contains('\0')) {
        motivo = QStringLiteral("arquivo com bytes nulos");
        return false;
    }
    RespostaIntpos r;
    const QStringList linhas = Codec::deWin1252(bytes).split('\n');
    int numero = 0;
    bool fim = false;
    for (const QString& linha : linhas) {
        ++numero;
        if (linha.trimmed().isEmpty()) continue;
        if (fim) {
            motivo = QStringLiteral("linha %1 depois do fim do arquivo").arg(numero);
            return false;
        }
        QString chave, valor;
        if (!campoDaLinha(linha, chave, valor) || !chaveValida(chave)) {
            motivo = QStringLiteral("linha %1 sem campo no formato NNN-NNN = valor").arg(numero);
            return false;
        }
        if (!valorValido(valor)) {
            motivo = QStringLiteral("linha %1 com caracteres de controle").arg(numero);
            return false;
        }
        // One field with two values: no telling which one the manager meant.
        if (const qsizetype antes = r.chaves_.indexOf(chave); antes >= 0) {
            if (r.valores_[antes] != valor) {
                motivo = QStringLiteral("campo %1 repetido com outro valor").arg(chave);
                return false;
            }
            if (chave == QLatin1String("999-999")) fim = true;
            continue;
        }
        r.chaves_ << chave;
        r.valores_ << valor;
        if (chave == QLatin1String("999-999")) fim = true;
    }
    if (!fim || r.campo(QStringLiteral("999-999")) != QLatin1String("0")) {
        motivo = QStringLiteral("arquivo incompleto (sem a linha final 999-999 = 0)");
        return false;
    }
    if (r.campo(QStringLiteral("000-000")).isEmpty()) {
        motivo = QStringLiteral("sem a operação (000-000)");
        return false;
    }
    if (!soDigitos(r.campo(QStringLiteral("001-000")))) {
        motivo = QStringLiteral("identificação (001-000) ausente ou não numérica");
        return false;
    }
    for (const char* numerico : {"003-000", "028-000"}) {
        const QString chave = QString::fromLatin1(numerico);
        if (r.chaves_.contains(chave) && !soDigitos(r.campo(chave))) {
            motivo = QStringLiteral("campo %1 não numérico").arg(chave);
            return false;
        }
    }
    const QString contagem = r.campo(QStringLiteral("028-000"));
    if (!contagem.isEmpty()) {
        if (contagem.size() > 3) {
            motivo = QStringLiteral("quantidade de linhas do comprovante (028-000) inválida");
            return false;
        }
        const int n = contagem.toInt();
        for (int i = 1; i <= n; ++i) {
            const QString chave = QStringLiteral("029-") + QString::number(i).rightJustified(3, '0');
            if (!r.chaves_.contains(chave)) {
                motivo = QStringLiteral("linha %1 do comprovante ausente").arg(chave);
                return false;
            }
        }
    }
    resposta = r;
    return true;
}

RespostaIntpos RespostaIntpos::Legivel(const QByteArray& bytes) {
    RespostaIntpos r;
    if (bytes.size() > TamanhoMaximoIntpos) return r;
    QStringList ambiguas;
    for (const QString& linha : Codec::deWin1252(bytes).split('\n')) {
        QString chave, valor;
        if (!campoDaLinha(linha, chave, valor) || !chaveValida(chave) || !valorValido(valor)) continue;
        if (const qsizetype antes = r.chaves_.indexOf(chave); antes >= 0) {
            if (r.valores_[antes] != valor && !ambiguas.contains(chave)) ambiguas << chave;
        } else {
            r.chaves_ << chave;
            r.valores_ << valor;
        }
        if (chave == QLatin1String("999-999")) break;
    }
    for (const QString& chave : std::as_const(ambiguas)) {
        const qsizetype i = r.chaves_.indexOf(chave);
        r.chaves_.removeAt(i);
        r.valores_.removeAt(i);
    }
    return r;
}

QString RespostaIntpos::campo(const QString& chave) const {
    for (int i = 0; i < chaves_.size(); ++i)
        if (chaves_[i].compare(chave, Qt::CaseInsensitive) == 0) return valores_[i];
    return {};
}

QStringList RespostaIntpos::linhasComprovante() const {
    QStringList linhas;
    const int n = campo(QStringLiteral("028-000")).toInt();
    for (int i = 1; i <= n; ++i)
        linhas << campo(QStringLiteral("029-") + QString::number(i).rightJustified(3, '0')).remove('"');
    return linhas;
}
