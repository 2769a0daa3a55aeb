#pragma once
// A query: SQL lines, named parameters (":NOME" in the text, bound by name, case-insensitive),
// open and walk the rows (eof, proximo), execute and count the rows changed, columns of the
// current row by name. It runs on its transaction, or on its connection's default transaction
// when it has none. The statement is prepared once and kept while the SQL text stays the same.
#include "data/erro_bd.h"
#include "data/valor_sql.h"

#include <QStringList>

#include <functional>
#include <memory>

class Conexao;
class Transacao;
class Consulta;
class QIODevice;

// Called with the SQL text and the engine's plan of every statement a query runs (on its
// first run after it was prepared or taken back); tests read the plans a station's work gets.
// Any thread may call it. nullptr removes it.
void instaleObservadorPlanos(std::function<void(const QString& sql, const QString& plano)> observador);

// A column of the query's current row. Reading a column that does not exist, or when there is no
// current row, gives NULL (and the query's error tells why).
class Campo {
public:
    bool existe() const;
    bool nulo() const;
    // Texts as the program writes them: CHAR without its trailing blanks, dates "DD/MM/YYYY",
    // times "HH:MM:SS", timestamps "DD/MM/YYYY HH:MM:SS", decimals with a comma and without
    // trailing zeros. NULL gives an empty text.
    QString texto() const;
    int32_t inteiro() const;    // decimals are cut; a text that is no number gives 0
    int64_t inteiro64() const;
    Valor valor() const;        // NUMERIC/DECIMAL to four decimals, rounding any further ones
    double real() const;
    QDate data() const;
    QTime hora() const;
    QDateTime dataHora() const;
    QByteArray bytes() const;   // blobs and texts as stored (Windows-1252 bytes)
    bool copieBlob(QIODevice& destino) const;  // streams a blob; false on any failure
    // The value in its own type, ready to be bound to another statement.
    ValorSQL valorSQL() const;

private:
    friend class Consulta;
    Campo(const Consulta* consulta, int indice) : c_(consulta), i_(indice) {}
    const Consulta* c_;
    int i_;
};

class Consulta {
public:
    explicit Consulta(Conexao* conexao = nullptr, Transacao* transacao = nullptr);
    ~Consulta();
    Consulta(const Consulta&) = delete;
    Consulta& operator=(const Consulta&) = delete;

    // Binding closes the query. A transaction brings its connection along.
    void definaConexao(Conexao* conexao);
    void definaTransacao(Transacao* transacao);
    Conexao* conexao() const;
    Transacao* transacao() const;

    // The SQL lines, joined with line breaks. A different text clears the parameter values.
    void definaSQL(const QStringList& linhas);
    void definaSQL(const QString& texto) { definaSQL(QStringList{texto}); }
    void adicioneSQL(const QString& linha);
    void limpeSQL() { definaSQL(QStringList{}); }
    const QStringList& sql() const;

    // Sets a parameter by name; false (and the error) when the SQL has no such parameter.
    // Parameters never set are NULL. A name written in the code binds without making a text of it.
    bool parametro(const QString& nome, const ValorSQL& valor);
    bool parametro(QLatin1StringView nome, const ValorSQL& valor);
    template <size_t N>
    bool parametro(const char (&nome)[N], const ValorSQL& valor) {
        return parametro(QLatin1StringView(nome, qsizetype(N - 1)), valor);
    }
    QStringList parametros() const;  // the names, in order of first appearance

    // Opens a SELECT (or a statement that returns one row) on its first row.
    bool abra();
    // Runs a statement; a statement that returns values leaves them as the current row.
    bool execute();
    // False when the engine refused to close the cursor; the query is closed all the same.
    bool feche();
    bool ativa() const;
    bool eof() const;
    // Moves to the next row; false at the end or on an error.
    bool proximo();
    // Rows of the open result, counting those already walked (fetches the rest).
    int totalLinhas();
    // Rows the last execution inserted, changed or deleted; kept after the query is closed.
    int linhasAfetadas() const;

    Campo campo(const QString& nome) const;
    bool existeCampo(const QString& nome) const;
    QStringList campos() const;

    const ErroBD& erro() const;

    // The engine's plan of the statement as it runs now ("PLAN (T INDEX (T_I1))"), prepared in its
    // transaction when it is not yet; empty when it cannot be prepared or has no plan.
    QString plano();

    // For the layer's own classes: drop the statement (the connection went) or the cursor (its
    // transaction ended).
    void abandonePreparo();
    void fecheCursor();
    void abandoneTransacao();
    void abandoneConexao();

    struct Impl;

private:
    friend class Campo;
    bool rode();
    void desliguese();
    std::unique_ptr<Impl> d_;
};
