#include "fiscal_teste.h"

#include "data/arquivos_falhos.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "fiscal/zreduction/totalizacao_cupons.h"

#include <QFile>

namespace {

const QString Dia = QStringLiteral("15/03/2024");

// The golden day of ECF 1: a coupon discount, a coupon surcharge that leaves a cent over, a
// cancelled coupon, and a coupon of every tax class with a cancelled item and an item discount;
// a coupon of ECF 2 and an NF-e of ECF 1 that the day leaves out.
QVector<CupomFixture> diaDourado() {
    return {
        {1, Dia, 101, 1, false, V("-10,00"), {{V("60,00"), V("18,00")}, {V("40,00"), V("7,00")}}},
        {2, Dia, 102, 1, false, V("0,10"),
         {{V("33,33"), V("18,00")}, {V("33,33"), V("18,00")}, {V("33,34"), V("25,00")}}},
        {3, Dia, 103, 1, true, {}, {{V("20,00"), V("18,00")}, {V("5,00"), V("18,00")}}},
        {4, Dia, 104, 1, false, {},
         {{V("10,00"), V("999,00")},
          {V("8,00"), V("998,00")},
          {V("12,00"), V("18,00"), true},
          {V("15,00"), V("5,00"), false, 2},
          {V("9,00"), V("18,00"), false, 0, true},
          {V("11,00"), V("18,00"), false, 0, false, V("-1,00")}}},
        {5, Dia, 105, 2, false, {}, {{V("50,00"), V("18,00")}}},
        {6, Dia, 106, 1, false, {}, {{V("70,00"), V("18,00")}}, -55},
    };
}

class Totalizacao : public FiscalTeste {};

TEST_F(Totalizacao, GoldenDayGivesTheFiguresOfItsZ) {
    grave(diaDourado());
    const int32_t chave = GraveMovimentoDoDia(Dia, 101, 0, 0, 0, 1, 1, 42, 104, V("1000,00"));
    ASSERT_GT(chave, 0);
    RegReducaoZ r;
    ASSERT_TRUE(ReturnReducaoZ_ByIndexField(r, chave));
    EXPECT_EQ(r.leia<"VENDABRUTA">(), V("291,10"));
    EXPECT_EQ(r.leia<"VENDALIQUIDA">(), V("231,10"));
    EXPECT_EQ(r.leia<"GTINICIAL">(), V("1000,00"));
    EXPECT_EQ(r.leia<"GTFINAL">(), V("1291,10"));
    EXPECT_EQ(r.leia<"CUPONSEMITIDOS">(), 4);
    EXPECT_EQ(r.leia<"CUPONSCANCELADOS">(), 1);
    EXPECT_EQ(r.leia<"PRIMEIROCOO">(), 101);
    EXPECT_EQ(r.leia<"ULTIMOCOO">(), 104);
    EXPECT_EQ(r.leia<"COOREDUCAOZ">(), 104);
    EXPECT_EQ(r.leia<"HREMISSAOREDUCAOZ">(), 86399);
    EXPECT_EQ(r.leia<"NUMEROSERIEECF">(), QStringLiteral("BE0000000001"));
    EXPECT_TRUE(ReducaoZ_VerifiqueIntegridade(r));
    QStringList linhas;
    for (const RegReducaoZAliquota& l : ReturnAliquotasZ(chave)) {
        EXPECT_TRUE(ReducaoZAliquota_VerifiqueIntegridade(l));
        linhas << l.leia<"TOTALIZADOR">() + QLatin1Char('=') + ValorToTexto(l.leia<"VALOR">());
    }
    EXPECT_EQ(linhas, (QStringList{"CANC=34,00", "DESC=11,00", "ACRE=0,10", "ISS=15,00", "F=12,00", "I=10,00",
                                   "N=8,00", "7,00=36,00", "18,00=131,72", "25,00=33,38"}));
}

struct CasoPartilha {
    const char* ajuste;
    QVector<const char*> itens;
    QVector<const char*> partes;  // the share each item takes
};

// The coupon's adjustment is spread in whole cents and always adds up to it.
TEST_F(Totalizacao, CouponAdjustmentSharesAddUpToIt) {
    const QVector<CasoPartilha> casos = {
        {"-10,00", {"60,00", "40,00"}, {"-6,00", "-4,00"}},
        {"0,10", {"33,33", "33,33", "33,34"}, {"0,03", "0,03", "0,04"}},
        {"-0,10", {"33,33", "33,33", "33,34"}, {"-0,03", "-0,03", "-0,04"}},
        {"-1,00", {"3,33", "3,33", "3,34"}, {"-0,33", "-0,33", "-0,34"}},
        {"-0,01", {"5,00", "5,00"}, {"-0,01", "0,00"}},
        {"2,00", {"1,00", "1,00", "1,00"}, {"0,67", "0,67", "0,66"}},
        {"-7,77", {"10,00", "20,00", "30,00", "40,00"}, {"-0,78", "-1,55", "-2,33", "-3,11"}},
    };
    int32_t chave = 0;
    for (const CasoPartilha& c : casos) {
        SCOPED_TRACE(c.ajuste);
        CupomFixture f{++chave, Dia, 200 + chave, 1, false, V(c.ajuste), {}};
        for (const char* t : c.itens) f.itens.append({V(t), V("18,00")});
        CupomListado listado;
        listado.descAcres = f.descAcres;
        listado.coo = f.coo;
        int n = 0;
        for (const ItemFixture& i : f.itens) {
            ItemListado il;
            il.numero = ++n;
            il.total = i.total;
            il.aliquota = i.aliquota;
            listado.itens.append(il);
        }
        TotaisCupons totais;
        int32_t pri = 0, ult = 0;
        ASSERT_EQ(TotalizeCupons(DataToDiaSerial(Dia), pri, ult, {listado}, 1, totais), ResultadoTotalizacao::Ok);
        Valor soma;
        for (int i = 0; i < c.itens.size(); ++i) {
            Valor parte;
            for (const EntradaTotalizador& e : totais.cupons[0].itens[i].entradas) {
                if (e.codigo == CodigoTotalizador::DescontoFinalCupom) parte -= e.valor;
                if (e.codigo == CodigoTotalizador::AcrescimoFinalCupom) parte += e.valor;
            }
            EXPECT_EQ(parte, V(c.partes[i])) << "item " << i + 1;
            soma += parte;
        }
        EXPECT_EQ(soma, V(c.ajuste));
        Valor itens;
        for (const char* t : c.itens) itens += V(t);
        EXPECT_EQ(totais.total(CodigoTotalizador::VendaLiquida), itens + V(c.ajuste));
    }
}

// Which documents and items a day's listing takes: NFC-e and SAT documents yes, series D invoices,
// NF-e documents in place of a coupon and NF-e no; items of kind 3 or more never, their coupon yes.
TEST_F(Totalizacao, ListingTakesPrinterAndElectronicCouponsOnly) {
    grave({{1, Dia, 301, 1, false, {}, {{V("1,00"), V("18,00")}, {V("9,00"), V("18,00"), false, 3}}},
           {2, Dia, 302, 1, false, {}, {{V("2,00"), V("18,00")}}, -65},
           {3, Dia, 303, 1, false, {}, {{V("4,00"), V("18,00")}}, -59},
           {4, Dia, 304, 1, false, {}, {{V("8,00"), V("18,00")}}, -9},
           {5, Dia, 305, 1, false, {}, {{V("16,00"), V("18,00")}}, -10},
           {6, Dia, 306, 1, false, {}, {{V("32,00"), V("18,00")}}, -55}});
    // From COO 302 on: the greatest number met comes back.
    int32_t pri = 302, ult = 0;
    TotaisCupons totais;
    ASSERT_EQ(TotalizeCupons(DataToDiaSerial(Dia), pri, ult, {}, 1, totais), ResultadoTotalizacao::Ok);
    EXPECT_EQ(ult, 303);
    EXPECT_EQ(totais.total(CodigoTotalizador::VendaBruta), V("6,00"));
    pri = ult = 0;
    ASSERT_EQ(TotalizeCupons(DataToDiaSerial(Dia), pri, ult, {}, 1, totais), ResultadoTotalizacao::Ok);
    EXPECT_EQ(pri, 301);
    EXPECT_EQ(totais.total(CodigoTotalizador::VendaBruta), V("7,00"));
    EXPECT_EQ(totais.total(CodigoTotalizador::CuponsProcessados), Valor::deInteiro(3));
}

TEST_F(Totalizacao, TotalsListIsInNameOrderWithCounts) {
    grave(diaDourado());
    int32_t pri = 0, ult = 0;
    TotaisCupons totais;
    ASSERT_EQ(TotalizeCupons(DataToDiaSerial(Dia), pri, ult, {}, 1, totais), ResultadoTotalizacao::Ok);
    EXPECT_EQ(pri, 101);
    EXPECT_EQ(ult, 104);
    const QStringList linhas = totais.linhasTotalizadores();
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.first(), QStringLiteral("þACRÉSCIMOS R$þþ0,10þþ30þþ0,00þ"));
    EXPECT_TRUE(linhas.contains(QStringLiteral("þQDE DE CUPONS PROCESSADOSþþ4,00þþ1000þþ0,00þ")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("þISS R$þþ15,00þþ90þþ5,00þ")));
}

// An item file that is there but cannot be read never makes a day of zero sales.
TEST_F(Totalizacao, UnreadableItemFileRegistersNoDay) {
    grave(diaDourado());
    {
        AcessoArquivosFalhos falhos;
        falhos.arquivoInacessivel = true;
        EXPECT_EQ(GraveMovimentoDoDia(Dia, 101, 0, 0, 0, 1, 1, 42, 104, V("1000,00")), 0);
    }
    EXPECT_FALSE(QFile::exists(ArquivoReducaoZDAT()));
    QFile::remove(ArquivoCupomProdutosDAT());
    EXPECT_EQ(GraveMovimentoDoDia(Dia, 101, 0, 0, 0, 1, 1, 42, 104, V("1000,00")), 0);
    EXPECT_FALSE(QFile::exists(ArquivoReducaoZDAT()));
}

TEST_F(Totalizacao, DayWithoutCouponsOfTheEcfStoresNothing) {
    grave(diaDourado());
    EXPECT_EQ(GraveMovimentoDoDia(Dia, 101, 0, 0, 0, 7, 1, 42, 104, V("1000,00")), 0);
    EXPECT_FALSE(QFile::exists(ArquivoReducaoZDAT()));
}

}  // namespace
