#pragma once
// The private Firebird server that the test command starts (PDV_FBSERVER names its folder, with
// the files "porta" and "senha"): each test gets an empty server database in a folder of its own,
// and the server settings of the process-wide state point at it.
#include "common/estado.h"
#include "data/conexao.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

class ServidorDeTeste {
public:
    // False when the suite runs outside ctest, which starts the server.
    static bool disponivel() { return !qEnvironmentVariableIsEmpty("PDV_FBSERVER"); }

    // Creates the database and points frmMain().BancoServer at it; fails the test otherwise.
    void prepare() {
        const QString servidor = qEnvironmentVariable("PDV_FBSERVER");
        porta = leia(servidor + "/porta").toInt();
        senha = leia(servidor + "/senha");
        ASSERT_GT(porta, 0);
        pastaBanco = servidor + "/data/" + QUuid::createUuid().toString(QUuid::Id128) + '/';
        QDir().mkpath(pastaBanco);

        EstadoMain& e = frmMain();
        e.BancoServer = ConfigBancoDados();
        e.BancoServer.Maquina = QStringLiteral("127.0.0.1");
        e.BancoServer.Porta = porta;
        e.BancoServer.Path = pastaBanco;
        e.BancoServer.Senha = senha;
        e.BDServerConectado = false;

        criadora.BancoDados = stringConexao();
        criadora.Senha = senha;
        ASSERT_TRUE(criadora.crieBanco()) << criadora.erro().texto().toStdString();
    }
    ~ServidorDeTeste() {
        criadora.desconecte();
        if (!pastaBanco.isEmpty()) QDir(pastaBanco).removeRecursively();
    }
    QString stringConexao() const {
        return QStringLiteral("127.0.0.1/%1:%2PEMUPDV_SERVER.FDB").arg(porta).arg(pastaBanco);
    }

    int porta = 0;
    QString senha, pastaBanco;
    Conexao criadora;  // attached to the new database, for the test's own set-up statements

private:
    static QString leia(const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    }
};
