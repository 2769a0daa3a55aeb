// Databases made by older versions: the upgrade adds the missing columns, fills them row by row
// as each table requires, and completes only what its steps probe.
#include "esquema_fixture.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/relogio.h"
#include "data/schema/passos.h"

#include <QFile>

namespace {

const char* const CupomMainAntigo =
    "CREATE TABLE %1 (INDEXFIELD INTEGER NOT NULL, IDCOPIA INTEGER DEFAULT 0, "
    "CANCELADO CHAR(1) DEFAULT 'F', DATA INTEGER DEFAULT 0, HORA INTEGER DEFAULT 0, "
    "COD_CAIXA INTEGER DEFAULT 0, NUMERO_COO INTEGER DEFAULT 0, DATA_MOVIMENTO INTEGER DEFAULT 0, "
    "CLIENTE_COD INTEGER NOT NULL, CLIENTE_CODPEMU INTEGER NOT NULL, "
    "CONSTRAINT %1 PRIMARY KEY (INDEXFIELD))";

TEST_F(EsquemaAntigoTest, TabelasDeCupomAntigasGanhamColunasEValoresLinhaALinha) {
    rode(arquivoServidor(),
         {
             QString(CupomMainAntigo).arg("CUPOM_MAIN"),
             "CREATE GENERATOR CUPOM_G1",
             "SET GENERATOR CUPOM_G1 TO 500",
             // IDCOPIA 3 / COO 1234 -> 334; 12 / -4567 -> 267; COO 7 has one digit; 0 / 10 -> 10
             "INSERT INTO CUPOM_MAIN (INDEXFIELD, IDCOPIA, NUMERO_COO, CLIENTE_COD, CLIENTE_CODPEMU) "
             "VALUES (1, 3, 1234, 0, 0)",
             "INSERT INTO CUPOM_MAIN (INDEXFIELD, IDCOPIA, NUMERO_COO, CLIENTE_COD, CLIENTE_CODPEMU) "
             "VALUES (2, 12, -4567, 0, 0)",
             "INSERT INTO CUPOM_MAIN (INDEXFIELD, IDCOPIA, NUMERO_COO, CLIENTE_COD, CLIENTE_CODPEMU) "
             "VALUES (3, 5, 7, 0, 0)",
             "INSERT INTO CUPOM_MAIN (INDEXFIELD, IDCOPIA, NUMERO_COO, CLIENTE_COD, CLIENTE_CODPEMU) "
             "VALUES (4, 0, 10, 0, 0)",
             "CREATE TABLE CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN INTEGER NOT NULL, SEQ INTEGER NOT NULL, "
             "FORMAPG_COD INTEGER NOT NULL, FORMAPG_CODPEMU INTEGER NOT NULL, DATA_DEPOSITO INTEGER NOT NULL, "
             "VALOR NUMERIC(14,2) NOT NULL, "
             "DADOS_ADICIONAIS VARCHAR(160) CHARACTER SET WIN1252 COLLATE PXW_INTL850)",
             "CREATE ASC INDEX CUPOM_PGTO_I1 ON CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN)",
             "INSERT INTO CUPOM_PGTO VALUES (1, 1, 2, 3, 4, 10.5, 'CARTAO')",
             "CREATE TABLE CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN INTEGER NOT NULL, CANCELADO CHAR(1) DEFAULT 'F', "
             "NUMERO_ITEM INTEGER DEFAULT 0, VENDEDOR_CODPEMU INTEGER DEFAULT 0, PRODUTO_CODPEMU INTEGER DEFAULT 0)",
             // Indexes of older versions that no query uses; one of those names on another table.
             "CREATE ASC INDEX CUPOM_ITENS_I2 ON CUPOM_ITENS (PRODUTO_CODPEMU)",
             "CREATE TABLE OUTRA (X INTEGER)",
             "CREATE ASC INDEX CUPOM_ITENS_I3 ON OUTRA (X)",
             "CREATE ASC INDEX CUPOM_MAIN_I1 ON CUPOM_MAIN (INDEXFIELD)",
             "INSERT INTO CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, CANCELADO, NUMERO_ITEM) VALUES (1, 'F', 1)",
             "INSERT INTO CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, CANCELADO, NUMERO_ITEM) VALUES (1, 'T', 2)",
             "CREATE TABLE CUPOM_CANCELADO (INDEXFIELD_CUPOM INTEGER NOT NULL, COD_CAIXA INTEGER DEFAULT 0, "
             "RESPONSAVEL_CANCELAMENTO_CODPEM INTEGER NOT NULL, DATAHORA_CANCELAMENTO NUMERIC(14,0) NOT NULL, "
             "IDCOPIA INTEGER NOT NULL, NUM_SERIE_ECF VARCHAR(30) NOT NULL, VALOR NUMERIC(14,2) NOT NULL, "
             "MOTIVO_CANCELAMENTO VARCHAR(160) NOT NULL, CLIENTE_NOME VARCHAR(50), CPFCNPJ VARCHAR(14))",
             "INSERT INTO CUPOM_CANCELADO (INDEXFIELD_CUPOM, RESPONSAVEL_CANCELAMENTO_CODPEM, "
             "DATAHORA_CANCELAMENTO, IDCOPIA, NUM_SERIE_ECF, VALOR, MOTIVO_CANCELAMENTO) "
             "VALUES (1, 7, 0, 1, 'ECF', 5, 'DESISTENCIA')",
             QString(CupomMainAntigo).arg("CUPOM_MAIN_TIMEOUT"),
             "INSERT INTO CUPOM_MAIN_TIMEOUT (INDEXFIELD, CLIENTE_COD, CLIENTE_CODPEMU) VALUES (9, 0, 0)",
             "CREATE TABLE CUPOM_ITENS_TIMEOUT (INDEXFIELD_CUPOM_MAIN_TIMEOUT INTEGER NOT NULL, "
             "CANCELADO CHAR(1) DEFAULT 'F')",
             "INSERT INTO CUPOM_ITENS_TIMEOUT (INDEXFIELD_CUPOM_MAIN_TIMEOUT) VALUES (9)",
         });
    ASSERT_TRUE(atualize());
    EXPECT_TRUE(operador.pedidos().isEmpty());

    const QString s = arquivoServidor();
    EXPECT_EQ(valores(s, "SELECT INDEXFIELD, CLIENT_POST, SERVER_FLUSH, NUMERO_SERIED, MOTIVO_NAO_CANC, "
                         "CONSUMIDOR_ID, CUPOM_ORIGEM, SENHA_PAINEL, DATAHORA_ULTIMA_ALTERACAO, "
                         "OUTROS_DADOS_ADICIONAIS FROM CUPOM_MAIN ORDER BY INDEXFIELD"),
              QStringList({"1|1|1|0|0|<null>|0|334|<null>|0", "2|1|1|0|0|<null>|0|267|<null>|0",
                           "3|1|1|0|0|<null>|0|<null>|<null>|0", "4|1|1|0|0|<null>|0|10|<null>|0"}));
    // New rows take the defaults; the existing generator keeps its value.
    rode(s, {"INSERT INTO CUPOM_MAIN (INDEXFIELD, CLIENTE_COD, CLIENTE_CODPEMU) VALUES (5, 0, 0)"});
    EXPECT_EQ(valor(s, "SELECT CLIENT_POST || '|' || SERVER_FLUSH FROM CUPOM_MAIN WHERE INDEXFIELD = 5"), "0|0");
    EXPECT_EQ(valor(s, "SELECT GEN_ID(CUPOM_G1, 0) FROM RDB$DATABASE"), "500");
    EXPECT_TRUE(temIndice("CUPOM_MAIN_I6"));
    EXPECT_TRUE(temIndice("CUPOM_MAIN_COO"));
    EXPECT_FALSE(temIndice("CUPOM_MAIN_I1"));  // the primary key's index serves the key
    EXPECT_EQ(valor(s, "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_SENHA_PAINEL'"), "1");

    EXPECT_EQ(valores(s, "SELECT SITEF_NSU, SITEF_MOD_C100, SITEF_AUTORIZACAO, SITEF_BIN, VERUZID_CODPEMUVEND, "
                         "DADOS_ADICIONAIS FROM CUPOM_PGTO"),
              QStringList({"||||<null>|CARTAO"}));
    EXPECT_EQ(valor(s, "SELECT F.RDB$FIELD_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                       "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'CUPOM_PGTO' "
                       "AND RF.RDB$FIELD_NAME = 'DADOS_ADICIONAIS'"),
              "300");
    EXPECT_TRUE(temIndice("CUPOM_PGTO_I2"));

    EXPECT_EQ(valores(s, "SELECT NUMERO_ITEM, BICO_COD, BICO_CODPEMU, INDEXFIELD_PEMUAUT, STATUS_PRODUCAO_ITEM, "
                         "FCP_ALIQUOTA, FCP_VALOR FROM CUPOM_ITENS ORDER BY NUMERO_ITEM"),
              QStringList({"1|-1|-1|0|0|<null>|<null>", "2|-1|-1|0|9|<null>|<null>"}));
    // Each item row would keep an index page more that no query reads; the name on another
    // table is not the upgrade's to drop.
    EXPECT_FALSE(temIndice("CUPOM_ITENS_I2"));
    EXPECT_TRUE(temIndice("CUPOM_ITENS_I3"));

    EXPECT_EQ(valores(s, "SELECT INDEXFIELD, OBS, NUMERO_ITEM, NOME_MAQUINA, TIPOITEM, BICO_CODPEMU, "
                         "PRODUTO_CODPEMU, PRECO_VENDA, QUANTIDADE FROM CUPOM_CANCELADO"),
              QStringList({"0||0||0|-1|0|0|0"}));
    EXPECT_EQ(naoNulo("CUPOM_CANCELADO", "OBS"), "1");
    EXPECT_EQ(naoNulo("CUPOM_CANCELADO", "NOME_MAQUINA"), "1");
    EXPECT_EQ(valor(s, "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'CUPOM_CANCELADO_G1'"), "1");

    EXPECT_EQ(valores(s, "SELECT SENHA_PAINEL, DATAHORA_ULTIMA_ALTERACAO, OUTROS_DADOS_ADICIONAIS "
                         "FROM CUPOM_MAIN_TIMEOUT"),
              QStringList({"<null>|<null>|0"}));
    EXPECT_TRUE(temColuna("CUPOM_ITENS_TIMEOUT", "FCP_ALIQUOTA"));
    EXPECT_TRUE(temColuna("CUPOM_ITENS_TIMEOUT", "FCP_VALOR"));
    EXPECT_FALSE(temColuna("CUPOM_ITENS_TIMEOUT", "STATUS_PRODUCAO_ITEM"));

    const QString longo = QString::fromUtf8(TextoProcessamentoCupom);
    EXPECT_EQ(janela.eventos,
              QStringList({"abre " + longo, "fecha", "abre " + longo, "fecha",
                           QString::fromUtf8("abre Atualizando tabela de pagamentos (criação de índice), aguarde..."),
                           "fecha", "abre " + longo, "fecha",
                           QString::fromUtf8("abre Atualizando tabela de cupons (criação de índice), aguarde..."),
                           "fecha"}));
}

class FilaAntigaTest : public EsquemaAntigoTest {
protected:
    void SetUp() override {
        EsquemaAntigoTest::SetUp();
        inicieBancos();
        for (int passo : {5, 19}) {
            for (const Passo& p : TBDVersion::Passos()) {
                if (p.numero == passo) {
                    ASSERT_TRUE(TBDVersion::RodePasso(p));
                }
            }
        }
        libereBancos();
        rode(arquivoServidor(),
             {"INSERT INTO CUPOM_MAIN (INDEXFIELD, CLIENTE_COD, CLIENTE_CODPEMU) VALUES (100, 0, 0)",
              "INSERT INTO CUPOM_MAIN (INDEXFIELD, CLIENTE_COD, CLIENTE_CODPEMU) VALUES (101, 0, 0)"});
    }
    // A queue table of an older version, whose link to the coupons could not be null and had no
    // foreign key (the current coupon tables hold the coupons 100 and 101).
    void crieFilaAntiga(const QStringList& linhas) {
        QStringList comandos{
            "CREATE TABLE DFE_MAIN (INDEXFIELD INTEGER NOT NULL, INDEXFIELD_CUPOM_MAIN INTEGER NOT NULL, "
            "MODELO INTEGER NOT NULL, SERIE INTEGER DEFAULT 0 NOT NULL, NUMERONF INTEGER DEFAULT 0, "
            "STATUS INTEGER DEFAULT 0, NOME_SPOOLER VARCHAR(30), SOLICITACAO_ESTACAO VARCHAR(30) NOT NULL, "
            "SOLICITACAO_DATAHORA TIMESTAMP NOT NULL, SPOOLER_DATAHORA_INICIO TIMESTAMP, "
            "SPOOLER_DATAHORA_FIM TIMESTAMP, XML_PEDIDO BLOB SUB_TYPE 0 SEGMENT SIZE 80 NOT NULL, "
            "CHAVE_ACESSO VARCHAR(44), CONSTRAINT PK_DFE_MAIN PRIMARY KEY (INDEXFIELD))",
        };
        for (const QString& l : linhas)
            comandos << "INSERT INTO DFE_MAIN (INDEXFIELD, INDEXFIELD_CUPOM_MAIN, MODELO, SOLICITACAO_ESTACAO, "
                        "SOLICITACAO_DATAHORA, SPOOLER_DATAHORA_FIM, XML_PEDIDO) VALUES (" + l + ")";
        rode(arquivoServidor(), comandos);
    }
    QString arquivoLog() const {
        return frmMain().PastaLog + "DFE_MAIN RECRIACAO FOREIGN KEY CUPOM_MAIN.LOG";
    }
};

TEST_F(FilaAntigaTest, FilaAntigaPerdeOsVinculosOrfaosRegistradosEGanhaAChaveEstrangeira) {
    crieFilaAntiga({"1, 100, 65, 'PDV01', '2016-12-01', '2017-01-01 00:00:01', 'X'",
                    "2, 999, 65, 'PDV01', '2016-12-01', NULL, 'X'",
                    "3, 101, 65, 'PDV01', '2016-12-01', '2016-12-31 23:59:59', 'X'",
                    "4, 998, 65, 'PDV01', '2016-12-01', '2017-01-01 00:00:00', 'X'"});
    rode(arquivoServidor(),
         {"CREATE TABLE DFE_SPOOLERS_ALIVE (NOME_SPOOLER VARCHAR(30) NOT NULL, DATAHORA_PING TIMESTAMP NOT NULL, "
          "TP_EMIS INTEGER NOT NULL)",
          "INSERT INTO DFE_SPOOLERS_ALIVE VALUES ('SPOOLER1', '2020-01-01', 1)",
          "CREATE TABLE DFE_QUEBRA_SEQ (INDEXFIELD INTEGER NOT NULL, SERIE INTEGER NOT NULL, NUMERO INTEGER NOT NULL, "
          "DATA INTEGER NOT NULL, INDEXFIELD_ANT INTEGER NOT NULL, INDEXFIELD_POST INTEGER NOT NULL, "
          "DFE_MAIN INTEGER, STATUS INTEGER, DATA_RECUPERACAO DATE, DATAHORA_ULT_TENTATIVA TIMESTAMP, "
          "MSG_RESPOSTA VARCHAR(512))",
          "CREATE ASC INDEX DFE_QUEBRA_SEQ_I1 ON DFE_QUEBRA_SEQ (INDEXFIELD)",
          "CREATE TABLE LISTA_NEGRA (CPFCNPJ NUMERIC(14,0) NOT NULL)"});
    ASSERT_TRUE(atualize());
    EXPECT_TRUE(operador.pedidos().isEmpty());

    const QString s = arquivoServidor();
    EXPECT_EQ(valores(s, "SELECT INDEXFIELD, INDEXFIELD_CUPOM_MAIN, SYNC_INTEGRACAO, SYNC_XML_INTEGRACAO, "
                         "SYNC_DFE_001, INDEXFIELD_DFE_CANCELAMENTO, SYNC_NOTA_SEGURA FROM DFE_MAIN ORDER BY 1"),
              QStringList({"1|100|T|T|0|<null>|15/12/2026 10:20:30", "2|<null>|F|F|0|<null>|15/12/2026 10:20:30",
                           "3|101|F|F|0|<null>|15/12/2026 10:20:30", "4|<null>|F|F|0|<null>|15/12/2026 10:20:30"}));
    QFile log(arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("INDEXFIELD DFE_MAIN  -  INDEXFIELD_CUPOM_MAIN\r\n2  -  999\r\n4  -  998\r\n"));
    EXPECT_EQ(naoNulo("DFE_MAIN", "INDEXFIELD_CUPOM_MAIN"), "0");
    EXPECT_EQ(naoNulo("DFE_MAIN", "SYNC_INTEGRACAO"), "0");  // added so that older rows may hold null
    for (const char* indice : {"FK_INDEXFIELD_CUPOM_MAIN", "FK_INDEX_CUPOM_MAIN_TIMEOUT", "DFE_MAIN_I4",
                               "DFE_MAIN_I5", "DFE_MAIN_I7", "INDEXFIELD_CUPOM_MAIN_TIMEOUT"})
        EXPECT_TRUE(temIndice(indice)) << indice;
    for (const char* indice : {"DFE_MAIN_I1", "DFE_MAIN_I2", "DFE_MAIN_I3", "DFE_MAIN_I6", "DFE_MAIN_I8"})
        EXPECT_FALSE(temIndice(indice)) << indice;

    EXPECT_EQ(valores(s, "SELECT SAT_ID_DFE_TIMEOUT, SAT_NUM_SESSAO_TIMEOUT, SERIE_NFCE FROM DFE_SPOOLERS_ALIVE"),
              QStringList({"0|0|<null>"}));
    EXPECT_TRUE(temColuna("DFE_QUEBRA_SEQ", "DATAHORA_EXPORTACAO"));
    EXPECT_FALSE(temIndice("DFE_QUEBRA_SEQ_I2"));  // an existing table is not completed
    EXPECT_FALSE(temIndice("PK_LISTA_NEGRA"));
    EXPECT_FALSE(temIndice("LISTA_NEGRA_I1"));

    // The next start finds the key and only reads.
    const QStringList antes = metadados(s);
    ASSERT_TRUE(atualize());
    EXPECT_EQ(metadados(s), antes);
}

TEST_F(FilaAntigaTest, SemOrfasOLogFicaVazioEAChaveEAdicionada) {
    crieFilaAntiga({"1, 100, 65, 'PDV01', '2016-12-01', NULL, 'X'"});
    ASSERT_TRUE(atualize());
    QFile log(arquivoLog());
    ASSERT_TRUE(log.exists());
    EXPECT_EQ(log.size(), 0);
    EXPECT_TRUE(temIndice("FK_INDEXFIELD_CUPOM_MAIN"));
    EXPECT_EQ(valor(arquivoServidor(), "SELECT INDEXFIELD_CUPOM_MAIN FROM DFE_MAIN"), "100");
}

TEST_F(FilaAntigaTest, SemOArquivoDeLogAChaveFicaParaAProximaPartida) {
    crieFilaAntiga({"2, 999, 65, 'PDV01', '2016-12-01', NULL, 'X'"});
    const QString pastaLog = frmMain().PastaLog;
    estacao.escreva("ARQUIVO", "x");  // a log folder under a plain file cannot hold the log
    frmMain().PastaLog = estacao.pasta() + "ARQUIVO/";
    const bool ok = atualize();
    frmMain().PastaLog = pastaLog;
    ASSERT_TRUE(ok);
    EXPECT_FALSE(temIndice("FK_INDEXFIELD_CUPOM_MAIN"));
    EXPECT_EQ(valor(arquivoServidor(), "SELECT INDEXFIELD_CUPOM_MAIN FROM DFE_MAIN"), "999");

    ASSERT_TRUE(atualize());
    EXPECT_TRUE(temIndice("FK_INDEXFIELD_CUPOM_MAIN"));
    EXPECT_EQ(valor(arquivoServidor(), "SELECT INDEXFIELD_CUPOM_MAIN FROM DFE_MAIN"), "<null>");
}

TEST_F(FilaAntigaTest, FalhaAoCriarSyncNotaSeguraDesfazACampoEAvisa) {
    crieFilaAntiga({"1, 100, 65, 'PDV01', '2016-12-01', NULL, 'X'"});
    // An index of that name elsewhere makes the third statement of the unit fail.
    rode(arquivoServidor(), {"CREATE TABLE OUTRA (X INTEGER)", "CREATE INDEX DFE_MAIN_I7 ON OUTRA (X)"});
    QString titulo, texto;
    operador.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& q) {
        auto& d = static_cast<TfrmMyTimerDialog&>(q);
        titulo = d.logica().titulo();
        texto = d.logica().mensagem();
        return int(mrOk);
    });
    ASSERT_FALSE(atualize());
    EXPECT_EQ(titulo, QString::fromUtf8("ATENÇÃO"));
    EXPECT_EQ(texto, QString::fromUtf8("Comando para criação de novo campo \"SYNC_NOTA_SEGURA\" NÃO foi executado!\r"
                                       "Entre em contato com a Pemu Sistemas para maiores informações.\r"
                                       "Consulte o LOG para mais detalhes."));
    EXPECT_FALSE(temColuna("DFE_MAIN", "SYNC_NOTA_SEGURA"));
    const QByteArray log = estacao.leia("LOG/PDV/SYSTEM 12-2026.LOG");
    EXPECT_TRUE(log.contains("Falha ao executar comando para criação de novo campo \"SYNC_NOTA_SEGURA\": "
                             "Erro ao executar o comando SQL: CREATE ASC INDEX DFE_MAIN_I7 ON DFE_MAIN "
                             "(SYNC_NOTA_SEGURA)") ||
                log.contains(QString::fromUtf8("Falha ao executar comando para criação de novo campo "
                                               "\"SYNC_NOTA_SEGURA\": Erro ao executar o comando SQL: CREATE ASC "
                                               "INDEX DFE_MAIN_I7 ON DFE_MAIN (SYNC_NOTA_SEGURA)")
                                 .toLatin1()))
        << log.toStdString();
    // Steps after it wait for the next start.
    EXPECT_FALSE(nomes(arquivoServidor(), "T").contains("PAF_CTRLENC"));

    rode(arquivoServidor(), {"DROP INDEX DFE_MAIN_I7"});
    ASSERT_TRUE(atualize());
    EXPECT_TRUE(temColuna("DFE_MAIN", "SYNC_NOTA_SEGURA"));
    EXPECT_EQ(valor(arquivoServidor(), "SELECT RDB$RELATION_NAME FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'DFE_MAIN_I7'")
                  .trimmed(),
              "DFE_MAIN");
    EXPECT_TRUE(nomes(arquivoServidor(), "T").contains("PAF_CTRLENC"));
}

}  // namespace
