#pragma once
// A checker of SINTEGRA files of our own, written from the published layout of Convênio ICMS
// 57/95 (records of Convênio 69/02), not from the writer: every record 126 characters, the
// numeric fields digits only, the records in type order (10, 11, 50, 54, 60, 61, 75, 88, 90), each
// 60A/60D/60I under the 60M of its day and printer, and record 90 counting every type and the total.
#include <QMap>
#include <QString>
#include <QStringList>

namespace verificador_sintegra {

struct Campo {
    int inicio, largura;  // columns counted from 1
};

// The numeric fields of each record type in the published layout.
inline QVector<Campo> numericos(const QString& tipo) {
    static const QMap<QString, QVector<Campo>> t = {
        {"10", {{3, 14}, {98, 10}, {108, 8}, {116, 8}, {124, 1}, {125, 1}, {126, 1}}},
        {"11", {{37, 5}, {79, 8}, {115, 12}}},
        {"50", {{3, 14}, {31, 8}, {41, 2}, {46, 6}, {52, 4}, {57, 13}, {70, 13}, {83, 13}, {96, 13}, {109, 13}, {122, 4}}},
        {"54", {{3, 14}, {17, 2}, {22, 6}, {28, 4}, {35, 3}, {52, 11}, {63, 12}, {75, 12}, {87, 12}, {99, 12}, {111, 12}, {123, 4}}},
        {"60M", {{4, 8}, {32, 3}, {37, 6}, {43, 6}, {49, 6}, {55, 3}, {58, 16}, {74, 16}}},
        {"60A", {{4, 8}, {36, 12}}},
        {"60D", {{4, 8}, {32, 14}, {46, 13}, {59, 16}, {75, 16}, {95, 13}}},
        {"60I", {{4, 8}, {34, 6}, {40, 3}, {43, 14}, {57, 13}, {70, 13}, {83, 12}, {99, 12}}},
        {"60R", {{4, 6}, {10, 14}, {24, 13}, {37, 16}, {53, 16}}},
        {"61", {{31, 8}, {39, 2}, {46, 6}, {52, 6}, {58, 13}, {71, 13}, {84, 12}, {96, 13}, {109, 13}, {122, 4}}},
        {"75", {{3, 8}, {11, 8}, {100, 5}, {105, 4}, {109, 5}, {114, 13}}},
        {"88", {{6, 14}}},
        {"90", {{3, 14}, {126, 1}}},
    };
    return t.value(tipo);
}

inline bool digitos(const QString& s) {
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return !s.isEmpty();
}

inline int ordem(const QString& tipo) {
    static const QStringList tipos = {"10", "11", "50", "54", "60", "61", "75", "88", "90"};
    return int(tipos.indexOf(tipo));
}

// The problems found, one text each; empty for a file that passes.
inline QStringList Confira(const QStringList& linhas) {
    QStringList problemas;
    if (linhas.size() < 3) return {QStringLiteral("menos de três registros")};
    if (!linhas.first().startsWith(QLatin1String("10"))) problemas << "o primeiro registro não é o 10";
    if (!linhas.at(1).startsWith(QLatin1String("11"))) problemas << "o segundo registro não é o 11";
    if (!linhas.last().startsWith(QLatin1String("90"))) problemas << "o último registro não é o 90";
    QMap<QString, int> contagem;
    int anterior = -1;
    QString mestre;  // columns 4-31 of the last 60M
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        const QString onde = QStringLiteral("linha %1: ").arg(i + 1);
        if (l.size() != 126) problemas << onde + QStringLiteral("%1 caracteres").arg(l.size());
        const QString tipo = l.left(2);
        const int o = ordem(tipo);
        if (o < 0) {
            problemas << onde + "tipo desconhecido " + tipo;
            continue;
        }
        if (o < anterior) problemas << onde + "fora de ordem " + tipo;
        anterior = o;
        const QString subtipo = tipo == QLatin1String("60") ? l.left(3) : tipo;
        if (tipo == QLatin1String("60")) {
            if (!QStringList{"60M", "60A", "60D", "60I", "60R"}.contains(subtipo)) problemas << onde + "subtipo " + subtipo;
            if (subtipo == QLatin1String("60M")) mestre = l.mid(3, 28);
            else if (subtipo != QLatin1String("60R") && l.mid(3, 28) != mestre) problemas << onde + subtipo + " fora do seu 60M";
        }
        for (const Campo& c : numericos(subtipo))
            if (!digitos(l.mid(c.inicio - 1, c.largura)))
                problemas << onde + QStringLiteral("%1 colunas %2-%3 não numéricas: '%4'")
                                        .arg(subtipo)
                                        .arg(c.inicio)
                                        .arg(c.inicio + c.largura - 1)
                                        .arg(l.mid(c.inicio - 1, c.largura));
        if (tipo != QLatin1String("90")) ++contagem[tipo];
    }
    // Record 90: pairs of type and count from column 31, then "99" and the total.
    const QString r90 = linhas.last();
    QMap<QString, int> declarados;
    int total = -1;
    for (int p = 30; p + 10 <= 125; p += 10) {
        const QString tipo = r90.mid(p, 2);
        if (tipo.trimmed().isEmpty()) break;
        const QString n = r90.mid(p + 2, 8);
        if (!digitos(n)) {
            problemas << "registro 90: contagem não numérica de " + tipo;
            break;
        }
        if (tipo == QLatin1String("99")) {
            total = n.toInt();
            if (!r90.mid(p + 10, 125 - (p + 10)).trimmed().isEmpty()) problemas << "registro 90: texto após o total";
            break;
        }
        declarados[tipo] = n.toInt();
    }
    if (total != linhas.size()) problemas << QStringLiteral("registro 90: total %1, arquivo com %2").arg(total).arg(linhas.size());
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it) {
        if (it.key() == QLatin1String("10") || it.key() == QLatin1String("11")) continue;
        if (declarados.value(it.key(), -1) != it.value())
            problemas << QStringLiteral("registro 90: tipo %1 declarado %2, arquivo com %3")
                             .arg(it.key())
                             .arg(declarados.value(it.key(), -1))
                             .arg(it.value());
    }
    for (auto it = declarados.cbegin(); it != declarados.cend(); ++it)
        if (!contagem.contains(it.key()) && it.value() != 0)
            problemas << "registro 90: tipo " + it.key() + " declarado sem registros";
    if (r90.mid(125, 1) != QLatin1String("1")) problemas << "registro 90: número de registros 90";
    return problemas;
}

}  // namespace verificador_sintegra
