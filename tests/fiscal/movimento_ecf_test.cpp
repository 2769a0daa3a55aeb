#include "reducaoz_teste.h"

#include "common/dialogs/frmsavefile_main.h"
#include "ead_openssl.h"
#include "fiscal/legal/campos_paf.h"
#include "fiscal/legal/movimento_ecf.h"
#include "leiaute_paf.h"

namespace {

// A PAF-ECF till's day through the guarded Z: the day's Movimento por ECF file is written,
// signed and shown.
class MovimentoECFTeste : public ReducaoZGuardadaTeste {
protected:
    void SetUp() override {
        ReducaoZGuardadaTeste::SetUp();
        estadoCupom().RegrasPAF = true;
        EstadoMain& e = frmMain();
        e.CNPJ = QStringLiteral("12.345.678/0001-95");
        e.InscricaoEstadual = QStringLiteral("0812345678");
        e.AliquotasECF = QStringList{QStringLiteral("T18,00")};
        estacao.escreva(QStringLiteral("DATA/PDV/") + e.NumeroSerieECF + QStringLiteral(".SB"),
                        "SWB.MFADICIONAL= \r\nSWB.MARCAECF=BEMATECH\r\nSWB.MODELOECF=MP-4000 TH FI\r\n"
                        "SWB.VERSAOFIRMWARE=01.00.02\r\nSWB.DATASOFTWAREBASICO=12/03/2019\r\n"
                        "SWB.HORASOFTWAREBASICO=10:22\r\nSWB.NUMEROUSUARIO=1\r\n");
    }
    void TearDown() override {
        frmMain().CNPJ.clear();
        frmMain().AliquotasECF.clear();
        ReducaoZGuardadaTeste::TearDown();
    }
    static QStringList linhasArquivo(const QString& arquivo) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return Codec::deWin1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

TEST_F(MovimentoECFTeste, TheGuardedZWritesTheDaysSignedFileThatPassesTheLayout) {
    QString mostrado, arquivo;
    OperadorRoteirizado operador;
    operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), &confirme);
    operador.conduza(QStringLiteral("TfrmSaveFile_Main"), [&](QDialog& d) {
        mostrado = static_cast<TfrmSaveFile_Main&>(d).logica().nomeExibido();
        arquivo = static_cast<TfrmSaveFile_Main&>(d).logica().copia();
        return int(mrOk);
    });
    ReducaoZGuardada z(false, 0);
    ASSERT_TRUE(z.Execute());
    QString nome;
    ASSERT_TRUE(MonteNomeArquivo(frmMain().NumeroSerieECF, DiaZ, nome));
    EXPECT_TRUE(mostrado.startsWith(nome.left(nome.size() - 4))) << mostrado.toStdString();
    // The last 14 characters of the 20 of the serial, then the date.
    EXPECT_EQ(nome, QStringLiteral("1010001122334410052024.TXT"));
    ASSERT_TRUE(MonteNomeArquivo(QStringLiteral("ABC1234567"), DiaZ, nome));
    EXPECT_EQ(nome, QStringLiteral("ABC1234567    10052024.TXT"));
    EXPECT_FALSE(MonteNomeArquivo(QStringLiteral("ABC1234567"), QStringLiteral("31/02/2024"), nome));
    ASSERT_TRUE(MonteNomeArquivo(frmMain().NumeroSerieECF, DiaZ, nome));
    ASSERT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaTemp, nome))) << "handed over to the operator's copy";
    const QStringList linhas = linhasArquivo(arquivo);
    EXPECT_EQ(ConfiraMovimentoPorECF(linhas), QStringList());
    const QMap<QString, int> n = ContagemRegistros(linhas);
    EXPECT_EQ(n.value("R01"), 1);
    EXPECT_EQ(n.value("R02"), 1);
    EXPECT_EQ(n.value("R03"), 1) << "the day's 18% totalizer";
    EXPECT_EQ(n.value("R04"), 2);
    EXPECT_EQ(n.value("R05"), 2);
    EXPECT_EQ(n.value("R07"), 2);
    EXPECT_EQ(n.value("EAD"), 1);
    // The Z of the day and its totalizer as the layout puts them.
    const QString r02 = linhas[1];
    EXPECT_EQ(r02.mid(64, 8), QStringLiteral("20240510"));
    EXPECT_EQ(r02.mid(86, 14), QStringLiteral("00000000010000"));
    EXPECT_EQ(linhas[2].mid(52, 7), QStringLiteral("01T1800"));
    QString erro;
    EXPECT_TRUE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704(), &erro)) << erro.toStdString();
}

// A PAF-ECF till killed before and after its movement file: the restart hands over one signed
// file of the day.
TEST_F(MovimentoECFTeste, AZKilledAroundItsMovementFileHandsOverOneFileOnRestart) {
    for (const QString passo : {QStringLiteral("movimento"), QStringLiteral("movimento:feito")}) {
        SCOPED_TRACE(passo.toStdString());
        for (const QString& n : QDir(frmMain().PastaPDV).entryList({"REDUCAOZ*", "W6169161*", "W6169160*", "LASTZ-*"}))
            QFile::remove(frmMain().PastaPDV + n);
        for (const QString& n : QDir(frmMain().PastaPrograma).entryList({"*.txt", "*.TXT"})) QFile::remove(frmMain().PastaPrograma + n);
        DescarteBemaFI32Simulada();
        QDir(PastaECFSimulado()).removeRecursively();
        { ECFSimulado novo(PastaECFSimulado()); novo.programaAliquota(Valor::deInteiro(18), false); }
        ProcessoFilho filho([passo](ProcessoFilho&) {
            OperadorSemTela semTela(mrOk, 1);
            instaleOperador(&semTela);
            instalePassoReducaoZGuardada([passo](const QString& p) {
                if (p == passo) ::kill(::getpid(), SIGKILL);
            });
            ReducaoZGuardada z(false, 0);
            z.Execute();
            return 0;
        });
        ASSERT_EQ(filho.espere(60000), -1);
        DescarteBemaFI32Simulada();
        OperadorSemTela semTela(mrOk, 1);
        instaleOperador(&semTela);
        EXPECT_TRUE(ConcluaReducaoZPendente());
        instaleOperador(nullptr);
        const QStringList copias = QDir(frmMain().PastaPrograma).entryList({"*.txt", "*.TXT"});
        ASSERT_EQ(copias.size(), 1) << copias.join(' ').toStdString();
        const QString copia = frmMain().PastaPrograma + copias.first();
        EXPECT_EQ(ConfiraMovimentoPorECF(linhasArquivo(copia)), QStringList());
        EXPECT_TRUE(EADVerificadoPorOpenSSL(copia, ChavePublicaAto1704()));
        EXPECT_EQ(reducoesImpressora(), 1);
    }
}

// The checks fail on a file a byte changed in, and on a record cut short.
TEST_F(MovimentoECFTeste, TheCheckersRefuseATamperedOrMisalignedFile) {
    QString arquivo;
    OperadorRoteirizado operador;
    ASSERT_TRUE(GereArquivoMovimento(DataToDiaSerial(DiaZ), DataToDiaSerial(DiaZ), 0, 0, 1, false, &arquivo));
    QStringList linhas = linhasArquivo(arquivo);
    ASSERT_EQ(ConfiraMovimentoPorECF(linhas), QStringList());
    ASSERT_TRUE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704()));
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
