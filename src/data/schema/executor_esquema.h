#pragma once
// Runs the steps of the schema upgrade on one database: probes the catalogue, sends each missing
// object's statement alone in its own protected transaction, and shows the step's message when
// one fails. The routines of their own that some steps have (ItemPasso::acao especial) get the
// executor to do the same.
//
// The catalogue is read once (tables, columns with their NOT NULL mark, indexes, generators) and
// kept up to date with what the executor itself creates, so that a start over an up-to-date
// database sends a handful of reads instead of one per object. Nothing else changes the schema
// while the upgrade runs.
#include "data/schema/esquema.h"

#include <QHash>
#include <QSet>

class TBD;
class Consulta;
class Transacao;

class ExecutorEsquema {
public:
    ExecutorEsquema(TBD& bd, Consulta& consulta, Transacao& transacao);
    // The transaction its reads started ends with it: the connection's transaction lives as long
    // as the program, and one left open would keep the engine from collecting old row versions
    // in that database until the program ends.
    ~ExecutorEsquema();
    ExecutorEsquema(const ExecutorEsquema&) = delete;
    ExecutorEsquema& operator=(const ExecutorEsquema&) = delete;

    bool rodePasso(const Passo& passo);
    bool rodeItem(const ItemPasso& item);
    bool rodeAcoes(const Acoes& acoes, const DefTabela* def);
    bool rodeAcao(const Acao& acao, const DefTabela* def);

    // One statement in its own transaction; on failure shows the message (when given) and
    // answers false. The engine's error text stays in ultimoErro().
    bool execute(const QString& sql, const Falha& falha);
    bool executeSilencioso(const QString& sql);
    // The same with values bound by name.
    bool executeSilencioso(const QString& sql, const std::vector<std::pair<QString, ValorSQL>>& valores);
    // Opens a statement that reads; false when it did not open.
    bool abra(const QString& sql);
    void mostre(const Falha& falha) const;

    // The catalogue as the upgrade sees it. Names are upper case.
    bool tabelaExiste(const QString& tabela);
    enum class EstadoColuna { Ausente, Nula, NaoNula };
    EstadoColuna estadoColuna(const QString& tabela, const QString& coluna);
    bool campoExiste(const QString& tabela, const QString& coluna) {
        return estadoColuna(tabela, coluna) != EstadoColuna::Ausente;
    }
    bool indiceExiste(const QString& tabela, const QString& indice);
    bool indiceExisteNome(const QString& indice);
    bool generatorExiste(const QString& nome);
    // After statements the executor cannot follow: the catalogue is read again when next asked.
    void esquecaCatalogo();

    TBD& bd() { return bd_; }
    Consulta& consulta() { return consulta_; }
    Transacao& transacao() { return transacao_; }
    const QString& ultimoErro() const { return ultimoErro_; }

private:
    bool adicioneColuna(const Acao& acao, const DefTabela* def);
    bool completeNaoNulo(const Acao& acao);
    bool torneNaoNulo(const Acao& acao, const Falha& falha, bool mostrar);
    enum class ResultadoCorrecao { Segue, Falhou, Ignorada, ColunaDesfeita };
    ResultadoCorrecao rodeCorrecao(const Correcao& c, const Acao& coluna, const Falha& falhaColuna);
    void leiaCatalogo();
    void leiaIndices();

    TBD& bd_;
    Consulta& consulta_;
    Transacao& transacao_;
    QString ultimoErro_;
    int comandos_ = 0;  // statements sent, to tell whether a routine of its own changed anything

    bool catalogoLido_ = false, indicesLidos_ = false;
    QHash<QString, QHash<QString, bool>> colunas_;  // table -> column -> NOT NULL
    QHash<QString, QString> indices_;               // index -> table
    QSet<QString> generators_;
};

// The message of a failed statement, with the usual phrase and object filled in where the step
// gives none.
Falha FalhaCompleta(const Acao& acao);
