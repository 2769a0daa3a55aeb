#pragma once
// Several statements run one after the other in one transaction. Statements end with the
// terminator (";" until a "SET TERM <new> <old>" line changes it); a procedure, trigger or block
// body between BEGIN and END is kept whole even under ";". Comments and quoted texts are skipped.
#include "data/erro_bd.h"

#include <QStringList>

class Conexao;
class Transacao;

class ScriptSQL {
public:
    explicit ScriptSQL(Conexao* conexao = nullptr, Transacao* transacao = nullptr);
    ~ScriptSQL();

    void definaConexao(Conexao* conexao) { conexao_ = conexao; }
    void definaTransacao(Transacao* transacao);
    Conexao* conexao() const { return conexao_; }
    Transacao* transacao() const { return transacao_; }

    void definaSQL(const QStringList& linhas) { sql_ = linhas; }
    const QStringList& sql() const { return sql_; }

    // Runs every statement in order and stops at the first that fails (no commit of its own).
    bool execute();
    const ErroBD& erro() const { return erro_; }

    static QStringList separeComandos(const QString& texto);

private:
    Conexao* conexao_ = nullptr;
    Transacao* transacao_ = nullptr;
    QStringList sql_;
    ErroBD erro_;
};
