// The receipt printers: document kinds, the dispatcher and its heading, and the units that send
// raw ESC/POS bytes, read back as the simulated receipt printer renders them.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/texto.h"
#include "printers/dfe_tipos.h"
#include "printers/dispositivos_nf.h"
#include "printers/bibliotecas_nf.h"
#include "printers/impnf.h"
#include "printers/impnf_bibliotecas.h"
#include "printers/impnf_escpos.h"
#include "printers/termica_simulada.h"

#include <QFile>

namespace {

TEST(TiposDFe, TheKindsAndTheirCodes) {
    const struct {
        int codigo;
        uint8_t tipo;
        const char* nome;
    } modelos[] = {{55, 0, "NFe"},  {900000, 0, "NFe"}, {59, 1, "SAT"},   {65, 2, "NFCe"}, {559, 3, "NFe"},
                   {599, 4, "SAT"}, {659, 5, "NFCe"},   {57, 6, "ECF"},   {999, 6, "ECF"}, {0, 6, "ECF"}};
    for (const auto& m : modelos) {
        EXPECT_EQ(DFe_TipoDoModelo(m.codigo), m.tipo) << m.codigo;
        EXPECT_EQ(DFe_NomeDoModelo(m.codigo), m.nome) << m.codigo;
    }
    const int codigos[] = {55, 59, 65, 559, 599, 659, 999};
    for (uint8_t t = 0; t <= 6; ++t) EXPECT_EQ(DFe_ModeloDoTipo(t), codigos[t]);
    EXPECT_EQ(DFe_ModeloDoTipo(0x80), 55) << "only the low 7 bits count";
    EXPECT_EQ(DFe_TipoDoAmbiente(1), 0);
    EXPECT_EQ(DFe_TipoDoAmbiente(2), 1);
    EXPECT_EQ(DFe_AmbienteDoTipo(0), 1);
    EXPECT_EQ(DFe_AmbienteDoTipo(1), 2);
    const int emissoes[][2] = {{1, 0}, {9, 1}, {99, 2}, {8, 3}, {7, 4}};
    for (const auto& e : emissoes) EXPECT_EQ(DFe_TipoDaEmissao(e[0]), e[1]);
    const int marcas[][2] = {{11, 0}, {16, 1}, {25, 2}, {23, 3}, {28, 4}, {29, 5}, {27, 6}, {99, 7}, {0, 8}, {1, 8}};
    for (const auto& m : marcas) EXPECT_EQ(DFe_MarcaDaImpressora(m[0]), m[1]) << m[0];
    const struct {
        int codigo, tipo;
        const char* nome;
    } sat[] = {{1, 0, "DIMEP"}, {2, 1, "TANCA"},  {3, 2, "SWEDA"},       {4, 3, "BEMATECH"},  {5, 4, "ELGIN"},
               {8, 5, "KRYPTUS"}, {6, 6, "GERTEC"}, {7, 7, "URANO"}, {9, 8, "CONTROL ID"}, {98, 9, "EMULADOR"},
               {99, 10, "NENHUM"}};
    for (const auto& s : sat) {
        EXPECT_EQ(DFe_FabricanteSATDoCodigo(s.codigo), s.tipo) << s.codigo;
        EXPECT_EQ(DFe_CodigoDoFabricanteSAT(uint8_t(s.tipo)), s.codigo);
        QString nome;
        DFe_NomeDoFabricanteSAT(s.codigo, nome);
        EXPECT_EQ(nome, s.nome);
    }
    EXPECT_EQ(DFe_FabricanteSATDoCodigo(0), 10);
    QString nome = "antes";
    DFe_NomeDoFabricanteSAT(50, nome);
    EXPECT_EQ(nome, "antes");
    EXPECT_EQ(DFe_TipoDoIndicador(1), 1);
    EXPECT_EQ(DFe_TipoDoIndicador(2), 0);
    EXPECT_EQ(DFe_TipoDoIndicador(7), 2);
    EXPECT_FALSE(DFe_LayoutNaoE310("3.10"));
    EXPECT_FALSE(DFe_LayoutNaoE310("310"));
    EXPECT_TRUE(DFe_LayoutNaoE310("4.00"));
    EXPECT_TRUE(DFe_LayoutNaoE310(""));
    EXPECT_EQ(DFe_VersaoLayout(true), 400);
    EXPECT_EQ(DFe_VersaoLayout(false), 310);
}

class ImpressoraNF : public ::testing::Test {
protected:
    ImpressoraNF() : relogio_(QDateTime(QDate(2025, 3, 14), QTime(15, 9, 26))) {
        instaleRelogio(&relogio_);
        EstadoMain& e = frmMain();
        e.NomeFantasia = "AUTO POSTO PEMU";
        e.RazaoSocial = "PEMU COMBUSTIVEIS LTDA";
        e.CNPJ = "11222333000181";
        e.InscricaoEstadual = "123.456.789.110";
        e.Logradouro = "AVENIDA BRASIL 1000";
        e.Bairro = "CENTRO";
        e.Cidade = "CAMPINAS";
        e.UF = "SP";
        e.ColunasECF = 48;
        dispositivo_ = caminho(estacao_.pasta(), "impressora.bin");
        estacao_.escreva("IMPRESSORAS.INI", "CAIXA=" + dispositivo_.toLocal8Bit() + "\r\n");
    }
    ~ImpressoraNF() override {
        instaleRelogio(nullptr);
        EstadoMain& e = frmMain();
        e.NomeFantasia = e.RazaoSocial = e.CNPJ = e.InscricaoEstadual = e.Logradouro = e.Bairro = e.Cidade = e.UF = {};
        e.ModeloImpressoraNF = 0;
        e.PortaImpressoraNF = 0;
        e.EnderecoImpressoraNF.clear();
        e.ImpressaoPDF = e.ImpressoraComGuilhotina = e.PortaImpressoraNFAberta = false;
        DefinaImpressoraCorrente({});
    }
    QStringList papel() const {
        QFile f(dispositivo_);
        return f.open(QIODevice::ReadOnly) ? LeitorESCPOS::renderize(f.readAll()) : QStringList();
    }

    EstacaoTemporaria estacao_;
    RelogioFixo relogio_;
    QString dispositivo_;
};

TEST_F(ImpressoraNF, WidthsAndNamesOfTheBrands) {
    const struct {
        int modelo;
        uint16_t colunas;
        const char* nome;
    } casos[] = {{11, 67, "BEMATECH"}, {16, 57, "DARUMA"}, {25, 56, "EPSON"},       {23, 56, "SWEDA"},
                 {28, 64, "ELGIN"},    {29, 64, "TANCA"},  {27, 64, "URANO"}, {99, 64, "DEFAULT_WIN"}, {0, 56, "PDF"}};
    for (const auto& c : casos) {
        frmMain().ModeloImpressoraNF = int16_t(c.modelo);
        EXPECT_EQ(ImpNF::ReturnColunas(), c.colunas) << c.modelo;
        EXPECT_EQ(frmMain().ColunasECF, c.colunas);
        QString nome;
        EXPECT_EQ(ImpNF::ReturnNomeMarca(nome), c.nome);
    }
    frmMain().ModeloImpressoraNF = 11;
    frmMain().ImpressaoPDF = true;
    QString nome;
    EXPECT_EQ(ImpNF::ReturnNomeMarca(nome), "PDF");
}

TEST_F(ImpressoraNF, TheHeadingIsAddedUnlessTheTextHasOne) {
    frmMain().ModeloImpressoraNF = 99;
    QStringList linhas{"VENDA 1"};
    ASSERT_EQ(ImpNF::ImprimaLinhas(linhas, 1), 0);
    const QStringList esperado{CentralizeTexto("AUTO POSTO PEMU", 48),
                               CentralizeTexto("CNPJ:11.222.333/0001-81 IE:123456789110", 48),
                               CentralizeTexto("AVENIDA BRASIL 1000 CENTRO, CAMPINAS-SP", 48),
                               AlinheTextoEsquerda("14/03/25 (SEX)", 40) + "15:09:26", QString(48, '='), "VENDA 1"};
    EXPECT_EQ(linhas, esperado);
    const struct {
        QStringList linhas;
        bool cabecalho;
    } casos[] = {{{"DANFE NFC-e"}, false},
                 {{"mesa/comanda 5"}, false},
                 {{"x", "PEMU COMBUSTIVEIS LTDA"}, false},
                 {{"11.222.333/0001-81"}, false},
                 {{QString(201, '.') + "AUTO POSTO PEMU"}, true},
                 {{"RECONHECO E PAGAREI A DIVIDA"}, false},
                 {{"@CORTE"}, false},
                 {{"@CORTE", "texto"}, true}};
    for (const auto& c : casos) {
        QStringList l = c.linhas;
        ImpNF::ImprimaLinhas(l, 1);
        EXPECT_EQ(l.size() > c.linhas.size(), c.cabecalho) << c.linhas.join('|').toStdString();
    }
    // A long address takes as many centred lines as it needs.
    frmMain().ColunasECF = 20;
    QStringList curta{"X"};
    ImpNF::ImprimaLinhas(curta, 1);
    EXPECT_EQ(curta.mid(2, 2), (QStringList{"AVENIDA BRASIL 1000 ", CentralizeTexto("CENTRO, CAMPINAS-SP", 20)}));
}

TEST_F(ImpressoraNF, PdfPrintsNothingAndABrandWithoutAUnitIsNoSuccess) {
    frmMain().ImpressaoPDF = true;
    QStringList linhas{"X"};
    EXPECT_EQ(ImpNF::ImprimaLinhas(linhas, 1), 0);
    EXPECT_EQ(linhas, QStringList{"X"});
    frmMain().ImpressaoPDF = false;
    frmMain().ModeloImpressoraNF = 1;  // the PDF brand: no unit prints it
    EXPECT_EQ(ImpNF::ImprimaLinhas(linhas, 1), 1);
    EXPECT_FALSE(QFile::exists(dispositivo_));
}

TEST_F(ImpressoraNF, TheWindowsPrinterUnitCopiesTagsAndCase) {
    frmMain().ModeloImpressoraNF = 99;
    QStringList linhas{"AUTO POSTO PEMU",    "@IDVIA",        "Pão de queijo", "http://nfce.fazenda.sp.gov.br",
                       "@BOLDTotal 10,00",   "Consulta via", "@QRCODEhttps://x.y/q?p=1", "@REPLICATE---",
                       "@BARCODE" + QString(44, '7'), "",    "@CORTE resto"};
    ASSERT_EQ(ImpNF::ImprimaLinhas(linhas, 2), 0);
    const QStringList p = papel();
    QStringList esperado{"",
                         "AUTO POSTO PEMU",
                         CentralizeTexto("Via Consumidor", 64).toUpper(),
                         "PAO DE QUEIJO",
                         "http://nfce.fazenda.sp.gov.br",
                         "**TOTAL 10,00**",
                         "CONSULTA VIA ",
                         "[QRCODE https://x.y/q?p=1]",
                         "",
                         "---",
                         "[CODE128 " + QString(22, '7') + "]",
                         "",
                         "[CODE128 " + QString(22, '7') + "]",
                         "",
                         "",
                         "",
                         "",
                         "",
                         "[CORTE]"};
    for (int i = 0; i < 6; ++i) esperado << QString(48, ' ');
    EXPECT_EQ(p.mid(0, esperado.size()), esperado);
    EXPECT_TRUE(p.contains(CentralizeTexto("Via do Estabelecimento", 64).toUpper())) << "the second copy's label";
    EXPECT_EQ(p.count("[CORTE]"), 2);
}

TEST_F(ImpressoraNF, TheWindowsPrinterCutsBetweenCopiesWhenItHasACutter) {
    frmMain().ModeloImpressoraNF = 99;
    frmMain().ImpressoraComGuilhotina = true;
    QStringList linhas{"PEMU COMBUSTIVEIS LTDA", "A"};
    ASSERT_EQ(ImpNF::ImprimaLinhas(linhas, 2), 0);
    EXPECT_EQ(papel(), (QStringList{"", "PEMU COMBUSTIVEIS LTDA", "A", "", "", "", "", "[CORTE]", "PEMU COMBUSTIVEIS LTDA", "A"}));
}

TEST_F(ImpressoraNF, AWindowsPrinterThatIsNotThereIsLogged) {
    frmMain().ModeloImpressoraNF = 99;
    estacao_.escreva("IMPRESSORAS.INI", "");
    QStringList linhas{"A"};
    EXPECT_EQ(ImpNF::ImprimaLinhas(linhas, 1), 1);
}

TEST_F(ImpressoraNF, TheElginOnTheNetworkCentresAndCutsLines) {
    frmMain().ModeloImpressoraNF = 28;
    frmMain().EnderecoImpressoraNF = "10.0.0.5";
    estacao_.escreva("IMPRESSORAS.INI", "NET,10.0.0.5=" + dispositivo_.toLocal8Bit() + "\r\n");
    QStringList linhas{"PEMU COMBUSTIVEIS LTDA", QString(60, 'x'), "@BOLDtotal", "@CORTE"};
    ASSERT_EQ(ImpNF::ImprimaLinhas(linhas, 1), 0);
    EXPECT_EQ(papel(), (QStringList{CentralizeTexto("PEMU COMBUSTIVEIS LTDA", 48), QString(48, 'x'),
                                    "**" + CentralizeTexto("total", 48) + "**", "", "", "", "", "[CORTE]"}));
    EXPECT_TRUE(frmMain().PortaImpressoraNFAberta);
    EXPECT_EQ(frmMain().EnderecoImpressoraNF, "10.0.0.5") << "restored after printing";
}

class HprtSemImpressao final : public BibliotecaHprt {
public:
    bool temFuncao(const char* nome) const override { return QByteArray(nome) != "PrtPrintTextW"; }
    int PrtPrinterCreatorW(void*& p, const QString&) override {
        p = this;
        return 0;
    }
    int PrtPortOpenW(void*, const QString&) override { return 0; }
    int PrtPortClose(void*) override {
        ++fechamentos;
        return 0;
    }
    int PrtFeedLine(void*, int) override { return 0; }
    int PrtCutPaper(void*, int, int) override { return 0; }
    int PrtPrintTextW(void*, const QString&, int, int, int) override { return 0; }
    int fechamentos = 0;
};

TEST_F(ImpressoraNF, TheElginFailsWithoutItsLibraryOrItsPrinter) {
    frmMain().ModeloImpressoraNF = 28;
    QStringList linhas{"PEMU COMBUSTIVEIS LTDA"};
    // USB needs a Windows printer whose name holds I9.
    EXPECT_EQ(ImpNF::ImprimaLinhas(linhas, 1), 1);
    estacao_.escreva("IMPRESSORAS.INI", "ELGIN I9 USB=" + dispositivo_.toLocal8Bit() + "\r\n");
    EXPECT_EQ(ImpNF::ImprimaLinhas(linhas, 1), 0);
    EXPECT_EQ(papel(), QStringList{"PEMU COMBUSTIVEIS LTDA"});
    definaBibliotecaHprtAusente(true);
    EXPECT_EQ(ImpNF::ImprimaLinhas(linhas, 1), 1);
    definaBibliotecaHprtAusente(false);
    // On the network a line the library cannot print ends the receipt.
    HprtSemImpressao semImpressao;
    instaleBibliotecaHprt(&semImpressao);
    frmMain().EnderecoImpressoraNF = "10.0.0.5";
    EXPECT_EQ(ImpNF::ImprimaLinhas(linhas, 1), 1);
    EXPECT_EQ(semImpressao.fechamentos, 1);
    instaleBibliotecaHprt(nullptr);
}

TEST(TP650, TheCommandBytes) {
    EXPECT_EQ(TP650::Corte(), QByteArray("\x1B\x6D"));
    EXPECT_EQ(TP650::Gaveta(0, 4), QByteArray("\x10\x14\x01\x00\x04", 5));
    EXPECT_EQ(TP650::AlturaCodigoBarras(65), QByteArray("\x1D\x68\x41"));
    EXPECT_EQ(TP650::CodigoBarras("123"), QByteArray("\x1B\x61\x31\x1D\x6B\x49\x05\x7B\x41" "123"));
    const QByteArray qr = TP650::QRCode(4, QByteArray(300, 'A'));
    const int loja = int(qr.indexOf(QByteArray("\x31\x50\x30")));
    EXPECT_EQ(uint8_t(qr[loja - 2]), 0x2F);
    EXPECT_EQ(uint8_t(qr[loja - 1]), 0x01);
    EXPECT_EQ(TP650::Texto("A"), QByteArray("\x1B\x21\x00\x1B\x4D\x01" "A\x1B\x4D\x00", 10));
    EXPECT_EQ(TP650::TextoNegrito("A"), QByteArray("\x1B\x47\x21\x00\x1B\x4D\x01" "A\x1B\x4D\x00", 11));
}

// The Tanca on a serial line: the simulated receipt printer's program on a pseudo-terminal.
TEST_F(ImpressoraNF, TheTancaOnItsSerialPort) {
    OperadorRoteirizado operador;
    frmMain().ModeloImpressoraNF = 29;
    frmMain().PortaImpressoraNF = 4;
    const QString pasta = caminho(estacao_.pasta(), "TERMICA");
    const QString porta = caminho(pasta, "COM4");
    // No device: nothing prints and the failure says so.
    operador.responda(mrOk);
    QStringList linhas{"PEMU COMBUSTIVEIS LTDA"};
    EXPECT_EQ(ImpNF::ImprimaLinhas(linhas, 1), 1);
    EXPECT_TRUE(operador.pedidos().last().texto.startsWith("ESerialError error raised, with message : "));
    estacao_.escreva("IMPRESSORAS.INI", "COM4=" + porta.toLocal8Bit() + "\r\n");
    ProgramaSimulador termica(pasta, porta, true);
    ASSERT_TRUE(termica.ativo());
    linhas = QStringList{"PEMU COMBUSTIVEIS LTDA", "@IDVIA", "Pão", "@QRCODEhttps://x.y/abc",
                         "@BARCODE" + QString(44, '3'), "@BOLDTotal", "@CORTE"};
    ASSERT_EQ(ImpNF::ImprimaLinhas(linhas, 1), 0);
    ImpNF::AbraGaveta();
    termica.pare();
    QStringList p;
    for (const QString& l : LinhasArquivo(caminho(pasta, "JORNAL.TXT"))) p << l.mid(4);
    // The line is put in capitals before the copy label goes in.
    EXPECT_EQ(p, (QStringList{"PEMU COMBUSTIVEIS LTDA", CentralizeTexto("Via Consumidor", 64), "PAO",
                              "[QRCODE HTTPS://X.Y/ABC]", "[CODE128 " + QString(22, '3') + "]",
                              "[CODE128 " + QString(22, '3') + "]", "**TOTAL**", "", "", "", "", "[CORTE]", "[GAVETA]"}));
}

}  // namespace

// The brands printed through the maker's library: each library's stand-in writes the receipt to
// the device of its port, as the simulated receipt printer renders it.
TEST_F(ImpressoraNF, TheBrandsOfTheMakersLibrariesPrintThroughTheirStandIns) {
    estacao_.escreva("IMPRESSORAS.INI", "CAIXA=" + dispositivo_.toLocal8Bit() + "\r\nCOM3=" + dispositivo_.toLocal8Bit() + "\r\n");
    const QStringList linhas{"PEMU COMBUSTIVEIS LTDA", "@BOLDTotal", "@QRCODEhttps://x.y/q", "@CORTE"};
    const struct {
        int modelo;
        uint16_t porta;
        QStringList papel;
    } casos[] = {
        {11, 0, {"PEMU COMBUSTIVEIS LTDA", "**TOTAL**", "[QRCODE https://x.y/q]", "[CORTE]"}},  // Bematech on USB
        {16, 3, {"PEMU COMBUSTIVEIS LTDA", "**Total**", "[QRCODE https://x.y/q]", "[CORTE]", " "}},  // Daruma
        {25, 0, {"PEMU COMBUSTIVEIS LTDA", "**Total**", "[QRCODE https://x.y/q]", "", "[CORTE]"}},  // Epson
        {27, 3, {"PEMU COMBUSTIVEIS LTDA", "**Total**", "[QRCODE https://x.y/q]", "", "", "", "", "[CORTE]"}},  // Urano
    };
    for (const auto& c : casos) {
        QFile::remove(dispositivo_);
        frmMain().ModeloImpressoraNF = int16_t(c.modelo);
        frmMain().PortaImpressoraNF = c.porta;
        frmMain().PortaImpressoraNFAberta = false;
        QStringList l = linhas;
        EXPECT_EQ(ImpNF::ImprimaLinhas(l, 1), 0) << c.modelo;
        EXPECT_EQ(papel(), c.papel) << c.modelo;
    }
    // The Sweda finds its port in the settings file its library reads, written when missing.
    QFile::remove(dispositivo_);
    frmMain().ModeloImpressoraNF = 23;
    frmMain().PortaImpressoraNF = 3;
    QStringList l = linhas;
    EXPECT_EQ(ImpNF::ImprimaLinhas(l, 1), 0);
    EXPECT_TRUE(estacao_.leia("Conversor.ini").startsWith("[SI300]\r\n\r\n   PORTA =COM3\r\n   VELOCIDADE =115200\r\n"));
    const QStringList p = papel();
    EXPECT_TRUE(p.contains("[QRCODE https://x.y/q]"));
    EXPECT_EQ(p.last(), "[CORTE]");
    EXPECT_TRUE(p.join('|').contains("PEMU COMBUSTIVEIS LTDA**Total**") || p.join('|').contains("**Total**"));
    ImpNF::AbraGaveta();
    EXPECT_EQ(papel().last(), "[GAVETA]");
}

// On the simulated receipt printer's terminal, which cannot be positioned, the maker's library
// prints without a warning for every line.
TEST_F(ImpressoraNF, AMakersLibraryPrintsOnATerminalWithoutWarnings) {
    const QString pasta = caminho(estacao_.pasta(), "TERMICA");
    const QString porta = caminho(pasta, "USB");
    estacao_.escreva("IMPRESSORAS.INI", "CAIXA=" + porta.toLocal8Bit() + "\r\n");
    ProgramaSimulador termica(pasta, porta, true);
    ASSERT_TRUE(termica.ativo());
    static QStringList avisos;
    avisos.clear();
    const QtMessageHandler anterior = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        avisos << m;
    });
    frmMain().ModeloImpressoraNF = 11;  // Bematech on USB
    frmMain().PortaImpressoraNF = 0;
    QStringList l{"PEMU COMBUSTIVEIS LTDA", "@BOLDTotal", "@CORTE"};
    const int resultado = ImpNF::ImprimaLinhas(l, 1);
    qInstallMessageHandler(anterior);
    termica.pare();
    EXPECT_EQ(resultado, 0);
    EXPECT_TRUE(avisos.filter("QFile").isEmpty()) << avisos.join('\n').toStdString();
    QStringList p;
    for (const QString& linha : LinhasArquivo(caminho(pasta, "JORNAL.TXT"))) p << linha.mid(4);
    EXPECT_TRUE(p.contains("PEMU COMBUSTIVEIS LTDA")) << p.join('\n').toStdString();
}

// A printer that is not there prints nothing and says so with a 1; the Daruma's missing library is
// told to the operator.
TEST_F(ImpressoraNF, TheMakersLibrariesWithoutTheirPrinterOrLibrary) {
    OperadorRoteirizado operador;
    estacao_.escreva("IMPRESSORAS.INI", "");
    QStringList l{"PEMU COMBUSTIVEIS LTDA"};
    frmMain().ModeloImpressoraNF = 11;
    EXPECT_EQ(ImpNF::ImprimaLinhas(l, 1), 1);
    frmMain().ModeloImpressoraNF = 23;
    EXPECT_EQ(ImpNF::ImprimaLinhas(l, 1), 1);
    frmMain().ModeloImpressoraNF = 27;  // Urano
    EXPECT_EQ(ImpNF::ImprimaLinhas(l, 1), 1);
    frmMain().ModeloImpressoraNF = 16;
    frmMain().ModoSQLServer = true;
    EXPECT_EQ(ImpNF::ImprimaLinhas(l, 1), 1);
    frmMain().ModoSQLServer = false;
    definaBibliotecaNFAusente(1, true);
    operador.conduza(QString::fromLatin1(TfrmMyTimerDialog::NomeForma), [](QDialog&) { return int(mrOk); });
    EXPECT_EQ(ImpNF::ImprimaLinhas(l, 1), 1);
    definaBibliotecaNFAusente(1, false);
    EXPECT_EQ(operador.formas(), QStringList{TfrmMyTimerDialog::NomeForma});
    EXPECT_FALSE(QFile::exists(dispositivo_));
}

// The Urano's bar code goes to its library in pairs of digits with commas; a Bematech line that
// fails is printed again on a port opened anew, and a second failure ends the receipt with 3.
class UranoGravada final : public BibliotecaUrano {
public:
    int AbreSocket(const QString&, int) override { return 9; }
    int AbrePortaSerial(const QString&, int) override { return 1; }
    int FechaSocket() override { return 1; }
    int FechaPortaSerial() override { return 1; }
    int ImprimeTexto(const QString&, int, int, int, int) override { return 1; }
    int ImprimeCodigoQRCODE(int, int, int, int, const QString&) override { return 1; }
    int ImprimeCode128_C(const QString& dados, int, int, int) override {
        codigos << dados;
        return 1;
    }
    int AcionaGuilhotina() override { return 1; }
    int Abre_Gaveta() override { return 1; }
    QStringList codigos;
};

class BematechFalhando final : public BibliotecaBematech {
public:
    int ConfiguraModeloImpressora(int) override { return 1; }
    int IniciaPorta(const QString&) override {
        ++aberturas;
        return 1;
    }
    int FechaPorta() override { return 1; }
    int FormataTX(const QString& texto, int, int, int, int, int) override {
        textos << texto.mid(6).trimmed();
        return falhas-- > 0 ? 0 : 1;
    }
    int ConfiguraCodigoBarras(int, int, int, int, int) override { return 1; }
    int ImprimeCodigoQRCODE(int, int, int, int, int, const QString&) override { return 1; }
    int ImprimeCodigoBarrasCODE128(const QString&) override { return 0; }
    int AcionaGuilhotina(int) override { return 1; }
    int ComandoTX(const QByteArray&, int) override { return 1; }
    int aberturas = 0, falhas = 0;
    QStringList textos;
};

TEST_F(ImpressoraNF, TheLibrariesAreCalledAsTheBrandsAsk) {
    UranoGravada urano;
    instaleBibliotecaUrano(&urano);
    frmMain().ModeloImpressoraNF = 27;
    QStringList l{"PEMU COMBUSTIVEIS LTDA", "@BARCODE123456", "@CDB12345"};
    EXPECT_EQ(ImpNF::ImprimaLinhas(l, 1), 0);
    instaleBibliotecaUrano(nullptr);
    EXPECT_EQ(urano.codigos, (QStringList{"12,34,56", "12,345"}));

    BematechFalhando bematech;
    instaleBibliotecaBematech(&bematech);
    frmMain().ModeloImpressoraNF = 11;
    bematech.falhas = 1;
    l = QStringList{"PEMU COMBUSTIVEIS LTDA", "B"};
    EXPECT_EQ(ImpNF::ImprimaLinhas(l, 1), 3);
    EXPECT_EQ(bematech.aberturas, 2);
    EXPECT_EQ(bematech.textos, (QStringList{"PEMU COMBUSTIVEIS LTDA", "PEMU COMBUSTIVEIS LTDA", "B"}));
    bematech.falhas = 2;
    bematech.textos.clear();
    EXPECT_EQ(ImpNF::ImprimaLinhas(l, 1), 3);
    EXPECT_EQ(bematech.textos.size(), 2);
    l = QStringList{"PEMU COMBUSTIVEIS LTDA", "@BARCODE123", "C"};
    EXPECT_EQ(ImpNF::ImprimaLinhas(l, 1), 2) << "a bar code that failed; the rest printed";
    instaleBibliotecaBematech(nullptr);
}
