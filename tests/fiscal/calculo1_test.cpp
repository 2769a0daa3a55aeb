#include "fiscal_teste.h"

#include "common/arquivo_texto.h"
#include "common/operador.h"
#include "fiscal/zreduction/calculo1.h"
#include "fiscal/zreduction/processamento_automatico.h"
#include "fiscal/zreduction/reducaoz_main.h"
#include "support/operador_roteirizado.h"

#include <QFile>
#include <Qt>

namespace {

const QString DiaC1 = QStringLiteral("15/03/2024");

class Calculo1 : public FiscalTeste {
protected:
    Calculo1() { GraveArquivoTexto(frmMain().PastaDados + QStringLiteral("REDZMOVAUTO.OLD"), QString()); }
    static QStringList linhas(const QVector<LinhaTotalizadorZ>& l) {
        QStringList s;
        for (const LinhaTotalizadorZ& x : l) s << x.codigo + QLatin1Char('=') + ValorToTexto(x.valor);
        return s;
    }
    void diaDourado() {
        grave({{1, DiaC1, 50, 1, false, V("-10,00"), {{V("60,00"), V("18,00")}, {V("40,00"), V("7,00")}}},
               {2, DiaC1, 51, 1, true, V("1,00"), {{V("25,00"), V("18,00")}}},
               {3, DiaC1, 5, 1, false, {},
                {{V("15,00"), V("5,00"), false, 2},
                 {V("10,00"), V("999,00")},
                 {V("8,00"), V("998,00")},
                 {V("12,00"), V("18,00"), true},
                 {V("11,00"), V("18,00"), false, 0, false, V("-1,00")},
                 {V("9,00"), V("18,00"), false, 0, true}}},
               {4, DiaC1, 30, 1, false, {}, {{V("99,00"), V("18,00")}}}});
    }
};

// The counter restarted: numbers from 50 up and from 1 to 10 count, 30 does not.
TEST_F(Calculo1, OlderCalculationBooksTheDayItemByItem) {
    diaDourado();
    TotaisCalculo1 t;
    ASSERT_TRUE(TotalizeMovimentoDoDiaCalculo1(1, 1, 7, 10, 50, V("1000,00"), DiaC1, t));
    EXPECT_EQ(linhas(t.linhas), (QStringList{"ACRE=0,00", "DESC=11,00", "CANC=35,00", "F=12,00", "I=10,00", "N=8,00",
                                             "18,00=65,00", "7,00=36,00", "ISS=15,00"}));
    EXPECT_EQ(t.registro.leia<"VENDABRUTA">(), V("192,00"));
    EXPECT_EQ(t.registro.leia<"VENDALIQUIDA">(), V("131,00"));
    EXPECT_EQ(t.registro.leia<"GTFINAL">(), V("1192,00"));
    EXPECT_EQ(t.registro.leia<"CUPONSEMITIDOS">(), 3);
    EXPECT_EQ(t.registro.leia<"CUPONSCANCELADOS">(), 1);
    EXPECT_EQ(t.registro.leia<"DATAGERACAO">(), ReturnDiaSerialHoje());
    EXPECT_FALSE(QFile::exists(ArquivoReducaoZDAT()));
}

TEST_F(Calculo1, EntryIsTotalledThenSavedWithF4) {
    diaDourado();
    ReducaoZMain z;
    ASSERT_TRUE(z.calculo1());
    z.IncluaReducaoZ();
    z.entrada.Data = DiaC1;
    z.saiaCampo(QStringLiteral("Data"));
    z.entrada.PriCoo = QStringLiteral("50");
    z.entrada.UltCoo = QStringLiteral("51");
    z.entrada.ReducaoCOO = QStringLiteral("52");
    z.entrada.Reducoes = QStringLiteral("7");
    z.entrada.Reinicios = QStringLiteral("1");
    z.entrada.GTInicioDia = QStringLiteral("1.000,00");
    OperadorRoteirizado op;
    ASSERT_TRUE(z.RegistreMovimento());
    EXPECT_TRUE(z.diaTotalizado);
    EXPECT_EQ(z.entrada.GTFimDia, QStringLiteral("1.126,00"));
    EXPECT_FALSE(QFile::exists(ArquivoReducaoZDAT()));
    z.entrada.GTFimDia = QStringLiteral("1.000,00");
    op.responda(mrOk);
    EXPECT_FALSE(z.SalveMovimento());
    EXPECT_EQ(op.pedidos().last().texto,
              QStringLiteral("Valor do Grande Total no final do dia inválido!\rValor calculado: R$ 1.126,00"));
    // A final grand total above the day's sales: the excess is booked as cancellations.
    z.entrada.GTFimDia = QStringLiteral("1.130,00");
    op.responda(mrYes);
    ASSERT_TRUE(z.SalveMovimento());
    ASSERT_EQ(z.linhas().size(), 1);
    const RegReducaoZ r = z.linhas()[0].registro;
    EXPECT_EQ(r.leia<"GTFINAL">(), V("1130,00"));
    EXPECT_EQ(r.leia<"COOREDUCAOZ">(), 52);
    EXPECT_TRUE(z.linhas()[0].gerado());
    EXPECT_EQ(ReturnAliquotasZ(r.chave())[2].leia<"VALOR">(), V("30,00"));
}

// Saving the inspection rewrites the record with its derived figures and carries a change of its
// final grand total into the later days of the ECF.
TEST_F(Calculo1, InspectionSaveCarriesTheGrandTotal) {
    RegReducaoZ r;
    r.grave<"DATA">(DataToDiaSerial(QStringLiteral("10/05/2024")));
    r.grave<"NUMEROECF">(1);
    r.grave<"GTINICIAL">(V("100,00"));
    r.grave<"VENDABRUTA">(V("10,00"));
    r.grave<"GTFINAL">(V("111,00"));  // typed a real too high
    const int32_t chave = RegistreNovaReducaoZ(r, {{"CANC", V("0,00")}, {"18,00", V("10,00")}}, true);
    zManual(QStringLiteral("11/05/2024"), 1, 2, V("111,00"), V("5,00"));
    ReducaoZMain z;
    ASSERT_TRUE(z.ExibaEdicaoReducaoZ(chave));
    z.RecalculeEdicaoReducaoZ();
    EXPECT_EQ(z.ReturnValorEdicao(QStringLiteral("GTFINAL")), QStringLiteral("110,00"));
    ASSERT_TRUE(z.SalveEdicao());
    QVector<RegReducaoZ> dias;
    ASSERT_TRUE(LeiaReducoesZ(0, 99999999, 1, dias));
    ASSERT_EQ(dias.size(), 2);
    EXPECT_EQ(dias[0].leia<"GTFINAL">(), V("110,00"));
    EXPECT_EQ(dias[1].leia<"GTINICIAL">(), V("110,00"));
    EXPECT_EQ(dias[1].leia<"GTFINAL">(), V("115,00"));
}

TEST_F(Calculo1, AutomaticProcessingCarriesTheGrandTotalDayByDay) {
    zManual(QStringLiteral("10/05/2024"), 1, 10, V("100,00"), V("10,00"), 199);
    grave({{1, "11/05/2024", 200, 1, false, {}, {{V("20,00"), V("18,00")}}},
           {2, "13/05/2024", 210, 1, false, {}, {{V("30,00"), V("18,00")}}}});
    ProcessamentoAutomaticoZ p;
    p.altereECF(QStringLiteral("1"));
    ASSERT_TRUE(p.informeECF());
    p.DataFIM = QStringLiteral("14/05/2024");
    OperadorRoteirizado op;
    op.responda(mrYes);
    ASSERT_TRUE(p.Processe());
    QVector<RegReducaoZ> dias;
    ASSERT_TRUE(LeiaReducoesZ(0, 99999999, 1, dias));
    ASSERT_EQ(dias.size(), 3);
    EXPECT_EQ(dias[1].leia<"GTFINAL">(), V("130,00"));
    EXPECT_EQ(dias[2].leia<"GTINICIAL">(), V("130,00"));
    EXPECT_EQ(dias[2].leia<"REDUCOES">(), 12);
    EXPECT_EQ(dias[2].leia<"HREMISSAOREDUCAOZ">(), 86340);
    EXPECT_EQ(dias[2].leia<"COOREDUCAOZ">(), 210);
}

}  // namespace

namespace {

// The coupon's discount spread in whole cents adds up to it: 99,90 on the rate, not 99,91.
TEST_F(Calculo1, CouponDiscountSharesAddUpToIt) {
    grave({{1, DiaC1, 50, 1, false, V("-0,10"), {{V("33,33"), V("18,00")}, {V("33,33"), V("18,00")}, {V("33,34"), V("18,00")}}}});
    TotaisCalculo1 t;
    ASSERT_TRUE(TotalizeMovimentoDoDiaCalculo1(1, 1, 7, 50, 50, {}, DiaC1, t));
    EXPECT_TRUE(linhas(t.linhas).contains(QStringLiteral("18,00=99,90")));
    EXPECT_EQ(t.registro.leia<"VENDALIQUIDA">(), V("99,90"));
}

}  // namespace
