#pragma once
// A checker of EFD ICMS/IPI files of our own, written from the published layout (Ato COTEPE/ICMS
// 09/08 and its practical guide), not from the writer: every line "|REG|...|" with the number of
// fields of its register, the blocks in order (0, C, D, E, G, H, 1, 9), each opened by XX01 with
// the right indicator and closed by XX90 counting its lines, each child under a parent the layout
// allows, and block 9 counting every register (9900), its own lines (9990) and the file (9999);
// the fuel movement and the printers' analytic tax add up.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace verificador_efd {

// Fields of each register, REG included, in the layout's versions 004 to 008.
inline int campos(const QString& reg) {
    static const QHash<QString, int> t = {
        {"0000", 15}, {"0001", 2},  {"0005", 10}, {"0100", 14}, {"0150", 13}, {"0190", 3},  {"0200", 12}, {"0990", 2},
        {"C001", 2},  {"C100", 29}, {"C190", 12}, {"C300", 11}, {"C310", 2},  {"C320", 9},  {"C321", 10}, {"C350", 12},
        {"C370", 7},  {"C390", 9},  {"C400", 5},  {"C405", 7},  {"C420", 5},  {"C425", 7},  {"C460", 10}, {"C470", 11},
        {"C490", 8},  {"C990", 2},  {"D001", 2},  {"D990", 2},  {"E001", 2},  {"E100", 3},  {"E110", 15}, {"E116", 10},
        {"E990", 2},  {"G001", 2},  {"G990", 2},  {"H001", 2},  {"H005", 3},  {"H010", 10}, {"H990", 2},  {"1001", 2},
        {"1010", 10}, {"1300", 11}, {"1310", 10}, {"1320", 11}, {"1990", 2},  {"9001", 2},  {"9900", 3},  {"9990", 2},
        {"9999", 2},
    };
    return t.value(reg, -1);
}

// The registers that may come right before each one (its parent or an earlier sibling's line).
inline QSet<QString> anteriores(const QString& reg) {
    static const QHash<QString, QSet<QString>> t = {
        {"0001", {"0000"}},
        {"0005", {"0001"}},
        {"0100", {"0005"}},
        {"0150", {"0100", "0150"}},
        {"0190", {"0100", "0150", "0190"}},
        {"0200", {"0190", "0200"}},
        {"C100", {"C001", "C100", "C190"}},
        {"C190", {"C100", "C190"}},
        {"C300", {"C001", "C100", "C190", "C300", "C310", "C320", "C321"}},
        {"C310", {"C300", "C310"}},
        {"C320", {"C300", "C310", "C320", "C321"}},
        {"C321", {"C320", "C321"}},
        {"C350", {"C001", "C100", "C190", "C350", "C370", "C390"}},
        {"C370", {"C350", "C370"}},
        {"C390", {"C350", "C370", "C390"}},
        {"C400", {"C001", "C100", "C190", "C300", "C310", "C320", "C321", "C350", "C370", "C390", "C405", "C420", "C425",
                  "C460", "C470", "C490"}},
        {"C405", {"C400", "C405", "C420", "C425", "C460", "C470", "C490"}},
        {"C420", {"C405", "C420", "C425"}},
        {"C425", {"C420", "C425"}},
        {"C460", {"C405", "C420", "C425", "C460", "C470"}},
        {"C470", {"C460", "C470"}},
        {"C490", {"C405", "C420", "C425", "C460", "C470", "C490"}},
        {"E100", {"E001"}},
        {"E110", {"E100"}},
        {"E116", {"E110", "E116"}},
        {"H005", {"H001"}},
        {"H010", {"H005", "H010"}},
        {"1010", {"1001"}},
        {"1300", {"1010", "1300", "1310", "1320"}},
        {"1310", {"1300", "1310", "1320"}},
        {"1320", {"1310", "1320"}},
        {"9900", {"9001", "9900"}},
        {"9990", {"9900"}},
        {"9999", {"9990"}},
    };
    return t.value(reg);
}

// A decimal field ("1020,000", "30,99") in units of its last decimal place scaled to `casas`
// decimals; false when it is not a plain decimal number.
inline bool Decimal(const QString& texto, int casas, qint64& valor) {
    const QStringList partes = texto.split(u',');
    if (texto.isEmpty() || partes.size() > 2 || partes.value(1).size() > casas) return false;
    bool ok = false;
    const bool negativo = texto.startsWith(u'-');
    qint64 v = partes[0].toLongLong(&ok);
    if (!ok) return false;
    v = (negativo ? -v : v);
    const QString fracao = partes.value(1).leftJustified(casas, u'0');
    for (QChar c : fracao) {
        if (!c.isDigit()) return false;
        v = v * 10 + c.digitValue();
    }
    valor = negativo ? -v : v;
    return true;
}

// What the lines must add up to:
// - 1320: VAL_FECHA − VAL_ABERT − VOL_AFERI = VOL_VENDAS; a tank's 1310 moves out what its
//   nozzles sold (the 1320 lines without an intervention) and a fuel's 1300 what its tanks did;
// - C490: VL_ICMS is VL_BC_ICMS × ALIQ_ICMS ÷ 100 with the decimals past the second cut (the
//   items' tax kept to four decimals, summed and cut once).
inline QStringList ConfiraValores(const QStringList& linhas) {
    QStringList p;
    const auto campo = [](const QStringList& f, int i, int casas, qint64& v) { return Decimal(f.value(i), casas, v); };
    qint64 saidas1300 = 0, tanques1300 = 0, saidas1310 = 0, bicos1310 = 0;
    QString linha1300, linha1310;
    const auto feche1310 = [&] {
        if (!linha1310.isEmpty() && bicos1310 != saidas1310) p << linha1310 + ": os bicos do tanque somam outro volume";
        linha1310.clear();
    };
    const auto feche1300 = [&] {
        feche1310();
        if (!linha1300.isEmpty() && tanques1300 != saidas1300) p << linha1300 + ": os tanques somam outro volume";
        linha1300.clear();
    };
    for (const QString& l : linhas) {
        const QStringList f = l.mid(1, l.size() - 2).split(u'|');
        const QString reg = f.value(0);
        if (reg == QLatin1String("1300")) {
            feche1300();
            linha1300 = l;
            tanques1300 = 0;
            if (!campo(f, 6, 3, saidas1300)) p << l + ": VOL_SAIDAS";
        } else if (reg == QLatin1String("1310")) {
            feche1310();
            linha1310 = l;
            bicos1310 = 0;
            qint64 v = 0;
            if (!campo(f, 5, 3, saidas1310)) p << l + ": VOL_SAIDAS";
            if (campo(f, 5, 3, v)) tanques1300 += v;
        } else if (reg == QLatin1String("1320")) {
            qint64 fecha = 0, abertura = 0, afericao = 0, vendas = 0;
            if (!campo(f, 7, 3, fecha) || !campo(f, 8, 3, abertura) || !campo(f, 9, 3, afericao) || !campo(f, 10, 3, vendas))
                p << l + ": volumes ilegíveis";
            else if (fecha - abertura - afericao != vendas)
                p << l + ": VAL_FECHA - VAL_ABERT - VOL_AFERI difere de VOL_VENDAS";
            if (f.value(2).isEmpty()) bicos1310 += vendas;
        } else {
            if (!reg.startsWith(u'1')) feche1300();
            if (reg == QLatin1String("C490")) {
                qint64 aliquota = 0, base = 0, icms = 0;
                if (!campo(f, 3, 2, aliquota) || !campo(f, 5, 2, base) || !campo(f, 6, 2, icms))
                    p << l + ": valores ilegíveis";
                else if (base * aliquota / 10000 != icms)
                    p << l + QStringLiteral(": VL_ICMS, o leiaute pede %1 centavos").arg(base * aliquota / 10000);
            }
        }
    }
    feche1300();
    return p;
}

inline QStringList Confira(const QStringList& linhas) {
    QStringList p;
    if (linhas.isEmpty()) return {"arquivo vazio"};
    static const QString blocos = QStringLiteral("0CDEGH19");
    int bloco = -1, inicioBloco = 0;
    QString anterior;
    QHash<QString, int> contagem;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        const QString onde = QStringLiteral("linha %1 %2: ").arg(i + 1).arg(l);
        if (!l.startsWith(u'|') || !l.endsWith(u'|')) {
            p << onde + "sem delimitadores";
            continue;
        }
        const QStringList f = l.mid(1, l.size() - 2).split(u'|');
        const QString reg = f.value(0);
        ++contagem[reg];
        if (campos(reg) < 0) p << onde + "registro desconhecido";
        else if (f.size() != campos(reg)) p << onde + QStringLiteral("%1 campos, o leiaute pede %2").arg(f.size()).arg(campos(reg));
        const int b = int(blocos.indexOf(reg.at(0)));
        if (reg == QLatin1String("0001")) {
            if (bloco != 0) p << onde + "0001 fora do bloco 0";
            if (f.value(1) != QLatin1String("0")) p << onde + "indicador de movimento";
        } else if (reg.mid(1) == QLatin1String("001")) {
            if (b <= bloco) p << onde + "bloco fora de ordem";
            bloco = b;
            inicioBloco = i;
            // The opener says whether the block holds data: its next line is the closer or not.
            const bool vazio = i + 1 < linhas.size() && linhas[i + 1].mid(2, 3) == QLatin1String("990");
            if (f.value(1) != (vazio ? QLatin1String("1") : QLatin1String("0"))) p << onde + "indicador de movimento";
        } else if (reg == QLatin1String("0000")) {
            if (i != 0) p << onde + "0000 fora do início";
            bloco = 0;
            inicioBloco = 0;
        } else {
            if (b != bloco) p << onde + "registro fora do seu bloco";
            if (reg.mid(1) == QLatin1String("990")) {
                // Block 9's count takes in the 9999 that closes the file after it.
                const int n = (reg == QLatin1String("9990") ? int(linhas.size()) - 1 : i) - inicioBloco + 1;
                if (f.value(1).toInt() != n)
                    p << onde + QStringLiteral("fecha o bloco com %1 linhas, o bloco tem %2").arg(f.value(1)).arg(n);
            } else if (reg != QLatin1String("9999")) {
                const QSet<QString> pode = anteriores(reg);
                if (!pode.isEmpty() && !pode.contains(anterior)) p << onde + "depois de " + anterior;
            }
        }
        anterior = reg;
    }
    if (!linhas.first().startsWith(QLatin1String("|0000|"))) p << "o arquivo não começa por 0000";
    const QStringList ultima = linhas.last().mid(1, linhas.last().size() - 2).split(u'|');
    if (ultima.value(0) != QLatin1String("9999") || ultima.value(1).toInt() != linhas.size())
        p << QStringLiteral("9999 com %1, o arquivo tem %2 linhas").arg(ultima.value(1)).arg(linhas.size());
    // 9900: one per register, each with its count.
    QHash<QString, int> declarados;
    for (const QString& l : linhas)
        if (l.startsWith(QLatin1String("|9900|"))) {
            const QStringList f = l.mid(1, l.size() - 2).split(u'|');
            if (declarados.contains(f.value(1))) p << "9900 repetido para " + f.value(1);
            declarados[f.value(1)] = f.value(2).toInt();
        }
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
        if (declarados.value(it.key(), -1) != it.value())
            p << QStringLiteral("9900 de %1: declarado %2, arquivo com %3").arg(it.key()).arg(declarados.value(it.key(), -1)).arg(it.value());
    for (auto it = declarados.cbegin(); it != declarados.cend(); ++it)
        if (!contagem.contains(it.key())) p << "9900 de registro ausente " + it.key();
    p += ConfiraValores(linhas);
    return p;
}

// Every item, unit and participant named in the blocks has its 0200, 0190 and 0150.
inline QStringList ConfiraReferencias(const QStringList& linhas) {
    QSet<QString> itens, unidades, participantes;
    for (const QString& l : linhas) {
        const QStringList f = l.mid(1, l.size() - 2).split(u'|');
        if (f.value(0) == QLatin1String("0200")) itens << f.value(1);
        if (f.value(0) == QLatin1String("0190")) unidades << f.value(1);
        if (f.value(0) == QLatin1String("0150")) participantes << f.value(1);
    }
    // No 0220 is written: every block names an item in the unit of its 0200.
    QHash<QString, QString> unidadeItem;
    for (const QString& l : linhas) {
        const QStringList f = l.mid(1, l.size() - 2).split(u'|');
        if (f.value(0) == QLatin1String("0200")) unidadeItem[f.value(1)] = f.value(5);
    }
    QStringList p;
    // Register, field of the item, field of the unit (-1 none).
    const struct {
        const char* reg;
        int item, unidade;
    } usos[] = {{"C321", 1, 3}, {"C370", 2, 4}, {"C425", 1, 3}, {"C470", 1, 4}, {"H010", 1, 2}, {"1300", 1, -1}, {"0200", -1, 5}};
    for (const QString& l : linhas) {
        const QStringList f = l.mid(1, l.size() - 2).split(u'|');
        for (const auto& u : usos) {
            if (f.value(0) != QLatin1String(u.reg)) continue;
            if (u.item >= 0 && !itens.contains(f.value(u.item))) p << "item sem 0200: " + l;
            if (u.unidade >= 0 && !unidades.contains(f.value(u.unidade))) p << "unidade sem 0190: " + l;
            if (u.item >= 0 && u.unidade >= 0 && itens.contains(f.value(u.item)) &&
                unidadeItem.value(f.value(u.item)) != f.value(u.unidade))
                p << "unidade diferente da do 0200 (sem 0220): " + l;
        }
        if (f.value(0) == QLatin1String("C100") && !f.value(3).isEmpty() && !participantes.contains(f.value(3)))
            p << "participante sem 0150: " + l;
    }
    return p;
}

}  // namespace verificador_efd
