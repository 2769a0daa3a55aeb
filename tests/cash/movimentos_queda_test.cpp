// A till killed (SIGKILL) at each write of a numbered withdrawal, then started again to register
// another: the killed withdrawal is stored whole, in its cash entry, its record and its
// SANGRIA_MAIN row, or not at all, and its number is never given to another.
#include "caixa_fixture.h"

#include "cash/lancamentos.h"
#include "cash/movimentos/sangrias.h"
#include "common/valores.h"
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
    bool rode(int32_t turno, const char* passo, int sangrias, int vez = 1) {
        QProcess filho;
        filho.start(PDV_CAIXA_SANGRIAS, {estacao.pasta(), pastaServidor(), QString::number(turno), passo, QString::number(vez),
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

// The same kills on withdrawals made of the smart safe's deposits, a new deposit in the safe
// before each run: every deposit ends in SANGRIA_MAIN once, and the rows, the records and the
// cash entries tell the same total.
TEST_F(MovimentosQuedaTest, DepositosDoCofreMortosEmCadaEscritaFicamUmaVez) {
    constexpr int32_t Turno = 2000102;
    insiraTurno(turno(Turno, 1, 1));
    estacao.escreva("DATA/WC6169048.PEMU", "ATIVO=T\r\nINTEGRACAO_COFRE_HABILITADO=T\r\nINTEGRACAO_COFRE_CODIGOCOFRE=C9\r\n"
                                           "TIPO_INTEGRACAO=0\r\n");
    TBD::libere();
    const struct {
        const char* passo;
        int vez;
    } quedas[] = {{"diario", 1}, {"tabela", 2}, {"fim", 1}, {"nenhum", 1}};
    QByteArray cofre;
    int deposito = 0;
    for (const auto& q : quedas) {
        ++deposito;
        cofre += QStringLiteral("%1;%2;%3,00;USUARIO;14/12/2026;08:00;T\r\n").arg(100 + deposito).arg(deposito).arg(deposito * 10).toLatin1();
        estacao.escreva("DATA/COFRE_SIMULADO/DEPOSITOS.TXT", cofre);
        EXPECT_EQ(rode(Turno, q.passo, 1, q.vez), QByteArray(q.passo) == "nenhum") << q.passo << q.vez;
    }
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());

    QStringList ids;
    for (int i = 1; i <= deposito; ++i) ids << QString::number(100 + i);
    EXPECT_EQ(valores(QStringLiteral("SELECT BRINKS_ID_DEPOSITO FROM SANGRIA_MAIN WHERE COD_CAIXA=%1 ORDER BY BRINKS_ID_DEPOSITO").arg(Turno)),
              ids);
    const Valor total = Valor::deInteiro(10 * deposito * (deposito + 1) / 2);
    EXPECT_EQ(TextoToValor(valor(QStringLiteral("SELECT SUM(VALOR) FROM SANGRIA_MAIN WHERE COD_CAIXA=%1").arg(Turno)).replace('.', ',')), total);
    EXPECT_EQ(TotalSangriasTurno(Turno, TipoSangria::Sangria), total);
    QList<RegLancamentoCaixa> lancamentos;
    ASSERT_TRUE(LeiaLancamentosTurno(Turno, lancamentos));
    Valor saidas;
    for (const RegLancamentoCaixa& l : lancamentos) saidas += l.leia<"VALOR">();
    EXPECT_EQ(saidas, total);
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "DATA/PDV/MOVIMENTO_CAIXA_3.PND"));
}

}  // namespace
