// The switches of a start: one mode, its flags and the printer and terminal values.
#include "app/configuracoes.h"
#include "app/parametros.h"
#include "common/estado.h"
#include "support/impressao.h"

#include <gtest/gtest.h>

namespace {

ParametrosInicio leia(const QString& switches) { return LeiaParametros(switches.split(' ', Qt::SkipEmptyParts)); }

}  // namespace

TEST(Parametros, EachSwitchChoosesItsMode) {
    const struct { const char* switches; ModoOperacao modo; } casos[] = {
        {"", ModoOperacao::Normal},
        {"/CONSULTA", ModoOperacao::Consulta},
        {"/contin", ModoOperacao::Consulta},
        {"/SERIED", ModoOperacao::Consulta},
        {"/NFE", ModoOperacao::Consulta},
        {"/NFCE:CAIXA01", ModoOperacao::DFe},
        {"/SAT:CAIXA01", ModoOperacao::DFe},
        {"/PV", ModoOperacao::PreVenda},
        {"/COMANDA", ModoOperacao::PreVenda},
        {"/PV /COMANDA", ModoOperacao::PreVenda},
        {"/SERVER", ModoOperacao::ServidorPDV},
        {"/SQLSERVER /TCP:7500", ModoOperacao::ServidorSQL},
        {"/SQLSERVER /NFCE:SERVIDOR", ModoOperacao::ServidorSQL},
        {"/STANDALONE", ModoOperacao::StandAlone},
        {"/SERVERIMP /BEMATECH:3", ModoOperacao::ServidorImpressao},
        {"/PROD", ModoOperacao::Producao},
        {"/CONFIG", ModoOperacao::Configuracao},
        {"/MIX", ModoOperacao::Mix},
        {"/CONSUMOCOMANDA", ModoOperacao::ConsumoComanda},
        {"/SERVER /SERVER", ModoOperacao::ServidorPDV},
    };
    for (const auto& c : casos) {
        const ParametrosInicio p = leia(c.switches);
        EXPECT_EQ(p.modo, c.modo) << c.switches;
        EXPECT_TRUE(p.erro.isEmpty()) << c.switches << ": " << p.erro.toStdString();
        EXPECT_TRUE(p.ignorados.isEmpty()) << c.switches;
    }
}

// One instance per role: the servers and the kitchen's production screen beside the till.
TEST(Parametros, EachScreenOfTheStationHasItsOwnInstance) {
    const struct { const char* switches; const char* papel; } casos[] = {
        {"", ""},
        {"/PV", ""},
        {"/PV /NECF:2", "PRÉ-VENDA 2"},
        {"/SQLSERVER", "SERVIDOR PDV (SQL)"},
        {"/SERVERIMP", "SERVIDOR DE IMPRESSÃO"},
        {"/PROD", "SPOOLER DE PRODUÇÃO"},
    };
    for (const auto& c : casos) EXPECT_EQ(PapelInstancia(leia(QString::fromUtf8(c.switches))), QString::fromUtf8(c.papel)) << c.switches;
}

TEST(Parametros, NFeRegistrationRidesOnAnElectronicDocumentTill) {
    const struct { const char* switches; ModoOperacao modo; bool registroNFe; } casos[] = {
        {"/NFE", ModoOperacao::Consulta, true},
        {"/NFCE:SATDEMO /NFE", ModoOperacao::DFe, true},
        {"/nfe /NFCE:SATDEMO", ModoOperacao::DFe, true},
        {"/NFCE:SATDEMO", ModoOperacao::DFe, false},
    };
    for (const auto& c : casos) {
        const ParametrosInicio p = leia(c.switches);
        EXPECT_EQ(p.modo, c.modo) << c.switches;
        EXPECT_EQ(p.registroNFe, c.registroNFe) << c.switches;
        EXPECT_TRUE(p.erro.isEmpty()) << c.switches << ": " << p.erro.toStdString();
    }
    // Beside any other mode it is the consultation mode, which that mode refuses.
    EXPECT_FALSE(leia("/PV /NFE").erro.isEmpty());
}

// The main form names what a register of the consultation family registers, not "consultation".
TEST(Parametros, TheScreensNameOfEachMode) {
    const struct {
        const char* switches;
        const char* nome;
    } casos[] = {
        {"", "PDV"},
        {"/CONSULTA", "SIMPLES CONSULTA"},
        {"/SERIED", "REGISTRO DE NOTAS SÉRIE D"},
        {"/NFE", "REGISTRO DE NFe"},
        {"/NFCE:SATDEMO", "PDV DOCUMENTOS ELETRÔNICOS"},
        {"/SQLSERVER", "SERVIDOR PDV (SQL)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NomeModoTela(leia(QString::fromUtf8(c.switches))), QString::fromUtf8(c.nome)) << c.switches;
}

TEST(Parametros, TwoModesAreRefusedNamingBoth) {
    const struct { const char* switches; const char* primeiro; const char* segundo; } casos[] = {
        {"/PV /SERVER", "/PV", "/SERVER"},
        {"/CONSULTA /NFCE:CAIXA01", "/CONSULTA", "/NFCE:CAIXA01"},
        {"/SERVERIMP /PROD", "/SERVERIMP", "/PROD"},
        {"/CONFIG /MIX", "/CONFIG", "/MIX"},
        {"/SQLSERVER /SERVER", "/SQLSERVER", "/SERVER"},
    };
    for (const auto& c : casos) {
        const ParametrosInicio p = leia(c.switches);
        EXPECT_TRUE(p.erro.startsWith("ERRO")) << c.switches;
        EXPECT_TRUE(p.erro.contains(c.primeiro) && p.erro.contains(c.segundo)) << p.erro.toStdString();
    }
}

TEST(Parametros, ValuesOfTheSwitches) {
    ParametrosInicio p = leia("/NFCE:SRV-DFE /NECF:12 /ECF:22 /BEMATECH:192.168.0.50 /DELAY:5 /DEBUG /XYZ");
    EXPECT_EQ(p.tipoDFe, 2);
    EXPECT_EQ(p.maquinaEmissoraDFe, "SRV-DFE");
    EXPECT_EQ(p.numeroPDV, 12);
    EXPECT_EQ(p.modeloECF, 2);
    EXPECT_TRUE(p.ecfSwedaIFS9000I);
    EXPECT_EQ(p.modeloImpressoraNF, 11);
    EXPECT_EQ(p.enderecoImpressoraNF, "192.168.0.50");
    EXPECT_EQ(p.segundosEspera, 5);
    EXPECT_TRUE(p.debug);
    EXPECT_EQ(p.ignorados, QStringList{"/XYZ"});

    p = leia("/SAT:CAIXA /MP2500:USB /PDF");
    EXPECT_EQ(p.tipoDFe, 1);
    EXPECT_EQ(p.modeloImpressoraNF, 0);
    EXPECT_TRUE(p.impressaoPDF);
    EXPECT_EQ(p.modeloBematechNF, 8);
    p = leia("/SAT:CAIXA /PDF /ZP300:4");  // a later printer switch turns the PDF off
    EXPECT_FALSE(p.impressaoPDF);
    EXPECT_EQ(p.modeloImpressoraNF, 27);
    EXPECT_EQ(p.modeloUranoNF, 1);
    EXPECT_EQ(p.portaImpressoraNF, 4);
    // Receipt printer switches count only in the modes that print on one.
    p = leia("/BEMATECH:3");
    EXPECT_EQ(p.modeloImpressoraNF, 0);
    EXPECT_FALSE(p.impressoraNaLinhaDeComando);
}

TEST(Parametros, FiscalPrinterModels) {
    const struct { const char* sw; int modelo; bool aviso; } casos[] = {
        {"", 11, false},        {"/ECF:16", 16, false}, {"/ECF:13", 11, false}, {"/ECF:4200", 11, false},
        {"/ECF:14", 9, false},  {"/ECF:17", 7, false},  {"/ECF:1", 11, true},   {"/ECF:8", 11, true},
    };
    for (const auto& c : casos) {
        const ParametrosInicio p = leia(c.sw);
        EXPECT_EQ(p.modeloECF, c.modelo) << c.sw;
        EXPECT_EQ(!p.avisos.isEmpty(), c.aviso) << c.sw;
    }
    EXPECT_TRUE(leia("/ECF:1").avisos.value(0).contains("utilize o parâmetro /ECF:11"));
    EXPECT_TRUE(leia("/ECF:8").avisos.value(0).contains("/ECF:16"));
}

TEST(Parametros, BadValuesStopTheStart) {
    for (const char* sw : {"/NECF:0", "/NECF:999", "/NECF:X", "/NFCE:AB", "/SAT"})
        EXPECT_TRUE(leia(sw).erro.startsWith("ERRO")) << sw;
}

TEST(Parametros, FileSwitchesComeBeforeTheCommandLine) {
    const QString arquivo = "; switches of this station\r\n/NECF:7   /ECF:16 ; the printer\r\n\r\n  /PV\n";
    EXPECT_EQ(SwitchesDoArquivo(arquivo), QStringList({"/NECF:7", "/ECF:16", "/PV"}));
    const ParametrosInicio p = LeiaParametros(SwitchesDoArquivo(arquivo) + QStringList{"/NECF:9"});
    EXPECT_EQ(p.numeroPDV, 9);
    EXPECT_EQ(p.modo, ModoOperacao::PreVenda);
    EXPECT_TRUE(LeiaParametros(SwitchesDoArquivo(arquivo) + QStringList{"/SERVER"}).erro.contains("/PV"));
}

// Receipts and management reports take the printer model's width from the start, before the
// printer's port was ever opened.
TEST(Parametros, ColumnsOfTheFiscalPrinterModel) {
    EstadoMain& e = frmMain();
    const struct {
        const char* sw;
        int colunas;
    } casos[] = {{"", 48}, {"/ECF:11", 48}, {"/ECF:2", 48}, {"/ECF:3", 40}, {"/ECF:5", 40}, {"/ECF:28", 48}, {"/ECF:100", 40}};
    for (const auto& c : casos) {
        e.ColunasECF = 0;
        ApliqueParametros(leia(QString::fromLatin1(c.sw)), e);
        EXPECT_EQ(e.ColunasECF, c.colunas) << c.sw;
    }
    ApliqueParametros(LeiaParametros({}), e);
}

TEST(Parametros, StateOfEachMode) {
    EstadoMain& e = frmMain();
    // Back to a plain till whatever happens below.
    struct Normal {
        ~Normal() {
            ApliqueParametros(LeiaParametros({}), frmMain());
            frmMain().NumeroPDV = 1;
            frmMain().PortaECF = 0;
            frmMain().ModoMultiplosCaixas = false;
        }
    } normal;
    ApliqueParametros(leia("/COMANDA"), e);
    EXPECT_TRUE(e.ModoPV && e.ModoPVComanda && e.ModoComanda);
    EXPECT_FALSE(e.ModoServidor);
    ApliqueParametros(leia("/SQLSERVER /SAT:SRV1 /TCP:7600"), e);
    EXPECT_TRUE(e.ModoServidor && e.ModoSQLServer && e.ModoSAT());
    EXPECT_FALSE(e.ModoPV);
    EXPECT_EQ(e.PortaTCPServidor, 7600);
    // With /IP the SQL server of the documents is the machine its tills name; a till keeps its own.
    const QString propria = e.NomeMaquina;
    ApliqueParametros(leia("/SAT:SATDEMO /IP"), e);
    EXPECT_EQ(e.NomeMaquina, propria);
    ApliqueParametros(leia("/SQLSERVER /SAT:SATDEMO /IP"), e);
    EXPECT_EQ(e.NomeMaquina, "SATDEMO");
    EXPECT_EQ(e.MaquinaEmissoraDFe, "SATDEMO");
    e.NomeMaquina = propria;
    ApliqueParametros(leia("/CONSULTA"), e);
    EXPECT_TRUE(e.ModoConsulta && e.ModoMultiplosCaixas);
    EXPECT_FALSE(e.ModoServidor || e.ModoDFe());

    // The terminal number and the fiscal printer's port of each mode.
    const QStringList config = {"CONFIG.INI", "[Impressora Fiscal - Configuracoes]", "Porta=3", "Numero do ECF=4"};
    const struct { const char* sw; int numero; int porta; } casos[] = {
        {"", 4, 3}, {"/NECF:8", 8, 3}, {"/SERVER", 999, 0}, {"/NFCE:CAIXA1", 4, 0}, {"/PV", 4, 0}, {"/PROD", 4, 0},
    };
    for (const auto& c : casos) {
        const ParametrosInicio p = leia(c.sw);
        ApliqueParametros(p, e);
        CarregueConfiguracoes(config, p.numeroPDV, e);
        EXPECT_EQ(e.NumeroPDV, c.numero) << c.sw;
        EXPECT_EQ(e.PortaECF, c.porta) << c.sw;
    }
}
