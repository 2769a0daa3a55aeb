#pragma once
// A read in the caller's transaction when it gives one (the write transaction held for the next
// item), else in a transaction of its own on the calling thread's server connection, freed with it.
#include "data/bd.h"

#include <memory>

class ConsultaNaTransacao {
public:
    explicit ConsultaNaTransacao(Transacao* transacao) {
        if (transacao)
            consulta_ = std::make_unique<Consulta>(transacao->conexao(), transacao);
        else if (Conexao* conexao = BD().FB_ConexaoServerDaThread())
            BD().FB_CriarQueryConexao(conexao, consulta_, propria_);
    }
    ConsultaNaTransacao(const ConsultaNaTransacao&) = delete;
    ConsultaNaTransacao& operator=(const ConsultaNaTransacao&) = delete;

    // nullptr when no transaction was given and the thread has no server connection.
    Consulta* consulta() const { return consulta_.get(); }

private:
    TransacaoPtr propria_;  // declared first: the query goes before it
    ConsultaPtr consulta_;
};
