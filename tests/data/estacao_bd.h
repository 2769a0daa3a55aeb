#pragma once
// A station folder with an empty local database (DATA/BD/PEMUPDV.FDB) and an empty server
// database in a folder of its own, both embedded; the database settings and flags of the
// process-wide state start from their defaults, and the database module is freed at the end.
#include "banco_temporario.h"
#include "common/estado.h"
#include "data/bd.h"
#include "support/estacao_temporaria.h"

#include <QDir>
#include <QList>
#include <QPair>

#include "support/impressao.h"

#include <gtest/gtest.h>

class EstacaoBD : public ::testing::Test {
protected:
    void SetUp() override {
        EstadoMain& e = frmMain();
        e.BancoLocal = ConfigBancoDados();
        e.BancoLocal.Maquina = QStringLiteral("LOCALHOST");
        e.BancoServer = e.BancoComm = e.BancoAut = e.BancoOleo = ConfigBancoDados();
        e.BDLocalConectado = e.BDServerConectado = e.BDCommConectado = e.BDAutConectado = false;
        e.AbastecimentosViaBD = false;
        e.IntegracaoDotzAtiva = e.IntegracaoScannTechAtiva = false;
        e.Config = ConfigSistema();
        e.ModoStandAlone = false;
        e.UltimoErroSQL.clear();
        e.BancoServer.Path = pastaServidor();
        QDir().mkpath(pastaServidor());
        crieBanco(caminhoLocal());
        crieBanco(pastaServidor() + "PEMUPDV_SERVER.FDB");
        QObject::connect(&frmMain(), &EstadoMain::luzMudou, &contexto_,
                         [this](LuzConexao l, bool ok) { luzes << qMakePair(l, ok); });
    }
    void TearDown() override { TBD::libere(); }

    static void crieBanco(const QString& arquivo) {
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        Conexao c;
        c.BancoDados = arquivo;
        ASSERT_TRUE(c.crieBanco()) << c.erro().texto().toStdString();
    }
    QString caminhoLocal() const { return estacao.pasta() + "DATA/BD/PEMUPDV.FDB"; }
    QString pastaServidor() const { return estacao.pasta() + "SERVIDOR/"; }

    // Runs statements on a connection of its own to the file, each committed.
    static void rode(const QString& arquivo, const QStringList& comandos) {
        Conexao c;
        c.BancoDados = arquivo;
        ASSERT_TRUE(c.conecte()) << c.erro().texto().toStdString();
        RodeComandos(c, comandos);
    }

    // Ends the attachment of a connection from another one, as a server shutdown or a lost
    // network would.
    static void derrube(Conexao& vitima) {
        Consulta q(&vitima);
        q.definaSQL("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE");
        ASSERT_TRUE(q.abra());
        const int64_t id = q.campo("ID").inteiro64();
        q.feche();
        Conexao carrasco;
        carrasco.BancoDados = vitima.BancoDados;
        ASSERT_TRUE(carrasco.conecte());
        Consulta k(&carrasco);
        k.definaSQL("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID");
        k.parametro("ID", id);
        ASSERT_TRUE(k.execute()) << k.erro().texto().toStdString();
        ASSERT_EQ(k.linhasAfetadas(), 1);
    }

    // The rows a query gives on the server database of the module, each as its fields joined
    // by "|".
    static QStringList linhasServidor(const QString& sql) {
        QStringList l;
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(sql);
        EXPECT_TRUE(q->abra()) << q->erro().texto().toStdString();
        for (; q->ativa() && !q->eof(); q->proximo()) {
            QStringList campos;
            for (const QString& c : q->campos()) campos << q->campo(c).texto();
            l << campos.join('|');
        }
        return l;
    }

    EstacaoTemporaria estacao;
    QList<QPair<LuzConexao, bool>> luzes;

private:
    QObject contexto_;
};
