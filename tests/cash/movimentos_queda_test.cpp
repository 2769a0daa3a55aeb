// A till killed (SIGKILL) at each write of a numbered withdrawal, then started again to register
// another: the killed withdrawal is stored whole, in its cash entry, its record and its
// SANGRIA_MAIN row, or not at all, and its number is never given to another.
#include "caixa_fixture.h"

#include "cash/lancamentos.h"
#include "cash/movimentos/sangrias.h"
#include "data/bd.h"
#include "data/records/layouts_formas_pagamento.h"
#include "registry/formas/formas_pagamento.h"

#include <QFile>
#include <QProcess>

namespace {

class MovimentosQuedaTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        graveCaixa(1, "PISTA");
        RegFormaPagamento f;
        f.grave<"INDEXFIELD">(1);
        f.grave<"CODIGOID">(1);
        f.grave<"CODIGOPEMU">(1);
        f.grave<"DESCRICAO">(QStringLiteral("DINHEIRO"));
        f.grave<"TIPO">(1);
        ASSERT_EQ(GraveFormaPagamento(f), 0);
        estacao.escreva("DATA/WC6169048.PEMU", "ATIVO=T\r\nNUMERO_VIAS_COMPROVANTE_NAO_FISCAL=1\r\n");
        estacao.escreva("DATA/PEMUGAS.ID", "7\r\n");
    }
    // Runs the till; true when it ended by itself with 0, false when killed.
    bool rode(int32_t turno, const char* passo, int sangrias) {
        QProcess filho;
        filho.start(PDV_CAIXA_SANGRIAS, {estacao.pasta(), pastaServidor(), QString::number(turno), passo, "1",
                                         QString::number(sangrias)});
        EXPECT_TRUE(filho.waitForStarted());
        EXPECT_TRUE(filho.waitForFinished(60000));
        const bool normal = filho.exitStatus() == QProcess::NormalExit;
        if (normal) EXPECT_EQ(filho.exitCode(), 0) << filho.readAllStandardError().toStdString();
        return normal;
    }
};

// Each till started again finishes what the killed one noted before it registers its own, which
// the next kill interrupts at the next write.
TEST_F(MovimentosQuedaTest, SangriaMortaEmCadaEscritaFicaInteiraOuNaoExiste) {
    constexpr int32_t Turno = 2000101;
    insiraTurno(turno(Turno, 1, 1));
    const int64_t gerador = valor("SELECT GEN_ID(SANGRIA_MAIN_G1, 0) FROM RDB$DATABASE").toLongLong();
    TBD::libere();  // the database is the till's alone while it runs
    for (const char* passo : {"diario", "lancamento", "registro", "tabela", "fim"}) EXPECT_FALSE(rode(Turno, passo, 1)) << passo;
    EXPECT_TRUE(rode(Turno, "nenhum", 1));
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());

    // The one killed before its note stored nothing and its number (the first) is gone; the
    // four killed after it were finished, each once, under their own numbers.
    QList<RegLancamentoCaixa> lancamentos;
    ASSERT_TRUE(LeiaLancamentosTurno(Turno, lancamentos));
    EXPECT_EQ(lancamentos.size(), 5);
    int registros = 0;
    EXPECT_EQ(TotalSangriasTurno(Turno, TipoSangria::Sangria, &registros), Valor::deInteiro(50));
    EXPECT_EQ(registros, 5);
    QStringList numeros;
    for (int i = 2; i <= 6; ++i) numeros << QString::number(7000000 + gerador + i);
    EXPECT_EQ(valores(QStringLiteral("SELECT INDEXFIELD FROM SANGRIA_MAIN WHERE COD_CAIXA=%1 ORDER BY INDEXFIELD").arg(Turno)),
              numeros);
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "DATA/PDV/MOVIMENTO_CAIXA_3.PND"));
}

}  // namespace
