#include "fiscal_teste.h"

#include "fiscal/demo_fiscal.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "fiscal/zreduction/processamento_automatico.h"
#include "fiscal/zreduction/reducaoz_main.h"
#include "support/operador_roteirizado.h"

namespace {

class DemoFiscal : public FiscalTeste {};

// What a person does on the demonstration station: lists the days, recalculates the day that
// missed a coupon, rebuilds the missing days up to yesterday, and the chain of grand totals holds.
TEST_F(DemoFiscal, PersonRecalculatesAndRebuildsUpToYesterday) {
    ASSERT_TRUE(CrieFiscalDemo(estacao.pasta()));
    ASSERT_TRUE(CrieFiscalDemo(estacao.pasta()));  // a second run leaves it as it is
    ReducaoZMain z;
    ASSERT_EQ(z.linhas().size(), 7);
    const int32_t oitavo = SubtraiaDiasDiaSerial(ReturnDiaSerialHoje(), 8);
    z.Localize(DiaSerialToData(oitavo));
    ASSERT_EQ(z.linhas().first().dia, oitavo);
    z.selecione(0);
    OperadorRoteirizado op;
    op.responda(mrYes);
    ASSERT_TRUE(z.RecalculeReducaoZ());
    EXPECT_TRUE(op.pedidos()[0].texto.contains(QStringLiteral("R$ 70,00")));

    ProcessamentoAutomaticoZ p;
    p.altereECF(QStringLiteral("1"));
    ASSERT_TRUE(p.informeECF());
    op.responda(mrYes);
    ASSERT_TRUE(p.Processe());
    QVector<RegReducaoZ> dias;
    ASSERT_TRUE(LeiaReducoesZ(0, 99999999, 1, dias));
    ASSERT_EQ(dias.size(), 12);
    EXPECT_EQ(dias.last().leia<"DATA">(), SubtraiaDiasDiaSerial(ReturnDiaSerialHoje(), 1));
    for (int i = 1; i < dias.size(); ++i) {
        EXPECT_EQ(dias[i].leia<"GTINICIAL">(), dias[i - 1].leia<"GTFINAL">()) << i;
        EXPECT_EQ(dias[i].leia<"REDUCOES">(), dias[i - 1].leia<"REDUCOES">() + 1) << i;
        EXPECT_EQ(dias[i].leia<"PRIMEIROCOO">(), dias[i - 1].leia<"ULTIMOCOO">() + 1) << i;
    }
}

}  // namespace
