#pragma once
// TBDPadrao: the base of the small record classes that stand for one row of a table. A record
// owns one query on the connection its caller chose (the shared one or a worker thread's own),
// loads a result with it, walks it row by row copying each row into its fields, and saves itself.
//
// Failures are raised as ExcecaoBD whose text is the operation's fixed prefix followed by the
// text of the error caught; nothing here shows a message or writes a log of its own.
#include "data/bd.h"
#include "data/erro_bd.h"
#include "data/valor_sql.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <utility>

class Conexao;
class Consulta;

class TBDPadrao {
public:
    // Without a connection the record has no query until DefinirConexao.
    explicit TBDPadrao(Conexao* conexao = nullptr);
    TBDPadrao(const TBDPadrao&) = delete;
    TBDPadrao& operator=(const TBDPadrao&) = delete;

    // A new query on that connection in place of the old one; a failure leaves the old one.
    void DefinirConexao(Conexao* conexao);
    // True when the result has no rows, or no result is open.
    bool Vazio();
    // True once the cursor has passed the last row.
    bool FimDaLista();
    void LiberarQuery();

    virtual void AtribuirCampos() = 0;
    // Copies the current row into the fields and moves to the next one.
    virtual void LerRegistro();
    virtual ~TBDPadrao();

    Consulta* consulta() const { return Query.get(); }

protected:
    using Parametros = std::initializer_list<std::pair<const char*, ValorSQL>>;

    // The record's query; raises "Query não foi inicializada!" when it has none.
    Consulta& QueryIniciada() const;
    // Close, set the lines, bind the parameters, then open the result or run the statement.
    static void Abra(Consulta& consulta, const QStringList& sql, Parametros parametros);
    static void Execute(Consulta& consulta, const QStringList& sql, Parametros parametros);
    static void Parametro(Consulta& consulta, const char* nome, const ValorSQL& valor);
    // The driver's error of the last step of the query, raised.
    [[noreturn]] static void FalheComErroDe(const Consulta& consulta);

    // Columns of the query's current row. A column absent from the result, or an integer beyond
    // 32 bits, raises: a cut id would point at another row. NULL reads as 0, "" and false.
    int32_t CampoInteiro(const char* nome) const;
    QString CampoTexto(const char* nome) const;
    bool CampoBooleano(const char* nome) const;  // "T" or "t" first

    ConsultaPtr Query;
};

// Texts raised by the records themselves.
inline const QString ErroQueryNaoInicializada = QStringLiteral("Query não foi inicializada!");
inline const QString ErroNovaSequencia =
    QStringLiteral("Falha ao obter nova sequência no banco de dados");
