// The coupon repairs of the maintenance window: the rewrites keep the sound records only and the
// old files until the copy is whole; the consumption indexes are written again from CUPOM.DAT.
#include "common/estado.h"
#include "coupon/cupom_registros.h"
#include "coupon/manutencao_cupom.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

RegCupomProduto item(int32_t chave, int numero) {
    RegCupomProduto r;
    r.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
    r.grave<"NUMERO_ITEM">(uint16_t(numero));
    r.grave<"PRODUTO_CODBARRAS">(Valor::deInteiro(7891000000001));
    r.grave<"PRODUTO_COD">(10);
    r.grave<"PRODUTO_CODPEMU">(510);
    r.grave<"QUANTIDADE">(Valor::deInteiro(1));
    r.grave<"PRECO_VENDA">(Valor::deInteiro(5));
    r.grave<"TOTAL">(Valor::deInteiro(5));
    r.grave<"PRODUTO_DESC">(QStringLiteral("ÓLEO 1L"));
    return r;
}

RegCupom cupom(int32_t chave, const QString& placa = {}, const QString& documento = {}) {
    RegCupom c;
    c.grave<"INDEXFIELD">(chave);
    c.grave<"DATA">(QStringLiteral("15/03/2024"));
    c.grave<"PLACA">(placa);
    c.grave<"CPFCNPJ">(documento);
    return c;
}

template <class R>
QByteArray bytes(std::initializer_list<R> registros) {
    QByteArray b;
    for (const R& r : registros) b += r.bytes();
    return b;
}

QList<int32_t> chaves(const QByteArray& b, int tamanho) {
    QList<int32_t> k;
    for (int i = 0; i + 4 <= b.size(); i += tamanho)
        k << int32_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8 | uint8_t(b[i + 2]) << 16 | uint32_t(uint8_t(b[i + 3])) << 24);
    return k;
}

class ManutencaoCupom : public ::testing::Test {
protected:
    QStringList textos() const {
        QStringList t;
        for (const PedidoOperador& p : operador.pedidos()) t << p.texto;
        return t;
    }
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
};

}  // namespace

TEST_F(ManutencaoCupom, ItemRewriteKeepsTheSoundItemsAndTheOldFileBeside) {
    RegCupomProduto semCodigo = item(5, 2);
    semCodigo.grave<"PRODUTO_COD">(0);
    RegCupomProduto controle = item(6, 2);
    controle.grave<"PRODUTO_DESC">(QStringLiteral("OLEO\x01"));
    const QByteArray antes = bytes({item(5, 1), item(5, 1001), semCodigo, item(106, 1), item(6, 1), controle,
                                    item(0, 1), item(7, 1)});
    estacao.escreva("DATA/PDV/CUPOM_PRODUTOS.DAT", antes);
    operador.responda(mrOk);
    ReescrevaArquivoProdutosCupons();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("RESULTADO DO PROCESSAMENTO - PRODUTOS DOS CUPONS FISCAIS:\r\r"
                                                   "Registros com erro de leitura (perdidos): 0\rRegistros inválidos: 5")});
    EXPECT_EQ(chaves(estacao.leia("DATA/PDV/CUPOM_PRODUTOS.DAT"), RegCupomProduto::Tamanho), QList<int32_t>({5, 6, 7}));
    EXPECT_EQ(estacao.leia("DATA/PDV/CUPOM_PRODUTOS.DAT_0001"), antes);
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "DATA/PDV/CUPOM_PRODUTOS.TMP1"));
}

TEST_F(ManutencaoCupom, HeaderRewriteReplacesOnlyWithSomethingLeft) {
    const QByteArray zeros = bytes({cupom(0), cupom(0)});
    estacao.escreva("DATA/PDV/CUPOM.DAT", zeros);
    operador.responda(mrOk);
    ReescrevaArquivoCupons();
    EXPECT_TRUE(textos().value(0).endsWith(QStringLiteral("Registros inválidos: 2")));
    EXPECT_EQ(estacao.leia("DATA/PDV/CUPOM.DAT"), zeros);

    const QByteArray antes = bytes({cupom(3), cupom(0), cupom(8)});
    estacao.escreva("DATA/PDV/CUPOM.DAT", antes);
    operador.responda(mrOk);
    ReescrevaArquivoCupons();
    EXPECT_TRUE(textos().value(1).endsWith(QStringLiteral("Registros inválidos: 1")));
    EXPECT_EQ(chaves(estacao.leia("DATA/PDV/CUPOM.DAT"), RegCupom::Tamanho), QList<int32_t>({3, 8}));
    EXPECT_EQ(estacao.leia("DATA/PDV/CUPOM.DAT_0001"), antes);
    EXPECT_TRUE(QFile::exists(ArquivoCupomIDX()));
    EXPECT_TRUE(QFile::exists(ArquivoCupomDTM()));
}

TEST_F(ManutencaoCupom, ConsumptionIndexesRebuiltFromTheCoupons) {
    estacao.escreva("DATA/PDV/CUPOM.DAT",
                    bytes({cupom(1, "ABC1D23"), cupom(2, "-", "529.982.247-25"), cupom(3, " ABC1D23 "), cupom(4, "../X")}));
    estacao.escreva("DATA/PDV/INFO/P_VELHA.NFO", QByteArray(4, '\1'));
    estacao.escreva("DATA/PDV/INFO/OUTRO.NFO", QByteArray(4, '\1'));
    RecrieArquivosConsumoPlaca();
    EXPECT_TRUE(operador.pedidos().isEmpty());
    EXPECT_EQ(QDir(PastaInfoConsumo()).entryList(QDir::Files, QDir::Name),
              QStringList({"C_00052998224725.NFO", "OUTRO.NFO", "P_ABC1D23.NFO"}));
    EXPECT_EQ(chaves(estacao.leia("DATA/PDV/INFO/P_ABC1D23.NFO"), 4), QList<int32_t>({1, 3}));
    EXPECT_EQ(chaves(estacao.leia("DATA/PDV/INFO/C_00052998224725.NFO"), 4), QList<int32_t>({2}));
}
