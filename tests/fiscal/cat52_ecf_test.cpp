// The CAT 52 files of a period from the memories of the simulated printer: each day's file in the
// Ato COTEPE 17/04 records (checked by the checker of our own), signed so that openssl verifies
// its EAD record, named after NFP_<terminal>.INI; a day left without its file is named and fails.
#include "cat52/verificador_cat52.h"
#include "ead_openssl.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "printers/cat52_ecf.h"
#include "printers/ecf_elgin_urano_th.h"
#include "printers/elgin_dll.h"
#include "printers/configuracao_ecf.h"
#include "printers/impfiscal.h"
#include "printers/simulador/ecf_simulado.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace cat52teste {

class CAT52 : public ::testing::Test {
protected:
    CAT52() : relogio_(QDateTime(QDate(2012, 3, 15), QTime(10, 0, 0))) {
        instaleRelogio(&relogio_);
        instalePausaECF([](int) {});
        EstadoMain& e = frmMain();
        e.ModeloECF = 27;
        e.PortaECF = 1;
        e.NumeroPDV = 3;
        estacao_.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n");
        QDir().mkpath(estacao_.pasta() + "NFP");
        ECFSimulado ecf(PastaECFSimulado());
        ecf.programaAliquota(Valor::deInteiro(18), false);
        ecf.programaFormaPagamento("Cartao");
        // A day: a coupon with a discounted item and a cancelled one paid by two forms, a cancelled
        // coupon, an X reading and the Z.
        ecf.abreCupom("52998224725", "MARIA", "");
        ItemECFSimulado i1{"7891000100103", "REFRIGERANTE", "01", "UN", TextoToValor3Dec("2"), TextoToValor3Dec("7,5"),
                           TextoToValor("1,00")};
        ItemECFSimulado i2{"123", "GASOLINA", "FF", "L", TextoToValor3Dec("10,5"), TextoToValor3Dec("5,899")};
        ItemECFSimulado i3{"7", "BALA", "01", "UN", TextoToValor3Dec("1"), TextoToValor3Dec("0,5")};
        ecf.vendaItem(i1, false);
        ecf.vendaItem(i2, false);
        ecf.vendaItem(i3, false);
        ecf.cancelaItem(3);
        ecf.iniciaFechamento(TextoToValor("-0,94"));
        ecf.efetuaPagamento("Cartao", TextoToValor("50,00"));
        ecf.efetuaPagamento("Dinheiro", TextoToValor("30,00"));
        ecf.terminaFechamento("OBRIGADO");
        ecf.abreCupom("", "", "");
        ecf.vendaItem(i3, false);
        ecf.cancelaCupom();
        ecf.leituraX();
        ecf.reducaoZ();
        serie_ = ecf.dados().NumeroSerie;
        fonte_.numeroSerie = [this]() -> std::optional<QString> { return serie_; };
        fonte_.arquivoMemoria = QStringLiteral("ELGIN.TDM");
    }
    ~CAT52() override {
        instaleAssinaturaArquivoEAD(nullptr);
        instalePausaECF(nullptr);
        instaleRelogio(nullptr);
        frmMain().ModeloECF = 0;
        frmMain().PortaECF = 0;
        frmMain().NumeroPDV = 1;
    }
    void nomeie(const QString& marca, const QString& modelo) {
        estacao_.escreva("DATA/NFP_3.INI",
                         Codec::paraWin1252("[NOME PADRAO ARQUIVO DIGITAL NFP]\r\nCodigo_Marca=" + marca + "\r\nCodigo_Modelo=" +
                                            modelo + QString::fromUtf8("\r\nCaminho_Gravação=") + estacao_.pasta() + "NFP\r\n"));
    }

    EstacaoTemporaria estacao_;
    RelogioFixo relogio_;
    OperadorRoteirizado operador_;
    QString serie_;
    FonteCAT52 fonte_;
};

TEST_F(CAT52, TheDigitsAndTheNameOfADaysFile) {
    const struct {
        int n;
        const char* d;
    } digitos[] = {{1, "1"}, {9, "9"}, {10, "A"}, {31, "V"}, {0, ""}, {32, ""}};
    for (const auto& c : digitos) EXPECT_EQ(ReturnDigitoNFP(c.n), QString::fromLatin1(c.d)) << c.n;
    nomeie("EL", "2");
    QString pasta, nome;
    MonteNomeArquivoNFP(QDate(2012, 3, 15), "BE0911101000000042", pasta, nome);
    EXPECT_EQ(nome, "EL200042.F3C");
    EXPECT_EQ(pasta, estacao_.pasta() + "NFP\\");
    MonteNomeArquivoNFP(QDate(2012, 4, 31), "X", pasta, nome);
    EXPECT_TRUE(nome.isEmpty());
}

TEST_F(CAT52, AMissingNamingFileIsCreatedWithItsTable) {
    QString pasta, nome;
    MonteNomeArquivoNFP(QDate(2009, 10, 5), "BE0911101000000042", pasta, nome);
    EXPECT_EQ(nome, "00042.5A9");
    EXPECT_EQ(pasta, "C:\\");
    QFile f(estacao_.pasta() + "DATA/NFP_3.INI");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(texto.contains("; ELGIN     | EL           | ECF IF 400 2E          | 1"));
    EXPECT_TRUE(texto.startsWith("[NOME PADRAO ARQUIVO DIGITAL NFP]"));
}

TEST_F(CAT52, ADaysFileHoldsItsCouponsInTheLayoutAndOpensslVerifiesItsSignature) {
    nomeie("EL", "2");
    operador_.responda(0);
    ASSERT_EQ(GereArquivoCAT52(1, "15/03/2012", "15/03/2012", true, QString(), fonte_), 0);
    const QString arquivo = estacao_.pasta() + "NFP/EL2" + serie_.right(5) + ".F3C";
    ASSERT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(operador_.pedidos().last().texto, "1 arquivo magnético gerado com sucesso em " + estacao_.pasta() + "NFP\\");
    EXPECT_EQ(verificador_cat52::ConfiraArquivo(arquivo), QStringList());
    QString erro;
    EXPECT_TRUE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704(), &erro)) << erro.toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    const auto tipos = verificador_cat52::ContePorTipo(conteudo);
    EXPECT_EQ(tipos.value("E12"), 1);
    EXPECT_EQ(tipos.value("E14"), 2);  // the paid coupon and the cancelled one
    EXPECT_EQ(tipos.value("E15"), 4);
    EXPECT_EQ(tipos.value("E21"), 2);
    EXPECT_EQ(tipos.value("E16"), 3);  // cancellation, X reading, Z
    const QStringList linhas = verificador_cat52::Linhas(conteudo);
    for (const QString& l : linhas)
        if (l.startsWith("E14") && verificador_cat52::Valor(l, 15) == "N") {
            EXPECT_EQ(verificador_cat52::Valor(l, 14).toLongLong(), 7500);  // 15,00 - 1,00 + 61,94 - 0,94
            EXPECT_EQ(verificador_cat52::Valor(l, 19).toLongLong(), 52998224725LL);
        }
}

TEST_F(CAT52, EveryDayOfThePeriodHasItsFileAndADayWithoutOneIsNamed) {
    nomeie("", "");
    ASSERT_EQ(GereArquivoCAT52(1, "14/03/2012", "16/03/2012", false, estacao_.pasta() + "NFP/", fonte_), 0);
    EXPECT_EQ(QDir(estacao_.pasta() + "NFP").entryList(QDir::Files).size(), 3);
    // A day whose file cannot be signed is no day generated.
    instaleAssinaturaArquivoEAD([](const QString& arquivo) { return !arquivo.endsWith(".F3C"); });
    operador_.responda(0);
    EXPECT_EQ(GereArquivoCAT52(1, "14/03/2012", "16/03/2012", false, estacao_.pasta() + "NFP/", fonte_), 12);
    EXPECT_TRUE(operador_.pedidos().last().texto.endsWith("15/03/2012"));
}

TEST_F(CAT52, ASerialNumberOrAReadingThatFailsMakesNoFile) {
    FonteCAT52 sem = fonte_;
    sem.numeroSerie = []() -> std::optional<QString> { return std::nullopt; };
    EXPECT_EQ(GereArquivoCAT52(1, "15/03/2012", "15/03/2012", false, estacao_.pasta() + "NFP/", sem), 12);
    // A printer that does not answer: the reading never moves and is given up.
    ConfiguracaoFalhasECF desligada;
    desligada.semResposta = true;
    ASSERT_TRUE(GraveFalhasECF(PastaECFSimulado(), desligada));
    operador_.responda(0);
    EXPECT_EQ(GereArquivoCAT52(1, "15/03/2012", "15/03/2012", false, estacao_.pasta() + "NFP/", fonte_), 12);
    EXPECT_TRUE(QDir(estacao_.pasta() + "NFP").entryList(QDir::Files).isEmpty());
}

TEST_F(CAT52, TheElginPrinterMakesThePeriodsFilesThroughItsDriver) {
    nomeie("EL", "2");
    instaleBibliotecaElgin(nullptr);
    instaleDriverECF(27, &DriverElginUranoTH());
    frmMain().PortaECFAberta = false;
    const uint16_t r = ImpFiscal_GereArquivoCAT52(1, "15/03/2012", "15/03/2012", 0, QString());
    instaleDriverECF(27, nullptr);
    instaleBibliotecaElgin(nullptr);
    ASSERT_EQ(r, 0);
    const QString arquivo = estacao_.pasta() + "NFP/EL2" + serie_.right(5) + ".F3C";
    EXPECT_EQ(verificador_cat52::ConfiraArquivo(arquivo), QStringList());
    EXPECT_TRUE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704()));
}

}  // namespace cat52teste
