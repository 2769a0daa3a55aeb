// The road's tests' scale of the spooler's windows: taken only by a station whose documents all go
// to the test environment, and then each window keeps its order to the work it waits for; any
// other station, or a value out of range, keeps every window whole and logs the refusal.
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/escala_janelas.h"
#include "common/estado.h"
#include "dfe/spooler/config_spooler.h"
#include "server/estado_servidor.h"
#include "support/estacao_temporaria.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class EscalaJanelasTeste : public ::testing::Test {
protected:
    void SetUp() override {
        tipo_ = frmMain().TipoDFe;
        modo_ = frmMain().ModoDFeAtivo;
        volteAoInteiro();
    }
    void TearDown() override {
        qunsetenv("PDV_ESCALA_JANELAS_TESTE");
        frmMain().TipoDFe = tipo_;
        frmMain().ModoDFeAtivo = modo_;
        volteAoInteiro();
    }
    static void volteAoInteiro() {
        DefinaEscalaJanelas(1);
        configSpooler() = ConfigSpooler();
        estadoServidor().IntervaloFilaContingencia = EstadoServidor().IntervaloFilaContingencia;
    }
    void opcoes(const char* nfce, const char* nfe) {
        for (const char* nome : {"WC6169069.PEMU", "WC6169080.PEMU"}) QFile::remove(frmMain().PastaDados + nome);
        if (nfce) estacao_.escrevaOpcoes("DATA/WC6169069.PEMU", QByteArray("OP69_Ambiente=") + nfce + "\r\n");
        if (nfe) estacao_.escrevaOpcoes("DATA/WC6169080.PEMU", QByteArray("OP80_Ambiente=") + nfe + "\r\n");
    }
    static QString logSistema() {
        QString texto;
        for (const QString& nome : QDir(frmMain().PastaLog).entryList({QStringLiteral("SYSTEM*")}, QDir::Files)) {
            QStringList l;
            CarregueArquivoTexto(caminho(frmMain().PastaLog, nome), l);
            texto += l.join(u'\n');
        }
        return texto;
    }
    static void espereInteiras(const char* caso) {
        const ConfigSpooler inteiro;
        const ConfigSpooler& c = configSpooler();
        EXPECT_EQ(EscalaJanelas(), 1) << caso;
        EXPECT_EQ(JanelaSegundos(120, 10), 120) << caso;
        EXPECT_EQ(c.DFeTempoLimiteEmissao, inteiro.DFeTempoLimiteEmissao) << caso;
        EXPECT_EQ(c.DFeIntervaloCancelamento, inteiro.DFeIntervaloCancelamento) << caso;
        EXPECT_EQ(c.DFeTimeOutTransmissor, inteiro.DFeTimeOutTransmissor) << caso;
        EXPECT_EQ(c.DFeTimeOutNFCeOnline, inteiro.DFeTimeOutNFCeOnline) << caso;
        EXPECT_EQ(c.DFeTempoLimiteRequisicao, inteiro.DFeTempoLimiteRequisicao) << caso;
        EXPECT_EQ(estadoServidor().IntervaloFilaContingencia, EstadoServidor().IntervaloFilaContingencia) << caso;
    }

    EstacaoTemporaria estacao_;
    int tipo_ = 0;
    bool modo_ = false;
};

TEST_F(EscalaJanelasTeste, WithoutTheVariableEveryWindowStaysWhole) {
    opcoes("2", "2");
    EXPECT_EQ(AdoteEscalaJanelasTeste(), 1);
    espereInteiras("no variable");
    EXPECT_FALSE(logSistema().contains(QStringLiteral("PDV_ESCALA_JANELAS_TESTE"))) << logSistema().toStdString();
}

// A station that issues anything of fiscal value, or a value out of range, keeps its windows whole.
TEST_F(EscalaJanelasTeste, AStationOfProductionOrABadValueRefusesIt) {
    struct Caso {
        const char* nome;
        const char* valor;
        const char* nfce;
        const char* nfe;
        bool sat;
    } casos[] = {
        {"NFC-e in production", "12", "1", nullptr, false},
        {"NF-e in production", "12", "2", "1", false},
        {"NFC-e environment unsaid", "12", "", nullptr, false},
        {"no NFC-e options", "12", nullptr, "2", false},
        {"SAT mode", "12", "2", "2", true},
        {"not a number", "doze", "2", "2", false},
        {"scale 1", "1", "2", "2", false},
        {"scale past its range", "5000", "2", "2", false},
    };
    for (const Caso& c : casos) {
        opcoes(c.nfce, c.nfe);
        frmMain().ModoDFeAtivo = c.sat;
        frmMain().TipoDFe = c.sat ? 1 : 2;
        qputenv("PDV_ESCALA_JANELAS_TESTE", c.valor);
        const int recusas = int(logSistema().count(QStringLiteral("PDV_ESCALA_JANELAS_TESTE recusada")));
        EXPECT_EQ(AdoteEscalaJanelasTeste(), 1) << c.nome;
        espereInteiras(c.nome);
        EXPECT_EQ(logSistema().count(QStringLiteral("PDV_ESCALA_JANELAS_TESTE recusada")), recusas + 1) << c.nome;
    }
}

// Taken: the answer window, the gap between two starts of a cancellation and the passes shrink,
// never below the time limit of the transmitter's longest run (twice its limit, an NF-e) they
// must outlast; the limits themselves keep room for the run; a request's age limit stays whole.
TEST_F(EscalaJanelasTeste, ATestStationTakesItAndEachWindowOutlastsTheWorkItWaitsFor) {
    opcoes("2", "2");
    qputenv("PDV_ESCALA_JANELAS_TESTE", "12");
    EXPECT_EQ(AdoteEscalaJanelasTeste(), 12);
    EXPECT_TRUE(logSistema().contains(QStringLiteral("Janelas do spooler na escala de teste 1/12"))) << logSistema().toStdString();
    const ConfigSpooler inteiro;
    const ConfigSpooler& c = configSpooler();
    EXPECT_EQ(c.DFeTimeOutTransmissor, MinimoTempoLimiteTransmissorEscala);
    EXPECT_EQ(c.DFeTimeOutNFCeOnline, MinimoTempoLimiteTransmissorEscala);
    EXPECT_EQ(c.DFeTempoLimiteEmissao, 2 * c.DFeTimeOutTransmissor + 10);
    EXPECT_LT(c.DFeTempoLimiteEmissao, inteiro.DFeTempoLimiteEmissao);
    EXPECT_EQ(c.DFeIntervaloCancelamento, 2 * c.DFeTimeOutTransmissor);
    EXPECT_EQ(estadoServidor().IntervaloFilaContingencia, c.DFeTimeOutTransmissor);
    EXPECT_EQ(c.DFeTempoLimiteRequisicao, inteiro.DFeTempoLimiteRequisicao);
    EXPECT_EQ(JanelaSegundos(120, 10), 10);
    EXPECT_EQ(JanelaSegundos(240, 10), 20);
    // Asked again (the next program of the road, or a second look), nothing is divided twice.
    EXPECT_EQ(AdoteEscalaJanelasTeste(), 12);
    EXPECT_EQ(c.DFeTempoLimiteEmissao, 2 * c.DFeTimeOutTransmissor + 10);
    // A window only shrinks: one shorter than its floor stays as it is.
    EXPECT_EQ(JanelaSegundos(5, 10), 5);
}

}  // namespace
