// The stand-alone copy of the record files: a group is copied again only when its test file
// changed, a deleted copy folder is made again whole, and a till outside food mode or with its
// own database never makes one.
#include "cash/config_caixa.h"
#include "exchange/copia_standalone.h"
#include "exportacao_teste.h"

#include <QFile>

namespace {

class CopiaStandAlone : public EstacaoExportacao {
protected:
    void SetUp() override {
        EstacaoExportacao::SetUp();
        frmMain().ModoFood = true;
        configCaixa().UtilizarBaseDeDadosEmRede = true;
    }
    void TearDown() override {
        frmMain().ModoFood = false;
        configCaixa().UtilizarBaseDeDadosEmRede = false;
    }
    QByteArray copia(const QString& nome) const {
        QFile f(PastaStandAlone() + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("ausente");
    }
    void grave(const QString& nome, const QByteArray& bytes) {
        QFile f(dados(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

}  // namespace

TEST_F(CopiaStandAlone, AGroupIsCopiedAgainOnlyWhenItsTestFileChanged) {
    grave("CLIENTES.CPF", "cpf 1");
    EXPECT_EQ(SincronizeArquivosLocaisComServidor(), 1);
    const QStringList iguais{"PRODUTOS.DAT", "CLIENTES.DAT", "CLIENTES.CPF", "CAIXAS.DAT", "FORMASPG.DAT"};
    for (const QString& n : iguais) {
        QFile f(dados(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n.toStdString();
        EXPECT_EQ(copia(n), f.readAll()) << n.toStdString();
    }
    const struct {
        const char* caso;
        const char* arquivo;
        QByteArray bytes;
        const char* olhado;
        bool copiado;
    } casos[] = {
        {"only the CPF index changed", "CLIENTES.CPF", "cpf 2", "CLIENTES.CPF", false},
        {"the customer file changed", "CLIENTES.DAT", "clientes novos", "CLIENTES.CPF", true},
        {"a file new at the station", "PEMUGAS.ID", "id", "PEMUGAS.ID", true},
    };
    for (const auto& c : casos) {
        grave(c.arquivo, c.bytes);
        SincronizeArquivosLocaisComServidor();
        QFile f(dados(c.olhado));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(copia(c.olhado) == f.readAll(), c.copiado) << c.caso;
    }
    QFile::remove(dados("PEMUGAS.ID"));
    SincronizeArquivosLocaisComServidor();
    EXPECT_EQ(copia("PEMUGAS.ID"), "ausente") << "a file gone at the station goes from the copy";
}

TEST_F(CopiaStandAlone, ADeletedCopyFolderIsMadeAgainWhole) {
    SincronizeArquivosLocaisComServidor();
    ASSERT_TRUE(QDir(PastaStandAlone()).removeRecursively());
    SincronizeArquivosLocaisComServidor();
    for (const QString& n : {"PRODUTOS.DAT", "CLIENTES.DAT", "CAIXAS.DAT"}) EXPECT_NE(copia(n), "ausente") << n.toStdString();
}

TEST_F(CopiaStandAlone, OnlyAFoodTillOnAnotherMachinesDatabaseKeepsACopy) {
    const struct {
        const char* caso;
        bool food, rede, standAlone;
    } casos[] = {
        {"outside food mode", false, true, false},
        {"its own database", true, false, false},
        {"a stand-alone run", true, true, true},
    };
    for (const auto& c : casos) {
        frmMain().ModoFood = c.food;
        configCaixa().UtilizarBaseDeDadosEmRede = c.rede;
        frmMain().ModoStandAlone = c.standAlone;
        // The settings of a run without its server are not in this version, and it says so.
        if (c.standAlone) operador.responda(1);
        EXPECT_EQ(SincronizeArquivosLocaisComServidor(), 1);
        frmMain().ModoStandAlone = false;
        EXPECT_FALSE(QDir(PastaStandAlone()).exists()) << c.caso;
    }
}
