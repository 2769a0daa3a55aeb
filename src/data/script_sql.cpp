#include "data/script_sql.h"

#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <QRegularExpression>

ScriptSQL::ScriptSQL(Conexao* conexao, Transacao* transacao) : conexao_(conexao) {
    definaTransacao(transacao);
}

ScriptSQL::~ScriptSQL() = default;

void ScriptSQL::definaTransacao(Transacao* transacao) {
    transacao_ = transacao;
    if (transacao && !conexao_) conexao_ = transacao->conexao();
}

namespace {

bool letraDePalavra(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; }

// A PSQL module keeps its body whole: its BEGIN ... END blocks hold the terminator.
bool abreModulo(const QString& inicio) {
    static const QRegularExpression modulo(
        QStringLiteral("^\\s*(CREATE\\s+OR\\s+ALTER|CREATE|ALTER|RECREATE)\\s+(PROCEDURE|TRIGGER|FUNCTION|PACKAGE)$"
                       "|^\\s*EXECUTE\\s+BLOCK$"),
        QRegularExpression::CaseInsensitiveOption);
    return modulo.match(inicio).hasMatch();
}

}  // namespace

QStringList ScriptSQL::separeComandos(const QString& texto) {
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    QString atual;
    int palavras = 0;       // words of the statement so far (the first ones tell a module)
    bool modulo = false;
    int profundidade = 0;   // BEGIN/CASE ... END nesting inside a module
    const qsizetype n = texto.size();

    auto fecheComando = [&]() {
        const QString comando = atual.trimmed();
        atual.clear();
        palavras = profundidade = 0;
        modulo = false;
        if (comando.isEmpty()) return;
        const QRegularExpressionMatch m = setTerm.match(comando);
        if (m.hasMatch())
            terminador = m.captured(1);  // "SET TERM <new>" ended by the old terminator
        else
            comandos << comando;
    };

    for (qsizetype i = 0; i < n;) {
        const QChar c = texto[i];
        if (c == '\'' || c == '"') {
            const qsizetype inicio = i++;
            while (i < n && texto[i] != c) ++i;
            i = qMin(i + 1, n);
            atual += QStringView(texto).mid(inicio, i - inicio);
        } else if (c == '-' && i + 1 < n && texto[i + 1] == '-') {
            const qsizetype fim = texto.indexOf('\n', i);
            i = fim < 0 ? n : fim;
        } else if (c == '/' && i + 1 < n && texto[i + 1] == '*') {
            const qsizetype fim = texto.indexOf(QStringLiteral("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
            atual += ' ';
        } else if (profundidade == 0 && QStringView(texto).mid(i, terminador.size()) == terminador) {
            i += terminador.size();
            fecheComando();
        } else if (c.isLetter()) {
            qsizetype fim = i;
            while (fim < n && letraDePalavra(texto[fim])) ++fim;
            const QStringView palavra = QStringView(texto).mid(i, fim - i);
            atual += palavra;
            i = fim;
            if (++palavras <= 4 && !modulo) modulo = abreModulo(atual);
            if (modulo) {
                if (palavra.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0 ||
                    palavra.compare(QLatin1String("CASE"), Qt::CaseInsensitive) == 0)
                    ++profundidade;
                else if (palavra.compare(QLatin1String("END"), Qt::CaseInsensitive) == 0 && profundidade > 0)
                    --profundidade;
            }
        } else {
            atual += c;
            if (letraDePalavra(c)) {  // digits and "_" glue to what follows: skip the whole token
                qsizetype fim = i + 1;
                while (fim < n && letraDePalavra(texto[fim])) ++fim;
                atual += QStringView(texto).mid(i + 1, fim - i - 1);
                i = fim;
            } else {
                ++i;
            }
        }
    }
    fecheComando();
    return comandos;
}

bool ScriptSQL::execute() {
    erro_.limpe();
    Consulta consulta(conexao_, transacao_);
    for (const QString& comando : separeComandos(sql_.join('\n'))) {
        consulta.definaSQL(comando);
        if (!consulta.execute()) {
            erro_ = consulta.erro();
            return false;
        }
    }
    return true;
}
