// The start of the till on a station folder: the demonstration station starts with both databases
// brought up to date; a missing database, TERMINATE.PDV, two mode switches and a failed upgrade
// each take their own road, with the start and stop lines in the system log.
#include "app/estacao_demo.h"
#include "app/frmmain.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "data/banco_novo.h"
#include "data/bd.h"
#include "exchange/listas_retaguarda.h"
#include "printers/driver_ecf.h"
#include "pumps/forms/frmqevo_avisofaltafirebird.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"
#include "support/impressao.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

class InicializacaoTest : public ::testing::Test {
protected:
    void TearDown() override {
        TBD::libere();
        EstadoMain& e = frmMain();
        e.BDLocalConectado = e.BDServerConectado = false;
        ApliqueParametros(LeiaParametros({}), e);
        e.NumeroPDV = 1;
        e.PortaECF = 0;
    }
    int tabelas(const QString& relativo) {
        Conexao c;
        c.BancoDados = estacao.pasta() + relativo;
        EXPECT_TRUE(c.conecte());
        Consulta q(&c);
        q.definaSQL("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0");
        EXPECT_TRUE(q.abra());
        return q.campo("N").inteiro();
    }
    // The lines of this month's system log, without their date and terminal heading.
    QStringList logSistema() {
        QStringList linhas;
        for (const QString& nome : QDir(frmMain().PastaLog).entryList({"SYSTEM *.LOG"})) {
            QFile f(caminho(frmMain().PastaLog, nome));
            if (!f.open(QIODevice::ReadOnly)) continue;
            for (const QString& l : Codec::deWin1252(f.readAll()).split("\r\n", Qt::SkipEmptyParts))
                linhas << l.section("> ", 1);
        }
        return linhas;
    }
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
};

}  // namespace

TEST_F(InicializacaoTest, EstacaoDemoIniciaComOsDoisBancosAtualizados) {
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));  // again: only completes what is missing
    {
        TfrmMain principal;
        const ResultadoInicio r = principal.Inicie(estacao.pasta(), {"/NECF:3"});
        EXPECT_TRUE(r.continuar);
        EXPECT_TRUE(frmMain().BDLocalConectado);
        EXPECT_TRUE(frmMain().BDServerConectado);
        EXPECT_EQ(frmMain().NumeroPDV, 3);
        EXPECT_TRUE(principal.luz(0)->toolTip().endsWith("Conectado."));
        EXPECT_TRUE(principal.luz(1)->toolTip().endsWith("Conectado."));
        EXPECT_TRUE(principal.luz(2)->toolTip().contains("FB_PEMUCOMM.ON"));
        EXPECT_FALSE(principal.linhaStatus()->text().isEmpty());
        EXPECT_TRUE(QFile::exists(frmMain().PastaTemp + "SYSTEM" + frmMain().IdentificacaoPDV + ".ON"));
        principal.FinalizeSistema();
        EXPECT_FALSE(QFile::exists(frmMain().PastaTemp + "SYSTEM" + frmMain().IdentificacaoPDV + ".ON"));
    }
    const QStringList log = logSistema();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], "Inicio do sistema - modo PDV");
    EXPECT_TRUE(log[1].contains("sistema de arquivos"));  // the data folder's file system
    EXPECT_EQ(log[2], "Fim do sistema");
    EXPECT_EQ(tabelas("DATA/BD/PEMUPDV.FDB"), 5);  // settings history, series-D invoices, returned cheques
    EXPECT_GT(tabelas("DATA/BD/PEMUPDV_SERVER.FDB"), 30);
}

// The start-up programming of the printer speaks through the model's driver: on the Itautec 1EII
// it reads the printer's non-fiscal totalizers, so a withdrawal finds its legend afterwards.
TEST_F(InicializacaoTest, APartidaLeOsTotalizadoresNaoFiscaisPeloDriverDoModelo) {
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
    instaleDriverECF(10, nullptr);  // as before the program's first start in this process
    frmMain().TotalizadoresNaoFiscaisECF = TabelaNaoFiscaisECF();
    {
        TfrmMain principal;
        const ResultadoInicio r = principal.Inicie(estacao.pasta(), {"/ECF:10"});
        EXPECT_TRUE(r.continuar);
        EXPECT_FALSE(frmMain().TotalizadoresNaoFiscaisECF.CodigoSangria.isEmpty());
        EXPECT_FALSE(frmMain().TotalizadoresNaoFiscaisECF.CodigoSuprimento.isEmpty());
        principal.FinalizeSistema();
    }
    frmMain().TotalizadoresNaoFiscaisECF = TabelaNaoFiscaisECF();
}

// The LPG data that the last export left in the share folder are taken over at start, as an
// update takes them: the list is filled and the file moves to the data folder.
TEST_F(InicializacaoTest, APartidaTomaOsDadosGLPDaUltimaExportacao) {
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
    frmMain().definaPastas(estacao.pasta());
    ASSERT_TRUE(QDir().mkpath(frmMain().PastaShare));
    const QString share = frmMain().PastaShare + "WC6169004GLP.PEMU";
    const QStringList linhas{"þ1þþP13þþ13,000þ", "þ2þþP45þþ45,000þ"};
    ASSERT_TRUE(GraveListaRetaguarda(share, linhas, true));
    DadosGLP() = QStringList{"de outra partida"};
    {
        TfrmMain principal;
        ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);
        EXPECT_EQ(DadosGLP(), linhas);
        EXPECT_FALSE(QFile::exists(share));
        EXPECT_TRUE(QFile::exists(frmMain().PastaDados + "WC6169004GLP.PEMU"));
        principal.FinalizeSistema();
    }
    DadosGLP().clear();
}

// A new pair is filled without synchronous writes and switched to them by the first start. A pair
// that a crash left half-made (its marker still there) is made again from nothing by the next
// start; a complete one keeps what it holds.
TEST_F(InicializacaoTest, ParNovoMeioFeitoEhRefeitoNoInicioSeguinte) {
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
    const QString servidor = estacao.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB";
    const QString local = estacao.pasta() + "DATA/BD/PEMUPDV.FDB";
    auto escritaSincrona = [](const QString& arquivo) {
        Conexao c;
        c.BancoDados = arquivo;
        EXPECT_TRUE(c.conecte());
        return c.escritaSincrona();
    };
    EXPECT_EQ(escritaSincrona(servidor), 0);
    // Half-made: a table of the filling there, the marker too.
    auto acrescente = [](const QString& arquivo) {
        Conexao c;
        c.BancoDados = arquivo;
        ASSERT_TRUE(c.conecte());
        Transacao t(&c);
        Consulta q(&c, &t);
        q.definaSQL("CREATE TABLE SOBRA_QUEDA (A INTEGER)");
        ASSERT_TRUE(q.execute());
        ASSERT_TRUE(t.confirme());
    };
    acrescente(servidor);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const int antes = vez == 1 ? 1 : tabelas("DATA/BD/PEMUPDV_SERVER.FDB");
        {
            TfrmMain principal;
            ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);
            principal.FinalizeSistema();
        }
        TBD::libere();
        for (const QString& arquivo : {servidor, local}) {
            EXPECT_FALSE(QFile::exists(MarcaBancoIncompleto(arquivo)));
            EXPECT_EQ(escritaSincrona(arquivo), 1);
        }
        if (vez == 1) {
            EXPECT_GT(tabelas("DATA/BD/PEMUPDV_SERVER.FDB"), 30);
            Conexao c;
            c.BancoDados = servidor;
            ASSERT_TRUE(c.conecte());
            Consulta q(&c);
            q.definaSQL("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SOBRA_QUEDA'");
            ASSERT_TRUE(q.abra());
            EXPECT_EQ(q.campo("N").inteiro(), 0);
            q.feche();
            c.desconecte();
            acrescente(servidor);  // complete now: what it holds stays
        } else {
            EXPECT_EQ(tabelas("DATA/BD/PEMUPDV_SERVER.FDB"), antes);
        }
    }
}

// No database at all: the operator is told which one failed, the main form still opens (the
// stations' rule) with the light red and the status line and the light's hint saying why.
TEST_F(InicializacaoTest, BancoAusenteAbreAFormaComALuzVermelha) {
    estacao.escreva("CONFIG.INI", "[Modulo Leitura das Bombas - Configuracoes]\r\nQEVO_Ativa=N\r\n");
    operador.responda(mrOk).responda(mrOk);
    TfrmMain principal;
    const ResultadoInicio r = principal.Inicie(estacao.pasta(), {});
    EXPECT_TRUE(r.continuar);
    EXPECT_FALSE(frmMain().BDLocalConectado);
    ASSERT_GE(operador.pedidos().size(), 1);
    EXPECT_TRUE(operador.pedidos()[0].texto.contains("PEMUPDV.FDB")) << operador.pedidos()[0].texto.toStdString();
    EXPECT_TRUE(principal.luz(0)->toolTip().contains("Sem conexão"));
    EXPECT_TRUE(principal.linhaStatus()->text().contains("PEMUPDV.FDB"));
    principal.FinalizeSistema();
    EXPECT_EQ(logSistema().last(), "Fim do sistema");
}

// The marker stops the start before anything else: no database is touched, nobody is asked.
TEST_F(InicializacaoTest, TerminatePdvEncerraSemIniciar) {
    estacao.escreva("terminate.pdv", "");
    TfrmMain principal;
    const ResultadoInicio r = principal.Inicie(estacao.pasta(), {});
    EXPECT_FALSE(r.continuar);
    EXPECT_EQ(r.saida, 0);
    EXPECT_TRUE(operador.pedidos().isEmpty());
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "DATA/BD/PEMUPDV.FDB"));
    principal.FinalizeSistema();
    const QStringList log = logSistema();
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[1].contains("TERMINATE.PDV"));
    EXPECT_EQ(log[2], "Fim do sistema");
}

// Two modes at once: the operator is told which two, and the program ends with a failure status.
TEST_F(InicializacaoTest, SegundoModoEncerraComFalha) {
    estacao.escreva("PARAMETROS.PDV", "/PV\r\n");
    operador.responda(mrOk);
    TfrmMain principal;
    const ResultadoInicio r = principal.Inicie(estacao.pasta(), {"/SERVER"});
    EXPECT_FALSE(r.continuar);
    EXPECT_NE(r.saida, 0);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_TRUE(operador.pedidos()[0].texto.contains("/PV"));
    EXPECT_TRUE(operador.pedidos()[0].texto.contains("/SERVER"));
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "DATA/BD/PEMUPDV.FDB"));
    principal.FinalizeSistema();
    EXPECT_EQ(logSistema().last(), "Fim do sistema");
}

// A failed schema upgrade shows its message and ends the program with a failure status.
TEST_F(InicializacaoTest, AtualizacaoQueFalhaEncerraAPartida) {
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
    {
        Conexao c;
        c.BancoDados = estacao.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB";
        ASSERT_TRUE(c.conecte());
        // A station's database of long ago, complete: the start upgrades it and never makes it anew.
        ASSERT_TRUE(ConcluaBancoNovo(c));
        for (const char* sql : {"CREATE TABLE OUTRA (X INTEGER)", "CREATE INDEX CUPOM_PGTO_I1 ON OUTRA (X)"}) {
            Transacao t(&c);
            Consulta q(&c, &t);
            q.definaSQL(sql);
            ASSERT_TRUE(q.execute());
            ASSERT_TRUE(t.confirme());
        }
    }
    operador.responda(mrOk);
    TfrmMain principal;
    const ResultadoInicio r = principal.Inicie(estacao.pasta(), {});
    EXPECT_FALSE(r.continuar);
    EXPECT_EQ(r.saida, 1);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_TRUE(operador.pedidos()[0].texto.startsWith("Comando SQL para "));
}

// A CONFIG.INI that is not one, or one cut short before the terminal number: the start stops
// and says what is wrong, never running as terminal 1 on the defaults; the file stays as it was.
TEST_F(InicializacaoTest, ConfigDanificadoEncerraDizendoOQueHaEGuardaOArquivo) {
    QByteArray lixo;
    for (int i = 0; i < 600; ++i) lixo += char((i * 37 + 11) % 256);
    const struct {
        const char* nome;
        QByteArray conteudo;
        const char* dito;
    } casos[] = {
        {"lixo", lixo, "caracteres que um arquivo de configurações não tem"},
        {"cortado", "[Modulo Leitura das Bombas - Configuracoes]\r\nQEVO_Ativa=N\r\n[Impressora Fiscal - Configuracoes]\r\n"
                    "Porta=0\r\nNumero do E",
         "termina no meio de uma linha e não traz o número do terminal"},
        {"sem secao", "Porta=0\r\nNumero do ECF=2\r\n", "não tem nenhuma seção"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EstacaoTemporaria propria;
        propria.escreva("CONFIG.INI", c.conteudo);
        OperadorRoteirizado op;
        op.responda(mrOk);
        TfrmMain principal;
        const ResultadoInicio r = principal.Inicie(propria.pasta(), {});
        EXPECT_FALSE(r.continuar);
        EXPECT_NE(r.saida, 0);
        ASSERT_EQ(op.pedidos().size(), 1);
        EXPECT_TRUE(op.pedidos()[0].texto.contains(QString::fromUtf8(c.dito))) << op.pedidos()[0].texto.toStdString();
        EXPECT_TRUE(op.pedidos()[0].texto.contains("mantido como está"));
        principal.FinalizeSistema();
        EXPECT_EQ(propria.leia("CONFIG.INI"), c.conteudo);
        TearDown();
    }
}

// Cut short after the terminal number: the till starts on what is there, but says so.
TEST_F(InicializacaoTest, ConfigCortadoComOTerminalAvisaEInicia) {
    estacao.escreva("CONFIG.INI", "[Modulo Leitura das Bombas - Configuracoes]\r\nQEVO_Ativa=N\r\n"
                                  "[Impressora Fiscal - Configuracoes]\r\nNumero do ECF=2\r\nPorta=0");
    QStringList avisos;
    operador.conduza(QString::fromLatin1(TfrmMyTimerDialog::NomeForma), [&](QDialog& d) {
        avisos << static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrOk);
    });
    operador.responda(mrOk).responda(mrOk);  // no database here
    TfrmMain principal;
    EXPECT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);
    EXPECT_EQ(frmMain().NumeroPDV, 2);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains("a última configuração pode ter sido cortada"));
    principal.FinalizeSistema();
}

// Products and employees files of other contents: the start stops before anything writes to
// them, naming each with what is wrong, and the files stay as they were.
TEST_F(InicializacaoTest, CadastrosDanificadosEncerramDizendoOQueHaEGuardamOsArquivos) {
    estacao.escreva("CONFIG.INI", "[Modulo Leitura das Bombas - Configuracoes]\r\nQEVO_Ativa=N\r\n");
    QByteArray produtos;
    for (int i = 0; i < 300; ++i) produtos += char((i * 53 + 7) % 256);
    QByteArray funcionarios(2 * 96, '\0');
    funcionarios[0] = 9;   // the first record's key 9, the second's 4
    funcionarios[96] = 4;
    estacao.escreva("DATA/PRODUTOS.DAT", produtos);
    estacao.escreva("DATA/FUNCIONARIOS.DAT", funcionarios);
    operador.responda(mrOk);
    TfrmMain principal;
    const ResultadoInicio r = principal.Inicie(estacao.pasta(), {});
    EXPECT_FALSE(r.continuar);
    EXPECT_NE(r.saida, 0);
    ASSERT_EQ(operador.pedidos().size(), 1);
    const QString texto = operador.pedidos()[0].texto;
    EXPECT_TRUE(texto.contains("PRODUTOS.DAT tem 32 byte(s) além do último registro")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("FUNCIONARIOS.DAT tem o registro 2 fora de ordem (código 4 depois de 9)"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("mantidos como estão"));
    principal.FinalizeSistema();
    EXPECT_EQ(estacao.leia("DATA/PRODUTOS.DAT"), produtos);
    EXPECT_EQ(estacao.leia("DATA/FUNCIONARIOS.DAT"), funcionarios);
}

// A till that reads the pumps and cannot reach the automation's database warns of it at start,
// after the connection's own message.
TEST_F(InicializacaoTest, SemOBancoDaAutomacaoAPartidaAvisa) {
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
    QDirIterator it(estacao.pasta(), {"PEMUDB_AUT.FDB"}, QDir::Files, QDirIterator::Subdirectories);
    QStringList bancos;
    while (it.hasNext()) bancos << it.next();
    ASSERT_FALSE(bancos.isEmpty());
    for (const QString& b : bancos) ASSERT_TRUE(QFile::rename(b, b + ".FORA"));
    int avisos = 0;
    operador.responda(mrOk).conduza(TfrmQEVO_AvisoFaltaFireBird::NomeForma, [&avisos](QDialog&) {
        ++avisos;
        return 1;
    });
    {
        TfrmMain principal;
        principal.Inicie(estacao.pasta(), {});
        principal.FinalizeSistema();
    }
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_TRUE(operador.pedidos()[0].texto.contains("PEMUDB_AUT.FDB")) << operador.pedidos()[0].texto.toStdString();
    EXPECT_EQ(avisos, 1);
}
