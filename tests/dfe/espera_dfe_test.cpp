// The station's wait for its document, on a fixed clock: the reads every 2 seconds up to the
// kind's limit, the end at a final status, and the further reads for a number written after
// the status.
#include "common/relogio.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/espera_dfe.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct LinhaNoTempo {
    qint64 aPartirMs;  // from this moment of the wait on
    int status;
    int32_t numero;
};

class EsperaDFeTest : public ::testing::Test {
protected:
    void SetUp() override { instaleRelogio(&relogio); }
    void TearDown() override { instaleRelogio(nullptr); }

    // The row as it stands at each moment; the pause moves the clock.
    EsperaDocumentoDFe espera(int tipo, QList<LinhaNoTempo> linhas) {
        const qint64 inicio = relogio.milissegundos();
        return EsperaDocumentoDFe(
            tipo,
            [this, linhas, inicio](int32_t, LeituraEsperaDFe& l) {
                const qint64 agora = relogio.milissegundos() - inicio;
                for (const LinhaNoTempo& x : linhas)
                    if (agora >= x.aPartirMs) {
                        l.status = x.status;
                        l.numero = x.numero;
                        l.mensagemErro = x.status < 1000 && x.status >= 900 ? QStringLiteral("Rejeição 539") : QString();
                    }
                return true;
            },
            [this](int ms) { relogio.avance(ms); });
    }
    qint64 decorrido(qint64 inicio) const { return relogio.milissegundos() - inicio; }

    RelogioFixo relogio{QDateTime(QDate(2026, 12, 14), QTime(10, 0))};
};

TEST_F(EsperaDFeTest, ResultByWhatTheRowShows) {
    using R = EsperaDocumentoDFe::Resultado;
    const struct {
        const char* caso;
        int tipo;
        QList<LinhaNoTempo> linhas;
        R resultado;
        int leituras;
        qint64 ms;
        int32_t numero;
    } casos[] = {
        {"issued at the third read", 2, {{0, 10, 0}, {4000, 1000, 42}}, R::Emitido, 3, 4000, 42},
        {"rejected", 2, {{0, 11, 0}, {1500, 902, 0}}, R::Falha, 2, 2000, 0},
        {"never answered (NFC-e)", 2, {{0, 10, 0}}, R::SemResposta, 16, 30000, 0},
        {"never answered (SAT)", 1, {{0, 0, 0}}, R::SemResposta, 16, 30000, 0},
        {"never answered (NF-e)", 0, {{0, 11, 0}}, R::SemResposta, 31, 60000, 0},
        {"NF-e answered at 50 s", 0, {{0, 11, 0}, {50000, 1000, 7}}, R::Emitido, 26, 50000, 7},
        {"number two reads after the status", 2, {{0, 1000, 0}, {2000, 1000, 43}}, R::Emitido, 3, 2000, 43},
        {"number never written", 2, {{0, 1000, 0}}, R::Emitido, 11, 10000, 0},
        {"cancellation pending in contingency", 2, {{0, 91001, 9}}, R::Emitido, 1, 0, 9},
    };
    for (const auto& c : casos) {
        const qint64 inicio = relogio.milissegundos();
        EsperaDocumentoDFe e = espera(c.tipo, c.linhas);
        EXPECT_EQ(e.aguarde(1), c.resultado) << c.caso;
        EXPECT_EQ(e.leituras(), c.leituras) << c.caso;
        EXPECT_EQ(decorrido(inicio), c.ms) << c.caso;
        EXPECT_EQ(e.leitura().numero, c.numero) << c.caso;
    }
}

TEST_F(EsperaDFeTest, AFailureCarriesTheRowsMessage) {
    EsperaDocumentoDFe e = espera(2, {{0, 904, 0}});
    EXPECT_EQ(e.aguarde(1), EsperaDocumentoDFe::Resultado::Falha);
    EXPECT_EQ(e.leitura().mensagemErro, "Rejeição 539");
    EXPECT_EQ(e.leitura().status, 904);
}

// The PDV server dies while the row is still in its queue: the wait ends in seconds instead of
// running to its limit, wherever the death falls in the read cycle; a server that answers again
// at the second look, or a row that ends meanwhile, goes on as before.
TEST_F(EsperaDFeTest, AServerThatDiesIsToldWithinSecondsOfItsDeath) {
    using R = EsperaDocumentoDFe::Resultado;
    for (qint64 morte = 0; morte <= 6000; morte += 250) {
        const qint64 inicio = relogio.milissegundos();
        EsperaDocumentoDFe e = espera(2, {{0, 11, 0}});
        e.servidorAtende = [&] { return decorrido(inicio) < morte; };
        EXPECT_EQ(e.aguarde(1), R::SemServidor) << morte;
        EXPECT_TRUE(e.servidorCaiu()) << morte;
        EXPECT_LE(decorrido(inicio) - morte, 5000) << morte;
    }
    const struct {
        const char* caso;
        QList<LinhaNoTempo> linhas;
        std::function<bool(qint64)> atende;
        R resultado;
    } casos[] = {
        {"refused once, then back", {{0, 11, 0}, {9000, 1000, 5}}, [](qint64 t) { return t < 4000 || t >= 5000; }, R::Emitido},
        {"issued while the death is confirmed", {{0, 11, 0}, {4500, 1000, 6}}, [](qint64 t) { return t < 4000; }, R::Emitido},
        {"failed while the death is confirmed", {{0, 10, 0}, {4500, 904, 0}}, [](qint64 t) { return t < 4000; }, R::Falha},
    };
    for (const auto& c : casos) {
        const qint64 inicio = relogio.milissegundos();
        EsperaDocumentoDFe e = espera(2, c.linhas);
        e.servidorAtende = [&] { return c.atende(decorrido(inicio)); };
        EXPECT_EQ(e.aguarde(1), c.resultado) << c.caso;
    }
}

}  // namespace
