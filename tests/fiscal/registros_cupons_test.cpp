// The changes of the stored coupon list and editor (a corrected coupon, a deleted one, an ECF
// range renumbered, a status flipped): killed (SIGKILL) or failing (I/O error) at every step of
// their file work, then the restart, the coupon files are whole and consistent and hold either
// the coupons of before or the changed ones; a sale storing while an editor saves loses nothing;
// the last coupon deleted leaves an empty file the next sale can still store into.
#include "fiscal/coupons/registros_cupons.h"

#include "coupon/grava_cupom.h"
#include "data/arquivos_falhos.h"
#include "fiscal/cupons_arquivos_teste.h"
#include "fiscal/mes_legal_teste.h"
#include "registry/arquivos_cadastros.h"
#include "support/operador_sem_tela.h"
#include "support/processo_filho.h"

#include <QDir>
#include <QFile>

#include <map>
#include <memory>
#include <vector>

namespace teste_registros_cupons {

const QStringList ArquivosCupons{"CUPOM.DAT", "CUPOM_PRODUTOS.DAT", "CUPOM.IDX", "CUPOM.DTM", "CUPOM_DFA.DAT", "CUPOM_DA.DAT"};

class RegistrosCupons : public MesLegal {
protected:
    void SetUp() override {
        GraveCadastrosMes();
        for (const Doc& d : DocumentosMes()) GraveDoc(d);
        // Coupon 1 carries a grand-total divergence that a correction clears.
        RegCupomDFA dfa;
        dfa.grave<"INDEXFIELD">(1);
        dfa.grave<"GT_INICIAL">(VL("1000"));
        dfa.grave<"GT_FINAL">(VL("1196,48"));
        dfa.grave<"DIVERGENCIA">(true);
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoPDV(QStringLiteral("CUPOM_DFA.DAT")), dfa, true), 0);
        RegCupomDA da;
        da.grave<"INDEXFIELD">(2);
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoPDV(QStringLiteral("CUPOM_DA.DAT")), da, true), 0);
    }
    std::map<QString, QByteArray> retrato() const {
        std::map<QString, QByteArray> r;
        for (const QString& n : ArquivosCupons) r[n] = estacao.leia(QStringLiteral("DATA/PDV/") + n);
        return r;
    }
    void volte(const std::map<QString, QByteArray>& r) const {
        const QString pasta = frmMain().PastaPDV;
        for (const QString& resto : QDir(pasta).entryList({"CUPOM*.JRN", "CUPOM_EDICAO.PND"})) QFile::remove(pasta + resto);
        for (const auto& [n, b] : r) estacao.escreva(QStringLiteral("DATA/PDV/") + n, b);
    }
};

// The coupon 1 corrected: moved to the next day and movement day, reduction 2, its four items
// replaced by two (the first repriced, a new one).
ResultadoMudancaCupons Corrija() {
    RegCupom c;
    if (!ReturnCupom_ByIndexField(c, 1)) return ResultadoMudancaCupons::Recusada;
    c.grave<"DATA">(QStringLiteral("03/03/2026"));
    c.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(QStringLiteral("03/03/2026"))));
    c.grave<"NUMERO_REDUCAO">(QStringLiteral("2"));
    c.grave<"TOTAL">(VL("105"));
    QVector<RegCupomProduto> itens = ReturnItensCupom(1);
    if (itens.size() != 4) return ResultadoMudancaCupons::Recusada;
    itens.resize(2);
    itens[0].grave<"TOTAL">(VL("72"));
    itens[1].grave<"TOTAL">(VL("33"));
    itens[1].grave<"CANCELADO">(false);
    return GraveAlteracaoCupomArquivos(c, itens);
}

struct Operacao {
    const char* nome;
    std::function<ResultadoMudancaCupons()> execute;
};

const Operacao Operacoes[] = {
    {"correção do cupom 1", [] { return Corrija(); }},
    {"exclusão do cupom 2", [] { return ApagueCupomDosArquivos(2); }},
    {"troca do ECF 1 para 5 dos COO 101 a 102",
     [] {
         return TroqueNumeroECF(DataToDiaSerial(QStringLiteral("01/03/2026")), DataToDiaSerial(QStringLiteral("31/03/2026")), 101,
                                102, 1, 5);
     }},
    {"status do cupom 5", [] { return AltereStatusCupom(5); }},
};

TEST_F(RegistrosCupons, EachChangeDoneOnceLeavesTheFilesConsistent) {
    const auto antes = retrato();
    for (const Operacao& op : Operacoes) {
        SCOPED_TRACE(op.nome);
        volte(antes);
        ASSERT_EQ(op.execute(), ResultadoMudancaCupons::Feita);
        EXPECT_EQ(ProblemasArquivosCupons(), QStringList());
        EXPECT_FALSE(QFile::exists(ArquivoMudancaCupons()));
        EXPECT_NE(retrato(), antes);
    }
    // The correction's effects, checked one by one.
    volte(antes);
    ASSERT_EQ(Corrija(), ResultadoMudancaCupons::Feita);
    RegCupom c;
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 1));
    EXPECT_EQ(c.leia<"DATA">(), QStringLiteral("03/03/2026"));
    EXPECT_TRUE(Cupom_VerifiqueIntegridade(c));
    EXPECT_EQ(ReturnItensCupom(1).size(), 2);
    EXPECT_EQ(ReturnItensCupom(1)[1].leia<"TOTAL">(), VL("33"));
    Valor ini, fim;
    bool divergencia = true;
    ASSERT_TRUE(ReturnGrandeTotalCupom(1, ini, fim, &divergencia));
    EXPECT_FALSE(divergencia);
    // The renumbering recomputes the check value and moves the movement index with the ECF.
    volte(antes);
    int alterados = 0;
    ASSERT_EQ(TroqueNumeroECF(0, 99999999, 101, 102, 1, 5, &alterados), ResultadoMudancaCupons::Feita);
    EXPECT_EQ(alterados, 2);
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 2));
    EXPECT_EQ(c.leia<"IDCOPIA">(), 5);
    EXPECT_TRUE(Cupom_VerifiqueIntegridade(c));
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 5));
    EXPECT_EQ(c.leia<"IDCOPIA">(), 1);
    // Twice flipped, the status and check value are back.
    volte(antes);
    bool cancelado = false;
    ASSERT_EQ(AltereStatusCupom(5, &cancelado), ResultadoMudancaCupons::Feita);
    EXPECT_TRUE(cancelado);
    ASSERT_EQ(AltereStatusCupom(5, &cancelado), ResultadoMudancaCupons::Feita);
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(retrato(), antes);
}

TEST_F(RegistrosCupons, KilledAtEveryStepThenRestartedFilesAreBeforeOrAfter) {
    const auto antes = retrato();
    for (const Operacao& op : Operacoes) {
        SCOPED_TRACE(op.nome);
        volte(antes);
        ASSERT_EQ(op.execute(), ResultadoMudancaCupons::Feita);
        const auto depois = retrato();
        int mortes = 0;
        for (int passo = 1; passo < 2000; ++passo) {
            SCOPED_TRACE(passo);
            volte(antes);
            ProcessoFilho filho([&op, passo](ProcessoFilho&) {
                AcessoArquivosFalhos falhos;
                falhos.falharNoPasso = passo;
                falhos.morrerNoPasso = true;
                return op.execute() == ResultadoMudancaCupons::Feita ? 0 : 4;
            });
            const int fim = filho.espere(60000);
            // The restart: the change left midway is finished first.
            ASSERT_TRUE(ConcluaMudancaCupons());
            const auto agora = retrato();
            EXPECT_TRUE(agora == antes || agora == depois);
            EXPECT_EQ(ProblemasArquivosCupons(), QStringList());
            if (fim == 0) break;
            ASSERT_EQ(fim, -1) << "the child failed without being killed";
            ++mortes;
        }
        EXPECT_GT(mortes, 5);
    }
}

TEST_F(RegistrosCupons, FailingAtEveryStepThenTheNextChangeFilesAreBeforeOrAfter) {
    OperadorSemTela semTela;
    instaleOperador(&semTela);
    const auto antes = retrato();
    for (const Operacao& op : Operacoes) {
        SCOPED_TRACE(op.nome);
        volte(antes);
        ASSERT_EQ(op.execute(), ResultadoMudancaCupons::Feita);
        const auto depois = retrato();
        int falhas = 0;
        for (const bool persistente : {false, true}) {
            for (int passo = 1; passo < 2000; ++passo) {
                SCOPED_TRACE(passo);
                volte(antes);
                ResultadoMudancaCupons r;
                {
                    AcessoArquivosFalhos falhos;
                    falhos.falharNoPasso = passo;
                    falhos.falhaPersistente = persistente;
                    r = op.execute();
                }
                if (r != ResultadoMudancaCupons::Feita) ++falhas;
                ASSERT_TRUE(ConcluaMudancaCupons());
                const auto agora = retrato();
                if (r == ResultadoMudancaCupons::Feita) EXPECT_TRUE(agora == depois);
                else EXPECT_TRUE(agora == antes || agora == depois);
                EXPECT_EQ(ProblemasArquivosCupons(), QStringList());
                if (r == ResultadoMudancaCupons::Feita) break;
            }
        }
        EXPECT_GT(falhas, 5);
    }
    instaleOperador(nullptr);
}

TEST_F(RegistrosCupons, DeletingTheLastCouponKeepsAnEmptyFileTheNextSaleStoresInto) {
    for (int32_t chave = 1; chave <= 8; ++chave) ASSERT_EQ(ApagueCupomDosArquivos(chave), ResultadoMudancaCupons::Feita);
    EXPECT_EQ(ProblemasArquivosCupons(), QStringList());
    for (const char* n : {"CUPOM.DAT", "CUPOM_PRODUTOS.DAT"}) {
        EXPECT_TRUE(QFile::exists(ArquivoPDV(QLatin1String(n)))) << n;
        EXPECT_EQ(QFileInfo(ArquivoPDV(QLatin1String(n))).size(), 0) << n;
    }
    // The sale's store never creates these files; it finds them.
    RegCupom c;
    c.grave<"INDEXFIELD">(50);
    c.grave<"DATA">(QStringLiteral("04/03/2026"));
    c.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(QStringLiteral("04/03/2026"))));
    c.grave<"IDCOPIA">(1);
    c = ComVerificacao(c);
    RegCupomProduto i;
    i.grave<"INDEXFIELD_CUPOM_MAIN">(50);
    i.grave<"NUMERO_ITEM">(1);
    EXPECT_EQ(GraveCupomArquivos(c, {ComVerificacao(i)}, false, false, true), 0);
    EXPECT_EQ(ProblemasArquivosCupons(), QStringList());
}

// A sale storing its coupons (as the closing does, under the coupon lock) while an editor saves
// corrections and flips a status, in two processes: every sale is stored whole, the corrected
// coupon ends as the last save left it, and the files stay consistent.
TEST_F(RegistrosCupons, ASaleAndAnEditorStoringAtOnceLoseNothing) {
    constexpr int Vendas = 80, Edicoes = 80;
    // The corrected coupon sorts after the sales' keys and their day, so each sale moves its
    // records while the editor works on them.
    GraveDoc({9000, "02/03/2026", 900, 1, false, 0, {}, {{1, 0, VL("1"), VL("35"), VL("18")}, {4, 0, VL("1"), VL("3,5"), VL("0")}}});
    std::vector<std::unique_ptr<ProcessoFilho>> tills;
    tills.push_back(std::make_unique<ProcessoFilho>([](ProcessoFilho& eu) {
        if (!eu.aguardePai()) return 2;
        for (int v = 0; v < Vendas; ++v) {
            const int32_t chave = 1000 + v;
            RegCupom c;
            c.grave<"INDEXFIELD">(chave);
            c.grave<"DATA">(QStringLiteral("02/03/2026"));
            c.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(QStringLiteral("02/03/2026"))));
            c.grave<"NUMERO_COO">(200 + v);
            c.grave<"IDCOPIA">(1);
            c = ComVerificacao(c);
            QVector<RegCupomProduto> itens;
            for (int n = 1; n <= 3; ++n) {
                RegCupomProduto i;
                i.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
                i.grave<"NUMERO_ITEM">(n);
                i.grave<"TOTAL">(VL("10"));
                itens.append(ComVerificacao(i));
            }
            OpcoesTravaRede o;
            o.aguardar = true;
            TravaArquivoControle trava(QStringLiteral("CUPOM"), o);
            if (!trava) return 3;
            if (GraveCupomArquivos(c, itens, false, false, true) != 0) return 4;
        }
        return 0;
    }));
    tills.push_back(std::make_unique<ProcessoFilho>([](ProcessoFilho& eu) {
        if (!eu.aguardePai()) return 2;
        for (int e = 0; e < Edicoes; ++e) {
            RegCupom c;
            if (!ReturnCupom_ByIndexField(c, 9000)) return 3;
            c.grave<"ODOMETRO">(e + 1);
            c.grave<"DATA">(e % 2 ? QStringLiteral("02/03/2026") : QStringLiteral("03/03/2026"));
            QVector<RegCupomProduto> itens = ReturnItensCupom(9000);
            if (itens.isEmpty()) return 4;
            if (e % 3 == 0) itens.append(itens.first());
            else if (itens.size() > 1) itens.removeLast();
            if (GraveAlteracaoCupomArquivos(c, itens) != ResultadoMudancaCupons::Feita) return 5;
            if (AltereStatusCupom(5) != ResultadoMudancaCupons::Feita) return 6;
        }
        return 0;
    }));
    for (auto& t : tills) t->aviseFilho();
    for (auto& t : tills) EXPECT_EQ(t->espere(180000), 0);
    EXPECT_EQ(ProblemasArquivosCupons(), QStringList());
    for (int v = 0; v < Vendas; ++v) {
        RegCupom c;
        ASSERT_TRUE(ReturnCupom_ByIndexField(c, 1000 + v)) << v;
        EXPECT_EQ(ReturnItensCupom(1000 + v).size(), 3) << v;
    }
    RegCupom c;
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 9000));
    EXPECT_EQ(c.leia<"ODOMETRO">(), Edicoes);
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 5));
    EXPECT_EQ(c.leia<"CANCELADO">(), Edicoes % 2 == 1);
}

}  // namespace teste_registros_cupons
