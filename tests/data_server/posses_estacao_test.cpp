// What a station has one of, claimed by processes of their own on one server database: the second
// claimant is refused with the holder named, a holder that stops giving life signs loses its claim
// once its validity passes on the database server's clock (and at once to a start on its own
// machine when its process is gone), and a holder replaced meanwhile finds out at its renewal.
#include "common/estado.h"
#include "data/bd.h"
#include "data/posses_estacao.h"
#include "data/schema/bdversion.h"
#include "data_server/servidor_teste.h"
#include "support/bancos_servidor_teste.h"
#include "support/espera_teste.h"
#include "support/estacao_temporaria.h"
#include "support/processo_filho.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

bool prepareTabelaPosses() {
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina == QLatin1String("AtualizeTabelaPossesEstacao")) return TBDVersion::RodePasso(p);
    return false;
}

void escreva(const QString& arquivo, const QString& texto) {
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(texto.toUtf8());
}

QString leia(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A claimant on a machine of its own: claims the key, tells the parent the outcome (and the holder
// it met) in the file, and, holding it, renews it until the parent says stop. With morrer it ends
// without giving the claim up, as a killed program would, after the parent's word.
int rodeReclamante(ProcessoFilho& f, const QString& maquina, const QString& chave, int validade,
                   const QString& saida, bool morrer) {
    frmMain().NomeMaquina = maquina;
    if (!BD().FB_IniciarBancoSERVER()) return 91;
    PossesEstacao& p = PossesEstacao::instancia();
    p.definaValidade(validade);
    p.definaIdentidade(QStringLiteral("/posto/") + maquina, QStringLiteral("PDV"));
    OcupantePosse ocupante;
    const ResultadoPosse r = p.tome(chave, &ocupante);
    escreva(saida, r == ResultadoPosse::Tomada    ? QStringLiteral("TOMADA")
                   : r == ResultadoPosse::Ocupada ? QStringLiteral("OCUPADA ") + DescrevaOcupantePosse(ocupante)
                                                  : QStringLiteral("FALHA"));
    f.avisePai();
    if (r != ResultadoPosse::Tomada) {
        TBD::libere();
        return 0;
    }
    p.inicieRenovacao({});
    f.aguardePai(60000);
    if (morrer) ::_exit(0);
    p.pare();
    p.libereTodas();
    TBD::libere();
    return 0;
}

class PossesEstacaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ServidorDeTeste::disponivel())
            GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
        ASSERT_NO_FATAL_FAILURE(servidor.prepare());
        servidor.criadora.desconecte();
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        ASSERT_TRUE(prepareTabelaPosses());
        TBD::libere();
    }
    void TearDown() override {
        PossesEstacao::instancia().pare();
        TBD::libere();
    }

    QString arquivo(const char* nome) const { return estacao.pasta() + nome; }

    EstacaoTemporaria estacao;
    ServidorDeTeste servidor;
};

TEST_F(PossesEstacaoTest, TheSecondClaimantIsRefusedWithTheHolderNamed) {
    const QString a = arquivo("a.txt"), b = arquivo("b.txt");
    ProcessoFilho primeiro([&](ProcessoFilho& f) { return rodeReclamante(f, "CAIXA01", "PDV 1", 30, a, false); });
    ASSERT_TRUE(primeiro.aguardeFilho(60000));
    ASSERT_EQ(leia(a), "TOMADA");

    // Another machine with the same terminal number, while the first lives.
    ProcessoFilho segundo([&](ProcessoFilho& f) { return rodeReclamante(f, "CAIXA02", "PDV 1", 30, b, false); });
    ASSERT_TRUE(segundo.aguardeFilho(60000));
    EXPECT_EQ(segundo.espere(), 0);
    const QString recusa = leia(b);
    EXPECT_TRUE(recusa.startsWith("OCUPADA ")) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains("PDV na máquina CAIXA01")) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains("pasta /posto/CAIXA01")) << recusa.toStdString();

    // Another terminal number is another claim.
    ProcessoFilho terceiro([&](ProcessoFilho& f) { return rodeReclamante(f, "CAIXA02", "PDV 2", 30, b, false); });
    ASSERT_TRUE(terceiro.aguardeFilho(60000));
    EXPECT_EQ(leia(b), "TOMADA");
    terceiro.aviseFilho();
    EXPECT_EQ(terceiro.espere(), 0);

    // Given up in order, the number is free at once.
    primeiro.aviseFilho();
    EXPECT_EQ(primeiro.espere(), 0);
    ProcessoFilho quarto([&](ProcessoFilho& f) { return rodeReclamante(f, "CAIXA02", "PDV 1", 30, b, false); });
    ASSERT_TRUE(quarto.aguardeFilho(60000));
    EXPECT_EQ(leia(b), "TOMADA");
    quarto.aviseFilho();
    EXPECT_EQ(quarto.espere(), 0);
}

// A server that died on a machine of its own keeps the station's server claimed until its last
// life sign is older than the validity it wrote, judged on the database server's clock; then the
// next server takes it.
TEST_F(PossesEstacaoTest, ADeadServersClaimIsTakenOverAfterItsExpiry) {
    const QString a = arquivo("a.txt"), b = arquivo("b.txt");
    {
        ProcessoFilho morto([&](ProcessoFilho& f) { return rodeReclamante(f, "SERVIDOR1", "SERVIDOR PDV", 3, a, true); });
        ASSERT_TRUE(morto.aguardeFilho(60000));
        ASSERT_EQ(leia(a), "TOMADA");
        morto.aviseFilho();
        EXPECT_EQ(morto.espere(), 0);
    }
    frmMain().NomeMaquina = QStringLiteral("SERVIDOR2");
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    PossesEstacao& p = PossesEstacao::instancia();
    p.definaIdentidade(QStringLiteral("/posto/SERVIDOR2"), QStringLiteral("SERVIDOR PDV (SQL)"));
    OcupantePosse ocupante;
    ASSERT_EQ(p.tome("SERVIDOR PDV", &ocupante), ResultadoPosse::Ocupada) << "refused while the life sign is fresh";
    EXPECT_EQ(ocupante.maquina, "SERVIDOR1");
    EXPECT_TRUE(EspereAte([&] { return p.tome("SERVIDOR PDV") == ResultadoPosse::Tomada; }, 20000))
        << "taken over once the dead server's life sign expired";
    EXPECT_TRUE(p.mantida("SERVIDOR PDV"));
    p.libereTodas();
}

// On its own machine a holder whose process is gone holds nothing: a till killed and started again
// does not wait for the validity.
TEST_F(PossesEstacaoTest, AHolderOnThisMachineWhoseProcessIsGoneIsReplacedAtOnce) {
    const QString a = arquivo("a.txt");
    const QString maquina = QStringLiteral("CAIXA09");
    {
        ProcessoFilho morto([&](ProcessoFilho& f) { return rodeReclamante(f, maquina, "PDV 9", 300, a, true); });
        ASSERT_TRUE(morto.aguardeFilho(60000));
        ASSERT_EQ(leia(a), "TOMADA");
        morto.aviseFilho();
        EXPECT_EQ(morto.espere(), 0);
    }
    frmMain().NomeMaquina = maquina;
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_EQ(PossesEstacao::instancia().tome("PDV 9"), ResultadoPosse::Tomada);
    PossesEstacao::instancia().libereTodas();
}

// A holder held up past its validity whose claim another run took meanwhile learns it at its next
// renewal, and holds nothing from then on.
TEST_F(PossesEstacaoTest, AHolderReplacedWhileItGaveNoSignFindsOutAtItsRenewal) {
    frmMain().NomeMaquina = QStringLiteral("SERVIDOR1");
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    PossesEstacao& p = PossesEstacao::instancia();
    ASSERT_EQ(p.tome("SERVIDOR PDV"), ResultadoPosse::Tomada);
    // Another server's takeover, as its claim would write it.
    RodeNoServidorTeste(QStringLiteral("update POSSES_ESTACAO set DONO='OUTRO', MAQUINA='SERVIDOR2', PROCESSO=1 "
                                       "where CHAVE='SERVIDOR PDV'"));
    int avisos = 0;
    QString perdida;
    p.inicieRenovacao([&](const QString& chave, const OcupantePosse& o) {
        ++avisos;
        perdida = chave + ' ' + o.maquina;
    });
    EXPECT_TRUE(EspereAte([&] { return avisos > 0; }, 20000));
    EXPECT_EQ(perdida, "SERVIDOR PDV SERVIDOR2");
    EXPECT_FALSE(p.mantida("SERVIDOR PDV"));
    EXPECT_TRUE(p.perdida("SERVIDOR PDV"));
    p.pare();
}

}  // namespace
