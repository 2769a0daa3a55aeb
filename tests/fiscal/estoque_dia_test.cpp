#include "reducaoz_teste.h"

#include "common/arquivo_substituto.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/valores.h"
#include "fiscal/menufiscal/estoque_dia.h"
#include "registry/produtos/produtos.h"

#include <map>

namespace {

class EstoqueDiaTeste : public ReducaoZGuardadaTeste {
protected:
    static void produto(int32_t indice, int tipo, bool excluido, const char* estoque) {
        RegProduto p;
        p.grave<"INDEXFIELD">(indice);
        p.grave<"CODIGOPEMU">(1000 + indice);
        p.grave<"TIPO">(tipo);
        p.grave<"DELETED">(excluido);
        p.grave<"DESCRICAO">(QStringLiteral("PRODUTO %1").arg(indice));
        p.grave<"ESTOQUEATUAL">(V(estoque));
        p.grave<"DATAULTIMAMOVIMENTACAOESTOQUE">(DataToDiaSerial(QStringLiteral("01/05/2024")));
        ASSERT_EQ(SaveProdutoComIndices(p), 0);
    }
};

TEST_F(EstoqueDiaTeste, TheSnapshotHoldsTheClosedDayAndItsShopProducts) {
    // No product and no fuel: nothing written, the mark stays.
    VerifiqueEstoqueDoDia();
    ASSERT_TRUE(QFile::exists(ArquivoMarcaEstoqueDoDia()));
    const int32_t dia = DataToDiaSerial(QStringLiteral("09/05/2024"));
    EXPECT_TRUE(GraveEstoqueFinalDoDia(dia));
    EXPECT_FALSE(QFile::exists(ArquivoEstoqueDoDia()));
    EXPECT_TRUE(QFile::exists(ArquivoMarcaEstoqueDoDia()));

    produto(1, 0, false, "12,5");
    produto(2, 2, false, "3");   // a service: no line
    produto(3, 0, true, "7");    // deleted: no line
    EXPECT_TRUE(GraveEstoqueFinalDoDia(dia));
    EXPECT_FALSE(QFile::exists(ArquivoMarcaEstoqueDoDia()));
    QStringList linhas;
    ASSERT_TRUE(CarregueArquivoTexto(ArquivoEstoqueDoDia(), linhas));
    ASSERT_EQ(linhas.size(), 10);
    EXPECT_EQ(linhas[0], QString::number(dia));
    EXPECT_EQ(linhas[1], QStringLiteral("DATA_MOVIMENTO=") + QString::number(dia));
    EXPECT_EQ(linhas[2], QStringLiteral("DATA_ESTOQUE=10/05/2024"));
    EXPECT_EQ(linhas[4], QStringLiteral("NUMERO_FABRICACAO=") + frmMain().NumeroSerieECF);
    const QString fe = QStringLiteral("\u00FE");
    EXPECT_EQ(linhas[9], fe + "P" + fe + fe + "1" + fe + fe + "1001" + fe + fe + "12,500" + fe + fe +
                             QString::number(DataToDiaSerial(QStringLiteral("01/05/2024"))) + fe);
    EstoqueDoDia e;
    ASSERT_TRUE(LeiaEstoqueFinalDoDia(e));
    EXPECT_EQ(e.dia, dia);
    EXPECT_EQ(e.quantidadeProdutos(), 1);
    Valor q;
    ASSERT_TRUE(e.estoqueProduto(1, q));
    EXPECT_EQ(q, TextoToValor3Dec(QStringLiteral("12,500")));
    EXPECT_FALSE(e.estoqueProduto(2, q));
    EXPECT_EQ(e.valor(QStringLiteral("hora_estoque")), QStringLiteral("22:00:00"));

    // A Z of an earlier day never replaces it, and leaves the mark alone.
    VerifiqueEstoqueDoDia();
    const QByteArray antes = estacao.leia(QStringLiteral("DATA/W61690321.DAT"));
    EXPECT_FALSE(GraveEstoqueFinalDoDia(SubtraiaDiasDiaSerial(dia, 1)));
    EXPECT_EQ(estacao.leia(QStringLiteral("DATA/W61690321.DAT")), antes);
}

// Each quantity reads as its three-decimal text reads through the money readers, whatever its
// form: the writer's own texts (cut to two decimals, signs, leading zeros, the widest that fit) and
// others (two or four decimals, a point, blanks, too wide, not a number).
TEST_F(EstoqueDiaTeste, EachQuantityReadsAsItsTextReadsThroughTheMoneyReaders) {
    const char* textos[] = {"12,500", "0,000", "-3,256", "-0,009", "007,129", "99999999999,999", "-99999999999,999",
                            "999999999999,999", "-999999999999,999", "12,50", "12,5678", "1.234,567", " 4,000", "4,000 ", "+2,000",
                            "abc", "", "-", ",500", "5,", "1234567890123,000"};
    const QString fe = QStringLiteral("\u00FE");
    QStringList linhas{QStringLiteral("46000"), QStringLiteral("DATA_MOVIMENTO=46000")};
    for (int i = 0; i < int(std::size(textos)); ++i)
        linhas << fe + "P" + fe + fe + QString::number(i + 1) + fe + fe + "1" + fe + fe + QString::fromLatin1(textos[i]) +
                      fe + fe + "46000" + fe;
    ASSERT_TRUE(SaveFileFromStringList(ArquivoEstoqueDoDia(), linhas));
    EstoqueDoDia e;
    ASSERT_TRUE(LeiaEstoqueFinalDoDia(e));
    ASSERT_EQ(e.quantidadeProdutos(), qsizetype(std::size(textos)));
    for (int i = 0; i < int(std::size(textos)); ++i) {
        // The line's field as the field splitter gives it, trimmed.
        const QString campo = QString::fromLatin1(textos[i]).trimmed();
        Valor q;
        ASSERT_TRUE(e.estoqueProduto(i + 1, q)) << textos[i];
        EXPECT_EQ(q, TextoToValor3Dec(ValorToTexto3Dec(TextoToValor(campo)))) << textos[i];
    }
}

// A catalogue's snapshot (megabytes, read in parts side by side) reads as its lines in their order:
// indexes out of order, an index twice (its first line holding, whichever part holds the other),
// lines the long way (a blank in a field), fuels, both line ends; and a file of the day alone is refused.
TEST_F(EstoqueDiaTeste, ALargeSnapshotReadsAsItsLinesInTheirOrder) {
    const QString fe = QStringLiteral("\u00FE");
    constexpr int Linhas = 120000, Indices = 100000;
    QByteArray bytes = "46000\r\nDATA_MOVIMENTO=46000\r\n";
    std::map<int, QString> produtos, combustiveis;
    for (int i = 0; i < Linhas; ++i) {
        const int indice = int((int64_t(i) * 7919) % Indices) + 1;
        const bool combustivel = i % 997 == 0;
        QString quantidade = QStringLiteral("%1,%2").arg(i % 9973).arg(i % 1000, 3, 10, QLatin1Char(u'0'));
        if (i % 1301 == 0) quantidade = u' ' + quantidade;
        const QString linha = fe + (combustivel ? "C" : "P") + fe + fe + QString::number(indice) + fe + fe + "1" + fe + fe +
                              quantidade + fe + fe + "46000" + fe;
        bytes += Codec::paraWin1252(linha) + (i % 2 ? "\n" : "\r\n");
        (combustivel ? combustiveis : produtos).emplace(indice, quantidade.trimmed());
    }
    ASSERT_GT(bytes.size(), 3 << 20);
    ASSERT_TRUE(SubstituaArquivo(ArquivoEstoqueDoDia(), bytes));
    EstoqueDoDia e;
    ASSERT_TRUE(LeiaEstoqueFinalDoDia(e));
    EXPECT_EQ(e.dia, 46000);
    EXPECT_EQ(e.valor(QStringLiteral("DATA_MOVIMENTO")), QStringLiteral("46000"));
    ASSERT_EQ(e.quantidadeProdutos(), qsizetype(produtos.size()));
    ASSERT_EQ(e.quantidadeCombustiveis(), qsizetype(combustiveis.size()));
    const auto lida = [](const QString& campo) { return TextoToValor3Dec(ValorToTexto3Dec(TextoToValor(campo))); };
    for (const auto& [indice, campo] : produtos) {
        Valor q;
        ASSERT_TRUE(e.estoqueProduto(indice, q)) << indice;
        ASSERT_EQ(q, lida(campo)) << indice;
    }
    for (const auto& [indice, campo] : combustiveis) {
        Valor q;
        ASSERT_TRUE(e.estoqueCombustivel(indice, q)) << indice;
        ASSERT_EQ(q, lida(campo)) << indice;
    }
    for (const QByteArray& so : {QByteArray("46000\r\n"), QByteArray("46000\n"), QByteArray("46000")}) {
        ASSERT_TRUE(SubstituaArquivo(ArquivoEstoqueDoDia(), so));
        EXPECT_FALSE(LeiaEstoqueFinalDoDia(e)) << so.constData();
    }
}

}  // namespace
