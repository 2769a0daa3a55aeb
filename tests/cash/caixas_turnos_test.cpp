// The registers file with its mirror table, and the shift table: codes, insert and read back,
// the open test, deletion and the readers of other parts.
#include "caixa_fixture.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/demo_caixas.h"
#include "cash/inicio_caixa.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "data/bd.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using CaixasTest = CaixaTest;

TEST_F(CaixasTest, RegistroExcluidoAindaELidoEOsCodigosNovosPulamOsUsados) {
    EXPECT_EQ(NovoCodigoCaixa(), 1);  // no file yet
    graveCaixa(1, "PISTA");
    graveCaixa(2, "LOJA");
    graveCaixa(5, "CONVENIENCIA", 0, false, true);
    EXPECT_EQ(NovoCodigoCaixa(), 6);
    RegCaixa r;
    ASSERT_TRUE(LeiaRegCaixa(5, r));
    EXPECT_TRUE(r.leia<"DELETED">());
    EXPECT_FALSE(LeiaRegCaixa(3, r));
    EXPECT_EQ(DescricaoCaixaBD(2), "LOJA");
    EXPECT_EQ(DescricaoCaixaBD(9), QString::fromUtf8("CAIXA BD 9 Ñ ENCONTRADO"));

    // A register changed in place keeps its place and its neighbours.
    RegCaixa novo;
    novo.grave<"INDEXFIELD">(2);
    novo.grave<"DESCRICAO">(QStringLiteral("LOJA 2"));
    ASSERT_EQ(GraveRegCaixa(novo), 0);
    QList<RegCaixa> todos;
    ASSERT_TRUE(ListeCaixas(todos));
    ASSERT_EQ(todos.size(), 3);
    EXPECT_EQ(todos[1].leia<"DESCRICAO">(), "LOJA 2");
    EXPECT_EQ(QFile(ArquivoCaixas()).size(), 3 * 52);
}

TEST_F(CaixasTest, CaixaDeAcertoECaixasSemBicos) {
    EXPECT_EQ(CaixaReservadoAcerto(), -1);
    graveCaixa(1, "PISTA", 11);
    graveCaixa(2, "ACERTO VELHO", 12, true, true);
    graveCaixa(3, "ACERTO", 13, true);
    EXPECT_EQ(CaixaReservadoAcerto(), 3);
    EXPECT_FALSE(CaixaSemBicos(11));
    estacao.escreva("DATA/CAIXASSB.DAT", "12\r\n 11 \r\n");
    EXPECT_TRUE(CaixaSemBicos(11));
    EXPECT_FALSE(CaixaSemBicos(1));
}

TEST_F(CaixasTest, ExportacaoParaCaixasMainEmUmaTransacao) {
    graveCaixa(1, "PISTA D'AGUA", 11);
    graveCaixa(2, "LOJA", 12, false, true);
    rode({"INSERT INTO CAIXAS_MAIN (INDEXFIELD, CODIGOPEMU, DELETED, DESCRICAO) VALUES (7, 17, 'F', 'ANTIGO')"});
    QList<int> progresso;
    ASSERT_TRUE(ExporteCaixasParaBD([&](int p) { progresso << p; }));
    EXPECT_EQ(valores("SELECT INDEXFIELD, CODIGOPEMU, DELETED, DESCRICAO FROM CAIXAS_MAIN ORDER BY 1"),
              QStringList({"1|11|F|PISTA D'AGUA", "2|12|T|LOJA", "7|17|T|ANTIGO"}));
    EXPECT_EQ(progresso, QList<int>({50, 100}));

    // A failure half-way leaves the table as it was: nobody is marked deleted by mistake.
    graveCaixa(3, "RECUSADO", 13);
    rode({"CREATE EXCEPTION E_CAIXA 'recusado'",
          "CREATE TRIGGER T_CAIXA FOR CAIXAS_MAIN BEFORE INSERT AS BEGIN IF (NEW.INDEXFIELD = 3) THEN EXCEPTION E_CAIXA; END"});
    rode({"UPDATE CAIXAS_MAIN SET DELETED = 'F'"});
    EXPECT_FALSE(ExporteCaixasParaBD());
    EXPECT_EQ(valores("SELECT INDEXFIELD, DELETED FROM CAIXAS_MAIN ORDER BY 1"), QStringList({"1|F", "2|F", "7|F"}));
}

using TurnosTest = CaixaTest;

TEST_F(TurnosTest, PrimeiroCodigoNovoVemDepoisDoValorInicialDoGerador) {
    EXPECT_EQ(NovoCodigoCaixaTotal(), 2000002);
    EXPECT_EQ(NovoCodigoCaixaTotal(), 2000003);
    EXPECT_TRUE(operador.pedidos().isEmpty());
}

TEST_F(TurnosTest, GeradorQueNaoDaCodigoPositivoTerminaSemGravarCodigoZero) {
    rode({"SET GENERATOR CAIXAS_TOTAL_G1 TO -5"});
    operador.responda(mrOk);
    EXPECT_EQ(NovoCodigoCaixaTotal(), 0);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto,
              QString::fromUtf8("Erro SQL ao retornar novo código GENERATOR (CAIXAS_TOTAL_G1) para criação de novo "
                                "registro! Avise ao responsável pela informática do problema!"));
    EXPECT_FALSE(InsiraCaixaTotal(turno(0, 1, 1)));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CAIXAS_TOTAL"), "0");
}

TEST_F(TurnosTest, TurnoGravadoELidoCampoACampo) {
    RegCaixaTotal t = turno(2000002, 4, 7, "05/03/2026", {}, Valor::deBruto(505000));
    const QString bicos = QString("[1]").repeated(100) + "[22]";  // 304 characters: both parts
    DefinaBicosDoTurno(t, bicos);
    t.grave<"IDCOPIA">(3);
    t.grave<"CODIGOPEMU_OPERADOR">(44);
    frmMain().ModoStandAlone = true;
    ASSERT_TRUE(InsiraCaixaTotal(t));
    frmMain().ModoStandAlone = false;

    RegCaixaTotal lido;
    CaixaTotalCompleto completo;
    ASSERT_TRUE(LeiaCaixaTotalCompleto(2000002, lido, completo));
    EXPECT_EQ(lido, t);
    EXPECT_EQ(lido.leia<"BICOS">(0).size(), 255);
    EXPECT_EQ(BicosDoTurno(lido), bicos);
    EXPECT_TRUE(completo.OperacaoStandAlone);
    EXPECT_FALSE(completo.UltimoCaixa);
    EXPECT_EQ(valor("SELECT DATA_ABERTURA || '|' || HORA_ABERTURA || '|' || DATA_FECHAMENTO || '|' || "
                    "VALOR_ABERTURA || '|' || CUPOM_MAIN_ID_INICIAL FROM CAIXAS_TOTAL"),
              "753770|360|0|50.50|10000001");
    EXPECT_TRUE(CaixaTotalAberto(2000002, lido));
    EXPECT_FALSE(LeiaCaixaTotal(2000003, lido));
}

TEST_F(TurnosTest, TurnoExcluidoMasSemFechamentoContaComoAberto) {
    insiraTurno(turno(2000002, 1, 1));
    insiraTurno(turno(2000003, 1, 1, "14/12/2026", "14/12/2026"));
    rode({"UPDATE CAIXAS_TOTAL SET DELETED = 'T' WHERE INDEXFIELD = 2000002"});
    RegCaixaTotal t;
    EXPECT_TRUE(CaixaTotalAberto(2000002, t));
    EXPECT_TRUE(t.leia<"DELETED">());
    EXPECT_FALSE(CaixaTotalAberto(2000003, t));
    EXPECT_EQ(t.leia<"DATA_FECHAMENTO">(), "14/12/2026");
    QList<RegCaixaTotal> abertos;
    ASSERT_TRUE(ListeTurnosAbertos(abertos));
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_EQ(UltimoCaixaFechado(), 2000003);
}

TEST_F(TurnosTest, ExclusaoPeriodoDescricaoEEncerrantes) {
    graveCaixa(4, "PISTA");
    insiraTurno(turno(2000002, 4, 1, "13/12/2026"));
    insiraTurno(turno(2000003, 4, 1, "14/12/2026"));
    insiraTurno(turno(2000004, 4, 1, "16/12/2026"));
    QStringList periodo;
    CaixasDoPeriodo(DataToDiaSerial("13/12/2026"), DataToDiaSerial("14/12/2026"), periodo);
    EXPECT_EQ(periodo, QStringList({"2000002", "2000003"}));
    EXPECT_EQ(DescricaoCaixaDoTurno(2000003), "PISTA");
    EXPECT_EQ(DescricaoCaixaDoTurno(2000009), "");

    EXPECT_TRUE(ExcluaCaixaTotal(2000003));
    EXPECT_TRUE(ExcluaTurno(2000003));  // nothing deleted the second time
    EXPECT_FALSE(ExcluaTurno(2000004));

    rode({"INSERT INTO CAIXAS_ENCERRANTE VALUES (2000002, 31, 12345.678)",
          "INSERT INTO CAIXAS_ENCERRANTE VALUES (2000002, 7, 0.5)"});
    QStringList bicos, encerrantes;
    ASSERT_TRUE(EncerrantesIniciaisTurno(2000002, bicos, encerrantes));
    EXPECT_EQ(bicos, QStringList({"7", "31"}));
    EXPECT_EQ(encerrantes, QStringList({"0,500", "12345,678"}));
    EXPECT_FALSE(EncerrantesIniciaisTurno(2000004, bicos, encerrantes));
    EXPECT_TRUE(bicos.isEmpty());
}

TEST_F(TurnosTest, CarimboDoTamanhoDoRegistro) {
    EXPECT_EQ(LeiaVersaoCaixasTotal(), 0);
    estacao.escreva("DATA/PDV/CAIXAS_TOTAL.BD", "seiscentos");
    EXPECT_EQ(LeiaVersaoCaixasTotal(), 0);
    ASSERT_TRUE(GraveVersaoCaixasTotal());
    EXPECT_EQ(estacao.leia("DATA/PDV/CAIXAS_TOTAL.BD"), "600\r\n");
    EXPECT_EQ(LeiaVersaoCaixasTotal(), 600);
    EXPECT_EQ(TamanhoRegCaixasTotal(), 600);
}

}  // namespace

namespace {

// A till killed at any moment of its openings leaves each shift whole, with its totalizers, or
// not at all.
TEST_F(TurnosTest, TurnoInterrompidoPorSigkillFicaInteiroOuNaoExiste) {
    TBD::libere();  // the database is the killed till's alone while it runs
    for (int rodada = 0; rodada < 3; ++rodada) {
        QProcess filho;
        filho.start(PDV_CAIXA_FILHO, {estacao.pasta(), pastaServidor()});
        ASSERT_TRUE(filho.waitForStarted());
        int abertos = 0;
        while (abertos < 3 + rodada * 4 && filho.waitForReadyRead(20000))
            while (filho.canReadLine())
                if (filho.readLine().startsWith("aberto")) ++abertos;
        ASSERT_GE(abertos, 3) << filho.readAllStandardError().toStdString();
        filho.kill();
        ASSERT_TRUE(filho.waitForFinished());
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        const int turnos = valor("SELECT COUNT(*) FROM CAIXAS_TOTAL").toInt();
        EXPECT_GE(turnos, abertos);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM CAIXAS_ENCERRANTE"), QString::number(turnos * 3));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM CAIXAS_TOTAL T WHERE (SELECT COUNT(*) FROM CAIXAS_ENCERRANTE E "
                        "WHERE E.CAIXAS_TOTAL_ID = T.INDEXFIELD) <> 3"),
                  "0");
        rode({"DELETE FROM CAIXAS_ENCERRANTE", "DELETE FROM CAIXAS_TOTAL", "DELETE FROM FLAGS"});
        TBD::libere();
    }
}

TEST_F(TurnosTest, LogDoCaixaEscreveNosTurnosAbertos) {
    insiraTurno(turno(2000002, 1, 1));
    insiraTurno(turno(2000003, 2, 1));
    insiraTurno(turno(2000004, 2, 1, "14/12/2026", "14/12/2026"));
    InicieCaixa();
    frmMain().CaixaLog(0, "acesso liberado");
    EXPECT_TRUE(estacao.leia("DATA/DOC/CX/CX2000002.LOG").contains("acesso liberado"));
    EXPECT_TRUE(estacao.leia("DATA/DOC/CX/CX2000003.LOG").contains("acesso liberado"));
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "DATA/DOC/CX/CX2000004.LOG"));
    EXPECT_TRUE(frmMain().TurnoAberto(2000003));
    EXPECT_FALSE(frmMain().TurnoAberto(2000004));
    frmMain().CaixasAbertos = [] { return QList<int>{}; };
    frmMain().TurnoAberto = [](int32_t) { return false; };
}

}  // namespace

namespace {

// The demonstration station's registers, written once; running it again changes nothing.
TEST(DemoCaixasTest, CaixasDaEstacaoDeDemonstracao) {
    EstacaoTemporaria estacao;
    QTemporaryDir outra;
    ASSERT_TRUE(CrieCaixasDemo(outra.path()));
    const QString arquivo = outra.filePath("DATA/CAIXAS.DAT");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    ASSERT_EQ(antes.size(), 2 * 52);
    EXPECT_EQ(RegCaixa::deBytes(antes).leia<"DESCRICAO">(), "PISTA");
    EXPECT_EQ(RegCaixa::deBytes(antes.mid(52)).leia<"DESCRICAO">(), "LOJA");
    ASSERT_TRUE(CrieCaixasDemo(outra.path()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_EQ(frmMain().PastaDados, estacao.pasta() + "DATA/");  // the program's folders stay
}

}  // namespace
