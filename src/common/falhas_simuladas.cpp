#include "common/falhas_simuladas.h"

#include "common/codec.h"

#include <QFile>
#include <QStringList>

FalhasSimuladas::FalhasSimuladas(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return;
    lido_ = true;
    QHash<QString, QString> soltas, secao;
    QString atual;
    for (QString linha : Codec::deWin1252(f.readAll()).split(QLatin1Char('\n'))) {
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')) || linha.startsWith(QLatin1Char('#'))) continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            atual = linha.mid(1, linha.size() - 2).trimmed().toUpper();
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual <= 0) continue;
        const QString chave = linha.left(igual).trimmed().toUpper(), valor = linha.mid(igual + 1).trimmed();
        // [General] is where Qt's own settings files keep bare keys.
        if (atual.isEmpty() || atual == QLatin1String("GENERAL")) soltas.insert(chave, valor);
        else if (atual == QLatin1String("FALHAS")) secao.insert(chave, valor);
    }
    valores_ = soltas;
    for (auto i = secao.cbegin(); i != secao.cend(); ++i) valores_.insert(i.key(), i.value());
}

QString FalhasSimuladas::valor(const QString& chave, const QString& padrao) const {
    return valores_.value(chave.toUpper(), padrao);
}

int FalhasSimuladas::inteiro(const QString& chave, int padrao) const {
    bool ok = false;
    const int n = valor(chave).toInt(&ok);
    return ok ? n : padrao;
}
