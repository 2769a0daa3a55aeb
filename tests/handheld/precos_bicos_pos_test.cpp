// The terminals' nozzle cache and the special prices of the payment forms' price groups, and a
// fueling's nozzle found by its automation code.
#include "common/estado.h"
#include "common/valores.h"
#include "handheld/precos_bicos_pos.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "registry/precos/precos_especiais.h"
#include "registry/produtos/produtos.h"
#include "support/estacao_temporaria.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

Valor v3(const char* t) { return TextoToValor3Dec(QLatin1String(t)); }
Valor v2(const char* t) { return TextoToValor(QLatin1String(t)); }

class PrecosBicosPOSTest : public ::testing::Test {
protected:
    void SetUp() override {
        produto(1, 501);
        produto(2, 502);
        bico(1, 1, "01", "GC", 1);
        bico(2, 2, "02", "GA", 2);
        bico(3, 4, "04", "DEL", 1, true);
        bico(4, 5, "02", "OUT", 1);  // the same automation code as nozzle 2, later in the file
        regra(5, 501, "AP", "10,000");
        regra(5, 502, "DV", "10,000");
        regra(6, 501, "VF", "1,000");
        regra(7, 501, "VF", "4,500");
        regra(7, 502, "A1", "0,100");
        RegFormaPagamento dinheiro;
        dinheiro.grave<"INDEXFIELD">(1);
        dinheiro.grave<"CODIGOPEMU">(1);
        dinheiro.grave<"DESCRICAO">(QStringLiteral("DINHEIRO"));
        dinheiro.grave<"TIPO">(1);
        dinheiro.grave<"CODTABELAPRECOESPECIAL">(7);
        ASSERT_EQ(GraveFormaPagamento(dinheiro), 0);
        precos.AtualizePrecosEspeciaisBicos(5, 0);  // debit priced by group 5, credit by none
    }
    static void produto(int indice, int codigoPemu) {
        RegProduto p;
        p.grave<"INDEXFIELD">(indice);
        p.grave<"CODIGOPEMU">(codigoPemu);
        p.grave<"TIPO">(1);
        p.grave<"PRECOCUSTO">(v3("4,000"));
        ASSERT_EQ(SaveProdutoComIndices(p), 0);
    }
    static void bico(int indice, int numero, const char* hexa, const char* sigla, int produto, bool excluido = false) {
        RegBico b;
        b.grave<"INDEXFIELD">(indice);
        b.grave<"DELETED">(excluido);
        b.grave<"CodigoVenda">(numero);
        b.grave<"CodProduto">(produto);
        b.grave<"SiglaTanque">(QLatin1String(sigla));
        b.grave<"Identificacao">(QStringLiteral("BICO ") + QLatin1String(sigla));
        b.grave<"Hexa">(QLatin1String(hexa));
        ASSERT_EQ(GraveBico(b), 0);
    }
    static void regra(int grupo, int produto, const char* tipo, const char* valor) {
        RegGrupoPreco g;
        g.grave<"INDEXFIELD">(grupo);
        g.grave<"NOME">(QStringLiteral("POS"));
        GraveGrupoPreco(g);  // once per group; a second write of the key is refused
        RegGrupoPrecoProduto r;
        r.grave<"GRUPO">(grupo);
        r.grave<"TIPO">(1);
        r.grave<"CODIGO">(produto);
        r.grave<"REGRA">(QLatin1String(tipo));
        r.grave<"VALOR">(v3(valor));
        ASSERT_EQ(GraveGrupoPrecoProduto(r), 0);
    }

    EstacaoTemporaria estacao;
    PrecosEspeciaisPOS precos;
};

TEST_F(PrecosBicosPOSTest, CacheDosBicosVivos) {
    EXPECT_EQ(precos.ProdutoDoBico(1), 501);
    EXPECT_EQ(precos.CodigoHexaDoBico(2), "02");
    EXPECT_EQ(precos.ProdutoDoBico(4), 0) << "deleted";
    EXPECT_EQ(precos.CodigoHexaDoBico(4), "");
    EXPECT_EQ(precos.ProdutoDoBico(9), 0);
}

TEST_F(PrecosBicosPOSTest, PrecoEspecialPorForma) {
    struct Caso {
        int32_t grupo, bico;
        const char *ppl, *total, *totalEsperado, *pplEsperado;
    };
    const Caso casos[] = {
        {5, 1, "5,999", "59,99", "65,99", "6,599"},   // AP 10: 6,5989 rounded
        {5, 2, "6,000", "60,00", "60,00", "6,000"},   // DV larger than the price: unchanged
        {6, 1, "5,000", "50,00", "50,00", "5,000"},   // credit has no group: group 6 not loaded
        {7, 1, "5,000", "50,00", "45,00", "4,500"},   // the cash form's group: VF 4,500 on 10 litres
        {7, 2, "6,000", "30,00", "20,50", "4,100"},   // A1: cost 4,000 + 0,100 on 5 litres
        {5, 9, "5,000", "50,00", "50,00", "5,000"},   // no such nozzle
    };
    for (const Caso& c : casos) {
        Valor ppl;
        const Valor total = precos.CalculePrecoEspecial(c.grupo, c.bico, v3(c.ppl), v2(c.total), Valor(), ppl);
        EXPECT_EQ(ValorToTexto(total), QLatin1String(c.totalEsperado)) << c.grupo << " " << c.bico;
        EXPECT_EQ(ValorToTexto3Dec(ppl), QLatin1String(c.pplEsperado)) << c.grupo << " " << c.bico;
    }
}

TEST_F(PrecosBicosPOSTest, BicoPeloCodigoDaAutomacao) {
    const BicoPorHexa dois = LocalizeBicoPorHexa(QStringLiteral("02"));
    ASSERT_TRUE(dois.encontrado);
    EXPECT_EQ(dois.numero, 2) << "the first in file order";
    EXPECT_EQ(dois.sigla, "GA");
    EXPECT_EQ(dois.combustivel, 502);
    EXPECT_EQ(dois.descricao, "BICO GA");
    EXPECT_FALSE(LocalizeBicoPorHexa(QStringLiteral("04")).encontrado) << "deleted";
    ASSERT_TRUE(QFile::remove(QDir(frmMain().PastaDados).filePath(QLatin1String(ArquivoBicos))));
    EXPECT_FALSE(LocalizeBicoPorHexa(QStringLiteral("01")).encontrado);
    precos.AtualizePrecosEspeciaisBicos(5, 0);
    EXPECT_EQ(precos.CodigoHexaDoBico(1), "") << "no nozzle file, an empty cache";
}

}  // namespace
