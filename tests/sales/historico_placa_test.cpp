// The last coupons of a plate, read through its consumption index.
#include "common/campos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "coupon/manutencao_cupom.h"
#include "data/records/layouts_cupom.h"
#include "sales/cliente/historico_placa.h"
#include "support/estacao_temporaria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

void grave(const QString& arquivo, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray chaves(std::initializer_list<int32_t> ks) {
    QByteArray b;
    for (int32_t k : ks) b += QByteArray(reinterpret_cast<const char*>(&k), 4);
    return b;
}
RegCupom cupom(int32_t chave, int32_t coo, bool cancelado) {
    RegCupom c;
    c.grave<"INDEXFIELD">(chave);
    c.grave<"NUMERO_COO">(coo);
    c.grave<"DATA">(QStringLiteral("01/03/2024"));
    c.grave<"CANCELADO">(cancelado);
    c.grave<"ODOMETRO">(1000 * chave);
    return c;
}
RegCupomProduto item(int32_t chave, int32_t bico, const char* litros) {
    RegCupomProduto i;
    i.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
    i.grave<"BICO_COD">(bico);
    i.grave<"QUANTIDADE">(TextoToValor3Dec(QString::fromLatin1(litros)));
    return i;
}

TEST(HistoricoPlaca, NewestFirstSkippingCancelledAndMissingCoupons) {
    EstacaoTemporaria estacao;
    grave(ArquivoCupomDAT(), cupom(1, 11, false).bytes() + cupom(2, 12, false).bytes() + cupom(3, 13, true).bytes() +
                                 cupom(5, 15, false).bytes());
    grave(ArquivoCupomProdutosDAT(), item(1, 1, "10,000").bytes() + item(2, 1, "20,500").bytes() +
                                         item(2, -1, "3,000").bytes() + item(5, 2, "5,000").bytes());
    grave(PastaInfoConsumo() + "P_ABC-1234.NFO", chaves({1, 2, 3, 4, 5}));
    QStringList l;
    ASSERT_EQ(ReturnHistoricoConsumoPlaca(" ABC-1234 ", 2, l), HistoricoPlaca::Ok);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(ReturnCampo(1, DelimitadorCampos, l[0]), "15");
    EXPECT_EQ(ReturnCampo(1, DelimitadorCampos, l[1]), "12");
    EXPECT_EQ(ReturnCampo(8, DelimitadorCampos, l[1]), "20,500");  // the product without nozzle is no fuel
    EXPECT_EQ(ReturnCampo(6, DelimitadorCampos, l[1]), "2000");
    EXPECT_EQ(ReturnHistoricoConsumoPlaca("XYZ-0000", 5, l), HistoricoPlaca::SemPlaca);
    EXPECT_EQ(ReturnHistoricoConsumoPlaca("        ", 5, l), HistoricoPlaca::SemPlaca);
    grave(PastaInfoConsumo() + "P_QQQ-0000.NFO", chaves({3}));
    EXPECT_EQ(ReturnHistoricoConsumoPlaca("QQQ-0000", 5, l), HistoricoPlaca::SemCupons);
}

// A typed plate never names a file outside the consumption indexes.
TEST(HistoricoPlaca, APlateWithOtherCharactersNamesNoFile) {
    EstacaoTemporaria estacao;
    grave(ArquivoCupomDAT(), cupom(1, 11, false).bytes());
    QDir().mkpath(PastaInfoConsumo() + "P_A");
    grave(PastaInfoConsumo() + "B.NFO", chaves({1}));
    QStringList l;
    for (const char* placa : {"A/../B", "A\\..\\B", "abc-1234", "AB*1234"})
        EXPECT_EQ(ReturnHistoricoConsumoPlaca(QString::fromLatin1(placa), 5, l), HistoricoPlaca::SemPlaca) << placa;
    EXPECT_TRUE(l.isEmpty());
}

}  // namespace
