#include "registry/cheques/arquivo_cheques.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "data/records/campos.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The 15-field record the cheque entry hands the payment line.
QString resultadoCheque(const QString& cpf, const QString& banco, const QString& agencia, const QString& conta,
                        const QString& numero, const QString& valor, const QString& placa = QStringLiteral("ABC-1234")) {
    return JunteCamposDelimitados(DelimitadorCampos,
                                  {cpf, banco, agencia, conta, numero, valor, QStringLiteral("JOSE DA SILVA"),
                                   QStringLiteral("3133334444"), QStringLiteral("RUA A, 1"), QStringLiteral("T123"),
                                   QStringLiteral("GOL"), placa, QStringLiteral("0"), QString(), QString()});
}

class ArquivoChequesPDV : public ::testing::Test {
protected:
    EstacaoTemporaria estacao;
};

TEST_F(ArquivoChequesPDV, TheFirstCodeIsOneForAMissingOrEmptyFile) {
    EXPECT_EQ(ProximoCodigoCheque(), 1);
    QFile f(ArquivoCheques());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(ProximoCodigoCheque(), 1);  // never -1: no record may be stored under it
}

// The file as a crash may leave it: the next code is worked out only from a last record that
// holds one; otherwise nothing is stored, and never a second cheque of a code.
TEST_F(ArquivoChequesPDV, ADamagedTailGivesAnErrorNeverASecondChequeOne) {
    struct Caso {
        const char* nome;
        int registros;        // cheques stored first (codes 1..n)
        QByteArray cauda;     // bytes appended after them
        int32_t proximo;
    };
    const Caso casos[] = {
        {"FileWithTwoCheques", 2, {}, 3},
        {"ZeroFilledLastRecord", 1, QByteArray(RegChequePDV::Tamanho, '\0'), -1},
        {"TwoZeroFilledRecords", 2, QByteArray(2 * RegChequePDV::Tamanho, '\0'), -1},
        {"HalfARecord", 1, QByteArray(RegChequePDV::Tamanho / 2, '\x01'), -1},
        {"OnlyZeros", 0, QByteArray(RegChequePDV::Tamanho, '\0'), -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(ArquivoCheques());
        for (int i = 0; i < c.registros; ++i)
            ASSERT_EQ(GraveChequePagamento(resultadoCheque("11144477735", "1", "1", "1", QString::number(i + 1), "1,00"),
                                           {1, 10 + i, 1, 0, {}}),
                      ResultadoGravacaoCheque::Ok);
        QFile f(ArquivoCheques());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(c.cauda);
        f.close();
        const qint64 tamanho = QFileInfo(ArquivoCheques()).size();

        EXPECT_EQ(ProximoCodigoCheque(), c.proximo);
        const int gravado = GraveChequePagamento(resultadoCheque("11144477735", "1", "1", "1", "99", "1,00"), {1, 99, 1, 0, {}});
        if (c.proximo > 0) {
            EXPECT_EQ(gravado, ResultadoGravacaoCheque::Ok);
            continue;
        }
        EXPECT_EQ(gravado, ResultadoGravacaoCheque::CodigoIndisponivel);
        // Stored straight under code 1 (or any code): refused, the file untouched.
        RegChequePDV um = MonteRegistroCheque(resultadoCheque("11144477735", "1", "1", "1", "98", "1,00"), {1, 98, 1, 0, {}});
        um.grave<"CODIGO">(1);
        EXPECT_EQ(GraveCheque(um), ResultadoGravacaoCheque::Dados);
        EXPECT_EQ(QFileInfo(ArquivoCheques()).size(), tamanho);
    }
}

TEST_F(ArquivoChequesPDV, ACodeOnFileOrBelowOneIsNeverStoredAgain) {
    ASSERT_EQ(GraveChequePagamento(resultadoCheque("11144477735", "1", "1", "1", "1", "1,00"), {1, 10, 1, 0, {}}),
              ResultadoGravacaoCheque::Ok);
    for (const int32_t codigo : {1, 0, -5}) {
        RegChequePDV c = MonteRegistroCheque(resultadoCheque("11144477735", "1", "1", "1", "2", "1,00"), {1, 11, 1, 0, {}});
        c.grave<"CODIGO">(codigo);
        EXPECT_EQ(GraveCheque(c), ResultadoGravacaoCheque::Dados) << codigo;
    }
    EXPECT_EQ(QFileInfo(ArquivoCheques()).size(), RegChequePDV::Tamanho);
    EXPECT_EQ(ProximoCodigoCheque(), 2);
}

// Coupons and invoice receipts are numbered apart: cancelling coupon N (the list of the open
// registers' cancellation: from the file's end, then by the index) leaves receipt N's cheque live.
TEST_F(ArquivoChequesPDV, CancellingACouponNeverReachesAReceiptsCheque) {
    struct Caso {
        int32_t cupom;
        int32_t recibo;
    };
    for (const Caso& c : {Caso{5, 5}, Caso{1, 1}, Caso{2, 1}, Caso{5, 4}}) {
        SCOPED_TRACE(QString("cupom %1 recibo %2").arg(c.cupom).arg(c.recibo).toStdString());
        QFile::remove(ArquivoCheques());
        for (const char* ext : {"IDX", "CX", "CHQ", "CNP", "PLA"}) QFile::remove(ArquivoCheques().chopped(3) + ext);
        const int32_t chaveRecibo = ChaveDocumentoReciboFatura(c.recibo);
        ASSERT_LT(chaveRecibo, -1);
        EXPECT_EQ(NumeroReciboFaturaDaChave(chaveRecibo), c.recibo);
        ASSERT_EQ(GraveChequePagamento(resultadoCheque("11144477735", "1", "1", "1", "10", "1,00"), {1, c.cupom, 1, 0, {}}), 0);
        ASSERT_EQ(GraveChequePagamento(resultadoCheque("11144477735", "1", "1", "1", "20", "2,00"), {1, chaveRecibo, 1, 0, {}}), 0);
        CanceleChequesDoLancamento(c.cupom);
        EXPECT_TRUE(CanceleChequesPorChave(c.cupom));
        EXPECT_TRUE(ChequesDoDocumento(c.cupom).isEmpty());
        ASSERT_EQ(ChequesDoDocumento(chaveRecibo).size(), 1);
        EXPECT_EQ(BusqueChequePorNumero(MonteChaveCheque(1, 1, 1, 20)), 2);
        EXPECT_EQ(BusqueChequePorNumero(MonteChaveCheque(1, 1, 1, 10)), 0);
    }
    // Neither a coupon's key nor a cash receipt's (-1) reads as a receipt's.
    for (const int32_t chave : {0, 1, 500, -1}) EXPECT_EQ(NumeroReciboFaturaDaChave(chave), 0) << chave;
}

// A sale paid by two cheques: both stored under the coupon's key and the register, their sum the
// sale's, each found by its cheque key; cancelling the coupon takes both out of every list.
TEST_F(ArquivoChequesPDV, ASalePaidByTwoChequesStoresBoth) {
    const int32_t caixa = 7, cupom = 1001;
    const QList<ChequePagamento> linhas = {
        {1, resultadoCheque("11144477735", "237", "1234", "0001234567", "000456", "60,25"),
         {caixa, cupom, 3, 2, SomeDiasData(ReturnDataAtual(), 30)}},
        {2, resultadoCheque("11144477735", "237", "1234", "0001234567", "000457", "39,74"), {caixa, cupom, 3, 2, {}}},
    };
    EXPECT_TRUE(GraveChequesDaVenda(linhas).isEmpty());

    const QList<RegChequePDV> doCupom = ChequesDoDocumento(cupom);
    ASSERT_EQ(doCupom.size(), 2);
    Valor soma;
    for (const RegChequePDV& c : doCupom) soma += c.leia<"VALOR">();
    EXPECT_EQ(ValorToTexto(soma), "99,99");
    EXPECT_EQ(ChequesDoCaixa(caixa).size(), 2);
    EXPECT_EQ(ChequesDoEmitente(TextoInteiroToValor("11144477735")).size(), 2);
    EXPECT_EQ(BusqueChequePorNumero(MonteChaveCheque(237, 1234, 1234567, 457)), 2);

    // Byte for byte as the back office reads the record.
    QFile f(ArquivoCheques());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 2 * 340);
    EXPECT_EQ(bytesRegistro::leia<int32_t>(bytes.constData()), 1);
    EXPECT_EQ(bytesRegistro::leia<int32_t>(bytes.constData() + 8), caixa);
    EXPECT_EQ(bytesRegistro::leia<int32_t>(bytes.constData() + 12), cupom);
    EXPECT_EQ(bytesRegistro::leia<int32_t>(bytes.constData() + 20),
              DataToDiaSerial(SomeDiasData(ReturnDataAtual(), 30)));
    EXPECT_EQ(bytesRegistro::leia<int64_t>(bytes.constData() + 36), 11144477735LL * 10000);
    EXPECT_EQ(bytesRegistro::leia<int64_t>(bytes.constData() + 84), 602500);
    EXPECT_EQ(bytes.mid(250, 24), QByteArray("\x17" "23712340001234567000456"));
    EXPECT_EQ(bytes.mid(285, 11), QByteArray("\x0a          "));
    EXPECT_EQ(bytesRegistro::leia<int32_t>(bytes.constData() + 340 + 20), 0);  // no deposit date

    EXPECT_TRUE(CanceleChequesPorChave(cupom));
    EXPECT_TRUE(ChequesDoDocumento(cupom).isEmpty());
    EXPECT_TRUE(ChequesDoCaixa(caixa).isEmpty());
    EXPECT_EQ(BusqueChequePorNumero(MonteChaveCheque(237, 1234, 1234567, 457)), 0);
    EXPECT_EQ(ProximoCodigoCheque(), 3);  // codes are never reused
}

TEST_F(ArquivoChequesPDV, ChequesWithoutKeyDocumentOrPlateGetNoSuchEntry) {
    OperadorRoteirizado op;
    EXPECT_EQ(GraveChequePagamento(resultadoCheque("", "0", "0", "0", "0", "10,00", ""), {1, 5, 1, 0, {}}),
              ResultadoGravacaoCheque::Ok);
    EXPECT_FALSE(QFile::exists(ArquivoCheques().chopped(3) + "CHQ"));
    EXPECT_FALSE(QFile::exists(ArquivoCheques().chopped(3) + "CNP"));
    EXPECT_FALSE(QFile::exists(ArquivoCheques().chopped(3) + "PLA"));
    EXPECT_TRUE(QFile::exists(ArquivoCheques().chopped(3) + "IDX"));
}

// Reading back from the end: keys 101, 99, 100, 98 — the 100 is marked, the scan stops at 98.
TEST_F(ArquivoChequesPDV, CancellingAnEntryReadsBackUntilAnOlderDocument) {
    const int32_t chaves[] = {98, 100, 99, 101};
    for (int32_t chave : chaves)
        ASSERT_EQ(GraveChequePagamento(resultadoCheque("11144477735", "1", "1", "1", QString::number(chave), "1,00"),
                                       {1, chave, 1, 0, {}}),
                  0);
    CanceleChequesDoLancamento(100);
    RegChequePDV c;
    for (int32_t codigo = 1; codigo <= 4; ++codigo) {
        ASSERT_TRUE(LeiaChequePorCodigo(c, codigo));
        EXPECT_EQ(c.leia<"CANCELADO">(), c.leia<"CHAVE_DOCUMENTO">() == 100) << codigo;
    }
}

}  // namespace
