#include "fiscal_teste.h"

#include "data/arquivos_falhos.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "support/processo_filho.h"

#include <QDir>
#include <QFile>

#include <map>
#include <memory>
#include <vector>

namespace {

class CorridaQueda : public FiscalTeste {
protected:
    static int32_t dia(const QString& data) { return DataToDiaSerial(data); }
    // Every record of the register, deleted or not, by key.
    static std::map<int32_t, RegReducaoZ> registros() {
        std::map<int32_t, RegReducaoZ> r;
        for (int32_t chave = 1; chave < 100; ++chave) {
            RegReducaoZ z;
            if (ReturnReducaoZ_ByIndexField(z, chave)) r[chave] = z;
        }
        return r;
    }
};

// Two tills registering the same days of one ECF at once: one record, under one key, per day.
TEST_F(CorridaQueda, TwoTillsRegisteringOneDayStoreItOnce) {
    grave({{1, "10/05/2024", 300, 1, false, {}, {{V("10,00"), V("18,00")}}}});
    constexpr int Dias = 20;
    std::vector<std::unique_ptr<ProcessoFilho>> tills;
    for (int t = 0; t < 2; ++t)
        tills.push_back(std::make_unique<ProcessoFilho>([t](ProcessoFilho& eu) {
            if (!eu.aguardePai()) return 2;
            if (GraveMovimentoDoDia(QStringLiteral("10/05/2024"), 300, 0, 0, 0, 1, 1, 7, 300, V("5,00")) < 0) return 3;
            for (int d = 1; d <= Dias; ++d) {
                RegReducaoZ r;
                r.grave<"DATA">(DataToDiaSerial(QStringLiteral("01/06/2024")) + d);
                r.grave<"NUMEROECF">(1 + t * (d % 2));  // the odd days of till 1 under ECF 2
                if (RegistreNovaReducaoZ(r, {{QStringLiteral("CANC"), Valor()}}, true) < 0) return 4;
            }
            return 0;
        }));
    for (auto& t : tills) t->aviseFilho();
    for (auto& t : tills) EXPECT_EQ(t->espere(120000), 0);
    std::map<std::pair<int32_t, int32_t>, int> porDiaEcf;
    const auto todos = registros();
    for (const auto& [chave, r] : todos) {
        EXPECT_EQ(r.chave(), chave);
        EXPECT_FALSE(ReturnAliquotasZ(chave).isEmpty()) << chave;
        ++porDiaEcf[{r.leia<"DATA">(), r.leia<"NUMEROECF">()}];
    }
    for (const auto& [diaEcf, n] : porDiaEcf) EXPECT_EQ(n, 1) << diaEcf.first << " ECF " << diaEcf.second;
    // The golden day once, the 20 days of ECF 1 and the 10 odd days of ECF 2.
    EXPECT_EQ(todos.size(), 1u + Dias + Dias / 2);
    QVector<RegReducaoZ> indexados;
    ASSERT_TRUE(LeiaReducoesZ(0, 99999999, 0, indexados));
    EXPECT_EQ(indexados.size(), int(todos.size()));
}

// A recalculation killed at every step of its file work, then the register opened again: the
// chain of grand totals of the ECF is whole, and the day is either as it was or recalculated.
TEST_F(CorridaQueda, RecalculationKilledAtEveryStepLeavesTheChainWhole) {
    const QString d1 = QStringLiteral("10/05/2024");
    grave({{1, d1, 101, 1, false, V("-10,00"), {{V("60,00"), V("18,00")}, {V("40,00"), V("7,00")}}},
           {2, d1, 102, 1, false, {}, {{V("20,00"), V("18,00")}}}});
    const int32_t chave = GraveMovimentoDoDia(d1, 101, 0, 0, 0, 1, 1, 1, 103, V("1000,00"));
    ASSERT_EQ(chave, 1);
    Valor gt = V("1120,00");
    for (int d = 1; d <= 4; ++d) {
        zManual(DiaSerialToData(SomeDiasDiaSerial(dia(d1), d)), 2, d, V("50,00"), V("1,00"));
        zManual(DiaSerialToData(SomeDiasDiaSerial(dia(d1), d)), 1, 1 + d, gt, V("10,00"));
        gt += V("10,00");
    }
    // A coupon the day missed: its recalculation raises the day by 30,00 (gross 120,00 to 150,00).
    grave({{3, d1, 103, 1, false, {}, {{V("30,00"), V("25,00")}}}});

    const QString pasta = frmMain().PastaPDV;
    const QStringList nomes{"REDUCAOZ.DAT", "REDUCAOZ_ALIQUOTAS.DAT", "REDUCAOZ.IDX"};
    std::map<QString, QByteArray> antes;
    for (const QString& n : nomes) antes[n] = estacao.leia(QStringLiteral("DATA/PDV/") + n);
    const auto volte = [&] {
        for (const QString& n : nomes) estacao.escreva(QStringLiteral("DATA/PDV/") + n, antes[n]);
        for (const QString& resto : QDir(pasta).entryList({"REDUCAOZ*.JRN", "REDUCAOZ.PND"})) QFile::remove(pasta + resto);
    };

    int mortes = 0;
    for (int passo = 1; passo < 500; ++passo) {
        SCOPED_TRACE(passo);
        volte();
        ProcessoFilho filho([passo](ProcessoFilho&) {
            AcessoArquivosFalhos falhos;
            falhos.falharNoPasso = passo;
            falhos.morrerNoPasso = true;
            RegReducaoZ armazenado;
            if (!ReturnReducaoZ_ByIndexField(armazenado, 1)) return 2;
            MovimentoDoDia novo;
            if (!RecalculeMovimentoDoDia(armazenado, novo)) return 3;
            return SubstituaReducaoZ(novo.registro, novo.linhas) ? 0 : 4;
        });
        const int fim = filho.espere(60000);
        // The restart: a change left midway is finished before anything else.
        ASSERT_TRUE(ConcluaMudancaReducaoZ());
        QVector<RegReducaoZ> ecf1;
        ASSERT_TRUE(LeiaReducoesZ(0, 99999999, 1, ecf1));
        ASSERT_EQ(ecf1.size(), 5);
        const bool recalculado = ecf1[0].leia<"VENDABRUTA">() == V("150,00");
        EXPECT_EQ(ecf1[0].leia<"GTFINAL">(), recalculado ? V("1150,00") : V("1120,00"));
        EXPECT_EQ(ReturnAliquotasZ(1).size(), recalculado ? 10 : 9);
        for (int i = 1; i < ecf1.size(); ++i) {
            EXPECT_EQ(ecf1[i].leia<"GTINICIAL">(), ecf1[i - 1].leia<"GTFINAL">()) << "day " << i;
            EXPECT_TRUE(ReducaoZ_VerifiqueIntegridade(ecf1[i]));
        }
        QVector<RegReducaoZ> ecf2;
        ASSERT_TRUE(LeiaReducoesZ(0, 99999999, 2, ecf2));
        ASSERT_EQ(ecf2.size(), 4);
        for (const RegReducaoZ& r : ecf2) EXPECT_EQ(r.leia<"GTINICIAL">(), V("50,00"));
        if (fim == 0) {
            EXPECT_TRUE(recalculado);
            break;
        }
        ASSERT_EQ(fim, -1) << "the child failed without being killed";
        ++mortes;
    }
    EXPECT_GT(mortes, 10);
}

}  // namespace

namespace {

// A store whose file work fails at any one step (a write, a read, a move of the index) leaves
// either nothing or the record with its lines and its index entry once the next change comes:
// never a record the date lookups cannot see.
TEST_F(CorridaQueda, StoreFailingAtAnyStepIsWholeOrAbsentOnceTheNextChangeRuns) {
    for (int passo = 1; passo < 200; ++passo) {
        SCOPED_TRACE(passo);
        EstacaoTemporaria propria;
        zManual(QStringLiteral("09/05/2024"), 1, 1, {}, {});
        int32_t chave = 0;
        {
            AcessoArquivosFalhos falhos;
            falhos.falharNoPasso = passo;
            RegReducaoZ r;
            r.grave<"DATA">(DataToDiaSerial(QStringLiteral("10/05/2024")));
            r.grave<"NUMEROECF">(1);
            chave = RegistreNovaReducaoZ(r, {{QStringLiteral("CANC"), V("1,00")}, {QStringLiteral("18,00"), V("2,00")}},
                                         true);
            if (chave > 0 && falhos.passos() < passo) {
                EXPECT_FALSE(QFile::exists(ArquivoMudancaReducaoZ()));
                break;
            }
        }
        ASSERT_TRUE(ConcluaMudancaReducaoZ());
        RegReducaoZ primeiro;
        ASSERT_TRUE(ReturnReducaoZ_ByIndexField(primeiro, 1));
        EXPECT_EQ(primeiro.leia<"DATA">(), DataToDiaSerial(QStringLiteral("09/05/2024")));
        RegReducaoZ lido;
        const bool gravado = ReturnReducaoZ_ByIndexField(lido, 2);
        EXPECT_EQ(ExisteReducaoZ_DataECF(DataToDiaSerial(QStringLiteral("10/05/2024")), 1), gravado);
        EXPECT_EQ(ReturnAliquotasZ(2).size(), gravado ? 2 : 0);
        if (chave > 0) EXPECT_TRUE(gravado);
    }
}

}  // namespace
