// The nozzles' totalizers at each Z reduction and their history: what a second Z of the same day
// keeps, which day answers a day without records, which printer's records count, and a history
// the till rebuilds from the pumps' totalizers and the coupons since equal to the one it stored.
#include "bicos_teste.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "registry/nozzles/encerrantes_z.h"

namespace {

class EncerrantesZTest : public Pista {
protected:
    void SetUp() override {
        Pista::SetUp();
        escreva<LayoutBico>("BICOS.DAT", {bico(1, 1, 1, "01"), bico(2, 2, 2, "02"), bico(3, 3, 1, "03", true)});
        fontes.ultimoCupom = [this] { return ultimoCupom; };
    }
    static QStringList campo(const QStringList& linhas, int n) {
        QStringList r;
        for (const QString& l : linhas) r << ReturnCampo(n, DelimitadorCampos, l);
        return r;
    }
    void atualize(int32_t chave, const char* encerrante) {
        ASSERT_EQ(RegraveRegistro<LayoutBico>(dados("BICOS.DAT"), chave, [&](RegBico& b) {
                      b.grave<"EncerranteAtual">(v3(encerrante));
                      return true;
                  }) >= 0,
                  true);
    }
    QList<RegEncerranteReducaoZ> registrosZ() {
        QList<RegEncerranteReducaoZ> r;
        VarraArquivo<LayoutEncerranteReducaoZ>(caminho(frmMain().PastaPDV, "W6169160.DAT"),
                                               [&](const RegEncerranteReducaoZ& z, int64_t) {
                                                   r << z;
                                                   return false;
                                               });
        return r;
    }

    int32_t ultimoCupom = 40;
    // The sources the workflows hand the history: the coupon generator only, unless a test adds.
    FontesEncerrantesZ fontes;
};

TEST_F(EncerrantesZTest, ASecondReductionOfTheDayKeepsTheFirstTotalizersUnlessReplaced) {
    const int32_t dia = DataToDiaSerial("15/03/2024");
    GraveEncerrantesReducaoZ(dia, false);
    atualize(1, "1100,000");
    GraveEncerrantesReducaoZ(dia, false);
    QList<RegEncerranteReducaoZ> z = registrosZ();
    ASSERT_EQ(z.size(), 2) << "one per live nozzle; the deleted one is left out";
    EXPECT_EQ(z[0].leia<"Encerrante">(), v3("1000,000"));
    GraveEncerrantesReducaoZ(dia, true);
    z = registrosZ();
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].leia<"Encerrante">(), v3("1100,000")) << "replaced in place";
    EXPECT_EQ(z[0].leia<"IndexBico">(), 1);
    EXPECT_EQ(z[1].leia<"Identificacao">(), "BICO 2");
    GraveEncerrantesReducaoZ(dia + 1, false);
    EXPECT_EQ(registrosZ().size(), 4) << "another day gets entries of its own";
}

TEST_F(EncerrantesZTest, TheHistoryAnswersWithTheLatestDayAtOrBeforeTheOneAsked) {
    const int32_t d10 = DataToDiaSerial("10/03/2024"), d12 = DataToDiaSerial("12/03/2024");
    frmMain().NumeroSerieECF = "BE0001";
    ASSERT_TRUE(GraveHistoricoEncerrantesReducaoZ(d10, 101, fontes));
    atualize(1, "1050,500");
    ASSERT_TRUE(GraveHistoricoEncerrantesReducaoZ(d12, 102, fontes));
    atualize(1, "1060,000");
    ultimoCupom = 55;
    ASSERT_TRUE(GraveHistoricoEncerrantesReducaoZ(d12, 103, fontes));  // a second Z the same day
    // A record of another printer on day 12 is never listed with the first printer's.
    frmMain().NumeroSerieECF = "OUTRA";
    escreva<LayoutBico>("BICOS.DAT", {bico(9, 9, 1, "09")});
    ASSERT_TRUE(GraveHistoricoEncerrantesReducaoZ(d12, 7, fontes));
    const struct {
        const char* dia;
        bool achou;
        QStringList crz, encerrantes, codigos;
    } casos[] = {
        {"09/03/2024", false, {}, {}, {}},
        {"10/03/2024", true, {"101", "101"}, {"1000,000", "1000,000"}, {"101", "102"}},
        {"11/03/2024", true, {"101", "101"}, {"1000,000", "1000,000"}, {"101", "102"}},
        {"12/03/2024", true, {"103", "103"}, {"1060,000", "1000,000"}, {"101", "102"}},
        {"20/03/2024", true, {"103", "103"}, {"1060,000", "1000,000"}, {"101", "102"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dia);
        QStringList lista;
        EXPECT_EQ(ReturnHistoricoEncerrante(DataToDiaSerial(c.dia), lista), c.achou);
        EXPECT_EQ(campo(lista, 5), c.crz);
        EXPECT_EQ(campo(lista, 12), c.encerrantes);
        EXPECT_EQ(campo(lista, 8), c.codigos);
    }
    QStringList lista;
    ASSERT_TRUE(ReturnHistoricoEncerrante(d12, lista));
    EXPECT_EQ(campo(lista, 6), (QStringList{"55", "55"}));
    EXPECT_EQ(campo(lista, 4), (QStringList{"BE0001", "BE0001"}));
}

// Each day the pumps' totalizers move by the litres sold; the history stored at a day's close
// and the one rebuilt the next day from the pumps less the coupons since must agree.
TEST_F(EncerrantesZTest, ARebuiltHistoryEqualsTheStoredOne) {
    const struct {
        const char* dia;
        const char* vendido1;  // litres of nozzle 1 sold on the day after
        const char* vendido2;
    } dias[] = {
        {"11/03/2024", "120,500", "0,000"},
        {"12/03/2024", "0,000", "33,250"},
        {"13/03/2024", "1500,125", "2,010"},
    };
    std::map<int32_t, Valor> bomba{{1, v3("5000,000")}, {2, v3("7000,000")}};
    FontesEncerrantesZ& f = fontes;
    f.automacaoAtiva = [] { return true; };
    f.encerranteLinha = [&](int32_t codigo, Valor& e) {
        e = bomba[codigo];
        return true;
    };
    for (const auto& d : dias) {
        SCOPED_TRACE(d.dia);
        const int32_t dia = DataToDiaSerial(d.dia);
        ASSERT_TRUE(GraveHistoricoEncerrantesReducaoZ(dia, 1, fontes));
        QStringList guardado;
        ASSERT_TRUE(ReturnHistoricoEncerrante(dia, guardado));
        // The next day's sales move the pumps; the stored history goes and is rebuilt.
        bomba[1] = bomba[1] + v3(d.vendido1);
        bomba[2] = bomba[2] + v3(d.vendido2);
        ASSERT_TRUE(QFile::remove(caminho(frmMain().PastaPDV, "W6169160F.DAT")));
        f.diaMovimento = [&] { return dia + 1; };
        f.primeiroCupomApos = [&](int32_t depois, int32_t ate) {
            EXPECT_EQ(depois, dia);
            EXPECT_EQ(ate, dia + 1);
            return 41;
        };
        f.volumeDesde = [&](int32_t cupom) {
            EXPECT_EQ(cupom, 41);
            return std::map<int32_t, Valor>{{1, v3(d.vendido1)}, {2, v3(d.vendido2)}};
        };
        RecrieHistoricoEncerrantes(fontes);
        QStringList recriado;
        ASSERT_TRUE(ReturnHistoricoEncerrante(dia, recriado));
        EXPECT_EQ(campo(recriado, 12), campo(guardado, 12));
        EXPECT_EQ(campo(recriado, 8), campo(guardado, 8));
        EXPECT_EQ(campo(recriado, 5), (QStringList{"-1", "-1"}));
        EXPECT_EQ(campo(recriado, 6), (QStringList{"40", "40"}));
        EXPECT_EQ(campo(recriado, 11), (QStringList{"0,000", "0,000"}));
        // Present now: a second rebuild writes nothing.
        bomba[1] = bomba[1] + v3("1,000");
        RecrieHistoricoEncerrantes(fontes);
        ASSERT_TRUE(ReturnHistoricoEncerrante(dia, recriado));
        EXPECT_EQ(campo(recriado, 12), campo(guardado, 12));
        bomba[1] = bomba[1] - v3("1,000");
    }
    // Sales beyond the pump's totalizer store 0, never a negative totalizer.
    f.diaMovimento = [] { return DataToDiaSerial("20/03/2024"); };
    f.volumeDesde = [&](int32_t) { return std::map<int32_t, Valor>{{1, v3("999999,000")}}; };
    f.primeiroCupomApos = [](int32_t, int32_t) { return 60; };
    RecrieHistoricoEncerrantes(fontes);
    QStringList lista;
    ASSERT_TRUE(ReturnHistoricoEncerrante(DataToDiaSerial("19/03/2024"), lista));
    EXPECT_EQ(campo(lista, 12)[0], "0,000");
    EXPECT_EQ(campo(lista, 6)[0], "59");
}

// What the fiscal area calls: a Z stores its history under its number and the day's records once;
// the reading before the next Z starts from the last Z of the day before its movement day, the
// missing history rebuilt first.
TEST_F(EncerrantesZTest, TheReductionsSeamStoresBothFilesAndTheNextReadingStartsFromThem) {
    const int32_t dia = DataToDiaSerial("15/03/2024");
    RegistreEncerrantesReducaoZ(dia, 7, fontes);
    atualize(1, "1100,000");
    ultimoCupom = 55;
    RegistreEncerrantesReducaoZ(dia, 8, fontes);
    QList<RegEncerranteReducaoZ> z = registrosZ();
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].leia<"Encerrante">(), v3("1000,000")) << "the day's records keep the first Z";
    QStringList lista;
    ASSERT_TRUE(EncerrantesFechamentoAnterior(dia + 1, lista, fontes));
    EXPECT_EQ(campo(lista, 5), (QStringList{"8", "8"})) << "the last Z of the day wins";
    EXPECT_EQ(campo(lista, 6), (QStringList{"55", "55"}));
    EXPECT_EQ(campo(lista, 12), (QStringList{"1100,000", "1000,000"}));
    // A movement day whose previous day has no history is rebuilt from the pumps first.
    FontesEncerrantesZ& f = fontes;
    f.automacaoAtiva = [] { return true; };
    f.encerranteLinha = [](int32_t codigo, Valor& e) {
        e = codigo == 1 ? v3("1200,000") : v3("1050,000");
        return true;
    };
    f.diaMovimento = [&] { return dia + 3; };
    ASSERT_TRUE(EncerrantesFechamentoAnterior(dia + 3, lista, fontes));
    EXPECT_EQ(campo(lista, 0), (QStringList{QString::number(dia + 2), QString::number(dia + 2)}));
    EXPECT_EQ(campo(lista, 12), (QStringList{"1200,000", "1050,000"}));
}

}  // namespace
