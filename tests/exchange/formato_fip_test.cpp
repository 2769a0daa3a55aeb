// The older export form: with the setting on, the update reads the .FIP files (each line with its
// check field), runs only the steps that form has, and each table keeps from the till's records
// what the older files do not carry.
#include "common/config_ini.h"
#include "common/system_ini.h"
#include "customers/registry/precos_clientes.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_clientes.h"
#include "exchange/atualizacao_dados.h"
#include "exchange/importacao_bicos.h"
#include "exchange/importacao_clientes.h"
#include "exchange/importacao_formas_caixas.h"
#include "exchange/importacao_produtos.h"
#include "exportacao_teste.h"
#include "registry/clientes/clientes.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/produtos/produtos.h"

namespace {

class FormatoFIP : public EstacaoExportacao {
protected:
    void SetUp() override {
        EstacaoExportacao::SetUp();
        c = LeiaCadastrosEstacao();
    }
    static void ligueFIP(const QString& valor) {
        ASSERT_TRUE(GraveChaveINI(ArquivoConfigINI(), "Sistema - Configuracoes Gerais", "UtilizarImportacaoFormato_FIP",
                                  valor));
    }
    CadastrosRetaguarda c;
};

TEST_F(FormatoFIP, TheSettingChoosesTheFilesAndAnyValueButNTurnsItOn) {
    EXPECT_FALSE(UtilizarImportacaoFormato_FIP());
    const struct {
        const char* valor;
        bool fip;
    } casos[] = {{"N", false}, {"n", false}, {"S", true}, {"T", true}, {"1", true}};
    for (const auto& caso : casos) {
        ligueFIP(caso.valor);
        EXPECT_EQ(UtilizarImportacaoFormato_FIP(), caso.fip) << caso.valor;
    }
    // A folder of .FIP files is no export for a station reading .PEMU, and the other way round.
    ASSERT_TRUE(GraveExportacaoFIP(exportacao, c, {}));
    ligueFIP("N");
    AtualizacaoDados a;
    a.definaPasta(exportacao);
    operador.responda(mrOk);
    EXPECT_FALSE(a.inicie());
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_EQ(operador.pedidos().last().texto,
              "Os arquivos de atualização do PEMU Norvale não foram encontrados em " + exportacao);
    ligueFIP("S");
    QDir(exportacao).removeRecursively();
    ASSERT_TRUE(GraveExportacao(exportacao, c, {}));
    operador.responda(mrOk);
    EXPECT_FALSE(a.inicie());
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_EQ(operador.pedidos().last().texto, "Os arquivos de atualização não foram encontrados em " + exportacao);
}

TEST_F(FormatoFIP, TheWholeUpdateRunsTheOlderFormsStepsAndTheNewDataServe) {
    c.produtos.linhas << LinhaProdutoNovo(5001, 7890000099991, "REFRIGERANTE RETAGUARDA 600ML", "6,50");
    c.clientes.linhas << LinhaClienteNovo(777, 777, "CLIENTE RETAGUARDA", "52998224725");
    c.funcionarios.linhas << LinhaFuncionarioNovo(77, 77, "OPERADOR RETAGUARDA", "7777");
    ASSERT_TRUE(GraveExportacaoFIP(exportacao, c, {}));
    // A .PEMU file beside them is not read by a .FIP run.
    ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(c.precosBico));
    ligueFIP("S");
    const auto antes = RetratoDados(frmMain().PastaDados);

    AtualizacaoDados a;
    a.definaPasta(exportacao);
    QStringList passos;
    a.aoMudar = [&] {
        const QString passo = a.atual().section(" - ", 0, 0);
        if (passos.isEmpty() || passos.last() != passo) passos << passo;
    };
    ASSERT_TRUE(a.inicie()) << a.resumo().join('\n').toStdString();
    EXPECT_TRUE(a.formatoFIP());
    const QStringList principais = {"Dados da Empresa", "Cadastro de Clientes", "Cadastro de Produtos",
                                    "Bicos de Abastecimento", "Tanques", "Combustíveis", "Cadastro de Funcionários",
                                    "Formas de Pagamento", "Caixas", "Despesas", "Placas de veículos"};
    QStringList vistos = passos;
    vistos.removeIf([&](const QString& p) { return !principais.contains(p); });
    vistos.removeDuplicates();
    EXPECT_EQ(vistos, principais);
    for (const char* soPEMU : {"Preços diferenciados por bico de abastecimento", "Receitas", "Grupos de preços",
                               "Cheques-troco", "Kits de produtos"})
        EXPECT_FALSE(passos.contains(QString::fromUtf8(soPEMU))) << soPEMU;
    EXPECT_TRUE(QFile::exists(caminho(frmMain().PastaTemp, "PRODUTOS.FIP"))) << "the import read the copies";
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaTemp, "PPBICO.PEMU")));
    EXPECT_EQ(LeiaConfigArquivo(ArquivoSystemIni(), "CODIGO_EMPRESA_PEMU"), "1");
    EXPECT_EQ(LeiaConfigArquivo(ArquivoSystemIni(), "DATAULTIMAATUALIZACAO"), "15/03/2024");
    const QStringList mudados = Diferencas(antes, RetratoDados(frmMain().PastaDados));
    EXPECT_FALSE(mudados.contains("PPBICO.DAT"));
    EXPECT_FALSE(mudados.contains("CFGBPC.DAT")) << "the older form carries no register configuration";

    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(7890000099991), p));
    EXPECT_EQ(p.leia<"DESCRICAO">(), "REFRIGERANTE RETAGUARDA 600ML");
    EXPECT_EQ(p.leia<"VENDAFINAL">(), TextoToValor("6,50"));
    EXPECT_EQ(p.leia<"ALIQUOTAICMS">(), Valor());
    EXPECT_EQ(p.leia<"PRECOCUSTO">(), Valor::deInteiro(-1));
    EXPECT_EQ(p.leia<"CODIGOPEMUGRUPO">(), -1);
    RegCliente cliente;
    ASSERT_TRUE(ReturnCliente_ByCodigo(cliente, Valor::deInteiro(777)));
    EXPECT_EQ(cliente.leia<"NOME">(), "CLIENTE RETAGUARDA");
    const int32_t operadorNovo = ReturnIndexFuncionario_ByCodigo(77);
    ASSERT_GT(operadorNovo, 0);
    EXPECT_TRUE(ConfiraSenhaFuncionario(operadorNovo, "7777"));
    RegFuncionario f;
    ASSERT_TRUE(ReturnFuncionario_ByCodigo(f, 77));
    EXPECT_EQ(f.leia<"TIPO">(), 2);
}

TEST_F(FormatoFIP, ACompanyFileMissingOrTamperedStopsTheRunWithItsMessage) {
    ASSERT_TRUE(GraveExportacaoFIP(exportacao, c, {}));
    ligueFIP("S");
    QFile::remove(exportacao + "EMPRESA.FIP");
    const auto antes = RetratoDados(frmMain().PastaDados);
    AtualizacaoDados a;
    a.definaPasta(exportacao);
    operador.responda(mrOk);
    EXPECT_FALSE(a.inicie());
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_EQ(operador.pedidos().last().texto,
              "Dados da Empresa não foram encontrados no diretório especificado ou não conferem! Verifique os "
              "arquivos ou gere uma nova \"exportação\" na retaguarda.");
    EXPECT_TRUE(a.resumo().contains("Arquivo de dados da empresa não encontrado!"));
    EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList());
    EXPECT_EQ(LeiaConfigArquivo(ArquivoSystemIni(), "DATAULTIMAATUALIZACAO"), "");
}

TEST_F(FormatoFIP, EachTableKeepsWhatTheOlderFileDoesNotCarry) {
    // An employee the back office gave before, with his password.
    c.funcionarios.linhas << LinhaFuncionarioNovo(76, 76, "OPERADOR ANTIGO", "1234");
    {
        ASSERT_TRUE(GraveExportacaoFIP(exportacao, c, {}));
        RelatorioImportacao r;
        ASSERT_TRUE(ImporteFuncionariosFIP(exportacao, r).encontrado);
    }
    // A shop product with a rate and a stock at the till.
    const auto linha = std::find_if(c.produtos.linhas.cbegin(), c.produtos.linhas.cend(), [](const QStringList& l) {
        return l.value(2) == "0" && TextoToValor(l.value(10)) > Valor();
    });
    ASSERT_NE(linha, c.produtos.linhas.cend());
    const Valor codigoBarra = TextoInteiroToValor((*linha)[1]);
    RegProduto antes;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(codigoBarra, antes));
    (*const_cast<QStringList*>(&*linha))[3] = "PRODUTO RENOMEADO";
    (*const_cast<QStringList*>(&*linha))[7] = "9,99";
    // A nozzle renamed, a customer with another balance, an employee whose password is letters.
    ASSERT_FALSE(c.bicos.linhas.isEmpty());
    c.bicos.linhas[0][3] = "BICO RENOMEADO";
    c.bicos.linhas[0][1] = "99";
    c.bicos.linhas[0][5] = "123456,000";
    ASSERT_FALSE(c.clientes.linhas.isEmpty());
    c.clientes.linhas[0][17] = "555,00";
    c.funcionarios.linhas.last()[4] = "ABC";
    c.funcionarios.linhas << LinhaFuncionarioNovo(78, 78, "SEM SENHA", "1");
    c.funcionarios.linhas.last()[4] = "X1";
    c.placas.linhas = {{c.clientes.linhas[0][0], "ABC1234", "CARRO"}, {c.clientes.linhas[0][0], "ABC12", "MOTO"}};
    ASSERT_TRUE(GraveExportacaoFIP(exportacao, c, {}));

    RelatorioImportacao r;
    const int32_t codigoBico = TextoToInteiro(c.bicos.linhas[0][0]);
    RegBico bicoAntes;
    VarraArquivo<LayoutBico>(dados("BICOS.DAT"), [&](const RegBico& b, int64_t) {
        if (b.leia<"CodigoPemu">() == codigoBico) bicoAntes = b;
        return false;
    });
    const int32_t codigoFuncionario = 76;
    RegFuncionario funcionarioAntes;
    ASSERT_TRUE(ReturnFuncionario_ByCodigo(funcionarioAntes, codigoFuncionario));
    RegCliente clienteAntes;
    ASSERT_TRUE(ReturnCliente_ByCodigoPemu(clienteAntes, TextoToInteiro(c.clientes.linhas[0][0])));

    EXPECT_TRUE(ImporteProdutosFIP(exportacao, r).encontrado);
    EXPECT_TRUE(ImporteBicosFIP(exportacao, r).encontrado);
    EXPECT_TRUE(ImporteClientesFIP(exportacao, r).encontrado);
    EXPECT_TRUE(ImporteFuncionariosFIP(exportacao, r).encontrado);
    EXPECT_TRUE(ImportePlacasFIP(exportacao, r).encontrado);

    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(codigoBarra, p)) << "its check value is right";
    EXPECT_EQ(p.leia<"INDEXFIELD">(), antes.leia<"INDEXFIELD">());
    EXPECT_EQ(p.leia<"DESCRICAO">(), "PRODUTO RENOMEADO");
    EXPECT_EQ(p.leia<"VENDA">(), TextoToValor("9,99"));
    EXPECT_EQ(p.leia<"VENDAFINAL">(), TextoToValor("9,99"));
    EXPECT_EQ(p.leia<"ALIQUOTAICMS">(), Valor());
    EXPECT_EQ(p.leia<"DESCPERC">(), Valor());
    EXPECT_EQ(p.leia<"ESTOQUEATUAL">(), antes.leia<"ESTOQUEATUAL">());
    EXPECT_EQ(p.leia<"PRECOCUSTO">(), antes.leia<"PRECOCUSTO">());
    EXPECT_EQ(p.leia<"CODIGOPEMUGRUPO">(), antes.leia<"CODIGOPEMUGRUPO">());

    RegBico bico;
    VarraArquivo<LayoutBico>(dados("BICOS.DAT"), [&](const RegBico& b, int64_t) {
        if (b.leia<"CodigoPemu">() == codigoBico) bico = b;
        return false;
    });
    EXPECT_EQ(bico.leia<"Identificacao">(), "BICO RENOMEADO");
    EXPECT_EQ(bico.leia<"CodigoVenda">(), bicoAntes.leia<"CodigoVenda">()) << "the sale code stays";
    EXPECT_EQ(bico.leia<"EncerranteAtual">(), bicoAntes.leia<"EncerranteAtual">()) << "the totalizers stay";
    EXPECT_EQ(bico.leia<"CodProduto">(), bicoAntes.leia<"CodProduto">());
    EXPECT_FALSE(bico.leia<"DELETED">());

    RegCliente cliente;
    ASSERT_TRUE(ReturnCliente_ByCodigoPemu(cliente, TextoToInteiro(c.clientes.linhas[0][0])));
    EXPECT_EQ(cliente.leia<"SALDO">(), clienteAntes.leia<"SALDO">()) << "the balance is the till's";
    EXPECT_FALSE(QFile::exists(ArquivoClientesGrupoPrecos()));

    RegFuncionario funcionario;
    ASSERT_TRUE(ReturnFuncionario_ByCodigo(funcionario, codigoFuncionario));
    EXPECT_EQ(funcionario.leia<"SENHA">(), funcionarioAntes.leia<"SENHA">()) << "a password of letters is refused";
    ASSERT_TRUE(ReturnFuncionario_ByCodigo(funcionario, 78));
    EXPECT_EQ(funcionario.leia<"SENHA">(), "") << "never stored as 0";

    QStringList placas;
    VarraArquivo<LayoutPlacaCliente>(dados("CLIENTES_PLACAS.DAT"), [&](const RegPlacaCliente& pl, int64_t) {
        placas << pl.leia<"PLACA">();
        return false;
    });
    EXPECT_EQ(placas, QStringList{"ABC-1234"}) << "a plate of the wrong size is left out";
}

TEST_F(FormatoFIP, AnOlderPlateFileWithATamperedLineChangesNothing) {
    c.placas.linhas = {{c.clientes.linhas.value(0).value(0), "ABC1234", "CARRO"}};
    ASSERT_TRUE(GraveExportacaoFIP(exportacao, c, {}));
    TabelaExportada placas{"PLACAS.FIP", c.placas.linhas};
    ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(placas, DanoExportacao::VerificacaoErrada));
    const auto antes = RetratoDados(frmMain().PastaDados);
    RelatorioImportacao r;
    EXPECT_FALSE(ImportePlacasFIP(exportacao, r).encontrado);
    EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList());
}

}  // namespace
