#include "common/campos.h"
#include "common/valores.h"
#include "customers/historico/historico_consumo.h"

#include <gtest/gtest.h>

namespace {

// A history line: coupon, date, odometer and volume; the other fields as the identification
// fills them.
QString linha(int cupom, const char* data, int odometro, const char* volume) {
    QString t;
    for (const QString& f : {QString::number(cupom), QString::number(cupom), QString::fromLatin1(data),
                             QStringLiteral("10:00"), QStringLiteral("100,00"), QStringLiteral("ANA"),
                             QString::number(odometro), QString(), QString::fromLatin1(volume)})
        t += DelimitadorCampos + f + DelimitadorCampos;
    return t;
}

TEST(HistoricoConsumo, EachRowGetsItsAverageOverTheOlderFuelings) {
    const QStringList historico = {
        linha(30, "14/03/2024", 10500, "40,000"),  // newest
        linha(29, "10/03/2024", 0, "10,000"),      // no odometer: its volume counts
        linha(28, "08/03/2024", 10000, "30,000"),
        linha(27, "01/03/2024", 10200, "20,000"),  // a higher odometer than the next newer row
        linha(26, "20/02/2024", 9800, "25,000"),
    };
    const auto r = CarregueHistoricoPlaca(historico);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].data, "14/03/24 (QUI)");
    EXPECT_EQ(r[0].cupom, "000030");
    EXPECT_EQ(r[0].km, "10.500");
    EXPECT_EQ(r[1].km, "-");
    // 500 km over 40 + 10 litres.
    EXPECT_EQ(r[0].media, "10,0");
    EXPECT_EQ(r[1].media, "-");
    // The next older row has a higher odometer.
    EXPECT_EQ(r[2].media, "-");
    // 400 km over 20 litres.
    EXPECT_EQ(r[3].media, "20,0");
    EXPECT_EQ(r[4].media, "-");  // the last row
}

TEST(HistoricoConsumo, AveragesPrintedOnTheCoupon) {
    const struct {
        const char* caso;
        QStringList historico;
        int odometro;
        const char* volume;
        int colunas;
        bool resultado;
        const char* texto;
    } casos[] = {
        {"sem historico", {}, 1000, "10,000", 48, false, ""},
        {"atual e anterior", {linha(2, "10/03/2024", 10000, "50,000"), linha(1, "01/03/2024", 9500, "40,000")}, 10400,
         "40,000", 48, true, "MEDIA ANTERIOR 10,0KM/L. MEDIA ATUAL 10,0KM/L."},
        {"linha de 40", {linha(2, "10/03/2024", 10000, "50,000"), linha(1, "01/03/2024", 9500, "40,000")}, 10400,
         "40,000", 40, true, "MEDIA ANTERIOR 10,0KM/L. ATUAL 10,0KM/L."},
        {"anterior acima de 100", {linha(2, "10/03/2024", 10000, "5,000"), linha(1, "01/03/2024", 9000, "40,000")},
         10400, "40,000", 48, true, "MEDIA ATUAL 10,0 KM/L."},
        {"atual de 120", {linha(1, "10/03/2024", 10000, "5,000")}, 11200, "10,000", 48, false, ""},
        {"sem odometro", {linha(1, "10/03/2024", 10000, "5,000")}, 0, "10,000", 48, false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QString texto;
        EXPECT_EQ(CalculeMediaKmPorLitroHistorico(c.historico, c.odometro, TextoToValor3Dec(c.volume), c.colunas, texto),
                  c.resultado);
        if (c.resultado) {
            EXPECT_EQ(texto, QString::fromLatin1(c.texto).leftJustified(c.colunas, ' ', true));
        }
    }
}

}  // namespace
