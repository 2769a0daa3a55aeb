// Connection loss on embedded databases: the error handlers of the five connections, the
// reconnection timers, the server watch, the lost-connection screen and its log, and the check
// of the features that need the server database. Attachments are ended from another connection,
// as a lost network or a server shutdown would end them.
#include "common/caminhos.h"
#include "common/parada.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/relogio.h"
#include "data/bdaut.h"
#include "data/frmsemconexaobd.h"
#include "data/frmsql.h"
#include "estacao_bd.h"
#include "support/operador_roteirizado.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QLabel>
#include <QMessageBox>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

const QString Verifique =
    QStringLiteral("!!!\rVerifique as conexões de rede e o serviço do banco de dados imediatamente!\r\r");

class ReconexaoTest : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        EstadoMain& e = frmMain();
        e.BancoComm.Path = estacao.pasta() + "COMM";
        e.BancoAut.Path = estacao.pasta() + "QEVO";
        e.BancoOleo.Path = estacao.pasta() + "OLEO";
        e.Config.OleoAtivo = true;
        crieBanco(estacao.pasta() + "COMM/PEMUCOMM.FDB");
        rode(estacao.pasta() + "COMM/PEMUCOMM.FDB", {"CREATE TABLE COMM (ID INTEGER)"});
        crieBanco(estacao.pasta() + "QEVO/AUTOMACAO/DATA/PEMUDB_AUT.FDB");
        crieBanco(estacao.pasta() + "OLEO/PEMUDB_OLEO.FDB");
        rode(pastaServidor() + "PEMUPDV_SERVER.FDB", {"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"});
        TBD& bd = BD();
        bd.GravarErroSQL = &TfrmSQL::GravarErroSQL;
        bd.InstaleTratadoresErro();
        ASSERT_TRUE(bd.FB_CONNECT(false));
        ASSERT_TRUE(bd.FB_CONNECT_SERVER(false));
        ASSERT_TRUE(bd.FB_CONNECT_COMM(false));
        ASSERT_TRUE(bd.FB_CONNECT_AUT(false));
        ASSERT_TRUE(bd.FB_CONNECT_OLEO(false));
        luzes.clear();
    }
    void TearDown() override {
        if (TfrmSemConexaoBD* tela = TfrmSemConexaoBD::instancia()) delete tela;
        frmMain().Config.OleoAtivo = false;
        EstacaoBD::TearDown();
    }
    QString logSQL() const {
        return QString::fromLatin1(estacao.leia("LOG/PDV/" + TfrmSQL::ArquivoErroSQL(relogio().agora().date())));
    }
    QString logPerda() const {
        return QString::fromLatin1(estacao.leia("LOG/PDV/" + SemConexaoBD::ArquivoLog(relogio().agora().date())));
    }
    // A statement on the connection, which fails; its error as the caller sees it.
    static ErroBD falhe(Conexao& conexao, const QString& sql = QStringLiteral("SELECT 1 FROM RDB$DATABASE")) {
        Consulta q(&conexao);
        q.definaSQL(sql);
        EXPECT_FALSE(q.abra());
        return q.erro();
    }
};

TEST_F(ReconexaoTest, ConexaoPerdidaAvisaEReconectaCadaBanco) {
    TBD& bd = BD();
    const struct {
        const char* nome;
        Conexao& conexao;
        const char* caixa;  // the box's first line, without its ending; nullptr: none
        QTimer* timer;
        void (TBD::*tique)();
        bool logSQL;
        int luz;  // index of LuzConexao, -1 none
    } casos[] = {
        {"local", bd.IB_Connection, "ATENÇÃO - CONEXÃO COM O BANCO DE DADOS LOCAL PERDIDA", &bd.IB_Connection_Reconexao,
         &TBD::IB_Connection_ReconexaoTimer, false, int(LuzConexao::Local)},
        {"servidor", bd.IB_ConnectionSERVER, "ATENÇÃO - SEM CONEXÃO COM O BANCO DE DADOS SERVER ",
         &bd.IB_Connection_Reconexao_SERVER, &TBD::IB_Connection_Reconexao_SERVERTimer, true, int(LuzConexao::Server)},
        {"comunicação", bd.IB_ConnectionCOMM, nullptr, &bd.IB_Connection_Reconexao_COMM,
         &TBD::IB_Connection_Reconexao_COMMTimer, false, int(LuzConexao::Comm)},
        {"automação", bd.IB_ConnectionAUT, nullptr, &bd.IB_ConnectionAUT_Reconexao, &TBD::IB_ConnectionAUT_ReconexaoTimer,
         true, -1},
        {"óleo", bd.IB_ConnectionOLEO, nullptr, nullptr, nullptr, false, -1},
    };
    int numero = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString sql = QStringLiteral("SELECT 1 AS C%1 FROM RDB$DATABASE").arg(++numero);
        derrube(caso.conexao);
        ErroBD erro;
        {
            OperadorRoteirizado op;
            if (caso.caixa) op.responda(mrOk);
            erro = falhe(caso.conexao, sql);
            if (caso.caixa) {
                ASSERT_EQ(op.pedidos().size(), 1);
                EXPECT_EQ(op.pedidos()[0].tipo, TipoPedido::Erro);
                EXPECT_EQ(op.pedidos()[0].texto, QString::fromUtf8(caso.caixa) + Verifique + erro.texto());
            }
        }
        EXPECT_TRUE(erro.conexaoPerdida);
        EXPECT_EQ(erro.texto(), erro.texto().toUpper()) << "the handler upper-cased the message";
        EXPECT_EQ(logSQL().contains(sql), caso.logSQL);
        if (!caso.timer) {
            for (QTimer* t : {&bd.IB_Connection_Reconexao, &bd.IB_Connection_Reconexao_SERVER,
                              &bd.IB_Connection_Reconexao_COMM, &bd.IB_ConnectionAUT_Reconexao})
                EXPECT_FALSE(t->isActive());
            continue;
        }
        EXPECT_TRUE(caso.timer->isActive());
        EXPECT_EQ(caso.timer->interval(), 1000);
        luzes.clear();
        (bd.*caso.tique)();
        EXPECT_FALSE(caso.timer->isActive());
        EXPECT_TRUE(bd.FB_ConexaoValida(&caso.conexao));
        if (caso.luz >= 0) {
            EXPECT_EQ(luzes, (QList<QPair<LuzConexao, bool>>{{LuzConexao(caso.luz), false}, {LuzConexao(caso.luz), true}}));
        }
    }
}

// A key violation or a lock conflict is an error of the statement, not of the connection: no
// box, no reconnection, and every other transaction open on the shared connection goes on.
TEST_F(ReconexaoTest, ErroDoComandoNaoDerrubaAConexaoCompartilhada) {
    TBD& bd = BD();
    rode(pastaServidor() + "PEMUPDV_SERVER.FDB", {"INSERT INTO T VALUES (1)"});
    Transacao aberta(&bd.IB_ConnectionSERVER);
    Consulta pendente(&bd.IB_ConnectionSERVER, &aberta);
    pendente.definaSQL("INSERT INTO T VALUES (50)");
    ASSERT_TRUE(pendente.execute());
    pendente.definaSQL("UPDATE T SET ID = 1 WHERE ID = 1");  // holds the row
    ASSERT_TRUE(pendente.execute());
    const struct {
        const char* nome;
        const char* sql;
    } casos[] = {
        {"chave repetida", "INSERT INTO T VALUES (1)"},
        {"linha presa por outra transação", "UPDATE T SET ID = 3 WHERE ID = 1"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        OperadorRoteirizado op;  // any box fails the test
        ConsultaPtr q;
        TransacaoPtr t;
        bd.FB_CriarQueryServer(q, t);
        EXPECT_FALSE(bd.FB_ExecSQLProtegidoSilencioso({QString::fromLatin1(caso.sql)}, *q, *t));
        EXPECT_FALSE(q->erro().conexaoPerdida);
        EXPECT_FALSE(bd.IB_Connection_Reconexao_SERVER.isActive());
        EXPECT_TRUE(logSQL().contains(QString::fromLatin1(caso.sql))) << "still in the SQL error log";
    }
    EXPECT_TRUE(aberta.confirme());
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryServer(q, t);
    ASSERT_TRUE(bd.FB_OpenSQL({"SELECT COUNT(*) AS N FROM T"}, *q));
    EXPECT_EQ(q->campo("N").inteiro(), 2);
}

TEST_F(ReconexaoTest, UmErroComDoisTextosMostraDuasCaixasEUmaReconexao) {
    TBD& bd = BD();
    ErroBD erro;
    erro.conexaoPerdida = true;
    erro.mensagens = QStringList{"ISC ERROR CODE:335544741", "ISC ERROR MESSAGE:", "Connection lost to database"};
    OperadorRoteirizado op;
    op.responda(mrOk).responda(mrOk);
    bd.IB_ConnectionError(erro, {});
    ASSERT_EQ(op.pedidos().size(), 2);
    EXPECT_TRUE(bd.IB_Connection_Reconexao.isActive());
    // A second error while the first one's box is up is left to the statement's caller.
    bd.IB_Connection_Reconexao.stop();
    bd.GuardaLocal.tratandoErro = true;
    bd.IB_ConnectionError(erro, {});
    EXPECT_FALSE(bd.IB_Connection_Reconexao.isActive());
    EXPECT_EQ(erro.mensagens[2], "CONNECTION LOST TO DATABASE");
    bd.GuardaLocal.tratandoErro = false;
}

TEST_F(ReconexaoTest, TentativasSeguemAteOBancoVoltar) {
    TBD& bd = BD();
    Conexao& servidor = bd.IB_ConnectionSERVER;
    const QString banco = servidor.BancoDados;
    derrube(servidor);
    servidor.BancoDados = estacao.pasta() + "SUMIU/PEMUPDV_SERVER.FDB";  // the server is away
    for (int tentativa = 1; tentativa <= 2; ++tentativa) {
        bd.IB_Connection_Reconexao_SERVERTimer();
        EXPECT_EQ(bd.GuardaServer.tentativas, tentativa);
        EXPECT_TRUE(bd.IB_Connection_Reconexao_SERVER.isActive());
    }
    // A tick while an attempt runs does nothing.
    bd.GuardaServer.reconectando = true;
    bd.IB_Connection_Reconexao_SERVERTimer();
    EXPECT_EQ(bd.GuardaServer.tentativas, 2);
    EXPECT_FALSE(bd.IB_Connection_Reconexao_SERVER.isActive());
    bd.GuardaServer.reconectando = false;
    servidor.BancoDados = banco;
    bd.IB_Connection_Reconexao_SERVERTimer();
    EXPECT_EQ(bd.GuardaServer.tentativas, 0);
    EXPECT_FALSE(bd.IB_Connection_Reconexao_SERVER.isActive());
    EXPECT_TRUE(bd.FB_ConexaoSERVERAtiva(false));
    EXPECT_EQ(luzes.last(), qMakePair(LuzConexao::Server, true));

    // The automation connection tells the nozzle panel and makes the fuelings reload.
    QList<int32_t> contagens;
    int voltas = 0;
    bd.AoTentarReconexaoAUT = [&](int32_t n) { contagens << n; };
    bd.AoReconectarAUT = [&] { ++voltas; };
    frmMain().BDAutConectado = true;
    ASSERT_TRUE(bd.FB_CONNECT_AUT(false));
    rode(estacao.pasta() + "QEVO/AUTOMACAO/DATA/PEMUDB_AUT.FDB",
         {"CREATE TABLE ATIVIDADE (TIPO INTEGER, ULT_ALTERACAO NUMERIC(18,0))", "INSERT INTO ATIVIDADE VALUES (0, 7)"});
    EXPECT_TRUE(TBDAut::instancia().UltimaAlteracaoMudou());
    EXPECT_FALSE(TBDAut::instancia().UltimaAlteracaoMudou());
    derrube(bd.IB_ConnectionAUT);
    bd.IB_ConnectionAUT_ReconexaoTimer();
    EXPECT_EQ(contagens, QList<int32_t>{1});
    EXPECT_EQ(voltas, 1);
    EXPECT_TRUE(TBDAut::instancia().UltimaAlteracaoMudou()) << "reload after the reconnection";
    TBDAut::libere();
}

TEST_F(ReconexaoTest, VigiaMostraATelaQueReconectaEmIntervalosCrescentes) {
    RelogioFixo relogio(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    instaleRelogio(&relogio);
    EstadoMain& e = frmMain();
    e.NumeroPDV = 7;
    e.NumeroSerieECF = "BE0123";
    e.VersaoSistema = "1.0";
    TBD& bd = BD();
    OperadorRoteirizado op;
    bd.Checagem_Conexao_BDTimer();  // not switched on yet: nothing
    bd.AtiveChecagemConexao();
    EXPECT_EQ(bd.Checagem_Conexao_BD.interval(), 10000);
    bd.Checagem_Conexao_BDTimer();
    EXPECT_TRUE(op.formas().isEmpty()) << "the server answers";

    Conexao& servidor = bd.IB_ConnectionSERVER;
    const QString banco = servidor.BancoDados;
    derrube(servidor);
    const QString pasta = e.BancoServer.Path;
    e.BancoServer.Path = estacao.pasta() + "SUMIU/";  // the server is away
    bd.Checagem_Conexao_BDTimer();
    bd.Checagem_Conexao_BDTimer();  // one screen at most
    EXPECT_EQ(op.formas(), QStringList{TfrmSemConexaoBD::NomeForma});
    EXPECT_TRUE(bd.Checagem_Conexao_BD.isActive());
    TfrmSemConexaoBD* tela = TfrmSemConexaoBD::instancia();
    ASSERT_TRUE(tela);
    tela->logica().aguarde = [&](int ms) { relogio.avance(ms); };
    const QString caminho = banco.toUpper();
    EXPECT_EQ(tela->PathBanco()->text(), caminho);
    const QString cabecalho = QStringLiteral("05/03/2024 10:20:30. PDV %1. ECF n7 NS: BE0123. PEMUPDV v1.0:\r     ")
                                  .arg(e.NomeMaquina);
    EXPECT_TRUE(logPerda().startsWith(cabecalho + "Perda de conexao com o banco de dados localizado em \"" + caminho +
                                      "\". Tela de alerta exibida ao usuario e operacao bloqueada ate a volta da "
                                      "conexao.\r\n"))
        << logPerda().toStdString();

    const int intervalos[] = {4000, 5000, 6000, 7000, 8000, 9000, 10000, 10000};
    int n = 0;
    for (int intervalo : intervalos) {
        ++n;
        tela->TimerTimer();
        EXPECT_EQ(tela->logica().tentativas(), n);
        EXPECT_EQ(tela->lTentativasReconexao()->text(), QString::number(n));
        EXPECT_EQ(tela->Timer().interval(), intervalo);
        EXPECT_EQ(tela->Status()->text(), "Falha ao reconectar...");
    }
    EXPECT_TRUE(logPerda().contains("8a tentativa de reconexao com o banco de dados localizado em \"" + caminho +
                                    "\" - SEM SUCESSO! "));
    // F4 with a modifier is swallowed; the screen stays.
    EXPECT_TRUE(tela->logica().FormKeyDown(Qt::Key_F4, Qt::AltModifier));
    EXPECT_FALSE(tela->close());

    e.BancoServer.Path = pasta;
    tela->TimerTimer();
    EXPECT_EQ(tela->Status()->text(), "Reconectado com sucesso!");
    EXPECT_FALSE(tela->logica().visivel());
    EXPECT_TRUE(logPerda().contains("9a tentativa de reconexao com o banco de dados localizado em \"" + caminho +
                                    "\" - CONEXAO REESTABELECIDA!"));
    EXPECT_EQ(luzes.last(), qMakePair(LuzConexao::Server, true));
    tela->TimerTimer();  // the next tick closes and releases it
    EXPECT_EQ(TfrmSemConexaoBD::instancia(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A later loss shows a fresh screen from 0; F10 ends the program after its log line.
    derrube(servidor);
    bd.Checagem_Conexao_BDTimer();
    tela = TfrmSemConexaoBD::instancia();
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->logica().tentativas(), 0);
    EXPECT_EQ(tela->Timer().interval(), 3000);
    int terminou = 0;
    tela->logica().aoTerminar = [&] { ++terminou; };
    EXPECT_TRUE(tela->logica().FormKeyDown(Qt::Key_F10, Qt::NoModifier));
    EXPECT_EQ(terminou, 1);
    EXPECT_TRUE(logPerda().contains("Apos 0 tentativa(s) de reconexao com o banco de dados localizado em \"" + caminho +
                                    "\", USUARIO teclou F10 solicitando TERMINO IMEDIATO da execucao do sistema!"));
    bd.Checagem_Conexao_BD.stop();
    instaleRelogio(nullptr);
}

// The screen as a person meets it over a till whose 1x1 main window keeps the keyboard: its hints
// are whole at its width, and F10 pressed wherever the program's focus is ends the program, also
// while its start still runs (no main loop for quit() to end: the program's stop unwinds it).
TEST_F(ReconexaoTest, F10ChegaATelaOndeEstiverOFocoEEncerraMesmoDuranteAPartida) {
    QWidget principal;
    principal.resize(1, 1);
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    TfrmSemConexaoBD::Mostrar();
    TfrmSemConexaoBD* tela = TfrmSemConexaoBD::instancia();
    ASSERT_TRUE(tela);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela));
    EXPECT_LE(tela->width(), 1024);
    EXPECT_LE(tela->height(), 768);
    for (QLabel* l : tela->findChildren<QLabel*>()) {
        if (!l->wordWrap() || l->text().isEmpty()) continue;
        EXPECT_GE(l->height(), l->heightForWidth(l->width())) << "clipped: " << l->objectName().toStdString();
    }

    // The key goes where Qt's focus is: the main window, not the screen.
    QWidget* alvo = QApplication::focusWidget() && QApplication::focusWidget() != tela ? QApplication::focusWidget()
                                                                                      : &principal;
    QTest::keyClick(alvo == tela ? static_cast<QWidget*>(&principal) : alvo, Qt::Key_F10);
    EXPECT_TRUE(ParadaSolicitada()) << "F10 ends the program, whether or not its main loop runs";
    EXPECT_TRUE(logPerda().contains("USUARIO teclou F10 solicitando TERMINO IMEDIATO"));
    EXPECT_EQ(logPerda().count("USUARIO teclou F10"), 1);
    // The end asked of the main loop, run here where none runs.
    QCoreApplication::processEvents();
    CanceleParada();
    delete tela;
}

// The screen goes up above a form an operation waits in (the payment), which would otherwise
// cover it, but never above a box that asks the operator something.
TEST_F(ReconexaoTest, ATelaFicaAcimaDaFormaDaOperacaoMasNuncaDeUmaCaixaDePergunta) {
    const struct {
        const char* caso;
        bool caixa;
        bool acima;
    } casos[] = {{"the payment form", false, true}, {"a question box", true, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::unique_ptr<QDialog> modal(c.caixa ? new QMessageBox(QMessageBox::Question, "?", "?") : new QDialog);
        modal->setWindowModality(Qt::ApplicationModal);
        modal->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(modal.get()));
        ASSERT_EQ(QApplication::activeModalWidget(), modal.get());
        TfrmSemConexaoBD::Mostrar();
        TfrmSemConexaoBD* tela = TfrmSemConexaoBD::instancia();
        ASSERT_TRUE(tela);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela));
        ASSERT_TRUE(tela->windowHandle());
        EXPECT_EQ(tela->windowHandle()->transientParent(), c.acima ? modal->windowHandle() : nullptr);
        delete tela;
    }
}

TEST_F(ReconexaoTest, FuncoesQueExigemOServidor) {
    TBD& bd = BD();
    EstadoMain& e = frmMain();
    const struct {
        const char* nome;
        bool servidor;
        bool marcador;
        std::function<void(EstadoMain&, bool)> funcao;
        bool resposta;
    } casos[] = {
        {"servidor no ar", true, false, [](EstadoMain& x, bool v) { x.ModoConsulta = v; }, true},
        {"marcador presente", false, true, [](EstadoMain& x, bool v) { x.ModoConsulta = v; }, true},
        {"nenhuma função ligada", false, false, [](EstadoMain&, bool) {}, true},
        {"sangria", false, false, [](EstadoMain& x, bool v) { x.SangriaOpcoesAtivas = v; }, false},
        {"biometria", false, false, [](EstadoMain& x, bool v) { x.ColetaBiometricaAtiva = v; }, false},
        {"consulta", false, false, [](EstadoMain& x, bool v) { x.ModoConsulta = v; }, false},
        {"pré-venda", false, false, [](EstadoMain& x, bool v) { x.PreVendaAtiva = v ? 1 : 0; }, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(bd.FB_CONNECT_SERVER(false));
        if (!caso.servidor) derrube(bd.IB_ConnectionSERVER);
        if (caso.marcador) estacao.escreva("DATA/wfbf104208.dat", "1");
        caso.funcao(e, true);
        OperadorRoteirizado op;
        if (!caso.resposta)
            op.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog& d) {
                auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
                EXPECT_EQ(dialogo.logica().titulo(),
                          QStringLiteral("ATENÇÃO - SEM CONEXÃO COM O BANCO DE DADOS (FIREBIRD)"));
                EXPECT_EQ(dialogo.logica().mensagem(),
                          QStringLiteral("O sistema possui funções específicas habilitadas que EXIGEM a conexão com o "
                                         "banco de dados FIREBIRD!\r\rVerifique as configurações para acesso ao banco "
                                         "de dados para continuar!"));
                EXPECT_EQ(dialogo.logica().quantidadeBotoes(), 1);
                EXPECT_EQ(dialogo.logica().segundosEspera(), 15);
                return int(mrOk);
            });
        EXPECT_EQ(bd.FB_VerificarFuncoesExigemFirebird(), caso.resposta);
        caso.funcao(e, false);
        QFile::remove(estacao.pasta() + "DATA/wfbf104208.dat");
    }
}

}  // namespace
