// The cash tables: a new pair's shift numbers and nozzle widening, older tables with rows
// brought up to date, and the older shift file moved into CAIXAS_TOTAL in one transaction.
#include "esquema_fixture.h"

#include "data/records/layouts_caixas.h"

#include <QFile>

namespace {

struct TurnoAntigo {
    int32_t codigo;
    const char* abertura;
    const char* horaAbertura;
    const char* fechamento;
    const char* horaFechamento;
    QString bicos;
    bool excluido = false;
};

QByteArray registro(const TurnoAntigo& t) {
    RegCaixaTotal r;
    r.grave<"INDEXFIELD">(t.codigo);
    r.grave<"DELETED">(t.excluido);
    r.grave<"DATA_ABERTURA">(QString::fromLatin1(t.abertura));
    r.grave<"HORA_ABERTURA">(QString::fromLatin1(t.horaAbertura));
    r.grave<"DATA_FECHAMENTO">(QString::fromLatin1(t.fechamento));
    r.grave<"HORA_FECHAMENTO">(QString::fromLatin1(t.horaFechamento));
    r.grave<"CAIXA">(t.codigo % 4 + 1);
    r.grave<"RESPONSAVEL">(t.codigo * 10);
    DefinaBicosDoTurno(r, t.bicos);
    r.grave<"VALOR_ABERTURA">(Valor::deInteiro(t.codigo) + Valor::deBruto(5000));
    r.grave<"VALOR_FECHAMENTO">(Valor::deInteiro(100));
    r.grave<"DIF_CAIXA">(Valor::deBruto(-12345));
    r.grave<"TROCO_FINAL">(Valor::deInteiro(3));
    r.grave<"IDCOPIA">(2);
    r.grave<"CODIGOPEMU_OPERADOR">(t.codigo + 100);
    return r.bytes();
}

class CaixasTest : public EsquemaAntigoTest {
protected:
    // The file as an older version left it, its records in the order given.
    void escrevaArquivoTurnos(const QList<TurnoAntigo>& turnos) {
        QByteArray bytes;
        for (const TurnoAntigo& t : turnos) bytes += registro(t);
        estacao.escreva("DATA/PDV/CAIXAS.DAT", bytes);
    }
    QStringList turnos() {
        return valores(arquivoServidor(),
                       "SELECT INDEXFIELD, DELETED, DATA_ABERTURA, DATA_FECHAMENTO, HORA_ABERTURA, HORA_FECHAMENTO, "
                       "CAIXA, RESPONSAVEL, CHAR_LENGTH(BICOS), VALOR_ABERTURA, VALOR_FECHAMENTO, DIF_CAIXA, "
                       "TROCO_FINAL, IDCOPIA, CODIGOPEMU_OPERADOR FROM CAIXAS_TOTAL ORDER BY INDEXFIELD");
    }
    QByteArray log() const { return estacao.leia("LOG/PDV/CAIXAS_DAT2BD.LOG"); }

    // Read from the end: 2000005, 12, 15, 7, 7, 5, 0.
    const QList<TurnoAntigo> arquivo{
        {0, "01/01/2026", "08:00", "", "", ""},
        {5, "01/12/2026", "08:00", "", "", "[1][2]"},
        {7, "03/12/2026", "09:00", "03/12/2026", "18:00", "[9]"},
        {7, "04/12/2026", "06:30", "06/12/2026", "22:10", "[3]", true},
        {15, "05/12/2026", "07:00", "", "", ""},
        {12, "05/12/2026", "07:15", "", "", QString(300, 'x') + "[4]'[5]"},
        {2000005, "05/12/2026", "07:20", "", "", ""},
    };
};

TEST_F(CaixasTest, ParNovoNumeraTurnosAcimaDoArquivoEAlargaBicosNaSegundaPartida) {
    ASSERT_TRUE(atualize());
    const QString s = arquivoServidor();
    EXPECT_EQ(valor(s, "SELECT GEN_ID(CAIXAS_TOTAL_G1, 1) FROM RDB$DATABASE"), "2000002");
    const QString marca = "SELECT VALOR FROM REGS WHERE SESSAO = 'BDVERSION' AND CHAVE = 'METADATA.TAMANHO' "
                          "AND USUARIO = 'CAIXAS_TOTAL.BICOS'";
    EXPECT_EQ(valor(s, marca), "<nenhuma linha>");  // a created table is not marked

    ASSERT_TRUE(atualize());  // sends the widening once more, to the same size, and marks it
    EXPECT_EQ(valor(s, marca), "510");
    const QStringList antes = metadados(s);
    ASSERT_TRUE(atualize());
    EXPECT_EQ(metadados(s), antes);
    EXPECT_TRUE(antes.contains("C CAIXAS_TOTAL.BICOS 8 37 510 0 53 2 1 -"));
    EXPECT_TRUE(operador.pedidos().isEmpty());
    EXPECT_TRUE(janela.eventos.isEmpty());
}

TEST_F(CaixasTest, TabelasAntigasComLinhasGanhamSoOQueLhesFalta) {
    rode(arquivoServidor(),
         {
             "CREATE TABLE REGS (SESSAO VARCHAR(128), CHAVE VARCHAR(128), USUARIO VARCHAR(128), VALOR VARCHAR(128))",
             "CREATE TABLE CAIXAS_TOTAL (INDEXFIELD INTEGER DEFAULT 0 NOT NULL, DELETED CHAR(1) DEFAULT 'F', "
             "DATA_ABERTURA INTEGER DEFAULT 0, DATA_FECHAMENTO INTEGER DEFAULT 0, HORA_ABERTURA INTEGER DEFAULT 0, "
             "HORA_FECHAMENTO INTEGER DEFAULT 0, CAIXA INTEGER DEFAULT 0, RESPONSAVEL INTEGER DEFAULT 0, "
             "BICOS VARCHAR(255) CHARACTER SET WIN1252 NOT NULL COLLATE PXW_INTL850, "
             "VALOR_ABERTURA NUMERIC(14,2) DEFAULT 0, VALOR_FECHAMENTO NUMERIC(14,2) DEFAULT 0, "
             "DIF_CAIXA NUMERIC(14,2) DEFAULT 0, TROCO_FINAL NUMERIC(14,2) DEFAULT 0, IDCOPIA INTEGER DEFAULT 0, "
             "CODIGOPEMU_OPERADOR INTEGER DEFAULT 0, CONSTRAINT CAIXAS_TOTAL PRIMARY KEY (INDEXFIELD))",
             "CREATE GENERATOR CAIXAS_TOTAL_G1",
             "SET GENERATOR CAIXAS_TOTAL_G1 TO 2000050",
             "INSERT INTO CAIXAS_TOTAL (INDEXFIELD, DATA_ABERTURA, CAIXA, BICOS, VALOR_ABERTURA) "
             "VALUES (2000049, 754050, 2, '[1][2]', 25.5)",
             "CREATE TABLE SANGRIA_MAIN (INDEXFIELD NUMERIC(11,0) NOT NULL, COD_CAIXA INTEGER NOT NULL, "
             "DATA_HORA NUMERIC(14,0) NOT NULL, VALOR NUMERIC(14,2) DEFAULT 0, "
             "BRINKS_COD_COFRE VARCHAR(12), BRINKS_GTV VARCHAR(20), CONSTRAINT SANGRIA_MAIN PRIMARY KEY (INDEXFIELD))",
             "INSERT INTO SANGRIA_MAIN (INDEXFIELD, COD_CAIXA, DATA_HORA, VALOR, BRINKS_COD_COFRE) "
             "VALUES (1, 2000049, 0, 20, 'COFRE1')",
             "INSERT INTO SANGRIA_MAIN (INDEXFIELD, COD_CAIXA, DATA_HORA, VALOR) VALUES (2, 2000049, 0, 30)",
         });
    ASSERT_TRUE(atualize());
    EXPECT_TRUE(operador.pedidos().isEmpty());
    const QString s = arquivoServidor();

    // Added columns are not filled; the rows keep what they had.
    EXPECT_EQ(valores(s, "SELECT INDEXFIELD, CAIXA, BICOS, VALOR_ABERTURA, CUPOM_MAIN_ID_INICIAL, "
                         "FECHADO_SEM_ABAST_PENDENTES, ULTIMO_CAIXA, SEQ_FECHAMENTO, OPERACAO_STAND_ALONE "
                         "FROM CAIXAS_TOTAL"),
              QStringList({"2000049|2|[1][2]|25,5|<null>|<null>|<null>|<null>|<null>"}));
    EXPECT_TRUE(metadados(s).contains("C CAIXAS_TOTAL.BICOS 8 37 510 0 53 2 1 -"));
    EXPECT_EQ(valor(s, "SELECT VALOR FROM REGS WHERE USUARIO = 'CAIXAS_TOTAL.BICOS'"), "510");
    EXPECT_EQ(valor(s, "SELECT GEN_ID(CAIXAS_TOTAL_G1, 0) FROM RDB$DATABASE"), "2000050");
    EXPECT_EQ(valor(s, "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'CAIXAS_TOTAL_FECH_G1'"), "1");
    EXPECT_FALSE(temIndice("CAIXAS_TOTAL_I2"));  // indexes come with a new table only
    EXPECT_TRUE(temIndice("CAIXAS_ENCERRANTE_I1"));

    // Only the missing smart-safe columns are added, and only they are filled in the rows.
    EXPECT_EQ(valores(s, "SELECT INDEXFIELD, BRINKS_COD_COFRE, BRINKS_GTV, BRINKS_NSERIE_COFRE, BRINKS_NUM_RECIBO, "
                         "BRINKS_ID_DEPOSITO, BRINKS_VIA_LEITORA, BRINKS_FUNCIONARIO, BRINKS_DATA_DEP, BRINKS_HORA_DEP "
                         "FROM SANGRIA_MAIN ORDER BY INDEXFIELD"),
              QStringList({"1|COFRE1|<null>||0|0|F|||", "2|<null>|<null>||0|0|F|||"}));
    EXPECT_EQ(valor(s, "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'SANGRIA_MAIN_G1'"), "0");
    EXPECT_TRUE(nomes(s, "T").contains("SANGRIA_CORRECAO"));
    EXPECT_TRUE(nomes(s, "T").contains("COLETA_SANGRIA_MAIN"));

    const QStringList antes = metadados(s);
    ASSERT_TRUE(atualize());
    EXPECT_EQ(metadados(s), antes);
}

TEST_F(CaixasTest, ArquivoDeTurnosAntigoEntraNaTabelaLinhaALinha) {
    escrevaArquivoTurnos(arquivo);
    ASSERT_TRUE(atualize());
    EXPECT_TRUE(operador.pedidos().isEmpty());
    // 5 and 7 were never closed: opened more than ten days ago, they arrive closed on their
    // opening day; 12 opened exactly ten days ago and stays open. The nozzle list keeps its
    // apostrophe and both its parts.
    EXPECT_EQ(turnos(), QStringList({
                            "5|F|754045|754045|480|0|2|50|6|5,5|100|-1,23|3|2|105",
                            "7|T|754048|754050|390|1330|4|70|3|7,5|100|-1,23|3|2|107",
                            "12|F|754049|0|435|0|1|120|307|12,5|100|-1,23|3|2|112",
                        }));
    EXPECT_EQ(valor(arquivoServidor(), "SELECT SUBSTRING(BICOS FROM 300 FOR 11) FROM CAIXAS_TOTAL WHERE INDEXFIELD = 12"),
              "x[4]'[5]");
    EXPECT_EQ(QString::fromLatin1(log()),
              "15/12/2026 10:20:30: Registro com INDEXFIELD>=2.000.000 descartado (2000005)!\r\n"
              "15/12/2026 10:20:30: Registro com INDEXFIELD superior ao lido anteriormente descartado!\r\n"
              "15/12/2026 10:20:30: Registro com INDEXFIELD repetido DESCARTADO (7)! Caixa aberto no dia 03/12/2026.\r\n"
              "15/12/2026 10:20:30: Registro com INDEXFIELD<=0 descartado! (0)!\r\n");
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "DATA/PDV/CAIXAS.DAT"));
    EXPECT_EQ(estacao.leia("DATA/PDV/CAIXAS_DAT.2FB").size(), 7 * 600);
    const QString texto = QString::fromUtf8("ATENÇÃO\r\rOtimizado base de caixas, aguarde...\r(NÃO INTERROMPA ESTE PROCESSO)");
    EXPECT_EQ(janela.eventos, QStringList({"abre " + texto, "fecha"}));

    // Nothing is left to move at the next start.
    janela.eventos.clear();
    ASSERT_TRUE(atualize());
    EXPECT_EQ(turnos().size(), 3);
    EXPECT_TRUE(janela.eventos.isEmpty());
}

TEST_F(CaixasTest, FalhaNoMeioDaMigracaoDeixaArquivoETabelaComoEstavam) {
    ASSERT_TRUE(atualize());
    rode(arquivoServidor(), {"CREATE EXCEPTION E_TESTE 'recusado'",
                             "CREATE TRIGGER T_RECUSA FOR CAIXAS_TOTAL BEFORE INSERT AS BEGIN "
                             "IF (NEW.INDEXFIELD = 7) THEN EXCEPTION E_TESTE; END"});
    fecheConexoes();
    escrevaArquivoTurnos(arquivo);
    const QByteArray antes = estacao.leia("DATA/PDV/CAIXAS.DAT");
    operador.responda(mrOk);
    ASSERT_FALSE(atualize());
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("Erro SQL ao executar SCRIPT para gravação dos registros! Por favor, entre em contato "
                                "com a Pemu Sistemas para maiores informações."));
    // Shift 12, inserted before 7 failed, went back with the rest.
    EXPECT_TRUE(turnos().isEmpty());
    EXPECT_EQ(estacao.leia("DATA/PDV/CAIXAS.DAT"), antes);
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "DATA/PDV/CAIXAS_DAT.2FB"));
    EXPECT_EQ(janela.eventos.last(), "fecha");

    rode(arquivoServidor(), {"DROP TRIGGER T_RECUSA"});
    fecheConexoes();
    ASSERT_TRUE(atualize());
    EXPECT_EQ(turnos().size(), 3);
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "DATA/PDV/CAIXAS.DAT"));
}

TEST_F(CaixasTest, RenomeacaoQueFalhaDepoisDoCommitNaoDuplicaTurnos) {
    escrevaArquivoTurnos(arquivo);
    estacao.escreva("DATA/PDV/CAIXAS_DAT.2FB", "ocupado");  // a rename never replaces a file
    ASSERT_TRUE(atualize());
    EXPECT_EQ(turnos().size(), 3);
    EXPECT_TRUE(QFile::exists(estacao.pasta() + "DATA/PDV/CAIXAS.DAT"));
    EXPECT_TRUE(log().contains("Erro ao renomear o arquivo"));

    QFile::remove(estacao.pasta() + "DATA/PDV/CAIXAS_DAT.2FB");
    ASSERT_TRUE(atualize());
    EXPECT_EQ(turnos().size(), 3);
    EXPECT_TRUE(log().contains("(12)"));
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "DATA/PDV/CAIXAS.DAT"));
    EXPECT_TRUE(operador.pedidos().isEmpty());
}

}  // namespace
