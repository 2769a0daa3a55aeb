// A till killed (SIGKILL) at each write of a numbered withdrawal, then started again to register
// another: the killed withdrawal is stored whole, in its cash entry, its record and its
// SANGRIA_MAIN row, or not at all, and its number is never given to another. The off-line sales
// of a till's local copy reach the chosen shift once, also when the till is killed at each step
// of their flush.
#include "caixa_fixture.h"
#include "standalone_teste.h"

#include "cash/lancamentos.h"
#include "cash/lista_caixas.h"
#include "cash/movimentos/sangrias.h"
#include "closing/caixas/vendas_standalone.h"
#include "common/calendario.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/records/layouts_formas_pagamento.h"
#include "registry/formas/formas_pagamento.h"

#include <QFile>
#include <QFileInfo>
#include <QDialog>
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
        estacao.escrevaOpcoes("DATA/WC6169048.PEMU", "ATIVO=T\r\nNUMERO_VIAS_COMPROVANTE_NAO_FISCAL=1\r\n");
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
        if (normal) {
            EXPECT_EQ(filho.exitCode(), 0) << filho.readAllStandardError().toStdString();
        }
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

// A station whose local copy holds sales made off-line: pending coupons 5, 6 and 9 of two local
// shifts (9 cancelled), and coupon 4 sent by an earlier flush.
class VendasStandAloneTest : public CaixaTest {
protected:
    static constexpr int32_t Turno = 2000301;
    void SetUp() override {
        CaixaTest::SetUp();
        graveCaixa(1, "PISTA");
        insiraTurno(turno(Turno, 1, 1));
        frmMain().NumeroPDV = 3;
        ASSERT_TRUE(copieBancoServidorModelo(copiaLocal()));
        ASSERT_TRUE(BD().FB_CONNECT_SERVER_StandAlone(true));
        rodeLocal({"insert into CAIXAS_TOTAL (INDEXFIELD, CAIXA, BICOS, DATA_FECHAMENTO) values (2000201, 1, '', 0)",
                   "insert into CAIXAS_TOTAL (INDEXFIELD, CAIXA, BICOS, DATA_FECHAMENTO) values (2000202, 1, '', 0)"});
        cupomLocal(4, 2000201, "3.00", 1234567, 1, false);
        cupomLocal(5, 2000201, "10.01", 0, 2, false);
        cupomLocal(6, 2000202, "20.50", 1, 0, false);
        cupomLocal(9, 2000202, "7.99", 0, 1, true);
        servicos = VendasStandAloneTeste(&servidorOnLine, &solicitacoes);
    }
    QString copiaLocal() const { return estacao.pasta() + "DATA_SA/BD/PEMUPDV_SERVER.FDB"; }
    void rodeLocal(const QStringList& comandos) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryStandAlone(q, t);
        for (const QString& c : comandos) {
            q->definaSQL(c);
            ASSERT_TRUE(q->execute()) << c.toStdString() << q->erro().texto().toStdString();
        }
        ASSERT_TRUE(t->confirme());
    }
    QStringList valoresLocal(const QString& sql) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryStandAlone(q, t);
        q->definaSQL(sql);
        QStringList l;
        if (!q->abra()) return {"erro"};
        for (; !q->eof(); q->proximo()) {
            QStringList linha;
            for (const QString& c : q->campos()) linha << q->campo(c).texto();
            l << linha.join('|');
        }
        return l;
    }
    // A coupon with its items (numbered 1..n, 1,000 each) and one cash payment of its total.
    void cupomLocal(int32_t codigo, int32_t turnoLocal, const char* total, int64_t flush, int itens, bool cancelado) {
        QStringList c{QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, SERVER_FLUSH, COD_CAIXA, NUMERO_COO, TOTAL, "
                                     "CLIENTE_COD, CLIENTE_CODPEMU, CANCELADO, PLACA) values (%1, %2, %3, %4, %5, 0, 0, "
                                     "'%6', 'ABC%1')")
                          .arg(codigo)
                          .arg(flush)
                          .arg(turnoLocal)
                          .arg(100 + codigo)
                          .arg(total)
                          .arg(cancelado ? 'T' : 'F'),
                      QStringLiteral("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, "
                                     "DATA_DEPOSITO, VALOR) values (%1, 1, 1, 1, 0, %2)")
                          .arg(codigo)
                          .arg(total)};
        for (int i = 1; i <= itens; ++i)
            c << QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, QUANTIDADE) values (%1, %2, 1)")
                     .arg(codigo)
                     .arg(i);
        rodeLocal(c);
    }
    // What the server holds of the flushed coupons, in code order: code, shift, mark, check
    // number, placa, total; and how many items and payments.
    void confiraServidor(const QList<int32_t>& esperados) {
        const QStringList cupons = valores(QStringLiteral(
            "select INDEXFIELD || '|' || COD_CAIXA || '|' || SERVER_FLUSH || '|' || CHECKSUM || '|' || PLACA from "
            "CUPOM_MAIN order by INDEXFIELD"));
        ASSERT_EQ(cupons.size(), 3) << cupons.join(' ').toStdString();
        const QStringList placas{"ABC5", "ABC6", "ABC9"};
        QList<int32_t> codigos;
        for (int i = 0; i < 3; ++i) {
            const QStringList c = cupons[i].split('|');
            codigos << c[0].toInt();
            EXPECT_EQ(c[1], QString::number(Turno));
            EXPECT_EQ(c[2], "72");
            EXPECT_EQ(c[3], QString::number(CodigoVerificacaoCupomTeste(c[0].toInt(), Turno)));
            EXPECT_EQ(c[4], placas[i]);
        }
        if (!esperados.isEmpty()) {
            EXPECT_EQ(codigos, esperados);
        }
        EXPECT_EQ(valores(QStringLiteral("select INDEXFIELD_CUPOM_MAIN || '|' || CHECKSUM from CUPOM_ITENS order by 1")),
                  QStringList({QStringLiteral("%1|%2").arg(codigos[0]).arg(CodigoVerificacaoItemTeste(codigos[0], 1)),
                               QStringLiteral("%1|%2").arg(codigos[0]).arg(CodigoVerificacaoItemTeste(codigos[0], 2)),
                               QStringLiteral("%1|%2").arg(codigos[2]).arg(CodigoVerificacaoItemTeste(codigos[2], 1))}));
        EXPECT_EQ(valores(QStringLiteral("select cast(VALOR * 100 as integer) from CUPOM_PGTO order by INDEXFIELD_CUPOM_MAIN")),
                  QStringList({"1001", "2050", "799"}));
        // Each coupon once on the shift's money; the cancelled one as a cancelled sale.
        EXPECT_EQ(valores(QStringLiteral("select CANCELADO from CUPOM_MAIN order by INDEXFIELD")), QStringList({"F", "F", "T"}));
        EXPECT_EQ(valores(QStringLiteral("select TIPO || '|' || CODIGO_TIPO from CAIXAS_LANCAMENTOS where CODIGO_CAIXA = %1 "
                                         "order by CODIGO_TIPO")
                              .arg(Turno)),
                  QStringList({QStringLiteral("0|%1").arg(codigos[0]), QStringLiteral("0|%1").arg(codigos[1]),
                               QStringLiteral("4|%1").arg(codigos[2])}));
        Valor saldo;
        int n = 0;
        EXPECT_EQ(SaldoTurno(Turno, saldo, n), 0);
        EXPECT_EQ(saldo, TextoToValor("30,51"));
    }
    void confiraLocal(const QString& marca) {
        const QStringList marcas = valoresLocal("select SERVER_FLUSH from CUPOM_MAIN order by INDEXFIELD");
        ASSERT_EQ(marcas.size(), 4);
        EXPECT_EQ(marcas[0], "1234567");
        for (int i = 1; i < 4; ++i) EXPECT_EQ(marcas[i], marca.isEmpty() ? marcas[1] : marca);
        EXPECT_GT(marcas[1].toLongLong(), 1);
        EXPECT_EQ(valoresLocal("select count(*) from CAIXAS_TOTAL where DATA_FECHAMENTO <= 0"), QStringList{"0"});
        EXPECT_FALSE(QFile::exists(ArquivoVendasStandAlonePendentes()));
    }
    bool servidorOnLine = true;
    int solicitacoes = 0;
    ServicosVendasStandAlone servicos;
};

TEST_F(VendasStandAloneTest, VendasOffLineChegamUmaVezNoTurnoEscolhido) {
    const int64_t gerador = valor("SELECT GEN_ID(CUPOM_G1, 0) FROM RDB$DATABASE").toLongLong();
    ASSERT_TRUE(EnvieVendasStandAlone(Turno, servicos));
    confiraServidor({int32_t(gerador + 1), int32_t(gerador + 2), int32_t(gerador + 3)});
    confiraLocal(QString::number(ReturnSegundosAgora().parteInteira()));
    EXPECT_EQ(solicitacoes, 1);
    // Nothing is sent twice; a second selection still asks the server to process.
    ASSERT_TRUE(EnvieVendasStandAlone(Turno, servicos));
    confiraServidor({});
    EXPECT_EQ(solicitacoes, 2);
    // A till in stand-alone mode, or without a local copy, sends nothing.
    frmMain().ModoStandAlone = true;
    EXPECT_TRUE(EnvieVendasStandAlone(Turno, servicos));
    EXPECT_EQ(solicitacoes, 2);
}

// A server that does not answer leaves the coupons pending and the shift's selection refused,
// to be tried again at once; once it answers the selection sends them and goes on.
TEST_F(VendasStandAloneTest, ServidorQueNaoRespondeRecusaASelecao) {
    cadastros.listaFuncionarios = {{1, false, 1, 501, "JOANA"}};
    int abertas = 0;
    servicosCaixa().AbraTelaVendas = [&](auto&&...) { ++abertas; };
    ListaCaixasAbertos lista;
    lista.aoEnviarVendasStandAlone = [this](int32_t turno) { return EnvieVendasStandAlone(turno, servicos); };
    lista.CarregueListaCaixasAbertos();
    ASSERT_EQ(lista.selecionada(), 0);
    servidorOnLine = false;
    int avisos = 0;
    operador.conduza("TfrmMyTimerDialog", [&](QDialog&) {
        ++avisos;
        return int(mrOk);
    });
    EXPECT_FALSE(lista.btnSelectClick());
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(abertas, 0);
    EXPECT_FALSE(frmMain().TecladoBloqueado);
    EXPECT_TRUE(lista.botaoSelecionarHabilitado());
    EXPECT_EQ(valores("select count(*) from CUPOM_MAIN"), QStringList{"0"});
    EXPECT_EQ(valoresLocal("select count(*) from CUPOM_MAIN where SERVER_FLUSH <= 1"), QStringList{"3"});
    EXPECT_EQ(solicitacoes, 0);
    servidorOnLine = true;
    EXPECT_TRUE(lista.btnSelectClick());
    EXPECT_EQ(abertas, 1);
    confiraServidor({});
    EXPECT_EQ(solicitacoes, 1);
}

// A till killed at each step of the flush, started again each time: the coupons arrive once,
// with one entry each, the local copy marks them, and no note is left.
TEST_F(VendasStandAloneTest, FlushMortoEmCadaPassoEnviaCadaCupomUmaVez) {
    TBD::libere();
    const auto rode = [&](const char* passo) {
        QProcess filho;
        filho.start(PDV_CAIXA_SANGRIAS, {estacao.pasta(), pastaServidor(), QString::number(Turno), passo, "1", "flush"});
        EXPECT_TRUE(filho.waitForStarted());
        EXPECT_TRUE(filho.waitForFinished(60000));
        const bool normal = filho.exitStatus() == QProcess::NormalExit;
        if (normal) {
            EXPECT_EQ(filho.exitCode(), 0) << filho.readAllStandardError().toStdString();
        }
        return normal;
    };
    for (const char* passo : {"nota", "servidor", "local", "lancamentos", "fim"}) EXPECT_FALSE(rode(passo)) << passo;
    EXPECT_TRUE(rode("nenhum"));
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    ASSERT_TRUE(BD().FB_CONNECT_SERVER_StandAlone(true));
    confiraServidor({});
    confiraLocal({});
}

// The same kills on withdrawals made of the smart safe's deposits, a new deposit in the safe
// before each run: every deposit ends in SANGRIA_MAIN once, and the rows, the records and the
// cash entries tell the same total.
TEST_F(MovimentosQuedaTest, DepositosDoCofreMortosEmCadaEscritaFicamUmaVez) {
    constexpr int32_t Turno = 2000102;
    insiraTurno(turno(Turno, 1, 1));
    estacao.escrevaOpcoes("DATA/WC6169048.PEMU", "ATIVO=T\r\nINTEGRACAO_COFRE_HABILITADO=T\r\nINTEGRACAO_COFRE_CODIGOCOFRE=C9\r\n"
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
