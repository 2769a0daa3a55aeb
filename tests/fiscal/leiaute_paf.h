#pragma once
// Checkers of our own for the PAF-ECF legal files, written from the published layouts (Ato
// COTEPE/ICMS 6/08 Anexo VI for the Movimento por ECF; ER PAF-ECF 02.01 for the Registros do
// PAF-ECF), not from the writers: each record's length, its numeric and date columns, the order
// of the record types and the EAD line that closes the file. Each answers the faults found.
#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

struct ColunasPAF {
    int inicio, fim;  // 1-based, inclusive
    char tipo;        // 'N' digits, 'D' date YYYYMMDD, 'H' time HHMMSS
};

struct LeiautePAF {
    int tamanho;
    QVector<ColunasPAF> colunas;
};

// Movimento por ECF: R01 to R07.
inline const QMap<QString, LeiautePAF>& LeiauteMovimentoPorECF() {
    static const QMap<QString, LeiautePAF> l{
        {"R01", {310, {{82, 89, 'D'}, {90, 95, 'H'}, {96, 98, 'N'}, {99, 112, 'N'}, {127, 140, 'N'}, {155, 168, 'N'},
                       {291, 298, 'D'}, {299, 306, 'D'}, {307, 310, 'N'}}}},
        {"R02", {101, {{45, 46, 'N'}, {47, 52, 'N'}, {53, 58, 'N'}, {59, 64, 'N'}, {65, 72, 'D'}, {73, 80, 'D'},
                       {81, 86, 'H'}, {87, 100, 'N'}}}},
        {"R03", {72, {{45, 46, 'N'}, {47, 52, 'N'}, {60, 72, 'N'}}}},
        {"R04", {191, {{45, 46, 'N'}, {47, 52, 'N'}, {53, 58, 'N'}, {59, 66, 'D'}, {67, 80, 'N'}, {81, 93, 'N'},
                       {95, 107, 'N'}, {109, 122, 'N'}, {124, 136, 'N'}, {178, 191, 'N'}}}},
        {"R05", {268, {{45, 46, 'N'}, {47, 52, 'N'}, {53, 58, 'N'}, {59, 61, 'N'}, {176, 182, 'N'}, {186, 193, 'N'},
                       {194, 201, 'N'}, {202, 209, 'N'}, {210, 223, 'N'}, {232, 238, 'N'}, {239, 251, 'N'},
                       {252, 264, 'N'}}}},
        {"R06", {84, {{45, 46, 'N'}, {47, 52, 'N'}, {53, 58, 'N'}, {59, 64, 'N'}, {65, 68, 'N'}, {71, 78, 'D'},
                      {79, 84, 'H'}}}},
        {"R07", {106, {{45, 46, 'N'}, {47, 52, 'N'}, {53, 58, 'N'}, {59, 64, 'N'}, {80, 92, 'N'}, {94, 106, 'N'}}}},
    };
    return l;
}

inline QStringList ConfiraColunasPAF(const QString& linha, int numero, const LeiautePAF& l) {
    QStringList f;
    const QString onde = QStringLiteral("linha %1 (%2): ").arg(numero).arg(linha.left(3));
    if (linha.size() != l.tamanho) f << onde + QStringLiteral("%1 posições, esperadas %2").arg(linha.size()).arg(l.tamanho);
    for (const ColunasPAF& c : l.colunas) {
        const QString campo = linha.mid(c.inicio - 1, c.fim - c.inicio + 1);
        const bool digitos = QRegularExpression(QStringLiteral("^[0-9]+$")).match(campo).hasMatch() &&
                             campo.size() == c.fim - c.inicio + 1;
        if (!digitos) {
            f << onde + QStringLiteral("colunas %1-%2 não numéricas: \"%3\"").arg(c.inicio).arg(c.fim).arg(campo);
            continue;
        }
        if (c.tipo == 'D' && campo != QLatin1String("00000000") &&
            !QDate::fromString(campo, QStringLiteral("yyyyMMdd")).isValid())
            f << onde + QStringLiteral("data inválida nas colunas %1-%2: %3").arg(c.inicio).arg(c.fim).arg(campo);
        if (c.tipo == 'H' && (campo.left(2).toInt() > 23 || campo.mid(2, 2).toInt() > 59 || campo.mid(4, 2).toInt() > 59))
            f << onde + QStringLiteral("hora inválida nas colunas %1-%2: %3").arg(c.inicio).arg(c.fim).arg(campo);
    }
    return f;
}

// The file's lines (the last one the EAD record): every record laid out, R01 once and first, the
// types in ascending order, and the EAD line of 256 hexadecimal digits closing it.
inline QStringList ConfiraMovimentoPorECF(const QStringList& linhas) {
    QStringList f;
    if (linhas.size() < 2) return {QStringLiteral("arquivo sem registros")};
    const QString ead = linhas.last();
    if (!QRegularExpression(QStringLiteral("^EAD[0-9A-Fa-f]{256}$")).match(ead).hasMatch())
        f << QStringLiteral("última linha não é o registro EAD");
    QString anterior;
    int r01 = 0;
    for (int i = 0; i + 1 < linhas.size(); ++i) {
        const QString tipo = linhas[i].left(3);
        const auto it = LeiauteMovimentoPorECF().find(tipo);
        if (it == LeiauteMovimentoPorECF().end()) {
            f << QStringLiteral("linha %1: tipo de registro desconhecido \"%2\"").arg(i + 1).arg(tipo);
            continue;
        }
        if (tipo < anterior) f << QStringLiteral("linha %1: %2 depois de %3").arg(i + 1).arg(tipo, anterior);
        anterior = tipo;
        r01 += tipo == QLatin1String("R01");
        f << ConfiraColunasPAF(linhas[i], i + 1, it.value());
    }
    if (r01 != 1 || !linhas.first().startsWith(QLatin1String("R01"))) f << QStringLiteral("R01 deve ser único e o primeiro");
    return f;
}

// How many records of each type.
inline QMap<QString, int> ContagemRegistros(const QStringList& linhas) {
    QMap<QString, int> n;
    for (const QString& l : linhas) ++n[l.left(l.startsWith(QLatin1String("EAD")) ? 3 : 3)];
    return n;
}

// Registros do PAF-ECF (ER PAF-ECF 02.01, Anexo I): each record's length; 'N' digits, 'D' date,
// 'H' time (a date of zeros is no date, as in the Movimento por ECF), 'n' digits or all blanks (a document field left empty), 'd' date or all blanks, 'h'
// time or all blanks, and the fixed letters of some one-character fields.
struct ColunaRegistroPAF {
    int inicio, fim;
    char tipo;               // as above, or 'L' one of the letters
    const char* letras = "";
};
inline const QMap<QString, QPair<int, QVector<ColunaRegistroPAF>>>& LeiauteRegistrosPAF() {
    static const QMap<QString, QPair<int, QVector<ColunaRegistroPAF>>> l{
        {"U1", {94, {{3, 16, 'N'}}}},
        {"A2", {48, {{3, 10, 'D'}, {36, 36, 'L', "13"}, {37, 48, 'N'}}}},
        {"P2", {105, {{3, 16, 'N'}, {87, 87, 'L', "AT"}, {88, 88, 'L', "PT"}, {89, 89, 'L', "TSFNI "}, {90, 93, 'N'},
                      {94, 105, 'N'}}}},
        {"E2", {96, {{3, 16, 'N'}, {87, 87, 'L', "+-"}, {88, 96, 'N'}}}},
        {"E3", {84, {{71, 78, 'D'}, {79, 84, 'H'}}}},
        {"B2", {171, {{3, 16, 'N'}, {23, 30, 'D'}, {31, 36, 'H'}, {87, 100, 'N'}, {101, 111, 'N'}, {142, 156, 'N'},
                      {157, 171, 'N'}}}},
        {"C2", {170, {{3, 16, 'N'}, {61, 68, 'D'}, {69, 74, 'H'}, {75, 89, 'N'}, {90, 104, 'N'}, {135, 142, 'd'},
                      {143, 148, 'h'}, {149, 154, 'n'}, {155, 160, 'n'}, {161, 170, 'N'}}}},
        // The open tables and accounts of a food-service till and their items.
        {"S2", {85, {{3, 16, 'N'}, {17, 24, 'D'}, {25, 30, 'H'}, {44, 56, 'N'}}}},
        {"S3", {177, {{3, 16, 'N'}, {17, 24, 'D'}, {25, 30, 'H'}, {44, 57, 'N'}, {158, 164, 'N'}, {168, 175, 'N'},
                      {176, 176, 'L', "3"}, {177, 177, 'L', "2"}}}},
    };
    return l;
}

// The whole file: U1 once and first, then A2, P2, E2, E3 (one, after the E2 records, when there
// are any), B2, C2, S2 and S3 (each item of an account listed in an S2: the same date, time and
// identification), and the R01 to R07 of the Movimento por ECF, the EAD record last.
inline QStringList ConfiraRegistrosDoPAF(const QStringList& linhas) {
    QStringList f;
    if (linhas.size() < 2) return {QStringLiteral("arquivo sem registros")};
    if (!QRegularExpression(QStringLiteral("^EAD[0-9A-Fa-f]{256}$")).match(linhas.last()).hasMatch())
        f << QStringLiteral("última linha não é o registro EAD");
    const QStringList ordem{"U1", "A2", "P2", "E2", "E3", "B2", "C2", "S2", "S3",
                            "R01", "R02", "R03", "R04", "R05", "R06", "R07"};
    int anterior = -1, e2 = 0, e3 = 0;
    QStringList contas;  // columns 17-43 of each S2
    for (int i = 0; i + 1 < linhas.size(); ++i) {
        const QString& x = linhas[i];
        const QString tipo = x.startsWith(u'R') ? x.left(3) : x.left(2);
        const int posicao = ordem.indexOf(tipo);
        if (posicao < 0) {
            f << QStringLiteral("linha %1: tipo de registro desconhecido \"%2\"").arg(i + 1).arg(tipo);
            continue;
        }
        if (posicao < anterior) f << QStringLiteral("linha %1: %2 fora de ordem").arg(i + 1).arg(tipo);
        if (tipo == QLatin1String("U1") && i != 0) f << QStringLiteral("linha %1: U1 repetido").arg(i + 1);
        anterior = posicao;
        e2 += tipo == QLatin1String("E2");
        e3 += tipo == QLatin1String("E3");
        if (tipo == QLatin1String("S2")) contas << x.mid(16, 27);
        if (tipo == QLatin1String("S3") && !contas.contains(x.mid(16, 27)))
            f << QStringLiteral("linha %1: S3 de uma conta sem S2 \"%2\"").arg(i + 1).arg(x.mid(16, 27));
        if (tipo.startsWith(u'R')) {
            f << ConfiraColunasPAF(x, i + 1, LeiauteMovimentoPorECF().value(tipo));
            continue;
        }
        const auto& [tamanho, colunas] = LeiauteRegistrosPAF().value(tipo);
        const QString onde = QStringLiteral("linha %1 (%2): ").arg(i + 1).arg(tipo);
        if (x.size() != tamanho) f << onde + QStringLiteral("%1 posições, esperadas %2").arg(x.size()).arg(tamanho);
        for (const ColunaRegistroPAF& c : colunas) {
            const QString campo = x.mid(c.inicio - 1, c.fim - c.inicio + 1);
            const bool brancos = !campo.isEmpty() && campo.trimmed().isEmpty();
            const bool digitos = campo.size() == c.fim - c.inicio + 1 &&
                                 QRegularExpression(QStringLiteral("^[0-9]+$")).match(campo).hasMatch();
            const auto falhe = [&](const char* o) {
                f << onde + QStringLiteral("colunas %1-%2 %3: \"%4\"").arg(c.inicio).arg(c.fim).arg(QLatin1String(o), campo);
            };
            switch (c.tipo) {
            case 'L':
                if (campo.size() != 1 || !QByteArray(c.letras).contains(campo.toLatin1())) falhe("fora das letras");
                break;
            case 'n': case 'd': case 'h':
                if (brancos) break;
                [[fallthrough]];
            default:
                if (!digitos) {
                    falhe("não numéricas");
                    break;
                }
                if ((c.tipo == 'D' || c.tipo == 'd') && campo != QLatin1String("00000000") &&
                    !QDate::fromString(campo, QStringLiteral("yyyyMMdd")).isValid())
                    falhe("data inválida");
                if ((c.tipo == 'H' || c.tipo == 'h') &&
                    (campo.left(2).toInt() > 23 || campo.mid(2, 2).toInt() > 59 || campo.mid(4, 2).toInt() > 59))
                    falhe("hora inválida");
            }
        }
    }
    if (!linhas.first().startsWith(QLatin1String("U1"))) f << QStringLiteral("o arquivo não começa pelo U1");
    if (e2 > 0 && e3 != 1) f << QStringLiteral("%1 registros E3 para %2 E2").arg(e3).arg(e2);
    if (e2 == 0 && e3 > 0) f << QStringLiteral("E3 sem E2");
    return f;
}
