// Back-office data that go to the databases: the fingerprint registrations (the till's own kept a
// week), the kits' validity windows, the partners' copies, and the automation boards that the
// nozzles name, all in one transaction that a failure undoes whole.
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/lista_controle.h"
#include "common/relogio.h"
#include "common/verificacao_constantes.h"
#include "data/estacao_bd.h"
#include "data/records/layouts_bicos.h"
#include "data/regs_flags.h"
#include "data/schema/bdversion.h"
#include "exchange/escritor_exportacao.h"
#include "exchange/importacao_bicos.h"
#include "exchange/importacao_tabelas.h"
#include "exchange/linha_exportacao.h"
#include "exchange/retaguarda_simulada.h"
#include "exchange/tabelas_servidor.h"
#include "pumps/comandos_automacao.h"
#include "registry/arquivos_cadastros.h"
#include "registry/caches_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "servidor_exportacao_teste.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>

namespace {

class TabelasServidor : public EstacaoServidorExportacao {
protected:
    void TearDown() override {
        frmMain().IntegracaoPoynt = frmMain().IntegracaoHabilis = false;
        configComandosAutomacao().MultiplasAutomacoes = false;
        EstacaoServidorExportacao::TearDown();
    }
    static qint64 momento(const QString& data) {
        return DataHoraToSegundos(data, QStringLiteral("10:00:00")).parteInteira();
    }
    static QStringList biometria(const QString& indice, const QString& tipo, const QString& nome) {
        return {"5" + indice, tipo, indice, nome, "CF " + nome, "ABC1234", "DIGITAL" + indice, "11999990000",
                "RUA A", "RA" + indice, nome.toLower() + "@posto"};
    }
};

}  // namespace

TEST_F(TabelasServidor, FingerprintsOfTheBackOfficeReplaceTheOldOnesAndTheTillsLiveAWeek) {
    servidor({QStringLiteral("INSERT INTO BIO_ASSOCIADOS (INDEXFIELD, TIPO_ORIGEM, CODIGO_ORIGEM, NOME, COLETA_DATAHORA) "
                             "VALUES (1, 1, 51, 'VELHO DA RETAGUARDA', 0)"),
              QStringLiteral("INSERT INTO BIO_ASSOCIADOS (INDEXFIELD, TIPO_ORIGEM, CODIGO_ORIGEM, NOME, COLETA_DATAHORA) "
                             "VALUES (2, 9, 52, 'CAIXA CINCO DIAS', %1)")
                  .arg(momento("10/03/2024")),
              QStringLiteral("INSERT INTO BIO_ASSOCIADOS (INDEXFIELD, TIPO_ORIGEM, CODIGO_ORIGEM, NOME, COLETA_DATAHORA) "
                             "VALUES (3, 9, 53, 'CAIXA OITO DIAS', %1)")
                  .arg(momento("07/03/2024"))});
    CadastrosRetaguarda c;
    c.biometria.linhas = {biometria("10", "2", "ANA D'AVILA"), biometria("11", "3", "BETO"),
                          {"59", "2", "12", "CURTA"}};  // fewer than eleven fields: left out
    ASSERT_TRUE(GraveExportacao(pasta, c, {}));
    RelatorioImportacao r;
    const ResultadoTabela res = ImporteBioAssociados(pasta, r);
    EXPECT_EQ(res.novos, 2);
    EXPECT_EQ(res.descartados, 1);
    EXPECT_EQ(linhasServidor("SELECT INDEXFIELD, TIPO_ORIGEM, CODIGO_ORIGEM, NOME, DADOS_CF, PLACA, DIGITAL, TELEFONE, "
                             "ENDERECO, REGISTRO_ACADEMICO, EMAIL FROM BIO_ASSOCIADOS ORDER BY INDEXFIELD"),
              (QStringList{"2|9|52|CAIXA CINCO DIAS|||||||",
                           "10|2|510|ANA D'AVILA|CF ANA D'AVILA|ABC1234|DIGITAL10|11999990000|RUA A|RA10|ana d'avila@posto",
                           "11|3|511|BETO|CF BETO|ABC1234|DIGITAL11|11999990000|RUA A|RA11|beto@posto"}));
    EXPECT_TRUE(QFile::exists(pasta + "W6169015B.PEMU")) << "the file stays";

    // A line the table refuses undoes the whole import.
    c.biometria.linhas = {biometria("20", "2", "NOME LONGO DEMAIS PARA A COLUNA DE QUARENTA E CINCO")};
    ASSERT_TRUE(GraveExportacao(pasta, c, {}));
    operador.responda(mrOk);
    EXPECT_FALSE(ImporteBioAssociados(pasta, r).encontrado);
    EXPECT_EQ(operador.pedidos().value(0).texto, QStringLiteral("Erro SQL ao gravar registro na tabela BIO_ASSOCIADOS!"));
    EXPECT_EQ(linhasServidor("SELECT INDEXFIELD FROM BIO_ASSOCIADOS ORDER BY INDEXFIELD"),
              (QStringList{"2", "10", "11"}));
}

TEST_F(TabelasServidor, KitWindowsComeWithTheKitsAndADamagedFileKeepsTheOldOnes) {
    CadastrosRetaguarda c;
    c.kits = {exportacao::MonteLinha({"7", "KIT LANCHE", "7890000000707", "15,00", "F"})};
    c.kitsVigencia = {exportacao::MonteLinha({"7|2|600|900|0|0|F|1", "7|3|0|0|754000|754100|T|1"}),
                      exportacao::MonteLinha({"8|0|1080|1380|0|0|F|1"})};
    ASSERT_TRUE(GraveExportacao(pasta, c, {}));
    RelatorioImportacao r;
    EXPECT_TRUE(ImporteKitsProdutos(pasta, r).encontrado);
    const QStringList janelas{"1|7|2|600|900|0|0|F", "1|7|3|0|0|754000|754100|T", "1|8|0|1080|1380|0|0|F"};
    const QString sql = "SELECT EMP, KITPRODUTOS_MAIN_ID, DIA_SEMANA, HORA_INICIO, HORA_FIM, DATA_INICIO, DATA_FIM, "
                        "APL_NO_HORARIO_ABERTURA_CONSUMO FROM KITPRODUTOS_VIGENCIA ORDER BY KITPRODUTOS_MAIN_ID, "
                        "DIA_SEMANA";
    EXPECT_EQ(linhasServidor(sql), janelas);

    c.kitsVigencia = {exportacao::MonteLinha({"9|1|0|0|0|0|F|1"})};
    ASSERT_TRUE(GraveExportacao(pasta, c, {}));
    ASSERT_TRUE(DanifiqueListaProtegida(pasta + "KITPRODUTOSVIGENCIA.PEMU"));
    operador.responda(mrOk);
    ImporteKitsProdutos(pasta, r);
    EXPECT_EQ(operador.pedidos().value(0).texto,
              QStringLiteral("ATENÇÃO\rArquivo com IMPORTANTES informações NÃO validado (KITPRODUTOSVIGENCIA.PEMU)! "
                             "Avise ao gerente com URGÊNCIA!"));
    EXPECT_EQ(linhasServidor(sql), janelas);
}

TEST_F(TabelasServidor, PartnersCopiesRunOnlyWhileTheirIntegrationIsInUse) {
    frmMain().NomeMaquina = QStringLiteral("CAIXA1");
    RelatorioImportacao r;
    QString valor;
    SincronizeDadosPoynt(r);
    SincronizeDadosHabilis(r);
    REGS_LerValor("ATUALIZACAO DADOS", "POYNT", "CAIXA1", valor);
    EXPECT_TRUE(valor.isEmpty());
    REGS_LerValor("ATUALIZACAO DADOS", "HABILIS", "CAIXA1", valor);
    EXPECT_TRUE(valor.isEmpty());

    frmMain().IntegracaoPoynt = frmMain().IntegracaoHabilis = true;
    SincronizeDadosPoynt(r);
    SincronizeDadosHabilis(r);
    for (const char* chave : {"POYNT", "HABILIS"}) {
        REGS_LerValor("ATUALIZACAO DADOS", chave, "CAIXA1", valor);
        EXPECT_EQ(valor, QStringLiteral("15/03/2024 10:30:00")) << chave;
    }
    EXPECT_FALSE(linhasServidor("SELECT INDEXFIELD FROM PRODUTOS_MAIN WHERE DELETED = 'F'").isEmpty());
}

// The POYNT copy moves the old touch page files into the table, once: a page file left behind
// afterwards is not read again.
TEST_F(TabelasServidor, ThePoyntCopyMovesTheOldTouchPagesOnce) {
    const QString layer = caminho(frmMain().PastaDados, QStringLiteral("LAYER"));
    ASSERT_TRUE(QDir().mkpath(layer));
    ASSERT_TRUE(GraveArquivoTexto(caminho(layer, QStringLiteral("BEBIDAS.ini")),
                                  "[2,4]\r\nDEFINICOES=þ0þþ0þþ0þþ7891000100103þþ1,000þþclRedþþAGUA|500MLþ\r\n"
                                  "[0,2]\r\nDEFINICOES=þ0þþ0þþ3þþLANCHESþþ0,000þþclNavyþþLANCHESþ\r\n"));
    const auto botoes = [&] {
        return linhasServidor("SELECT PAGINA, X, Y, TIPO, FUNCAO, DESCRICAO FROM FOOD_SKIN ORDER BY X, Y");
    };
    RelatorioImportacao r;
    SincronizeDadosPoynt(r);
    EXPECT_TRUE(botoes().isEmpty()) << "not while the integration is off";

    frmMain().IntegracaoPoynt = true;
    SincronizeDadosPoynt(r);
    const QStringList movidos{"BEBIDAS|0|2|3|LANCHES|LANCHES", "BEBIDAS|2|4|0|7891000100103|AGUA|500ML"};
    EXPECT_EQ(botoes(), movidos);
    ASSERT_TRUE(GraveArquivoTexto(caminho(layer, QStringLiteral("DOCES.ini")),
                                  "[0,0]\r\nDEFINICOES=þ0þþ0þþ0þþ7891000100110þþ1,000þþclRedþþBALAþ\r\n"));
    SincronizeDadosPoynt(r);
    EXPECT_EQ(botoes(), movidos);
}

namespace {

class PlacasAutomacao : public TabelasServidor {
protected:
    void SetUp() override {
        TabelasServidor::SetUp();
        Conexao& aut = BD().IB_ConnectionAUT;
        aut.BancoDados = estacao.pasta() + "PEMUDB_AUT.FDB";
        ASSERT_TRUE(aut.crieBanco());
        rodeAut({"create table PLACA_AUTOMACAO_MAIN (INDEXFIELD integer not null primary key, DELETED char(1), "
                 "NUMERO integer)",
                 "create sequence GEN_PLACA_AUTOMACAO_MAIN",
                 "create table PLACA_AUTOMACAO_CONVERSAO_HEXA (INDEXFIELD integer not null primary key, DELETED "
                 "char(1), PLACA_AUTOMACAO_MAIN_ID integer, HEXA_FISICO varchar(10), HEXA_PEMU varchar(10))",
                 "create sequence GEN_PLACA_AUT_CONVERSAO_HEXA",
                 "alter sequence GEN_PLACA_AUTOMACAO_MAIN restart with 100",
                 "alter sequence GEN_PLACA_AUT_CONVERSAO_HEXA restart with 10",
                 "insert into PLACA_AUTOMACAO_MAIN values (50, 'F', 9)",
                 "insert into PLACA_AUTOMACAO_MAIN values (51, 'T', 1)",
                 "insert into PLACA_AUTOMACAO_CONVERSAO_HEXA values (1, 'F', 50, '07', 'Z9')"});
        configComandosAutomacao().MultiplasAutomacoes = true;
        bicos = LeiaCadastrosEstacao().bicos;
        ASSERT_GE(bicos.linhas.size(), 2);
    }
    static void rodeAut(const QStringList& comandos) {
        Transacao t(&BD().IB_ConnectionAUT);
        Consulta q(&BD().IB_ConnectionAUT, &t);
        for (const QString& c : comandos) {
            q.definaSQL(c);
            ASSERT_TRUE(q.execute()) << c.toStdString() << q.erro().texto().toStdString();
            ASSERT_TRUE(t.confirme());
        }
    }
    static QStringList linhasAut(const QString& sql) {
        Consulta q(&BD().IB_ConnectionAUT);
        q.definaSQL(sql);
        QStringList l;
        if (!q.abra()) return {q.erro().texto()};
        for (; !q.eof(); q.proximo()) {
            QStringList campos;
            for (const QString& c : q.campos()) campos << q.campo(c).texto();
            l << campos.join('|');
        }
        return l;
    }
    void exporteBicos() {
        CadastrosRetaguarda c;
        c.bicos = bicos;
        ASSERT_TRUE(EscritorExportacao(pasta).graveTabela(c.bicos));
    }
    TabelaExportada bicos;
};

}  // namespace

TEST_F(PlacasAutomacao, TheBoardsTheNozzlesNameAreRevivedAndTheOthersStayDeleted) {
    bicos.linhas[0][8] = "01";
    bicos.linhas[0][20] = "1";
    bicos.linhas[0][21] = "A1";
    bicos.linhas[1][8] = "";
    bicos.linhas[1][20] = "2";
    bicos.linhas[1][21] = "A2";
    exporteBicos();
    RelatorioImportacao r;
    ImporteBicos(pasta, r);
    EXPECT_EQ(linhasAut("select INDEXFIELD, DELETED, NUMERO from PLACA_AUTOMACAO_MAIN order by INDEXFIELD"),
              (QStringList{"50|T|9", "51|F|1", "101|F|2"}));
    EXPECT_EQ(linhasAut("select DELETED, PLACA_AUTOMACAO_MAIN_ID, HEXA_FISICO, HEXA_PEMU from "
                        "PLACA_AUTOMACAO_CONVERSAO_HEXA order by INDEXFIELD"),
              (QStringList{"T|50|07|Z9", "F|51|A1|01", "F|101|A2|XX"}));
}

TEST_F(PlacasAutomacao, ABoardThatCannotBeSavedUndoesEveryBoardChangeButNotTheNozzles) {
    bicos.linhas[0][3] = "BICO RENOMEADO";
    bicos.linhas[0][20] = "1";
    bicos.linhas[0][21] = "CODIGO LONGO DEMAIS";
    exporteBicos();
    operador.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog& d) {
        EXPECT_TRUE(static_cast<TfrmMyTimerDialog&>(d).logica().mensagem().startsWith(
            QStringLiteral("Falha ao atualizar registro de conversão de hexa")));
        return int(mrOk);
    });
    RelatorioImportacao r;
    ImporteBicos(pasta, r);
    EXPECT_EQ(linhasAut("select INDEXFIELD, DELETED, NUMERO from PLACA_AUTOMACAO_MAIN order by INDEXFIELD"),
              (QStringList{"50|F|9", "51|T|1"}));
    EXPECT_EQ(linhasAut("select DELETED, HEXA_FISICO from PLACA_AUTOMACAO_CONVERSAO_HEXA"), QStringList{"F|07"});
    bool renomeado = false;
    VarraArquivo<LayoutBico>(CaminhoDados("BICOS.DAT"), [&](const RegBico& b, int64_t) {
        renomeado = renomeado || b.leia<"Identificacao">() == QStringLiteral("BICO RENOMEADO");
        return false;
    });
    EXPECT_TRUE(renomeado);
}
