#pragma once
// Runs the steps of the schema upgrade on one database: probes the catalogue, sends each missing
// object's statement alone in its own protected transaction, and shows the step's message when
// one fails. The routines of their own that some steps have (ItemPasso::acao especial) get the
// executor to do the same.
#include "data/schema/esquema.h"

class TBD;
class Consulta;
class Transacao;

class ExecutorEsquema {
public:
    ExecutorEsquema(TBD& bd, Consulta& consulta, Transacao& transacao);

    bool rodePasso(const Passo& passo);
    bool rodeItem(const ItemPasso& item);
    bool rodeAcoes(const Acoes& acoes, const DefTabela* def);
    bool rodeAcao(const Acao& acao, const DefTabela* def);

    // One statement in its own transaction; on failure shows the message (when given) and
    // answers false. The engine's error text stays in ultimoErro().
    bool execute(const QString& sql, const Falha& falha);
    bool executeSilencioso(const QString& sql);
    // Opens a statement that reads; false when it did not open.
    bool abra(const QString& sql);
    void mostre(const Falha& falha) const;

    TBD& bd() { return bd_; }
    Consulta& consulta() { return consulta_; }
    Transacao& transacao() { return transacao_; }
    const QString& ultimoErro() const { return ultimoErro_; }

private:
    bool adicioneColuna(const Acao& acao, const DefTabela* def);
    enum class ResultadoCorrecao { Segue, Falhou, ColunaDesfeita };
    ResultadoCorrecao rodeCorrecao(const Correcao& c, const Acao& coluna, const Falha& falhaColuna);

    TBD& bd_;
    Consulta& consulta_;
    Transacao& transacao_;
    QString ultimoErro_;
};

// The message of a failed statement, with the usual phrase and object filled in where the step
// gives none.
Falha FalhaCompleta(const Acao& acao);
