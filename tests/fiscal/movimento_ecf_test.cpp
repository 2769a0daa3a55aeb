#include "reducaoz_teste.h"

#include "common/dialogs/frmsavefile_main.h"
#include "assinado_em_dois_passos.h"
#include "ead_openssl.h"
#include "fiscal/legal/campos_paf.h"
#include "coupon/cupom_registros.h"
#include "fiscal/legal/movimento_ecf.h"
#include "fiscal/legal/registros_paf.h"
#include "leiaute_paf.h"
#include "data/records/registros_ordenados.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"
#include "support/bancos_servidor_teste.h"

namespace {

// A PAF-ECF till's day through the guarded Z: the day's Registros do PAF-ECF file, named as its
// Movimento por ECF file, is written, signed and shown.
class MovimentoECFTeste : public ReducaoZGuardadaTeste {
protected:
    void SetUp() override {
        ReducaoZGuardadaTeste::SetUp();
        estadoCupom().RegrasPAF = true;
        EstadoMain& e = frmMain();
        e.CNPJ = QStringLiteral("12.345.678/0001-95");
        e.InscricaoEstadual = QStringLiteral("0812345678");
        e.RazaoSocial = QStringLiteral("POSTO EXEMPLO LTDA");
        e.AliquotasECF = QStringList{QStringLiteral("T18,00")};
        estacao.escreva(QStringLiteral("DATA/PDV/") + e.NumeroSerieECF + QStringLiteral(".SB"),
                        "SWB.MFADICIONAL= \r\nSWB.MARCAECF=BEMATECH\r\nSWB.MODELOECF=MP-4000 TH FI\r\n"
                        "SWB.VERSAOFIRMWARE=01.00.02\r\nSWB.DATASOFTWAREBASICO=12/03/2019\r\n"
                        "SWB.HORASOFTWAREBASICO=10:22\r\nSWB.NUMEROUSUARIO=1\r\n");
        // The printer's documents file, kept by every till whose printer made a document.
        estacao.escreva(QStringLiteral("DATA/PDV/W6169153.DAT"), {});
    }
    void TearDown() override {
        frmMain().CNPJ.clear();
        frmMain().RazaoSocial.clear();
        frmMain().AliquotasECF.clear();
        TBD::libere();
        ReducaoZGuardadaTeste::TearDown();
    }
    // What the Registros do PAF-ECF file reads besides the day's coupons: the product and fuel
    // registries and the server database (the pump interventions).
    void graveFontesRegistros() {
        RegProduto p;
        p.grave<"INDEXFIELD">(1);
        p.grave<"CODIGOBARRA">(V("7891000100103"));
        p.grave<"TIPO">(0);
        p.grave<"DESCRICAO">(QStringLiteral("OLEO MOTOR 1L"));
        p.grave<"ALIQUOTAICMS">(V("18"));
        p.grave<"VENDAFINAL">(V("35"));
        ASSERT_EQ(GraveRegistroOrdenado(CaminhoDados("PRODUTOS.DAT"), p, true), 0);
        RegCombustivel c;
        c.grave<"INDEXFIELD">(1);
        c.grave<"Descricao">(QStringLiteral("GASOLINA COMUM"));
        c.grave<"CodigoCombustivel">(V("300"));
        c.grave<"PrecoUnitario">(V("6,199"));
        c.grave<"AliquotaICMS">(V("25"));
        ASSERT_EQ(GraveRegistroOrdenado(CaminhoDados(ArquivoCombustiveis), c, true), 0);
        CrieBancosEstacaoTeste(estacao.pasta());
    }
    static QStringList linhasArquivo(const QString& arquivo) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return Codec::deWin1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

TEST_F(MovimentoECFTeste, TheGuardedZWritesTheDaysSignedRegistrosFileThatPassesTheLayout) {
    graveFontesRegistros();
    QString mostrado, arquivo;
    OperadorRoteirizado operador;
    operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), &confirme);
    operador.conduza(QStringLiteral("TfrmSaveFile_Main"), [&](QDialog& d) {
        mostrado = static_cast<TfrmSaveFile_Main&>(d).logica().nomeExibido();
        arquivo = static_cast<TfrmSaveFile_Main&>(d).logica().copia();
        return int(mrOk);
    });
    operador.responda(mrOk);
    ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
    ASSERT_TRUE(z.Execute());
    QString nome;
    ASSERT_TRUE(MonteNomeArquivo(frmMain().NumeroSerieECF, DiaZ, nome));
    // Shown under the name the copy has on disk.
    EXPECT_EQ(mostrado, QFileInfo(arquivo).fileName());
    EXPECT_EQ(mostrado.toUpper(), nome);
    // The last 14 characters of the 20 of the serial, then the date.
    EXPECT_EQ(nome, QStringLiteral("1010001122334410052024.TXT"));
    ASSERT_TRUE(MonteNomeArquivo(QStringLiteral("ABC1234567"), DiaZ, nome));
    EXPECT_EQ(nome, QStringLiteral("ABC1234567    10052024.TXT"));
    EXPECT_FALSE(MonteNomeArquivo(QStringLiteral("ABC1234567"), QStringLiteral("31/02/2024"), nome));
    ASSERT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
    const QStringList linhas = linhasArquivo(arquivo);
    EXPECT_EQ(ConfiraRegistrosDoPAF(linhas), QStringList());
    const QMap<QString, int> n = ContagemRegistros(linhas);
    const auto conte = [&](const char* tipo) {
        return std::count_if(linhas.cbegin(), linhas.cend(), [&](const QString& l) { return l.startsWith(QLatin1String(tipo)); });
    };
    EXPECT_EQ(conte("U1"), 1);
    EXPECT_EQ(conte("P2"), 2) << "the oil and the fuel";
    EXPECT_EQ(conte("E3"), 1);
    EXPECT_EQ(n.value("R01"), 1);
    EXPECT_EQ(n.value("R02"), 1);
    EXPECT_EQ(n.value("R03"), 1) << "the day's 18% totalizer";
    EXPECT_EQ(n.value("R04"), 2);
    EXPECT_EQ(n.value("R05"), 2);
    EXPECT_EQ(n.value("R07"), 2);
    EXPECT_EQ(n.value("EAD"), 1);
    // The day's payments, and the Z of the day with its totalizer as the layout puts them.
    EXPECT_EQ(conte("A2"), 1);
    int r02 = 0;
    while (r02 < linhas.size() && !linhas[r02].startsWith(QLatin1String("R02"))) ++r02;
    ASSERT_LT(r02, linhas.size());
    EXPECT_EQ(linhas[r02].mid(64, 8), QStringLiteral("20240510"));
    EXPECT_EQ(linhas[r02].mid(86, 14), QStringLiteral("00000000010000"));
    EXPECT_EQ(linhas[r02 + 1].mid(52, 7), QStringLiteral("01T1800"));
    QString erro;
    EXPECT_TRUE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704(), &erro)) << erro.toStdString();
}

// The Registros file cannot be made (no product registry, no server database): the Z is done all
// the same, the reason shown, and no file is handed over.
TEST_F(MovimentoECFTeste, AZWhoseRegistrosFileCannotBeMadeShowsWhyAndKeepsTheDay) {
    OperadorRoteirizado operador;
    operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), &confirme);
    operador.responda(mrOk).responda(mrOk);
    ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
    EXPECT_TRUE(z.Execute());
    EXPECT_EQ(reducoesImpressora(), 1);
    RegReducaoZ r;
    EXPECT_TRUE(ReturnUltimaReducaoZ_ByECF(r, 1));
    ASSERT_EQ(operador.pedidos().size(), 2);
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Redução Z emitida com sucesso!"));
    EXPECT_TRUE(operador.pedidos().first().texto.contains(QStringLiteral("NÃO foi gerado"))) << operador.pedidos().first().texto.toStdString();
    EXPECT_TRUE(QDir(frmMain().PastaPrograma).entryList({"*.TXT"}).isEmpty());
    EXPECT_FALSE(QFile::exists(ArquivoReducaoZPendente()));
}

// A PAF-ECF till killed before and after its Registros file: the restart hands over one signed
// file of the day.
TEST_F(MovimentoECFTeste, AZKilledAroundItsRegistrosFileHandsOverOneFileOnRestart) {
    graveFontesRegistros();
    for (const QString passo : {QStringLiteral("registros"), QStringLiteral("registros:feito")}) {
        SCOPED_TRACE(passo.toStdString());
        for (const QString& n : QDir(frmMain().PastaPDV).entryList({"REDUCAOZ*", "W6169161*", "W6169160*", "LASTZ-*"}))
            QFile::remove(frmMain().PastaPDV + n);
        for (const QString& n : QDir(frmMain().PastaPrograma).entryList({"*.txt", "*.TXT"})) QFile::remove(frmMain().PastaPrograma + n);
        DescarteBemaFI32Simulada();
        QDir(PastaECFSimulado()).removeRecursively();
        { ECFSimulado novo(PastaECFSimulado()); novo.programaAliquota(Valor::deInteiro(18), false); }
        // The child attaches to the databases itself, as a till of its own.
        TBD::libere();
        frmMain().BDLocalConectado = frmMain().BDServerConectado = false;
        ProcessoFilho filho([passo](ProcessoFilho&) {
            if (!BD().FB_IniciarBancoLocal() || !BD().FB_IniciarBancoSERVER()) return 5;
            OperadorSemTela semTela(mrOk, 1);
            instaleOperador(&semTela);
            instalePassoReducaoZGuardada([passo](const QString& p) {
                if (p == passo) ::kill(::getpid(), SIGKILL);
            });
            ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
            z.Execute();
            return 0;
        });
        ASSERT_EQ(filho.espere(60000), -1);
        DescarteBemaFI32Simulada();
        ASSERT_TRUE(BD().FB_IniciarBancoLocal());
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        OperadorSemTela semTela(mrOk, 1);
        instaleOperador(&semTela);
        EXPECT_TRUE(ConcluaReducaoZPendente(FontesEncerrantesZ()));
        instaleOperador(nullptr);
        const QStringList copias = QDir(frmMain().PastaPrograma).entryList({"*.txt", "*.TXT"});
        ASSERT_EQ(copias.size(), 1) << copias.join(' ').toStdString();
        const QString copia = frmMain().PastaPrograma + copias.first();
        EXPECT_EQ(ConfiraRegistrosDoPAF(linhasArquivo(copia)), QStringList());
        EXPECT_TRUE(EADVerificadoPorOpenSSL(copia, ChavePublicaAto1704()));
        EXPECT_EQ(reducoesImpressora(), 1);
    }
}

// Every source of the two files is read whole: a coupon, item, day-index or non-fiscal document
// file that is missing refuses both the Movimento por ECF file and the Registros do PAF-ECF file,
// naming it, and leaves no file behind.
TEST_F(MovimentoECFTeste, ASourceMissingRefusesBothFilesNamingIt) {
    graveFontesRegistros();
    {
        OperadorRoteirizado operador;
        operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), &confirme);
        operador.conduza(QStringLiteral("TfrmSaveFile_Main"), [](QDialog&) { return int(mrOk); });
        operador.responda(mrOk);
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        ASSERT_TRUE(z.Execute());
    }
    const int32_t dia = DataToDiaSerial(DiaZ);
    for (const QString& fonte : {ArquivoCupomProdutosDAT(), ArquivoCupomDTM(), ArquivoCupomDAT(),
                                 ArquivoPDV(QStringLiteral("W6169153.DAT"))}) {
        SCOPED_TRACE(fonte.toStdString());
        ASSERT_TRUE(QFile::exists(fonte));
        const QString aparte = fonte + QStringLiteral(".APARTE");
        ASSERT_TRUE(QFile::rename(fonte, aparte));
        QStringList linhas;
        QString falha;
        EXPECT_FALSE(ReturnRegistroR01_R02_R03_R04_R05_R06_R07(dia, dia, 0, 0, 1, false, linhas, &falha));
        EXPECT_TRUE(linhas.isEmpty());
        EXPECT_TRUE(falha.contains(QFileInfo(fonte).fileName())) << falha.toStdString();
        {
            OperadorRoteirizado operador;
            operador.responda(mrOk);
            EXPECT_FALSE(GereArquivoMovimento(dia, dia, 0, 0, 1, false));
            ASSERT_EQ(operador.pedidos().size(), 1);
            EXPECT_TRUE(operador.pedidos()[0].texto.contains(QFileInfo(fonte).fileName()))
                << operador.pedidos()[0].texto.toStdString();
        }
        OpcoesRegistrosPAF o;
        o.de = dia;
        o.ate = SomeDiasDiaSerial(dia, 1);
        o.ecf = 1;
        QString erro;
        EXPECT_FALSE(GereArquivoRegistrosDoPAF(o, erro));
        EXPECT_TRUE(erro.contains(QFileInfo(fonte).fileName())) << erro.toStdString();
        EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaTemp, QStringLiteral("RegistrosDoPAFECF.txt"))));
        EXPECT_TRUE(QDir(frmMain().PastaTemp).entryList({"1010001122334410052024*"}).isEmpty());
        ASSERT_TRUE(QFile::rename(aparte, fonte));
    }
    // All sources back: both files are made.
    QString erro;
    OpcoesRegistrosPAF o;
    o.de = dia;
    o.ate = SomeDiasDiaSerial(dia, 1);
    o.ecf = 1;
    EXPECT_TRUE(GereArquivoRegistrosDoPAF(o, erro)) << erro.toStdString();
}

// The checks fail on a file a byte changed in, and on a record cut short.
TEST_F(MovimentoECFTeste, TheCheckersRefuseATamperedOrMisalignedFile) {
    QString arquivo;
    OperadorRoteirizado operador;
    ASSERT_TRUE(GereArquivoMovimento(DataToDiaSerial(DiaZ), DataToDiaSerial(DiaZ), 0, 0, 1, false, &arquivo));
    QStringList linhas = linhasArquivo(arquivo);
    ASSERT_EQ(ConfiraMovimentoPorECF(linhas), QStringList());
    ASSERT_TRUE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704()));
    // Written with its record in one write: the bytes of the file saved and then signed.
    QStringList registros;
    ASSERT_TRUE(ReturnRegistroR01_R02_R03_R04_R05_R06_R07(DataToDiaSerial(DiaZ), DataToDiaSerial(DiaZ), 0, 0, 1, false, registros));
    EXPECT_EQ(BytesDoArquivo(arquivo), GravadoEDepoisAssinado(registros));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes[10] = bytes[10] == 'X' ? 'Y' : 'X';
    f.seek(0);
    f.write(bytes);
    f.close();
    EXPECT_FALSE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704()));
    linhas[1].chop(1);
    // A line cut short: its length, and its last field no longer whole.
    const QStringList faltas = ConfiraMovimentoPorECF(linhas);
    ASSERT_EQ(faltas.size(), 2) << faltas.join(" | ").toStdString();
    EXPECT_EQ(faltas[0], QString::fromUtf8("linha 2 (R04): 190 posições, esperadas 191"));
    std::swap(linhas[1], linhas[2]);
    EXPECT_FALSE(ConfiraMovimentoPorECF(linhas).isEmpty());
}

// A value wider than its field is never cut into a wrong amount: the file is refused, naming the
// record and the columns.
TEST_F(MovimentoECFTeste, AValueTooWideForItsFieldRefusesTheFile) {
    const struct {
        int tipo, largura;
        const char* valor;
        const char* texto;
        bool cabe;
    } casos[] = {
        {2, 12, "987,60", "000000098760", true}, {3, 9, "7,25", "000007250", true},
        {2, 4, "123,45", "1234", false},         {2, 5, "123,45", "12345", true},
        {6, 8, "1,5", "01500000", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        bool cabe = true;
        EXPECT_EQ(FormateCampoNumerico(c.tipo, c.largura, V(c.valor), &cabe), QString::fromLatin1(c.texto));
        EXPECT_EQ(cabe, c.cabe);
    }
    // A coupon of a thousand billion: R04's 14-digit total cannot hold it.
    grave({{3, DiaZ, 103, 1, false, {}, {{V("1000000000000,00"), V("18,00")}}}});
    QStringList linhas;
    QString falha;
    EXPECT_FALSE(ReturnRegistroR01_R02_R03_R04_R05_R06_R07(DataToDiaSerial(DiaZ), DataToDiaSerial(DiaZ), 0, 0, 1, false,
                                                           linhas, &falha));
    EXPECT_TRUE(linhas.isEmpty());
    EXPECT_EQ(falha, QString::fromUtf8("R04, colunas 67-80: 1000000000000,00 não cabe em 14 posições"));
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    QString arquivo;
    EXPECT_FALSE(GereArquivoMovimento(DataToDiaSerial(DiaZ), DataToDiaSerial(DiaZ), 0, 0, 1, false, &arquivo));
    EXPECT_TRUE(operador.pedidos()[0].texto.contains(falha));
    EXPECT_TRUE(QDir(frmMain().PastaTemp).entryList({"*.TXT"}).isEmpty());
}

// A period of three days, two of them with a Z record of the printer (the third has one of
// another printer only): two files in the period's folder, each passing the layout and signed.
TEST_F(MovimentoECFTeste, TheScreenWritesOneFilePerDayWithAZOfThePrinter) {
    const int32_t d1 = DataToDiaSerial(DiaZ);
    ASSERT_GT(GraveMovimentoDoDia(DiaZ, 101, 0, 0, 0, 1, 1, 1, 102, V("1000,00")), 0);
    zManual(DiaSerialToData(SomeDiasDiaSerial(d1, 1)), 2, 1, V("50,00"), V("1,00"));
    zManual(DiaSerialToData(SomeDiasDiaSerial(d1, 2)), 1, 2, V("1100,00"), V("10,00"));
    const QString destino = estacao.pasta() + QStringLiteral("DESTINO");
    QDir().mkpath(destino);
    MovimentoPorECF tela;
    tela.numeroECF = QStringLiteral("1");
    tela.NumeroECFExit();
    EXPECT_EQ(tela.numeroECF, QStringLiteral("001"));
    EXPECT_EQ(tela.numeroSerieECF, frmMain().NumeroSerieECF);
    tela.de = DiaZ;
    tela.ate = DiaSerialToData(SomeDiasDiaSerial(d1, 2));
    tela.pasta = destino;
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    int gerados = 0;
    ASSERT_TRUE(tela.btnOkClick(&gerados));
    EXPECT_EQ(gerados, 2);
    const QString periodo = destino + QStringLiteral("/20240510_20240512/");
    EXPECT_EQ(tela.pastaPeriodo(), periodo);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("2 arquivos gerados em ") + periodo + '.');
    const QStringList arquivos = QDir(periodo).entryList({"*.TXT"}, QDir::Files, QDir::Name);
    EXPECT_EQ(arquivos, (QStringList{"1010001122334410052024.TXT", "1010001122334412052024.TXT"}));
    for (const QString& a : arquivos) {
        SCOPED_TRACE(a.toStdString());
        EXPECT_EQ(ConfiraMovimentoPorECF(linhasArquivo(periodo + a)), QStringList());
        EXPECT_TRUE(EADVerificadoPorOpenSSL(periodo + a, ChavePublicaAto1704()));
    }
    EXPECT_EQ(LeiaLinhaArquivo(caminho(frmMain().PastaPDV, QStringLiteral("MPE_ES.NFO")), 1), destino);
    // A period without a Z of the printer.
    tela.de = tela.ate = DiaSerialToData(SomeDiasDiaSerial(d1, 1));
    operador.responda(mrOk);
    ASSERT_TRUE(tela.btnOkClick(&gerados));
    EXPECT_EQ(gerados, 0);
    EXPECT_TRUE(operador.pedidos().last().texto.startsWith(QStringLiteral("Nenhum arquivo gerado.")));
}

TEST_F(MovimentoECFTeste, TheTotalizerCodesFollowThePrinterRateList) {
    frmMain().AliquotasECF = QStringList{QStringLiteral("T18,00"), QStringLiteral("T25,00"), QStringLiteral("S05,00")};
    EXPECT_EQ(FormateTotalizadorParcial(QStringLiteral("T1800")), QStringLiteral("01T1800"));
    EXPECT_EQ(FormateTotalizadorParcial(QStringLiteral("S0500")), QStringLiteral("03S0500"));
    const QString extra = FormateTotalizadorParcial(QStringLiteral("T1200"));
    EXPECT_GE(extra.left(2).toInt(), 4) << "a code the printer lacks comes after its list";
    EXPECT_EQ(FormateTotalizadorParcial(QStringLiteral("T1200")), extra) << "and keeps its number";
}

}  // namespace
