// The command and alive tables on one database: a till's command answered by the server's run,
// expiry, refusal of unknown senders, the answers a till gives to commands addressed to it, the
// alive row and the server's grid of tills.
#include "pdvserver/link_fixture.h"
#include "pdvserver/sat_de_teste.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/desktop.h"
#include "common/relogio.h"
#include "server/links/frmclient_server.h"
#include "server/links/link_servidor.h"
#include "pdvserver/comandos_servidor.h"
#include "dfe/sat/sat_servidor.h"
#include "support/janelas.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

namespace {

using tabelas_comandos::DestinoServidor;

class TabelasComandosTest : public LinkFixture {};

TEST_F(TabelasComandosTest, ComandoDoCaixaVaiAoServidorEVoltaComAResposta) {
    LinkServidor link;
    ASSERT_TRUE(link.GraveAlive());
    // The server's cyclic run, meeting the till's wait (which keeps the events running).
    QTimer ciclo;
    int execucoes = 0;
    QObject::connect(&ciclo, &QTimer::timeout, [&] {
        ++execucoes;
        AtendaComandos();
    });
    ciclo.start(300);
    QString resposta;
    QElapsedTimer relogioReal;
    relogioReal.start();
    EXPECT_TRUE(link.EnvieComando(QStringLiteral("ruthere"), 5, resposta, false));
    EXPECT_EQ(resposta, QStringLiteral("POSTO CENTRAL"));
    EXPECT_GT(execucoes, 0);
    EXPECT_LT(relogioReal.elapsed(), 4000);
    EXPECT_TRUE(logServidor.contains(QStringLiteral("CMD (PDV01) PEDIDO   : \"ruthere\"")));
    EXPECT_TRUE(logServidor.contains(QStringLiteral("CMD (PDV01) RESPOSTA : \"POSTO CENTRAL\"")));
    // The window's message is gone once the answer came.
    EXPECT_FALSE(link.visivel());
    EXPECT_EQ(contagem("select count(*) from CLIENT_SERVER_CMD where DONE>0"), 1);
}

TEST_F(TabelasComandosTest, SemServidorAEsperaTerminaFalsaEOPedidoFica) {
    LinkServidor link;
    QString resposta;
    EXPECT_FALSE(link.EnvieComando(QStringLiteral("RUTHERE"), 1, resposta, true));
    EXPECT_TRUE(resposta.isEmpty());
    EXPECT_EQ(contagem("select count(*) from CLIENT_SERVER_CMD where DONE=0 and TO_MACHINE='#SERVER#'"), 1);
}

TEST_F(TabelasComandosTest, SemEsperaOPedidoValeSessentaSegundos) {
    LinkServidor link;
    const Valor antes = agoraBD();
    link.SoliciteAtualizacaoSAT();
    const Valor depois = agoraBD();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select VALIDADE, CMD, FROM_MACHINE from CLIENT_SERVER_CMD"));
    ASSERT_TRUE(q->abra());
    ASSERT_FALSE(q->eof());
    EXPECT_EQ(q->campo("CMD").texto(), QStringLiteral("SERVER_REFRESH_SAT_STATUS"));
    EXPECT_EQ(q->campo("FROM_MACHINE").texto(), QStringLiteral("PDV01"));
    EXPECT_GE(q->campo("VALIDADE").valor(), antes + Valor::deInteiro(60));
    EXPECT_LE(q->campo("VALIDADE").valor(), depois + Valor::deInteiro(60));
}

TEST_F(TabelasComandosTest, ValidadeDecideEntreResponderEApagar) {
    insiraAlive(QStringLiteral("PDV01"), agoraBD());
    const Valor agora = agoraBD();
    struct Caso {
        const char* nome;
        Valor validade;
        bool respondido;
    };
    const Caso casos[] = {
        {"sem validade", Valor(), true},
        {"validade negativa", Valor::deInteiro(-5), true},
        {"valida por um minuto", agora + Valor::deInteiro(60), true},
        {"vencida ha um segundo", agora - Valor::deInteiro(1), false},
        {"vencida ha uma hora", agora - Valor::deInteiro(3600), false},
    };
    std::vector<int32_t> indices;
    for (const Caso& c : casos) indices.push_back(insiraComando("PDV01", DestinoServidor, "RUTHERE", c.validade));
    ASSERT_TRUE(AtendaComandos());
    for (size_t i = 0; i < indices.size(); ++i) {
        const LinhaComando l = comando(indices[i]);
        EXPECT_EQ(l.existe, casos[i].respondido) << casos[i].nome;
        if (casos[i].respondido) {
            EXPECT_EQ(l.resultado, QStringLiteral("POSTO CENTRAL")) << casos[i].nome;
            EXPECT_GT(l.feito, Valor()) << casos[i].nome;
        }
    }
    EXPECT_EQ(logServidor.count(QStringLiteral("CMD (PDV01) PEDIDO EXPIRADO : \"RUTHERE\"")), 2);
}

TEST_F(TabelasComandosTest, ValidadeSeComparaComORelogioDoBancoENaoComODoServidor) {
    // The PDV server's computer runs two hours ahead of the database server.
    RelogioFixo adiantado(QDateTime::currentDateTime().addSecs(7200));
    instaleRelogio(&adiantado);
    insiraAlive(QStringLiteral("PDV01"), agoraBD());
    const int32_t i = insiraComando("PDV01", DestinoServidor, "RUTHERE", agoraBD() + Valor::deInteiro(60));
    const bool ok = AtendaComandos();
    instaleRelogio(nullptr);
    ASSERT_TRUE(ok);
    EXPECT_EQ(comando(i).resultado, QStringLiteral("POSTO CENTRAL"));
}

TEST_F(TabelasComandosTest, EstacaoSemLinhaDeAtividadeRecebeRecusa) {
    SATDeTeste sat;
    instaleDispositivoSAT(&sat);
    CodigoAtivacaoSAT() = QStringLiteral("Ativa123");
    insiraAlive(QStringLiteral("PDV01"), agoraBD());
    estadoServidor().ProximoFlushStandAlone = Valor::deInteiro(999);
    const QString troca = QStringLiteral("SAT_TROCARCODIGODEATIVACAO=\u00FE1\u00FE\u00FEAtiva123\u00FE\u00FENovo4567\u00FE");
    const int32_t estranhoSAT = insiraComando("INTRUSO", DestinoServidor, troca, Valor());
    const int32_t estranhoFlush = insiraComando("INTRUSO", DestinoServidor, "SERVER_FLUSH_STAND_ALONE", Valor());
    // Known in any case and with accents as the till writes its own row.
    const int32_t conhecido = insiraComando("pdv01", DestinoServidor, "SERVER_FLUSH_STAND_ALONE", Valor());
    ASSERT_TRUE(AtendaComandos());
    instaleDispositivoSAT(nullptr);

    EXPECT_EQ(comando(estranhoSAT).resultado, RespostaEstacaoDesconhecida("INTRUSO"));
    EXPECT_EQ(comando(estranhoFlush).resultado, RespostaEstacaoDesconhecida("INTRUSO"));
    EXPECT_GT(comando(estranhoSAT).feito, Valor());
    EXPECT_TRUE(sat.chamadas.isEmpty());
    EXPECT_EQ(CodigoAtivacaoSAT(), QStringLiteral("Ativa123"));
    EXPECT_EQ(comando(conhecido).resultado, QStringLiteral("OK"));
    EXPECT_LT(estadoServidor().ProximoFlushStandAlone, ReturnSegundosMonotonicos());
    EXPECT_EQ(logServidor.filter(QStringLiteral("CMD (INTRUSO) PEDIDO RECUSADO")).size(), 2);
    CodigoAtivacaoSAT().clear();
}

TEST_F(TabelasComandosTest, CodigoDeAtivacaoNaoFicaNoLogNemNaTabela) {
    SATDeTeste sat;
    instaleDispositivoSAT(&sat);
    CodigoAtivacaoSAT() = QStringLiteral("Ativa123");
    insiraAlive(QStringLiteral("PDV01"), agoraBD());
    const int32_t i = insiraComando(
        "PDV01", DestinoServidor, QStringLiteral("SAT_TROCARCODIGODEATIVACAO=\u00FE1\u00FE\u00FEAtiva123\u00FE\u00FENovo4567\u00FE"),
        Valor());
    ASSERT_TRUE(AtendaComandos());
    instaleDispositivoSAT(nullptr);
    const LinhaComando l = comando(i);
    EXPECT_TRUE(l.resultado.contains(QStringLiteral("|18000|"))) << l.resultado.toStdString();
    EXPECT_EQ(CodigoAtivacaoSAT(), QStringLiteral("Novo4567"));
    for (const QString& codigo : {QStringLiteral("Ativa123"), QStringLiteral("Novo4567")}) {
        EXPECT_FALSE(l.comando.contains(codigo));
        EXPECT_FALSE(logServidor.join('\n').contains(codigo)) << logServidor.join('\n').toStdString();
    }
    CodigoAtivacaoSAT().clear();
}

TEST_F(TabelasComandosTest, RespondidosHaMaisDeUmaHoraSaemSoQuandoHaPedidoPendente) {
    insiraAlive(QStringLiteral("PDV01"), agoraBD());
    const Valor agora = agoraBD();
    const int32_t velho = insiraComando("PDV01", DestinoServidor, "RUTHERE", Valor(), agora - Valor::deInteiro(3700), "X");
    const int32_t recente = insiraComando("PDV01", DestinoServidor, "RUTHERE", Valor(), agora - Valor::deInteiro(100), "X");
    const int32_t deOutro = insiraComando("PDV01", "PDV02", "RUTHERE", Valor(), agora - Valor::deInteiro(3700), "X");
    ASSERT_TRUE(AtendaComandos());
    EXPECT_TRUE(comando(velho).existe) << "a run without a pending command deletes nothing";
    const int32_t pendente = insiraComando("PDV01", DestinoServidor, "RUTHERE", Valor());
    ASSERT_TRUE(AtendaComandos());
    EXPECT_FALSE(comando(velho).existe);
    EXPECT_TRUE(comando(recente).existe);
    EXPECT_TRUE(comando(deOutro).existe);
    EXPECT_TRUE(comando(pendente).existe);
}

TEST_F(TabelasComandosTest, NomesComAspasViajamComoParametros) {
    frmMain().NomeMaquina = QStringLiteral("PDV'01");
    LinkServidor link;
    ASSERT_TRUE(link.GraveAlive());
    const int32_t i = insiraComando("SERVIDOR", "PDV'01", "QUALQUER", Valor());
    link.ExecuteComandosRecebidos();
    EXPECT_EQ(comando(i).resultado, QStringLiteral("ERRO - COMANDO \"QUALQUER\" NÃO RECONHECIDO!"));

    // The server of that name answers commands addressed to it by name.
    const int32_t j = insiraComando("PDV'01", "PDV'01", "RUTHERE", Valor());
    ASSERT_TRUE(AtendaComandos());
    EXPECT_EQ(comando(j).resultado, QStringLiteral("POSTO CENTRAL"));
}

TEST_F(TabelasComandosTest, CaixaRespondeOsComandosEnderecadosAEle) {
    LinkServidor link;
    const Valor agora = agoraBD();
    const int32_t valido = insiraComando("SERVIDOR", "PDV01", "reinicie", agora + Valor::deInteiro(60));
    const int32_t vencido = insiraComando("SERVIDOR", "PDV01", "RUTHERE", agora - Valor::deInteiro(10));
    const int32_t outro = insiraComando("SERVIDOR", "PDV02", "RUTHERE", Valor());
    link.ExecuteComandosRecebidos();
    EXPECT_EQ(comando(valido).resultado, QStringLiteral("ERRO - COMANDO \"reinicie\" NÃO RECONHECIDO!"));
    const LinhaComando l = comando(vencido);
    EXPECT_TRUE(l.resultado.startsWith(QStringLiteral("EXPIRADO (LIDO EM "))) << l.resultado.toStdString();
    EXPECT_TRUE(l.resultado.endsWith(QStringLiteral(") - COMANDO NÃO EXECUTADO")));
    EXPECT_GT(l.feito, Valor());
    EXPECT_EQ(comando(outro).feito, Valor());
    EXPECT_TRUE(comando(outro).resultado.isEmpty());
}

TEST_F(TabelasComandosTest, ComandoAlemDaColunaNaoEEnviado) {
    LinkServidor link;
    QString resposta;
    EXPECT_FALSE(link.EnvieComando(QString(1025, QLatin1Char('A')), 0, resposta, true));
    EXPECT_EQ(contagem("select count(*) from CLIENT_SERVER_CMD"), 0);
    EXPECT_TRUE(link.EnvieComando(QString(1024, QLatin1Char('A')), 0, resposta, true));
    EXPECT_EQ(contagem("select count(*) from CLIENT_SERVER_CMD"), 1);
    // A command that long is answered within the answer column.
    insiraAlive(QStringLiteral("PDV01"), agoraBD());
    ASSERT_TRUE(AtendaComandos());
    EXPECT_EQ(contagem("select count(*) from CLIENT_SERVER_CMD where DONE>0 and char_length(RESULT)=1024"), 1);
}

TEST_F(TabelasComandosTest, LinhaDeAtividadeInseridaUmaVezEDepoisReescrita) {
    frmMain().StatusPDV = QStringLiteral("Caixa livre");
    frmMain().NumeroPDV = 7;
    frmMain().NumeroSerieECF = QStringLiteral("BE091210100011223344");
    LinkServidor link;
    ASSERT_TRUE(link.GraveAlive());
    const Valor inicio = link.Inicio;
    EXPECT_GT(inicio, Valor());
    EXPECT_EQ(contagem("select count(*) from CLIENT_SERVER_ACT"), 1);
    EXPECT_EQ(contagem("select count(*) from CLIENT_SERVER_ACT where MACHINE_NAME='PDV01' and UPTIME=LAST_PING "
                       "and NUMERO_ECF=7 and STATUS=1 and LAST_ACT='CAIXA LIVRE' and "
                       "NUMERO_SERIE_ECF='BE091210100011223344'"),
              1);

    frmMain().StatusPDV = QString(200, QLatin1Char('v'));
    AguardeMilissegundos(1100);
    ASSERT_TRUE(link.GraveAlive());
    EXPECT_EQ(link.Inicio, inicio);
    EXPECT_EQ(contagem("select count(*) from CLIENT_SERVER_ACT"), 1);
    EXPECT_EQ(contagem("select count(*) from CLIENT_SERVER_ACT where LAST_PING>UPTIME and char_length(LAST_ACT)=128"), 1);
}

TEST_F(TabelasComandosTest, MensagemVaziaSemJanelaCriaEscondidaEGravaAAtividade) {
    ASSERT_EQ(TfrmClient_Server::instancia(), nullptr);
    TfrmClient_Server::MostreMensagem(QString());
    TfrmClient_Server* f = TfrmClient_Server::instancia();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(contagem("select count(*) from CLIENT_SERVER_ACT where MACHINE_NAME='PDV01'"), 1);
    EXPECT_TRUE(f->link().timerAlive().isActive());
    EXPECT_EQ(f->link().timerAlive().interval(), 30000);

    TfrmClient_Server::MostreMensagem(QStringLiteral("Aguarde..."));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->textoMensagem(), QStringLiteral("Aguarde..."));
    TfrmClient_Server::MostreProgresso(75);
    EXPECT_EQ(f->corBarra(), QColor(Qt::red));
    TfrmClient_Server::MostreMensagem(QString());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->link().progresso(), 0);

    // As a person sees it: everything in the layout, nothing cut, a long message wrapped.
    TfrmClient_Server::MostreMensagem(QStringLiteral(
        "Verificando se o SERVIDOR DOS PDVs está on-line e pronto para responder requisições, aguarde..."));
    DimensioneJanela(f, f->minimumSize());
    EXPECT_LE(f->minimumSize().width(), 800);
    EXPECT_EQ(ControlesForaDeLayout(f), QStringList());
    EXPECT_EQ(ControlesForaDaJanela(f), QStringList());
    EXPECT_EQ(RotulosCortados(f), QStringList());

    TfrmClient_Server::FecheFormulario();
    EXPECT_EQ(TfrmClient_Server::instancia(), nullptr);
    EXPECT_FALSE(f->link().timerAlive().isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TabelasComandosTest, GradeMantemLinhasReusaAPrimeiraVaziaEAvermelhaContatoAntigo) {
    const Valor agora = agoraBD();
    insiraAlive(QStringLiteral("PDV01"), agora, 1, agora - Valor::deInteiro(100));
    insiraAlive(QStringLiteral("PDV02"), agora - Valor::deInteiro(31), 2, agora - Valor::deInteiro(200));
    insiraAlive(QStringLiteral("PDV03"), agora - Valor::deInteiro(20), 0, agora - Valor::deInteiro(300));

    GradePDVs grade(1);  // the window's grid starts with one empty line
    AtualizeListaPDVs(grade);
    ASSERT_EQ(grade.size(), 3);
    // Newest start first.
    EXPECT_EQ(grade[0].celulas[0], QStringLiteral("PDV01"));
    EXPECT_EQ(grade[1].celulas[0], QStringLiteral("PDV02"));
    EXPECT_EQ(grade[2].celulas[0], QStringLiteral("PDV03"));
    struct Esperado {
        const char* status;
        QColor corStatus, corContato;
    };
    const Esperado esperados[] = {
        {"ON-LINE", Qt::green, Qt::green}, {"STAND ALONE", Qt::red, Qt::red}, {"OFF-LINE", Qt::red, Qt::green}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(grade[i].celulas[1], QString::fromLatin1(esperados[i].status)) << i;
        EXPECT_EQ(grade[i].cores[1], esperados[i].corStatus) << i;
        EXPECT_EQ(grade[i].cores[4], esperados[i].corContato) << i;
        EXPECT_EQ(grade[i].cores[0], QColor(Qt::white)) << i;
    }
    EXPECT_EQ(grade[0].celulas[2], QStringLiteral("3"));
    EXPECT_EQ(grade[0].celulas[3], QStringLiteral("BE0001"));
    EXPECT_EQ(grade[0].celulas[4], SegundosToDataHora(agora));
    EXPECT_EQ(grade[0].celulas[5], SegundosToDataHora(agora - Valor::deInteiro(100)));
    EXPECT_EQ(grade[0].celulas[6], QStringLiteral("VENDAS"));
    EXPECT_EQ(grade[0].celulas[7], QStringLiteral("OPERADOR"));

    // A till whose row went keeps its line; the others are brought up to date in place.
    apagueAlive(QStringLiteral("PDV02"));
    apagueAlive(QStringLiteral("PDV01"));
    insiraAlive(QStringLiteral("PDV01"), agora - Valor::deInteiro(120), 1, agora - Valor::deInteiro(100));
    AtualizeListaPDVs(grade);
    ASSERT_EQ(grade.size(), 3);
    EXPECT_EQ(grade[1].celulas[0], QStringLiteral("PDV02"));
    EXPECT_EQ(grade[1].celulas[1], QStringLiteral("STAND ALONE"));
    EXPECT_EQ(grade[0].celulas[0], QStringLiteral("PDV01"));
    EXPECT_EQ(grade[0].cores[4], QColor(Qt::red));

    // A first line already taken stays; new tills go after the last line.
    GradePDVs ocupada(1);
    ocupada[0].celulas[0] = QStringLiteral("ANTIGO");
    AtualizeListaPDVs(ocupada);
    ASSERT_EQ(ocupada.size(), 3);
    EXPECT_EQ(ocupada[0].celulas[0], QStringLiteral("ANTIGO"));
    EXPECT_EQ(ocupada[1].celulas[0], QStringLiteral("PDV01"));
}

}  // namespace
