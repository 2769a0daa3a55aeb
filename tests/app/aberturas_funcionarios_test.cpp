// The main form's openers: the maintenance behind the employee's access to option 19, and the
// backup as the settings ask for it.
#include "app/aberturas_funcionarios.h"
#include "cash/forms/frmexportacao.h"
#include "common/arquivos.h"
#include "common/trava_rede.h"
#include "exchange/frmatualizacao_estoque.h"

#include "common/codec.h"
#include "common/config_ini.h"
#include "common/dialogs/frmsenha_func.h"
#include "data/records/frmbackupautomatico_main.h"
#include "data/records/frmmanutencao_main.h"
#include "common/calendario.h"
#include "coupon/cupom_registros.h"
#include "coupon/opn.h"
#include "data/bd.h"
#include "data/regs_flags.h"
#include "data/schema/bdversion.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "data/records/manutencao.h"
#include "registry/funcionarios_fixture.h"
#include "registry/ponto/ponto.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Caixa = SenhaFuncionario::Caixa;

class Aberturas : public EstacaoFuncionarios {
protected:
    Aberturas() {
        funcionarios({{7, 12, "CARLA", TipoUsuarioSistema, false, 70}});
        perfis({perfilDe(7, flagsCom({}))});
        EXPECT_TRUE(GraveSenhaProtegidaFuncionario(registroDe({7, 12, "CARLA", TipoUsuarioSistema, false, 70}),
                                                   ProtejaSenha("1234", 1000)));
    }
    void login(const QString& senha) {
        operador_.conduza(TfrmSenha_Func::NomeForma, [senha](QDialog& q) {
            auto& d = static_cast<TfrmSenha_Func&>(q);
            d.logica().digite(Caixa::Login, "12");
            d.logica().Enter();
            if (senha.isEmpty()) d.logica().Esc();
            else {
                d.logica().digite(Caixa::Senha, senha);
                d.logica().Enter();
            }
            d.sincronize();
            return d.result();
        });
    }
};

}  // namespace

TEST_F(Aberturas, MaintenanceOnlyAfterTheAccessToOption19) {
    login(QString());
    AbraManutencao();
    EXPECT_EQ(operador_.formas(), QStringList{TfrmSenha_Func::NomeForma});

    login("1234");
    operador_.conduza(TfrmManutencao_Main::NomeForma, [](QDialog& q) {
        auto& d = static_cast<TfrmManutencao_Main&>(q);
        EXPECT_EQ(d.atencao()->text(), QStringLiteral("ATENÇÃO, CARLA."));
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    AbraManutencao();
    EXPECT_EQ(logCaixa(1).value(1), QStringLiteral("Usuário(a) CARLA acessou: UTILITÁRIOS -> MANUTENÇÃO PEMU."));
}

// The maintenance rewrites shared files: held back in stand-alone mode (before any login), under
// another terminal's open sale and while a station closes a register; it opens once they end.
TEST_F(Aberturas, MaintenanceHeldBackInStandAloneUnderAnotherSaleAndDuringAClosing) {
    QStringList avisos;
    const auto aviso = [&] {
        operador_.conduza(QString::fromLatin1(TfrmMyTimerDialog::NomeForma), [&](QDialog& d) {
            avisos << static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
    };
    bool abriu = false;
    const auto janela = [&] {
        operador_.conduza(TfrmManutencao_Main::NomeForma, [&](QDialog& q) {
            abriu = true;
            QTest::keyClick(&q, Qt::Key_Escape);
            return q.result();
        });
    };
    frmMain().ModoStandAlone = true;
    aviso();
    AbraManutencao();
    frmMain().ModoStandAlone = false;
    EXPECT_EQ(operador_.formas(), QStringList{TfrmMyTimerDialog::NomeForma});
    EXPECT_EQ(avisos, QStringList{QStringLiteral("ATENÇÃO - MODO STAND ALONE")});

    // Another terminal's open document, as the older OPN file.
    frmMain().IdentificacaoPDV = QStringLiteral("CAIXA3");
    QDir().mkpath(PastaOPN());
    QFile outro(PastaOPN() + "CUPOMCAIXA1.OPN");
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.write(RegCupom().bytes());
    outro.close();
    login("1234");
    aviso();
    AbraManutencao();
    EXPECT_EQ(avisos.value(1), QStringLiteral("Existe(m) venda(s) sendo realizada(s) neste momento impossibilitando a "
                                              "execução deste procedimento!"));
    ASSERT_TRUE(QFile::remove(outro.fileName()));

    // A register being closed by another station: its flag in the server database.
    EstadoMain& e = frmMain();
    e.BancoServer = ConfigBancoDados();
    e.BancoServer.Path = estacao_.pasta() + "SERVIDOR/";
    QDir().mkpath(e.BancoServer.Path);
    Conexao servidor;
    servidor.BancoDados = e.BancoServer.Path + "PEMUPDV_SERVER.FDB";
    ASSERT_TRUE(servidor.crieBanco() && servidor.desconecte());
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    for (const Passo& p : TBDVersion::Passos()) {
        bool precisa = p.rotina == QLatin1String("AtualizeTabelaFlags");
        for (const ItemPasso& i : p.itens)
            if (i.tabela && i.tabela->def && i.tabela->def->nome == QLatin1String("CUPOM_MAIN")) precisa = true;
        if (precisa && p.banco == BancoEsquema::Servidor) ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    }
    ASSERT_TRUE(FLAGS_Adquirir(QStringLiteral("FECHAMENTO_CAIXA=5"), QStringLiteral("CAIXA1"), 20));
    login("1234");
    aviso();
    AbraManutencao();
    EXPECT_EQ(avisos.value(2), QStringLiteral("A reorganização dos dados não será realizada pois existe um caixa em "
                                              "fechamento neste momento!"));
    EXPECT_FALSE(abriu);

    ASSERT_TRUE(FLAGS_LiberarTodos(QString()));
    login("1234");
    janela();
    AbraManutencao();
    EXPECT_TRUE(abriu);
    e.BDServerConectado = false;
    e.BancoServer = ConfigBancoDados();
    TBD::libere();
}

TEST_F(Aberturas, TheTimeClockRecordsTheEmployeeWhoLoggedIn) {
    InstaleDialogosFuncionarios();
    login("1234");
    operador_.responda(0);  // ENTRADA
    QString mensagem;
    operador_.conduza(QString::fromLatin1(TfrmMyTimerDialog::NomeForma), [&mensagem](QDialog& d) {
        mensagem = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrOk);
    });
    ExibaPontoPDV();
    EXPECT_EQ(mensagem, QStringLiteral("ENTRADA registrada para CARLA às 10:30:00."));
    const QList<RegPonto> hoje = ListeRegistrosPonto(ReturnDiaSerialHoje(), ReturnDiaSerialHoje());
    ASSERT_EQ(hoje.size(), 1);
    EXPECT_EQ(hoje[0].leia<"FUNCIONARIO">(), 70) << "the back office's code";

    login(QString());  // gives up at the password
    ExibaPontoPDV();
    EXPECT_EQ(ListeRegistrosPonto(ReturnDiaSerialHoje(), ReturnDiaSerialHoje()).size(), 1);
    InstaleIdentificacaoPonto({});
}

TEST_F(Aberturas, TheRepairsOfTheFilesBuiltHereAreHandedToTheWindow) {
    InstaleDialogosFuncionarios();
    const QStringList opcoes = Manutencao::ListaOpcoes();
    // A missing repair says it is not there before the window's closing word.
    const auto repare = [&](int codigo, int formularios) {
        Manutencao m;
        m.prepare(QStringLiteral("CARLA"), ReparosManutencaoDaEstacao());
        int entrada = 0;
        while (entrada < opcoes.size() && opcoes[entrada].mid(200, 3).toInt() != codigo) ++entrada;
        m.selecione(entrada);
        m.digiteNome(QStringLiteral("Carlos"));
        for (int i = 0; i < formularios; ++i)
            operador_.conduza(QString::fromLatin1(TfrmMyTimerDialog::NomeForma), [](QDialog&) { return int(mrOk); });
        operador_.responda(mrOk);
        EXPECT_TRUE(m.processe());
        QStringList textos;
        for (const PedidoOperador& p : operador_.pedidos()) textos << p.texto;
        return textos;
    };
    QFile(ArquivoCupomDAT()).open(QIODevice::WriteOnly);
    EXPECT_EQ(repare(2, 0), QStringList{"Processo finalizado!"});
    estacao_.escreva(QStringLiteral("DATA/PRODUTOS.DAT"), QByteArray());
    EXPECT_EQ(repare(21, 1), QStringList({"Processo finalizado!", "Processo finalizado!"}));
    EXPECT_TRUE(QFile::exists(estacao_.pasta() + "DATA/PRODUTOS.COD"));
}

// The coupon repairs run from the window: nothing is said to be missing and the window finishes.
TEST_F(Aberturas, TheCouponRepairsAreHandedToTheWindow) {
    InstaleDialogosFuncionarios();
    const QStringList opcoes = Manutencao::ListaOpcoes();
    const struct {
        int codigo;
        int caixas;  // the repairs' own words before the closing one, on a station without coupons
    } casos[] = {{1, 2}, {3, 1}};
    for (const auto& c : casos) {
        Manutencao m;
        m.prepare(QStringLiteral("CARLA"), ReparosManutencaoDaEstacao());
        int entrada = 0;
        while (entrada < opcoes.size() && opcoes[entrada].mid(200, 3).toInt() != c.codigo) ++entrada;
        m.selecione(entrada);
        m.digiteNome(QStringLiteral("Carlos"));
        for (int i = 0; i <= c.caixas; ++i) operador_.responda(mrOk);
        EXPECT_TRUE(m.processe()) << c.codigo;
    }
    QStringList textos;
    for (const PedidoOperador& p : operador_.pedidos()) textos << p.texto;
    ASSERT_EQ(textos.size(), 5);
    EXPECT_EQ(textos[2], "Processo finalizado!");
    EXPECT_EQ(textos[4], "Processo finalizado!");
    EXPECT_FALSE(textos.join('|').contains(QStringLiteral("não está disponível")));
}

// "Exportar caixas": where the settings ask for it, only an employee whose profile allows option
// 18 reaches the copy screen; without the setting it opens at once.
TEST_F(Aberturas, ShiftExportBehindOption18WhenTheSettingsAsk) {
    int aberturas = 0;
    const auto janela = [&] {
        operador_.conduza(TfrmExportacao::NomeForma, [&aberturas](QDialog&) {
            ++aberturas;
            return int(QDialog::Rejected);
        });
    };
    janela();
    AbraExportacaoCaixas();
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(operador_.formas(), QStringList{TfrmExportacao::NomeForma}) << "no login asked";

    QStringList config;
    NovoINI(estacao_.pasta() + "CONFIG.INI", config);
    GraveINI("Sistema - Opcoes de Acessibilidade", "PedirSenhaExportarCaixas", "S", config);
    ASSERT_TRUE(SalveINI(config));
    login(QString());
    AbraExportacaoCaixas();
    EXPECT_EQ(aberturas, 1) << "given up at the password";

    perfis({perfilDe(7, flagsCom({18}))});
    login("1234");
    mensagem();
    AbraExportacaoCaixas();
    EXPECT_EQ(aberturas, 1) << "the profile refuses the option";
    EXPECT_TRUE(mensagens_.value(0).contains(QStringLiteral("ACESSO NÃO AUTORIZADO A ESTA OPÇÃO!")));

    perfis({perfilDe(7, flagsCom({19}))});
    login("1234");
    janela();
    AbraExportacaoCaixas();
    EXPECT_EQ(aberturas, 2);
    EXPECT_EQ(logCaixa(1).mid(logCaixa(1).size() - 3, 2),
              QStringList({"*** ACESSO AUTORIZADO ***", "Usuário(a) CARLA acessou: UTILITÁRIOS -> EXPORTAÇÃO DE CAIXAS."}));
}

TEST_F(Aberturas, BackupSettings) {
    QStringList config;
    NovoINI(estacao_.pasta() + "CONFIG.INI", config);
    EXPECT_FALSE(LeiaConfiguracaoBackup(config).realizar);
    EXPECT_TRUE(LeiaConfiguracaoBackup(config).perguntar);
    GraveINI("Backup - Configuracoes", "Realizar backup automatico", "S", config);
    GraveINI("Backup - Configuracoes", "Perguntar antes do backup", "N", config);
    GraveINI("Backup - Configuracoes", "Caminho do backup 2", "/mnt/copia", config);
    const ConfiguracaoBackup c = LeiaConfiguracaoBackup(config);
    EXPECT_TRUE(c.realizar);
    EXPECT_FALSE(c.perguntar);
    EXPECT_EQ(c.destinos, QStringList{"/mnt/copia"});  // as the settings spell it
}

TEST_F(Aberturas, BackupAsTheSettingsAskWithItsLog) {
    QTemporaryDir destino;
    QDir(destino.path()).mkdir("copia");
    QStringList config;
    NovoINI(estacao_.pasta() + "CONFIG.INI", config);
    GraveINI("Backup - Configuracoes", "Realizar backup automatico", "S", config);
    GraveINI("Backup - Configuracoes", "Caminho do backup 1", destino.path() + "/COPIA", config);
    ASSERT_TRUE(SalveINI(config));
    mensagem();  // the question, answered Ok: no backup
    PerguntarBackup();
    EXPECT_EQ(mensagens_, QStringList{QStringLiteral("Deseja realizar o BACKUP dos arquivos do sistema?")});
    EXPECT_TRUE(bytes("LOG/PDV/BACKUP.LOG").isEmpty());

    operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog& q) {
        static_cast<TfrmMyTimerDialog&>(q).logica().responda(mrYes);
        return int(mrYes);
    });
    operador_.conduza(TfrmBackupAutomatico_Main::NomeForma, [](QDialog& q) {
        auto& d = static_cast<TfrmBackupAutomatico_Main&>(q);
        d.TimerTimer();
        QTest::keyClick(&d, Qt::Key_Return);
        return d.result();
    });
    operador_.responda(mrOk);  // "Fim do processo!!"
    PerguntarBackup();
    EXPECT_TRUE(QFile::exists(destino.path() + "/copia/DATA/FUNCIONARIOS.DAT"));
    const QStringList log = Codec::deWin1252(bytes("LOG/PDV/BACKUP.LOG")).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].endsWith("INICIO DO BACKUP: " + destino.path() + "/copia"));
    EXPECT_TRUE(log[1].endsWith("FIM DO BACKUP"));
}

// "Atualização de estoque e saldo": refused in stand-alone mode before any login; where the settings
// ask for it, only an employee whose profile allows option 15 reaches the screen, which holds the
// data-update lock while it is open.
TEST_F(Aberturas, StockUpdateBehindOption15WhenTheSettingsAskAndUnderTheUpdateLock) {
    int aberturas = 0;
    bool travada = false;
    const auto janela = [&] {
        operador_.conduza(TfrmAtualizacaoEstoque::NomeForma, [&](QDialog&) {
            ++aberturas;
            travada = !ArquivoDisponivel(ArquivoControle(QStringLiteral("ATUALIZANDO_DADOS")));
            return int(QDialog::Rejected);
        });
    };
    frmMain().ModoStandAlone = true;
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog& d) {
        EXPECT_EQ(static_cast<TfrmMyTimerDialog&>(d).logica().mensagem(), QStringLiteral("ATENÇÃO - MODO STAND ALONE"));
        return int(mrOk);
    });
    AbraAtualizacaoEstoque();
    frmMain().ModoStandAlone = false;
    EXPECT_EQ(aberturas, 0);

    janela();
    AbraAtualizacaoEstoque();
    EXPECT_EQ(aberturas, 1) << "no login asked";
    EXPECT_TRUE(travada);
    EXPECT_TRUE(ArquivoDisponivel(ArquivoControle(QStringLiteral("ATUALIZANDO_DADOS")))) << "released on closing";

    QStringList config;
    NovoINI(estacao_.pasta() + "CONFIG.INI", config);
    GraveINI("Sistema - Opcoes de Acessibilidade", "PedirSenhaAtualizacaoEstoque", "S", config);
    ASSERT_TRUE(SalveINI(config));
    perfis({perfilDe(7, flagsCom({15}))});
    login("1234");
    mensagem();
    AbraAtualizacaoEstoque();
    EXPECT_EQ(aberturas, 1) << "the profile refuses the option";
    EXPECT_TRUE(mensagens_.value(0).contains(QStringLiteral("ACESSO NÃO AUTORIZADO A ESTA OPÇÃO!")));

    perfis({perfilDe(7, flagsCom({18}))});
    login("1234");
    janela();
    AbraAtualizacaoEstoque();
    EXPECT_EQ(aberturas, 2);
    EXPECT_TRUE(logCaixa(1).contains(
        QStringLiteral("Usuário(a) CARLA acessou: UTILITÁRIOS -> ATUALIZAÇÃO DE ESTOQUE E SALDO.")));
}
