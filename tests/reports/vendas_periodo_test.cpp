// The period sales collection: its fields, and the coupon's discount or surcharge shared out over
// the items in whole cents that add up to it, over a table of cases.
#include "reports/cupons_fixture.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/valores.h"
#include "reports/formatos.h"
#include "reports/vendas_periodo.h"
#include "support/impressao.h"

namespace {

class VendasPeriodoTest : public CuponsFixture {};

QList<QStringList> linhasDoCupom(const QStringList& lista, int32_t chave) {
    QList<QStringList> r;
    for (const QString& l : lista) {
        QStringList f;
        SepareCampos(SeparadorCampos, l, f);
        if (f.value(0).toInt() == chave) r << f;
    }
    return r;
}

TEST_F(VendasPeriodoTest, ParcelasSomamODescontoOuAcrescimoAoCentavo) {
    const QString d = QStringLiteral("18/03/2026");
    const struct {
        CupomTeste cupom;
        QStringList parcelas;  // field 24 of each item, in item order
    } casos[] = {
        // 7,2207 % of each total leaves a cent over: the smallest total takes it.
        {{1, d, 1, {{0, "A", "1", "15,98"}, {0, "B", "1", "4,50"}, {0, "C", "1", "118,01"}}, "-10"},
         {"-1,15", "-0,33", "-8,52"}},
        // A surcharge; the cancelled item keeps its total and takes no share.
        {{2, d, 2, {{0, "A", "1", "7,19"}, {0, "B", "1", "30"}, {0, "C", "3", "2,50", nullptr, "18", true}}, "1,50"},
         {"0,29", "1,21", "0,00"}},
        // Three thirds of five cents: one cent back to the first of the equal totals.
        {{3, d, 3, {{0, "A", "1", "1"}, {0, "B", "1", "1"}, {0, "C", "1", "1"}}, "-0,05"}, {"-0,01", "-0,02", "-0,02"}},
        {{4, d, 4, {{2, "A", "1", "45"}, {0, "B", "1", "32,90"}}, "-7,79"}, {"-4,50", "-3,29"}},
        {{5, d, 5, {{0, "A", "2", "3,33"}, {0, "B", "1", "0,01"}}}, {"0,00", "0,00"}},
        // Nothing to share it with: every item cancelled.
        {{6, d, 6, {{0, "A", "1", "5", nullptr, "18", true}}, "-1", false, 1, false, 1, 0, 0, {}, 0, "-1"}, {"0,00"}},
        // Without a gross there is no percentage: every cent is corrected, pass after pass.
        {{7, d, 7, {{0, "A", "1", "0"}, {0, "B", "1", "0"}}, "-0,03"}, {"-0,02", "-0,01"}},
    };
    QList<CupomTeste> cupons;
    for (const auto& c : casos) cupons << c.cupom;
    graveCupons(cupons);
    QStringList lista;
    ReturnVendasPeriodo(lista, DataToDiaSerial(d), DataToDiaSerial(d), 0, 0, 0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cupom.chave);
        const QList<QStringList> linhas = linhasDoCupom(lista, c.cupom.chave);
        ASSERT_EQ(linhas.size(), c.parcelas.size());
        Valor soma;
        bool algumValido = false;
        for (int i = 0; i < linhas.size(); ++i) {
            const QStringList& f = linhas[i];
            ASSERT_EQ(f.size(), 25);
            EXPECT_EQ(f[CampoColeta::NumeroItem].toInt(), i + 1);
            EXPECT_EQ(f[CampoColeta::Parcela], c.parcelas[i]);
            EXPECT_EQ(TextoToValor(f[CampoColeta::Liquido]), TextoToValor(f[CampoColeta::Total]) + TextoToValor(f[CampoColeta::Parcela]));
            if (f[CampoColeta::ItemCancelado] == QLatin1String("F")) {
                soma += TextoToValor(f[CampoColeta::Parcela]);
                algumValido = true;
            }
        }
        if (algumValido) EXPECT_EQ(soma, V(c.cupom.descAcres));
    }
}

TEST_F(VendasPeriodoTest, CamposDaLinhaEFiltros) {
    graveCuponsPadrao();
    QStringList lista;
    ReturnVendasPeriodo(lista, DataToDiaSerial(QStringLiteral("18/03/2026")), DataToDiaSerial(QStringLiteral("19/03/2026")), 0,
                        0, 1);
    // The denied document and the other ECF's coupon are left out; cancelled coupons and items
    // and the item of kind 4 are in.
    QList<int32_t> chaves;
    for (const QString& l : lista) {
        const int32_t chave = ReturnCampo(0, SeparadorCampos, l).toInt();
        if (!chaves.contains(chave)) chaves << chave;
    }
    EXPECT_EQ(chaves, (QList<int32_t>{101, 102, 103, 104, 107}));
    EXPECT_EQ(lista.size(), 12);
    const QList<QStringList> cupom = linhasDoCupom(lista, 101);
    ASSERT_EQ(cupom.size(), 3);
    const QStringList esperado = {"101", "500", "1", "F", "138,49", "10,00", "7,22", "0,00", "0,00", "3", "F", "0", "0",
                                  "1", "21", "0", "20,005", "25,00", "F", "0,000", "0,000", "5,899", "118,01", "109,49",
                                  "-8,52"};
    EXPECT_EQ(cupom[2], esperado);
    // A coupon range narrows the collection, the period bounds it by the index.
    ReturnVendasPeriodo(lista, DataToDiaSerial(QStringLiteral("18/03/2026")), DataToDiaSerial(QStringLiteral("18/03/2026")),
                        501, 502, 0);
    chaves.clear();
    for (const QString& l : lista) {
        const int32_t chave = ReturnCampo(0, SeparadorCampos, l).toInt();
        if (!chaves.contains(chave)) chaves << chave;
    }
    EXPECT_EQ(chaves, (QList<int32_t>{102, 103}));
}

}  // namespace
