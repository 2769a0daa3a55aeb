// The automation data module on an embedded automation database made from the project's fixture
// schema and filled by the simulated automation module: reservations between tills, settlement
// and its undo with every failure in a table, the change marker and the lookups.
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "data/automacao/esquema_automacao.h"
#include "data/automacao/simulador_automacao.h"
#include "data/bdaut.h"
#include "estacao_bd.h"
#include "registros_teste.h"
#include "support/operador_roteirizado.h"

#include <functional>

namespace {

const QString CaixaBaixa = QStringLiteral(
    "(TBDAut.RealizeBaixaAbastecimentos) ATENÇÃO!\rErro SQL ao requisitar baixa do abastecimento registrado no cupom "
    "fiscal! Entre em contato com o administrador antes de emitir novos cupons fiscais!");

class BDAutTest : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        EstadoMain& e = frmMain();
        e.BancoAut.Path = estacao.pasta() + "QEVO";
        e.Config.LeituraBombasAtiva = true;
        e.NumeroPDV = 5;
        banco = estacao.pasta() + "QEVO/AUTOMACAO/DATA/PEMUDB_AUT.FDB";
        ASSERT_TRUE(simulador.abra(banco, "SYSDBA", {})) << simulador.erro().toStdString();
        for (int i = 0; i < 4; ++i)
            ASSERT_GT(simulador.abasteca({"0" + QString::number(i % 2 + 1), Valor::deInteiro(10 + i),
                                          Valor::deBruto(57990), 0}),
                      0);
        rode(pastaServidor() + "PEMUPDV_SERVER.FDB",
             {"CREATE TABLE CUPOM_MAIN (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, NUMERO_COO INTEGER)",
              "INSERT INTO CUPOM_MAIN VALUES (70, 1234)",
              "CREATE TABLE PERDACOMB_EVENTO (DATA INTEGER, HORA INTEGER, MAQUINA VARCHAR(30), "
              "RELATORIO VARCHAR(60), TANQUE_LMC INTEGER, VOLUME_PERDA NUMERIC(15,3))"});
        OperadorRoteirizado op;
        ASSERT_TRUE(BD().FB_IniciarBancoAUT(false));
        ASSERT_TRUE(BD().FB_CONNECT_SERVER(false));
        aut().Aguarde = [](int) {};
        aut().DataHoraAutomacao = [](int32_t& dia, int32_t& minutos) {
            dia = 754000;
            minutos = 600;
        };
    }
    void TearDown() override {
        TBDAut::libere();
        frmMain().NumeroPDV = 1;
        frmMain().Config.LeituraBombasAtiva = false;
        EstacaoBD::TearDown();
    }
    static TBDAut& aut() { return TBDAut::instancia(); }

    // Statements on the automation database, through a connection of the test's own.
    void execute(const QStringList& comandos) { rode(banco, comandos); }
    QString valor(const QString& sql) { return ValorNoBanco(banco, sql); }
    QString coluna(const char* nome, int id, const char* tabela = "ABASTECIMENTOS") {
        return valor(QStringLiteral("select cast(%1 as varchar(30)) from %2 where INDEXFIELD = %3")
                         .arg(QLatin1String(nome), QLatin1String(tabela))
                         .arg(id));
    }
    static QString lista(std::initializer_list<int> ids) {
        QStringList s;
        for (int id : ids) s << QString::number(id);
        return JunteCamposDelimitados(DelimitadorCampos, s);
    }

    QString banco;
    SimuladorAutomacao simulador;
};

// --- Reservations ---

TEST_F(BDAutTest, ReservaSoMudaOQueOutraCaixaNaoSegura) {
    const struct {
        const char* nome;
        int32_t atual;     // PDV_SELECAO before
        int32_t pedido;
        int32_t resposta;
        int32_t depois;
    } casos[] = {
        {"livre, reservado por esta caixa", 0, 5, 5, 5},
        {"de outra caixa: a resposta diz quem segura", 3, 5, 3, 3},
        {"de um terminal portátil", 9004, 5, 9004, 9004},
        {"marcação leva sempre", 3, 100005, 100005, 100005},
        {"desmarcar leva sempre", 3, -1, -1, -1},
        {"desmarcado conta como livre", -1, 5, 5, 5},
        {"já desta caixa", 5, 5, 5, 5},
        {"liberar o que outra segura não pode", 3, 0, 3, 3},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        execute({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = %1 where INDEXFIELD = 1").arg(caso.atual)});
        EXPECT_EQ(aut().SelecionarAbastecimento(1, caso.pedido), caso.resposta);
        EXPECT_EQ(coluna("PDV_SELECAO", 1).toInt(), caso.depois);
        EXPECT_EQ(aut().PDVSelecaoAbastecimento(1), caso.depois);
    }
    EXPECT_EQ(aut().SelecionarAbastecimento(99, 5), 0) << "a fueling that does not exist";
    EXPECT_EQ(aut().PDVSelecaoAbastecimento(99), 0);
    EXPECT_TRUE(aut().MarcarAbastecimento(2));
    EXPECT_TRUE(aut().MarcacaoDestePDV(aut().PDVSelecaoAbastecimento(2)));
    EXPECT_TRUE(aut().SelecaoDestePDV(5));
    frmMain().BDAutConectado = false;
    EXPECT_EQ(aut().SelecionarAbastecimento(3, 5), 5) << "without the database the value asked for";
    EXPECT_EQ(aut().PDVSelecaoAbastecimento(3), 0);
    EXPECT_EQ(coluna("PDV_SELECAO", 3).toInt(), 0);
}

TEST_F(BDAutTest, LiberarReservas) {
    execute({"update ABASTECIMENTOS set PDV_SELECAO = 9001 where INDEXFIELD = 1",
             "update ABASTECIMENTOS set PDV_SELECAO = 9999 where INDEXFIELD = 2",
             "update ABASTECIMENTOS set PDV_SELECAO = 3 where INDEXFIELD = 3",
             "update ABASTECIMENTOS set PDV_SELECAO = 3, DELETED = 'T' where INDEXFIELD = 4"});
    EXPECT_EQ(aut().ContarAbastecimentosSelecionados(), 3);
    EXPECT_EQ(aut().LiberarSelecoesPDV(4), 0) << "no fueling held by till 4";
    EXPECT_EQ(aut().LiberarSelecoesPDV(TBDAut::TodosPOS), TBDAut::TodosPOS);
    EXPECT_EQ(coluna("PDV_SELECAO", 1), "0");
    EXPECT_EQ(coluna("PDV_SELECAO", 2), "0");
    EXPECT_EQ(aut().LiberarSelecoesPDV(3), 1);
    EXPECT_EQ(coluna("PDV_SELECAO", 3), "0");
    EXPECT_EQ(coluna("PDV_SELECAO", 4), "3") << "a settled fueling keeps its till";
    EXPECT_EQ(aut().ContarAbastecimentosSelecionados(), 0);
}

TEST_F(BDAutTest, MarcadorDeAlteracao) {
    execute({QStringLiteral("delete from ATIVIDADE")});  // the module's fuelings wrote one
    EXPECT_TRUE(aut().UltimaAlteracaoMudou()) << "no row yet: reload";
    EXPECT_TRUE(aut().UltimaAlteracaoMudou()) << "still none: reload again";
    qint64 tique = 12345678901234;
    aut().Ticks = [&] { return tique++; };
    ASSERT_TRUE(aut().RegistrarAlteracao());
    EXPECT_EQ(valor("select ULT_ALTERACAO from ATIVIDADE where TIPO = 0"), "5678901234") << "last 10 digits";
    EXPECT_TRUE(aut().UltimaAlteracaoMudou());
    EXPECT_FALSE(aut().UltimaAlteracaoMudou());
    ASSERT_TRUE(aut().RegistrarAlteracao());
    EXPECT_TRUE(aut().UltimaAlteracaoMudou());
    aut().LimpeUltimaAlteracao();
    EXPECT_TRUE(aut().UltimaAlteracaoMudou());
}

// The screen reads the change marker and the pending list every few seconds all day: no
// read-write transaction of the program may stay open on the module's database after them.
TEST_F(BDAutTest, TheListReadsLeaveNoTransactionOpen) {
    aut().UltimaAlteracaoMudou();
    ASSERT_TRUE(aut().AbastecimentosPendentes(QString()));
    int linhas = 0;
    for (Consulta& q = BD().IB_QueryAUT; !q.eof(); q.proximo()) ++linhas;
    EXPECT_EQ(linhas, 4);
    BD().IB_QueryAUT.feche();
    aut().UltimaAlteracaoMudou();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(&BD().IB_ConnectionAUT, q, t);
    t->SomenteLeitura = true;
    ASSERT_TRUE(t->inicie());
    q->definaSQL("SELECT COUNT(*) AS N FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                 "AND MON$READ_ONLY = 0");
    ASSERT_TRUE(q->abra()) << q->erro().texto().toStdString();
    EXPECT_EQ(q->campo("N").inteiro(), 0);
}

// --- Settlement and its undo ---

TEST_F(BDAutTest, BaixaInformaOResultadoEDesfazTudoNaPrimeiraFalha) {
    execute({"create exception RECUSA 'baixa recusada'",
             "create trigger RECUSA_666 for ABASTECIMENTOS before update as begin "
             "if (new.INDEXFIELD = 4 and new.CODIGO_CUPOM_BAIXA = 666) then exception RECUSA; end"});
    struct Caso {
        const char* nome;
        QStringList prepare;
        bool somenteLista;
        QString ids;
        int32_t cupom;
        bool resposta;
        QStringList baixados;  // DELETED of fuelings 1..4 after
    } casos[] = {
        {"marcados por esta caixa", {"update ABASTECIMENTOS set PDV_SELECAO = 100005 where INDEXFIELD in (1, 3)"}, false, {}, 70, true, {"T", "F", "T", "F"}},
        {"lista de pendentes", {}, true, lista({2, 4}), 70, true, {"F", "T", "F", "T"}},
        {"lista com um já baixado: nada baixa", {"update ABASTECIMENTOS set DELETED = 'T', CODIGO_CUPOM_BAIXA = 9 where INDEXFIELD = 3"}, true, lista({2, 3}), 70, false, {"F", "F", "T", "F"}},
        {"lista com um inexistente", {}, true, lista({1, 99}), 70, false, {"F", "F", "F", "F"}},
        {"comando recusado no meio", {}, true, lista({1, 4}), 666, false, {"F", "F", "F", "F"}},
        {"marcados e lista, um da lista recusado", {"update ABASTECIMENTOS set PDV_SELECAO = 100005 where INDEXFIELD = 2"}, false, lista({4}), 666, false, {"F", "F", "F", "F"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        execute({"update ABASTECIMENTOS set DELETED = 'F', PDV_SELECAO = 0, CODIGO_CUPOM_BAIXA = 0, NUMERO_NF = 0, "
                 "DATA_BAIXA = 0, HORA_BAIXA = 0"});
        if (!caso.prepare.isEmpty()) execute(caso.prepare);
        OperadorRoteirizado op;
        if (!caso.resposta) op.responda(mrOk);
        EXPECT_EQ(aut().RealizeBaixaAbastecimentos(caso.somenteLista, caso.ids, caso.cupom), caso.resposta);
        if (!caso.resposta) {
            ASSERT_EQ(op.pedidos().size(), 1);
            EXPECT_EQ(op.pedidos()[0].texto, CaixaBaixa);
        }
        for (int id = 1; id <= 4; ++id) EXPECT_EQ(coluna("DELETED", id), caso.baixados[id - 1]) << id;
    }
    // What a successful settlement writes: the coupon, its number, the automation clock and, for
    // the marked ones, the till that sold them.
    OperadorRoteirizado op;  // no box
    execute({"update ABASTECIMENTOS set DELETED = 'F', PDV_SELECAO = 0",
             "update ABASTECIMENTOS set PDV_SELECAO = 100005 where INDEXFIELD = 1"});
    ASSERT_TRUE(aut().RealizeBaixaAbastecimentos(false, {}, 70));
    EXPECT_EQ(valor("select CODIGO_CUPOM_BAIXA || ' ' || NUMERO_NF || ' ' || DATA_BAIXA || ' ' || HORA_BAIXA || ' ' || "
                    "PDV_SELECAO from ABASTECIMENTOS where INDEXFIELD = 1"),
              "70 1234 754000 600 5");
    // A coupon without id settles with 0 for the coupon and its number.
    ASSERT_TRUE(aut().RealizeBaixaAbastecimentos(true, lista({2}), 0));
    EXPECT_EQ(valor("select CODIGO_CUPOM_BAIXA || ' ' || NUMERO_NF from ABASTECIMENTOS where INDEXFIELD = 2"), "0 0");
    // Settling an empty list does nothing and answers true.
    EXPECT_TRUE(aut().RealizeBaixaAbastecimentos(true, {}, 70));
}

TEST_F(BDAutTest, DesfazerBaixaDeQualquerTabelaOuNada) {
    OperadorRoteirizado op;  // no box
    execute({"update ABASTECIMENTOS set DELETED = 'T', CODIGO_CUPOM_BAIXA = 70, NUMERO_NF = 1234, PDV_SELECAO = 5"});
    ASSERT_EQ(simulador.mova(), 4);  // the automation module moved them all to the history
    execute({"insert into ABASTECIMENTOS select * from ABASTECIMENTOS_HISTORICO where INDEXFIELD = 1",
             "delete from ABASTECIMENTOS_HISTORICO where INDEXFIELD = 1",
             "create exception RECUSA 'desfazer recusado'",
             "create trigger RECUSA_3 for ABASTECIMENTOS before insert as begin "
             "if (new.INDEXFIELD = 3) then exception RECUSA; end"});
    const struct {
        const char* nome;
        QString ids;
        bool resposta;
        QStringList pendentes;  // INDEXFIELDs pending (DELETED 'F') after, in order
        int historico;          // rows left in the history
    } casos[] = {
        {"da tabela e do histórico", lista({1, 2}), true, {"1", "2"}, 2},
        {"de nenhuma das tabelas", lista({99}), true, {"1", "2"}, 2},
        {"recusado no meio: nada muda", lista({4, 3}), false, {"1", "2"}, 2},
        {"lista vazia", QString(), true, {"1", "2"}, 2},
        {"cada uma terminada por þ", QStringLiteral("4\u00FE"), true, {"1", "2", "4"}, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(aut().DesfazerBaixaAbastecimento(caso.ids), caso.resposta);
        EXPECT_EQ(valor("select list(INDEXFIELD, ' ') from (select INDEXFIELD from ABASTECIMENTOS where DELETED = 'F' "
                        "and PDV_SELECAO = 0 and CODIGO_CUPOM_BAIXA = 0 and NUMERO_NF = 0 order by INDEXFIELD)"),
                  caso.pendentes.join(' '));
        EXPECT_EQ(valor("select count(*) from ABASTECIMENTOS_HISTORICO").toInt(), caso.historico);
    }
    // The fueling came back whole from the history.
    EXPECT_EQ(coluna("VOLUME", 2), "11.000");
    EXPECT_EQ(coluna("ENCERRANTE", 2), "11.000");
}

}  // namespace

// The simulated module notes a nozzle's loss of communication once, with its totalizer, and its
// return, in the table the tills print the pump alerts from. It stamps them with the clock of its
// machine, its database's: this process's clock, set an hour off, is not it.
TEST_F(BDAutTest, OModuloAnotaAPerdaEORetornoDeComunicacaoDoBico) {
    RelogioFixo relogio(QDateTime::currentDateTime().addSecs(3600));
    instaleRelogio(&relogio);
    ASSERT_TRUE(simulador.definaEncerrante("05", TextoToValor3Dec("1234,567")));
    EXPECT_TRUE(simulador.execute("SEMCOMUNICACAO 5 05"));
    EXPECT_TRUE(simulador.execute("SEMCOMUNICACAO 5 05")) << "the same interruption";
    ASSERT_TRUE(simulador.definaEncerrante("05", TextoToValor3Dec("1240")));
    relogio.avance(31 * 60 * 1000);
    EXPECT_TRUE(simulador.execute("COMUNICACAO 5 05"));
    EXPECT_FALSE(simulador.execute("SEMCOMUNICACAO X 05"));
    instaleRelogio(nullptr);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MONITOR_ATV"), "1");
    EXPECT_EQ(valor("SELECT NUMERO || '|' || VALOR_ENTRADA || '|' || VALOR_SAIDA || '|' || ENT_PUB || '|' || SAI_PUB FROM "
                    "MONITOR_ATV"),
              "5|1234.567|1240.000|0|0");
    const int64_t agora = DataHoraToSegundos(valor("SELECT CURRENT_DATE FROM RDB$DATABASE"),
                                             valor("SELECT CURRENT_TIME FROM RDB$DATABASE").left(8))
                              .parteInteira();
    const int64_t entrada = valor("SELECT DH_ENTRADA FROM MONITOR_ATV").toLongLong();
    const int64_t saida = valor("SELECT DH_SAIDA FROM MONITOR_ATV").toLongLong();
    EXPECT_LE(agora - entrada, 60) << "stamped on the database's clock";
    EXPECT_GE(agora - entrada, 0);
    EXPECT_GE(saida, entrada);
    EXPECT_LE(saida - entrada, 60);
}
