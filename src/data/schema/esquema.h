#pragma once
// The schema of the local and server databases as data: tables with their columns and
// constraints, and the steps that bring a database of any older version, or an empty one, to
// the current layout. There is no schema version: every object is probed in the catalogue and
// created only when missing.
//
// A step is a list of items run in order. A table item creates a missing table and then runs
// what follows its creation (indexes, generators, constraints), or, for an existing table, what
// brings it up to date (added columns with the values for their existing rows, probed indexes
// and generators, type changes). Every statement runs alone in its own transaction; the first
// that fails shows its message and ends the upgrade.
#include "common/estado.h"
#include "data/valor_sql.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class ExecutorEsquema;

// One column as the table description gives it. A Char or VarChar column takes the character
// set WIN1252 with collation PXW_INTL850 unless it keeps the database's default character set.
struct Coluna {
    QString nome;
    QString tipo;             // as the DDL writes it: "INTEGER", "VARCHAR(30)", "NUMERIC(12,0)"...
    bool nulo = true;         // false: NOT NULL
    QString padrao;           // DEFAULT, as written ("0", "'F'"); empty for none
    bool conjuntoPadrao = false;
};

// A constraint written inside the CREATE TABLE or added by ALTER TABLE: its name and what
// follows "CONSTRAINT name" ("PRIMARY KEY (INDEXFIELD)").
struct Restricao {
    QString nome;
    QString definicao;
};

struct DefTabela {
    QString nome;
    std::vector<Coluna> colunas;
    std::vector<Restricao> restricoes;

    const Coluna* coluna(const QString& nome) const;
};

// How a failed statement is told to the operator: "Comando SQL para " frase " \"" objeto "\""
// sufixo " NÃO foi executado!\r..."; inteiro replaces the whole text. An empty frase takes the
// statement's usual one ("criação de nova tabela" with the name of its object).
struct Falha {
    QString frase;
    QString objeto;
    QString sufixo;
    QString inteiro;
};

QString MensagemFalhaEsquema(const Falha& falha);

// What a data fix-up does when it fails: nothing (unchecked), stop the step with the message
// (checked), or drop the column just added and go on, so that the next start-up repeats both.
enum class ModoCorrecao { Ignorada, Verificada, DesfazColuna };

// A fill of a column that the step may repeat at a later start (a NOT NULL column whose fill
// failed) touches only the rows still NULL.
struct Correcao {
    QString sql;
    ModoCorrecao modo = ModoCorrecao::Ignorada;
    QString processamento;  // text of the processing window while it runs, or empty
    Falha falha;            // the message when it fails (checked), or when the drop fails
    // Values made at the moment it runs (the upgrade's own timestamp), bound by name.
    std::function<std::vector<std::pair<QString, ValorSQL>>()> parametros;
};

struct Acao;
using Acoes = std::vector<Acao>;

// One thing a step does. Names are upper case, as the catalogue keeps them.
struct Acao {
    enum class Tipo {
        Indice,        // CREATE INDEX, probed only when sondar
        Generator,     // CREATE GENERATOR when missing, then SET GENERATOR when valorInicial
        Restricao,     // ALTER TABLE ADD CONSTRAINT (ADD alone for a constraint without name)
        Coluna,        // ALTER TABLE ADD when missing, then its fix-ups and what follows
        Tipo,          // ALTER TABLE ALTER ... TYPE when the column's type is not the one expected
        PermitaNulo,   // the column may hold NULL (dropped NOT NULL) when it may not
        Especial,      // a routine of its own
    };
    Tipo tipo = Tipo::Indice;
    QString tabela;        // filled from the table item when left empty
    QString nome;          // index, generator, constraint or column
    QStringList colunas;   // index columns
    bool ascendente = true;  // written with ASC
    bool descendente = false;  // CREATE DESCENDING INDEX
    bool unico = false;      // CREATE UNIQUE INDEX
    bool sondar = false;
    std::optional<int64_t> valorInicial;
    QString definicao;     // constraint definition; for Tipo: the new type
    QString tipoEsperado;  // for Tipo: the type name and length FB_CampoTipoConfere expects
    int tamanhoEsperado = 0;
    bool adicionarNulo = false;  // the column is added without its NOT NULL
    // The definition an older table receives when it differs from the new table's (another
    // type or default); the table's own otherwise.
    std::optional<Coluna> comoAdicionada;
    std::vector<Correcao> correcoes;
    Acoes seguintes;       // after an added column's fix-ups
    QString processamento; // text of the processing window around the statement
    Falha falha;
    std::function<bool(ExecutorEsquema&)> especial;
};

// A table: created when missing (then seCriada), brought up to date when present (seExiste).
struct ItemTabela {
    const DefTabela* def = nullptr;
    Falha falhaCriacao;
    Acoes seCriada;
    Acoes seExiste;
};

struct ItemPasso {
    std::optional<ItemTabela> tabela;
    std::optional<Acao> acao;  // an object that belongs to no table of the step (a generator)
};

enum class BancoEsquema { Local, Servidor };

struct Passo {
    int numero = 0;
    QString rotina;                     // the step routine's name; empty for sections
    BancoEsquema banco = BancoEsquema::Servidor;
    bool EstadoMain::*condicao = nullptr;  // runs only while this switch is on
    std::vector<ItemPasso> itens;
};

// Builders that keep the step tables short.
namespace esquema {

// A column of a table description: name, type, may be null, default, database default
// character set.
inline Coluna col(const char* nome, const char* tipo, bool nulo = true, const char* padrao = "",
                  bool conjuntoPadrao = false) {
    return Coluna{QString::fromLatin1(nome), QString::fromLatin1(tipo), nulo,
                  QString::fromLatin1(padrao), conjuntoPadrao};
}
inline constexpr bool NN = false;  // NOT NULL, in the column lists
inline constexpr const char* Blob80 = "BLOB SUB_TYPE 0 SEGMENT SIZE 80";

inline Falha falha(QString frase, QString objeto, QString sufixo = {}) {
    return {std::move(frase), std::move(objeto), std::move(sufixo), {}};
}
inline Falha falhaInteira(QString texto) { return {{}, {}, {}, std::move(texto)}; }

Acao indice(const QString& nome, const QStringList& colunas, Falha f = {});
Acao indiceSondado(const QString& nome, const QStringList& colunas, Falha f = {});
Acao generator(const QString& nome, Falha f = {}, std::optional<int64_t> valorInicial = {});
Acao restricao(const QString& nome, const QString& definicao, Falha f = {});
Acao coluna(const QString& nome, Falha f = {}, std::vector<Correcao> correcoes = {});
// A column that an older table receives with another type or default than a new table has.
Acao colunaComo(const QString& nome, const char* tipo, const char* padrao, Falha f = {},
                std::vector<Correcao> correcoes = {});
Acao tipoColuna(const QString& nome, const QString& tipoEsperado, int tamanho,
                const QString& novoTipo, Falha f);
Acao permitaNulo(const QString& nome, Falha f);
Acao especial(std::function<bool(ExecutorEsquema&)> rotina);
Correcao correcao(const QString& sql, ModoCorrecao modo = ModoCorrecao::Ignorada);
Correcao correcaoVerificada(const QString& sql, Falha f = {});
// UPDATE tabela SET coluna = valor WHERE coluna IS NULL
Correcao preenchaNulos(const QString& tabela, const QString& coluna, const QString& valor,
                  ModoCorrecao modo = ModoCorrecao::Ignorada);

ItemPasso tabela(const DefTabela& def, Acoes seCriada = {}, Acoes seExiste = {},
                 Falha falhaCriacao = {});
ItemPasso avulso(Acao acao);

// A copy of a table's columns for a table that copies another: the first column renamed and
// some columns left out.
std::vector<Coluna> copieColunas(const std::vector<Coluna>& colunas, const QString& primeira,
                                 const QStringList& semColunas = {});

}  // namespace esquema

// The DDL of a table and of a column definition, as the steps send them.
QString DDLCriarTabela(const DefTabela& def);
QString DDLColuna(const Coluna& coluna, bool semNotNull = false);
