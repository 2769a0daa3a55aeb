// Queries on an embedded database: parameters by name, the program's types both ways, rows,
// transactions side by side and the error event.
#include "banco_temporario.h"

#include "common/codec.h"
#include "support/impressao.h"

#include <QBuffer>

#include <string>

#include <gtest/gtest.h>

namespace {

class ConsultaTest : public ::testing::Test {
protected:
    void SetUp() override {
        banco.rode({"CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40) CHARACTER SET WIN1252, "
                    "CODIGO CHAR(6), PRECO NUMERIC(15,2), QTD NUMERIC(18,4), TAXA NUMERIC(18,6), "
                    "PESO DOUBLE PRECISION, DIA DATE, HORA TIME, MOMENTO TIMESTAMP, GRANDE BIGINT, "
                    "PEQUENO SMALLINT, TEXTO BLOB SUB_TYPE 0)"});
    }
    BancoTemporario banco;
};

struct CasoTipo {
    const char* coluna;
    ValorSQL entrada;
    const char* texto;  // what Campo::texto() gives back
};

TEST_F(ConsultaTest, CadaTipoVoltaComoFoiGravado) {
    const CasoTipo casos[] = {
        {"NOME", QStringLiteral("AÇÚCAR CRISTAL ÀÉ"), "AÇÚCAR CRISTAL ÀÉ"},
        {"NOME", QString(), ""},
        {"CODIGO", QStringLiteral("AB"), "AB"},  // CHAR loses its padding
        {"CODIGO", QStringLiteral("ABCDÉF"), "ABCDÉF"},  // fills the CHAR
        {"PRECO", Valor::deBruto(123456), "12,35"},  // 12,3456 rounds to two places in the column
        {"PRECO", Valor::deBruto(-123450), "-12,35"},
        {"PRECO", Valor::deBruto(-123400), "-12,34"},
        {"PRECO", Valor::deInteiro(7), "7"},
        {"QTD", Valor::deBruto(-15), "-0,0015"},
        {"TAXA", QStringLiteral("1.5"), "1,5"},  // a text goes in through the engine's conversion
        {"PESO", 2.5, "2,5"},
        {"DIA", QDate(2026, 3, 15), "15/03/2026"},
        {"HORA", QTime(10, 30, 5), "10:30:05"},
        {"MOMENTO", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)), "29/02/2024 23:59:58"},
        {"GRANDE", int64_t(9000000000000000000), "9000000000000000000"},
        {"PEQUENO", -7, "-7"},
        {"PEQUENO", Valor::deInteiro(-7), "-7"},
        {"GRANDE", Valor::deInteiro(3), "3"},
        {"TEXTO", QByteArray("\x00\xff\x80 bytes", 9), "\xc3\xbf"},  // checked as bytes below
        {"NOME", ValorSQL(), ""},
    };
    int id = 0;
    for (const CasoTipo& caso : casos) {
        SCOPED_TRACE(std::string(caso.coluna) + " #" + std::to_string(id + 1));
        Transacao t(&banco.conexao);
        Consulta q(&banco.conexao, &t);
        q.definaSQL(QStringLiteral("INSERT INTO ITENS (ID, %1) VALUES (:ID, :VALOR)").arg(caso.coluna));
        ASSERT_TRUE(q.parametro("id", ++id));
        ASSERT_TRUE(q.parametro("Valor", caso.entrada));
        ASSERT_TRUE(q.execute()) << q.erro().texto().toStdString();
        EXPECT_EQ(q.linhasAfetadas(), 1);
        ASSERT_TRUE(t.confirme());

        Consulta l(&banco.conexao);
        l.definaSQL(QStringLiteral("SELECT %1 AS V FROM ITENS WHERE ID = :ID").arg(caso.coluna));
        l.parametro("ID", id);
        ASSERT_TRUE(l.abra()) << l.erro().texto().toStdString();
        ASSERT_FALSE(l.eof());
        if (QByteArrayView(caso.coluna) == "TEXTO") {
            EXPECT_EQ(l.campo("V").bytes(), std::get<QByteArray>(caso.entrada.dados()));
            continue;
        }
        EXPECT_EQ(l.campo("v").texto(), QString::fromUtf8(caso.texto));
        EXPECT_EQ(l.campo("V").nulo(), caso.entrada.nulo());
    }
}

// A number the column's type cannot hold is refused by the engine, whatever type it was bound in.
TEST_F(ConsultaTest, NumeroForaDoTipoDaColunaRecusado) {
    const struct { const char* coluna; ValorSQL valor; } casos[] = {
        {"PEQUENO", 40000},
        {"PEQUENO", Valor::deInteiro(40000)},
        {"PEQUENO", int64_t(-40000)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.coluna);
        Transacao t(&banco.conexao);
        Consulta q(&banco.conexao, &t);
        q.definaSQL(QStringLiteral("INSERT INTO ITENS (ID, %1) VALUES (1, :VALOR)").arg(caso.coluna));
        q.parametro("VALOR", caso.valor);
        EXPECT_FALSE(q.execute());
        EXPECT_TRUE(q.erro().texto().contains("overflow")) << q.erro().texto().toStdString();
    }
    Transacao t(&banco.conexao);
    Consulta q(&banco.conexao, &t);
    q.definaSQL("INSERT INTO ITENS (ID) VALUES (:ID)");
    q.parametro("ID", int64_t(5000000000));
    EXPECT_FALSE(q.execute());
    EXPECT_TRUE(q.erro().texto().contains("overflow")) << q.erro().texto().toStdString();
}

TEST_F(ConsultaTest, NumerosLidosComoValorInteiroEData) {
    banco.rode({"INSERT INTO ITENS (ID, PRECO, QTD, TAXA, MOMENTO) VALUES (1, 12.34, -1.2345, 0.123456, "
                "'2026-03-15 10:30:00')"});
    Consulta q(&banco.conexao);
    q.definaSQL("SELECT * FROM ITENS");
    ASSERT_TRUE(q.abra());
    EXPECT_EQ(q.campo("PRECO").valor(), Valor::deBruto(123400));
    EXPECT_EQ(q.campo("QTD").valor(), Valor::deBruto(-12345));
    EXPECT_EQ(q.campo("TAXA").valor(), Valor::deBruto(1235));  // six places round to four
    EXPECT_EQ(q.campo("PRECO").inteiro(), 12);                  // decimals are cut
    EXPECT_EQ(q.campo("QTD").inteiro(), -1);
    EXPECT_EQ(q.campo("MOMENTO").data(), QDate(2026, 3, 15));
    EXPECT_EQ(q.campo("MOMENTO").dataHora(), QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    EXPECT_TRUE(q.campo("NOME").nulo());
    EXPECT_EQ(q.campo("NOME").inteiro(), 0);
    EXPECT_FALSE(q.campo("NAO_EXISTE").existe());
    EXPECT_TRUE(q.campo("NAO_EXISTE").nulo());
}

TEST_F(ConsultaTest, TextoChegaAoBancoEmWindows1252) {
    Consulta q(&banco.conexao);
    q.definaSQL("INSERT INTO ITENS (ID, NOME) VALUES (1, :NOME)");
    q.parametro("NOME", QStringLiteral("Pão de queijo €"));
    ASSERT_TRUE(q.execute());
    q.definaSQL("SELECT CAST(NOME AS VARCHAR(40) CHARACTER SET OCTETS) AS CRU FROM ITENS");
    ASSERT_TRUE(q.abra());
    EXPECT_EQ(q.campo("CRU").bytes(), Codec::paraWin1252(QStringLiteral("Pão de queijo €")));
}

TEST_F(ConsultaTest, ParametroRepetidoELiteraisIntactos) {
    Consulta q(&banco.conexao);
    q.definaSQL({"SELECT CAST(:A AS INTEGER) + CAST(:a AS INTEGER) AS SOMA, ':A' AS LITERAL, 1 AS \"UM:Y\" -- :B",
                 "FROM RDB$DATABASE /* :C */"});
    EXPECT_EQ(q.parametros(), QStringList{"A"});
    EXPECT_FALSE(q.parametro("B", 1));
    ASSERT_TRUE(q.parametro("A", 21));
    ASSERT_TRUE(q.abra()) << q.erro().texto().toStdString();
    EXPECT_EQ(q.campo("SOMA").inteiro(), 42);
    EXPECT_EQ(q.campo("LITERAL").texto(), ":A");
}

// A name written in the code binds whatever the order and the case it is written in, bound again
// on the same statement; a name the text does not have is refused and changes nothing.
TEST_F(ConsultaTest, NomesDoCodigoEmQualquerOrdemECaixa) {
    Consulta q(&banco.conexao);
    q.definaSQL("SELECT CAST(:A AS INTEGER) * 100 + CAST(:B AS INTEGER) * 10 + CAST(:C AS INTEGER) AS N "
                "FROM RDB$DATABASE");
    const struct {
        const char* ordem;  // the names in the order they are bound, each bound to its own digit
        bool aceito;
        int n;
    } casos[] = {
        {"ABC", true, 123}, {"CBA", true, 123}, {"abc", true, 123}, {"BcA", true, 123},
        {"AAC", true, 103}, {"D", false, 103},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.ordem);
        bool aceito = true;
        for (const char* c = caso.ordem; *c; ++c) {
            const int digito = QChar(QLatin1Char(*c)).toUpper().unicode() - 'A' + 1;
            switch (*c) {
            case 'A': aceito = q.parametro("A", digito) && aceito; break;
            case 'B': aceito = q.parametro("B", digito) && aceito; break;
            case 'C': aceito = q.parametro("C", digito) && aceito; break;
            case 'a': aceito = q.parametro("a", digito) && aceito; break;
            case 'b': aceito = q.parametro("b", digito) && aceito; break;
            case 'c': aceito = q.parametro("c", digito) && aceito; break;
            default: aceito = q.parametro("D", digito) && aceito; break;
            }
        }
        EXPECT_EQ(aceito, caso.aceito);
        if (caso.ordem == std::string("AAC")) q.parametro("B", 0);
        ASSERT_TRUE(q.abra()) << q.erro().texto().toStdString();
        EXPECT_EQ(q.campo("N").inteiro(), caso.n);
    }
}

TEST_F(ConsultaTest, MesmoComandoComValoresDeTiposETamanhosDiferentes) {
    banco.rode({"INSERT INTO ITENS (ID, NOME) VALUES (1, 'A')"});
    Consulta q(&banco.conexao);
    q.definaSQL("SELECT COUNT(*) AS N FROM ITENS WHERE NOME = :NOME OR (ID = :ID)");
    const struct { ValorSQL nome; ValorSQL id; int contagem; } casos[] = {
        {"A", ValorSQL(), 1},
        {QString(300, 'x'), ValorSQL(), -1},  // longer than the column: refused, never cut
        {ValorSQL(), 1, 1},
        {"B", QStringLiteral("1"), 1},
        {"A", Valor::deInteiro(1), 1},
        {ValorSQL(), ValorSQL(), 0},
    };
    for (const auto& caso : casos) {
        q.parametro("NOME", caso.nome);
        q.parametro("ID", caso.id);
        if (caso.contagem < 0) {
            EXPECT_FALSE(q.abra());
            EXPECT_TRUE(q.erro().texto().contains("string truncation"));
            continue;
        }
        ASSERT_TRUE(q.abra()) << q.erro().texto().toStdString();
        EXPECT_EQ(q.campo("N").inteiro(), caso.contagem);
    }
}

TEST_F(ConsultaTest, EofProximoETotalDeLinhas) {
    banco.rode({"INSERT INTO ITENS (ID) VALUES (1)", "INSERT INTO ITENS (ID) VALUES (2)",
                "INSERT INTO ITENS (ID) VALUES (3)"});
    Consulta q(&banco.conexao);
    q.definaSQL("SELECT ID FROM ITENS ORDER BY ID");
    ASSERT_TRUE(q.abra());
    EXPECT_TRUE(q.ativa());
    EXPECT_EQ(q.campo("ID").inteiro(), 1);
    ASSERT_TRUE(q.proximo());
    EXPECT_EQ(q.totalLinhas(), 3);  // counting keeps the place
    EXPECT_EQ(q.campo("ID").inteiro(), 2);
    ASSERT_TRUE(q.proximo());
    EXPECT_EQ(q.campo("ID").inteiro(), 3);
    EXPECT_FALSE(q.proximo());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.totalLinhas(), 3);

    q.definaSQL("SELECT ID FROM ITENS WHERE ID > 10");
    ASSERT_TRUE(q.abra());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.totalLinhas(), 0);
    EXPECT_TRUE(q.feche());
    EXPECT_FALSE(q.ativa());
}

TEST_F(ConsultaTest, LinhasAfetadasFicamDepoisDeFechar) {
    banco.rode({"INSERT INTO ITENS (ID, PEQUENO) VALUES (1, 1)", "INSERT INTO ITENS (ID, PEQUENO) VALUES (2, 1)",
                "INSERT INTO ITENS (ID, PEQUENO) VALUES (3, 2)"});
    Consulta q(&banco.conexao);
    q.definaSQL("UPDATE ITENS SET NOME = 'X' WHERE PEQUENO = :P");
    q.parametro("P", 1);
    ASSERT_TRUE(q.execute());
    q.feche();
    EXPECT_EQ(q.linhasAfetadas(), 2);
    q.parametro("P", 9);
    ASSERT_TRUE(q.execute());
    EXPECT_EQ(q.linhasAfetadas(), 0);
}

TEST_F(ConsultaTest, ValoresDevolvidosPorUmaExecucao) {
    Transacao t(&banco.conexao);
    Consulta q(&banco.conexao, &t);
    q.definaSQL("INSERT INTO ITENS (ID, NOME) VALUES (:ID, 'A') RETURNING ID, NOME");
    q.parametro("ID", 77);
    ASSERT_TRUE(q.execute()) << q.erro().texto().toStdString();
    EXPECT_EQ(q.campo("ID").inteiro(), 77);
    ASSERT_TRUE(t.confirme());
    EXPECT_EQ(q.campo("NOME").texto(), "A");  // the commit leaves the values returned
}

TEST_F(ConsultaTest, TransacoesLadoALadoNaMesmaConexao) {
    Transacao escrita(&banco.conexao), leitura(&banco.conexao);
    Consulta w(&banco.conexao, &escrita), r(&banco.conexao, &leitura);
    w.definaSQL("INSERT INTO ITENS (ID) VALUES (5)");
    ASSERT_TRUE(w.execute());
    r.definaSQL("SELECT COUNT(*) AS N FROM ITENS");
    ASSERT_TRUE(r.abra());
    EXPECT_EQ(r.campo("N").inteiro(), 0);  // not committed yet
    ASSERT_TRUE(escrita.confirme());
    ASSERT_TRUE(r.abra());
    EXPECT_EQ(r.campo("N").inteiro(), 1);  // read committed: seen at once
}

TEST_F(ConsultaTest, ConflitoDeBloqueioFalhaSemEsperar) {
    banco.rode({"INSERT INTO ITENS (ID, NOME) VALUES (1, 'A')"});
    Transacao a(&banco.conexao), b(&banco.conexao);
    Consulta qa(&banco.conexao, &a), qb(&banco.conexao, &b);
    qa.definaSQL("UPDATE ITENS SET NOME = 'B' WHERE ID = 1");
    ASSERT_TRUE(qa.execute());
    qb.definaSQL("UPDATE ITENS SET NOME = 'C' WHERE ID = 1");
    EXPECT_FALSE(qb.execute());
    EXPECT_TRUE(qb.erro().texto().contains("update conflicts with concurrent update")) << qb.erro().texto().toStdString();
    // Reading the row is never blocked: the last committed version comes back.
    Consulta leitura(&banco.conexao, &b);
    leitura.definaSQL("SELECT NOME FROM ITENS WHERE ID = 1");
    ASSERT_TRUE(leitura.abra());
    EXPECT_EQ(leitura.campo("NOME").texto(), "A");
}

TEST_F(ConsultaTest, TransacaoLiberadaSemConfirmarDesfazTudo) {
    {
        Transacao t(&banco.conexao);
        Consulta q(&banco.conexao, &t);
        q.definaSQL("INSERT INTO ITENS (ID) VALUES (1)");
        ASSERT_TRUE(q.execute());
        EXPECT_TRUE(t.ativa());
        EXPECT_FALSE(t.explicita());  // the query started it
    }
    Consulta q(&banco.conexao);
    q.definaSQL("SELECT COUNT(*) AS N FROM ITENS");
    ASSERT_TRUE(q.abra());
    EXPECT_EQ(q.campo("N").inteiro(), 0);
}

TEST_F(ConsultaTest, ConfirmarFechaAsConsultasAbertasNaTransacao) {
    banco.rode({"INSERT INTO ITENS (ID) VALUES (1)", "INSERT INTO ITENS (ID) VALUES (2)"});
    Transacao t(&banco.conexao);
    Consulta q(&banco.conexao, &t);
    q.definaSQL("SELECT ID FROM ITENS");
    ASSERT_TRUE(q.abra());
    ASSERT_TRUE(t.confirme());
    EXPECT_FALSE(q.ativa());
    EXPECT_TRUE(q.eof());
}

TEST_F(ConsultaTest, ObjetosLiberadosEmQualquerOrdem) {
    auto t = std::make_unique<Transacao>(&banco.conexao);
    auto q = std::make_unique<Consulta>(&banco.conexao, t.get());
    q->definaSQL("SELECT ID FROM ITENS");
    ASSERT_TRUE(q->abra());
    t.reset();  // the transaction first
    EXPECT_FALSE(q->ativa());
    EXPECT_EQ(q->transacao(), nullptr);
    q.reset();

    auto c = std::make_unique<Conexao>();
    c->BancoDados = banco.arquivo();
    ASSERT_TRUE(c->conecte());
    Transacao t2(c.get());
    Consulta q2(c.get(), &t2);
    q2.definaSQL("SELECT ID FROM ITENS");
    ASSERT_TRUE(q2.abra());
    c.reset();  // the connection first
    EXPECT_FALSE(q2.ativa());
    EXPECT_FALSE(q2.abra());
}

TEST_F(ConsultaTest, BlobCopiadoParaUmDispositivo) {
    QByteArray grande;
    for (int i = 0; i < 100000; ++i) grande.append(char(i % 251));
    Consulta q(&banco.conexao);
    q.definaSQL("INSERT INTO ITENS (ID, TEXTO) VALUES (1, :B)");
    q.parametro("B", grande);
    ASSERT_TRUE(q.execute()) << q.erro().texto().toStdString();
    q.definaSQL("SELECT TEXTO FROM ITENS");
    ASSERT_TRUE(q.abra());
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    ASSERT_TRUE(q.campo("TEXTO").copieBlob(destino));
    EXPECT_EQ(destino.data(), grande);
}

TEST_F(ConsultaTest, ValorDeUmaLinhaCopiadoParaOutroComando) {
    banco.rode({"INSERT INTO ITENS (ID, NOME, PRECO, DIA, TEXTO) VALUES (1, 'Ç', 1.25, '2025-01-02', 'xyz')"});
    Consulta origem(&banco.conexao), destino(&banco.conexao);
    origem.definaSQL("SELECT * FROM ITENS");
    ASSERT_TRUE(origem.abra());
    destino.definaSQL("INSERT INTO ITENS (ID, NOME, PRECO, DIA, TEXTO) VALUES (2, :NOME, :PRECO, :DIA, :TEXTO)");
    for (const char* c : {"NOME", "PRECO", "DIA", "TEXTO"}) destino.parametro(c, origem.campo(c).valorSQL());
    ASSERT_TRUE(destino.execute()) << destino.erro().texto().toStdString();
    destino.definaSQL("SELECT COUNT(*) AS N FROM ITENS a JOIN ITENS b ON a.NOME = b.NOME AND a.PRECO = b.PRECO "
                      "AND a.DIA = b.DIA AND a.ID = 1 AND b.ID = 2");
    ASSERT_TRUE(destino.abra());
    EXPECT_EQ(destino.campo("N").inteiro(), 1);
}

TEST_F(ConsultaTest, ErroChegaAoEventoDaConexaoQuePodeReescreverAsLinhas) {
    QStringList sqlRecebido;
    int chamadas = 0;
    banco.conexao.definaTratadorErro([&](Conexao&, ErroBD& erro, const QStringList& sql) {
        ++chamadas;
        sqlRecebido = sql;
        for (QString& linha : erro.mensagens) linha = linha.toUpper();
    });
    Consulta q(&banco.conexao);
    q.definaSQL({"SELECT X", "FROM TABELA_QUE_NAO_EXISTE"});
    EXPECT_FALSE(q.abra());
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(sqlRecebido, (QStringList{"SELECT X", "FROM TABELA_QUE_NAO_EXISTE"}));
    ASSERT_GE(q.erro().mensagens.size(), 3);
    EXPECT_TRUE(q.erro().mensagens[0].startsWith("ISC ERROR CODE:"));
    EXPECT_EQ(q.erro().mensagens[1], "ISC ERROR MESSAGE:");
    EXPECT_TRUE(q.erro().texto().contains("TABLE UNKNOWN")) << q.erro().texto().toStdString();
    EXPECT_FALSE(q.ativa());

    // A mistake of the program itself is not an engine error: no event.
    EXPECT_FALSE(q.parametro("NENHUM", 1));
    EXPECT_EQ(chamadas, 1);
}

TEST_F(ConsultaTest, SemConexaoNenhumComandoRoda) {
    Consulta q;
    q.definaSQL("SELECT 1 FROM RDB$DATABASE");
    EXPECT_FALSE(q.abra());
    EXPECT_FALSE(q.erro().vazio());
    Conexao desligada;
    Consulta q2(&desligada);
    q2.definaSQL("SELECT 1 FROM RDB$DATABASE");
    EXPECT_FALSE(q2.execute());
}

// A statement run again is taken prepared from its connection: two queries of one text open at
// once each read their own rows, and a change of the schema, on this connection or another of the
// thread, is neither blocked by a kept statement nor read through one prepared before it.
TEST_F(ConsultaTest, ComandoPreparadoReaproveitadoSemAtrapalharOEsquema) {
    banco.rode({"INSERT INTO ITENS (ID, NOME) VALUES (1, 'A')", "INSERT INTO ITENS (ID, NOME) VALUES (2, 'B')"});
    const QString sql = QStringLiteral("SELECT ID FROM ITENS WHERE ID >= :ID ORDER BY ID");
    for (int vez = 0; vez < 2; ++vez) {
        Consulta a(&banco.conexao), b(&banco.conexao);
        a.definaSQL(sql);
        b.definaSQL(sql);
        a.parametro("ID", 1);
        b.parametro("ID", 2);
        ASSERT_TRUE(a.abra()) << a.erro().texto().toStdString();
        ASSERT_TRUE(b.abra()) << b.erro().texto().toStdString();
        EXPECT_EQ(a.campo("ID").inteiro(), 1);
        EXPECT_EQ(b.campo("ID").inteiro(), 2);
        ASSERT_TRUE(a.proximo());
        EXPECT_EQ(a.campo("ID").inteiro(), 2);
        EXPECT_FALSE(b.proximo());
    }

    banco.rode({"CREATE TABLE VELHA (ID INTEGER)", "INSERT INTO VELHA (ID) VALUES (7)"});
    const auto colunas = [&](Conexao& conexao) {
        Transacao t(&conexao);
        Consulta q(&conexao, &t);
        q.definaSQL("SELECT * FROM VELHA");
        EXPECT_TRUE(q.abra()) << q.erro().texto().toStdString();
        const QStringList nomes = q.campos();
        EXPECT_TRUE(t.confirme());
        return nomes;
    };
    EXPECT_EQ(colunas(banco.conexao), QStringList{"ID"});
    // The table a kept statement reads is dropped and made again on the same connection.
    banco.rode({"DROP TABLE VELHA", "CREATE TABLE VELHA (ID INTEGER, NOVA INTEGER)"});
    EXPECT_EQ(colunas(banco.conexao), (QStringList{"ID", "NOVA"}));
    // Another connection of the process changes it.
    Conexao outra;
    outra.BancoDados = banco.arquivo();
    ASSERT_TRUE(outra.conecte());
    RodeComandos(outra, {"ALTER TABLE VELHA ADD TERCEIRA INTEGER"});
    EXPECT_EQ(colunas(banco.conexao), (QStringList{"ID", "NOVA", "TERCEIRA"}));
}

// A query kept alive across changes of the schema made by this process, on its own connection or
// on another one, runs under the schema of the moment: a trigger created after its first run
// refuses its insert, and once dropped lets it through again.
TEST_F(ConsultaTest, ComandoMantidoSegueAsMudancasDoEsquema) {
    Consulta q(&banco.conexao);
    q.definaSQL(QStringLiteral("INSERT INTO ITENS (ID, NOME) VALUES (:ID, :NOME)"));
    const auto insira = [&](int id) {
        q.parametro("ID", id);
        q.parametro("NOME", QStringLiteral("A"));
        return q.execute();
    };
    ASSERT_TRUE(insira(1)) << q.erro().texto().toStdString();
    banco.rode({"CREATE EXCEPTION E_RECUSA 'recusado'",
                "CREATE TRIGGER T_RECUSA FOR ITENS BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END"});
    EXPECT_FALSE(insira(2));
    EXPECT_TRUE(q.erro().texto().contains(QStringLiteral("recusado"))) << q.erro().texto().toStdString();
    banco.rode({"DROP TRIGGER T_RECUSA"});
    EXPECT_TRUE(insira(3)) << q.erro().texto().toStdString();
    Conexao outra;
    outra.BancoDados = banco.arquivo();
    ASSERT_TRUE(outra.conecte());
    RodeComandos(outra, {"CREATE TRIGGER T_RECUSA FOR ITENS BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END"});
    EXPECT_FALSE(insira(4));
    RodeComandos(outra, {"DROP TRIGGER T_RECUSA"});
    EXPECT_TRUE(insira(5)) << q.erro().texto().toStdString();
}

}  // namespace

namespace {

// A statement taken back from its connection brings its description and its last input message:
// each run, in whatever types its values come (a longer text, a NULL, an amount as a text), writes
// and reads as a statement prepared afresh, and its columns are found by name and by table.
TEST_F(ConsultaTest, ComandoReaproveitadoGravaELeComoNovo) {
    const struct { int id; ValorSQL nome; ValorSQL preco; const char* nomeLido; const char* precoLido; } casos[] = {
        {1, QStringLiteral("A"), Valor::deInteiro(2), "A", "2"},
        {2, QStringLiteral("AÇÚCAR CRISTAL DE CANA ORGÂNICO 5KG"), Valor::deBruto(123456), "AÇÚCAR CRISTAL DE CANA ORGÂNICO 5KG", "12,35"},
        {3, ValorSQL(), QStringLiteral("7.5"), "", "7,5"},
        {4, QStringLiteral("B"), ValorSQL(), "B", ""},
        {5, 42, 3, "42", "3"},
    };
    for (const auto& c : casos) {
        Consulta q(&banco.conexao);
        q.definaSQL(QStringLiteral("INSERT INTO ITENS (ID, NOME, PRECO) VALUES (:ID, :NOME, :PRECO)"));
        q.parametro("ID", c.id);
        q.parametro("NOME", c.nome);
        q.parametro("PRECO", c.preco);
        ASSERT_TRUE(q.execute()) << c.id << ": " << q.erro().texto().toStdString();
    }
    for (int vez = 0; vez < 2; ++vez)
        for (const auto& c : casos) {
            Consulta q(&banco.conexao);
            q.definaSQL(QStringLiteral("SELECT I.PRECO AS VALOR, I.NOME, I.ID FROM ITENS I WHERE I.ID = :ID"));
            q.parametro("ID", c.id);
            ASSERT_TRUE(q.abra()) << q.erro().texto().toStdString();
            ASSERT_FALSE(q.eof()) << c.id;
            EXPECT_EQ(q.campo("NOME").texto(), QString::fromUtf8(c.nomeLido)) << c.id;
            EXPECT_EQ(q.campo("VALOR").texto(), QString::fromUtf8(c.precoLido)) << c.id;
            EXPECT_EQ(q.campo("ITENS.ID").inteiro(), c.id);
            EXPECT_EQ(q.campos(), (QStringList{"VALOR", "NOME", "ID"}));
        }
}

}  // namespace
