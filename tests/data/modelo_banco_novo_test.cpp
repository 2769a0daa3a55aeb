// A test run's new databases start as copies of one empty database the engine made for their
// kind: each copy must be what the engine would have made (charset, page size, synchronous
// writes, empty), of its own, and never made over a file already there.
#include "data/conexao.h"
#include "data/modelo_banco_novo.h"

#include "banco_temporario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

QVariant valorDaCopia(Conexao& c, const QString& sql) {
    Consulta q(&c);
    q.definaSQL(sql);
    EXPECT_TRUE(q.abra()) << sql.toStdString() << "\n" << q.erro().texto().toStdString();
    const QString v = q.eof() ? QString() : q.campo(QStringLiteral("V")).texto();
    q.feche();
    c.transacaoPadrao().confirme();
    return v;
}

int tabelasDaCopia(Conexao& c) {
    return valorDaCopia(c, QStringLiteral("SELECT COUNT(*) AS V FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0")).toInt();
}

// The models' folder of this test alone, the run's own put back at the end.
class ModeloBancoNovoTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString modelos = dir.filePath(QStringLiteral("modelos"));
    QByteArray anterior = qgetenv(VariavelModelosBancoNovo);
    void SetUp() override { qputenv(VariavelModelosBancoNovo, QFile::encodeName(modelos)); }
    void TearDown() override {
        if (anterior.isEmpty()) qunsetenv(VariavelModelosBancoNovo);
        else qputenv(VariavelModelosBancoNovo, anterior);
    }
    QStringList arquivosModelos() const {
        return QDir(modelos).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QString novo(const QString& nome, bool sincrona, int pagina = 4096) {
        Conexao c;
        c.BancoDados = dir.filePath(nome);
        c.EscritaSincrona = sincrona;
        c.TamanhoPagina = pagina;
        EXPECT_TRUE(c.crieBanco()) << c.erro().texto().toStdString();
        EXPECT_TRUE(c.desconecte());
        return c.BancoDados;
    }
};

}  // namespace

TEST_F(ModeloBancoNovoTest, EachNewDatabaseIsTheEnginesEmptyOneOfItsKindAndOfItsOwn) {
    const struct {
        const char* nome;
        bool sincrona;
        int pagina;
        int modelosDepois;
    } casos[] = {
        {"A.FDB", false, 4096, 1},  // the first of its kind makes the model
        {"B.FDB", false, 4096, 1},  // the next is its copy
        {"C.FDB", true, 4096, 2},   // synchronous writes are another kind
        {"D.FDB", true, 8192, 3},   // and so is another page size
        {"E.FDB", true, 8192, 3},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString arquivo = novo(QString::fromLatin1(caso.nome), caso.sincrona, caso.pagina);
        EXPECT_EQ(arquivosModelos().size(), caso.modelosDepois) << arquivosModelos().join(' ').toStdString();
        Conexao c;
        c.BancoDados = arquivo;
        ASSERT_TRUE(c.conecte()) << c.erro().texto().toStdString();
        EXPECT_EQ(c.escritaSincrona(), caso.sincrona ? 1 : 0);
        EXPECT_EQ(valorDaCopia(c, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) AS V FROM RDB$DATABASE")).toString(),
                  QStringLiteral("WIN1252"));
        EXPECT_EQ(valorDaCopia(c, QStringLiteral("SELECT MON$PAGE_SIZE AS V FROM MON$DATABASE")).toInt(), caso.pagina);
        EXPECT_EQ(valorDaCopia(c, QStringLiteral("SELECT MON$SQL_DIALECT AS V FROM MON$DATABASE")).toInt(), 3);
        EXPECT_EQ(tabelasDaCopia(c), 0);
        // What one copy is given is not in the model nor in the next copy.
        RodeComandos(c, {QStringLiteral("CREATE TABLE SO_%1 (A INTEGER)").arg(QString::fromLatin1(caso.nome).left(1))});
        EXPECT_EQ(tabelasDaCopia(c), 1);
        ASSERT_TRUE(c.desconecte());
    }
}

TEST_F(ModeloBancoNovoTest, AFileAlreadyThereIsNeverReplaced) {
    novo(QStringLiteral("PRIMEIRO.FDB"), false);  // the model is there
    const QString arquivo = dir.filePath(QStringLiteral("OCUPADO.FDB"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("não é um banco");
    }
    Conexao c;
    c.BancoDados = arquivo;
    c.EscritaSincrona = false;
    EXPECT_FALSE(c.crieBanco());
    EXPECT_FALSE(c.erro().vazio());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("não é um banco"));
    // Nor made over a copy that a racing process put there first.
    EXPECT_FALSE(CopieModeloBancoNovo(modelos + u'/' + arquivosModelos().value(0), arquivo));
}

TEST_F(ModeloBancoNovoTest, WithoutTheFolderOrWithOneThatCannotBeMadeTheEngineMakesEachDatabase) {
    qunsetenv(VariavelModelosBancoNovo);
    const QString a = novo(QStringLiteral("SEM_MODELO.FDB"), false);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_FALSE(QFileInfo::exists(modelos));
    // A folder under a plain file cannot be made: the database is made all the same.
    QFile bloqueio(dir.filePath(QStringLiteral("ARQUIVO")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    qputenv(VariavelModelosBancoNovo, QFile::encodeName(dir.filePath(QStringLiteral("ARQUIVO/modelos"))));
    const QString b = novo(QStringLiteral("PASTA_IMPOSSIVEL.FDB"), true);
    Conexao c;
    c.BancoDados = b;
    ASSERT_TRUE(c.conecte()) << c.erro().texto().toStdString();
    EXPECT_EQ(c.escritaSincrona(), 1);
    ASSERT_TRUE(c.desconecte());
}
