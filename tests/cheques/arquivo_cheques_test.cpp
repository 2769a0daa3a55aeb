#include "cheques/arquivo_cheques.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "data/records/campos.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QFile>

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
