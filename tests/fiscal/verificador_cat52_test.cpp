// Our checker of fiscal-memory/MFD files: a hand-made file of one day passes it, and each kind of
// damage a writer could do is reported.
#include "verificador_cat52.h"

#include <gtest/gtest.h>

namespace teste_verificador_cat52 {

// One record from its field values, each padded or checked to its width: texts blank-filled on
// the right, numbers zero-filled on the left.
QString Registro(const QString& tipo, const QStringList& valores) {
    const auto& campos = verificador_cat52::Leiaute(tipo);
    EXPECT_EQ(valores.size() + 1, campos.size()) << tipo.toStdString();
    QString l = tipo;
    for (int i = 0; i < valores.size() && i + 1 < campos.size(); ++i) {
        const auto& c = campos[i + 1];
        l += c.tipo == verificador_cat52::Campo::Texto ? valores[i].leftJustified(c.largura, ' ', true)
                                                       : valores[i].rightJustified(c.largura, '0', true);
    }
    return l;
}

const QString Serie = QStringLiteral("BE091010100011223344");
const QString Modelo = QStringLiteral("MP-2100 TH FI");

QStringList Dia() {
    const QStringList id = {Serie, " ", Modelo, "01"};
    return {
        Registro("E00", {Serie, " ", "01", "ECF-IF", "BEMATECH", Modelo, "0", "0", "11222333000144", "0",
                         "55666777000188", "SOFTWARE DE POSTO LTDA", "PDV", "v6.0.1", "", ""}),
        Registro("E01", {Serie, " ", "ECF-IF", "BEMATECH", Modelo, "01.00.05", "20250110", "103000", "1",
                         "12345678000190", "APL", "37", "37", "20260302", "20260302", "01.00.00", "PC5207 01.00.00"}),
        Registro("E02", {Serie, " ", Modelo, "12345678000190", "123456789", "POSTO EXEMPLO LTDA",
                         "RUA A 10 CENTRO, BELO HORIZONTE/MG CEP 30180001", "20250110", "104500", "1",
                         "1234567", "1"}),
        Registro("E12", id + QStringList{"37", "152", "1", "20260302", "20260302", "233000", "15000", "S"}),
        Registro("E13", id + QStringList{"37", "01T1800", "10000"}),
        Registro("E13", id + QStringList{"37", "F1", "5000"}),
        Registro("E14", id + QStringList{"0", "150", "20260302", "10500", "500", "V", "0", "V", "10000", "N", "0",
                                         "D", "JOAO", "0"}),
        Registro("E14", id + QStringList{"0", "151", "20260302", "5000", "0", "V", "0", "V", "5000", "N", "0",
                                         "A", "", "0"}),
        Registro("E15", id + QStringList{"150", "0", "1", "7891234567895", "OLEO 1L", "2000", "Un", "5250", "0",
                                         "0", "10500", "01T1800", "N", "0", "0", "0", "A", "3", "3"}),
        Registro("E15", id + QStringList{"151", "0", "1", "1", "GASOLINA COMUM", "1587", "L", "3149", "0", "0",
                                         "5000", "F1", "N", "0", "0", "0", "A", "3", "3"}),
        Registro("E16", id + QStringList{"152", "0", "0", "0", "37", "RZ", "20260302", "233000"}),
        Registro("E21", id + QStringList{"150", "0", "0", "Dinheiro", "10000", "N", "0"}),
        Registro("E21", id + QStringList{"151", "0", "0", "Dinheiro", "5000", "N", "0"}),
        QStringLiteral("EAD") + QString(256, QLatin1Char('a')),
    };
}

QByteArray Arquivo(const QStringList& linhas) { return linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"; }

TEST(VerificadorCat52, LarguraDeCadaRegistroComoNoLeiaute) {
    const QMap<QString, int> larguras = {{"E00", 297}, {"E01", 166}, {"E02", 272}, {"E12", 101}, {"E13", 72},
                                         {"E14", 191}, {"E15", 267}, {"E16", 90},  {"E21", 106}};
    for (auto it = larguras.begin(); it != larguras.end(); ++it)
        EXPECT_EQ(it.value(), verificador_cat52::Largura(it.key())) << it.key().toStdString();
}

TEST(VerificadorCat52, UmDiaBemFeitoPassa) {
    const QStringList problemas = verificador_cat52::Confira(Arquivo(Dia()));
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
    EXPECT_EQ(2, verificador_cat52::ContePorTipo(Arquivo(Dia())).value("E15"));
    EXPECT_EQ(QStringLiteral("000150"), verificador_cat52::Valor(Dia()[6], 7));
}

TEST(VerificadorCat52, CadaDefeitoEApontado) {
    struct Caso {
        const char* defeito;
        std::function<void(QStringList&)> estrague;
    };
    const Caso casos[] = {
        {"registro curto", [](QStringList& l) { l[6].chop(1); }},
        {"tipo desconhecido", [](QStringList& l) { l[6].replace(0, 3, "E99"); }},
        {"fora de ordem", [](QStringList& l) { l.swapItemsAt(8, 11); }},
        {"campo numérico com letra", [](QStringList& l) { l[4].replace(3 + 43 + 6 + 7, 1, "X"); }},
        {"data inválida", [](QStringList& l) { l[3].replace(3 + 43 + 18, 8, "20260231"); }},
        {"hora inválida", [](QStringList& l) { l[3].replace(3 + 43 + 34, 6, "246000"); }},
        {"série diferente", [](QStringList& l) { l[5].replace(3, 1, "X"); }},
        {"subtotal que não fecha", [](QStringList& l) { l[6].replace(3 + 43 + 20, 14, "00000000010400"); }},
        {"item sem cupom", [](QStringList& l) { l[8].replace(3 + 43, 6, "000999"); }},
        {"pagamento sem cupom", [](QStringList& l) { l[11].replace(3 + 43, 6, "000999"); }},
        {"E13 sem E12", [](QStringList& l) { l[4].replace(3 + 43, 6, "000038"); }},
        {"totalizador inválido", [](QStringList& l) { l[4].replace(3 + 43 + 6, 7, "XX     "); }},
        {"cancelamento não S/N", [](QStringList& l) { l[6].replace(3 + 43 + 6 + 6 + 8 + 14 + 13 + 1 + 13 + 1 + 14, 1, "X"); }},
        {"E01 repetido", [](QStringList& l) { l.insert(2, l[1]); }},
        {"EAD truncado", [](QStringList& l) { l.last().chop(2); }},
        {"EAD no meio", [](QStringList& l) { l.insert(5, l.last()); }},
        {"texto com acento UTF-8", [](QStringList& l) { l[8].replace(3 + 43 + 6 + 6 + 3 + 14, 1, QString::fromLatin1("\xC3\xA3")); }},
    };
    for (const Caso& c : casos) {
        QStringList l = Dia();
        c.estrague(l);
        EXPECT_FALSE(verificador_cat52::Confira(Arquivo(l)).isEmpty()) << c.defeito;
    }
    QByteArray semCR = Arquivo(Dia());
    semCR.replace("\r\n", "\n");
    EXPECT_FALSE(verificador_cat52::Confira(semCR).isEmpty()) << "linhas sem CR";
}

}  // namespace teste_verificador_cat52
