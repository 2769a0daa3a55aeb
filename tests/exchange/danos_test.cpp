// What a damaged export does to the station: nothing. A missing, cut or tampered table leaves its
// table and side files as they were, with its message; an export of another station refuses the
// whole update and leaves the station unmarked as updated.
#include "common/system_ini.h"
#include "data/records/layouts_caixas.h"
#include "exchange/atualizacao_dados.h"
#include "exchange/empresa_exportacao.h"
#include "exchange/importacao_clientes.h"
#include "exchange/importacao_formas_caixas.h"
#include "exchange/importacao_produtos.h"
#include "exchange/motor_importacao.h"
#include "exportacao_teste.h"

namespace {

class Danos : public EstacaoExportacao {
protected:
    void SetUp() override {
        EstacaoExportacao::SetUp();
        c = LeiaCadastrosEstacao();
        c.produtos.linhas.removeLast();  // a run that would change the station
        c.clientes.linhas.removeLast();
        exporte(c);
        antes = RetratoDados(frmMain().PastaDados);
    }
    CadastrosRetaguarda c;
    QMap<QString, QByteArray> antes;
};

TEST_F(Danos, AMissingOrCutTableLeavesItAndItsSideFilesAsTheyWere) {
    const struct {
        DanoExportacao dano;
        QStringList mensagens;
    } casos[] = {
        {DanoExportacao::ArquivoAusente, {"Arquivo de produtos não encontrado!"}},
        {DanoExportacao::ArquivoCortado,
         {"Erro de leitura em disco no arquivo exportado! Tecle ENTER para continuar.",
          "Arquivo PRODUTOS.PEMU recusado (arquivo incompleto ou ilegível)! Nenhum dado foi alterado."}},
    };
    for (const auto& caso : casos) {
        ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(c.produtos, caso.dano));
        RelatorioImportacao r;
        const ResultadoTabela res = ImporteProdutos(exportacao, r);
        EXPECT_FALSE(res.encontrado);
        EXPECT_EQ(r.resumo(), caso.mensagens);
        EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList()) << caso.mensagens[0].toStdString();
    }
    ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(c.clientes, DanoExportacao::ArquivoCortado));
    RelatorioImportacao r;
    ImporteClientes(exportacao, r);
    EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList());
    // The same export whole does change the station.
    exporte(c);
    ImporteProdutos(exportacao, r);
    EXPECT_NE(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList());
}

TEST_F(Danos, ATamperedCheckFieldRefusesTheWholeFile) {
    const TabelaExportada caixas{"CAIXAS.FIP", {{"1", "CAIXA UM"}, {"2", "CAIXA DOIS"}}};
    TabelaImportacao<LayoutCaixa> t;
    t.arquivoExportacao = "CAIXAS.FIP";
    t.arquivoRegistros = dados("CAIXAS.DAT");
    t.nomeRegistros = "CAIXAS.DAT";
    t.textoAusente = "Arquivo de caixas não encontrado!";
    t.campos = 2;
    t.fip = true;
    t.chave = [](const RegCaixa& x) { return x.leia<"CODIGOPEMU">() > 0 ? QString::number(x.leia<"CODIGOPEMU">()) : QString(); };
    t.monte = [](const QStringList& f, RegCaixa& x, QString& chave, QString&) {
        x.grave<"CODIGOPEMU">(f[0].toInt());
        x.grave<"DESCRICAO">(f[1]);
        chave = f[0];
        return DecisaoLinha::Importar;
    };
    ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(caixas, DanoExportacao::VerificacaoErrada));
    RelatorioImportacao r;
    EXPECT_FALSE(ImporteTabela(t, exportacao, r).encontrado);
    EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList());
    ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(caixas));
    const ResultadoTabela res = ImporteTabela(t, exportacao, r);
    EXPECT_TRUE(res.encontrado);
    EXPECT_EQ(res.atualizados + res.novos, 2);
}

TEST_F(Danos, AnotherStationsExportIsRefusedAndTheStationIsNotMarkedUpdated) {
    frmMain().CNPJ = "11.222.333/0001-81";
    EmpresaExportada outra;
    outra.nome = "POSTO VIZINHO";
    outra.cnpj = "99.888.777/0001-61";
    exporte(c, outra);
    AtualizacaoDados atualizacao;
    atualizacao.definaPasta(exportacao);
    operador.responda(mrOk);
    EXPECT_FALSE(atualizacao.inicie());
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto.toUtf8().toPercentEncoding(" ").toStdString(), QString(
              "ATUALIZAÇÃO DE DADOS NÃO EXECUTADA!\r\rAs informações disponíveis para importação pertencem à empresa "
              "POSTO VIZINHO.\rCorrija o caminho de exportação no software gerencial e tente novamente.").toUtf8().toPercentEncoding(" ").toStdString());
    EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList());
    EXPECT_EQ(LeiaConfigArquivo(ArquivoSystemIni(), "DATAULTIMAATUALIZACAO"), QString());
    // Its own export, in the CNPJ's digits only, passes and marks the day.
    EmpresaExportada propria;
    propria.cnpj = "11222333000181";
    exporte(c, propria);
    AtualizacaoDados outraVez;
    outraVez.definaPasta(exportacao);
    EXPECT_TRUE(outraVez.inicie());
    EXPECT_EQ(LeiaConfigArquivo(ArquivoSystemIni(), "DATAULTIMAATUALIZACAO"), "15/03/2024");
}

TEST_F(Danos, TheOlderCompanyFileMustPassItsCheckAndAskBeforeAnotherBase) {
    const EscritorExportacao escritor(exportacao);
    EmpresaExportada e;
    e.codigo = 12;
    e.nome = "POSTO DOZE";
    ASSERT_TRUE(escritor.graveEmpresa(e, true));
    RelatorioImportacao r;
    ASSERT_TRUE(ImporteEmpresaFIP(exportacao, r)) << "an empty code in SYSTEM.INI takes the file's without asking";
    EXPECT_EQ(LeiaConfigArquivo(ArquivoSystemIni(), "CODIGO_EMPRESA_PEMU"), "12");
    e.codigo = 13;
    e.nome = "POSTO TREZE";
    ASSERT_TRUE(escritor.graveEmpresa(e, true));
    operador.responda(mrNo);
    EXPECT_FALSE(ImporteEmpresaFIP(exportacao, r));
    EXPECT_TRUE(operador.pedidos().last().texto.contains("(base a importar: POSTO TREZE)"));
    EXPECT_EQ(LeiaConfigArquivo(ArquivoSystemIni(), "CODIGO_EMPRESA_PEMU"), "12");
    // A company line changed on the way.
    QFile f(caminho(exportacao, "EMPRESA.FIP"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    b.replace("TREZE", "TREZA");
    f.seek(0);
    f.write(b);
    f.close();
    EXPECT_FALSE(ImporteEmpresaFIP(exportacao, r));
    QFile::remove(caminho(exportacao, "EMPRESA.FIP"));
    EXPECT_FALSE(ImporteEmpresaFIP(exportacao, r));
    EXPECT_EQ(r.resumo().last(), "Arquivo de dados da empresa não encontrado!");
}

}  // namespace
