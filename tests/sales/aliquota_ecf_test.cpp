// The tax code an item is sold with, per printer model: substitution, exempt and non-taxed
// totalizers, and a taxed rate by the printer's index or by value.
#include "sales/aliquota_ecf.h"

#include "common/valores.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    int modelo;
    bool servico, substituicao;
    int aliquota;
    const char* codigo;
};

FontesAliquotaECF fontes() {
    FontesAliquotaECF f;
    // The printer knows 18,00 (ICMS) at index 1 and 5,00 (ISS) at index 3.
    f.indiceImpressora = [](const QString& a, bool iss) {
        if (a == "18,00" && !iss) return QStringLiteral("1");
        if (a == "5,00" && iss) return QStringLiteral("3");
        return QStringLiteral("0");
    };
    f.indiceTabela = [](Valor a, bool icms) { return a == Valor::deInteiro(18) && icms ? 1 : 0; };
    // Models 25, 27 and 28 sell with the code the printer's table gives the rate.
    f.codigoTabela = [](Valor a, bool icms) { return a == Valor::deInteiro(18) && icms ? QStringLiteral("T1") : QString(); };
    return f;
}

}  // namespace

TEST(AliquotaECF, CodesByModel) {
    const Caso casos[] = {
        {11, false, true, 18, "FF"},   {11, false, false, 18, "01"}, {11, true, false, 5, "03"},
        {11, false, false, 12, "00"},  {11, false, false, 998, "NN"}, {11, false, false, 999, "II"},
        {11, false, true, 999, "II"},  {1, false, true, 25, "FF"},   {12, false, true, 18, "16"},
        {12, false, false, 998, "18"}, {12, false, false, 999, "17"}, {27, false, true, 18, "-2"},
        {27, false, false, 999, "-3"}, {25, false, false, 998, "n"},  {2, false, true, 18, "F  "},
        {5, false, false, 999, "0"},   {9, false, false, 999, "I"},   {3, false, true, 18, "14"},
        {3, false, false, 998, "16"},  {7, false, false, 18, "1"},    {10, false, false, 999, "12"},
        {8, false, false, 18, "18,00"}, {16, true, false, 5, "ISS"},  {15, false, true, 18, "FF"},
        {25, false, false, 18, "T1"},  {25, false, false, 12, ""},   {25, false, true, 18, "f"},
    };
    for (const Caso& c : casos) {
        ItemAliquotaECF item;
        item.servico = c.servico;
        item.substituicao = c.substituicao;
        item.aliquota = Valor::deInteiro(c.aliquota);
        EXPECT_EQ(AliquotaECF(c.modelo, item, fontes()), QString::fromLatin1(c.codigo))
            << "model " << c.modelo << " rate " << c.aliquota << (c.servico ? " service" : "")
            << (c.substituicao ? " ST" : "");
    }
}

TEST(AliquotaECF, ByValueAndTheServiceRateOfModel16) {
    FontesAliquotaECF f = fontes();
    f.aliquotaPorValor = true;
    f.servicoModelo16ComTaxa = true;
    ItemAliquotaECF item;
    item.aliquota = Valor::deInteiro(12);
    EXPECT_EQ(AliquotaECF(11, item, f), "12,00");
    item.servico = true;
    item.aliquota = Valor::deInteiro(5);
    EXPECT_EQ(AliquotaECF(16, item, f), "S0500");
}
