#pragma once
// Inside the layer only: the state of a query, shared by Consulta and Campo.
#include "data/consulta.h"
#include "data/firebird_api.h"

#include <QHash>

#include <cstring>

#include <deque>
#include <vector>

// Firebird character set numbers the layer cares about.
enum : unsigned { CharsetNone = 0, CharsetOctets = 1, CharsetUnicodeFss = 3, CharsetUtf8 = 4, CharsetWin1252 = 53 };

struct ColunaSQL {
    QString nome;
    unsigned tipo = 0;  // without the nullable bit
    int subtipo = 0;
    int escala = 0;
    unsigned tamanho = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned offsetNulo = 0;
};

using LinhaSQL = std::vector<unsigned char>;

// The SQL type a parameter travels in.
struct FormaEntrada {
    unsigned tipo = 0;
    unsigned tamanho = 0;
    int escala = 0;
    unsigned charset = 0;
    bool descrita = false;  // NULL and blobs go in the type the engine described
    bool operator==(const FormaEntrada&) const = default;
};

// A statement kept on its connection for the next query of the same text, with what its
// preparation described and the input message its last run built: taken back, it costs no call
// to the engine.
struct PreparadaGuardada {
    Firebird::IStatement* stmt = nullptr;
    unsigned tipoStmt = 0;
    Firebird::IMessageMetadata* entrada = nullptr;
    std::vector<FormaEntrada> descrita;
    Firebird::IMessageMetadata* entradaUsada = nullptr;
    std::vector<FormaEntrada> formasUsadas;
    std::vector<unsigned> offsets, offsetsNulos;
    unsigned tamanhoEntrada = 0;
    Firebird::IMessageMetadata* saida = nullptr;
    std::vector<ColunaSQL> colunas;
    QHash<QString, int> indiceColunas;
    unsigned tamanhoSaida = 0;
    // The engine's objects released (on a connection that is attached or going).
    void libere();
};

// The count of the process's schema changes: a statement prepared under an older count is
// neither run again nor kept, as the objects it reads may have changed.
uint64_t GeracaoEsquemaProcesso();

struct Consulta::Impl {
    Conexao* conexao = nullptr;
    Transacao* transacao = nullptr;
    Conexao* conexaoRegistrada = nullptr;   // where this query is registered
    Transacao* transacaoRegistrada = nullptr;

    QStringList sql;
    QByteArray textoMotor;     // the SQL with "?" for the parameters, in Windows-1252
    std::vector<int> posicoes;  // for each "?", the index of its name in nomes (-1 for a bare "?")
    QStringList nomes;          // distinct names in order of appearance, upper case
    QHash<QString, int> indiceNomes;
    QList<QByteArray> nomesAscii;  // each name's bytes; empty for a name beyond ASCII
    std::vector<ValorSQL> valores;  // one per name
    qsizetype proximoNome = 0;      // the name after the last one bound: most code binds in order

    Firebird::IStatement* stmt = nullptr;
    unsigned tipoStmt = 0;
    uint64_t geracaoEsquema = 0;  // the process's schema changes when stmt was prepared or taken
    Firebird::IMessageMetadata* entrada = nullptr;       // as the engine describes it
    std::vector<FormaEntrada> descrita;                  // of each parameter, read once
    Firebird::IMessageMetadata* entradaUsada = nullptr;  // with the types of the values bound
    std::vector<FormaEntrada> formasUsadas;              // what entradaUsada was built from
    std::vector<unsigned> offsets, offsetsNulos;
    unsigned tamanhoEntrada = 0;  // of entradaUsada's message
    LinhaSQL bufferEntrada;
    Firebird::IMessageMetadata* saida = nullptr;
    std::vector<ColunaSQL> colunas;
    QHash<QString, int> indiceColunas;
    unsigned tamanhoSaida = 0;

    Firebird::IResultSet* cursor = nullptr;
    Transacao* transacaoDaLinha = nullptr;  // blobs of the row are read in it
    LinhaSQL linha;
    std::deque<LinhaSQL> adiante;  // rows fetched ahead to count them
    bool temLinha = false;
    bool linhaDeCursor = false;
    bool aberta = false;
    int passadas = 0;
    int afetadas = 0;
    ErroBD erro;

    Conexao* conexaoEfetiva() const;
    void analiseSQL();
    void analiseTexto(const QString& texto);
    bool prepare(Firebird::IAttachment* anexo, Firebird::ITransaction* tra);
    bool leiaEntradaDescrita();
    bool monteEntrada(Firebird::IAttachment* anexo, Firebird::ITransaction* tra);
    void libereMetadados();
    bool busque(LinhaSQL& destino, bool& achou);
    void fecheCursorMotor();
    void falha(ErroBD e);  // keeps the error and hands it to the connection's event
    // A name written in the code is checked against the one expected next by its bytes.
    bool igualNome(qsizetype i, QLatin1StringView nome) const {
        const QByteArray& b = nomesAscii[i];
        if (b.isEmpty()) return nomes[i] == nome;
        return b.size() == nome.size() && std::memcmp(b.constData(), nome.data(), size_t(b.size())) == 0;
    }
    bool igualNome(qsizetype i, const QString& nome) const { return nomes[i] == nome; }
    // The index of the name (any case), the next one in order tried first; -1 when there is none.
    template <class Nome>
    qsizetype indiceNome(const Nome& nome) const {
        const qsizetype n = nomes.size();
        const qsizetype dica = proximoNome < n ? proximoNome : 0;
        if (dica < n && igualNome(dica, nome)) return dica;
        for (qsizetype i = 0; i < n; ++i)
            if (nomes[i].compare(nome, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
};
