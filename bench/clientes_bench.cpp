// The customers of a large station: 200 000 records with their three indexes. A lookup by
// identification code, by CPF/CNPJ and by the beginning of the name, each opening and closing its
// files, with the files' pages in the system's cache.
#include "common/estado.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "registry/arquivos_cadastros.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace clientes_bench {

namespace {

constexpr int32_t Clientes = 200000;

int64_t documento(int32_t i) { return 10000000000LL + int64_t(i) * 7; }
QString nome(int32_t i) { return QStringLiteral("CLIENTE %1 DA SILVA").arg(int64_t(i) * 7919 % Clientes, 6, 10, QChar('0')); }

const QTemporaryDir& estacaoClientes() {
    static QTemporaryDir pasta;
    frmMain().definaPastas(pasta.path());
    static const bool pronta = [] {
        QDir().mkpath(frmMain().PastaDados);
        QByteArray dat;
        dat.reserve(qsizetype(Clientes) * RegCliente::Tamanho);
        for (int32_t i = 1; i <= Clientes; ++i) {
            RegCliente c;
            LimpeRegistroCliente(c);
            c.grave<"INDEXFIELD">(i);
            c.grave<"CODIGO">(Valor::deInteiro(int64_t(i) * 3));
            c.grave<"NOME">(nome(i));
            c.grave<"CPF">(QString::number(documento(i)));
            dat += c.bytes();
        }
        QFile f(ArquivoClientes());
        if (!f.open(QIODevice::WriteOnly) || f.write(dat) != dat.size()) return false;
        f.close();
        RecrieIndicesClientesComProgresso();
        return true;
    }();
    (void)pronta;
    return pasta;
}

void BM_Cliente_PorCodigo(benchmark::State& state) {
    estacaoClientes();
    std::mt19937 gerador(42);
    std::uniform_int_distribution<int32_t> qual(1, Clientes);
    RegCliente c;
    for (auto _ : state) {
        const int32_t i = qual(gerador);
        if (!ReturnCliente_ByCodigo(c, Valor::deInteiro(int64_t(i) * 3)) || c.chave() != i)
            state.SkipWithError("customer not found");
    }
}
BENCHMARK(BM_Cliente_PorCodigo)->Unit(benchmark::kMicrosecond);

void BM_Cliente_PorCPF(benchmark::State& state) {
    estacaoClientes();
    std::mt19937 gerador(43);
    std::uniform_int_distribution<int32_t> qual(1, Clientes);
    RegCliente c;
    for (auto _ : state) {
        const int32_t i = qual(gerador);
        if (!ReturnCliente_ByCPFCNPJ(c, Valor::deInteiro(documento(i))) || c.chave() != i)
            state.SkipWithError("customer not found");
    }
}
BENCHMARK(BM_Cliente_PorCPF)->Unit(benchmark::kMicrosecond);

void BM_Cliente_PorNome(benchmark::State& state) {
    estacaoClientes();
    std::mt19937 gerador(44);
    std::uniform_int_distribution<int32_t> qual(1, Clientes);
    RegCliente c;
    for (auto _ : state) {
        const int32_t i = qual(gerador);
        const QString procurado = nome(i);
        RegIndiceNomeCliente e;
        PosicaoNomeCliente(procurado, &e);
        if (e.leia<"NOME">() != procurado || !ReturnCliente_ByIndex(c, e.leia<"INDEXFIELD">()))
            state.SkipWithError("customer not found");
    }
}
BENCHMARK(BM_Cliente_PorNome)->Unit(benchmark::kMicrosecond);

// The floors of a look-up: the bytes it must read (a block of an index and a customer record)
// by bare positioned reads on files kept open, and by an open, read and close of each file with
// nothing else around them.
struct LeiturasPiso {
    std::string indice, dados;
    std::mt19937 gerador{45};
    std::uniform_int_distribution<int32_t> qual{1, Clientes};
    std::vector<char> bloco = std::vector<char>(8192);

    LeiturasPiso()
        : indice(QFile::encodeName(ArquivoIndiceCodigosClientes()).toStdString()),
          dados(QFile::encodeName(ArquivoClientes()).toStdString()) {}
    bool leia(int fdIndice, int fdDados) {
        const int32_t i = qual(gerador);
        return ::pread(fdIndice, bloco.data(), 8192, off_t(i - 1) / 128 * 8192) > 0 &&
               ::pread(fdDados, bloco.data(), RegCliente::Tamanho, off_t(i - 1) * RegCliente::Tamanho) > 0;
    }
};

void BM_Cliente_PisoLeituras(benchmark::State& state) {
    estacaoClientes();
    LeiturasPiso p;
    const int fi = ::open(p.indice.c_str(), O_RDONLY | O_CLOEXEC), fd = ::open(p.dados.c_str(), O_RDONLY | O_CLOEXEC);
    for (auto _ : state)
        if (!p.leia(fi, fd)) state.SkipWithError("read failed");
    ::close(fi);
    ::close(fd);
}
BENCHMARK(BM_Cliente_PisoLeituras)->Unit(benchmark::kMicrosecond);

void BM_Cliente_PisoAberturas(benchmark::State& state) {
    estacaoClientes();
    LeiturasPiso p;
    for (auto _ : state) {
        const int fi = ::open(p.indice.c_str(), O_RDONLY | O_CLOEXEC), fd = ::open(p.dados.c_str(), O_RDONLY | O_CLOEXEC);
        if (fi < 0 || fd < 0 || !p.leia(fi, fd)) state.SkipWithError("read failed");
        ::close(fi);
        ::close(fd);
    }
}
BENCHMARK(BM_Cliente_PisoAberturas)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace clientes_bench
