// The fiscal-memory readings and the MF/MFD files on both simulated printers: the commands as
// they reach the printer, the files where the library leaves them, signed and offered, and the
// faults.
#include "printers/ecf_teste.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "printers/assinatura_ead.h"
#include "printers/configuracao_ecf.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

struct Oferta {
    QString nome;
    QStringList linhas;
};

class MemoriaFiscal : public EcfTeste {
protected:
    explicit MemoriaFiscal(uint16_t modelo) : EcfTeste(modelo) {
        instaleAssinaturaArquivoEAD([this](const QString& arquivo) {
            if (!assinar_) return false;
            QStringList l;
            CarregueArquivoTexto(arquivo, l);
            l << QStringLiteral("EADPROGRAMA");
            return SaveFileFromStringList(arquivo, l);
        });
        instaleOfertaArquivoGerado([this](const QString& arquivo, const QString& nome) {
            QStringList l;
            CarregueArquivoTexto(arquivo, l);
            ofertas_ << Oferta{nome, l};
            return true;
        });
        QDir().mkpath(frmMain().PastaTemp);
        sistema_ = comBarra(caminho(estacao_.pasta(), "SISTEMA"));
        QDir().mkpath(sistema_);
        definaPastaSistemaECF(sistema_);
        saida_ = comBarra(caminho(estacao_.pasta(), "BEMA"));
        QDir().mkpath(saida_);
        iniBemaFI32(frmMain().PastaPrograma, saida_);
        // One day closed, so that the fiscal memory holds a reduction of today (through the
        // printer itself: the serial program keeps its state while it runs).
        EXPECT_EQ(ImpFiscal_ReducaoZ(1, retorno_), 0);
        jornalNovo();
        documentosAntes_ = documentosNaoFiscais().size();
    }
    MemoriaFiscal() : MemoriaFiscal(GetParam()) {}
    ~MemoriaFiscal() override {
        instaleAssinaturaArquivoEAD(nullptr);
        instaleOfertaArquivoGerado(nullptr);
        definaPastaSistemaECF(QStringLiteral("/etc/pdv/"));
    }
    static void iniBemaFI32(const QString& pasta, const QString& saida) {
        SaveFileFromStringList(caminho(pasta, "BEMAFI32.INI"), {"[Sistema]", "Path=" + saida});
    }
    QString hoje() const { return relogio_.agora().toString("dd/MM/yyyy"); }
    QStringList comandosNovos() {
        QStringList r;
        for (const QString& l : jornalNovo())
            if (l.startsWith("CMD ")) r << l.mid(4);
        return r;
    }

    // The documents the reduction of the set-up recorded.
    qsizetype documentosAntes_ = 0;
    QList<int> documentos() const { return documentosNaoFiscais().mid(documentosAntes_); }
    QList<Oferta> ofertas_;
    bool assinar_ = true;
    QString sistema_, saida_;
};

class MemoriaFiscalMFD : public MemoriaFiscal {
protected:
    MemoriaFiscalMFD() : MemoriaFiscal(11) {}
};

}  // namespace

TEST_P(MemoriaFiscal, TheCommandOfEachReadingAsThePrinterGetsIt) {
    struct Caso {
        const char* nome;
        std::function<uint16_t(QString&, QStringList&)> leitura;
        QString mp20, mfd;
    };
    const QString esc = "<ESC>";
    const QList<Caso> casos{
        {"printed, by date",
         [](QString& r, QStringList&) { return ImpFiscal_LeituraMemoriaFiscalData(1, "01/02/2024", "29/02/2024", 'c', r); },
         esc + "|08|010224|290224|I|" + esc, "LeituraMemoriaFiscalDataMFD 01/02/24|29/02/24|c"},
        {"to the line, by date",
         [](QString& r, QStringList& l) {
             return ImpFiscal_LeituraMemoriaFiscalSerialData(1, "01/02/2024", "29/02/2024", 's', r, l);
         },
         esc + "|08|010224|290224|R|" + esc, "LeituraMemoriaFiscalSerialDataMFD 01/02/24|29/02/24|s"},
        {"printed, by reduction",
         [](QString& r, QStringList&) { return ImpFiscal_LeituraMemoriaFiscalReducao(1, "5", "12", 'c', r); },
         esc + "|08|000005|000012|I|" + esc, "LeituraMemoriaFiscalReducaoMFD 0005|0012|c"},
        {"to the line, by reduction",
         [](QString& r, QStringList& l) { return ImpFiscal_LeituraMemoriaFiscalSerialReducao(1, "5", "12", 'c', r, l); },
         esc + "|08|000005|000012|R|" + esc, "LeituraMemoriaFiscalSerialReducaoMFD 0005|0012|c"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList linhas;
        EXPECT_EQ(c.leitura(retorno_, linhas), 0);
        EXPECT_TRUE(comandosNovos().contains(serial() ? c.mp20 : c.mfd));
    }
    // Only the readings printed on paper are non-fiscal documents; by reduction, on model 11 alone.
    EXPECT_EQ(documentos(), (serial() ? QList<int>{2} : QList<int>{2, 2}));
}

TEST_P(MemoriaFiscal, TheReadingOfTodayHoldsTheReductionOnPaperAndInTheFile) {
    ASSERT_EQ(ImpFiscal_LeituraMemoriaFiscalData(1, hoje(), hoje(), 'c', retorno_), 0);
    EXPECT_TRUE(impresso().contains(CentralizeTexto("LEITURA DA MEMORIA FISCAL", 48)));
    EXPECT_TRUE(impresso().filter(QRegularExpression("^CRZ:0001 COO:000001 MOV:" + QRegularExpression::escape(hoje()))).size() == 1);
    QStringList linhas;
    ASSERT_EQ(ImpFiscal_LeituraMemoriaFiscalSerialReducao(1, "1", "1", 'c', retorno_, linhas), 0);
    if (serial()) {
        EXPECT_TRUE(linhas.contains("REDUCOES NO PERIODO: 1")) << linhas.join('\n').toStdString();
        EXPECT_TRUE(ofertas_.isEmpty());
    } else {
        // Model 11 leaves it in the library's folder, signed, and offers it.
        EXPECT_TRUE(linhas.isEmpty());
        ASSERT_EQ(ofertas_.size(), 1);
        EXPECT_EQ(ofertas_[0].nome, "LEITURAMFISCAL_REDUCAO");
        EXPECT_TRUE(ofertas_[0].linhas.contains("REDUCOES NO PERIODO: 1"));
        EXPECT_EQ(ofertas_[0].linhas.last(), "EADPROGRAMA");
        EXPECT_TRUE(QFile::exists(saida_ + "Retorno.txt"));
    }
}

TEST_P(MemoriaFiscal, APrinterThatRefusesGivesItsCodeAndNoDocument) {
    // A range that ends before it starts is refused by the printer itself.
    if (!serial()) {
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ",
                    QStringLiteral("TIPO DE PARÂMETRO INVÁLIDO!\rCOMANDO NÃO EXECUTADO!\rVerifique se o ECF está ligado "
                                   "e on-line e tente novamente!\r"));
    }
    const uint16_t r = ImpFiscal_LeituraMemoriaFiscalReducao(1, "12", "5", 'c', retorno_);
    EXPECT_NE(r, 0);
    falhas({.erro = true});
    if (!serial()) {
        const QString naoExecutado =
            QStringLiteral("COMANDO NÃO EXECUTADO!\rVerifique se o ECF está ligado e on-line e tente novamente!\r");
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ", naoExecutado);
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ", naoExecutado);
    }
    EXPECT_EQ(ImpFiscal_LeituraMemoriaFiscalData(1, hoje(), hoje(), 'c', retorno_),
              serial() ? ResultadoECF::ErroComunicacao : ResultadoECF::ParametroInvalido);
    EXPECT_TRUE(documentos().isEmpty());
    EXPECT_FALSE(impresso().contains(CentralizeTexto("LEITURA DA MEMORIA FISCAL", 48)));
}

INSTANTIATE_TEST_SUITE_P(Modelos, MemoriaFiscal, ::testing::Values(uint16_t(1), uint16_t(11)),
                         [](const auto& i) { return "Modelo" + std::to_string(i.param); });

TEST_F(MemoriaFiscalMFD, TheLibraryRaisingGivesTwentyAndNothingIsOffered) {
    falhas({.excecao = true});
    QStringList linhas;
    EXPECT_EQ(ImpFiscal_LeituraMemoriaFiscalSerialData(1, hoje(), hoje(), 'c', retorno_, linhas),
              ResultadoECF::ExcecaoBiblioteca);
    // The port is open since the set-up's reduction was recorded (its counter read): the download raises.
    ASSERT_TRUE(frmMain().PortaECFAberta);
    EXPECT_EQ(ImpFiscal_EspelhoMFD(1, hoje(), hoje(), 1, retorno_), ResultadoECF::ExcecaoBiblioteca);
    // On a port not opened yet the mirror opens it first, which the raising library does not let open.
    frmMain().PortaECFAberta = false;
    EXPECT_EQ(ImpFiscal_EspelhoMFD(1, hoje(), hoje(), 1, retorno_), ResultadoECF::PortaNaoAberta);
    EXPECT_TRUE(ofertas_.isEmpty());
}

TEST_F(MemoriaFiscalMFD, TheMirrorAndTheBinaryFilesAreDownloadedSignedAndOffered) {
    ASSERT_EQ(ImpFiscal_EspelhoMFD(1, hoje(), hoje(), 1, retorno_), 0);
    EXPECT_TRUE(comandosNovos().contains("DownloadMFD DOWNLOAD.MFD|1|" + hoje().remove('/').remove(4, 2) + '|' +
                                         hoje().remove('/').remove(4, 2) + "|1"));
    ASSERT_EQ(ImpFiscal_ArquivoBinarioMFD(1, "1", "999", 2, retorno_), 0);
    EXPECT_TRUE(comandosNovos().contains("DownloadMFD ArquivoBinarioMFD.mfd|2|000001|000999|01"));
    ASSERT_EQ(ImpFiscal_ArquivoBinarioMF(1, hoje(), hoje(), retorno_), 0);
    ASSERT_EQ(ofertas_.size(), 3);
    EXPECT_EQ(ofertas_[0].nome, "ESPELHOMFD");
    EXPECT_FALSE(ofertas_[0].linhas.filter("REDUCAO Z").isEmpty()) << ofertas_[0].linhas.join('\n').toStdString();
    EXPECT_EQ(ofertas_[1].nome, QStringLiteral("Arquivo Binário da MFD"));
    EXPECT_EQ(ofertas_[2].nome, QStringLiteral("Arquivo Binário da MF"));
    EXPECT_EQ(ofertas_[2].linhas.value(1).section('|', 0, 0), "0001");
    // The extracted texts are in the program folder, signed.
    const QStringList texto = ArquivoToLista(caminho(frmMain().PastaPrograma, "ArquivoBinarioMF.txt"));
    EXPECT_EQ(texto.value(texto.size() - 1), "EADPROGRAMA");
    EXPECT_TRUE(documentos().isEmpty());
}

TEST_F(MemoriaFiscalMFD, AnUnsignedFileIsNotOfferedButTheBinaryIsAfterTheNotice) {
    assinar_ = false;
    ASSERT_EQ(ImpFiscal_EspelhoMFD(1, hoje(), hoje(), 1, retorno_), 0);
    EXPECT_TRUE(ofertas_.isEmpty());
    EspereAviso(operador_, "ECF", QStringLiteral("Erro ao extrair informações do arquivo binário da MF."));
    ASSERT_EQ(ImpFiscal_ArquivoBinarioMF(1, hoje(), hoje(), retorno_), 0);
    ASSERT_EQ(ofertas_.size(), 1);
    EXPECT_EQ(ofertas_[0].nome, QStringLiteral("Arquivo Binário da MF"));
}

TEST_F(MemoriaFiscalMFD, TheAto1704FileTakesTheProgramsSignatureInPlaceOfTheLibrarys) {
    ASSERT_EQ(ImpFiscal_ArquivoMFAto1704(1, hoje(), hoje(), retorno_), 0);
    const QString nome = estado().NumeroSerie + '_' + QString(hoje()).remove('/') + '_' + QString(hoje()).remove('/') + ".TXT";
    ASSERT_TRUE(QFile::exists(saida_ + nome));
    ASSERT_EQ(ofertas_.size(), 1);
    EXPECT_EQ(ofertas_[0].nome, QStringLiteral("Arquivo Eletrônico da MF AC1704"));
    EXPECT_EQ(ofertas_[0].linhas.filter(QRegularExpression("^EAD")), QStringList{"EADPROGRAMA"});
    EXPECT_EQ(ofertas_[0].linhas.filter(QRegularExpression("^E12")).size(), 1);
    // The key pair is a setting of the printer's section; the program's own pair without it.
    const QString padrao = ChavePublicaAto1704();
    EXPECT_EQ(padrao.size(), 256);
    const QString publica = QString(256, 'A'), privada = QString(256, 'B');
    estacao_.escreva("CONFIG.INI", ("[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n"
                                    "ChavePublicaAto1704=" + publica + "\r\nChavePrivadaAto1704=" + privada + "\r\n")
                                       .toLatin1());
    EXPECT_EQ(ChavePublicaAto1704(), publica);
    EXPECT_EQ(ChavePrivadaAto1704(), privada);
    estacao_.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nChavePublicaAto1704=CURTA\r\n");
    EXPECT_EQ(ChavePublicaAto1704(), padrao);
}

TEST_F(MemoriaFiscalMFD, TheLibraryFolderComesFromTheSettingsFileWhereverItIs) {
    QFile::remove(caminho(frmMain().PastaPrograma, "BEMAFI32.INI"));
    // Nowhere: the notice, nothing asked of the printer, nothing made.
    EspereAviso(operador_, "BEMATECH", QStringLiteral("(BEMATECH) Arquivo BEMAFI32.INI não encontrado!"));
    QStringList linhas;
    EXPECT_EQ(ImpFiscal_LeituraMemoriaFiscalSerialData(1, hoje(), hoje(), 'c', retorno_, linhas), 0);
    EXPECT_TRUE(comandosNovos().isEmpty());
    // Only in the system folder: its Path is the folder the library writes to.
    const QString outra = comBarra(caminho(estacao_.pasta(), "OUTRA"));
    QDir().mkpath(outra);
    iniBemaFI32(sistema_, outra);
    EXPECT_EQ(ImpFiscal_LeituraMemoriaFiscalSerialData(1, hoje(), hoje(), 'c', retorno_, linhas), 0);
    EXPECT_TRUE(QFile::exists(outra + "Retorno.txt"));
    // Without the key Path, the data folder.
    SaveFileFromStringList(caminho(sistema_, "BEMAFI32.INI"), {"[Sistema]"});
    EXPECT_EQ(ImpFiscal_LeituraMemoriaFiscalSerialData(1, hoje(), hoje(), 'c', retorno_, linhas), 0);
    EXPECT_TRUE(QFile::exists(caminho(frmMain().PastaDados, "Retorno.txt")));
    EXPECT_EQ(ofertas_.size(), 2);
}

TEST_F(MemoriaFiscalMFD, AModelWithoutTheFilesSaysSo) {
    frmMain().ModeloECF = 2;
    EspereAviso(operador_, "ECF", QStringLiteral("Função não suportada pelo modelo de ECF utilizado."));
    EXPECT_EQ(ImpFiscal_EspelhoMFD(1, hoje(), hoje(), 1, retorno_), 0);
    frmMain().ModeloECF = 0;
    // Without a printer branch nothing was printed: the reading answers 0 but is not recorded.
    EXPECT_EQ(ImpFiscal_LeituraMemoriaFiscalData(1, hoje(), hoje(), 'c', retorno_), 0);
    EXPECT_TRUE(documentos().isEmpty());
}

TEST_F(MemoriaFiscalMFD, TheElginSettingsCheck) {
    const QString aspas("\"");
    const QString chaveErrada = QStringLiteral("ATENÇÃO\r\rChave de configuração ") + aspas + "CorrigeRelogioZ" + aspas +
                                " do arquivo " + aspas + "ELGIN.INI" + aspas +
                                QStringLiteral(" incorreta! O valor deve ser igual a 0 (ZERO).");
    struct Caso {
        const char* nome;
        int16_t modelo;
        QStringList ini;  // empty: no file
        bool esperado;
        QString aviso;
    };
    const QList<Caso> casos{
        {"another model", 11, {"[Sistema]", "CorrigeRelogioZ=0"}, false, {}},
        {"key at zero", 27, {"[Sistema]", "CorrigeRelogioZ=0"}, true, {}},
        {"key at one", 27, {"[Sistema]", "CorrigeRelogioZ=1"}, false, chaveErrada},
        {"key missing", 27, {"[Sistema]", "Outra=0"}, false, chaveErrada},
        {"file missing", 27, {}, false,
         QStringLiteral("ATENÇÃO\r\rArquivo de configurações ") + aspas + "ELGIN.INI" + aspas + QStringLiteral(" NÃO encontrado em ") +
             aspas + comBarra(frmMain().PastaPrograma) + aspas + ". Instale o pacote de DLLs e configure este arquivo!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        frmMain().ModeloECF = c.modelo;
        const QString arquivo = caminho(frmMain().PastaPrograma, "ELGIN.INI");
        QFile::remove(arquivo);
        if (!c.ini.isEmpty()) SaveFileFromStringList(arquivo, c.ini);
        if (!c.aviso.isEmpty()) EspereAviso(operador_, "ELGIN", c.aviso);
        EXPECT_EQ(ImpFiscal_VerificaElginIni(), c.esperado);
    }
}

// The program's own EAD record: the MD5 of the file's bytes signed with the application's key,
// checked here with the public modulus alone.
TEST_F(MemoriaFiscalMFD, TheProgramsSignatureChecksWithThePublicKeyAlone) {
    instaleAssinaturaArquivoEAD(nullptr);
    const auto pedidos = operador_.pedidos().size();
    const QString publica = ChavePublicaAto1704();
    const QString arquivo = caminho(estacao_.pasta(), "LEGAL.TXT");
    const auto escreva = [&](const QByteArray& b) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };
    const auto leia = [&] {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct { const char* caso; QByteArray conteudo; int assinaturas; QByteArray inicio; } casos[] = {
        {"lines ending in CR LF", "E01ABC\r\nE02DEF\r\n", 1, "E01ABC\r\nE02DEF\r\nEAD"},
        {"no line break at the end", "E01ABC", 1, "E01ABC\r\nEAD"},
        {"signed twice", "E01ABC\r\n", 2, "E01ABC\r\nEAD"},
        {"signed three times, no line break at the end", "E01ABC", 3, "E01ABC\r\nEAD"},
        {"accented text", "E01S\xc3O PAULO\r\n", 1, "E01S\xc3O PAULO\r\nEAD"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        escreva(c.conteudo);
        for (int i = 0; i < c.assinaturas; ++i) ASSERT_TRUE(AssineArquivoEAD(arquivo));
        const QByteArray assinado = leia();
        // Written and signed in one step, never read back: the same bytes.
        const QString deUmaVez = caminho(estacao_.pasta(), "LEGAL_UMA_VEZ.TXT");
        QByteArray bytes = c.conteudo;
        for (int i = 0; i < c.assinaturas; ++i) {
            ASSERT_EQ(GraveArquivoAssinadoEAD(deUmaVez, bytes), FalhaArquivoAssinado::Nenhuma);
            QFile f(deUmaVez);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        EXPECT_EQ(bytes, assinado);
        EXPECT_TRUE(assinado.startsWith(c.inicio));
        // Signing a signed file replaces its record.
        EXPECT_EQ(assinado.count("\r\nEAD"), 1);
        EXPECT_TRUE(assinado.endsWith("\r\n"));
        EXPECT_EQ(assinado.size() - assinado.lastIndexOf("EAD"), 3 + 256 + 2);
        EXPECT_TRUE(VerifiqueArquivoEAD(arquivo, publica));
        // One byte changed anywhere before the record: the record no longer checks.
        QByteArray alterado = assinado;
        alterado[1] = alterado[1] == '0' ? '9' : '0';
        escreva(alterado);
        EXPECT_FALSE(VerifiqueArquivoEAD(arquivo, publica));
        // Another key's modulus does not check it either.
        escreva(assinado);
        EXPECT_FALSE(VerifiqueArquivoEAD(arquivo, QString(publica).replace(0, 1, publica[0] == 'B' ? "C" : "B")));
    }
    EXPECT_EQ(operador_.pedidos().size(), pedidos);

    // A missing file: false and nothing said. A key file left behind by another signer goes, and
    // a pre-processing library that does not load is passed over.
    EXPECT_FALSE(AssineArquivoEAD(caminho(estacao_.pasta(), "NENHUM.TXT")));
    escreva("E01ABC\r\n");
    QDir().mkpath(frmMain().PastaTemp);
    SaveFileFromStringList(caminho(frmMain().PastaTemp, "mykey.pem"), {"-----BEGIN RSA PRIVATE KEY-----"});
    SaveFileFromStringList(caminho(frmMain().PastaPrograma, "CHKEAD.BIN"), {"not a library"});
    EXPECT_TRUE(AssineArquivoEAD(arquivo));
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaTemp, "mykey.pem")));
    EXPECT_TRUE(VerifiqueArquivoEAD(arquivo, publica));
    EXPECT_EQ(operador_.pedidos().size(), pedidos);

    // A private exponent that is not the modulus's partner signs nothing: the notice, the file
    // as it was.
    escreva("E01ABC\r\n");
    estacao_.escreva("CONFIG.INI", ("[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n"
                                    "ChavePrivadaAto1704=" + QString(256, 'B') + "\r\n").toLatin1());
    operador_.responda(mrOk);
    EXPECT_FALSE(AssineArquivoEAD(arquivo));
    ASSERT_EQ(operador_.pedidos().size(), pedidos + 1);
    EXPECT_EQ(operador_.pedidos().last().texto, QStringLiteral("Falha ao manusear chave privada!"));
    EXPECT_EQ(leia(), QByteArray("E01ABC\r\n"));
    // Written and signed in one step: the signature's failure is told apart from the disk's.
    QFile::remove(caminho(frmMain().PastaPrograma, "CHKEAD.BIN"));
    operador_.responda(mrOk);
    EXPECT_EQ(GraveArquivoAssinadoEAD(arquivo, "E02XYZ\r\n"), FalhaArquivoAssinado::Assinatura);
    EXPECT_EQ(leia(), QByteArray("E01ABC\r\n"));
    EXPECT_EQ(operador_.pedidos().size(), pedidos + 2);
}

// A legal file of lines written with its record in one write: the bytes the lines saved and then
// signed would give, with the pre-processing library present too; unsigned, the lines alone; a
// disk that refuses the write told apart from a key that cannot sign, which leaves no file.
TEST_F(MemoriaFiscalMFD, LinesWrittenWithTheirRecordInOneWriteAreTheFileSavedAndThenSigned) {
    instaleAssinaturaArquivoEAD(nullptr);
    const auto pedidos = operador_.pedidos().size();
    const auto leia = [](const QString& a) {
        QFile f(a);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QStringList linhas{"E01ABC", QString::fromUtf8("E02SÃO PAULO"), "", "E03XYZ"};
    const QString antes = caminho(estacao_.pasta(), "ANTES.TXT"), arquivo = caminho(estacao_.pasta(), "LINHAS.TXT");
    ASSERT_TRUE(SaveFileFromStringList(antes, linhas));
    ASSERT_TRUE(AssineArquivoEAD(antes));
    const QByteArray esperado = leia(antes);
    ASSERT_TRUE(esperado.startsWith(LinhasEmBytes(linhas) + "EAD"));
    EXPECT_EQ(GraveLinhasAssinadasEAD(arquivo, linhas), FalhaArquivoAssinado::Nenhuma);
    EXPECT_EQ(leia(arquivo), esperado);
    EXPECT_TRUE(VerifiqueArquivoEAD(arquivo, ChavePublicaAto1704()));
    EXPECT_EQ(GraveLinhasAssinadasEAD(arquivo, linhas, false), FalhaArquivoAssinado::Nenhuma);
    EXPECT_EQ(leia(arquivo), LinhasEmBytes(linhas));
    // The pre-processing library (here one that does not load): written, then signed, the same bytes.
    SaveFileFromStringList(caminho(frmMain().PastaPrograma, "CHKEAD.BIN"), {"not a library"});
    EXPECT_EQ(GraveLinhasAssinadasEAD(arquivo, linhas), FalhaArquivoAssinado::Nenhuma);
    EXPECT_EQ(leia(arquivo), esperado);
    QFile::remove(caminho(frmMain().PastaPrograma, "CHKEAD.BIN"));
    EXPECT_EQ(operador_.pedidos().size(), pedidos);
    // A folder that is not there: the disk's failure, signed or not.
    const QString semPasta = caminho(estacao_.pasta(), "NAO_HA/LINHAS.TXT");
    EXPECT_EQ(GraveLinhasAssinadasEAD(semPasta, linhas), FalhaArquivoAssinado::Gravacao);
    EXPECT_EQ(GraveLinhasAssinadasEAD(semPasta, linhas, false), FalhaArquivoAssinado::Gravacao);
    EXPECT_EQ(operador_.pedidos().size(), pedidos);
    // A key that cannot sign: the notice, and no file of the name (not even the earlier one).
    estacao_.escreva("CONFIG.INI", ("[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n"
                                    "ChavePrivadaAto1704=" + QString(256, 'B') + "\r\n").toLatin1());
    operador_.responda(mrOk);
    EXPECT_EQ(GraveLinhasAssinadasEAD(arquivo, linhas), FalhaArquivoAssinado::Assinatura);
    EXPECT_FALSE(QFile::exists(arquivo));
    ASSERT_EQ(operador_.pedidos().size(), pedidos + 1);
    EXPECT_EQ(operador_.pedidos().last().texto, QStringLiteral("Falha ao manusear chave privada!"));
}

// A file written in pieces as it is made, its record last, in the one synced replacement: the bytes
// written whole and signed would give, wherever the pieces fall (across lines, a last line without
// its end, more than the disk is started on at a time), handed ahead to the write's own thread or
// written at once or both in turn, with the pre-processing library too; bytes
// that could not be made, or a disk that refuses a piece, leave the earlier file and no temporary
// one; a key that cannot sign leaves no file of the name.
TEST_F(MemoriaFiscalMFD, BytesWrittenInPiecesWithTheirRecordAreTheBytesWrittenWholeAndSigned) {
    instaleAssinaturaArquivoEAD(nullptr);
    const auto pedidos = operador_.pedidos().size();
    const auto leia = [](const QString& a) {
        QFile f(a);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QByteArray grande;
    for (int i = 0; grande.size() < (9 << 20); ++i) grande += "P2" + QByteArray::number(i).rightJustified(98, '0') + "\r\n";
    struct Caso {
        const char* nome;
        QByteArray bytes;
        std::vector<qsizetype> cortes;  // where the pieces end
    };
    const QByteArray linhas = LinhasEmBytes({"E01ABC", QString::fromUtf8("E02SÃO PAULO"), "", "E03XYZ"});
    const std::vector<Caso> casos{
        {"whole", linhas, {}},
        {"across lines", linhas, {1, 7, 8, 20}},
        {"last line without its end", "E01ABC\r\nE02", {4}},
        {"more than the disk is started on at once", grande, {100, (3 << 20) + 7, (8 << 20) + 1}},
    };
    const QString inteiro = caminho(estacao_.pasta(), "INTEIRO.TXT"), arquivo = caminho(estacao_.pasta(), "PARTES.TXT");
    enum Modo { Agora, Adiante, Alternados };
    const auto emPartes = [&](const Caso& c, Modo modo) {
        return GraveEmPartesAssinadoEAD(arquivo, [&](EscritaAssinadaEAD& e) {
            std::vector<qsizetype> fins = c.cortes;
            fins.push_back(c.bytes.size());
            qsizetype de = 0;
            for (size_t i = 0; i < fins.size(); ++i) {
                const QByteArrayView parte = QByteArrayView(c.bytes).sliced(de, fins[i] - de);
                de = fins[i];
                QByteArray peca = parte.toByteArray();
                const bool adiante = modo == Adiante || (modo == Alternados && i % 2 == 0);
                if (!(adiante ? e.acrescenteAdiante(peca) : e.acrescente(parte))) return false;
                // What comes back is a buffer to fill: writing into it changes nothing written.
                peca.fill('#');
            }
            return true;
        });
    };
    for (bool externo : {false, true}) {
        if (externo) SaveFileFromStringList(caminho(frmMain().PastaPrograma, "CHKEAD.BIN"), {"not a library"});
        for (const Caso& c : casos) {
            ASSERT_EQ(GraveBytesAssinadosEAD(inteiro, c.bytes), FalhaArquivoAssinado::Nenhuma);
            for (Modo modo : {Agora, Adiante, Alternados}) {
                SCOPED_TRACE(std::string(c.nome) + (externo ? ", with the library" : "") + ", mode " + std::to_string(modo));
                EXPECT_EQ(emPartes(c, modo), FalhaArquivoAssinado::Nenhuma);
                EXPECT_EQ(leia(arquivo), leia(inteiro));
                EXPECT_TRUE(VerifiqueArquivoEAD(arquivo, ChavePublicaAto1704()));
            }
        }
    }
    QFile::remove(caminho(frmMain().PastaPrograma, "CHKEAD.BIN"));
    EXPECT_EQ(operador_.pedidos().size(), pedidos);
    const QByteArray anterior = leia(arquivo);
    const auto temporarios = [&] {
        return QDir(estacao_.pasta()).entryList({"PARTES.TXT.*"}, QDir::Files | QDir::Hidden);
    };
    // Bytes that could not be made after a first piece.
    EXPECT_EQ(GraveEmPartesAssinadoEAD(arquivo, [&](EscritaAssinadaEAD& e) { return e.acrescente(linhas) && false; }),
              FalhaArquivoAssinado::Gravacao);
    EXPECT_EQ(leia(arquivo), anterior);
    EXPECT_TRUE(temporarios().isEmpty());
    // A disk that refuses a piece (a file size limit): that piece and every later one refused, at
    // once or handed ahead.
    for (bool adiante : {false, true}) {
        SCOPED_TRACE(adiante ? "handed ahead" : "at once");
        struct rlimit antes {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
        const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limite = antes;
        limite.rlim_cur = 1 << 20;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
        bool primeiro = false, terceiro = true, falhou = false;
        const FalhaArquivoAssinado r = GraveEmPartesAssinadoEAD(arquivo, [&](EscritaAssinadaEAD& e) {
            primeiro = e.acrescente(QByteArrayView(grande).first(1000));
            QByteArray segundo = grande.mid(1000, 2 << 20);
            if (adiante) e.acrescenteAdiante(segundo);
            else e.acrescente(segundo);
            QByteArray mais = "R01\r\n";
            terceiro = adiante ? e.acrescenteAdiante(mais) && e.acrescente("R02\r\n") : e.acrescente(mais);
            falhou = e.falhou();
            return true;
        });
        ::setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, sinal);
        EXPECT_TRUE(primeiro);
        EXPECT_FALSE(terceiro);
        EXPECT_TRUE(falhou);
        EXPECT_EQ(r, FalhaArquivoAssinado::Gravacao);
        EXPECT_EQ(leia(arquivo), anterior);
    }
    EXPECT_EQ(leia(arquivo), anterior);
    EXPECT_TRUE(temporarios().isEmpty());
    EXPECT_EQ(operador_.pedidos().size(), pedidos);
    // A key that cannot sign: the notice, and no file of the name.
    estacao_.escreva("CONFIG.INI", ("[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n"
                                    "ChavePrivadaAto1704=" + QString(256, 'B') + "\r\n").toLatin1());
    operador_.responda(mrOk);
    EXPECT_EQ(emPartes(casos[1], Alternados), FalhaArquivoAssinado::Assinatura);
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(temporarios().isEmpty());
    ASSERT_EQ(operador_.pedidos().size(), pedidos + 1);
    EXPECT_EQ(operador_.pedidos().last().texto, QStringLiteral("Falha ao manusear chave privada!"));
}

// The Ato COTEPE 17/04 file leaves the layer with the program's record in place of the
// library's, and that record checks.
TEST_F(MemoriaFiscalMFD, TheAto1704FileIsOfferedWithARecordThatChecks) {
    instaleAssinaturaArquivoEAD(nullptr);
    ASSERT_EQ(ImpFiscal_ArquivoMFAto1704(1, hoje(), hoje(), retorno_), 0);
    const QString nome = estado().NumeroSerie + '_' + QString(hoje()).remove('/') + '_' + QString(hoje()).remove('/') + ".TXT";
    ASSERT_EQ(ofertas_.size(), 1);
    const QStringList eads = ofertas_[0].linhas.filter(QRegularExpression("^EAD"));
    ASSERT_EQ(eads.size(), 1);
    EXPECT_EQ(eads[0].size(), 3 + 256);
    EXPECT_EQ(ofertas_[0].linhas.last(), eads[0]);
    EXPECT_TRUE(VerifiqueArquivoEAD(saida_ + nome, ChavePublicaAto1704()));
}

