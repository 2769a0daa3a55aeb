#pragma once
// An empty embedded database in a folder of its own, removed when the test ends, with a
// connection attached to it and a way to run set-up statements.
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <QStringList>
#include <QTemporaryDir>

#include "support/impressao.h"

#include <gtest/gtest.h>

// Each statement in its own committed transaction on the connection.
inline void RodeComandos(Conexao& conexao, const QStringList& comandos) {
    for (const QString& c : comandos) {
        Transacao t(&conexao);
        Consulta q(&conexao, &t);
        q.definaSQL(c);
        ASSERT_TRUE(q.execute()) << c.toStdString() << "\n" << q.erro().texto().toStdString();
        ASSERT_TRUE(t.confirme());
    }
}

class BancoTemporario {
public:
    explicit BancoTemporario(const QString& nome = QStringLiteral("TESTE.FDB")) {
        arquivo_ = dir_.filePath(nome);
        conexao.BancoDados = arquivo_;
        EXPECT_TRUE(conexao.crieBanco()) << conexao.erro().texto().toStdString();
    }
    void rode(const QStringList& comandos) { RodeComandos(conexao, comandos); }
    QString arquivo() const { return arquivo_; }
    QString pasta() const { return dir_.path(); }

    Conexao conexao;

private:
    QTemporaryDir dir_;
    QString arquivo_;
};
