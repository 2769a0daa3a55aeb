// Each master-data table of the back office into the station: records matched by their
// back-office code (a fuel by its barcode), updated under their old key with what the till keeps,
// new ones appended, the ones the export dropped left deleted, bad lines discarded and counted, and
// the side files and indexes the registries read rebuilt.
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/records/layouts_produtos.h"
#include "exchange/importacao_bicos.h"
#include "exchange/importacao_clientes.h"
#include "exchange/importacao_formas_caixas.h"
#include "exchange/importacao_produtos.h"
#include "exchange/motor_importacao.h"
#include "exportacao_teste.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/produtos/produtos.h"

namespace {

class Importacao : public EstacaoExportacao {
protected:
    // The record of the file whose field matches, or an empty record with key 0.
    template <class L, class F>
    static Registro<L> procure(const QString& arquivo, F condicao) {
        Registro<L> achado;
        VarraArquivo<L>(arquivo, [&](const Registro<L>& r, int64_t) {
            if (!condicao(r)) return false;
            achado = r;
            return true;
        });
        return achado;
    }
    static int contagem(const QString& arquivo, int tamanho) { return int(QFileInfo(arquivo).size() / tamanho); }
};

// The record files read and written a few records at a time while it lives.
struct LoteDeRegistros {
    explicit LoteDeRegistros(qsizetype registros) { defina(registros); }
    ~LoteDeRegistros() { motor::DefinaLoteRegistros(4096); }
    static void defina(qsizetype registros) {
        motor::DefinaLoteRegistros(registros);
        motor::ZereMaiorLoteRegistros();
    }
};

TEST_F(Importacao, TheSameExportTwiceChangesNothingTheSecondTime) {
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    ASSERT_FALSE(c.produtos.linhas.isEmpty());
    ASSERT_FALSE(c.clientes.linhas.isEmpty());
    ASSERT_FALSE(c.bicos.linhas.isEmpty());
    c.produtos.linhas << LinhaProdutoNovo(5001, 7890000099991, "REFRIGERANTE RETAGUARDA", "6,50");
    exporte(c);
    RelatorioImportacao r1;
    ImporteClientes(exportacao, r1);
    ImporteProdutos(exportacao, r1);
    ImporteBicos(exportacao, r1);
    ImporteFormasPagamento(exportacao, r1);
    ImporteCaixas(exportacao, r1);
    const auto primeiro = RetratoDados(frmMain().PastaDados);
    RelatorioImportacao r2;
    ImporteClientes(exportacao, r2);
    ImporteProdutos(exportacao, r2);
    ImporteBicos(exportacao, r2);
    ImporteFormasPagamento(exportacao, r2);
    ImporteCaixas(exportacao, r2);
    EXPECT_EQ(Diferencas(primeiro, RetratoDados(frmMain().PastaDados)), QStringList());
    EXPECT_EQ(r2.resumo().value(1), "205 produto(s) atualizado(s) 0 novo(s) produto(s) adicionado(s)!");
}

// The record files are read and written a few records at a time: each is the file a run holding
// it whole makes (a product changed, one dropped, one new, a code given twice), and no more
// records than a lot are held at once.
TEST_F(Importacao, TheRecordFilesAreMadeALotAtATimeAsARunHoldingThemWholeMakesThem) {
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    ASSERT_GT(c.produtos.linhas.size(), 20);
    ASSERT_GT(c.clientes.linhas.size(), 2);
    c.produtos.linhas[3][6] = c.produtos.linhas[3][7] = "9,99";
    c.produtos.linhas.removeAt(10);
    c.produtos.linhas << LinhaProdutoNovo(5001, 7890000099991, "REFRIGERANTE RETAGUARDA", "6,50")
                      << c.produtos.linhas[5];
    c.clientes.linhas << c.clientes.linhas[0];
    c.clientes.linhas.removeAt(1);
    exporte(c);
    const QString pasta = frmMain().PastaDados;
    const auto antes = RetratoDados(pasta);
    LoteDeRegistros lotes(4096);
    const auto rode = [&](qsizetype lote) {
        for (const QString& nome : RetratoDados(pasta).keys())
            if (!antes.contains(nome)) QFile::remove(QDir(pasta).filePath(nome));
        for (auto i = antes.cbegin(); i != antes.cend(); ++i) {
            QFile f(QDir(pasta).filePath(i.key()));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(i.value()) == i.value().size());
        }
        LoteDeRegistros::defina(lote);
        RelatorioImportacao r;
        EXPECT_EQ(ImporteClientes(exportacao, r).descartados, 1);
        const ResultadoTabela produtos = ImporteProdutos(exportacao, r);
        EXPECT_EQ(produtos.novos, 1);
        EXPECT_EQ(produtos.descartados, 1);
        return RetratoDados(pasta);
    };
    const auto inteira = rode(1 << 20);
    EXPECT_NE(Diferencas(antes, inteira), QStringList());
    for (qsizetype lote : {1, 7}) {
        EXPECT_EQ(Diferencas(inteira, rode(lote)), QStringList()) << lote;
        EXPECT_GE(motor::MaiorLoteRegistros(), 1);
        EXPECT_LE(motor::MaiorLoteRegistros(), lote);
    }
}

TEST_F(Importacao, TheStationsProductsComeBackWithTheirAuxiliaryData) {
    QStringList antes;
    ASSERT_TRUE(CarregueArquivoTexto(dados("W6169004AUX.DAT"), antes));
    exporte(LeiaCadastrosEstacao());
    RelatorioImportacao r;
    ImporteProdutos(exportacao, r);
    QStringList depois;
    ASSERT_TRUE(CarregueArquivoTexto(dados("W6169004AUX.DAT"), depois));
    for (const QString& l : std::as_const(antes)) EXPECT_TRUE(depois.contains(l)) << l.toStdString();
}

TEST_F(Importacao, ProductsAreMatchedByCodeAndKindAndFuelsByBarcode) {
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    // The first shop product and the first fuel of the station, as the back office holds them.
    int loja = -1, combustivel = -1;
    for (int i = 0; i < c.produtos.linhas.size(); ++i) {
        if (c.produtos.linhas[i][2] == "0" && loja < 0) loja = i;
        if (c.produtos.linhas[i][2] == "1" && combustivel < 0) combustivel = i;
    }
    ASSERT_GE(loja, 0);
    ASSERT_GE(combustivel, 0);
    const int32_t codigoLoja = c.produtos.linhas[loja][0].toInt();
    const Valor barrasCombustivel = TextoInteiroToValor(c.produtos.linhas[combustivel][1]);
    const RegProduto lojaAntes =
        procure<LayoutProduto>(dados("PRODUTOS.DAT"), [&](const RegProduto& p) { return p.leia<"CODIGOPEMU">() == codigoLoja; });
    const RegProduto combustivelAntes = procure<LayoutProduto>(
        dados("PRODUTOS.DAT"), [&](const RegProduto& p) { return p.leia<"CODIGOBARRA">() == barrasCombustivel; });
    // The till's stock of the shop product, which the export never carries.
    ASSERT_TRUE(RegraveRegistro<LayoutProduto>(dados("PRODUTOS.DAT"), lojaAntes.leia<"INDEXFIELD">(), [](RegProduto& p) {
                    p.grave<"ESTOQUEATUAL">(Valor::deInteiro(33));
                    return true;
                }) >= 0);
    const int antes = contagem(dados("PRODUTOS.DAT"), RegProduto::Tamanho);

    c.produtos.linhas[loja][6] = c.produtos.linhas[loja][7] = "9,99";
    c.produtos.linhas[combustivel][0] = "8888";  // the back office renumbered the fuel
    const QString dropado = c.produtos.linhas.takeLast()[0];
    QStringList novo = LinhaProdutoNovo(5001, 7890000099991, "REFRIGERANTE RETAGUARDA", "6,50", "12,00");
    novo[26] = "60";
    novo[33] = "5405";
    c.produtos.linhas << novo << LinhaProdutoNovo(5002, 7890000099992, "AGUA RETAGUARDA", "2,00", "12,00")
                      << LinhaProdutoNovo(5003, 7890000099993, "SEM PRECO", "0,00")
                      << LinhaProdutoNovo(0, 7890000099994, "SEM CODIGO", "1,00");
    exporte(c);
    frmMain().AliquotasECF = {"T18,00", "T25,00"};

    RelatorioImportacao r;
    const ResultadoTabela res = ImporteProdutos(exportacao, r);
    EXPECT_EQ(res.novos, 2);
    EXPECT_EQ(res.descartados, 1) << "the line without a price is skipped, not discarded";
    EXPECT_EQ(contagem(dados("PRODUTOS.DAT"), RegProduto::Tamanho), antes + 2);

    const RegProduto lojaDepois = procure<LayoutProduto>(
        dados("PRODUTOS.DAT"), [&](const RegProduto& p) { return p.leia<"INDEXFIELD">() == lojaAntes.leia<"INDEXFIELD">(); });
    EXPECT_EQ(lojaDepois.leia<"VENDAFINAL">(), TextoToValor("9,99"));
    EXPECT_EQ(lojaDepois.leia<"ESTOQUEATUAL">(), Valor::deInteiro(33)) << "the till keeps its stock";
    EXPECT_FALSE(lojaDepois.leia<"DELETED">());
    EXPECT_TRUE(CheckSumProdutoValido(lojaDepois));
    const RegProduto combustivelDepois = procure<LayoutProduto>(
        dados("PRODUTOS.DAT"), [&](const RegProduto& p) { return p.leia<"CODIGOBARRA">() == barrasCombustivel; });
    EXPECT_EQ(combustivelDepois.leia<"INDEXFIELD">(), combustivelAntes.leia<"INDEXFIELD">());
    EXPECT_FALSE(combustivelDepois.leia<"DELETED">());
    const RegProduto semExportacao = procure<LayoutProduto>(
        dados("PRODUTOS.DAT"), [&](const RegProduto& p) { return QString::number(p.leia<"CODIGOPEMU">()) == dropado; });
    EXPECT_TRUE(semExportacao.leia<"DELETED">()) << "a product the export no longer holds stays deleted";

    // The new product, field by field, found through the rebuilt barcode index.
    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(7890000099991), p));
    EXPECT_EQ(p.leia<"INDEXFIELD">(), antes + 1);
    EXPECT_EQ(p.leia<"CODIGOPEMU">(), 5001);
    EXPECT_EQ(p.leia<"DESCRICAO">(), "REFRIGERANTE RETAGUARDA");
    EXPECT_EQ(p.leia<"VENDAFINAL">(), TextoToValor("6,50"));
    EXPECT_EQ(p.leia<"ALIQUOTAICMS">(), TextoToValor("12,00"));
    EXPECT_EQ(p.leia<"CST_CFOP_SAIDA">(), 5405060);
    EXPECT_EQ(p.leia<"CODIGOPEMUGRUPO">(), 2);
    EXPECT_EQ(p.leia<"DATAULTIMAMOVIMENTACAOESTOQUE">(), DataToDiaSerial("15/03/2024"));
    EXPECT_TRUE(CheckSumProdutoValido(p));
    // Two products at 12 %, a rate the printer lacks: one line for the printer's next start.
    QStringList aliquotas;
    ASSERT_TRUE(CarregueArquivoTexto(ArquivoPDV("ALIQUOTAS.ADD"), aliquotas));
    EXPECT_EQ(aliquotas, QStringList{"12,00.0"});
    // The group of the new products.
    const RegGrupo grupo = procure<LayoutGrupo>(dados("GRUPOS.DAT"), [](const RegGrupo& g) { return g.leia<"INDEXFIELD">() == 2; });
    EXPECT_EQ(grupo.leia<"DESCRICAO">(), "BEBIDAS");
    EXPECT_EQ(r.resumo().first(), QString("%1 produto(s) atualizado(s) 2 novo(s) produto(s) adicionado(s)!").arg(res.atualizados));
}

TEST_F(Importacao, CustomersKeepTheirBalanceAndTheirKey) {
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    ASSERT_GE(c.clientes.linhas.size(), 2);
    const int32_t primeiro = c.clientes.linhas[0][0].toInt();
    RegCliente antes;
    ASSERT_TRUE(ReturnCliente_ByCodigoPemu(antes, primeiro));
    ASSERT_TRUE(AtualizeSaldoCliente(antes.leia<"INDEXFIELD">(), -1, Valor::deInteiro(40)));
    c.clientes.linhas[0][2] = "NOVO NOME";
    c.clientes.linhas[0][17] = "999,00";  // the back office's balance counts only for a new customer
    c.clientes.linhas[1][15] = "2";        // deleted at the back office
    QStringList novo = LinhaClienteNovo(777, 7770001, "CLIENTE RETAGUARDA", "529.982.247-25");
    novo[11] = "ABC1234";
    novo[17] = "150,00";
    novo[18] = "|3||5|";
    novo[19] = "1";
    novo[33] = "T";
    novo[35] = "T";
    c.clientes.linhas << novo << LinhaClienteNovo(0, 1, "SEM CODIGO", "") << LinhaClienteNovo(778, 0, "SEM ID", "");
    exporte(c);

    RelatorioImportacao r;
    const ResultadoTabela res = ImporteClientes(exportacao, r);
    EXPECT_EQ(res.novos, 1);
    EXPECT_EQ(res.descartados, 2);
    EXPECT_EQ(r.resumo().mid(1),
              QStringList{"    2 registro(s) descartado(s) contendo valores inválidos!"});
    RegCliente depois;
    ASSERT_TRUE(ReturnCliente_ByCodigoPemu(depois, primeiro));
    EXPECT_EQ(depois.leia<"INDEXFIELD">(), antes.leia<"INDEXFIELD">());
    EXPECT_EQ(depois.leia<"NOME">(), "NOVO NOME");
    EXPECT_EQ(depois.leia<"SALDO">(), antes.leia<"SALDO">() - Valor::deInteiro(40));
    RegCliente apagado;
    EXPECT_FALSE(ReturnCliente_ByCodigoPemu(apagado, c.clientes.linhas[1][0].toInt()) && !apagado.leia<"DELETED">());
    // The new customer, found by his identification code through the rebuilt index.
    RegCliente n;
    ASSERT_TRUE(ReturnCliente_ByCodigo(n, Valor::deInteiro(7770001)));
    EXPECT_EQ(n.leia<"CODIGOPEMU">(), 777);
    EXPECT_EQ(n.leia<"NOME">(), "CLIENTE RETAGUARDA");
    EXPECT_EQ(n.leia<"RAZAOSOCIAL">(), "CLIENTE RETAGUARDA");
    EXPECT_EQ(n.leia<"PLACA">(), "ABC-1234");
    EXPECT_EQ(n.leia<"SALDO">(), Valor() - TextoToValor("150,00"));
    EXPECT_EQ(n.leia<"TIPO">(), 1);
    EXPECT_EQ(n.leia<"LIMITE">(), TextoToValor("1000,00"));
    EXPECT_EQ(n.leia<"OPCOES">(), 11100000);
    EXPECT_EQ(n.leia<"CPF">(), "529.982.247-25");
    // Its price groups, ascending.
    QByteArray grupos;
    QFile f(dados("CLIENTES_GRUPO_PRECOS.DAT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray todos = f.readAll();
    QList<int> doNovo;
    for (int i = 0; i + 8 <= todos.size(); i += 8) {
        const auto g = RegClienteGrupoPreco::deBytes(todos.mid(i, 8));
        if (g.leia<"CODIGOPEMU">() == 777) doNovo << g.leia<"GRUPO">();
    }
    EXPECT_EQ(doNovo, (QList<int>{3, 5}));
}

// A code the export gives twice: the first line holds, the second is discarded and counted, and
// the file keeps one active record of that code.
TEST_F(Importacao, ACodeGivenTwiceKeepsItsFirstLineAndDiscardsTheSecond) {
    struct Caso {
        const char* nome;
        bool daEstacao;  // a code the station already holds, or a new one
    };
    for (const Caso caso : {Caso{"new code", false}, Caso{"station's code", true}}) {
        SCOPED_TRACE(caso.nome);
        CadastrosRetaguarda c = LeiaCadastrosEstacao();
        ASSERT_FALSE(c.clientes.linhas.isEmpty());
        const int32_t codigo = caso.daEstacao ? c.clientes.linhas[0][0].toInt() : 779;
        QStringList primeira = caso.daEstacao ? c.clientes.linhas[0] : LinhaClienteNovo(779, 7790001, "PRIMEIRA", "");
        primeira[2] = "PRIMEIRA";
        QStringList segunda = primeira;
        segunda[1] = "7790002";
        segunda[2] = "SEGUNDA";
        if (caso.daEstacao) c.clientes.linhas[0] = primeira;
        else c.clientes.linhas << primeira;
        c.clientes.linhas << segunda;
        exporte(c);
        RelatorioImportacao r;
        const ResultadoTabela res = ImporteClientes(exportacao, r);
        EXPECT_EQ(res.descartados, 1);
        EXPECT_EQ(res.novos, caso.daEstacao ? 0 : 1);
        EXPECT_TRUE(r.resumo().contains("    1 registro(s) descartado(s) contendo valores inválidos!")) << r.resumo().join('|').toStdString();
        QStringList ativos;
        VarraArquivo<LayoutCliente>(dados("CLIENTES.DAT"), [&](const RegCliente& x, int64_t) {
            if (x.leia<"CODIGOPEMU">() == codigo && !x.leia<"DELETED">()) ativos << x.leia<"NOME">();
            return false;
        });
        EXPECT_EQ(ativos, QStringList{"PRIMEIRA"});
    }
}

TEST_F(Importacao, PlatesOfUnknownCustomersAreCountedAsDiscarded) {
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    const int daEstacao = c.placas.linhas.size();
    const QString cliente = c.clientes.linhas[0][0];
    c.placas.linhas << QStringList{cliente, "XYZ9876", "CAMINHAO"} << QStringList{"424242", "AAA1111", "DE NINGUEM"};
    exporte(c);
    RelatorioImportacao r;
    const ResultadoTabela res = ImportePlacas(exportacao, r);
    EXPECT_EQ(res.novos, daEstacao + 1);
    EXPECT_EQ(res.descartados, 1);
    EXPECT_EQ(r.resumo(), (QStringList{QString("%1 placa(s) importada(s)!").arg(daEstacao + 1),
                                       "    1 registro(s) descartado(s) contendo valores inválidos!"}));
    EXPECT_EQ(contagem(dados("CLIENTES_PLACAS.DAT"), RegPlacaCliente::Tamanho), daEstacao + 1);
    EXPECT_EQ(contagem(dados("CLIENTES_PLACAS.IDX"), RegIndicePlacaCliente::Tamanho), daEstacao + 1);
    // The plate lands under its customer's key, with the hyphen the till writes.
    RegCliente dono;
    ASSERT_TRUE(ReturnCliente_ByCodigoPemu(dono, cliente.toInt()));
    const RegPlacaCliente p = procure<LayoutPlacaCliente>(
        dados("CLIENTES_PLACAS.DAT"), [](const RegPlacaCliente& x) { return x.leia<"PLACA">() == "XYZ-9876"; });
    EXPECT_EQ(p.leia<"INDEXFIELD">(), dono.leia<"INDEXFIELD">());
}

TEST_F(Importacao, AnEmployeeWithALettersPasswordGetsNone) {
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    QStringList comLetras = LinhaFuncionarioNovo(78, 78, "SENHA LETRAS", "1");
    comLetras[4] = "abc";
    c.funcionarios.linhas << LinhaFuncionarioNovo(77, 77, "OPERADOR RETAGUARDA", "42") << comLetras;
    exporte(c);
    RelatorioImportacao r;
    const ResultadoTabela res = ImporteFuncionariosPEMU(exportacao, r);
    EXPECT_EQ(res.novos, 2);
    const int32_t novo = ReturnIndexFuncionario_ByCodigo(77), letras = ReturnIndexFuncionario_ByCodigo(78);
    ASSERT_GT(novo, 0);
    ASSERT_GT(letras, 0);
    EXPECT_TRUE(ConfiraSenhaFuncionario(novo, "42"));
    for (const char* tentativa : {"0", "abc", ""}) EXPECT_FALSE(ConfiraSenhaFuncionario(letras, tentativa)) << tentativa;
    // Not stored as the number 0 either: the record holds no password at all.
    RegFuncionario f;
    ASSERT_TRUE(ReturnFuncionario_ByIndex(f, letras));
    EXPECT_EQ(f.leia<"SENHA">(), QString());
}

TEST_F(Importacao, AFuelThatNoNozzleSellsLeavesTheProductList) {
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    QStringList combustivel = LinhaProdutoNovo(6001, 7890000088881, "GASOLINA SEM BICO", "5,999");
    combustivel[2] = "1";
    combustivel[5] = "1";
    c.produtos.linhas << combustivel;
    exporte(c);
    RelatorioImportacao r;
    ImporteProdutos(exportacao, r);
    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(7890000088881), p));
    const LoteDeRegistros lotes(3);
    ImporteBicos(exportacao, r);
    EXPECT_LE(motor::MaiorLoteRegistros(), 3) << "the products are rewritten a lot at a time";
    const RegProduto depois = procure<LayoutProduto>(
        dados("PRODUTOS.DAT"), [](const RegProduto& x) { return x.leia<"CODIGOBARRA">() == Valor::deInteiro(7890000088881); });
    EXPECT_TRUE(depois.leia<"DELETED">());
    EXPECT_TRUE(CheckSumProdutoValido(depois));
    // The fuels the nozzles sell stay.
    for (const QStringList& b : c.bicos.linhas) {
        const RegProduto vendido = procure<LayoutProduto>(dados("PRODUTOS.DAT"), [&](const RegProduto& x) {
            return x.leia<"CODIGOBARRA">() == TextoInteiroToValor(b[2]) && x.leia<"TIPO">() == 1;
        });
        EXPECT_FALSE(vendido.leia<"DELETED">()) << b[3].toStdString();
    }
}

TEST_F(Importacao, PaymentFormsRegistersAndNozzles) {
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    c.formas.linhas << QStringList{"3001", "42", "CARTAO FROTA", "3", "30", "", "", "", "", "", "T", "1,5", "", "", "7", "9"};
    c.caixas.linhas << QStringList{"90", "CAIXA AJUSTE", "x", "x", ""} << QStringList{"91", "CAIXA LOJA", "", "X", "|1||2|"};
    ASSERT_FALSE(c.bicos.linhas.isEmpty());
    c.bicos.linhas[0][3] = "BICO RENOMEADO";
    c.bicos.linhas[0][5] = "99999,000";  // the till keeps its totalizer
    const int32_t codigoBico = c.bicos.linhas[0][0].toInt();
    const RegBico bicoAntes =
        procure<LayoutBico>(dados("BICOS.DAT"), [&](const RegBico& b) { return b.leia<"CodigoPemu">() == codigoBico; });
    exporte(c);
    RelatorioImportacao r;
    ImporteFormasPagamento(exportacao, r);
    ImporteCaixas(exportacao, r);
    ImporteBicos(exportacao, r);

    const RegFormaPagamento forma = procure<LayoutFormaPagamento>(
        dados("FORMASPG.DAT"), [](const RegFormaPagamento& f) { return f.leia<"CODIGOPEMU">() == 3001; });
    EXPECT_EQ(forma.leia<"DESCRICAOFISCAL">(), "CARTAO FROTA");
    EXPECT_TRUE(forma.leia<"NAOACEITATROCO">());
    EXPECT_EQ(forma.leia<"MULTIPLICADORFIDELIDADE">(), TextoToValor("1,5"));
    EXPECT_EQ(forma.leia<"CODIGOREDECARTAO">(), Valor::deInteiro(7));
    bool com1002 = false;
    for (const QStringList& l : c.formas.linhas) com1002 = com1002 || l[0] == "1002";
    EXPECT_EQ(ExisteFormaPagamento1002(), com1002);

    const RegCaixa ajuste = procure<LayoutCaixa>(dados("CAIXAS.DAT"), [](const RegCaixa& x) { return x.leia<"CODIGOPEMU">() == 90; });
    EXPECT_EQ(ajuste.leia<"ACERTO">(), 1);
    QStringList semBicos, config;
    ASSERT_TRUE(CarregueArquivoTexto(dados("CAIXASSB.DAT"), semBicos));
    EXPECT_EQ(semBicos, QStringList{"91"}) << "a small x does not mark a register without nozzles";
    ASSERT_TRUE(CarregueArquivoTexto(dados("CFGBPC.DAT"), config));
    const RegCaixa loja = procure<LayoutCaixa>(dados("CAIXAS.DAT"), [](const RegCaixa& x) { return x.leia<"CODIGOPEMU">() == 91; });
    const QChar p(0xFE);
    EXPECT_TRUE(config.contains(p + QString::number(loja.leia<"INDEXFIELD">()) + p + p + "1" + p + p + "2" + p))
        << config.join('\n').toStdString();

    const RegBico bico = procure<LayoutBico>(dados("BICOS.DAT"), [&](const RegBico& b) { return b.leia<"CodigoPemu">() == codigoBico; });
    EXPECT_EQ(bico.leia<"INDEXFIELD">(), bicoAntes.leia<"INDEXFIELD">());
    EXPECT_EQ(bico.leia<"Identificacao">(), "BICO RENOMEADO");
    EXPECT_EQ(bico.leia<"EncerranteAtual">(), bicoAntes.leia<"EncerranteAtual">());
    EXPECT_EQ(bico.leia<"CodProduto">(), bicoAntes.leia<"CodProduto">());
    EXPECT_GT(bico.leia<"CodProduto">(), 0);

    // An export without the form 1002 leaves the flag off.
    c.formas.linhas.removeIf([](const QStringList& l) { return l[0] == "1002"; });
    c.formas.linhas << QStringList{"1002", "43", "FORMA 1002", "1", "0", "", "", "", "", "", "", "", "", "", "", ""};
    exporte(c);
    ImporteFormasPagamento(exportacao, r);
    EXPECT_TRUE(ExisteFormaPagamento1002());
    c.formas.linhas.removeLast();
    exporte(c);
    ImporteFormasPagamento(exportacao, r);
    EXPECT_FALSE(ExisteFormaPagamento1002());
}

}  // namespace
