#include "cadastros_teste.h"
#include "support/espera_teste.h"
#include "data/records/diario_registros.h"
#include "common/calendario.h"
#include "registry/produtos/indices_produtos.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

RegProduto produto(int32_t chave, int32_t codigoPemu, int64_t codigoBarra, int tipo, const char* descricao,
                   bool excluido = false) {
    RegProduto p;
    p.grave<"INDEXFIELD">(chave);
    p.grave<"DELETED">(excluido);
    p.grave<"CODIGOPEMU">(codigoPemu);
    p.grave<"CODIGOBARRA">(Valor::deInteiro(codigoBarra));
    p.grave<"TIPO">(tipo);
    p.grave<"DESCRICAO">(texto(descricao));
    p.grave<"VENDAFINAL">(Valor::deInteiro(chave));
    p.grave<"ESTOQUEATUAL">(Valor::deInteiro(10));
    return p;
}

// Duplicate barcodes, a deleted product before a live one of the same barcode, one back-office
// code under two kinds, and a fuel.
class Produtos : public CadastrosTeste {
protected:
    void SetUp() override { cadastre(); }
    void cadastre() {
        escreva<LayoutProduto>("PRODUTOS.DAT", {
            produto(1, 501, 111, 0, "ÁGUA MINERAL"),
            produto(2, 502, 222, 0, "BOLACHA", true),
            produto(3, 503, 222, 0, "BOLACHA NOVA"),
            produto(4, 504, 333, 2, "LAVAGEM"),
            produto(5, 504, 333, 0, "CERA"),
            produto(6, 1, 10000000, 1, "GASOLINA COMUM"),
        });
        ASSERT_TRUE(RecrieIndicesProdutosComProgresso());
    }

    static int32_t chaveDe(bool achou, const RegProduto& p) { return achou ? p.chave() : 0; }

    // The file replaced by a new one of the old one's size and modification time, its bytes
    // changed by muda, as the manager's side puts one in place.
    void substitua(const QString& arquivo, const std::function<void(QByteArray&)>& muda) {
        const QByteArray nome = QFile::encodeName(dados(arquivo));
        struct stat st {};
        ASSERT_EQ(::stat(nome.constData(), &st), 0);
        QFile antigo(dados(arquivo));
        ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
        QByteArray bytes = antigo.readAll();
        antigo.close();
        muda(bytes);
        escrevaBytes("SUBSTITUTO.NOVO", bytes);
        const struct timespec tempos[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dados("SUBSTITUTO.NOVO")).constData(), tempos, 0), 0);
        ASSERT_EQ(::rename(QFile::encodeName(dados("SUBSTITUTO.NOVO")).constData(), nome.constData()), 0);
    }
};

TEST_F(Produtos, BarcodeIndexHoldsOnlyLiveProductsAndTheFirstOfARun) {
    const struct {
        int64_t codigo;
        int32_t indexado, varrido;
    } casos[] = {
        {111, 1, 1},
        {222, 3, 2},  // the walk finds the deleted record first; the index knows only the live one
        {333, 4, 4},
        {10000000, 6, 6},
        {999, 0, 0},
    };
    for (const auto& c : casos) {
        const Valor codigo = Valor::deInteiro(c.codigo);
        RegProduto p;
        EXPECT_EQ(ReturnIndexProduto_ByCodBarra(codigo), c.indexado) << c.codigo;
        EXPECT_EQ(chaveDe(ReturnProdutoMain_ByCodBarraIndexado(codigo, p), p), c.indexado) << c.codigo;
        EXPECT_EQ(chaveDe(ReturnProdutoMain_ByCodBarra(codigo, p), p), c.varrido) << c.codigo;
    }
}

TEST_F(Produtos, LookupsByKindAndBackOfficeCode) {
    RegProduto p;
    EXPECT_EQ(chaveDe(ReturnProdutoMain_ByCodBarraETipo(Valor::deInteiro(333), 0, p), p), 5);
    EXPECT_EQ(chaveDe(ReturnProdutoMain_ByCodBarraETipo(Valor::deInteiro(333), 2, p), p), 4);
    EXPECT_FALSE(ReturnProdutoMain_ByCodBarraETipo(Valor::deInteiro(333), 1, p));
    EXPECT_EQ(chaveDe(ReturnProdutoMain_ByCodigoPemu(504, 0, p), p), 5);
    EXPECT_EQ(chaveDe(ReturnProdutoMain_ByCodigoPemu(504, 2, p), p), 4);
    EXPECT_FALSE(ReturnProdutoMain_ByCodigoPemu(502, 0, p)) << "a deleted product is not in the index";
    EXPECT_FALSE(ReturnProdutoMain_ByCodigoPemu(501, 2, p));
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(2, p));
    EXPECT_TRUE(p.leia<"DELETED">()) << "by key, a deleted record is returned for its caller to test";
    EXPECT_FALSE(ReturnProdutoMain_ByIndex(7, p));
    EXPECT_EQ(ReturnPrecoVendaProduto(3), Valor::deInteiro(3));
    EXPECT_EQ(ReturnPrecoVendaProduto(9), Valor());
}

TEST_F(Produtos, ACutFileGivesTheReadErrorInTheLog) {
    corte("PRODUTOS.DAT", 100);
    RegProduto p;
    EXPECT_FALSE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(999), p));
    EXPECT_TRUE(logContem("SYSTEM", "Erro de leitura no arquivo de produtos."));
    ASSERT_EQ(linhasLog("SYSTEM").size(), 1);
    EXPECT_FALSE(ReturnProdutoMain_ByIndex(6, p)) << "its record was cut";
    EXPECT_EQ(linhasLog("SYSTEM").size(), 2);
    EXPECT_TRUE(ReturnProdutoMain_ByIndex(5, p)) << "the whole records still read";
}

TEST_F(Produtos, AMissingFileIsLoggedByTheWalk) {
    QFile::remove(dados("PRODUTOS.DAT"));
    RegProduto p;
    EXPECT_FALSE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(111), p));
    EXPECT_TRUE(logContem("SYSTEM", "Funcao ReturnProdutoMain_ByCodBarra retornou arquivo nao encontrado PRODUTOS.DAT."));
}

TEST_F(Produtos, WritersKeepTheIndexesAsARebuildWouldMakeThem) {
    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(1, p));
    p.grave<"CODIGOBARRA">(Valor::deInteiro(444));
    p.grave<"DESCRICAO">(texto("ZIMBRO"));
    ASSERT_EQ(SaveProdutoComIndices(p), 0);
    ASSERT_EQ(SaveProdutoComIndices(produto(7, 507, 222, 0, "BALA")), 0);
    ASSERT_EQ(ExcluaProduto(3), 0);
    ASSERT_EQ(SaveProdutoComIndices(produto(2, 502, 555, 0, "BOLACHA DE VOLTA")), 0) << "a deleted one revived";
    EXPECT_EQ(ExcluaProduto(42), ResultadoProduto::NaoEncontrado);

    EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(111)), 0);
    EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(444)), 1);
    EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(222)), 7);
    EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(555)), 2);
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(1, p));
    EXPECT_TRUE(CheckSumProdutoValido(p));

    const QByteArray idx = leia("PRODUTOS.IDX"), cod = leia("PRODUTOS.COD"), pemu = leia("PRODUTOSCOD.PEMU");
    ASSERT_TRUE(RecrieIndicesProdutosComProgresso());
    EXPECT_EQ(idx, leia("PRODUTOS.IDX"));
    EXPECT_EQ(cod, leia("PRODUTOS.COD"));
    EXPECT_EQ(pemu, leia("PRODUTOSCOD.PEMU"));
    EXPECT_EQ(idx.size(), 6 * RegIndiceDescricaoProduto::Tamanho);
}

// The product whose index entry is the first or the last record of an index (or its only one)
// changed so that the entry moves, or deleted: the old entry goes, entry by entry, and each index
// is what a rebuild makes of PRODUTOS.DAT.
TEST_F(Produtos, AnEntryTakenFromTheFirstOrLastPlaceOfAnIndexLeavesNothingStale) {
    struct Caso {
        const char* indice;  // where the product's old entry is
        bool ultima;         // its last record (else its first)
        RegProduto novo;     // the product as written (deleted: removed)
        bool sozinho = false;  // the only product of the file
    };
    const Caso casos[] = {
        {"PRODUTOS.COD", true, produto(6, 1, 50, 1, "GASOLINA COMUM")},
        {"PRODUTOSCOD.PEMU", true, produto(4, 1, 333, 0, "LAVAGEM")},
        {"PRODUTOS.IDX", true, produto(4, 504, 333, 2, "ABACAXI")},
        {"PRODUTOS.COD", false, produto(1, 501, 99999999, 0, "ÁGUA MINERAL")},
        {"PRODUTOSCOD.PEMU", false, produto(6, 9000, 10000000, 1, "GASOLINA COMUM")},
        {"PRODUTOS.IDX", false, produto(1, 501, 111, 0, "ZIMBRO")},
        {"PRODUTOS.COD", true, produto(6, 1, 10000000, 1, "GASOLINA COMUM", true)},
        {"PRODUTOS.IDX", true, produto(4, 504, 333, 2, "LAVAGEM", true)},
        {"PRODUTOSCOD.PEMU", true, produto(4, 504, 333, 2, "LAVAGEM", true)},
        {"PRODUTOS.COD", false, produto(1, 501, 111, 0, "ÁGUA MINERAL", true)},
        {"PRODUTOSCOD.PEMU", false, produto(6, 1, 10000000, 1, "GASOLINA COMUM", true)},
        {"PRODUTOS.COD", false, produto(1, 777, 555, 0, "BOLO"), true},
        {"PRODUTOS.COD", false, produto(1, 501, 111, 0, "ÁGUA MINERAL", true), true},
    };
    // The product of an index's first or last entry, whatever the entry's layout.
    const auto produtoNaPonta = [this](const QString& indice, bool ultima) {
        const QByteArray b = leia(indice);
        const int tamanho = indice == "PRODUTOS.IDX" ? RegIndiceDescricaoProduto::Tamanho : 16;
        const int deslocamento = indice == "PRODUTOS.IDX" ? 48 : 8;
        if (b.size() < tamanho) return -1;
        int32_t chave;
        std::memcpy(&chave, b.constData() + (ultima ? b.size() - tamanho : 0) + deslocamento, 4);
        return int(chave);
    };
    for (const Caso& c : casos) {
        const int32_t chave = c.novo.chave();
        SCOPED_TRACE(QStringLiteral("product %1, %2 entry of %3%4")
                         .arg(chave)
                         .arg(c.ultima ? "last" : "first", c.indice, c.sozinho ? ", alone" : "")
                         .toStdString());
        if (c.sozinho) {
            escreva<LayoutProduto>("PRODUTOS.DAT", {produto(1, 501, 111, 0, "ÁGUA MINERAL")});
            ASSERT_TRUE(RecrieIndicesProdutosComProgresso());
        } else {
            cadastre();
        }
        ASSERT_EQ(produtoNaPonta(c.indice, c.ultima), chave);
        RegProduto antigo;
        ASSERT_TRUE(ReturnProdutoMain_ByIndex(chave, antigo));

        const qsizetype reconstrucoes = linhasLog("SYSTEM").filter("Erro ao atualizar o índice").size();
        ASSERT_EQ(c.novo.leia<"DELETED">() ? ExcluaProduto(chave) : SaveProdutoComIndices(c.novo), 0);
        EXPECT_EQ(linhasLog("SYSTEM").filter("Erro ao atualizar o índice").size(), reconstrucoes)
            << "changed entry by entry, not rebuilt";
        RegProduto p;
        if (c.novo.leia<"DELETED">() || antigo.leia<"CODIGOBARRA">() != c.novo.leia<"CODIGOBARRA">()) {
            EXPECT_NE(chaveDe(ReturnProdutoMain_ByCodBarraIndexado(antigo.leia<"CODIGOBARRA">(), p), p), chave);
        }
        if (c.novo.leia<"DELETED">() || antigo.leia<"CODIGOPEMU">() != c.novo.leia<"CODIGOPEMU">()) {
            EXPECT_FALSE(ReturnProdutoMain_ByCodigoPemu(antigo.leia<"CODIGOPEMU">(), antigo.leia<"TIPO">(), p));
        }
        const QByteArray idx = leia("PRODUTOS.IDX"), cod = leia("PRODUTOS.COD"), pemu = leia("PRODUTOSCOD.PEMU");
        ASSERT_TRUE(RecrieIndicesProdutosComProgresso());
        EXPECT_EQ(idx, leia("PRODUTOS.IDX"));
        EXPECT_EQ(cod, leia("PRODUTOS.COD"));
        EXPECT_EQ(pemu, leia("PRODUTOSCOD.PEMU"));
    }
}

TEST_F(Produtos, MissingIndexesAreRebuiltAtStart) {
    const QByteArray cod = leia("PRODUTOS.COD");
    QFile::remove(dados("PRODUTOS.COD"));
    QFile::remove(dados("PRODUTOSCOD.PEMU"));
    EXPECT_TRUE(CarregueCachesCadastros());
    EXPECT_EQ(leia("PRODUTOS.COD"), cod);
    RegProduto p;
    EXPECT_TRUE(ReturnProdutoMain_ByCodigoPemu(503, 0, p));
}

// A catalogue's description index is sorted a few entries at a time and the lots merged: the file
// is the one a single sort makes, and no more sort keys than a lot are held at once.
TEST_F(Produtos, TheDescriptionIndexIsSortedInLotsAsOneSortWouldSortIt) {
    const char* descricoes[] = {"ZIMBRO", "água", "ÁGUA MINERAL", "AGUA", "bala", "BALA", "", "CERA 2L",
                                "CERA 10L", "ÇAFRÃO", "BALA", "ZIMBRO", "óleo", "OLEO", "1 LITRO", "BALA"};
    QByteArray produtos;
    for (int i = 0; i < int(std::size(descricoes)); ++i)
        produtos += produto(i + 1, 600 + i, 1000 + i, 0, descricoes[i], i == 5).bytes();
    escrevaBytes("PRODUTOS.DAT", produtos);
    struct LoteDeVolta {
        ~LoteDeVolta() { DefinaLoteChavesIndiceDescricao(16384); }
    } loteDeVolta;
    DefinaLoteChavesIndiceDescricao(1u << 30);
    ASSERT_TRUE(RecrieIndicesProdutosComProgresso());
    const QByteArray inteira = leia("PRODUTOS.IDX");
    for (size_t lote : {1u, 3u, 4u, 15u}) {
        DefinaLoteChavesIndiceDescricao(lote);
        ASSERT_TRUE(RecrieIndicesProdutosComProgresso());
        EXPECT_EQ(leia("PRODUTOS.IDX"), inteira) << lote;
        EXPECT_LE(MaiorLoteChavesIndiceDescricao(), lote);
    }
    EXPECT_EQ(inteira.size(), 15 * RegIndiceDescricaoProduto::Tamanho);
    // sorted: the file's first entry is not its first product's
    EXPECT_NE(RegIndiceDescricaoProduto::deBytes(QByteArrayView(inteira).first(RegIndiceDescricaoProduto::Tamanho))
                  .leia<"INDEXFIELD">(),
              1);
}

TEST_F(Produtos, IndexesLeftHalfChangedAreRebuiltAtStart) {
    // A till stopped while it changed product 1 (its barcode now 444): the record is written,
    // the index still names the old barcode and the change's mark is there.
    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(1, p));
    p.grave<"CODIGOBARRA">(Valor::deInteiro(444));
    QByteArray bytes = leia("PRODUTOS.DAT");
    bytes.replace(0, RegProduto::Tamanho, p.bytes());
    escrevaBytes("PRODUTOS.DAT", bytes);
    escrevaBytes("PRODUTOS.IDX.PENDENTE", {});
    EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(444)), 0);
    EXPECT_TRUE(CarregueCachesCadastros());
    EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(444)), 1);
    EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(111)), 0);
    EXPECT_FALSE(QFile::exists(dados("PRODUTOS.IDX.PENDENTE")));
    ASSERT_EQ(SaveProdutoComIndices(p), 0);
    EXPECT_FALSE(QFile::exists(dados("PRODUTOS.IDX.PENDENTE"))) << "a finished change takes its mark away";
}

TEST_F(Produtos, StockMovesAndStampsTheDay) {
    ASSERT_TRUE(AtualizeEstoqueProduto(5, -1, Valor::deInteiro(3)));
    ASSERT_TRUE(AtualizeEstoqueProduto(5, 1, Valor::deBruto(5000)));
    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(5, p));
    EXPECT_EQ(p.leia<"ESTOQUEATUAL">(), Valor::deBruto(75000));
    EXPECT_EQ(p.leia<"DATAULTIMAMOVIMENTACAOESTOQUE">(), DataToDiaSerial("15/03/2024"));
    EXPECT_TRUE(CheckSumProdutoValido(p));
    EXPECT_FALSE(AtualizeEstoqueProduto(77, 1, Valor::deInteiro(1)));

    // Only the food configuration's service product is passed over.
    const struct {
        int32_t servico;
        bool passado;
    } casos[] = {{5, true}, {6, false}, {0, false}};
    for (const auto& c : casos) {
        cadastros().Opcoes.ProdutoServicoFood = c.servico;
        ASSERT_TRUE(ReturnProdutoMain_ByIndex(5, p));
        const Valor antes = p.leia<"ESTOQUEATUAL">();
        EXPECT_TRUE(AtualizeEstoqueProduto(5, -1, Valor::deInteiro(1))) << c.servico;
        ASSERT_TRUE(ReturnProdutoMain_ByIndex(5, p));
        EXPECT_EQ(p.leia<"ESTOQUEATUAL">(), c.passado ? antes : antes - Valor::deInteiro(1)) << c.servico;
    }
    cadastros().Opcoes.ProdutoServicoFood = 0;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(5, p));

    ASSERT_TRUE(ReescrevaProduto(p));
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(5, p));
    EXPECT_EQ(p.leia<"UNIDADE">(), 4);
    EXPECT_EQ(p.leia<"ESTOQUEATUAL">(), Valor());
}

TEST_F(Produtos, StockTextUnitsAndTaxDigits) {
    EXPECT_EQ(ReturnTextoEstoqueProduto(Valor::deInteiro(222)), "10,000 Un");
    EXPECT_EQ(ReturnTextoEstoqueProduto(Valor::deInteiro(10000000)), "") << "a fuel keeps its stock in its tank";
    EXPECT_EQ(ReturnTextoEstoqueProduto(Valor::deInteiro(999)), "");
    const char* siglas[] = {"Un", "L ", "Kg", "m3", "", ""};
    for (int u = 0; u < 6; ++u) EXPECT_EQ(ReturnSiglaUnidade(u), siglas[u]) << u;

    RegProduto p = produto(9, 9, 9, 0, "X");
    p.grave<"CST_CFOP_SAIDA">(5405060);
    EXPECT_EQ(ReturnCFOPProduto(p), 5405);
    EXPECT_EQ(ReturnCSTProduto(p), 60);
    p.grave<"CST_CFOP_SAIDA">(0);
    EXPECT_EQ(ReturnCFOPProduto(p), 5102) << "the default CFOP";
}

TEST_F(Produtos, AuxiliaryTaxDataByBackOfficeCodeAndKind) {
    const QChar s(u'\u00FE');
    const QString linha = QStringList({"503", "0", "01", "1,65", "01", "7,60", "1234567", "SP123", "9", "12,5"})
                              .join(QString(s) + s);
    escrevaBytes("W6169004AUX.DAT", (QString(s) + linha + s + "\r\n").toLatin1());
    ASSERT_TRUE(CarregueDadosAuxiliaresProdutos());
    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(3, p));
    DadosFiscaisProduto d;
    ASSERT_TRUE(ReturnDadosAuxiliaresProduto(p, d));
    EXPECT_EQ(d.CSTPIS, "01");
    EXPECT_EQ(d.AliquotaPIS, Valor::deBruto(16500));
    EXPECT_EQ(d.AliquotaCOFINS, Valor::deBruto(76000));
    EXPECT_EQ(d.CEST, "1234567");
    EXPECT_EQ(d.CodigoBeneficioFiscal, "SP123");
    EXPECT_EQ(d.PercentualBaseMantida, Valor::deBruto(125000));
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(5, p));
    EXPECT_FALSE(ReturnDadosAuxiliaresProduto(p, d));
    EXPECT_EQ(d.CSTPIS, "49");
    EXPECT_EQ(d.CSTCOFINS, "49");
}

TEST_F(Produtos, SubgroupAndFamilyByBackOfficeCode) {
    RegProdutoSubgrupoFamilia e;
    e.grave<"CODIGOPEMU">(503);
    e.grave<"SUBGRUPO">(12);
    e.grave<"FAMILIA">(4);
    escreva<LayoutProdutoSubgrupoFamilia>("W6169004SGF.DAT", {e});
    RegCodigoNome n;
    n.grave<"CODIGO">(12);
    n.grave<"DESCRICAO">(texto("BISCOITOS"));
    escreva<LayoutCodigoNome>("W6169004SG.DAT", {n});
    const SubgrupoFamiliaProduto r = ReturnSubgrupoFamiliaProduto(503);
    EXPECT_EQ(r.Subgrupo, 12);
    EXPECT_EQ(r.Familia, 4);
    EXPECT_EQ(r.DescricaoSubgrupo, "BISCOITOS");
    EXPECT_EQ(r.DescricaoFamilia, "") << "no family file";
    EXPECT_EQ(ReturnSubgrupoFamiliaProduto(501).Subgrupo, 0);
}

TEST_F(Produtos, GroupOfTheProductsKind) {
    RegProdutoGrupo g;
    g.grave<"INDEXFIELD">(4);
    g.grave<"TIPO">(2);
    g.grave<"GRUPO">(70);
    ASSERT_EQ(GraveProdutoGrupo(g), 0);
    g.grave<"INDEXFIELD">(5);
    g.grave<"TIPO">(0);
    g.grave<"GRUPO">(80);
    ASSERT_EQ(GraveProdutoGrupo(g), 0);
    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(4, p));
    EXPECT_EQ(ReturnProdutoGrupo(p), 70);
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(5, p));
    EXPECT_EQ(ReturnProdutoGrupo(p), 80);
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(1, p));
    EXPECT_EQ(ReturnProdutoGrupo(p), 0);
}

// A missing group file is answered by a look at the folder while the folder stays as it was; a
// file another till makes, in whatever case, is read at the next item.
TEST_F(Produtos, AGroupFileMadeAfterItWasFoundMissingIsRead) {
    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(5, p));
    const QByteArray pasta = QFile::encodeName(frmMain().PastaDados);
    const struct timespec antigo[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, pasta.constData(), antigo, 0), 0);
    EXPECT_EQ(ReturnProdutoGrupo(p), 0);
    EXPECT_EQ(ReturnProdutoGrupo(p), 0);
    RegProdutoGrupo g;
    g.grave<"INDEXFIELD">(5);
    g.grave<"TIPO">(0);
    g.grave<"GRUPO">(80);
    escrevaBytes("produtos_grupos.dat", g.bytes());
    EXPECT_EQ(ReturnProdutoGrupo(p), 80);
    ASSERT_TRUE(QFile::remove(dados("produtos_grupos.dat")));
    ASSERT_EQ(::utimensat(AT_FDCWD, pasta.constData(), antigo, 0), 0);
    EXPECT_EQ(ReturnProdutoGrupo(p), 0);
    EXPECT_EQ(ReturnProdutoGrupo(p), 0);
    escrevaBytes("PRODUTOS_GRUPOS.DAT", g.bytes());
    EXPECT_EQ(ReturnProdutoGrupo(p), 80);
}

// A lookup asked again while the files stay as they were answers from the first reading; what
// the manager's side does meanwhile (a record rewritten, the file replaced, a change left with
// its journal by a writer that died) is seen at the next lookup.
TEST_F(Produtos, ALookupAskedAgainSeesWhatTheManagerChangedMeanwhile) {
    const Valor codigo = Valor::deInteiro(111);
    auto precoLido = [&]() {
        RegProduto p;
        return ReturnProdutoMain_ByCodBarraIndexado(codigo, p) ? p.leia<"VENDAFINAL">() : Valor::deInteiro(-1);
    };
    // Files changed this recently are read again anyway; past that, a lookup may be kept.
    auto envelheca = [] { QThread::msleep(150); };
    envelheca();
    EXPECT_EQ(precoLido(), Valor::deInteiro(1));
    EXPECT_EQ(precoLido(), Valor::deInteiro(1));

    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(1, p));
    p.grave<"VENDAFINAL">(Valor::deInteiro(50));
    ASSERT_EQ(SaveProdutoComIndices(p), 0);
    envelheca();
    EXPECT_EQ(precoLido(), Valor::deInteiro(50));
    EXPECT_EQ(precoLido(), Valor::deInteiro(50));

    // A new file put in place, with the old one's size and modification time.
    p.grave<"VENDAFINAL">(Valor::deInteiro(60));
    substitua("PRODUTOS.DAT", [&](QByteArray& bytes) { bytes.replace(0, RegProduto::Tamanho, p.bytes()); });
    envelheca();
    EXPECT_EQ(precoLido(), Valor::deInteiro(60));
    EXPECT_EQ(precoLido(), Valor::deInteiro(60));

    {
        // A writer journals the file, spoils the product's record and dies.
        std::unique_ptr<ArquivoRegistros> w = abraArquivoRegistros(dados("PRODUTOS.DAT"), RegProduto::Tamanho);
        ASSERT_TRUE(w && w->tomeParaMudanca());
        DiarioRegistros diario(dados("PRODUTOS.DAT"), RegProduto::Tamanho);
        ASSERT_TRUE(diario.inicie(*w, 0, w->quantidade()));
        const QByteArray lixo(RegProduto::Tamanho, char(0x7F));
        ASSERT_TRUE(w->posicione(0) && w->grave(lixo.constData()));
    }
    envelheca();
    EXPECT_EQ(precoLido(), Valor::deInteiro(60)) << "the dead writer's change taken back before the reading";
    EXPECT_FALSE(QFileInfo::exists(DiarioRegistros::nomeDiario(dados("PRODUTOS.DAT"))));
}

// The barcode index is searched in memory while the file stays as it was read; what changes it
// meanwhile (an entry rewritten by a writer, the file replaced by one of the same size and
// modification time) is seen at the next lookup, read at once or settled.
TEST_F(Produtos, ABarcodeLookedUpAfterTheIndexChangedSeesTheChange) {
    // Until the index's last change is well past the margin of a state that may be kept.
    const auto envelheca = [&] {
        const auto assentado = [&] {
            struct stat st {};
            if (::stat(QFile::encodeName(dados("PRODUTOS.COD")).constData(), &st) != 0) return false;
            timespec agora {};
            ::clock_gettime(CLOCK_REALTIME, &agora);
            const auto ns = [](const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
            return ns(agora) - std::max(ns(st.st_mtim), ns(st.st_ctim)) > 150'000'000;
        };
        ASSERT_TRUE(EspereAte(assentado));
    };
    envelheca();
    EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(111)), 1);
    EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(333)), 4);

    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(1, p));
    p.grave<"CODIGOBARRA">(Valor::deInteiro(999));
    ASSERT_EQ(SaveProdutoComIndices(p), 0);
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(111)), 0) << vez;
        EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(999)), 1) << vez;
        EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(333)), 4) << vez;
        envelheca();
        EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(999)), 1) << vez;
    }

    // A new index put in place, with the old one's size and modification time: 999 now names 5.
    bool trocada = false;
    substitua("PRODUTOS.COD", [&](QByteArray& bytes) {
        for (qsizetype i = 0; i + RegIndiceCodBarraProduto::Tamanho <= bytes.size(); i += RegIndiceCodBarraProduto::Tamanho) {
            RegIndiceCodBarraProduto e =
                RegIndiceCodBarraProduto::deBytes(QByteArrayView(bytes.constData() + i, RegIndiceCodBarraProduto::Tamanho));
            if (e.leia<"CODIGOBARRA">() != Valor::deInteiro(999)) continue;
            e.grave<"INDEXFIELD">(5);
            bytes.replace(i, RegIndiceCodBarraProduto::Tamanho, e.bytes());
            trocada = true;
        }
    });
    ASSERT_TRUE(trocada);
    EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(999)), 5);
    envelheca();
    EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(999)), 5);
    EXPECT_EQ(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(999)), 5);
}

}  // namespace
