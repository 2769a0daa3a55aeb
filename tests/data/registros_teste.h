#pragma once
// What the tests of the table-backed records check beside BancoTemporario: a value as stored,
// a row count, the text of the error an operation raised, and the lost attachment.
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/erro_bd.h"
#include "data/transacao.h"
#include "estacao_bd.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

// The first column of the first row, in bytes as stored (Windows-1252).
inline QByteArray ValorDe(Conexao& conexao, const QString& sql) {
    Transacao transacao(&conexao);
    Consulta consulta(&conexao, &transacao);
    consulta.definaSQL(sql);
    if (!consulta.abra()) {
        ADD_FAILURE() << sql.toStdString() << "\n" << consulta.erro().texto().toStdString();
        return {};
    }
    return consulta.campo(consulta.campos().value(0)).bytes();
}

// The same on a connection of its own to the database file, trimmed.
inline QString ValorNoBanco(const QString& banco, const QString& sql) {
    Conexao c;
    c.BancoDados = banco;
    EXPECT_TRUE(c.conecte());
    return QString::fromLatin1(ValorDe(c, sql)).trimmed();
}

inline int ConteLinhas(Conexao& conexao, const QString& tabela) {
    return ValorDe(conexao, QStringLiteral("select count(*) from ") + tabela).toInt();
}

// The text of the error the operation raised, or "(sem erro)".
inline QString ErroDe(const std::function<void()>& operacao) {
    try {
        operacao();
    } catch (const ExcecaoBD& e) {
        return e.mensagem();
    }
    return QStringLiteral("(sem erro)");
}

// The database tests' way of ending an attachment as a lost network would.
struct Derrubada : EstacaoBD {
    using EstacaoBD::derrube;
};
