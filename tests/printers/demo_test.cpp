// The demonstration station's printer settings and the start of the simulated printer's program.
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "printers/configuracao_ecf.h"
#include "printers/dispositivos_nf.h"
#include "printers/ecf_demo.h"
#include "printers/impnf.h"
#include "printers/impressora_nf_demo.h"
#include "printers/impfiscal.h"
#include "printers/mp20fi.h"
#include "ecf_teste.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(EstacaoDemoECF, TheSettingsNameTheSimulatedPrinterOnPort1) {
    EstacaoTemporaria estacao;
    estacao.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=0\r\nNumero do ECF=1\r\n");
    ASSERT_TRUE(GraveConfiguracaoECFDemo(estacao.pasta()));
    QStringList ini;
    ASSERT_TRUE(CarregueINI(caminho(estacao.pasta(), "CONFIG.INI"), ini));
    EXPECT_EQ(LeiaINI(SecaoConfigECF, "Porta", ini), "1");
    EXPECT_EQ(LeiaINI(SecaoConfigECF, "Numero do ECF", ini), "1");
    EXPECT_TRUE(DispositivoECFSimulado());
    EXPECT_EQ(DispositivoPortaECF("COM1"), caminho(PastaECFSimulado(), "COM1"));
    // A station that names its own device keeps it.
    estacao.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=2\r\nDispositivo=/dev/ttyUSB0\r\n");
    ASSERT_TRUE(GraveConfiguracaoECFDemo(estacao.pasta()));
    EXPECT_EQ(DispositivoPortaECF("COM2"), "/dev/ttyUSB0");
    estacao.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=2\r\n");
    EXPECT_EQ(DispositivoPortaECF("COM2"), "/dev/ttyS1");
}

// Set to the Elgin model (27), the demo station starts: its ELGIN.INI is laid out as the library's
// package does; a station's own file is kept.
TEST(EstacaoDemoECF, TheElginSettingsFileIsLaidOutForModel27) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;  // no warning expected
    ASSERT_TRUE(GraveConfiguracaoECFDemo(estacao.pasta()));
    EstadoMain& e = frmMain();
    const QString programa = e.PastaPrograma;
    e.PastaPrograma = comBarra(estacao.pasta());
    e.ModeloECF = 27;
    EXPECT_TRUE(ImpFiscal_VerificaElginIni());
    estacao.escreva("ELGIN.INI", "[Sistema]\r\nCorrigeRelogioZ=0\r\nPorta=COM3\r\n");
    ASSERT_TRUE(GraveConfiguracaoECFDemo(estacao.pasta()));
    QStringList ini;
    ASSERT_TRUE(CarregueINI(caminho(estacao.pasta(), "ELGIN.INI"), ini));
    EXPECT_EQ(LeiaINI("Sistema", "Porta", ini), "COM3");
    e.ModeloECF = 0;
    e.PastaPrograma = programa;
}

TEST(EstacaoDemoECF, TheSerialPrinterProgramStartsWhenTheSettingsNameIt) {
    EstacaoTemporaria estacao;
    ASSERT_TRUE(GraveConfiguracaoECFDemo(estacao.pasta()));
    EstadoMain& e = frmMain();
    e.PortaECF = 1;
    e.ModeloECF = 11;
    EXPECT_TRUE(IniciarECFSimulado(PDV_ECF_SIMULADOR)) << "model 11 needs no program";
    EXPECT_FALSE(QFileInfo::exists(DispositivoPortaECF("COM1")));
    e.ModeloECF = 1;
    MP20FISerial::definaTempoLimite(1000);
    ASSERT_TRUE(IniciarECFSimulado(PDV_ECF_SIMULADOR));
    ASSERT_TRUE(IniciarECFSimulado(PDV_ECF_SIMULADOR)) << "already running";
    QString serie;
    EXPECT_EQ(ImpFiscal_NumeroSerie(1, serie), 0);
    EXPECT_EQ(serie, "BE091110100011223344");
    ImpFiscal_FechaPorta();
    PararECFSimulado();
    EXPECT_FALSE(QFileInfo::exists(DispositivoPortaECF("COM1"))) << "the program ended in order";
    e.ModeloECF = 0;
    e.PortaECF = 0;
    e.PortaECFAberta = false;
}

// The simulated receipt printer: started with the till when IMPRESSORAS.INI names it, and what a
// receipt unit sends it is on its journal.
TEST(EstacaoDemoImpressoraNF, TheSimulatedReceiptPrinterStartsWhenNamedAndPrints) {
    EstacaoTemporaria estacao;
    EXPECT_TRUE(IniciarImpressoraNFSimulada(PDV_ECF_SIMULADOR)) << "nothing named: nothing to start";
    EXPECT_FALSE(QFileInfo::exists(PortaImpressoraNFSimulada()));
    ASSERT_TRUE(GraveImpressoraNFDemo(estacao.pasta()));
    const QList<ImpressoraInstalada> instaladas = ImpressorasInstaladas();
    ASSERT_EQ(instaladas.size(), 1);
    EXPECT_EQ(instaladas[0].dispositivo, PortaImpressoraNFSimulada()) << "SIMULADOR is the station's own port";
    ASSERT_TRUE(IniciarImpressoraNFSimulada(PDV_ECF_SIMULADOR));
    ASSERT_TRUE(IniciarImpressoraNFSimulada(PDV_ECF_SIMULADOR)) << "already running";
    EXPECT_TRUE(QFileInfo::exists(PortaImpressoraNFSimulada()));
    EstadoMain& e = frmMain();
    e.ModeloImpressoraNF = 11;  // /BEMATECH:USB: the first printer of the file
    e.PortaImpressoraNF = 0;
    QStringList linhas{"DANFE NFC-e - Documento Auxiliar", "@BOLDTOTAL R$ 10,00", "@CORTE"};
    EXPECT_EQ(ImpNF::ImprimaLinhas(linhas, 1), 0);
    PararImpressoraNFSimulada();
    EXPECT_FALSE(QFileInfo::exists(PortaImpressoraNFSimulada())) << "the program ended in order";
    const QStringList jornal = LinhasArquivo(PastaImpressoraNFSimulada() + "JORNAL.TXT");
    EXPECT_TRUE(jornal.contains("IMP DANFE NFC-E - DOCUMENTO AUXILIAR")) << jornal.join('\n').toStdString();
    EXPECT_TRUE(jornal.contains("IMP [CORTE]")) << jornal.join('\n').toStdString();
    e.ModeloImpressoraNF = 0;
    e.PortaImpressoraNFAberta = false;
    // A station whose file names other printers keeps it as it is.
    estacao.escreva("IMPRESSORAS.INI", "CAIXA=/dev/usb/lp0\r\n");
    ASSERT_TRUE(GraveImpressoraNFDemo(estacao.pasta()));
    EXPECT_EQ(ImpressorasInstaladas()[0].dispositivo, "/dev/usb/lp0");
}

}  // namespace
