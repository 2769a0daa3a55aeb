// The guarded Z cut by a power cut (or a kill) at each point of it (support/corte_energia.h), then
// the next start's settling of a Z left noted: when the printer made the Z, its day is recorded
// once (one Z record with the day's sales, one next-number record, the day's two totalizer history
// records, the guard's date) and no note is left; when it did not, nothing of a Z is recorded.
#include "reducaoz_teste.h"

#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "support/corte_energia.h"

#include <cstdio>

namespace {

using namespace CorteEnergia;

// The operator of a Z: the confirmation answered with its digit, every box Ok.
class OperadorZ final : public Operador {
public:
    explicit OperadorZ(int (*confirme)(QDialog&)) : confirme_(confirme) {}
    RespostaOperador responda(const PedidoOperador& p) override {
        DigaFato(QStringLiteral("caixa"), p.texto.simplified());
        return {mrOk, {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        return nome == QLatin1String("TfrmReducaoZ_Confirmacao") ? confirme_(d) : 1;
    }

private:
    int (*confirme_)(QDialog&);
};

class CorteReducaoZ : public ReducaoZGuardadaTeste {
protected:
    void SetUp() override {
        const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
        if (raiz.isEmpty()) {
            ReducaoZGuardadaTeste::SetUp();
            return;
        }
        // A till run again on the station the test left: the process set as the fixture sets it.
        frmMain().definaPastas(raiz);
        prepareProcesso();
        frmMain().NumeroSerieECF = ECFSimulado(PastaECFSimulado()).dados().NumeroSerie;
    }
    static int registrosZ() {
        QVector<RegReducaoZ> r;
        return LeiaReducoesZ(0, 99999999, 1, r) ? int(r.size()) : -1;
    }
};

TEST_F(CorteReducaoZ, DISABLED_Caixa) {
    const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
    if (raiz.isEmpty()) GTEST_SKIP();
    static OperadorZ operador(&confirme);
    instaleOperador(&operador);
    if (qEnvironmentVariable("PDV_CORTE_MODO") == QLatin1String("z")) {
        Marque(raiz, QStringLiteral("inicio"));
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        const bool feita = z.Execute();
        Marque(raiz, QStringLiteral("fim"));
        std::exit(feita ? 0 : 7);
    }
    // The next start.
    FontesEncerrantesZ fontes;
    fontes.ultimoCupom = [] { return int32_t(41); };
    DigaFato("concluida", ConcluaReducaoZPendente(fontes) ? 1 : 0);
    DigaFato("nota", QFile::exists(ArquivoReducaoZPendente()) ? 1 : 0);
    DigaFato("impressora", reducoesImpressora());
    DigaFato("registros", registrosZ());
    QVector<RegReducaoZ> r;
    DigaFato("venda_bruta", LeiaReducoesZ(0, 99999999, 1, r) && !r.isEmpty() ? r[0].leia<"VENDABRUTA">().bruto() : -1);
    DigaFato("proximo_coo", registrosProximoCOO());
    DigaFato("historico", registrosHistorico(DataToDiaSerial(DiaZ)));
    DigaFato("guarda", LeiaLinhaArquivo(ArquivoGuardaReducaoZ(), 2).startsWith(DiaZ) ? 1 : 0);
    std::exit(0);
}

TEST_F(CorteReducaoZ, AGuardedZCutAtAnyPointIsRecordedOnceExactlyWhenThePrinterMadeIt) {
    ImpFiscal_FechaPorta();
    DescarteBemaFI32Simulada();
    Gravacao g(estacao.pasta());
    ASSERT_TRUE(g.valida()) << g.erro().toStdString();
    g.definaPares({QDir(g.raiz()).relativeFilePath(QDir(PastaECFSimulado()).absolutePath())});
    QByteArray saida;
    ASSERT_EQ(RodeTeste("CorteReducaoZ.DISABLED_Caixa", {{"PDV_CORTE_PASTA", g.raiz()}, {"PDV_CORTE_MODO", "z"}}, &g, &saida),
              0)
        << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    ASSERT_EQ(g.confiraFinal(), QString());
    std::printf("%d notes, %d points\n%s\n", int(g.notas().size()), int(g.pontos("inicio", "fim").size()),
                qPrintable(g.resumo()));
    QTemporaryDir dir;
    int n = 0;
    for (const PontoCorte& p : PontosAVerificar(g, "inicio", "fim", 6)) {
        SCOPED_TRACE(p.nome().toStdString());
        const QString pasta = dir.path() + '/' + QString::number(++n);
        ASSERT_TRUE(g.reconstrua(p.ponto, p.variante, pasta, p.semente)) << g.erroReconstrucao().toStdString();
        QByteArray s;
        ASSERT_EQ(RodeTeste("CorteReducaoZ.DISABLED_Caixa", {{"PDV_CORTE_PASTA", pasta}}, nullptr, &s), 0) << s.toStdString();
        const auto f = Fatos(s);
        const auto fato = [&](const char* nome) {
            const auto it = f.find(QString::fromLatin1(nome));
            return it == f.end() ? QStringLiteral("?") : it->second;
        };
        const QString onde = QString::fromLocal8Bit(s);
        EXPECT_EQ(fato("nota"), QStringLiteral("0")) << onde.toStdString();
        if (fato("impressora") == "1") {
            EXPECT_EQ(fato("registros"), QStringLiteral("1")) << onde.toStdString();
            EXPECT_EQ(fato("venda_bruta"), QString::number(V("100,00").bruto())) << onde.toStdString();
            EXPECT_EQ(fato("proximo_coo"), QStringLiteral("1")) << onde.toStdString();
            EXPECT_EQ(fato("historico"), QStringLiteral("2")) << onde.toStdString();
            EXPECT_EQ(fato("guarda"), QStringLiteral("1")) << onde.toStdString();
        } else {
            EXPECT_EQ(fato("impressora"), QStringLiteral("0")) << onde.toStdString();
            EXPECT_EQ(fato("registros"), QStringLiteral("0")) << onde.toStdString();
            EXPECT_EQ(fato("proximo_coo"), QStringLiteral("0")) << onde.toStdString();
        }
        if (HasFailure()) break;
    }
    std::printf("Z cut at %d points\n", n);
}

}  // namespace
