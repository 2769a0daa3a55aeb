// The database layer on the embedded engine: a coupon-sized row (about 30 columns of integers,
// NUMERIC(18,4) amounts and texts) inserted and read back through prepared statements, one
// statement per transaction and a thousand in one transaction.
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace firebird_bench {

namespace {

const char* const Colunas =
    "INDEXFIELD, IDCOPIA, CANCELADO, SYNC, DATA, HORA, COD_CAIXA, NUMERO_COO, NUMERO_CCF, NUMERO_GNF, "
    "GT_INICIAL, GT_FINAL, DATA_MOVIMENTO, NUMERO_REDUCAO, NUMERO_SERIE_ECF, CLIENTE_NOME, CLIENTE_COD, "
    "CLIENTE_CODPEMU, CPFCNPJ, PLACA, IE, ODOMETRO, VENDEDOR_COD, VENDEDOR_CODPEMU, OPERADOR_CODPEMU, "
    "DESCACRES, TOTAL, ASSOCIADO_COD, DADOS_ADICIONAIS, CHECKSUM";

struct Banco {
    QTemporaryDir dir;
    Conexao conexao;
    int proximo = 1;

    Banco() {
        conexao.BancoDados = dir.filePath("BENCH.FDB");
        if (!conexao.crieBanco()) return;
        Transacao t(&conexao);
        Consulta q(&conexao, &t);
        q.definaSQL(
            "CREATE TABLE CUPOM_MAIN (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, IDCOPIA INTEGER, CANCELADO SMALLINT, "
            "SYNC INTEGER, DATA INTEGER, HORA INTEGER, COD_CAIXA INTEGER, NUMERO_COO INTEGER, NUMERO_CCF INTEGER, "
            "NUMERO_GNF INTEGER, GT_INICIAL NUMERIC(18,4), GT_FINAL NUMERIC(18,4), DATA_MOVIMENTO INTEGER, "
            "NUMERO_REDUCAO INTEGER, NUMERO_SERIE_ECF VARCHAR(20), CLIENTE_NOME VARCHAR(50), CLIENTE_COD INTEGER, "
            "CLIENTE_CODPEMU INTEGER, CPFCNPJ VARCHAR(20), PLACA VARCHAR(8), IE NUMERIC(18,4), ODOMETRO INTEGER, "
            "VENDEDOR_COD INTEGER, VENDEDOR_CODPEMU INTEGER, OPERADOR_CODPEMU NUMERIC(18,4), "
            "DESCACRES NUMERIC(18,4), TOTAL NUMERIC(18,4), ASSOCIADO_COD INTEGER, DADOS_ADICIONAIS VARCHAR(200), "
            "CHECKSUM INTEGER)");
        q.execute();
        t.confirme();
    }

    static QString insercao() {
        QString valores = QString::fromLatin1(Colunas);
        valores.replace(QStringLiteral(", "), QStringLiteral(", :"));
        return QStringLiteral("INSERT INTO CUPOM_MAIN (%1) VALUES (:%2)").arg(QLatin1String(Colunas), valores);
    }

    // The values of one coupon, as the coupon storage binds them.
    static void preencha(Consulta& q, int chave) {
        q.parametro("INDEXFIELD", chave);
        q.parametro("IDCOPIA", 3);
        q.parametro("CANCELADO", 0);
        q.parametro("SYNC", 0);
        q.parametro("DATA", 753780);
        q.parametro("HORA", 630);
        q.parametro("COD_CAIXA", 12);
        q.parametro("NUMERO_COO", 100000 + chave);
        q.parametro("NUMERO_CCF", 50000 + chave);
        q.parametro("NUMERO_GNF", 0);
        q.parametro("GT_INICIAL", Valor::deBruto(123456789012));
        q.parametro("GT_FINAL", Valor::deBruto(123456799012));
        q.parametro("DATA_MOVIMENTO", 753780);
        q.parametro("NUMERO_REDUCAO", 321);
        q.parametro("NUMERO_SERIE_ECF", QStringLiteral("BE091010100011223344"));
        q.parametro("CLIENTE_NOME", QStringLiteral("TRANSPORTADORA SÃO JOÃO LTDA"));
        q.parametro("CLIENTE_COD", 77);
        q.parametro("CLIENTE_CODPEMU", 1077);
        q.parametro("CPFCNPJ", QStringLiteral("12345678000195"));
        q.parametro("PLACA", QStringLiteral("ABC1D23"));
        q.parametro("IE", Valor::deInteiro(123456789));
        q.parametro("ODOMETRO", 154300);
        q.parametro("VENDEDOR_COD", 5);
        q.parametro("VENDEDOR_CODPEMU", 105);
        q.parametro("OPERADOR_CODPEMU", Valor::deInteiro(9));
        q.parametro("DESCACRES", Valor::deBruto(-15000));
        q.parametro("TOTAL", Valor::deBruto(2503700));
        q.parametro("ASSOCIADO_COD", 0);
        q.parametro("DADOS_ADICIONAIS", QStringLiteral("Pedido 4411; frota 12"));
        q.parametro("CHECKSUM", 987654321);
    }

    static void leia(const Consulta& q, benchmark::State& state) {
        int64_t soma = 0;
        for (const char* c : {"INDEXFIELD", "IDCOPIA", "DATA", "HORA", "COD_CAIXA", "NUMERO_COO", "NUMERO_CCF",
                              "ODOMETRO", "CHECKSUM", "CLIENTE_COD"})
            soma += q.campo(c).inteiro();
        for (const char* c : {"GT_INICIAL", "GT_FINAL", "IE", "DESCACRES", "TOTAL", "OPERADOR_CODPEMU"})
            soma += q.campo(c).valor().bruto();
        for (const char* c : {"NUMERO_SERIE_ECF", "CLIENTE_NOME", "CPFCNPJ", "PLACA", "DADOS_ADICIONAIS"})
            soma += q.campo(c).texto().size();
        if (soma == 0) state.SkipWithError("empty row");
        benchmark::DoNotOptimize(soma);
    }
};

void BM_InsercaoCupomPorTransacao(benchmark::State& state) {
    Banco banco;
    Transacao t(&banco.conexao);
    Consulta q(&banco.conexao, &t);
    q.definaSQL(Banco::insercao());
    for (auto _ : state) {
        Banco::preencha(q, banco.proximo++);
        t.inicie();
        if (!q.execute() || !t.confirme()) state.SkipWithError(q.erro().texto().toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsercaoCupomPorTransacao);

void BM_InsercaoMilCuponsNumaTransacao(benchmark::State& state) {
    Banco banco;
    Transacao t(&banco.conexao);
    Consulta q(&banco.conexao, &t);
    q.definaSQL(Banco::insercao());
    for (auto _ : state) {
        t.inicie();
        for (int i = 0; i < 1000; ++i) {
            Banco::preencha(q, banco.proximo++);
            if (!q.execute()) state.SkipWithError(q.erro().texto().toStdString().c_str());
        }
        t.confirme();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_InsercaoMilCuponsNumaTransacao)->Unit(benchmark::kMillisecond);

// A table of 1000 coupons to read from.
std::unique_ptr<Banco> bancoComMilCupons() {
    auto banco = std::make_unique<Banco>();
    Transacao t(&banco->conexao);
    Consulta q(&banco->conexao, &t);
    q.definaSQL(Banco::insercao());
    for (int i = 0; i < 1000; ++i) {
        Banco::preencha(q, banco->proximo++);
        q.execute();
    }
    t.confirme();
    return banco;
}

void BM_LeituraCupomPorTransacao(benchmark::State& state) {
    auto banco = bancoComMilCupons();
    Transacao t(&banco->conexao);
    Consulta q(&banco->conexao, &t);
    q.definaSQL(QStringLiteral("SELECT %1 FROM CUPOM_MAIN WHERE INDEXFIELD = :CHAVE").arg(QLatin1String(Colunas)));
    int chave = 0;
    for (auto _ : state) {
        q.parametro("CHAVE", chave++ % 1000 + 1);
        t.inicie();
        if (!q.abra() || q.eof()) state.SkipWithError("row not found");
        Banco::leia(q, state);
        t.confirme();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LeituraCupomPorTransacao);

void BM_LeituraMilCuponsNumaTransacao(benchmark::State& state) {
    auto banco = bancoComMilCupons();
    Transacao t(&banco->conexao);
    Consulta q(&banco->conexao, &t);
    q.definaSQL(QStringLiteral("SELECT %1 FROM CUPOM_MAIN ORDER BY INDEXFIELD").arg(QLatin1String(Colunas)));
    for (auto _ : state) {
        t.inicie();
        int linhas = 0;
        for (q.abra(); !q.eof(); q.proximo(), ++linhas) Banco::leia(q, state);
        if (linhas != 1000) state.SkipWithError("rows missing");
        t.confirme();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LeituraMilCuponsNumaTransacao)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace firebird_bench
