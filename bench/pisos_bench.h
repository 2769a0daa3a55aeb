// The floors each benchmark of the till is measured beside, in the same run and on the same
// disk: what the engine and the file system alone take for the work the step must make durable.
// A benchmark reports its value, the floor and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A database of its own in the folder given, with a table of coupon-sized rows (about 30 columns of
// integers, amounts and texts), reached through the layer with the till's transaction settings
// (read committed, no wait) and a statement prepared once.
class PisoFirebird {
public:
    explicit PisoFirebird(const QString& pasta);
    ~PisoFirebird();
    bool pronto() const;
    // n rows inserted and committed in one transaction; the time in milliseconds.
    double linhasComCommit(int n = 1);

private:
    struct Dados;
    std::unique_ptr<Dados> d_;
};

// A database of its own in the folder given, with the stored-coupon tables exactly as the schema
// steps make them on the server database (columns, keys and every index), the same page size and
// synchronous page writes: one coupon's rows (a header, its items and its payments, every column
// filled) inserted and committed in one transaction, keys given by the caller's count.
class PisoCupomFirebird {
public:
    // The database file takes the name given in the folder.
    explicit PisoCupomFirebird(const QString& pasta, const QString& nome = QStringLiteral("PISO_CUPOM.FDB"));
    ~PisoCupomFirebird();
    bool pronto() const;
    // The time in milliseconds, or -1 when the rows were not stored.
    double cupomComCommit(int itens, int pagamentos);
    // The same rows in the commit that also takes away an open document of the same shape (its
    // rows written and committed before, untimed) and draws the two generator values a sale takes
    // (its key and its order-call number): the bytes a closing's store makes durable in its commit.
    // With lancamento, the register's sale entry of the coupon goes in the same commit.
    double cupomTomandoAbertoComCommit(int itens, int pagamentos, bool lancamento = false);
    // One item row of a document's, alone in its commit: an item rung up on an open document.
    double itemComCommit(int documento, int numero);

private:
    struct Dados;
    std::unique_ptr<Dados> d_;
};

// Appends one record of each size to a file of its own in the folder, then syncs each file once
// (fdatasync), as a durable store of a coupon's record files must; the time in milliseconds.
class PisoArquivos {
public:
    PisoArquivos(const QString& pasta, std::vector<int> tamanhos);
    ~PisoArquivos();
    double acrescenteESincronize();
    // The first `bytes` of the first file written over in place, then that file synced
    // (fdatasync): a note rewritten or cleared where it lies.
    double reescrevaESincronize(int bytes);

private:
    std::vector<int> descritores_;
    std::vector<int> tamanhos_;
};

// A new file of `bytes` written in the folder and synced (fsync), as a file handed to another
// program is left; each call a new name; with pasta synced, the folder too (the new name on the
// disk). The time in milliseconds.
double PisoArquivoNovo(const QString& pasta, int bytes, bool sincronizePasta = false);

double PercentilMs(std::vector<double> amostras, double p);

// The value, its floor and their ratio as the benchmark's counters ("valor_ms", "piso_ms",
// "razao"; another unit names the first two so).
void RelateRazao(benchmark::State& state, double valor, double piso, const std::string& unidade = "ms");
