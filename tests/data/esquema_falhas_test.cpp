// A statement that fails half-way stops the upgrade with its message; the next start finds what
// was committed before it and goes on from there.
#include "esquema_fixture.h"

namespace {

struct CasoFalha {
    const char* nome;
    QStringList conflito;     // made by hand in the server database before the first start
    QString mensagem;         // what the first start shows
    QString criadaAntes;      // a table of an earlier step: there after the first start
    QString naoCriada;        // a table of a later step: waits for the next start ("" for none)
    QStringList desfaz;       // removes the conflict
    QString indiceAoFinal;    // index present after the second start ("" for none)
    QString indiceAusente;    // index still missing after the second start ("" for none)
};

const QList<CasoFalha>& casos() {
    static const QList<CasoFalha> lista{
        {"TabelaComIndiceDeNomeTomado",
         {"CREATE TABLE OUTRA (X INTEGER NOT NULL)", "CREATE INDEX PK_FLAGS ON OUTRA (X)"},
         MensagemComando(QString::fromUtf8("criação de nova tabela \"FLAGS\"")),
         "REGS", "SETFLAGS", {"DROP INDEX PK_FLAGS"}, "PK_FLAGS", ""},
        // The index of a new table: on the next start the step probes it and makes it.
        {"IndiceSondadoDepois",
         {"CREATE TABLE OUTRA (X INTEGER)", "CREATE INDEX CUPOM_MAIN_COO ON OUTRA (X)"},
         MensagemComando(QString::fromUtf8("criação de índice \"CUPOM_MAIN_COO\" na tabela \"CUPOM_MAIN\"")),
         "CUPOM_MAIN", "CUPOM_PGTO", {"DROP INDEX CUPOM_MAIN_COO"}, "CUPOM_MAIN_COO", ""},
        // One that is never probed again: the table keeps lacking it.
        {"IndiceNuncaMaisSondado",
         {"CREATE TABLE OUTRA (X INTEGER)", "CREATE INDEX REGS_IDX1 ON OUTRA (X)"},
         MensagemComando(QString::fromUtf8("criação de nova tabela \"REGS\"")),
         "REGS", "FLAGS", {"DROP INDEX REGS_IDX1"}, "", "REGS_IDX1"},
        {"IndiceDoDrive",
         {"CREATE TABLE OUTRA (X INTEGER)", "CREATE INDEX PEMUDRIVE_MAIN_I3 ON OUTRA (X)"},
         MensagemComando(QString::fromUtf8(
             "criação do índice PEMUDRIVE_MAIN_I3 na tabela \"PEMUDRIVE_MAIN_I3\"")),
         "PEMUDRIVE_MAIN", "PEMUDRIVE_MSG", {"DROP INDEX PEMUDRIVE_MAIN_I3"}, "", "PEMUDRIVE_MAIN_I3"},
        {"IndiceDoSat",
         {"CREATE TABLE OUTRA (X INTEGER)", "CREATE INDEX SAT_CANCELADO_I2 ON OUTRA (X)"},
         MensagemComando(QString::fromUtf8(
             "criação do  índice \"SAT_CANCELADO_I2\" na nova tabela \"SAT_CANCELADO\"")),
         "SAT_CANCELADO", "DFE_QUEBRA_SEQ", {"DROP INDEX SAT_CANCELADO_I2"}, "", "SAT_CANCELADO_I2"},
        {"IndiceDaSenhaDoPainel",
         {"CREATE TABLE OUTRA (X INTEGER)", "CREATE INDEX CUPOM_MAIN_I6 ON OUTRA (X)"},
         MensagemComando(QString::fromUtf8("criação de índice \"CUPOM_MAIN_I6\" na tabela \"CUPOM_MAIN\"")),
         "CUPOM_MAIN", "CUPOM_PGTO", {"DROP INDEX CUPOM_MAIN_I6"}, "CUPOM_MAIN_I6", ""},
        {"IndiceDePagamentos",
         {"CREATE TABLE OUTRA (X INTEGER)", "CREATE INDEX CUPOM_PGTO_I2 ON OUTRA (X)"},
         MensagemComando(QString::fromUtf8("criação de novo indice \"CUPOM_PGTO_I2\"")),
         "CUPOM_PGTO", "CUPOM_ITENS", {"DROP INDEX CUPOM_PGTO_I2"}, "CUPOM_PGTO_I2", ""},
        {"IndiceDoConsumidor",
         {"CREATE TABLE OUTRA (X INTEGER)", "CREATE INDEX IDX_CONSUMIDOR_CUPOM_I1 ON OUTRA (X)"},
         MensagemComando(QString::fromUtf8("criação do índice \"IDX_CONSUMIDOR_CUPOM_I1(IDENTIFICACAO)\"")),
         "CONSUMIDOR_CUPOM", "PEMUDRIVE_MAIN", {"DROP INDEX IDX_CONSUMIDOR_CUPOM_I1"}, "",
         "IDX_CONSUMIDOR_CUPOM_I1"},
        {"IndiceDeRejeicoes",
         {"CREATE TABLE OUTRA (X INTEGER)", "CREATE INDEX DFE_HISTORICO_REJEICAO_I3 ON OUTRA (X)"},
         MensagemComando(QString::fromUtf8("criação do índice \"DFE_HISTORICO_REJEICAO_I3\"")),
         "DFE_HISTORICO_REJEICAO", "DFE_SPOOLERS_ALIVE", {"DROP INDEX DFE_HISTORICO_REJEICAO_I3"}, "",
         "DFE_HISTORICO_REJEICAO_I3"},
        // An existing gap table is not completed: the indexes after the failed one stay missing.
        {"IndiceDaQuebraDeSequencia",
         {"CREATE TABLE OUTRA (X INTEGER)", "CREATE INDEX DFE_QUEBRA_SEQ_I4 ON OUTRA (X)"},
         MensagemComando(QString::fromUtf8("criação de índice \"DFE_QUEBRA_SEQ_I4\" na tabela \"DFE_QUEBRA_SEQ\"")),
         "DFE_QUEBRA_SEQ", "", {"DROP INDEX DFE_QUEBRA_SEQ_I4"}, "DFE_QUEBRA_SEQ_I3", "DFE_QUEBRA_SEQ_I5"},
        // The primary key added after the table; a table that lacks it is not completed.
        {"ChavePrimariaDaListaNegra",
         {"CREATE TABLE OUTRA (X INTEGER NOT NULL)", "CREATE INDEX PK_LISTA_NEGRA ON OUTRA (X)"},
         MensagemComando(QString::fromUtf8("criação da nova tabela \"PK_LISTA_NEGRA\"")),
         "LISTA_NEGRA", "REGS", {"DROP INDEX PK_LISTA_NEGRA"}, "", "PK_LISTA_NEGRA"},
        // A checked fix-up that fails stops the upgrade, unlike the unchecked ones.
        {"CorrecaoVerificadaDosSpoolers",
         {"CREATE TABLE DFE_SPOOLERS_ALIVE (NOME_SPOOLER VARCHAR(30) NOT NULL, "
          "DATAHORA_PING TIMESTAMP NOT NULL, TP_EMIS INTEGER NOT NULL)",
          "INSERT INTO DFE_SPOOLERS_ALIVE VALUES ('SPOOLER1', '2020-01-01', 1)",
          "CREATE EXCEPTION SEM_ALTERACAO 'spooler ativo'",
          "CREATE TRIGGER SPOOLERS_BU FOR DFE_SPOOLERS_ALIVE BEFORE UPDATE AS BEGIN EXCEPTION SEM_ALTERACAO; END"},
         MensagemComando(QString::fromUtf8("update do novo campo \"SAT_ID_DFE_TIMEOUT\"")),
         "DFE_HISTORICO_REJEICAO", "DFE_PEMUNFCE_ACT", {"DROP TRIGGER SPOOLERS_BU"}, "", ""},
        {"IndiceDePagamentosDeDocumentosAuxiliares",
         {"CREATE TABLE OUTRA (X INTEGER)", "CREATE INDEX DOCAUX_PGTO_I2 ON OUTRA (X)"},
         MensagemComando(QString::fromUtf8("criação de novo indice \"DOCAUX_PGTO_I2\"")),
         "DOCAUX_PGTO", "AGENDA_MAIN", {"DROP INDEX DOCAUX_PGTO_I2"}, "", "DOCAUX_PGTO_I2"},
        {"IndiceDoHabilis",
         {"CREATE TABLE OUTRA (X INTEGER)", "CREATE INDEX HABILIS_BICO_I2 ON OUTRA (X)"},
         MensagemComando(QString::fromUtf8("criação do índice \"HABILIS_BICO_I2\" na tabela \"HABILIS_BICO\"")),
         "HABILIS_BICO", "BEBLUE_TRANSACOES_MAIN", {"DROP INDEX HABILIS_BICO_I2"}, "", "HABILIS_BICO_I2"},
        // A procedure that cannot be made: the version is not recorded, so the next start makes
        // them all.
        {"StoredProcedure",
         {"CREATE TABLE SP_TIME2INT (X INTEGER)"},
         MensagemComando(QString::fromUtf8("criação de nova stored procedure \"SP_TIME2INT\"")),
         "CATEGORIA_CARACTERISTICAS", "CLUBPETRO_MAIN", {"DROP TABLE SP_TIME2INT"}, "", ""},
    };
    return lista;
}

class FalhaEsquemaTest : public EsquemaTest, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(FalhaEsquemaTest, ParaNaFalhaComAMensagemEAProximaPartidaTermina) {
    const CasoFalha& c = GetParam();
    rode(arquivoServidor(), c.conflito);

    inicieBancos();
    operador.responda(mrOk);
    EXPECT_FALSE(TBDVersion::AtualizarEstruturaBD());
    libereBancos();
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].tipo, TipoPedido::Informacao);
    EXPECT_EQ(operador.pedidos()[0].texto, c.mensagem);
    const QStringList tabelas = nomes(arquivoServidor(), "T");
    EXPECT_TRUE(tabelas.contains(c.criadaAntes));
    if (!c.naoCriada.isEmpty()) {
        EXPECT_FALSE(tabelas.contains(c.naoCriada));
    }

    rode(arquivoServidor(), c.desfaz);
    inicieBancos();
    EXPECT_TRUE(TBDVersion::AtualizarEstruturaBD());
    libereBancos();
    if (!c.naoCriada.isEmpty()) {
        EXPECT_TRUE(nomes(arquivoServidor(), "T").contains(c.naoCriada));
    }
    const QStringList indices = nomes(arquivoServidor(), "I");
    if (!c.indiceAoFinal.isEmpty()) {
        EXPECT_TRUE(indices.contains(c.indiceAoFinal));
    }
    if (!c.indiceAusente.isEmpty()) {
        EXPECT_FALSE(indices.contains(c.indiceAusente));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, FalhaEsquemaTest, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

// A fix-up that fails drops the order-call column again and the step goes on; the unchecked
// fix-ups that fail leave their columns null in the older rows.
TEST_F(EsquemaTest, CorrecaoDaSenhaDoPainelQueFalhaRetiraOCampoEOPassoSegue) {
    rode(arquivoServidor(),
         {"CREATE TABLE CUPOM_MAIN (INDEXFIELD INTEGER NOT NULL, IDCOPIA INTEGER, NUMERO_COO INTEGER, "
          "HORA INTEGER, CLIENTE_COD INTEGER NOT NULL, CLIENTE_CODPEMU INTEGER NOT NULL, "
          "CONSTRAINT CUPOM_MAIN PRIMARY KEY (INDEXFIELD))",
          "INSERT INTO CUPOM_MAIN VALUES (1, 3, 1234, 0, 0, 0)",
          "CREATE EXCEPTION SEM_ALTERACAO 'cupom fechado'",
          "CREATE TRIGGER CUPOM_MAIN_BU FOR CUPOM_MAIN BEFORE UPDATE AS BEGIN EXCEPTION SEM_ALTERACAO; END"});
    inicieBancos();
    EXPECT_TRUE(TBDVersion::AtualizarEstruturaBD());
    libereBancos();
    EXPECT_TRUE(operador.pedidos().isEmpty());
    const QString s = arquivoServidor();
    EXPECT_EQ(valor(s, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CUPOM_MAIN' "
                       "AND RDB$FIELD_NAME = 'SENHA_PAINEL'"),
              "0");
    EXPECT_EQ(valor(s, "SELECT COALESCE(CLIENT_POST, -1) || '|' || COALESCE(CUPOM_ORIGEM, -1) FROM CUPOM_MAIN"),
              "-1|-1");
    EXPECT_TRUE(nomes(s, "T").contains("DFE_QUEBRA_SEQ"));  // the upgrade went on to its end

    // Without the obstacle the next start adds the column and numbers the older rows.
    rode(s, {"DROP TRIGGER CUPOM_MAIN_BU"});
    inicieBancos();
    EXPECT_TRUE(TBDVersion::AtualizarEstruturaBD());
    libereBancos();
    EXPECT_EQ(valor(s, "SELECT SENHA_PAINEL FROM CUPOM_MAIN"), "334");
}

// A fill of a NOT NULL column that fails leaves the column nullable. An unchecked one lets the
// start go on; a checked one stops it with its message. Either way the next start fills the
// rows still NULL and makes the column NOT NULL.
struct CasoPreenchimento {
    const char* nome;
    QStringList antigo;      // the older table with rows and a trigger that refuses updates
    QString mensagem;        // what the first start shows, empty when it goes on
    QStringList colunas;     // TABLE.COLUMN made NOT NULL at the second start
    QString consulta, valores;  // the rows after the second start
};

const QList<CasoPreenchimento>& casosPreenchimento() {
    static const QList<CasoPreenchimento> lista{
        {"CupomCanceladoSemVerificacao",
         {"CREATE TABLE CUPOM_CANCELADO (INDEXFIELD_CUPOM INTEGER NOT NULL, COD_CAIXA INTEGER DEFAULT 0, "
          "RESPONSAVEL_CANCELAMENTO_CODPEM INTEGER NOT NULL, DATAHORA_CANCELAMENTO NUMERIC(14,0) NOT NULL, "
          "IDCOPIA INTEGER NOT NULL, NUM_SERIE_ECF VARCHAR(30) NOT NULL, VALOR NUMERIC(14,2) NOT NULL, "
          "MOTIVO_CANCELAMENTO VARCHAR(160) NOT NULL, CLIENTE_NOME VARCHAR(50), CPFCNPJ VARCHAR(14))",
          "INSERT INTO CUPOM_CANCELADO (INDEXFIELD_CUPOM, RESPONSAVEL_CANCELAMENTO_CODPEM, DATAHORA_CANCELAMENTO, "
          "IDCOPIA, NUM_SERIE_ECF, VALOR, MOTIVO_CANCELAMENTO) VALUES (1, 7, 0, 1, 'ECF', 5, 'DESISTENCIA')",
          "CREATE TRIGGER SEM_ALTERACAO_BU FOR CUPOM_CANCELADO BEFORE UPDATE AS BEGIN EXCEPTION SEM_ALTERACAO; END"},
         "",
         {"CUPOM_CANCELADO.OBS", "CUPOM_CANCELADO.NOME_MAQUINA"},
         // a nullable column whose fill failed keeps null, as the table allows
         "SELECT INDEXFIELD_CUPOM, OBS, NOME_MAQUINA, NUMERO_ITEM FROM CUPOM_CANCELADO",
         "1|||<null>"},
        {"AgendaComVerificacao",
         {"CREATE TABLE AGENDA_EVENTOS (INDEXFIELD INTEGER NOT NULL, DELETED CHAR(1) DEFAULT 'F' NOT NULL, "
          "AGENDA_MAIN_ID INTEGER NOT NULL, DATA_HORA_INI NUMERIC(14,0) NOT NULL, DATA_HORA_FIM NUMERIC(14,0) NOT NULL, "
          "TIPO_EVENTO INTEGER NOT NULL, TIPO_EVENTO_ID INTEGER NOT NULL, DESCRICAO VARCHAR(50) NOT NULL, "
          "DATA_HORA_CONCLUSAO NUMERIC(14,0) NOT NULL, DESCTURNO VARCHAR(50))",
          "INSERT INTO AGENDA_EVENTOS VALUES (1, 'F', 1, 5000, 6000, 1, 1, 'GASOLINA', 0, 'MANHA')",
          "CREATE TRIGGER SEM_ALTERACAO_BU FOR AGENDA_EVENTOS BEFORE UPDATE AS BEGIN EXCEPTION SEM_ALTERACAO; END"},
         MensagemComando(QString::fromUtf8("atualização do novo campo \"TIPO_ALT_PRECO_COMB\" na tabela AGENDA_EVENTOS")),
         {"AGENDA_EVENTOS.TIPO_ALT_PRECO_COMB"},
         "SELECT DESCTURNO, TIPO_ALT_PRECO_COMB, RECORRENCIA, DIAS_SEMANA FROM AGENDA_EVENTOS",
         "MANHA|0|0|FFFFFFF"},
        {"NumeroDoItemPedidoComVerificacao",
         {"CREATE TABLE DOCAUX_ITENS (INDEXFIELD NUMERIC(13) NOT NULL, TIPO CHAR(1), NUMERO_ITEM INTEGER NOT NULL, "
          "STATUS_ITEM CHAR(1) NOT NULL, VENDEDOR INTEGER DEFAULT 0, TIPO_ITEM INTEGER DEFAULT 0, CODIGO_ITEM INTEGER "
          "DEFAULT 0, CODIGO_BARRAS NUMERIC(14) NOT NULL, DESCRICAO_ITEM VARCHAR(60), PRECO_UNITARIO NUMERIC(14,3) NOT "
          "NULL, QUANTIDADE NUMERIC(14,3) NOT NULL, DESCACRES_ITEM NUMERIC(14,2) DEFAULT 0, VALOR_ITEM NUMERIC(14,2) NOT "
          "NULL, CODIGO_ABASTECIMENTO INTEGER NOT NULL, ENCERRANTE_FINAL NUMERIC(14,3) NOT NULL, FOOD_CARACTERISTICA "
          "VARCHAR(200), FOOD_DATAHORA_IMPCOZ NUMERIC(13,0) DEFAULT 0, TRANSF_DOCAUX_ORIGEM NUMERIC(13,0) DEFAULT 0, "
          "STATUS_PRODUCAO INTEGER DEFAULT 0, DATAHORA_SEQUENCIA_PEDIDO NUMERIC(14,0) DEFAULT 0, "
          "DATAHORA_IMPRESSAOCANCELAMENTO NUMERIC(14,0) DEFAULT 0, CHECKSUM NUMERIC(10,0) NOT NULL)",
          "INSERT INTO DOCAUX_ITENS (INDEXFIELD, NUMERO_ITEM, STATUS_ITEM, CODIGO_BARRAS, PRECO_UNITARIO, QUANTIDADE, "
          "VALOR_ITEM, CODIGO_ABASTECIMENTO, ENCERRANTE_FINAL, CHECKSUM) VALUES (1, 1, '0', 0, 1, 1, 1, 0, 0, 0)",
          "INSERT INTO DOCAUX_ITENS (INDEXFIELD, NUMERO_ITEM, STATUS_ITEM, CODIGO_BARRAS, PRECO_UNITARIO, QUANTIDADE, "
          "VALOR_ITEM, CODIGO_ABASTECIMENTO, ENCERRANTE_FINAL, CHECKSUM) VALUES (1, 2, '0', 0, 1, 1, 1, 0, 0, 0)",
          "CREATE TRIGGER SEM_ALTERACAO_BU FOR DOCAUX_ITENS BEFORE UPDATE AS BEGIN EXCEPTION SEM_ALTERACAO; END"},
         MensagemComando(QString::fromUtf8("atualização do campo \"ID_PEDIDO_PRODUTO\" na tabela \"DOCAUX_ITENS\"")),
         {"DOCAUX_ITENS.ID_PEDIDO_PRODUTO"},
         "SELECT COUNT(DISTINCT ID_PEDIDO_PRODUTO) || '|' || COUNT(*) FROM DOCAUX_ITENS",
         "2|2"},
    };
    return lista;
}

class PreenchimentoTest : public EsquemaTest, public ::testing::WithParamInterface<CasoPreenchimento> {
protected:
    QString naoNulo(const QString& tabelaColuna) {
        return valor(arquivoServidor(),
                     "SELECT COALESCE(RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '" +
                         tabelaColuna.section('.', 0, 0) + "' AND RDB$FIELD_NAME = '" + tabelaColuna.section('.', 1) + "'");
    }
};

TEST_P(PreenchimentoTest, ColunaFicaNulaEAProximaPartidaPreencheETornaNaoNula) {
    const CasoPreenchimento& c = GetParam();
    rode(arquivoServidor(), QStringList{"CREATE EXCEPTION SEM_ALTERACAO 'linha travada'"} + c.antigo);
    if (!c.mensagem.isEmpty()) operador.responda(mrOk);
    EXPECT_EQ(atualize(), c.mensagem.isEmpty());
    QStringList mensagens;
    for (const PedidoOperador& p : operador.pedidos()) mensagens << p.texto;
    EXPECT_EQ(mensagens, c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
    for (const QString& coluna : c.colunas) EXPECT_EQ(naoNulo(coluna), "0") << coluna.toStdString();
    if (c.mensagem.isEmpty()) {
        EXPECT_TRUE(nomes(arquivoServidor(), "T").contains("DFE_QUEBRA_SEQ"));  // the start went on
    }

    rode(arquivoServidor(), {"DROP TRIGGER SEM_ALTERACAO_BU"});
    ASSERT_TRUE(atualize());
    for (const QString& coluna : c.colunas) EXPECT_EQ(naoNulo(coluna), "1") << coluna.toStdString();
    EXPECT_EQ(valor(arquivoServidor(), c.consulta), c.valores);
}

INSTANTIATE_TEST_SUITE_P(Casos, PreenchimentoTest, ::testing::ValuesIn(casosPreenchimento()),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
