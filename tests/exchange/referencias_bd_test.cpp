// The reference tables of the server database: each replaced in one transaction with its values
// bound (a text with an apostrophe is stored as it is), a file that fails its check leaving the
// table as it was, and a statement that fails midway leaving every row as it was.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "data/estacao_bd.h"
#include "data/schema/bdversion.h"
#include "exchange/escritor_exportacao.h"
#include "exchange/importacao_clientes.h"
#include "exchange/importacao_referencias.h"
#include "exchange/retaguarda_referencias.h"
#include "exchange/retaguarda_simulada.h"
#include "registry/caches_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/produtos/codigos_anp.h"
#include "support/operador_roteirizado.h"

namespace {

class ReferenciasBD : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        cadastros() = CachesCadastros();
        ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos())
            if (QStringList{"AtualizeTabelaRegs", "AtualizeTabelaAuxiliar", "AtualizeTabelaVigenciaAliquotaFCP",
                            "AtualizeTabelaFornecedores", "AtualizeTabelaClientes"}
                    .contains(p.rotina))
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.rotina.toStdString();
        pasta = estacao.pasta() + "EXPORTACAO/";
        QDir().mkpath(pasta);
    }
    void TearDown() override {
        frmMain().ModoFood = false;
        frmMain().BDServerConectado = false;
        cadastros() = CachesCadastros();
        EstacaoBD::TearDown();
    }
    QString servidor() const { return pastaServidor() + "PEMUPDV_SERVER.FDB"; }
    // A statement of the table that fails for the key given, as a server refusing a row would.
    void falhePara(const QString& tabela, int chave) {
        rode(servidor(), {"CREATE EXCEPTION RECUSADA 'recusada'",
                          QString("CREATE TRIGGER %1_RECUSA FOR %1 BEFORE INSERT OR UPDATE AS BEGIN IF (NEW.INDEXFIELD = "
                                  "%2) THEN EXCEPTION RECUSADA; END")
                              .arg(tabela)
                              .arg(chave)});
    }
    static QStringList fornecedor(const char* chave, const char* nome, const char* telefone, const char* excluido = "0") {
        QStringList l(20);
        l[0] = chave;
        l[1] = "1";
        l[2] = QString::fromUtf8(nome);
        l[3] = "123";
        l[4] = "2";
        l[6] = telefone;
        l[7] = "999";
        l[9] = "12345678000195";
        l[11] = "RUA";
        l[12] = "DAS FLORES";
        l[13] = "45";
        l[16] = "SAO PAULO";
        l[17] = "SP";
        l[18] = "01000-000";
        l[19] = excluido;
        return l;
    }
    QString pasta;
    OperadorRoteirizado operador;
};

TEST_F(ReferenciasBD, SuppliersAreWrittenColumnByColumnAndThoseMissingStayDeleted) {
    rode(servidor(), {"INSERT INTO FORNECEDORES_MAIN (INDEXFIELD, EMP, DELETED, RAZAO_SOCIAL) VALUES (50, 1, 'F', 'ANTIGO')"});
    ReferenciasRetaguarda r;
    r.fornecedores = {fornecedor("1", "DISTRIBUIDORA D'OURO", "33334444"), fornecedor("2", "POSTO FECHADO", "11999998888", "1")};
    ASSERT_TRUE(GraveReferencias(pasta, r));
    RelatorioImportacao rel;
    EXPECT_EQ(ImporteFornecedores(pasta, rel).novos, 2);
    EXPECT_EQ(linhasServidor("SELECT INDEXFIELD, EMP, DELETED, CODIGOID, RAZAO_SOCIAL, CNPJ, GRUPO, TEL, CEL, ENDERECO_TIPO, "
                             "ENDERECO_LOGRADOURO, ENDERECO_NUMERO, ENDERECO_CIDADE, ENDERECO_UF, ENDERECO_CEP FROM "
                             "FORNECEDORES_MAIN ORDER BY INDEXFIELD"),
              (QStringList{"1|1|F|123|DISTRIBUIDORA D'OURO|12345678000195|2|33334444|999|RUA|DAS FLORES|45|SAO PAULO|SP|01000-000",
                           // A telephone of 11 digits is no 32-bit number: 0.
                           "2|1|T|123|POSTO FECHADO|12345678000195|2|0|999|RUA|DAS FLORES|45|SAO PAULO|SP|01000-000",
                           "50|1|T||ANTIGO||||||||||"}));
}

TEST_F(ReferenciasBD, ASupplierFileThatFailsItsCheckOrARowRefusedLeavesTheTableAsItWas) {
    ReferenciasRetaguarda r;
    r.fornecedores = {fornecedor("1", "PRIMEIRO", "1"), fornecedor("2", "SEGUNDO", "2")};
    ASSERT_TRUE(GraveReferencias(pasta, r));
    RelatorioImportacao rel;
    ImporteFornecedores(pasta, rel);
    const QStringList antes = linhasServidor("SELECT INDEXFIELD, DELETED, RAZAO_SOCIAL FROM FORNECEDORES_MAIN ORDER BY 1");
    ASSERT_EQ(antes.size(), 2);
    r.fornecedores = {fornecedor("3", "TERCEIRO", "3")};
    ASSERT_TRUE(GraveReferencias(pasta, r, {{"FORNECEDORES.PEMU", DanoExportacao::VerificacaoErrada}}));
    QString titulo, texto;
    operador.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& d) {
        titulo = static_cast<TfrmMyTimerDialog&>(d).logica().titulo();
        texto = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrOk);
    });
    EXPECT_FALSE(ImporteFornecedores(pasta, rel).encontrado);
    EXPECT_EQ(titulo, "ATENÇÃO");
    EXPECT_EQ(texto.toStdString(), "Arquivo com IMPORTANTES informações NÃO validado (FORNECEDORES.PEMU)! Avise ao gerente com URGÊNCIA!");
    EXPECT_EQ(linhasServidor("SELECT INDEXFIELD, DELETED, RAZAO_SOCIAL FROM FORNECEDORES_MAIN ORDER BY 1"), antes);
    // The server refuses the last row: the first ones, and the deleted marks, are undone with it.
    r.fornecedores = {fornecedor("3", "TERCEIRO", "3"), fornecedor("4", "QUARTO", "4")};
    ASSERT_TRUE(GraveReferencias(pasta, r));
    falhePara("FORNECEDORES_MAIN", 4);
    operador.responda(mrOk);
    EXPECT_EQ(ImporteFornecedores(pasta, rel).erros, 1);
    EXPECT_EQ(operador.pedidos().last().texto, "Erro SQL ao gravar registro na tabela FORNECEDORES_MAIN!");
    EXPECT_EQ(linhasServidor("SELECT INDEXFIELD, DELETED, RAZAO_SOCIAL FROM FORNECEDORES_MAIN ORDER BY 1"), antes);
}

TEST_F(ReferenciasBD, FcpRatesMoveToTheDataFolderAndReplaceTheTableWhole) {
    rode(servidor(), {"INSERT INTO VIGENCIA_ALIQUOTA_FCP (INDEXFIELD, TIPO_ORIGEM_ID, ORIGEM_ID, VIGENCIA_DE, VIGENCIA_ATE, "
                      "ALIQUOTA) VALUES (99, 1, 1, 1, 2, 1)"});
    ReferenciasRetaguarda r;
    r.fcp = {{"1", "1", "501", "45000", "45365", "2,00"}, {"2", "2", "7", "45100", "45200", "1,50"}};
    ASSERT_TRUE(GraveReferencias(pasta, r));
    RelatorioImportacao rel;
    EXPECT_EQ(ImporteAliquotasFCP(pasta, rel).novos, 2);
    EXPECT_EQ(rel.atual(), " - 2 vigência(s)");
    const QStringList esperado = linhasServidor("SELECT INDEXFIELD FROM VIGENCIA_ALIQUOTA_FCP ORDER BY 1");
    EXPECT_EQ(esperado, (QStringList{"1", "2"}));
    EXPECT_EQ(linhasServidor("SELECT ORIGEM_ID, VIGENCIA_DE, VIGENCIA_ATE FROM VIGENCIA_ALIQUOTA_FCP ORDER BY INDEXFIELD"),
              (QStringList{"501|45000|45365", "7|45100|45200"}));
    EXPECT_FALSE(QFile::exists(pasta + "CADFCP.PEMU")) << "moved";
    EXPECT_TRUE(QFile::exists(frmMain().PastaDados + "CADFCP.PEMU"));
    // A damaged share copy stays where it is; the data folder's copy is read again.
    r.fcp = {{"3", "1", "1", "1", "2", "9,00"}};
    ASSERT_TRUE(GraveReferencias(pasta, r, {{"CADFCP.PEMU", DanoExportacao::ArquivoCortado}}));
    ImporteAliquotasFCP(pasta, rel);
    EXPECT_TRUE(QFile::exists(pasta + "CADFCP.PEMU"));
    EXPECT_EQ(linhasServidor("SELECT INDEXFIELD FROM VIGENCIA_ALIQUOTA_FCP ORDER BY 1"), esperado);
    // A rate the server refuses undoes the whole replacement.
    ASSERT_TRUE(GraveReferencias(pasta, r));
    falhePara("VIGENCIA_ALIQUOTA_FCP", 3);
    EXPECT_EQ(ImporteAliquotasFCP(pasta, rel).erros, 1);
    EXPECT_EQ(linhasServidor("SELECT INDEXFIELD FROM VIGENCIA_ALIQUOTA_FCP ORDER BY 1"), esperado);
}

TEST_F(ReferenciasBD, AnpCodesComeFromTheBackOfficesListUnlessInFoodMode) {
    rode(servidor(), {"INSERT INTO TABELA_AUXILIAR_MAIN (TIPO, CODIGO, DESCRICAO) VALUES ('ANP', '1', 'VELHO')"});
    frmMain().BDServerConectado = true;
    ReferenciasRetaguarda r;
    r.anp = {{"320102001", "GASOLINA C COMUM"}, {"810101001", "ETANOL D'AGUA"}};
    ASSERT_TRUE(GraveReferencias(pasta, r));
    frmMain().ModoFood = true;
    EXPECT_FALSE(ImporteCodigosANP(pasta));
    EXPECT_EQ(linhasServidor("SELECT CODIGO FROM TABELA_AUXILIAR_MAIN"), QStringList{"1"});
    frmMain().ModoFood = false;
    int contagem = -1;
    EXPECT_TRUE(ImporteCodigosANP(pasta, {{}, [&](int n) { contagem = n; }}));
    EXPECT_EQ(contagem, 2);
    EXPECT_EQ(linhasServidor("SELECT CODIGO, DESCRICAO FROM TABELA_AUXILIAR_MAIN ORDER BY CODIGO"),
              (QStringList{"320102001|GASOLINA C COMUM", "810101001|ETANOL D'AGUA"}));
    EXPECT_FALSE(QFile::exists(pasta + "CADANP.PEMU"));
    // A list that fails its check stays in the share folder; the data folder's is read again.
    r.anp = {{"999", "OUTRO"}};
    ASSERT_TRUE(GraveReferencias(pasta, r, {{"CADANP.PEMU", DanoExportacao::VerificacaoErrada}}));
    EXPECT_TRUE(ImporteCodigosANP(pasta));
    EXPECT_TRUE(QFile::exists(pasta + "CADANP.PEMU"));
    EXPECT_EQ(linhasServidor("SELECT CODIGO FROM TABELA_AUXILIAR_MAIN ORDER BY CODIGO"),
              (QStringList{"320102001", "810101001"}));
}

TEST_F(ReferenciasBD, ACustomersAdditionalDocumentTextGoesToHisRowWithItsLineBreaks) {
    rode(servidor(), {"INSERT INTO CLIENTES_MAIN (INDEXFIELD, NOME, EMAIL, DADOS_ADICIONAIS_DFE) VALUES (1, 'X', "
                      "'a@b.com', '')"});
    CadastrosRetaguarda c;
    QStringList a = LinhaClienteNovo(801, 801, "CLIENTE D'AVILA", "52998224725");
    a[36] = "PEDIDO 12||ENTREGA NA OBRA";
    QStringList b = LinhaClienteNovo(802, 802, "CLIENTE SEM TEXTO", "");
    b[12] = "12345678000195";
    b[36] = "CNPJ";
    c.clientes.linhas = {a, b, LinhaClienteNovo(803, 803, "SEM DADOS", "11144477735")};
    ASSERT_TRUE(GraveExportacao(pasta, c, {}));
    RelatorioImportacao rel;
    ASSERT_TRUE(ImporteClientes(pasta, rel).encontrado);
    EXPECT_EQ(linhasServidor("SELECT INDEXFIELD, CLIENTE_CODPEMU, NOME, CPF_CNPJ, EMAIL, DADOS_ADICIONAIS_DFE FROM "
                             "CLIENTES_MAIN ORDER BY INDEXFIELD"),
              (QStringList{"1|801|CLIENTE D'AVILA|52998224725|a@b.com|PEDIDO 12\r\nENTREGA NA OBRA",
                           "2|802|CLIENTE SEM TEXTO|12345678000195||CNPJ"}));
}

}  // namespace
