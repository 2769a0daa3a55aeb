// The operator's data update from the simulated back office's export: the steps in their order,
// the summary, the copies it reads, and the new product, customer and employee usable at once.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/system_ini.h"
#include "registry/clientes/clientes.h"
#include "exchange/atualizacao_dados.h"
#include "exchange/frmatualizacao_dados.h"
#include "exportacao_teste.h"
#include "partners/wallet/config_carteira.h"
#include "partners/wallet/itau_main.h"
#include "payment/faturas/recebimento_faturas.h"
#include "payment/faturas/tela_pgto_fatura.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/produtos/produtos.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class Atualizacao : public EstacaoExportacao {};

TEST_F(Atualizacao, TheWholeUpdateRunsItsStepsInOrderAndTheNewDataServeAtOnce) {
    ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
    AtualizacaoDados a;
    EXPECT_EQ(a.titulo(), "Atualização de Dados");
    a.definaPasta(exportacao.chopped(1));
    QStringList passos;
    a.aoMudar = [&] {
        const QString passo = a.atual().section(" - ", 0, 0);
        if (passos.isEmpty() || passos.last() != passo) passos << passo;
    };
    ASSERT_TRUE(a.inicie());
    passos.removeAll("Atualizando Indices Internos...");
    passos.removeAll("Verificando vinculação Bico -> Combustível...!");
    passos.removeAll("");
    passos.removeAll("Lendo cheques-troco, aguarde...");
    passos.removeAll("Arquivo de alíquotas de produtos não encontrado!");
    passos.removeIf([](const QString& p) { return p.endsWith("registro(s) de cheques-troco."); });
    passos.removeDuplicates();
    EXPECT_EQ(passos, (QStringList{"Dados da Empresa", "Cadastro de Clientes", "Cadastro de Produtos",
                                   "Bicos de Abastecimento", "Tanques", "Combustíveis",
                                   "Preços diferenciados por bico de abastecimento", "Cadastro de Funcionários",
                                   "Formas de Pagamento", "Caixas", "Despesas", "Receitas", "Grupos de preços",
                                   "Cheques-troco", "Fechamento de caixa", "Programa de fidelidade",
                                   "Faturas pendentes", "Kits de produtos", "Cartões convênio", "Configurações",
                                   "Placas de veículos",
                                   "Identificações biométricas", "Local de impressão/requisição", "Dados GLP",
                                   "Categorias de produtos",
                                   "Caracteristicas dos produtos (TAVOLEX)", "Categoria Caracteristicas (TAVOLEX)"}));
    EXPECT_EQ(a.barraTotal(), 100);
    EXPECT_EQ(a.tituloPainel(), "FIM DO PROCESSO DE ATUALIZAÇÃO DOS DADOS!");
    EXPECT_TRUE(a.resumo().contains("0 funcionario(s) atualizado(s) 1 novo(s) funcionario(s) adicionado(s)!") ||
                a.resumo().filter("1 novo(s) funcionario(s)").size() == 1)
        << a.resumo().join('\n').toStdString();
    EXPECT_EQ(a.resumo().filter("novo(s) produto(s)").value(0).section(' ', 3), "1 novo(s) produto(s) adicionado(s)!");
    EXPECT_EQ(a.resumo().filter("novo(s) cliente(s)").value(0).section(' ', 3), "1 novo(s) cliente(s) adicionado(s)!");
    EXPECT_TRUE(QFile::exists(caminho(frmMain().PastaTemp, "PRODUTOS.PEMU"))) << "the import read the copies";
    EXPECT_EQ(LeiaConfigArquivo(ArquivoSystemIni(), "ATUALIZACAOPATH"), exportacao);
    EXPECT_EQ(LeiaConfigArquivo(ArquivoSystemIni(), "DATAULTIMAATUALIZACAO"), "15/03/2024");
    EXPECT_EQ(AtualizacaoDados().titulo(), "Atualização de Dados (última atualização realizada em 15/03/2024)");
    EXPECT_EQ(frmMain().PastaShare, caminho(frmMain().PastaDados, "SHARE/"));

    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(7890000099991), p));
    EXPECT_EQ(p.leia<"DESCRICAO">(), "REFRIGERANTE RETAGUARDA 600ML");
    RegCliente cliente;
    ASSERT_TRUE(ReturnCliente_ByCodigo(cliente, Valor::deInteiro(777)));
    EXPECT_EQ(cliente.leia<"NOME">(), "CLIENTE RETAGUARDA");
    const int32_t operadorNovo = ReturnIndexFuncionario_ByCodigo(77);
    ASSERT_GT(operadorNovo, 0);
    EXPECT_TRUE(ConfiraSenhaFuncionario(operadorNovo, "7777"));
    // The new employee receives the new customer's invoice the back office sent with them.
    TelaPgtoFatura faturas(1);
    faturas.ClienteExit("777");
    ASSERT_TRUE(faturas.FuncionarioExit("77"));
    ASSERT_TRUE(faturas.Processar());
    ASSERT_EQ(faturas.faturas().size(), 1);
    EXPECT_EQ(faturas.faturas()[0].fatura.leia<"NUMERO">().parteInteira(), 202677);
    EXPECT_EQ(ValorToTexto(faturas.faturas()[0].fatura.leia<"VALOR">()), "95,30");
}

// The wallet's options file in the export: copied to the data folder, read, the wallet on; a
// payment form 0 switches it off.
TEST_F(Atualizacao, TheWalletsOptionsAreReadAndAPaymentFormZeroSwitchesItOff) {
    ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
    const QByteArray opcoes = "CONTRATO_INDEXFIELD=CT\r\nCONTRATO_STATUS=Ativo\r\nCONTRATO_CLIENTE_CNPJ=11222333000181\r\n"
                              "LOJA_INDEXFIELD=LJ\r\nLOJA_STATUS=Ativo\r\nCOD_FORMA_PAGAMENTO=";
    QFile f(exportacao + "WC6169101.PEMU");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(opcoes + "10\r\n");
    f.close();
    AtualizacaoDados a;
    a.definaPasta(exportacao.chopped(1));
    QStringList passos;
    a.aoMudar = [&] { passos << a.atual(); };
    ASSERT_TRUE(a.inicie());
    EXPECT_TRUE(passos.contains("Carteira digital"));
    EXPECT_TRUE(QFile::exists(caminho(frmMain().PastaDados, "WC6169101.SET")));
    ASSERT_TRUE(carteiraDigital().cliente);
    EXPECT_TRUE(carteiraDigital().cliente->CarteiraDigitalAtiva());
    EXPECT_EQ(carteiraDigital().cliente->contrato->cliente->cnpj, "11222333000181");

    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(opcoes + "0\r\n");
    f.close();
    QString erro;
    ASSERT_TRUE(AtualizeConfiguracaoCarteiraDigital(exportacao, erro)) << erro.toStdString();
    EXPECT_FALSE(carteiraDigital().cliente->CarteiraDigitalAtiva());
    carteiraDigital().cliente.reset();
}

// A table file cut at a line end reads as a shorter table; the export's manifest beside it tells:
// that table stays as it was and is named, the others are imported. A manifest not whole stops
// the run before anything is written.
TEST_F(Atualizacao, AFileTheManifestDoesNotVouchForChangesNothingAndIsNamed) {
    ASSERT_TRUE(GereExportacaoCadastrosDemo(exportacao, QString()));
    QFile clientes(exportacao + "CLIENTES.PEMU");
    ASSERT_TRUE(clientes.open(QIODevice::ReadOnly));
    const QByteArray todos = clientes.readAll();
    clientes.close();
    ASSERT_GT(todos.count("\r\n"), 1);
    ASSERT_TRUE(clientes.open(QIODevice::WriteOnly | QIODevice::Truncate));
    clientes.write(todos.left(todos.indexOf("\r\n") + 2));
    clientes.close();
    const QByteArray clientesAntes = estacao.leia("DATA/CLIENTES.DAT");
    ASSERT_FALSE(clientesAntes.isEmpty());

    AtualizacaoDados a;
    a.definaPasta(exportacao.chopped(1));
    ASSERT_TRUE(a.inicie());
    EXPECT_EQ(estacao.leia("DATA/CLIENTES.DAT"), clientesAntes) << "the customers stay as they were";
    EXPECT_TRUE(a.resumo().contains("Arquivo CLIENTES.PEMU difere do manifesto da exportação e não foi importado!"))
        << a.resumo().join('\n').toStdString();
    RegProduto p;
    EXPECT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(7890000099991), p)) << "the other tables are imported";

    // The manifest still being written: nothing at all.
    QFile manifesto(exportacao + "ATUALIZA.CAD");
    ASSERT_TRUE(manifesto.open(QIODevice::ReadOnly));
    const QByteArray linhas = manifesto.readAll();
    manifesto.close();
    ASSERT_TRUE(manifesto.open(QIODevice::WriteOnly | QIODevice::Truncate));
    manifesto.write(linhas.left(linhas.lastIndexOf("FIM")));
    manifesto.close();
    const auto retrato = RetratoDados(frmMain().PastaDados);
    AtualizacaoDados b;
    b.definaPasta(exportacao.chopped(1));
    operador.responda(mrOk);
    EXPECT_FALSE(b.inicie());
    EXPECT_TRUE(operador.pedidos().last().texto.startsWith("O manifesto ATUALIZA.CAD da exportação em"))
        << operador.pedidos().last().texto.toStdString();
    EXPECT_EQ(Diferencas(retrato, RetratoDados(frmMain().PastaDados)), QStringList());
}

TEST_F(Atualizacao, AFolderWithoutTheExportIsRefusedBeforeAnythingIsCopied) {
    AtualizacaoDados a;
    a.definaPasta("ab");
    EXPECT_FALSE(a.podeIniciar());
    a.definaPasta(estacao.pasta() + "VAZIA");
    operador.responda(mrOk);
    EXPECT_FALSE(a.inicie());
    EXPECT_EQ(operador.pedidos().last().texto, "Os arquivos de atualização do PEMU Norvale não foram encontrados em " +
                                                   estacao.pasta() + "VAZIA/");
    EXPECT_EQ(a.fim(), AtualizacaoDados::Fim::Nenhum);
}

TEST_F(Atualizacao, TheFormRunsTheUpdateAndShowsItsSummary) {
    ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
    QString resumo;
    operador.conduza(TfrmAtualizacao_Dados::NomeForma, [&](QDialog& d) {
        auto& f = static_cast<TfrmAtualizacao_Dados&>(d);
        auto* path = f.findChild<QLineEdit*>("Path");
        path->setText(exportacao);
        f.logica().definaPasta(path->text());
        EXPECT_TRUE(f.findChild<QPushButton*>("btnOk")->isEnabled());
        f.btnOkClick();
        return f.result();
    });
    operador.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& d) {
        resumo = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrOk);
    });
    TfrmAtualizacao_Dados::ExibaAtualizacao();
    EXPECT_TRUE(resumo.contains("1 novo(s) produto(s) adicionado(s)!")) << resumo.toStdString();
    EXPECT_EQ(operador.formas(), (QStringList{TfrmAtualizacao_Dados::NomeForma, TfrmMyTimerDialog::NomeForma}));
}

}  // namespace
