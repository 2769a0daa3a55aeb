// What the program gives the Z totalizer history: the first coupon of the movement days after a
// day, and the litres the stored coupons and the calibrations moved the nozzles by since a coupon;
// the station's sources fill every one the history rebuild reads.
#include "support/estacao_temporaria.h"

#include "common/estado.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "coupon/estado_cupom.h"
#include "data/records/layouts_afericao.h"
#include "data/records/layouts_cupom.h"
#include "data/records/registros_ordenados.h"
#include "printers/estado_impressora_fiscal.h"
#include "pumps/encerrantes_reducao_z.h"
#include "registry/nozzles/encerrantes_z.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t Dia = 45000;

Valor litros(const char* texto) { return TextoToValor3Dec(QString::fromLatin1(texto)); }

class FontesEncerrantesZTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Coupon key, movement day, cancelled; then its items: nozzle, litres, fuel, cancelled.
        struct Item {
            int32_t bico;
            const char* litros;
            bool combustivel, cancelado;
        };
        const struct {
            int32_t chave, dia;
            bool cancelado;
            std::vector<Item> itens;
        } cupons[] = {
            {10, Dia, false, {{1, "50,000", true, false}}},             // the day itself
            {11, Dia + 1, true, {{1, "100,000", true, false}}},         // cancelled
            {12, Dia + 1, false, {{1, "10,000", true, false}, {1, "5,000", true, true}, {2, "1,000", false, false}}},
            {13, Dia + 2, false, {{2, "20,500", true, false}}},
        };
        for (const auto& c : cupons) {
            RegCupom cabecalho;
            cabecalho.grave<"INDEXFIELD">(c.chave);
            cabecalho.grave<"CANCELADO">(c.cancelado);
            ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDAT(), cabecalho, true), ResultadoGravacao::Ok);
            RegCupomDTM data;
            data.grave<"DATA_MOVIMENTO">(c.dia);
            data.grave<"INDEXFIELD">(c.chave);
            ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDTM(), data, true), ResultadoGravacao::Ok);
            uint16_t numero = 0;
            for (const Item& i : c.itens) {
                RegCupomProduto item;
                item.grave<"INDEXFIELD_CUPOM_MAIN">(c.chave);
                item.grave<"NUMERO_ITEM">(++numero);
                item.grave<"BICO_COD">(i.bico);
                item.grave<"TIPOITEM">(uint16_t(i.combustivel ? 1 : 0));
                item.grave<"QUANTIDADE">(litros(i.litros));
                item.grave<"CANCELADO">(i.cancelado);
                ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomProdutosDAT(), item, true), ResultadoGravacao::Ok);
            }
        }
        // Calibrations: the coupon counter at their registration, nozzle, litres.
        const struct {
            int32_t cupom, bico;
            const char* litros;
        } afericoes[] = {{11, 2, "3,000"}, {5, 1, "7,000"}};
        for (const auto& a : afericoes) {
            RegAfericao r;
            r.grave<"COD_CAIXA">(1);
            r.grave<"CUPOM">(a.cupom);
            r.grave<"BICO">(a.bico);
            r.grave<"VOLUME">(litros(a.litros));
            ASSERT_EQ(GraveRegistroOrdenado(frmMain().PastaPDV + "AFERICAO.DAT", r, true), ResultadoGravacao::Ok);
        }
    }
    void TearDown() override {
        estadoImpressoraFiscal().DataMovimentoECF = 0;
        estadoImpressoraFiscal().DataMovimentoECFValida = false;
    }

    EstacaoTemporaria estacao;
};

TEST_F(FontesEncerrantesZTest, TheFirstCouponAfterADayIsTheLowestNotCancelledOfTheDaysAfterIt) {
    const struct {
        int32_t depois, ate, esperado;
    } casos[] = {
        {Dia, Dia + 1, 12},      // 11 is cancelled, 10 is the day itself
        {Dia, Dia + 2, 12},
        {Dia + 1, Dia + 2, 13},
        {Dia + 2, Dia + 5, -1},  // nothing after
        {Dia - 1, Dia, 10},
    };
    for (const auto& c : casos) EXPECT_EQ(PrimeiroCupomAposDia(c.depois, c.ate), c.esperado) << c.depois << ".." << c.ate;
}

TEST_F(FontesEncerrantesZTest, TheLitresSinceACouponAreItsFuelItemsAndTheCalibrationsSince) {
    // Coupon 12's fuel (its cancelled item and its shop item left out), 13's, and the calibration
    // registered when the counter stood at 11.
    const std::map<int32_t, Valor> esperado{{1, litros("10,000")}, {2, litros("23,500")}};
    EXPECT_EQ(VolumeVendidoDesde(12), esperado);
    EXPECT_EQ(VolumeVendidoDesde(14), (std::map<int32_t, Valor>{})) << "no coupon and no calibration since";
    EXPECT_TRUE(VolumeVendidoDesde(0).empty());
}

TEST_F(FontesEncerrantesZTest, TheStationGivesTheHistoryEverySource) {
    const FontesEncerrantesZ f = FontesEncerrantesZDaEstacao();
    ASSERT_TRUE(f.ultimoCupom && f.encerranteLinha && f.automacaoAtiva);
    ASSERT_TRUE(f.primeiroCupomApos);
    ASSERT_TRUE(f.volumeDesde);
    ASSERT_TRUE(f.diaMovimento);
    EXPECT_EQ(f.primeiroCupomApos(Dia, Dia + 1), 12);
    EXPECT_EQ(f.volumeDesde(13), (std::map<int32_t, Valor>{{2, litros("20,500")}}));
    estadoImpressoraFiscal().DataMovimentoECF = Dia + 3;
    estadoImpressoraFiscal().DataMovimentoECFValida = true;
    EXPECT_EQ(f.diaMovimento(), Dia + 3) << "the printer's movement day";
}

}  // namespace
