// The frame of the printer layer and the Bematech protocols: model names and dispatch, the
// result messages, the reply analysis with its status query, the translation of the BemaFI32
// results and status bytes. Libraries and drivers are replaced here by fakes that answer exactly
// what each case needs.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "printers/bemafi32_simulada.h"
#include "printers/camada_ecf.h"
#include "printers/configuracao_ecf.h"
#include "printers/mp20fi.h"

#include <QFile>

#include <deque>
#include <functional>

namespace {

// An MP-20 FI library that answers from a script and writes the status file it is told.
class MP20Falsa final : public BibliotecaMP20FI {
public:
    MP20Falsa() { instaleMP20FI(this); }
    ~MP20Falsa() override { instaleMP20FI(nullptr); }
    int IniPortaStr(const QString& porta) override {
        portas << porta;
        return abre ? 1 : 0;
    }
    int FormataTX(const QString& comando) override {
        enviados << QString(comando).replace(QChar(0x1B), "<ESC>");
        int resposta = 0;
        QString status;
        if (!respostas.empty()) {
            resposta = respostas.front().first;
            status = respostas.front().second;
            respostas.pop_front();
        }
        QFile f(caminho(PastaRetornoMP20(), "STATUS.RET"));
        if (f.open(QIODevice::WriteOnly)) f.write(status.toLatin1() + "\r\n");
        if (!dados.isEmpty()) {
            QFile d(caminho(PastaRetornoMP20(), "MP20FI.RET"));
            if (d.open(QIODevice::WriteOnly)) d.write(dados + "\r\n");
        }
        return resposta;
    }
    int FechaPorta() override { return 1; }

    bool abre = true;
    QStringList portas, enviados;
    std::deque<std::pair<int, QString>> respostas;  // answer and status text, per command
    QByteArray dados;                               // the data reply every command leaves
};

// The stand-in with chosen answers for the status reads.
class BemaFI32Falsa final : public BemaFI32Simulada {
public:
    explicit BemaFI32Falsa(const QString& pasta) : BemaFI32Simulada(pasta) { instaleBemaFI32(this); }
    ~BemaFI32Falsa() override { instaleBemaFI32(nullptr); }
    int RetornoImpressoraMFD(int& ack, int& st1, int& st2, int& st3) override {
        st3 = 0;
        if (status.empty()) {
            ack = 6;
            st1 = st2 = 0;
        } else {
            std::tie(ack, st1, st2) = status.front();
            status.pop_front();
        }
        return 1;
    }
    int LeituraX() override { return resultado; }

    int resultado = 1;
    std::deque<std::tuple<int, int, int>> status;
};

// A driver that tells which operations reached it.
class DriverFalso final : public DriverECF {
public:
    bool AbrePorta(uint16_t) override { return registre("AbrePorta") || true; }
    void MostraErro(uint16_t codigo) override { registre("MostraErro " + QString::number(codigo)); }
    uint16_t AbreCupom(uint16_t, const QString& doc, const QString& nome, const QString& end, QString& r) override {
        r = "DRIVER";
        registre("AbreCupom " + doc + "|" + nome + "|" + end);
        return 77;
    }
    uint16_t ProgramaMoeda(uint16_t, const QString&, QString& r) override { return resposta("ProgramaMoeda", r); }
    uint16_t ResetaImpressora(uint16_t, QString& r) override { return resposta("ResetaImpressora", r); }
    uint16_t VerificaEstado(uint16_t, QString& r) override { return resposta("VerificaEstado", r); }
    uint16_t ProgramaUnidadeMedida(uint16_t, const QString&, QString& r) override { return resposta("ProgramaUnidadeMedida", r); }
    uint16_t LeituraX(uint16_t, QString& r) override { return resposta("LeituraX", r); }
    uint16_t AbreDia(uint16_t, const QString&, QString& r) override { return resposta("AbreDia", r); }
    uint16_t NumeroReducoes(uint16_t, int32_t& n) override {
        n = 7;
        registre("NumeroReducoes");
        return 0;
    }
    uint16_t DataMovimento(uint16_t, QString& r) override { return resposta("DataMovimento", r); }
    uint16_t LeTotalizadoresNaoFiscais(uint16_t, QString& r) override { return resposta("LeTotalizadoresNaoFiscais", r); }
    uint16_t SangriaSuprimento(uint16_t, const QString&, const QString&, QString& r) override {
        return resposta("SangriaSuprimento", r);
    }
    uint16_t RecebimentoNaoFiscal(uint16_t, int, const QString&, const QString&, QString& r) override {
        return resposta("RecebimentoNaoFiscal", r);
    }
    uint16_t ContadorCupomFiscal(uint16_t, QString& r) override { return resposta("ContadorCupomFiscal", r); }
    uint16_t AbreRelatorioGerencial(uint16_t, QString& r) override { return resposta("AbreRelatorioGerencial", r); }
    int VerificaPapel() override { return registre("VerificaPapel") ? 0 : 0; }

    QStringList chamadas;

private:
    bool registre(const QString& c) {
        chamadas << c;
        return false;
    }
    uint16_t resposta(const QString& c, QString& r) {
        registre(c);
        r = "DRIVER";
        return 77;
    }
};

class Camada : public ::testing::Test {
protected:
    Camada() {
        frmMain().PortaECF = 1;
        frmMain().PortaECFAberta = false;
        instalePausaECF([](int) {});
    }
    ~Camada() override {
        instalePausaECF(nullptr);
        EstadoMain& e = frmMain();
        e.ModeloECF = 0;
        e.PortaECF = 0;
        e.PortaECFAberta = false;
        e.ECF_BematechMP25 = e.ECF_Bematech4200 = e.ECF_SwedaIFS9000I = e.ECF_Itautec3EBR = e.ECF_SwedaIFS7000v16 = false;
        e.TEFDedicadaAtiva = e.TEFSelecaoTipo = e.ModoConsulta = false;
        DescarteBemaFI32Simulada();
    }
    void modelo(uint16_t m) { frmMain().ModeloECF = int16_t(m); }

    EstacaoTemporaria estacao_;
    OperadorRoteirizado operador_;
    QString r_;
};

TEST_F(Camada, EveryModelHasItsName) {
    const struct {
        uint16_t modelo;
        bool EstadoMain::* chave;
        const char* nome;
    } casos[] = {{0, nullptr, "TREINAMENTO"},
                 {1, nullptr, "Bematech MP20-FI2"},
                 {2, nullptr, "Sweda v1.0"},
                 {2, &EstadoMain::ECF_SwedaIFS9000I, "Sweda IFS-9000I v1.1"},
                 {3, nullptr, "Yanco ECF-IF 8000"},
                 {4, nullptr, "Sigtron"},
                 {5, nullptr, "Sweda v0.3"},
                 {7, &EstadoMain::ECF_Itautec3EBR, "Itautec POS4000 3EBR/v7.00"},
                 {8, nullptr, "Daruma FS345 v1.20"},
                 {9, &EstadoMain::ECF_SwedaIFS7000v16, "Sweda IFS7000 v1.6"},
                 {10, nullptr, "Itautec POS4000 ECF-IF/1EII v1.00"},
                 {11, nullptr, "Bematech MFD TH FI"},
                 {11, &EstadoMain::ECF_BematechMP25, "Bematech MP25-FI"},
                 {12, nullptr, "Schalter v3.x"},
                 {13, nullptr, "Bematech MP25-FI"},
                 {14, nullptr, "Sweda IFS7000 v1.6"},
                 {16, nullptr, "Daruma FS-600 v1.2 Térmica"},
                 {22, nullptr, "Sweda IFS9000I v1.1"},
                 {23, nullptr, "Sweda IF ST-100 Térmica"},
                 {25, nullptr, "Epson TM-T81 FB II"},
                 {27, nullptr, "Elgin/Urano ZPM 1FIT LoggerTH/Elgin MFD6000-TH1E/TH2E"},
                 {28, nullptr, "Urano 1FIT Logger - DLLG2"},
                 {100, nullptr, "Impressora NÃO fiscal"},
                 {6, nullptr, "NÃO IDENTIFICADO"}};
    for (const auto& c : casos) {
        modelo(c.modelo);
        if (c.chave) frmMain().*c.chave = true;
        QString nome;
        EXPECT_EQ(ImpFiscal_NomeModelo(nome), QString::fromUtf8(c.nome)) << c.modelo;
        EXPECT_EQ(nome, QString::fromUtf8(c.nome));
        if (c.chave) frmMain().*c.chave = false;
    }
    modelo(11);
    frmMain().ECF_BematechMP25 = frmMain().ECF_Bematech4200 = true;
    QString nome;
    EXPECT_EQ(ImpFiscal_NomeModelo(nome), "Bematech MP4200 TH FI");
}

TEST_F(Camada, TheResultMessagesOfTheLayer) {
    const struct {
        uint16_t modelo, codigo;
        const char* texto;
    } casos[] = {{1, 10, "Erro ao abrir porta de comunicação!\rVerifique suas configurações no Sistema Operacional."},
                 {1, 11, "COMANDO NÃO EXECUTADO\rErro de comunicação com a Impressora Fiscal!"},
                 {11, 12, "Erro: Parâmetro Inválido!"},
                 {11, 13, "Erro: Versão Antiga do FirmWare"},
                 {1, 15, "Erro ao Fechar Porta de Comunicação!"},
                 {1, 14, "(ECF-ERRO) Erro 14! Comando NÃO executado!"},
                 {11, uint16_t(-5), "(ECF-ERRO) Erro 65531! Comando NÃO executado!"},
                 {27, 10, "Erro ao abrir porta de comunicação!\rVerifique suas configurações no Sistema Operacional."},
                 {0, 20, "(ECF-ERRO) Erro 20! Comando NÃO executado!"}};
    for (const auto& c : casos) {
        modelo(c.modelo);
        EspereAviso(operador_, QStringLiteral("ERRO COMUNICAÇÃO"), QString::fromUtf8(c.texto));
        ImpFiscal_MostraErro(c.codigo);
    }
}

TEST_F(Camada, DriverModelsShowTheirOwnMessagesAndModel28None) {
    DriverFalso driver;
    for (uint16_t m : {2, 5, 7, 8, 9, 10, 12, 15, 16, 23, 25, 28}) {
        instaleDriverECF(m, &driver);
        modelo(m);
        ImpFiscal_MostraErro(11);
        instaleDriverECF(m, nullptr);
    }
    EXPECT_EQ(driver.chamadas.size(), 12);
    EXPECT_EQ(driver.chamadas.first(), "MostraErro 11");
}

// Each operation goes to the driver only for the models of its driver set; models without a
// branch send nothing.
TEST_F(Camada, TheDispatchRuleOfEachOperation) {
    const QList<uint16_t> todos{2, 5, 7, 8, 9, 10, 12, 15, 16, 23, 25, 27, 28};
    const auto menos = [&](std::initializer_list<uint16_t> fora) {
        QList<uint16_t> r = todos;
        for (uint16_t m : fora) r.removeAll(m);
        return r;
    };
    const struct {
        const char* nome;
        std::function<uint16_t()> chamada;
        QList<uint16_t> modelos;
    } casos[] = {
        {"AbreCupom", [&] { return ImpFiscal_AbreCupom(1, "123.456.789-00", "  Nome  ", "Rua", r_); }, todos},
        {"ProgramaMoeda", [&] { return ImpFiscal_ProgramaMoeda(1, "R$", r_); }, menos({16})},
        {"ResetaImpressora", [&] { return ImpFiscal_ResetaImpressora(1, r_); }, {12, 23, 28, 25, 10, 7, 9, 15}},
        {"VerificaEstado", [&] { return ImpFiscal_VerificaEstado(1, r_); }, menos({16, 27})},
        {"ProgramaUnidadeMedida", [&] { return ImpFiscal_ProgramaUnidadeMedida(1, "UN", r_); }, {12, 23, 27, 25, 10, 7, 9}},
        {"LeituraX", [&] { return ImpFiscal_LeituraX(1, r_); }, todos},
        {"AbreDia", [&] { return ImpFiscal_AbreDia(1, "JOSE", r_); }, menos({16})},
        {"DataMovimento", [&] { return ImpFiscal_DataMovimento(1, r_); }, {15, 16, 23, 25, 27, 28}},
        {"LeTotalizadoresNaoFiscais", [&] { return ImpFiscal_LeTotalizadoresNaoFiscais(1, r_); }, menos({16})},
        {"SangriaSuprimento", [&] { return ImpFiscal_SangriaSuprimento(1, "SA", "1,00", r_); }, todos},
        {"RecebimentoNaoFiscal", [&] { return ImpFiscal_RecebimentoNaoFiscal(1, 1, "Dinheiro", "1,00", r_); },
         {15, 16, 23, 25, 27, 28}},
        {"ContadorCupomFiscal", [&] { return ImpFiscal_ContadorCupomFiscal(1, r_); }, {15, 16, 23, 25, 28}},
        {"AbreRelatorioGerencial", [&] { return ImpFiscal_AbreRelatorioGerencial(1, r_); }, menos({16})},
    };
    DriverFalso driver;
    for (uint16_t m : {0, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 22, 23, 25, 27, 28, 100})
        instaleDriverECF(m, &driver);
    for (const auto& c : casos) {
        for (uint16_t m : {0, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 22, 23, 25, 27, 28, 100}) {
            modelo(m);
            driver.chamadas.clear();
            const uint16_t resultado = c.chamada();
            const bool chamou = driver.chamadas.filter(c.nome).size() == 1;
            EXPECT_EQ(chamou, c.modelos.contains(m)) << c.nome << " model " << m;
            const bool data = QString(c.nome) == "DataMovimento";
            if (chamou) {
                EXPECT_EQ(resultado, 77) << c.nome << " model " << m;
                // A movement date that failed leaves no text behind.
                EXPECT_EQ(r_, data ? QString() : QStringLiteral("DRIVER"));
            } else if (data) {
                EXPECT_EQ(resultado, ResultadoECF::DataNaoInformada) << "model " << m;
                EXPECT_EQ(r_, QString());
            } else if (QString(c.nome) != "LeituraX") {
                EXPECT_EQ(resultado, 0) << c.nome << " model " << m;
            }
        }
    }
    // The opening hands the driver the prepared consumer: no invalid document, trimmed name.
    modelo(23);
    driver.chamadas.clear();
    ImpFiscal_AbreCupom(1, "123.456.789-00", "  Nome  ", "Rua", r_);
    EXPECT_EQ(driver.chamadas, QStringList{"AbreCupom |Nome|Rua"});
    for (uint16_t m : {0, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 22, 23, 25, 27, 28, 100}) instaleDriverECF(m, nullptr);
}

// A driver's success with a movement date that is none is no success.
TEST_F(Camada, ADriversMovementDateIsASuccessOnlyWhenItIsAWholeDate) {
    class DriverData final : public DriverECF {
    public:
        bool AbrePorta(uint16_t) override { return true; }
        uint16_t DataMovimento(uint16_t, QString& r) override {
            r = data;
            return 0;
        }
        QString data;
    } driver;
    instaleDriverECF(27, &driver);
    modelo(27);
    for (const char* data : {"", "14/03/25", "31/02/2025", "14/03/2025x", "  /  /    "}) {
        driver.data = QString::fromLatin1(data);
        EXPECT_EQ(ImpFiscal_DataMovimento(1, r_), ResultadoECF::ParametroInvalido) << data;
        EXPECT_EQ(r_, QString()) << data;
    }
    driver.data = QStringLiteral("14/03/2025");
    EXPECT_EQ(ImpFiscal_DataMovimento(1, r_), 0);
    EXPECT_EQ(r_, QStringLiteral("14/03/2025"));
    instaleDriverECF(27, nullptr);
}

TEST_F(Camada, AModelWithoutADriverInstalledReportsAPortThatDidNotOpen) {
    modelo(23);
    // The manufacturer's library is not in this version: the station is told once.
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, r_), ResultadoECF::PortaNaoAberta);
    EXPECT_FALSE(OpenCom(1));
    Valor gt = Valor::deInteiro(1);
    EXPECT_EQ(ImpFiscal_LeGrandeTotal(1, gt), ResultadoECF::PortaNaoAberta);
    EXPECT_EQ(gt, Valor());
    ASSERT_EQ(operador_.pedidos().size(), 1);
    EXPECT_EQ(operador_.pedidos()[0].texto, MensagemModuloIndisponivel(camada::FuncionalidadeDriverECF()));
}

TEST_F(Camada, TheReadingsWithoutABranchGiveTheirDefaults) {
    modelo(13);
    int32_t reducoes = 0;
    EXPECT_EQ(ImpFiscal_NumeroReducoes(1, reducoes), ResultadoECF::ErroComunicacao);
    EXPECT_EQ(reducoes, -1);
    EXPECT_EQ(ImpFiscal_VerificaPapel(), -1);
    EXPECT_EQ(ImpFiscal_CNPJ(), Valor::deInteiro(-1));
    EXPECT_EQ(ImpFiscal_NomeiaTotalizadorNaoFiscal(1, "X", true), -1);
    // A model without a printer branch printed no reduction: it does not count as done.
    EXPECT_EQ(ImpFiscal_ReducaoZ(1, r_), ResultadoECF::ErroComunicacao);
    modelo(1);
    EXPECT_EQ(ImpFiscal_VerificaPapel(), 0);
    EXPECT_EQ(ImpFiscal_NumeroReducoes(1, reducoes), ResultadoECF::ErroComunicacao);
    modelo(11);
    EXPECT_EQ(ImpFiscal_VerificaPapel(), -1);
}

TEST_F(Camada, TheModel1PortOpensOnceWhateverNumberFollows) {
    MP20Falsa mp20;
    modelo(1);
    EXPECT_TRUE(OpenCom(3));
    EXPECT_TRUE(OpenCom(0));
    EXPECT_EQ(mp20.portas, QStringList{"COM3"});
    EXPECT_EQ(frmMain().ColunasECF, 48);
    EXPECT_TRUE(ImpFiscal_FechaPorta());
    EXPECT_FALSE(frmMain().PortaECFAberta);
    mp20.abre = false;
    EXPECT_FALSE(OpenCom(1));
}

TEST_F(Camada, TheResendQuestion) {
    modelo(11);
    EsperePergunta(operador_, {}, mrYes);
    EXPECT_TRUE(ImpFiscal_PerguntaRepetir());
    EsperePergunta(operador_, {}, mrNo);
    EXPECT_FALSE(ImpFiscal_PerguntaRepetir());
    ASSERT_EQ(operador_.pedidos().size(), 2);
    EXPECT_TRUE(operador_.pedidos()[0].texto.startsWith(QStringLiteral("ATENÇÃO - ERRO DE COMUNICAÇÃO COM O ECF!\r\r1) Verifique")));
    EXPECT_TRUE(operador_.pedidos()[0].texto.endsWith(QStringLiteral("Deseja REENVIAR o comando NÃO executado pelo ECF?")));
    EXPECT_EQ(operador_.pedidos()[0].botoes[operador_.pedidos()[0].padrao], QStringLiteral("&Não"));
    frmMain().TEFDedicadaAtiva = true;
    EXPECT_FALSE(ImpFiscal_PerguntaRepetir());
    frmMain().TEFDedicadaAtiva = false;
    frmMain().TEFSelecaoTipo = true;
    EXPECT_FALSE(ImpFiscal_PerguntaRepetir());
}

TEST_F(Camada, FiscalOperationsAreNotAllowedInConsultationMode) {
    EXPECT_TRUE(ImpFiscal_OperacaoPermitida());
    frmMain().ModoConsulta = true;
    operador_.responda(mrOk);
    EXPECT_FALSE(ImpFiscal_OperacaoPermitida());
    EXPECT_EQ(operador_.pedidos().last().texto,
              QStringLiteral("ATENÇÃO\r\rSistema em modo de SIMPLES CONSULTA. Registro de movimentações/operações com o ECF NÃO permitidos!"));
}

TEST_F(Camada, TheApplicationIdentificationAndTheLibraryVersion) {
    frmMain().VersaoSistema = "1.0.7";
    modelo(11);
    EXPECT_TRUE(ImpFiscal_ProgramaIdAplicativo());
    EXPECT_EQ(bemaFI32Simulada()->impressora().dados().IdAplicativo, "PEMUPDV v1.0.7");
    QString versao;
    EXPECT_EQ(ImpFiscal_VersaoDll(versao), 0);
    EXPECT_EQ(versao, "7.0.0.0");
    DriverFalso driver;
    instaleDriverECF(25, &driver);
    modelo(25);
    EXPECT_FALSE(ImpFiscal_ProgramaIdAplicativo());
    instaleDriverECF(25, nullptr);
    modelo(1);
    EXPECT_FALSE(ImpFiscal_ProgramaIdAplicativo());
    EXPECT_EQ(ImpFiscal_VersaoDll(versao), 0);
    EXPECT_TRUE(versao.isEmpty());
}

// --- MP-20 FI reply analysis ----------------------------------------------------------------------

TEST_F(Camada, AReplyIsConfirmedByOneStatusQuery) {
    MP20Falsa mp20;
    modelo(1);
    const struct {
        const char* resposta;
        std::vector<std::pair<int, QString>> status;  // the printer's answers to the status query
        bool aceito;
        int consultas;
    } casos[] = {{"", {{0, ""}}, true, 1},
                 {"CGC/IE NAO PROGRAMADOS", {{0, "CGC/IE NAO PROGRAMADOS"}}, true, 1},
                 {"POUCO PAPEL", {{0, ""}}, true, 1},
                 {"IMPRESSORA NAO RESPONDE", {}, false, 0},
                 {"FIM DE PAPEL", {}, false, 0},
                 {"", {{0, "COMANDO NAO EXECUTADO"}}, false, 1},
                 {"", {{1, ""}, {1, ""}, {1, ""}}, false, 3},
                 {"", {{-3, ""}, {0, "CUPOM FISCAL ABERTO"}}, true, 2}};
    for (const auto& c : casos) {
        mp20.enviados.clear();
        mp20.respostas.assign(c.status.begin(), c.status.end());
        EXPECT_EQ(ImpFiscal_AnalisaRetorno(c.resposta), c.aceito) << c.resposta;
        EXPECT_EQ(mp20.enviados.size(), c.consultas) << c.resposta;
        for (const QString& e : mp20.enviados) EXPECT_EQ(e, "<ESC>|19|<ESC>");
    }
    // The phrase alone is no error, and the last reply analysed still holds it.
    QFile ultimo(caminho(frmMain().PastaPrograma, "BEMATECH_ULTIMORETORNO.TXT"));
    mp20.respostas = {{0, "CGC/IE NAO PROGRAMADOS"}};
    ASSERT_TRUE(ImpFiscal_AnalisaRetorno("CGC/IE NAO PROGRAMADOS"));
    ASSERT_TRUE(ultimo.open(QIODevice::ReadOnly));
    EXPECT_EQ(ultimo.readAll(), "CGC/IE NAO PROGRAMADOS\r\n");
    modelo(11);
    EXPECT_TRUE(ImpFiscal_AnalisaRetorno("ERRO"));
}

TEST_F(Camada, TheStatusQueryTriesThreeTimes) {
    MP20Falsa mp20;
    modelo(1);
    const struct {
        int resposta;
        uint16_t codigo;
    } casos[] = {{1, 11}, {-2, 12}, {-3, 13}, {5, 0}};
    for (const auto& c : casos) {
        mp20.enviados.clear();
        mp20.respostas = {{c.resposta, ""}, {c.resposta, ""}, {c.resposta, ""}};
        QString texto;
        EXPECT_EQ(ImpFiscal_ReabreEStatus(1, texto), c.codigo);
        EXPECT_EQ(texto, QStringLiteral("ERRO \"%1\" DE COMUNICAÇÃO COM O ECF!").arg(c.resposta));
        EXPECT_EQ(mp20.enviados.size(), 3);
    }
    mp20.respostas = {{0, "pouco papel"}};
    QString texto;
    EXPECT_EQ(ImpFiscal_ReabreEStatus(1, texto), 0);
    EXPECT_EQ(texto, "POUCO PAPEL");
    ImpFiscal_FechaPorta();
    mp20.abre = false;
    EXPECT_EQ(ImpFiscal_ReabreEStatus(1, texto), ResultadoECF::PortaNaoAberta);
    EXPECT_EQ(texto, QStringLiteral("ERRO DE COMUNIÇÃO FÍSICA COM O ECF AO ABRIR PORTA DE COMUNICAÇÃO"));
}

TEST_F(Camada, TheLibraryAnswersBecomeTheLayerCodes) {
    MP20Falsa mp20;
    modelo(1);
    const struct {
        int resposta;
        uint16_t codigo;
    } casos[] = {{-3, 13}, {-2, 12}, {1, 11}};
    for (const auto& c : casos) {
        mp20.respostas = {{c.resposta, ""}};
        EXPECT_EQ(ImpFiscal_LeituraX(1, r_), c.codigo);
    }
    // The refused payment form goes again as cash; cash refused is not sent again.
    mp20.enviados.clear();
    mp20.respostas = {{-2, ""}, {0, ""}, {0, ""}};
    EXPECT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "VALE", "10,00", r_), 0);
    EXPECT_EQ(mp20.enviados.mid(0, 2), (QStringList{"<ESC>|33|VALE|00000000001000|<ESC>",
                                                     "<ESC>|33|DINHEIRO|00000000001000|<ESC>"}));
    mp20.enviados.clear();
    mp20.respostas = {{-2, ""}};
    EXPECT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "DINHEIRO", "10,00", r_), 12);
    EXPECT_EQ(mp20.enviados.size(), 1);
    // A communication error may have registered the payment: it is not sent again as cash.
    mp20.enviados.clear();
    mp20.respostas = {{1, ""}};
    EXPECT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "VALE", "10,00", r_), 11);
    EXPECT_EQ(mp20.enviados.size(), 1);
}

TEST_F(Camada, TheModel1ItemFieldsAreCheckedBeforeAnythingIsSent) {
    MP20Falsa mp20;
    modelo(1);
    const struct {
        const char* codigo;
        const char* quantidade;
        const char* preco;
        const char* desconto;
        bool unidadeAceita;
        uint16_t resultado;
    } casos[] = {{"78910A0", "1", "1,00", "0", true, 1},
                 {"123", "12345", "1,00", "0", true, 3},
                 {"123", "1", "0,00", "0", true, 4},
                 {"123", "1", "1234567,00", "0", true, 4},
                 {"123", "1", "1,00", "0", false, 7},
                 {"123", "1", "1,00", "1234567,00", true, 5},
                 {"12345678901234", "1", "1,00", "0", true, 0}};
    for (const auto& c : casos) {
        mp20.enviados.clear();
        // The unit goes first; the printer refusing it stops the item.
        mp20.respostas = {{c.unidadeAceita ? 0 : 1, ""}};
        EXPECT_EQ(ImpFiscal_VendeItem(1, c.codigo, "DESCRICAO MAIS LONGA QUE VINTE E UM", "01", c.quantidade, c.preco,
                                      "UN", c.desconto, "0,00", 0, r_),
                  c.resultado)
            << c.codigo << " " << c.quantidade << " " << c.preco << " " << c.desconto;
        EXPECT_EQ(mp20.enviados.filter("|09|").size(), c.resultado == 0 ? 1 : 0);
    }
    EXPECT_EQ(mp20.enviados.filter("|09|").first(),
              "<ESC>|09|12345678901234|DESCRICAO MAIS LONGA |01|0001|00000100|00000000|<ESC>");
    EXPECT_EQ(ImpFiscal_CancelaItemGenerico(1, 10000, r_), 1);
    EXPECT_FALSE(ImpFiscal_AcrescimoDescontoItem(1, Valor::deInteiro(1)));
}

TEST_F(Camada, TheFirstReportLineIsResentTenTimesThenTheReportEnds) {
    MP20Falsa mp20;
    modelo(1);
    QList<int> pausas;
    instalePausaECF([&](int ms) { pausas << ms; });
    // Closing a leftover voucher and its status query, opening the report, then the line.
    mp20.respostas = {{0, ""}, {0, ""}, {0, ""}};
    for (int i = 0; i < 11; ++i) mp20.respostas.push_back({5, ""});
    EXPECT_EQ(ImprimaRelatorioGerencial(1, {"LINHA"}, 1, r_), ResultadoECF::ErroComunicacao);
    EXPECT_EQ(mp20.enviados.filter("LINHA").size(), 11);
    EXPECT_EQ(pausas.count(2000), 10);
}

TEST_F(Camada, OpeningACouponForTheSalesScreen) {
    MP20Falsa mp20;
    modelo(1);
    mp20.respostas = {{0, "COMANDO NAO EXECUTADO"}};
    EspereAviso(operador_, "ECF", "(ECF) COMANDO NAO EXECUTADO");
    EXPECT_EQ(ImpFiscal_AbreCupomMostraErro({}), -10);
    mp20.respostas = {{0, ""}, {0, ""}};
    EXPECT_EQ(ImpFiscal_AbreCupomMostraErro({}), 1);
    modelo(100);
    EXPECT_EQ(ImpFiscal_AbreCupomMostraErro({}), 1);
}

TEST_F(Camada, Model1CouponNumberIsSixDigitsOrNoAnswer) {
    MP20Falsa mp20;
    modelo(1);
    QString coo;
    mp20.dados = "004325";
    EXPECT_EQ(ImpFiscal_NumeroCupom(1, coo), 0);
    EXPECT_EQ(coo, "004325");
    // The grand total's digits, a cut answer, a garbled one, none: never a coupon number.
    for (const char* resposta : {"000000000001234567", "4325", "00432", "0O4325", ""}) {
        mp20.dados = resposta;
        coo = QStringLiteral("x");
        EXPECT_EQ(ImpFiscal_NumeroCupom(1, coo), ResultadoECF::ErroComunicacao) << resposta;
        EXPECT_TRUE(coo.isEmpty()) << resposta;
    }
}

TEST_F(Camada, Model1DatesAndFlagsFromItsVariables) {
    MP20Falsa mp20;
    modelo(1);
    QString data;
    mp20.dados = "000000";
    EXPECT_EQ(ImpFiscal_DataMovimento(1, data), ResultadoECF::DataNaoInformada);
    EXPECT_TRUE(data.isEmpty()) << "a closed day has no movement date";
    // An answer cut, garbled or of no valid date is a failed reading, never a date nor "none".
    for (const char* resposta : {"1403", "14O325", "320325", "", "      ", "1403251"}) {
        mp20.dados = resposta;
        data = QStringLiteral("x");
        EXPECT_EQ(ImpFiscal_DataMovimento(1, data), ResultadoECF::ErroComunicacao) << resposta;
        EXPECT_TRUE(data.isEmpty()) << resposta;
    }
    mp20.dados = "140325";
    EXPECT_EQ(ImpFiscal_DataMovimento(1, data), 0);
    EXPECT_EQ(data, "14/03/2025");
    EXPECT_TRUE(QFile::exists(caminho(frmMain().PastaPrograma, "MP20FI.RET"))) << "a variable's reply stays";
    mp20.dados = "060524093000";
    EXPECT_EQ(ImpFiscal_DataHoraReducao(1, data), 0);
    EXPECT_EQ(data, "06/05/2024");
    mp20.dados = "000000000000012345";
    Valor gt;
    EXPECT_EQ(ImpFiscal_LeGrandeTotal(1, gt), 0);
    EXPECT_EQ(gt, TextoToValor("123,45"));
    // The grand total fills its 18 digits: a coupon number, a cut or garbled answer, none at all is
    // another answer, never a total.
    for (const char* resposta : {"004325", "00000000000001234", "0000000000000123O5", ""}) {
        mp20.dados = resposta;
        gt = TextoToValor("1,00");
        EXPECT_EQ(ImpFiscal_LeGrandeTotal(1, gt), ResultadoECF::ErroComunicacao) << resposta;
        EXPECT_TRUE(gt.zero()) << resposta;
    }
    // Fiscal flags: bit 0 a document, bit 5 a fiscal coupon that may be cancelled.
    const struct {
        char flags;
        bool documento, cupom;
    } casos[] = {{char(1 + 32), true, true}, {char(1), true, false}, {char(0), false, false}};
    for (const auto& c : casos) {
        mp20.dados = QByteArray(1, c.flags);
        bool documento = false, cupom = false;
        EXPECT_EQ(ImpFiscal_DocumentoAberto(1, documento), 0);
        EXPECT_EQ(ImpFiscal_CupomFiscalAberto(1, cupom), 0);
        EXPECT_EQ(documento, c.documento) << int(c.flags);
        EXPECT_EQ(cupom, c.cupom) << int(c.flags);
    }
    mp20.dados = QByteArray(1, char(8));
    bool pendente = false;
    EXPECT_EQ(ImpFiscal_ReducaoZPendente(1, pendente), 0);
    EXPECT_TRUE(pendente);
    // The last reduction, field by field from its 616 characters.
    mp20.dados = "01" + QByteArray("000000000000123456") + QByteArray(14 * 2 + 64 + 266 + 14 * 2 + 126 + 36, '0') +
                 "000123" + "000007" + "03" + "060524" + QByteArray(28, '0');
    DadosUltimaReducaoECF d;
    EXPECT_EQ(ImpFiscal_DadosUltimaReducao(1, d), 0);
    EXPECT_TRUE(d.Modo);
    EXPECT_EQ(d.GrandeTotal, TextoToValor("1234,56"));
    EXPECT_EQ(d.COO, 123);
    EXPECT_EQ(d.GNF, 7);
    EXPECT_EQ(d.NumeroAliquotas, 3);
    EXPECT_EQ(d.DataMovimento, "06/05/2024");
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaPrograma, "MP20FI.RET"))) << "deleted after reading";
}

// --- BemaFI32 results and status bytes ------------------------------------------------------------

TEST_F(Camada, TheBemaFI32ResultsAndTheirMessages) {
    BemaFI32Falsa bema(PastaECFSimulado());
    modelo(11);
    const struct {
        int resultado;
        std::vector<std::tuple<int, int, int>> status;
        uint16_t codigo;
        const char* titulo;
        const char* mensagem;
    } casos[] = {
        {1, {}, 0, nullptr, nullptr},
        {1, {{6, 64, 0}}, 0, nullptr, nullptr},
        {0, {}, 11, "BEMATECH", "(Bematech) Erro de Comunicação!"},
        {-5, {}, 65531, "BEMATECH", "(Bematech) Erro ao Abrir a Porta de Comunicação"},
        {-24, {}, 65512, "BEMATECH", "(Bematech) Forma de pagamento não programada."},
        {-27, {{6, 0, 0}, {6, 0, 0}}, 65509, nullptr, nullptr},
        {-10, {{6, 0, 0}}, 65526, nullptr, nullptr},
        {1, {{21, 0, 0}, {6, 0, 0}}, 0, nullptr, nullptr},
        {1, {{21, 0, 0}, {21, 0, 0}}, 12, "(BEMATECH MP2000 TH) ", "A Impressora FISCAL retornou \"NAK\". Comando NÃO EXECUTADO!"},
        {1, {{6, 2 + 32, 8}}, 12, "(BEMATECH MP2000 TH) ", "ERRO NO RELÓGIO DO ECF!\rCUPOM FISCAL ABERTO!\rALÍQUOTAS LOTADAS!\r"},
        {1, {{15, 255, 255}}, 0, nullptr, nullptr},
    };
    for (const auto& c : casos) {
        bema.resultado = c.resultado;
        bema.status.assign(c.status.begin(), c.status.end());
        if (c.titulo) EspereAviso(operador_, QString::fromUtf8(c.titulo), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(ImpFiscal_LeituraX(1, r_), c.codigo) << c.resultado;
        EXPECT_EQ(r_, c.titulo && QString(c.titulo) == "BEMATECH" ? QString::fromUtf8(c.mensagem) : QString());
    }
    // -27 with a status bit: the status is shown twice and the result is 12.
    bema.resultado = -27;
    bema.status = {{6, 128, 0}, {6, 128, 0}};
    const QString fim = QStringLiteral("** FIM DE BOBINA ** FAÇA A SUBSTITUIÇÃO IMEDIATAMENTE!\r");
    EspereAviso(operador_, "(BEMATECH MP2000 TH) ", fim);
    EspereAviso(operador_, "(BEMATECH MP2000 TH) ", fim);
    EXPECT_EQ(ImpFiscal_LeituraX(1, r_), 12);
    // The MP-25 title; the silent analysis stops at "command not executed".
    frmMain().ECF_BematechMP25 = true;
    EXPECT_EQ(Analisa_RetornoImpressoraSemMensagem(), 1);
    EXPECT_EQ(Analisa_iRetornoSemMensagem(0, r_), 11);
    EXPECT_EQ(r_, QStringLiteral("(Bematech) Erro de Comunicação!"));
}

TEST_F(Camada, AMissingBemaFI32LibraryIsAnException) {
    modelo(11);
    definaBemaFI32Ausente(true);
    EXPECT_FALSE(OpenCom(1));
    frmMain().PortaECFAberta = true;
    EXPECT_EQ(ImpFiscal_LeituraX(1, r_), ResultadoECF::ExcecaoBiblioteca);
    EXPECT_EQ(Analisa_RetornoImpressora(), ResultadoECF::ExcecaoBiblioteca);
    Valor gt = Valor::deInteiro(1);
    EXPECT_EQ(ImpFiscal_LeGrandeTotal(1, gt), ResultadoECF::ExcecaoBiblioteca);
    EXPECT_EQ(gt, Valor());
    EXPECT_EQ(ReturnNumeroDoCaixa(1), 0);
    definaBemaFI32Ausente(false);
}

}  // namespace
