// The tables the initial load fills otherwise than the data update. The product-group links: one
// link a line of PRODUTOS.PEMU, keyed by the back-office code or, for fuels and services, by 9999
// or 7777 and the code's first four digits, in key order; a product left out of PRODUTOS.DAT for
// its price keeps its link.
#include "exchange/implantacao_grupos_produtos.h"
#include "exchange/implantacao_inicial.h"
#include "exchange/importacao_clientes.h"
#include "exchange/importacao_produtos.h"
#include "exchange/importacao_tabelas.h"
#include "data/records/layouts_produtos.h"
#include "common/valores.h"
#include "data/records/layouts_clientes.h"
#include "registry/arquivos_cadastros.h"
#include "registry/clientes/clientes.h"
#include "exchange/escritor_exportacao.h"
#include "exchange/linha_exportacao.h"

#include "exportacao_teste.h"

#include <QtEndian>

#include <algorithm>

namespace {

// A link as it lies on disk, written out by hand: key, four zero bytes, group, the name as a
// length-prefixed string of 20, three zero bytes.
QByteArray Vinculo(int32_t chave, int32_t grupo, const QByteArray& nome) {
    QByteArray r(36, '\0');
    qToLittleEndian<int32_t>(chave, r.data());
    qToLittleEndian<int32_t>(grupo, r.data() + 8);
    r[12] = char(nome.size());
    std::copy(nome.cbegin(), nome.cend(), r.begin() + 13);
    return r;
}

// A PRODUTOS.PEMU line: code, kind, final price, group and its name where the file has them.
QString LinhaProduto(const QString& codigo, int tipo, const QString& vendaFinal, int grupo, const QString& nomeGrupo) {
    QStringList c(30);
    c[0] = codigo;
    c[1] = QStringLiteral("789000") + codigo;
    c[2] = QString::number(tipo);
    c[3] = QStringLiteral("PRODUTO ") + codigo;
    c[5] = QStringLiteral("0");
    c[6] = vendaFinal;
    c[7] = vendaFinal;
    c[12] = QString::number(grupo);
    c[13] = nomeGrupo;
    return exportacao::MonteLinha(c);
}

bool GraveBytes(const QString& arquivo, const QByteArray& bytes) {
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ArquivoVinculos() {
    QFile f(encontreArquivo(frmMain().PastaDados, QStringLiteral("PRODUTOS_GRUPOS.DAT")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TabelasImplantacao : public EstacaoExportacao {};

TEST_F(TabelasImplantacao, EachLineGivesItsLinkUnderTheKeyOfItsKindInKeyOrder) {
    const QStringList linhas = {
        LinhaProduto("12", 0, "0,00", 3, "BEBIDAS"),  // no price: not a product, still a link
        LinhaProduto("27", 1, "5,899", 5, "GASOLINAS"),
        LinhaProduto("345678", 1, "6,199", 5, "GASOLINAS"),
        LinhaProduto("5", 2, "20,00", 8, "SERVICOS"),
        LinhaProduto("40", 0, "3,50", 3, "UM NOME DE GRUPO LONGO DEMAIS"),
    };
    ASSERT_TRUE(GraveBytes(exportacao + "PRODUTOS.PEMU", exportacao::BytesLinhas(linhas)));
    RelatorioImportacao relatorio;
    ImporteGruposProdutos(exportacao, relatorio);
    const QByteArray esperado = Vinculo(12, 3, "BEBIDAS") + Vinculo(40, 3, "UM NOME DE GRUPO LON") +
                                Vinculo(77770005, 8, "SERVICOS") + Vinculo(99990027, 5, "COMBUSTIVEIS") +
                                Vinculo(99993456, 5, "COMBUSTIVEIS");
    EXPECT_EQ(ArquivoVinculos().toHex(' '), esperado.toHex(' '));
    // The step tells nothing of a file it read.
    EXPECT_TRUE(relatorio.resumo().isEmpty());
}

TEST_F(TabelasImplantacao, TheKeysOfFuelsAndServicesTakeTheCodesFirstFourDigits) {
    const struct {
        const char* codigo;
        int tipo;
        int32_t chave;
    } casos[] = {{"27", 1, 99990027}, {"345678", 1, 99993456}, {"1234", 1, 99991234}, {"7", 2, 77770007},
                 {"98765", 2, 77779876}, {"27", 0, 27}, {"345678", 3, 345678}};
    for (const auto& c : casos)
        EXPECT_EQ(ChaveGrupoProdutoImplantacao(c.codigo, c.tipo), c.chave) << c.codigo << " " << c.tipo;
}

TEST_F(TabelasImplantacao, AMissingFileLeavesNoLinksAndTellsIt) {
    ASSERT_TRUE(GraveBytes(dados("PRODUTOS_GRUPOS.DAT"), QByteArray(36, '\x01')));
    RelatorioImportacao relatorio;
    ImporteGruposProdutos(exportacao, relatorio);
    EXPECT_FALSE(QFile::exists(dados("PRODUTOS_GRUPOS.DAT")));
    EXPECT_EQ(relatorio.atual(), "Arquivo de Produtos Não Encontrado!");
    EXPECT_EQ(relatorio.resumo(), QStringList{"Arquivo de Produtos Não Encontrado!"});
}

TEST_F(TabelasImplantacao, TheLoadWritesTheLinksOfEveryExportedProduct) {
    ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
    QStringList linhas;
    ASSERT_EQ(exportacao::LeiaArquivoExportacao(exportacao, "PRODUTOS.PEMU", linhas),
              exportacao::LeituraExportacao::Ok);
    std::vector<std::pair<int32_t, QByteArray>> vinculos;
    bool combustivel = false;
    for (const QString& l : std::as_const(linhas)) {
        const QStringList c = exportacao::CamposLinha(l, 15);
        const int tipo = c[2].toInt();
        combustivel = combustivel || tipo == 1;
        const int32_t chave = tipo == 1   ? (QStringLiteral("9999") + c[0].rightJustified(4, '0').left(4)).toInt()
                              : tipo == 2 ? (QStringLiteral("7777") + c[0].rightJustified(4, '0').left(4)).toInt()
                                          : c[0].toInt();
        vinculos.emplace_back(chave, Vinculo(chave, c[12].toInt(),
                                             tipo == 1 ? QByteArray("COMBUSTIVEIS") : c[13].left(20).toLatin1()));
    }
    ASSERT_TRUE(combustivel);
    std::stable_sort(vinculos.begin(), vinculos.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QByteArray esperado;
    for (const auto& v : vinculos) esperado += v.second;

    ImplantacaoInicial a;
    a.definaPasta(exportacao);
    ASSERT_TRUE(a.inicie());
    EXPECT_EQ(ArquivoVinculos().toHex(' '), esperado.toHex(' '));
}

// The customers of the initial load: the first 29 fields, a customer the back office set aside
// kept as an ordinary record, an empty corporate name left empty.
TEST_F(TabelasImplantacao, TheLoadsCustomersTakeTheirFirstFieldsAndStayUndeleted) {
    const auto linha = [](const char* codigo, const char* situacao, const char* razao) {
        QStringList c(37);
        c[0] = codigo;
        c[1] = QStringLiteral("55") + codigo;
        c[2] = QStringLiteral("CLIENTE ") + codigo;
        c[15] = situacao;
        c[23] = razao;
        c[29] = "7";          // group: not read by the load
        c[30] = "T";          // biometrics: not read
        c[33] = "T";          // options: not read
        return exportacao::MonteLinha(c);
    };
    ASSERT_TRUE(GraveBytes(exportacao + "CLIENTES.PEMU",
                           exportacao::BytesLinhas({linha("31", "2", ""), linha("32", "0", "RAZAO 32 LTDA")})));
    QFile::remove(ArquivoClientes());
    RelatorioImportacao relatorio;
    ImporteClientesImplantacao(exportacao, relatorio);
    struct Lido {
        bool excluido;
        int situacao;
        QString razao;
        Valor grupo;
        bool biometria;
        int32_t opcoes;
    };
    std::map<int32_t, Lido> lidos;
    VarraArquivo<LayoutCliente>(ArquivoClientes(), [&](const RegCliente& c, int64_t) {
        lidos[c.leia<"CODIGOPEMU">()] = {c.leia<"DELETED">(), c.leia<"SITUACAO">(), c.leia<"RAZAOSOCIAL">(),
                                         c.leia<"GRUPO">(), c.leia<"BIOMETRIA">(), c.leia<"OPCOES">()};
        return false;
    });
    ASSERT_EQ(lidos.size(), 2u);
    EXPECT_FALSE(lidos[31].excluido);
    EXPECT_EQ(lidos[31].situacao, 2);
    EXPECT_EQ(lidos[31].razao, "");
    EXPECT_EQ(lidos[32].razao, "RAZAO 32 LTDA");
    for (const auto& [codigo, l] : lidos) {
        EXPECT_EQ(l.grupo, Valor()) << codigo;
        EXPECT_FALSE(l.biometria) << codigo;
        EXPECT_EQ(l.opcoes, 0) << codigo;
    }
}

// The products of the initial load: the second rate replaces the first for any product, and the
// sale's fiscal code is 5102 followed by the tax situation in three digits.
TEST_F(TabelasImplantacao, TheLoadsProductsTakeTheSecondRateAndTheFiscalCode5102) {
    const auto linha = [](const char* codigo, const char* tipo, const char* aliquota, const char* aliquota2,
                          const char* cst, const char* cfop) {
        QStringList c(46);
        c[0] = codigo;
        c[1] = QStringLiteral("7891000") + codigo;
        c[2] = tipo;
        c[3] = QStringLiteral("PRODUTO ") + codigo;
        c[5] = "0";
        c[6] = c[7] = "3,50";
        c[10] = aliquota;
        c[18] = aliquota2;
        c[26] = cst;
        c[33] = cfop;
        return exportacao::MonteLinha(c);
    };
    ASSERT_TRUE(GraveBytes(exportacao + "PRODUTOS.PEMU",
                           exportacao::BytesLinhas({linha("50", "0", "17,00", "18,00", "60", "5405"),
                                                    linha("51", "0", "12,00", "0,00", "0", ""),
                                                    linha("52", "2", "5,00", "", "41", "5933")})));
    QFile::remove(dados("PRODUTOS.DAT"));
    RelatorioImportacao relatorio;
    ImporteProdutosImplantacao(exportacao, relatorio);
    std::map<int32_t, std::pair<Valor, int32_t>> lidos;
    VarraArquivo<LayoutProduto>(dados("PRODUTOS.DAT"), [&](const RegProduto& p, int64_t) {
        lidos[p.leia<"CODIGOPEMU">()] = {p.leia<"ALIQUOTAICMS">(), p.leia<"CST_CFOP_SAIDA">()};
        return false;
    });
    const std::map<int32_t, std::pair<Valor, int32_t>> esperado = {
        {50, {TextoToValor("18,00"), 5102060}},
        {51, {TextoToValor("12,00"), 5102000}},
        {52, {TextoToValor("5,00"), 5102041}},
    };
    EXPECT_EQ(lidos, esperado);
}

// The special-price groups of the initial load: without a group of code above 0 neither file is
// left, whatever the groups' products say.
TEST_F(TabelasImplantacao, TheLoadsPriceGroupsWithoutAGroupLeaveBothFilesAbsent) {
    ASSERT_TRUE(GraveBytes(exportacao + "PRECOS.PEMU",
                           exportacao::BytesLinhas({exportacao::MonteLinha({"0", "SEM CODIGO"})})));
    ASSERT_TRUE(GraveBytes(exportacao + "IDPRECOS.PEMU",
                           exportacao::BytesLinhas({exportacao::MonteLinha({"4", "0", "1001", "DV", "0,100"})})));
    for (const char* t : {"GRUPOS_PRECOS.DAT", "GRUPOS_PRECOS_PRODUTOS.DAT"})
        ASSERT_TRUE(GraveBytes(dados(t), QByteArray(44, '\x01')));
    RelatorioImportacao relatorio;
    ImporteGruposPrecosImplantacao(exportacao, relatorio);
    EXPECT_FALSE(QFile::exists(dados("GRUPOS_PRECOS.DAT")));
    EXPECT_FALSE(QFile::exists(dados("GRUPOS_PRECOS_PRODUTOS.DAT")));
}
