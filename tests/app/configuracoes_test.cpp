// The settings form and the settings of CONFIG.INI: saved through the settings-file rules, each
// save recorded in the settings history of the local database, and read back into the state.
#include "app/aberturas_funcionarios.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "app/configuracoes.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "app/dados_empresa.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "coupon/estado_cupom.h"
#include "dfe/fila/configuracao_dfe.h"
#include "app/frmconfig_main.h"
#include "app/frmmain.h"
#include "data/historico_config.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/verificacao.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "support/disco_proprio.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"
#include "support/processo_filho.h"
#include "support/impressao.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QLineEdit* edit(TfrmConfig_Main& f, const char* secao, const char* chave) {
    return qobject_cast<QLineEdit*>(f.campo(IndiceConfiguracao(secao, chave)));
}
QCheckBox* caixa(TfrmConfig_Main& f, const char* secao, const char* chave) {
    return qobject_cast<QCheckBox*>(f.campo(IndiceConfiguracao(secao, chave)));
}

constexpr const char* ECF = "Impressora Fiscal - Configuracoes";
constexpr const char* Bombas = "Modulo Leitura das Bombas - Configuracoes";
constexpr const char* Oleo = "Modulo Troca de Oleo - Configuracoes";

struct LinhaHistorico {
    int flb;
    int syn;
    QString mac;
    QStringList antes, depois;
};

QList<LinhaHistorico> historico() {
    TransacaoPtr t;
    ConsultaPtr q;
    BD().FB_CriarQueryLocal(q, t);
    QList<LinhaHistorico> linhas;
    if (!BD().FB_OpenSQL({"SELECT * FROM DOCAUX_TRC ORDER BY INDEXFIELD"}, *q)) return linhas;
    const auto decifre = [](const QByteArray& bytes) {
        QStringList texto;
        EXPECT_TRUE(DescriptografeLinhas(QString::fromLatin1(bytes).split("\r\n"), texto));
        return texto;
    };
    for (; !q->eof(); q->proximo())
        linhas << LinhaHistorico{q->campo("FLB").inteiro(), q->campo("SYN").inteiro(), q->campo("MAC").texto(),
                                 decifre(q->campo("VOR").bytes()), decifre(q->campo("NAC").bytes())};
    return linhas;
}

class ConfiguracoesTest : public ::testing::Test {
protected:
    void SetUp() override {
        estacao.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=0\r\nNumero do ECF=1\r\n"
                                      "[Modulo Leitura das Bombas - Configuracoes]\r\nQEVO_Ativa=N\r\n");
        QDir().mkpath(estacao.pasta() + "DATA/BD");
        Conexao local;
        local.BancoDados = estacao.pasta() + "DATA/BD/PEMUPDV.FDB";
        ASSERT_TRUE(local.crieBanco() && local.desconecte());
        operador.responda(mrOk);  // this station has no server database
        ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);
        ASSERT_TRUE(frmMain().BDLocalConectado);
    }
    void TearDown() override {
        principal.FinalizeSistema();
        EstadoMain& e = frmMain();
        e.BDLocalConectado = e.BDServerConectado = false;
        e.NumeroPDV = 1;
        e.FuncionarioLogadoCodigoPemu = 0;
        e.Config = ConfigSistema();
    }
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    TfrmMain principal;
};

}  // namespace

TEST_F(ConfiguracoesTest, GravarGuardaOArquivoOHistoricoEOEstado) {
    frmMain().FuncionarioLogadoCodigoPemu = 321;
    operador.conduza(TfrmConfig_Main::NomeForma, [](QDialog& d) {
        auto& f = static_cast<TfrmConfig_Main&>(d);
        // A value out of range is refused and nothing is saved.
        edit(f, ECF, "Numero do ECF")->setText("0");
        f.botaoGravar()->click();
        EXPECT_EQ(d.result(), 0);
        edit(f, ECF, "Numero do ECF")->setText("7");
        caixa(f, Bombas, "QEVO_Ativa")->setChecked(true);
        edit(f, Bombas, "QEVO_FB_Senha")->setText("Segredo1");
        edit(f, Oleo, "Maquina de instalacao do banco de dados")->setText("servidor-oleo");
        caixa(f, "Backup - Configuracoes", "Realizar backup automatico")->setChecked(true);
        f.botaoGravar()->click();
        return d.result();
    });
    operador.responda(mrOk);  // the refused value
    principal.acao(QString::fromUtf8("Configurações"))->trigger();
    ASSERT_EQ(operador.pedidos().size(), 2);
    EXPECT_TRUE(operador.pedidos()[1].texto.contains("de 1 a 998"));

    QStringList config;
    ASSERT_TRUE(CarregueConfigINI(config));
    EXPECT_EQ(LeiaINI(ECF, "Numero do ECF", config), "7");
    EXPECT_EQ(LeiaINI(Bombas, "QEVO_Ativa", config), "S");
    EXPECT_EQ(LeiaINI(Oleo, "Maquina de instalacao do banco de dados", config), "SERVIDOR-OLEO");
    EXPECT_TRUE(LeiaConfiguracaoBackup(config).realizar);
    // ...and the shutdown asks for it.
    QString pergunta;
    operador.conduza(QString::fromLatin1(TfrmMyTimerDialog::NomeForma), [&pergunta](QDialog& d) {
        pergunta = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrNo);
    });
    // The automation password never lies in the file as typed.
    const QString cifrada = LeiaINI(Bombas, "QEVO_FB_Senha", config);
    EXPECT_FALSE(cifrada.contains("SEGREDO", Qt::CaseInsensitive));
    QString senha;
    ASSERT_TRUE(DesembaralheTextoComControle(cifrada, 0, senha));
    EXPECT_EQ(senha, "Segredo1");
    // The state follows the file.
    EXPECT_EQ(frmMain().NumeroPDV, 7);
    EXPECT_TRUE(frmMain().Config.LeituraBombasAtiva);
    EXPECT_EQ(frmMain().BancoAut.Senha, "Segredo1");

    const QList<LinhaHistorico> linhas = historico();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].flb, 321);
    EXPECT_EQ(linhas[0].syn, 0);
    EXPECT_EQ(linhas[0].mac, frmMain().NomeMaquina.left(45));
    QStringList mudancas;
    for (const AlteracaoConfig& a : CompararHistoricoConfig(linhas[0].antes, linhas[0].depois))
        mudancas << a.secao + " > " + a.chave + ": " + a.anterior + " -> " + a.novo;
    EXPECT_EQ(mudancas, QStringList({"IMPRESSORA FISCAL - CONFIGURACOES > NUMERO DO ECF: 1 -> 7",
                                     "MODULO LEITURA DAS BOMBAS - CONFIGURACOES > QEVO_ATIVA: N -> S",
                                     "MODULO TROCA DE OLEO - CONFIGURACOES > MAQUINA DE INSTALACAO DO BANCO DE DADOS:  -> "
                                     "SERVIDOR-OLEO",
                                     "BACKUP - CONFIGURACOES > REALIZAR BACKUP AUTOMATICO:  -> S"}));
    principal.FinalizeSistema();
    EXPECT_EQ(pergunta, "Deseja realizar o BACKUP dos arquivos do sistema?");
}

// Saved without a change: the history still records the visit, with no key changed.
TEST_F(ConfiguracoesTest, GravarSemMudancaRegistraSoAVisita) {
    QStringList antes, depois;
    ASSERT_TRUE(CarregueConfigINI(antes));
    operador.conduza(TfrmConfig_Main::NomeForma, [](QDialog& d) {
        static_cast<TfrmConfig_Main&>(d).botaoGravar()->click();
        return d.result();
    });
    principal.acao(QString::fromUtf8("Configurações"))->trigger();
    const QList<LinhaHistorico> linhas = historico();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(CompararHistoricoConfig(linhas[0].antes, linhas[0].depois).isEmpty());
    ASSERT_TRUE(CarregueConfigINI(depois));
    EXPECT_EQ(depois, antes);
}

// The form shows what the till runs with and a save without a change changes nothing: an active
// pump reading written "SIM", a question written "NAO", a long folder in its own case, a user name
// longer than a typed one may be.
TEST_F(ConfiguracoesTest, GravarSemTocarNaoMudaNenhumaConfiguracao) {
    const QString pasta = "/mnt/Copias/" + QString(280, 'x');
    const QString usuario = "usuario_" + QString(31, 'u');
    const QStringList chaves[] = {{Bombas, "QEVO_Ativa"},
                                  {Bombas, "QEVO_FB_UserName"},
                                  {Bombas, "QEVO_FB_Diretorio"},
                                  {"Backup - Configuracoes", "Perguntar antes do backup"},
                                  {"Backup - Configuracoes", "Caminho do backup 1"},
                                  {ECF, "Numero do ECF"}};
    estacao.escreva("CONFIG.INI", ("[Impressora Fiscal - Configuracoes]\r\nPorta=0\r\nNumero do ECF=01\r\n"
                                   "[Modulo Leitura das Bombas - Configuracoes]\r\nQEVO_Ativa=SIM\r\n"
                                   "QEVO_FB_UserName=" + usuario + "\r\nQEVO_FB_Diretorio=C:\\Qevo\\Dados\r\n"
                                   "[Backup - Configuracoes]\r\nPerguntar antes do backup=NAO\r\n"
                                   "Caminho do backup 1=" + pasta + "\r\n").toLatin1());
    QStringList antes;
    ASSERT_TRUE(CarregueConfigINI(antes));
    operador.conduza(TfrmConfig_Main::NomeForma, [&](QDialog& d) {
        auto& f = static_cast<TfrmConfig_Main&>(d);
        EXPECT_TRUE(caixa(f, Bombas, "QEVO_Ativa")->isChecked());
        EXPECT_TRUE(caixa(f, "Backup - Configuracoes", "Perguntar antes do backup")->isChecked());
        EXPECT_EQ(edit(f, "Backup - Configuracoes", "Caminho do backup 1")->text(), pasta);
        EXPECT_EQ(edit(f, Bombas, "QEVO_FB_UserName")->text(), usuario);
        EXPECT_EQ(edit(f, Bombas, "QEVO_FB_Diretorio")->text(), "C:\\Qevo\\Dados");
        f.botaoGravar()->click();
        return d.result();
    });
    principal.acao(QString::fromUtf8("Configurações"))->trigger();
    QStringList depois;
    ASSERT_TRUE(CarregueConfigINI(depois));
    for (const QStringList& k : chaves)
        EXPECT_EQ(LeiaINIOriginal(k[0], k[1], depois), LeiaINIOriginal(k[0], k[1], antes)) << k[1].toStdString();
    EXPECT_TRUE(frmMain().Config.LeituraBombasAtiva);
    ASSERT_EQ(historico().size(), 1);
    EXPECT_TRUE(CompararHistoricoConfig(historico()[0].antes, historico()[0].depois).isEmpty());
}

// Another station saves CONFIG.INI while this one saves too: this save waits for the other's lock
// and reads the file again under it, so the key the other station wrote is kept.
TEST_F(ConfiguracoesTest, DuasEstacoesGravandoNaoPerdemChaves) {
    EdicaoConfiguracoes edicao;
    QStringList config;
    ASSERT_TRUE(CarregueConfigINI(config));
    edicao.carregue(config);
    QString erro;
    ASSERT_TRUE(edicao.altere(IndiceConfiguracao(ECF, "Numero do ECF"), "9", erro));
    const QString arquivo = ArquivoConfigINI();
    ProcessoFilho outraEstacao([&](ProcessoFilho& filho) {
        QStringList lista;
        if (!frmMain().TravarArquivoControle(TravaConfigINI) || !CarregueINI(arquivo, lista)) return 1;
        filho.avisePai();
        ::usleep(400 * 1000);
        if (!GraveINI("Sistema - Configuracoes Gerais", "Outra", "1", lista) || !SalveINI(lista)) return 2;
        return 0;  // the lock ends with the station
    });
    ASSERT_TRUE(outraEstacao.aguardeFilho());
    EXPECT_TRUE(GraveConfiguracoes(edicao));
    EXPECT_EQ(outraEstacao.espere(), 0);
    ASSERT_TRUE(CarregueConfigINI(config));
    EXPECT_EQ(LeiaINI(ECF, "Numero do ECF", config), "9");
    EXPECT_EQ(LeiaINI("Sistema - Configuracoes Gerais", "Outra", config), "1");
    EXPECT_EQ(historico().size(), 1);
}

// The settings and their lock on a disk gone read-only: the save is refused saying the disk refused
// it, never that another station is saving.
TEST_F(ConfiguracoesTest, GravarNumDiscoSomenteLeituraDizQueODiscoRecusou) {
    DiscoProprio disco;
    if (!disco.montado()) GTEST_SKIP() << disco.motivo().toStdString();
    EstadoMain& e = frmMain();
    struct Pastas {
        QString programa = frmMain().PastaPrograma, dados = frmMain().PastaDados;
        ~Pastas() {
            frmMain().PastaPrograma = programa;
            frmMain().PastaDados = dados;
        }
    } pastas;
    ASSERT_TRUE(QFile::copy(ArquivoConfigINI(), disco.pasta() + "CONFIG.INI"));
    e.PastaPrograma = disco.pasta();
    e.PastaDados = disco.pasta() + "DATA/";
    EdicaoConfiguracoes edicao;
    QStringList config;
    ASSERT_TRUE(CarregueINI(ArquivoConfigINI(), config));
    edicao.carregue(config);
    QString erro;
    ASSERT_TRUE(edicao.altere(IndiceConfiguracao(ECF, "Numero do ECF"), "9", erro));
    ASSERT_TRUE(disco.somenteLeitura());
    operador.responda(mrOk);
    const qsizetype antes = operador.pedidos().size();
    EXPECT_FALSE(GraveConfiguracoes(edicao));
    ASSERT_EQ(operador.pedidos().size(), antes + 1);
    const QString aviso = operador.pedidos().last().texto;
    EXPECT_TRUE(aviso.startsWith("O disco recusou a gravação das configurações (")) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains("outra estação")) << aviso.toStdString();
    ASSERT_TRUE(CarregueINI(ArquivoConfigINI(), config));
    EXPECT_EQ(LeiaINI(ECF, "Numero do ECF", config), "1");
}

// The electronic documents' time zone is the station's setting, typed on its own page; empty, the
// station's state gives it.
TEST_F(ConfiguracoesTest, OFusoHorarioDosDocumentosVemDoFormulario) {
    const int indice = IndiceConfiguracao("Sistema - Configuracoes Gerais", "FusoHorario");
    ASSERT_GE(indice, 0);
    EXPECT_EQ(QString::fromUtf8(ItensConfiguracao()[size_t(indice)].pagina), QStringLiteral("Documentos eletrônicos"));
    const QString uf = frmMain().UF;
    frmMain().UF = QStringLiteral("SP");
    EXPECT_EQ(DFe_FusoHorario(), QStringLiteral("-03:00"));
    EdicaoConfiguracoes edicao;
    QStringList config;
    ASSERT_TRUE(CarregueConfigINI(config));
    edicao.carregue(config);
    QString erro;
    ASSERT_TRUE(edicao.altere(indice, QStringLiteral("America/Manaus"), erro)) << erro.toStdString();
    ASSERT_TRUE(GraveConfiguracoes(edicao));
    EXPECT_EQ(DFe_FusoHorario(), QStringLiteral("-04:00"));
    frmMain().UF = uf;
}

TEST(CompararHistoricoConfig, ChangedAndAddedKeysOfTheNewText) {
    const QStringList antes = {"[Sistema - Configuracoes Gerais]", "A=1", "B=2 ; comentario", "Velha=x",
                               "[Modulo Leitura das Bombas - Configuracoes]", "QEVO_FB_Senha=111"};
    const QStringList depois = {"[Sistema - Configuracoes Gerais]", "b=2", "A=3", "Nova=ação ; nota", "=sem chave",
                                "[Modulo Leitura das Bombas - Configuracoes]", "QEVO_FB_Senha=222",
                                "[Modulo Troca de Oleo - Configuracoes]", "Senha de acesso ao banco de dados=z"};
    QStringList linhas;
    for (const AlteracaoConfig& a : CompararHistoricoConfig(antes, depois))
        linhas << a.secao + " > " + a.chave + ": " + a.anterior + " -> " + a.novo;
    EXPECT_EQ(linhas, QStringList({"SISTEMA - CONFIGURACOES GERAIS > A: 1 -> 3",
                                   QString::fromUtf8("SISTEMA - CONFIGURACOES GERAIS > NOVA:  -> AÇÃO")}));
}

// The automation and oil-change database settings of CONFIG.INI, read through the settings-file
// rules (cut before ";") in the case the file gives them: a password, folder or user name in
// capitals would be another one. The automation password is kept scrambled.
TEST(CarregueBancosDoConfigINI, AutomationAndOilDatabasesFromTheSettings) {
    EstacaoTemporaria estacao;
    const QString cifrada = EmbaralheTextoComControleLargo("senhaAut", 0);
    estacao.escreva("CONFIG.INI",
                    ("[Modulo Leitura das Bombas - Configuracoes]\r\n"
                     "QEVO_FB_Maquina=automacao.local ; o servidor\r\n"
                     "QEVO_FB_Diretorio=c:\\qevo\\\r\n"
                     "QEVO_FB_UserName=qevo\r\n"
                     "QEVO_FB_Senha=" + cifrada + "\r\n"
                     "QEVO_FB_PortaTCP=3051\r\n"
                     "[Modulo Troca de Oleo - Configuracoes]\r\n"
                     "Maquina de instalacao do banco de dados=oleo-srv\r\n"
                     "Path de instalacao do banco de dados na maquina acima=d:\\oleo\\\r\n"
                     "Nome do usuario no banco de dados=Oleo_Leitura\r\n"
                     "Senha de acesso ao banco de dados=s3nha.Minuscula\r\n"
                     "Porta de comunicacao no banco de dados=3052\r\n").toLatin1());
    EstadoMain e;
    e.PastaPrograma = frmMain().PastaPrograma;
    e.PastaDados = frmMain().PastaDados;
    TfrmMain::CarregueBancosDoConfigINI(e);
    EXPECT_EQ(e.BancoAut.Maquina, "automacao.local");
    EXPECT_EQ(e.BancoAut.Path, "c:\\qevo\\");
    EXPECT_EQ(e.AutDiretorio, "c:\\qevo\\");
    EXPECT_EQ(e.BancoAut.Usuario, "qevo");
    EXPECT_EQ(e.BancoAut.Senha, "senhaAut");
    EXPECT_EQ(e.BancoAut.Porta, 3051);
    EXPECT_EQ(e.BancoOleo.Maquina, "oleo-srv");
    EXPECT_EQ(e.BancoOleo.Path, "d:\\oleo\\");
    EXPECT_EQ(e.BancoOleo.Usuario, "Oleo_Leitura");
    EXPECT_EQ(e.BancoOleo.Senha, "s3nha.Minuscula");
    EXPECT_EQ(e.BancoOleo.Porta, 3052);
    // Keys the file lacks keep the defaults.
    EstadoMain semChaves;
    semChaves.PastaPrograma = frmMain().PastaPrograma;
    estacao.escreva("CONFIG.INI", "[Modulo Troca de Oleo - Configuracoes]\r\nPorta de comunicacao no banco de dados=3052\r\n");
    TfrmMain::CarregueBancosDoConfigINI(semChaves);
    EXPECT_EQ(semChaves.BancoOleo.Usuario, "SYSDBA");
    EXPECT_EQ(semChaves.BancoOleo.Senha, QString::fromLatin1(SenhaPadraoBancoDados));
}

#include "pumps/forms/frmautomacao_cfg_canaisalistar.h"
#include "pumps/config_modulo.h"

namespace {

// The pump-reading page opens the channels screen with the mask the settings hold; F4 brings
// the new mask back into its field, which "Gravar" saves with the others.
TEST_F(ConfiguracoesTest, OsCanaisAExibirVoltamAoCampoEGravados) {
    operador.conduza(TfrmConfig_Main::NomeForma, [](QDialog& d) {
        auto& f = static_cast<TfrmConfig_Main&>(d);
        QPushButton* botao = nullptr;
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8("D&efinir canais a exibir")) botao = b;
        EXPECT_NE(botao, nullptr);
        if (botao) botao->click();
        EXPECT_EQ(edit(f, Bombas, "QEVO_CanaisExibir")->text(), "110" + QString(45, '1'));
        f.botaoGravar()->click();
        return d.result();
    });
    operador.conduza(TfrmAutomacao_CFG_CanaisaListar::NomeForma, [](QDialog& d) {
        auto& canais = static_cast<TfrmAutomacao_CFG_CanaisaListar&>(d);
        EXPECT_EQ(canais.logica().mascara(), QString(48, '1'));
        canais.logica().alterne(3);
        return int(QDialog::Accepted);
    });
    principal.acao(QString::fromUtf8("Configurações"))->trigger();
    QStringList config;
    ASSERT_TRUE(CarregueConfigINI(config));
    EXPECT_EQ(LeiaINI(Bombas, "QEVO_CanaisExibir", config), "110" + QString(45, '1'));
}

}  // namespace

TEST(DadosEmpresa, TheSectionFillsTheIssuerAndDamagedDataIsRefusedWhole) {
    const QStringList boa{QStringLiteral("CONFIG.INI"), QStringLiteral("[Dados da Empresa]"),       QStringLiteral("Nome_Fantasia=POSTO AVENIDA"),
                          QStringLiteral("Razao=POSTO AVENIDA LTDA"), QStringLiteral("CNPJ=11.222.333/0001-81"),
                          QStringLiteral("IE=111222333444"),          QStringLiteral("Logradouro=AV. PAULISTA"),
                          QStringLiteral("Numero=1000"),              QStringLiteral("Complemento=LOJA 2"),
                          QStringLiteral("Bairro=BELA VISTA"),        QStringLiteral("Cidade=SAO PAULO"),
                          QStringLiteral("UF=sp"),                    QStringLiteral("CEP=01310-100"),
                          QStringLiteral("Telefone=1133334444")};
    DadosEmpresa d;
    QString erro;
    ASSERT_TRUE(LeiaDadosEmpresa(boa, d, erro)) << erro.toStdString();
    EstadoMain& e = frmMain();
    ApliqueDadosEmpresa(d, e);
    EXPECT_EQ(e.RazaoSocial, QStringLiteral("POSTO AVENIDA LTDA"));
    EXPECT_EQ(e.CNPJ, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(e.InscricaoEstadual, QStringLiteral("111222333444"));
    EXPECT_EQ(e.UF, QStringLiteral("SP"));
    EXPECT_EQ(configDFe().EmitenteNumero, QStringLiteral("1000"));
    EXPECT_EQ(configDFe().EmitenteCEP, QStringLiteral("01310-100"));
    EXPECT_EQ(configDFe().EmitenteTelefone, QStringLiteral("1133334444"));
    EXPECT_TRUE(LeiaDadosEmpresa({QStringLiteral("CONFIG.INI")}, d, erro));  // no section: an empty company
    EXPECT_TRUE(d.CNPJ.isEmpty());

    const struct {
        const char* linha;
        const char* motivo;
    } ruins[] = {
        {"CNPJ=11.222.333/0001-82", "o CNPJ \"11.222.333/0001-82\" não é válido."},
        {"CNPJ=ABC", "o CNPJ \"ABC\" não é válido."},
        {"UF=XX", "a UF \"XX\" não existe."},
        {"CEP=0131", "o CEP \"0131\" não tem 8 dígitos."},
        {"Razao=POSTO COM UM NOME MUITO MAIOR DO QUE CABE NOS DOCUMENTOS LTDA", "\"Razao\" passa de 45 caracteres."},
        {"Bairro=BELA\x01VISTA", "\"Bairro\" contém caracteres de controle."},
    };
    for (const auto& r : ruins) {
        SCOPED_TRACE(r.linha);
        QStringList lista = boa;
        const QString linha = QString::fromLatin1(r.linha);
        for (QString& l : lista)
            if (l.startsWith(linha.section(u'=', 0, 0) + u'=')) l = linha;
        EXPECT_FALSE(LeiaDadosEmpresa(lista, d, erro));
        EXPECT_EQ(erro, QStringLiteral("Dados da empresa recusados (CONFIG.INI, seção \"Dados da Empresa\"): ") +
                            QString::fromUtf8(r.motivo));
        EXPECT_TRUE(d.RazaoSocial.isEmpty() && d.CNPJ.isEmpty());
    }
}

TEST(RegrasDoEstado, PafRulesAndNamedReportsFollowTheStateAndTheMode) {
    struct Caso {
        const char* uf;
        bool dfe, servidor;
        bool paf;
    };
    const Caso casos[] = {
        {"MG", false, false, true}, {"", false, false, true},   {"sp", false, false, false},
        {"GO", false, false, false}, {"PR", false, false, false}, {"DF", false, false, false},
        {"RJ", true, false, false},  {"RJ", false, true, false},
    };
    EstadoMain& e = frmMain();
    const QString ufAntes = e.UF;
    const bool dfeAntes = e.ModoDFeAtivo, servidorAntes = e.ModoServidor, nomeadosAntes = e.RelatoriosGerenciaisNomeados;
    const bool pafAntes = estadoCupom().RegrasPAF;
    for (const Caso& c : casos) {
        e.UF = QString::fromLatin1(c.uf);
        e.ModoDFeAtivo = c.dfe;
        e.ModoServidor = c.servidor;
        ApliqueRegrasDoEstado(e);
        EXPECT_EQ(estadoCupom().RegrasPAF, c.paf) << c.uf << c.dfe << c.servidor;
        EXPECT_EQ(configFechamento().RegrasPAF, c.paf) << c.uf;
        EXPECT_EQ(e.RelatoriosGerenciaisNomeados, c.paf) << c.uf;
        EXPECT_EQ(e.PAFExigeAutomacao, c.paf) << c.uf;
    }
    e.UF = ufAntes;
    e.ModoDFeAtivo = dfeAntes;
    e.ModoServidor = servidorAntes;
    e.RelatoriosGerenciaisNomeados = nomeadosAntes;
    e.PAFExigeAutomacao = false;
    estadoCupom().RegrasPAF = configFechamento().RegrasPAF = pafAntes;
}

// The POYNT copy of the registries runs in the data update only on a station that says it works
// with the integration.
TEST(IntegracaoPoynt, TheSettingSwitchesTheIntegrationOnAndItsAbsenceLeavesItOff) {
    struct Caso {
        const char* texto;
        bool ligada;
    };
    for (const Caso& caso : {Caso{"[Poynt - Configuracoes]\r\nIntegracao ativa=S\r\n", true},
                             Caso{"[Poynt - Configuracoes]\r\nIntegracao ativa=N\r\n", false},
                             Caso{"[Habilis - Configuracoes]\r\nIntegracao ativa=S\r\n", false},
                             Caso{"[Sistema - Configuracoes Gerais]\r\nIntegracaoVarnelAtiva=S\r\n", false}}) {
        EstacaoTemporaria estacao;
        estacao.escreva("CONFIG.INI", QByteArray(caso.texto));
        QStringList config;
        ASSERT_TRUE(CarregueConfigINI(config));
        EstadoMain e;
        e.IntegracaoPoynt = !caso.ligada;
        CarregueConfiguracoes(config, 0, e);
        EXPECT_EQ(e.IntegracaoPoynt, caso.ligada) << caso.texto;
    }
    EXPECT_GE(IndiceConfiguracao("Poynt - Configuracoes", "Integracao ativa"), 0) << "the settings form shows it";
}
