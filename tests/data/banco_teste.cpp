#include "data/banco_teste.h"

#include "data/consulta.h"
#include "data/erro_bd.h"
#include "data/transacao.h"

#include <gtest/gtest.h>

BancoTeste::BancoTeste() {
    arquivo_ = estacao_.pasta() + QStringLiteral("TESTE.FDB");
    conexao.BancoDados = arquivo_;
    EXPECT_TRUE(conexao.crieBanco()) << conexao.erro().texto().toStdString();
}

BancoTeste::~BancoTeste() { conexao.desconecte(); }

bool BancoTeste::execute(const QStringList& comandos) {
    for (const QString& comando : comandos) {
        Transacao transacao(&conexao);
        Consulta consulta(&conexao, &transacao);
        consulta.definaSQL(comando);
        if (!consulta.execute() || !transacao.confirme()) {
            ADD_FAILURE() << comando.toStdString() << ": " << consulta.erro().texto().toStdString()
                          << transacao.erro().texto().toStdString();
            return false;
        }
    }
    return true;
}

QByteArray BancoTeste::valor(const QString& sql) {
    Transacao transacao(&conexao);
    Consulta consulta(&conexao, &transacao);
    consulta.definaSQL(sql);
    if (!consulta.abra()) {
        ADD_FAILURE() << sql.toStdString() << ": " << consulta.erro().texto().toStdString();
        return {};
    }
    return consulta.campo(consulta.campos().value(0)).bytes();
}

int BancoTeste::conte(const QString& tabela) {
    return valor(QStringLiteral("select count(*) from ") + tabela).toInt();
}

bool BancoTeste::derrube(Conexao& vitima) {
    Consulta qual(&vitima);
    qual.definaSQL(QStringLiteral("select current_connection from rdb$database"));
    if (!qual.abra()) return false;
    const int64_t id = qual.campo(QStringLiteral("CURRENT_CONNECTION")).inteiro64();
    qual.feche();

    Conexao outra;
    outra.BancoDados = vitima.BancoDados;
    if (!outra.conecte()) return false;
    Transacao transacao(&outra);
    Consulta fim(&outra, &transacao);
    fim.definaSQL(QStringLiteral("delete from mon$attachments where mon$attachment_id = :ID"));
    const bool ok =
        fim.parametro(QStringLiteral("ID"), id) && fim.execute() && transacao.confirme();
    outra.desconecte();
    return ok;
}

QString ErroDe(const std::function<void()>& operacao) {
    try {
        operacao();
    } catch (const ExcecaoBD& e) {
        return e.mensagem();
    }
    return QStringLiteral("(sem erro)");
}
