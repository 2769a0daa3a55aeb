// The smaller tables: expense and revenue types matched by code, the tables the back office
// replaces whole (price groups, prices per nozzle, change cheques, tanks, fuels), each left as it
// was when its export file is missing.
#include "common/arquivo_texto.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_cheques_troco.h"
#include "data/records/layouts_movimentos.h"
#include "data/records/layouts_produtos.h"
#include "exchange/importacao_tabelas.h"
#include "exportacao_teste.h"
#include "registry/arquivos_cadastros.h"

namespace {

class Tabelas : public EstacaoExportacao {
protected:
    template <class L>
    QList<Registro<L>> registros(const QString& nome) const {
        QList<Registro<L>> l;
        VarraArquivo<L>(dados(nome), [&](const Registro<L>& r, int64_t) {
            l << r;
            return false;
        });
        return l;
    }
    void importeTudo(RelatorioImportacao& r) {
        ImporteDespesas(exportacao, r);
        ImporteReceitas(exportacao, r);
        ImporteGruposPrecos(exportacao, r);
        ImportePrecosBico(exportacao, r);
        ImporteChequesTroco(exportacao, r);
        ImporteTanques(exportacao, r);
        ImporteCombustiveis(exportacao, r);
        ImporteKitsProdutos(exportacao, r);
    }
};

TEST_F(Tabelas, TheStationsOwnTablesComeBackUnchanged) {
    const auto antes = RetratoDados(frmMain().PastaDados);
    const CadastrosRetaguarda c = LeiaCadastrosEstacao();
    ASSERT_FALSE(c.tanques.linhas.isEmpty());
    ASSERT_FALSE(c.combustiveis.linhas.isEmpty());
    ASSERT_FALSE(c.kits.isEmpty());
    exporte(c);
    RelatorioImportacao r;
    importeTudo(r);
    QStringList mudados = Diferencas(antes, RetratoDados(frmMain().PastaDados));
    // Files the demo does not have, written by the import of its (empty) tables, are no change.
    mudados.removeIf([&](const QString& f) { return !antes.contains(f) && RetratoDados(frmMain().PastaDados).value(f).isEmpty(); });
    EXPECT_EQ(mudados, QStringList());
}

TEST_F(Tabelas, AMissingFileLeavesItsTableAsItWas) {
    exporte(CadastrosRetaguarda());  // the company file only
    for (const char* nome : {"DESPESAS.PEMU", "RECEITAS.PEMU", "PRECOS.PEMU", "PPBICO.PEMU", "CHQTROCO.PEMU", "W6169002.PEMU",
                             "W6169001.PEMU", "KITPRODUTOS.PEMU"})
        QFile::remove(caminho(exportacao, nome));
    const auto antes = RetratoDados(frmMain().PastaDados);
    RelatorioImportacao r;
    importeTudo(r);
    EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList());
    EXPECT_TRUE(r.resumo().contains("Arquivo de despesas não encontrado!"));
}

TEST_F(Tabelas, ReplacedTablesFollowTheirFiles) {
    CadastrosRetaguarda c;
    c.gruposPrecos.linhas = {{"7", "FROTA", "1234", "T"}, {"3", "VIP", "0", "F"}, {"0", "SEM CODIGO", "", ""}};
    c.precosBico.linhas = {{"1", "5,799", "A VISTA"}, {"1", "0", "SEM PRECO"}, {"0", "5,000", "SEM BICO"}};
    c.chequesTroco.linhas = {{"11", "500", "0,00", "BANCO B", "341", "45000"},
                             {"10", "500", "50,00", "BANCO A", "1", "45000"},
                             {"12", "400", "10,00", "BANCO C"}};
    c.despesas.linhas = {{"5", "LANCHE"}, {"x", "INVALIDA"}};
    exporte(c);
    QFile::remove(caminho(exportacao, "IDPRECOS.PEMU"));
    QFile::remove(dados("GRUPOS_PRECOS_PRODUTOS.DAT"));
    RelatorioImportacao r;
    ImporteGruposPrecos(exportacao, r);
    const auto grupos = registros<LayoutGrupoPreco>("GRUPOS_PRECOS.DAT");
    ASSERT_EQ(grupos.size(), 2);
    EXPECT_EQ(grupos[0].leia<"INDEXFIELD">(), 3);
    EXPECT_EQ(grupos[1].leia<"NOME">(), "FROTA");
    EXPECT_EQ(grupos[1].leia<"SENHA">(), 1234);
    EXPECT_TRUE(grupos[1].leia<"RESTRITIVA">());
    EXPECT_FALSE(QFile::exists(dados("GRUPOS_PRECOS_PRODUTOS.DAT")));

    const ResultadoTabela precos = ImportePrecosBico(exportacao, r);
    EXPECT_EQ(precos.novos, 1);
    EXPECT_EQ(precos.descartados, 2);
    ASSERT_EQ(registros<LayoutPrecoBico>("PPBICO.DAT").size(), 1);

    const ResultadoTabela cheques = ImporteChequesTroco(exportacao, r);
    EXPECT_EQ(cheques.novos, 2);
    EXPECT_EQ(cheques.descartados, 1) << "a line of five fields is left out";
    const auto indice = registros<LayoutIndiceChequeTroco>("W6169124.IDX");
    ASSERT_EQ(indice.size(), 2);
    EXPECT_EQ(indice[0].leia<"INDEXFIELD">(), 10) << "the same cheque number twice, by record code";
    EXPECT_EQ(indice[1].leia<"INDEXFIELD">(), 11);
    EXPECT_EQ(registros<LayoutChequeTroco>("W6169124.DAT")[0].leia<"EMISSAO">(), 45000);

    const ResultadoTabela despesas = ImporteDespesas(exportacao, r);
    EXPECT_EQ(despesas.descartados, 1);
    bool lanche = false;
    for (const RegDespesa& d : registros<LayoutDespesa>("DESPESAS.DAT"))
        if (d.leia<"CODIGOPEMU">() == 5) lanche = d.leia<"DESCRICAO">() == "LANCHE" && !d.leia<"DELETED">();
        else if (d.leia<"CODIGOPEMU">() > 0) EXPECT_TRUE(d.leia<"DELETED">()) << "an expense the export dropped";
    EXPECT_TRUE(lanche);
}

TEST_F(Tabelas, AKitsFileThatFailsItsCheckChangesNothing) {
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    ASSERT_FALSE(c.kits.isEmpty());
    exporte(c);
    QFile f(caminho(exportacao, "KITPRODUTOS.PEMU"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    b[1] = b[1] == '9' ? '8' : '9';
    f.seek(0);
    f.write(b);
    f.close();
    const auto antes = RetratoDados(frmMain().PastaDados);
    operador.responda(mrOk);
    RelatorioImportacao r;
    EXPECT_FALSE(ImporteKitsProdutos(exportacao, r).encontrado);
    EXPECT_TRUE(operador.pedidos().last().texto.contains("NÃO validado (KITPRODUTOS.PEMU)"));
    EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList());
}

}  // namespace
