// The check value of an item record, as stored in CUPOM_PRODUTOS.DAT and in the CHECKSUM column:
// every station and the back office check the same numbers, so they are pinned here.
#include "coupon/cupom_registros.h"

#include <gtest/gtest.h>

namespace {

struct CasoItem {
    const char* rotulo;
    int32_t chave;
    uint16_t numero;
    int32_t bico, bicoPemu;
    uint16_t tipo;
    int64_t codigoBarras;  // ten-thousandths, as all money fields below
    int32_t produto, produtoPemu;
    int64_t quantidade;
    uint16_t vendedor;
    int64_t aliquota;
    bool icmsst;
    uint16_t unidade;
    const char* descricao;
    const char* figuracao;
    int64_t preco, total, qdeAutomacao;
    int32_t horaAutomacao, dataAutomacao;
    int64_t encerrante, descAcres, custo;
    const char* serie;
    bool cancelado;
    int32_t esperado;
};

RegCupomProduto item(const CasoItem& c) {
    RegCupomProduto r;
    r.grave<"INDEXFIELD_CUPOM_MAIN">(c.chave);
    r.grave<"NUMERO_ITEM">(c.numero);
    r.grave<"CANCELADO">(c.cancelado);
    r.grave<"BICO_COD">(c.bico);
    r.grave<"BICO_CODPEMU">(c.bicoPemu);
    r.grave<"TIPOITEM">(c.tipo);
    r.grave<"PRODUTO_CODBARRAS">(Valor::deBruto(c.codigoBarras));
    r.grave<"PRODUTO_COD">(c.produto);
    r.grave<"PRODUTO_CODPEMU">(c.produtoPemu);
    r.grave<"QUANTIDADE">(Valor::deBruto(c.quantidade));
    r.grave<"VENDEDOR_CODPEMU">(c.vendedor);
    r.grave<"ALIQUOTA_ICMS">(Valor::deBruto(c.aliquota));
    r.grave<"ICMSST">(c.icmsst);
    r.grave<"PRODUTO_UNMEDIDA">(c.unidade);
    r.grave<"PRODUTO_DESC">(QString::fromUtf8(c.descricao));
    r.grave<"PRODUTO_FIGURACAO">(QString::fromUtf8(c.figuracao));
    r.grave<"PRECO_VENDA">(Valor::deBruto(c.preco));
    r.grave<"TOTAL">(Valor::deBruto(c.total));
    r.grave<"AUTOMACAO_QDE">(Valor::deBruto(c.qdeAutomacao));
    r.grave<"AUTOMACAO_HORA">(c.horaAutomacao);
    r.grave<"AUTOMACAO_DATA">(c.dataAutomacao);
    r.grave<"AUTOMACAO_ENC">(Valor::deBruto(c.encerrante));
    r.grave<"DESCACRES_ITEM">(Valor::deBruto(c.descAcres));
    r.grave<"PRECO_CUSTO">(Valor::deBruto(c.custo));
    r.grave<"NUMERO_SERIE_ECF">(QString::fromUtf8(c.serie));
    // Fields outside the check: they change nothing.
    r.grave<"CHECKSUM">(123456);
    r.grave<"CANCELADO_ANDAMENTO">(1);
    r.grave<"CHAVE_ABAST">(Valor::deInteiro(77));
    return r;
}

}  // namespace

TEST(CodigoVerificacaoItem, ValoresConhecidos) {
    const CasoItem casos[] = {
        {"registro vazio", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, 0, "", "", 0, 0, 0, 0, 0, 0, 0, 0, "", false, 9565502},
        {"combustivel da bomba", -3, 1, 4, 104, 1, 78912345, 12, 1012, 254370, 5, 250000, false, 1, "GASOLINA COMUM",
         "T25,00", 59990, 1526000, 254370, 143512, 46000, 1234567890, 0, 41230, "BE091010100011223344", false, 1824561},
        {"produto com desconto e acentos", 1500, 17, 0, 0, 0, 78912345678900000, 100321, 200321, 30000, 12, 180000,
         true, 3, "pão de açúcar ção ÀÉÎÕÜ àéîõü ñÑ ýÿ", "F1", 34900, 94230, 0, 0, 0, 0, -10470, 21000,
         "AB1234", true, 1061191},
        {"quarta casa e negativos", -2147483647, 65535, -1, -2, 65535, -5, -2147483647, 2147483647, 12345, 65535,
         9990000, false, 65535, "ºª€µß«»§ x", "¹²³ abc XYZ", -1, -99999999, 99995, -1, -2, 9223372036854775807LL,
         -9223372036854775807LL, 5, "x", false, 4967740},
        {"textos cheios", 7, 300, 0, 0, 2, 0, 1, 1, 10000, 0, 9980000, true, 1,
         "abcdefghijklmnopqrstuvwxyz0123456789 ABCDEFGHIJKLM",
         "figuracao longa com texto de sessenta caracteres ou mais alem do campo", 10000, 10000, 0, 0, 0, 0, 0, 0,
         "12345678901234567890123", true, 7128593},
    };
    for (const CasoItem& c : casos) EXPECT_EQ(CupomProduto_CalculeCodigoVerificacao(item(c)), c.esperado) << c.rotulo;
}

TEST(CodigoVerificacaoItem, MaiusculasEMinusculasDaoOMesmoValor) {
    RegCupomProduto a, b;
    a.grave<"PRODUTO_DESC">(QStringLiteral("pão de açúcar"));
    b.grave<"PRODUTO_DESC">(QStringLiteral("PÃO DE AÇÚCAR"));
    EXPECT_EQ(CupomProduto_CalculeCodigoVerificacao(a), CupomProduto_CalculeCodigoVerificacao(b));
    b.grave<"PRODUTO_DESC">(QStringLiteral("PAO DE ACUCAR"));
    EXPECT_NE(CupomProduto_CalculeCodigoVerificacao(a), CupomProduto_CalculeCodigoVerificacao(b));
}
