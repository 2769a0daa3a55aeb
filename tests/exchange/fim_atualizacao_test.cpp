// The end of a data update: the unattended run rewrites the terminals' price table, runs the
// settings' hook programs and the distributor's step once, and tells the automation module this
// terminal's configuration again (the simulated module's journal shows it); the operator's run
// writes the price table only when the settings export the products to Inforlub.
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "data/automacao/modulo_arquivos.h"
#include "data/automacao/simulador_automacao.h"
#include "exchange/atualizacao_dados.h"
#include "exchange/servicos_atualizacao.h"
#include "exchange/sincronia_exportacao.h"
#include "exportacao_teste.h"
#include "pumps/comandos_automacao.h"
#include "registry/produtos/tabela_precos_terminal.h"

#include <QTimer>

#include <memory>

namespace {

class FimAtualizacao : public EstacaoExportacao {
protected:
    void SetUp() override {
        EstacaoExportacao::SetUp();
        if (HasFatalFailure()) return;
        share = frmMain().PastaShare;
        EstadoMain& e = frmMain();
        e.AutDiretorio = estacao.pasta() + "QEVO";
        ASSERT_TRUE(simulador.abra(estacao.pasta() + "QEVO/AUTOMACAO/DATA/PEMUDB_AUT.FDB", "SYSDBA", {}))
            << simulador.erro().toStdString();
        simulador.diario = estacao.pasta() + "DIARIO.TXT";
        ConfigComandosAutomacao& c = configComandosAutomacao();
        c = ConfigComandosAutomacao();
        DefinaPastasAutomacao(c);
        c.TempoResposta = 2;
        QDir().mkpath(c.PastaResposta);
        modulo = std::make_unique<ModuloArquivosAutomacao>(simulador, estacao.pasta() + "QEVO");
        modulo->pastaRespostaPadrao = c.PastaResposta;
        QObject::connect(&vez, &QTimer::timeout, [this] { modulo->atenda(); });
        vez.start(5);
        anterior = servicosAtualizacao();
        servicosAtualizacao().ExecutarProgramasAtualizacaoDados = [this] { ++programas; };
        servicosAtualizacao().AplicarPadroesVarnel = [this] { ++padroes; };
    }
    void TearDown() override {
        servicosAtualizacao() = anterior;
        vez.stop();
        modulo.reset();
        configComandosAutomacao() = ConfigComandosAutomacao();
        frmMain().AutDiretorio.clear();
        frmMain().Config.LeituraBombasAtiva = false;
    }
    int registros() const {
        QStringList l;
        CarregueArquivoTexto(simulador.diario, l);
        return int(std::count_if(l.cbegin(), l.cend(), [](const QString& linha) { return linha.contains("ADD_DIR"); }));
    }
    static QString tabela() {
        QFile f(ArquivoTabelaPrecosTerminal());
        return f.open(QIODevice::ReadOnly) ? Codec::deWin1252(f.readAll()) : QString();
    }

    SimuladorAutomacao simulador;
    std::unique_ptr<ModuloArquivosAutomacao> modulo;
    QTimer vez;
    ServicosAtualizacao anterior;
    QString share;
    int programas = 0, padroes = 0;
};

}  // namespace

TEST_F(FimAtualizacao, TheUnattendedUpdateEndsWithThePriceTableTheHooksAndTheAutomationsConfiguration) {
    for (const bool automacao : {true, false}) {
        SCOPED_TRACE(automacao ? "reads the pumps" : "no automation");
        frmMain().Config.LeituraBombasAtiva = automacao;
        QFile::remove(ArquivoTabelaPrecosTerminal());
        programas = padroes = 0;
        const int antes = registros();
        ASSERT_TRUE(GereExportacaoCadastrosDemo(share, QString()));
        // This station has no server database: the registration says its special prices are out of reach.
        if (automacao) operador.responda(mrOk);
        ASSERT_TRUE(AtualizeCadastrosPorMarcador());
        EXPECT_EQ(programas, 1);
        EXPECT_EQ(padroes, 1);
        EXPECT_EQ(registros() - antes, automacao ? 1 : 0);
        // One line a product on sale, the back office's new one with its price.
        const QString t = tabela();
        ASSERT_FALSE(t.isEmpty());
        EXPECT_TRUE(t.contains(QString(DelimitadorCampos) + "7890000099991" + DelimitadorCampos +
                               DelimitadorCampos + "REFRIGERANTE RETAGUARDA 600ML" + DelimitadorCampos))
            << t.left(400).toStdString();
        EXPECT_TRUE(t.endsWith("\r\n"));
    }
}

// A run the company step refused does not reach the end's steps.
TEST_F(FimAtualizacao, ARefusedExportRunsNoneOfTheEndsSteps) {
    frmMain().Config.LeituraBombasAtiva = true;
    const int antes = registros();
    EmpresaExportada outra;
    outra.cnpj = "99.888.777/0001-61";
    const QString cnpj = frmMain().CNPJ;
    frmMain().CNPJ = "11.222.333/0001-81";
    ASSERT_TRUE(GraveExportacao(exportacao, LeiaCadastrosEstacao(), outra));
    operador.responda(mrOk);  // "ATUALIZAÇÃO DE DADOS NÃO EXECUTADA!"
    ASSERT_TRUE(ExecucaoSincroniaPadrao()(exportacao) == false);
    frmMain().CNPJ = cnpj;
    EXPECT_EQ(programas, 0);
    EXPECT_EQ(padroes, 0);
    EXPECT_EQ(registros(), antes);
    EXPECT_FALSE(QFile::exists(ArquivoTabelaPrecosTerminal()));
}

// The operator's update: the distributor's step at its end, and the price table only when the
// products go to Inforlub.
TEST_F(FimAtualizacao, TheOperatorsUpdateWritesThePriceTableOnlyWithTheInforlubExport) {
    ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
    for (const bool inforlub : {false, true}) {
        SCOPED_TRACE(inforlub ? "Inforlub" : "no Inforlub");
        ASSERT_TRUE(GraveChaveINI(ArquivoConfigINI(), "Sistema - Configuracoes Gerais", "ExportarProdutosInforlub",
                                  inforlub ? "S" : "N"));
        QFile::remove(ArquivoTabelaPrecosTerminal());
        programas = padroes = 0;
        AtualizacaoDados a;
        a.definaPasta(exportacao.chopped(1));
        ASSERT_TRUE(a.inicie());
        EXPECT_EQ(QFile::exists(ArquivoTabelaPrecosTerminal()), inforlub);
        EXPECT_EQ(padroes, 1);
        EXPECT_EQ(programas, 0) << "the hook programs are the unattended update's";
    }
}
