// The last withdrawal and collection numbers the back office registered raise the till's
// numbering, never lower it, so a number the back office already holds is not given again.
#include "caixa_fixture.h"

#include "cash/movimentos/sangrias.h"

namespace {

class GeradoresSangriaTest : public CaixaTest {};

TEST_F(GeradoresSangriaTest, TheBackOfficeNumbersRaiseTheGeneratorsOnly) {
    estacao.escreva("DATA/PEMUGAS.ID", "7\r\n");
    const auto atual = [this](const char* gerador) {
        return valor(QStringLiteral("select GEN_ID(%1, 0) from RDB$DATABASE").arg(QLatin1String(gerador))).toLongLong();
    };
    const struct {
        int64_t sangria, coleta;
        int64_t esperadaSangria, esperadaColeta;
    } casos[] = {
        {0, 0, 0, 0},        // absent numbers change nothing
        {500, 40, 500, 40},  // raised to the back office's numbers
        {100, 10, 500, 40},  // never lowered
        {501, 0, 501, 40},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.sangria) + "/" + std::to_string(c.coleta));
        AjusteGeradoresSangria(c.sangria, c.coleta);
        EXPECT_EQ(atual("SANGRIA_MAIN_G1"), c.esperadaSangria);
        EXPECT_EQ(atual("COLETA_SANGRIA_MAIN_G1"), c.esperadaColeta);
    }
    // The next withdrawal follows the back office's last one.
    EXPECT_EQ(NovoNumeroSangria(), 7 * 1000000 + 502);
}

}  // namespace
