#include "cadastros_teste.h"
#include "common/codigos_barras.h"
#include "common/valores.h"
#include "registry/arquivos_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/kits/kits.h"
#include "registry/kits/venda_kit.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QDirIterator>
#include <QMap>
#include <QSet>

namespace {

// Every file under the folder with its bytes.
QMap<QString, QByteArray> retrato(const QString& pasta) {
    QMap<QString, QByteArray> arquivos;
    QDirIterator i(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QString nome = i.next();
        QFile f(nome);
        if (f.open(QIODevice::ReadOnly)) arquivos.insert(QDir(pasta).relativeFilePath(nome), f.readAll());
    }
    return arquivos;
}

class CadastrosDemo : public CadastrosTeste {};

TEST_F(CadastrosDemo, ARerunOverTheStationChangesNothing) {
    ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
    const QMap<QString, QByteArray> primeiro = retrato(estacao.pasta());
    EXPECT_TRUE(primeiro.contains("DATA/PRODUTOS.DAT"));
    relogio_.avance(86400 * 1000);
    ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
    EXPECT_EQ(retrato(estacao.pasta()), primeiro);
}

TEST_F(CadastrosDemo, TheStationCanSellFromItsData) {
    ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
    EXPECT_EQ(frmMain().PastaDados, comBarra(QDir(estacao.pasta()).absolutePath()) + "DATA/") << "folders put back";
    ASSERT_TRUE(CarregueCachesCadastros());

    int loja = 0;
    QSet<int64_t> codigos;
    VarraArquivo<LayoutProduto>(ArquivoDados(ArquivoProdutos), [&](const RegProduto& p, int64_t) {
        EXPECT_TRUE(CheckSumProdutoValido(p)) << p.chave();
        if (p.leia<"TIPO">() != TipoProduto::Produto) return false;
        ++loja;
        const QString codigo = IntToStrZeros(13, p.leia<"CODIGOBARRA">().parteInteira());
        EXPECT_TRUE(EANValido(codigo, false)) << codigo.toStdString();
        codigos.insert(p.leia<"CODIGOBARRA">().parteInteira());
        RegProduto achado;
        EXPECT_TRUE(ReturnProdutoMain_ByCodBarraIndexado(p.leia<"CODIGOBARRA">(), achado));
        EXPECT_EQ(achado.chave(), p.chave());
        return false;
    });
    EXPECT_EQ(loja, 200);
    EXPECT_EQ(codigos.size(), 200);

    QSet<QString> bombas;
    for (int numero = 1; numero <= 8; ++numero) {
        RegBico b;
        ASSERT_TRUE(ReturnBico_ByCodigoVenda(numero, b)) << numero;
        EXPECT_TRUE(CheckSumBicoValido(b));
        bombas.insert(b.leia<"IDBomba">());
        RegProduto p;
        ASSERT_TRUE(ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p));
        EXPECT_EQ(p.leia<"TIPO">(), TipoProduto::Combustivel);
        RegCombustivel c;
        ASSERT_TRUE(ReturnCombustivel_ByBico(b.chave(), c));
        EXPECT_EQ(c.leia<"Descricao">(), p.leia<"DESCRICAO">());
        // A fuel taxed by substitution carries its CEST on the electronic documents.
        DadosFiscaisProduto fiscais;
        ASSERT_TRUE(ReturnDadosAuxiliaresProduto(p, fiscais));
        EXPECT_EQ(ReturnCSTProduto(p), 60);
        EXPECT_EQ(fiscais.CEST.size(), 7) << numero;
        EXPECT_GT(ReturnPrecoBico_ByCodigoVenda(numero), Valor());
        Valor estoque;
        EXPECT_TRUE(ReturnEstoqueTanque_ByTanqueLMC(b.leia<"TanqueLMC">(), estoque));
    }
    EXPECT_EQ(bombas.size(), 4);
    EXPECT_EQ(cadastros().ListaTanquesLMC.size(), 4);

    QString descricao;
    EXPECT_GT(ReturnFormaDinheiro(descricao), 0);
    EXPECT_EQ(descricao, "DINHEIRO");
    RegFormaPagamento f;
    EXPECT_TRUE(ReturnFormaValeCliente(f));
    QSet<int> tipos;
    VarraArquivo<LayoutFormaPagamento>(ArquivoDados(ArquivoFormasPagamento), [&](const RegFormaPagamento& r, int64_t) {
        tipos.insert(r.leia<"TIPO">() * 10 + r.leia<"OPERACAO">());
        return false;
    });
    EXPECT_EQ(tipos, QSet<int>({10, 20, 42, 41, 70, 100}))
        << "cash, cheque, debit and credit card, vouchers, digital wallet";

    ASSERT_EQ(cadastros().ListaKitsProdutos.size(), 4);
    for (int32_t id : {1, 2, 3, 4}) {
        QStringList definicao;
        ASSERT_TRUE(ReturnDefinicaoKitProdutos_ByID(id, definicao));
        EXPECT_TRUE(KITComponentesExistem(definicao)) << id;
        EXPECT_FALSE(ComponentesKit(definicao).isEmpty());
    }
    // The pack of six bottles shares the bottle's barcode: the sale asks which one is sold.
    RegProduto fardo;
    ASSERT_TRUE(ReturnProdutoKit_ByCodBarra(TextoInteiroToValor(QStringLiteral("7890001000153")), fardo));
    EXPECT_EQ(fardo.leia<"DESCRICAO">().trimmed(), "FARDO AGUA MINERAL 2L 6UN");
    EXPECT_GT(ReturnIndexProduto_ByCodBarra(TextoInteiroToValor(QStringLiteral("7890001000153"))), 0);
    EXPECT_EQ(LeiaVersaoProdutos(), 268);
    EXPECT_EQ(LeiaVersaoFormasPagamento(), 148);
}

}  // namespace
