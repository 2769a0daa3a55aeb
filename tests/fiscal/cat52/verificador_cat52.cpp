#include "verificador_cat52.h"

#include <QDate>
#include <QFile>
#include <QSet>
#include <QTime>

namespace verificador_cat52 {

namespace {

using T = Campo::Tipo;

// Columns shared by the records after the header ones: serial, MF, model, user.
#define IDENT {20, T::Texto}, {1, T::Texto}, {20, T::Texto}, {2, T::Numero}

const QMap<QString, QVector<Campo>>& Tabela() {
    static const QMap<QString, QVector<Campo>> t = {
        {"E00", {{3, T::Texto}, {20, T::Texto}, {1, T::Texto}, {2, T::Numero}, {7, T::Texto}, {20, T::Texto},
                 {20, T::Texto}, {6, T::Numero}, {2, T::Numero}, {14, T::Numero}, {14, T::Numero}, {14, T::Numero},
                 {40, T::Texto}, {40, T::Texto}, {10, T::Texto}, {42, T::Texto}, {42, T::Texto}}},
        {"E01", {{3, T::Texto}, {20, T::Texto}, {1, T::Texto}, {7, T::Texto}, {20, T::Texto}, {20, T::Texto},
                 {10, T::Texto}, {8, T::Data}, {6, T::Hora}, {3, T::Numero}, {14, T::Numero}, {3, T::Texto},
                 {6, T::Numero}, {6, T::Numero}, {8, T::Data}, {8, T::Data}, {8, T::Texto}, {15, T::Texto}}},
        {"E02", {{3, T::Texto}, {20, T::Texto}, {1, T::Texto}, {20, T::Texto}, {14, T::Numero}, {14, T::Texto},
                 {40, T::Texto}, {120, T::Texto}, {8, T::Data}, {6, T::Hora}, {6, T::Numero}, {18, T::Numero},
                 {2, T::Numero}}},
        {"E12", {{3, T::Texto}, IDENT, {6, T::Numero}, {6, T::Numero}, {6, T::Numero}, {8, T::Data}, {8, T::Data},
                 {6, T::Hora}, {14, T::Numero}, {1, T::Texto}}},
        {"E13", {{3, T::Texto}, IDENT, {6, T::Numero}, {7, T::Texto}, {13, T::Numero}}},
        {"E14", {{3, T::Texto}, IDENT, {6, T::Numero}, {6, T::Numero}, {8, T::Data}, {14, T::Numero}, {13, T::Numero},
                 {1, T::Texto}, {13, T::Numero}, {1, T::Texto}, {14, T::Numero}, {1, T::Texto}, {13, T::Numero},
                 {1, T::Texto}, {40, T::Texto}, {14, T::Numero}}},
        {"E15", {{3, T::Texto}, IDENT, {6, T::Numero}, {6, T::Numero}, {3, T::Numero}, {14, T::Texto}, {100, T::Texto},
                 {7, T::Numero}, {3, T::Texto}, {8, T::Numero}, {8, T::Numero}, {8, T::Numero}, {14, T::Numero},
                 {7, T::Texto}, {1, T::Texto}, {7, T::Numero}, {13, T::Numero}, {13, T::Numero}, {1, T::Texto},
                 {1, T::Numero}, {1, T::Numero}}},
        {"E16", {{3, T::Texto}, IDENT, {6, T::Numero}, {6, T::Numero}, {6, T::Numero}, {4, T::Numero}, {6, T::Numero},
                 {2, T::Texto}, {8, T::Data}, {6, T::Hora}}},
        {"E21", {{3, T::Texto}, IDENT, {6, T::Numero}, {6, T::Numero}, {6, T::Numero}, {15, T::Texto}, {13, T::Numero},
                 {1, T::Texto}, {13, T::Numero}}},
    };
    return t;
}

#undef IDENT

bool SoDigitos(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Bytes Windows-1252 leaves undefined, and control bytes, never belong inside a record.
bool ByteValido(uchar b) {
    if (b < 0x20 || b == 0x7F) return false;
    return b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
}

int Ordem(const QString& tipo) {
    static const QStringList ordem = {"E00", "E01", "E02", "E12", "E13", "E14", "E15", "E16", "E21"};
    return int(ordem.indexOf(tipo));
}

qint64 Numero(const QString& s) { return s.toLongLong(); }

// A totalizer code of E13/E15: an order number and T or S with the rate, or a known name.
bool CodigoTotalizador(const QString& c) {
    static const QSet<QString> nomes = {"F1", "I1", "N1", "Can-T", "Can-S", "DT", "AT", "DS", "AS", "OPNF", "DO", "AO",
                                        "Can-O", "FS1", "IS1", "NS1"};
    const QString t = c.trimmed();
    if (t.isEmpty()) return false;
    if (nomes.contains(t)) return true;
    return t.size() == 7 && SoDigitos(t.left(2)) && (t[2] == 'T' || t[2] == 'S') && SoDigitos(t.mid(3));
}

}  // namespace

const QVector<Campo>& Leiaute(const QString& tipo) {
    static const QVector<Campo> vazio;
    const auto& t = Tabela();
    const auto it = t.find(tipo);
    return it == t.end() ? vazio : it.value();
}

int Largura(const QString& tipo) {
    int soma = 0;
    for (const Campo& c : Leiaute(tipo)) soma += c.largura;
    return soma;
}

QString Valor(const QString& linha, int numero) {
    const auto& campos = Leiaute(linha.left(3));
    if (numero < 1 || numero > campos.size()) return {};
    int inicio = 0;
    for (int i = 0; i < numero - 1; ++i) inicio += campos[i].largura;
    if (linha.size() < inicio + campos[numero - 1].largura) return {};
    return linha.mid(inicio, campos[numero - 1].largura);
}

QStringList Linhas(const QByteArray& conteudo) {
    QStringList linhas;
    for (const QByteArray& l : conteudo.split('\n')) {
        QByteArray s = l;
        if (s.endsWith('\r')) s.chop(1);
        linhas << QString::fromLatin1(s);
    }
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

QMap<QString, int> ContePorTipo(const QByteArray& conteudo) {
    QMap<QString, int> contagem;
    for (const QString& l : Linhas(conteudo)) contagem[l.left(3)]++;
    return contagem;
}

QStringList Confira(const QByteArray& conteudo) {
    QStringList problemas;
    if (conteudo.isEmpty()) return {QStringLiteral("arquivo vazio")};
    if (!conteudo.endsWith("\r\n")) problemas << QStringLiteral("a última linha não termina em CR LF");
    {
        const QList<QByteArray> brutas = conteudo.split('\n');
        for (int i = 0; i + 1 < brutas.size(); ++i)
            if (!brutas[i].endsWith('\r')) {
                problemas << QStringLiteral("linha %1: não termina em CR LF").arg(i + 1);
                break;
            }
    }
    const QStringList linhas = Linhas(conteudo);
    if (linhas.isEmpty()) return problemas << QStringLiteral("sem registros");

    int fim = int(linhas.size());
    if (linhas.last().startsWith(QLatin1String("EAD"))) {
        const QString ead = linhas.last().mid(3);
        bool hex = ead.size() == 256;
        for (QChar c : ead) hex = hex && QStringLiteral("0123456789abcdefABCDEF").contains(c);
        if (!hex) problemas << QStringLiteral("registro EAD sem 256 dígitos hexadecimais");
        --fim;
    }
    if (fim == 0 || !linhas.first().startsWith(QLatin1String("E00"))) problemas << QStringLiteral("o primeiro registro não é o E00");

    QMap<QString, int> contagem;
    int anterior = -1;
    QString serie, mf, modelo, usuario;
    QSet<QString> crzs, coosCupons;
    for (int i = 0; i < fim; ++i) {
        const QString& l = linhas[i];
        const QString onde = QStringLiteral("linha %1 (%2): ").arg(i + 1).arg(l.left(3));
        const QString tipo = l.left(3);
        if (tipo.startsWith(QLatin1String("EAD"))) {
            problemas << onde + QStringLiteral("registro EAD fora do fim");
            continue;
        }
        const auto& campos = Leiaute(tipo);
        if (campos.isEmpty()) {
            problemas << onde + QStringLiteral("tipo de registro desconhecido");
            continue;
        }
        contagem[tipo]++;
        const int ordem = Ordem(tipo);
        if (ordem < anterior) problemas << onde + QStringLiteral("fora da ordem dos tipos");
        anterior = std::max(anterior, ordem);
        if (l.size() != Largura(tipo)) {
            problemas << onde + QStringLiteral("%1 caracteres, o leiaute tem %2").arg(l.size()).arg(Largura(tipo));
            continue;
        }
        const QByteArray bytes = l.toLatin1();
        for (char b : bytes)
            if (!ByteValido(uchar(b))) {
                problemas << onde + QStringLiteral("caractere inválido 0x%1").arg(uchar(b), 2, 16, QLatin1Char('0'));
                break;
            }
        for (int n = 2; n <= campos.size(); ++n) {
            const QString v = Valor(l, n);
            const QString qual = onde + QStringLiteral("campo %1 ").arg(n);
            switch (campos[n - 1].tipo) {
            case T::Numero:
                if (!SoDigitos(v)) problemas << qual + QStringLiteral("não numérico: \"%1\"").arg(v);
                break;
            case T::Data:
                if (!SoDigitos(v) || !QDate::fromString(v, QStringLiteral("yyyyMMdd")).isValid())
                    problemas << qual + QStringLiteral("data inválida: \"%1\"").arg(v);
                break;
            case T::Hora:
                if (!SoDigitos(v) || !QTime::fromString(v, QStringLiteral("HHmmss")).isValid())
                    problemas << qual + QStringLiteral("hora inválida: \"%1\"").arg(v);
                break;
            case T::Texto:
                if (!v.isEmpty() && v.front() == QLatin1Char(' ') && !v.trimmed().isEmpty())
                    problemas << qual + QStringLiteral("texto não alinhado à esquerda: \"%1\"").arg(v);
                break;
            }
        }

        // The printer's identification, the same on every record.
        const QString s = Valor(l, 2), m = Valor(l, 3);
        if (s.trimmed().isEmpty()) problemas << onde + QStringLiteral("número de fabricação vazio");
        if (serie.isNull()) serie = s, mf = m;
        else if (s != serie || m != mf) problemas << onde + QStringLiteral("número de fabricação ou MF diferente do E00");
        if (tipo == "E00") {
            usuario = Valor(l, 4);
            if (Valor(l, 5).trimmed() != QLatin1String("ECF-IF")) problemas << onde + QStringLiteral("tipo do ECF não é ECF-IF");
        } else if (tipo == "E01") {
            modelo = Valor(l, 6);
            if (Valor(l, 4).trimmed() != QLatin1String("ECF-IF")) problemas << onde + QStringLiteral("tipo do ECF não é ECF-IF");
            if (Valor(l, 12) != QLatin1String("APL")) problemas << onde + QStringLiteral("campo 12 não é APL");
            if (Numero(Valor(l, 13)) > Numero(Valor(l, 14))) problemas << onde + QStringLiteral("CRZ inicial acima do final");
            if (Valor(l, 15) > Valor(l, 16)) problemas << onde + QStringLiteral("data inicial após a final");
        } else if (tipo == "E02") {
            if (!modelo.isNull() && Valor(l, 4) != modelo) problemas << onde + QStringLiteral("modelo diferente do E01");
            if (!usuario.isNull() && Valor(l, 13) != usuario) problemas << onde + QStringLiteral("usuário diferente do E00");
        } else {
            if (!modelo.isNull() && Valor(l, 4) != modelo) problemas << onde + QStringLiteral("modelo diferente do E01");
            if (!usuario.isNull() && Valor(l, 5) != usuario) problemas << onde + QStringLiteral("usuário diferente do E00");
        }

        if (tipo == "E12") {
            crzs << Valor(l, 6);
            if (Valor(l, 13) != QLatin1String("S")) problemas << onde + QStringLiteral("campo 13 não é S");
        } else if (tipo == "E13") {
            if (!crzs.contains(Valor(l, 6))) problemas << onde + QStringLiteral("CRZ sem registro E12");
            if (!CodigoTotalizador(Valor(l, 7))) problemas << onde + QStringLiteral("totalizador inválido: \"%1\"").arg(Valor(l, 7));
        } else if (tipo == "E14") {
            coosCupons << Valor(l, 7);
            const qint64 subtotal = Numero(Valor(l, 9)), desconto = Numero(Valor(l, 10)), acrescimo = Numero(Valor(l, 12)),
                         total = Numero(Valor(l, 14));
            if (Valor(l, 11) != QLatin1String("V") || Valor(l, 13) != QLatin1String("V"))
                problemas << onde + QStringLiteral("tipo de desconto ou acréscimo não é V");
            if (Valor(l, 15) != QLatin1String("S") && Valor(l, 15) != QLatin1String("N"))
                problemas << onde + QStringLiteral("indicador de cancelamento não é S nem N");
            if (Valor(l, 17) != QLatin1String("D") && Valor(l, 17) != QLatin1String("A"))
                problemas << onde + QStringLiteral("ordem de desconto e acréscimo não é D nem A");
            if (desconto > 0 && acrescimo > 0) problemas << onde + QStringLiteral("desconto e acréscimo juntos");
            if (subtotal - desconto + acrescimo != total)
                problemas << onde + QStringLiteral("subtotal %1 - desconto %2 + acréscimo %3 não dá o total %4")
                                        .arg(subtotal).arg(desconto).arg(acrescimo).arg(total);
        } else if (tipo == "E15") {
            if (!coosCupons.contains(Valor(l, 6))) problemas << onde + QStringLiteral("item de um COO sem registro E14");
            if (!CodigoTotalizador(Valor(l, 17)) && !Valor(l, 17).trimmed().isEmpty())
                problemas << onde + QStringLiteral("totalizador inválido: \"%1\"").arg(Valor(l, 17));
            if (Valor(l, 18) != QLatin1String("S") && Valor(l, 18) != QLatin1String("N"))
                problemas << onde + QStringLiteral("indicador de cancelamento não é S nem N");
            if (Valor(l, 22) != QLatin1String("A") && Valor(l, 22) != QLatin1String("T"))
                problemas << onde + QStringLiteral("indicador de arredondamento não é A nem T");
            if (Numero(Valor(l, 23)) > 3 || Numero(Valor(l, 24)) > 3)
                problemas << onde + QStringLiteral("casas decimais acima de 3");
        } else if (tipo == "E16") {
            static const QSet<QString> tipos = {"RZ", "LX", "MF", "CC", "CN", "NC", "RG", "RV", "CD", "CP", "ET", "EV"};
            if (!tipos.contains(Valor(l, 11))) problemas << onde + QStringLiteral("denominação inválida: \"%1\"").arg(Valor(l, 11));
        } else if (tipo == "E21") {
            if (!coosCupons.contains(Valor(l, 6))) problemas << onde + QStringLiteral("pagamento de um COO sem registro E14");
            if (Valor(l, 9).trimmed().isEmpty()) problemas << onde + QStringLiteral("meio de pagamento vazio");
            if (Valor(l, 11) != QLatin1String("N") && Valor(l, 11) != QLatin1String("S") && Valor(l, 11) != QLatin1String("P"))
                problemas << onde + QStringLiteral("indicador de estorno inválido");
        }
    }
    for (const char* unico : {"E00", "E01", "E02"})
        if (contagem.value(QLatin1String(unico)) != 1)
            problemas << QStringLiteral("%1 registros %2, o arquivo tem um").arg(contagem.value(QLatin1String(unico))).arg(QLatin1String(unico));
    return problemas;
}

QStringList ConfiraArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("não foi possível abrir %1").arg(caminho)};
    return Confira(f.readAll());
}

}  // namespace verificador_cat52
