// The sales-mix board's refresh over a busy month (31 days of 600 fuel coupons, two items each,
// 20 attendants) on the server database: the whole refresh (two grouped queries, the seller lines,
// the ranking) must stay under a second. Beside it, its floor: the bare read of the same item rows
// joined with their coupons, walked row by row without summing.
#include "apoio_bench.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/records/registros_ordenados.h"
#include "data/schema/bdversion.h"
#include "data/transacao.h"
#include "registry/employees/funcionarios.h"
#include "reports/mix_vendas.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace mix_vendas_bench {

namespace {

constexpr int Dias = 31, CuponsPorDia = 600, Frentistas = 20;

struct Estacao {
    QTemporaryDir dir;
    RelogioFixo relogio{QDateTime(QDate(2026, 3, 31), QTime(18, 0))};
    bool pronta = false;
    Estacao() {
        AplicacaoBench();
        instaleRelogio(&relogio);
        EstadoMain& m = frmMain();
        m.definaPastas(dir.path());
        for (const QString& p : {m.PastaPDV, m.PastaLog, m.PastaDados}) QDir().mkpath(p);
        m.BancoServer = ConfigBancoDados();
        m.BancoServer.Path = dir.path() + "/SERVIDOR/";
        QDir().mkpath(m.BancoServer.Path);
        Conexao c;
        c.BancoDados = m.BancoServer.Path + "PEMUPDV_SERVER.FDB";
        c.crieBanco();
        BD().FB_IniciarBancoSERVER();
        for (const Passo& p : TBDVersion::Passos()) {
            bool precisa = false;
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def && i.tabela->def->nome.startsWith(QLatin1String("CUPOM_"))) precisa = true;
            if (precisa && p.banco == BancoEsquema::Servidor) TBDVersion::RodePasso(p);
        }
        for (int f = 1; f <= Frentistas; ++f) {
            RegFuncionario r;
            r.grave<"INDEXFIELD">(f);
            r.grave<"CODIGO">(f);
            r.grave<"CODIGOPEMU">(100 + f);
            r.grave<"NOME">(QStringLiteral("FRENTISTA %1").arg(f));
            GraveRegistroOrdenado(ArquivoFuncionarios(), r, true);
        }
        pronta = graveMes();
    }
    ~Estacao() {
        TBD::libere();
        instaleRelogio(nullptr);
    }
    static bool graveMes() {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        if (!t->inicie()) return false;
        ConsultaPtr qi;
        BD().FB_CriarQueryServerNaTransacao(qi, *t);
        q->definaSQL(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, DATA, HORA, NUMERO_COO, TOTAL, CANCELADO, CLIENTE_COD, "
                                    "CLIENTE_CODPEMU) values (:K, :D, :H, :K, 100, 'F', 0, 0)"));
        qi->definaSQL(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, CANCELADO, VENDEDOR_CODPEMU, "
                                     "PRODUTO_CODPEMU, TIPOITEM, QUANTIDADE, TOTAL) values (:K, :N, 'F', :V, :P, '1', 8.333, 50)"));
        const int32_t primeiro = DataToDiaSerial(QStringLiteral("01/03/2026"));
        int32_t chave = 0;
        for (int d = 0; d < Dias; ++d)
            for (int c = 0; c < CuponsPorDia; ++c) {
                ++chave;
                q->parametro("K", ValorSQL(chave));
                q->parametro("D", ValorSQL(primeiro + d));
                q->parametro("H", ValorSQL(6 * 60 + c));
                if (!q->execute()) return false;
                for (int n = 1; n <= 2; ++n) {
                    qi->parametro("K", ValorSQL(chave));
                    qi->parametro("N", ValorSQL(n));
                    qi->parametro("V", ValorSQL(101 + (chave + n) % Frentistas));
                    qi->parametro("P", ValorSQL(1 + (chave * 2 + n) % 4));
                    if (!qi->execute()) return false;
                }
            }
        return t->confirme();
    }
};

Estacao& estacao() {
    static Estacao e;
    return e;
}

OpcoesMix opcoes() {
    OpcoesMix o;
    o.IndicesBase = QStringLiteral("\u00FE1\u00FE\u00FE3\u00FE\u00FE4\u00FE");
    o.IndicesDestacado = QStringLiteral("\u00FE2\u00FE");
    return o;
}

}  // namespace

void BM_AtualizacaoMixMes(benchmark::State& state) {
    if (!estacao().pronta) {
        state.SkipWithError("the month of sales could not be written");
        return;
    }
    MixVendas mix(opcoes());
    for (auto _ : state) {
        mix.Atualize(600);
        benchmark::DoNotOptimize(mix.quantidadeRestante());
    }
    state.counters["vendedores"] = mix.quantidadeRestante();
    state.counters["limite_ms"] = 1000;
}
BENCHMARK(BM_AtualizacaoMixMes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: the same rows read bare.
void BM_PisoLeituraMixMes(benchmark::State& state) {
    if (!estacao().pronta) {
        state.SkipWithError("the month of sales could not be written");
        return;
    }
    int linhas = 0;
    for (auto _ : state) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select CUPOM_ITENS.VENDEDOR_CODPEMU, CUPOM_ITENS.TOTAL, CUPOM_ITENS.QUANTIDADE from CUPOM_MAIN "
                                    "join CUPOM_ITENS on CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN = CUPOM_MAIN.INDEXFIELD "
                                    "where CUPOM_MAIN.DATA >= :DI and CUPOM_MAIN.DATA <= :DF"));
        q->parametro("DI", ValorSQL(DataToDiaSerial(QStringLiteral("01/03/2026"))));
        q->parametro("DF", ValorSQL(DataToDiaSerial(QStringLiteral("31/03/2026"))));
        linhas = 0;
        if (q->abra())
            for (; !q->eof(); q->proximo()) {
                benchmark::DoNotOptimize(q->campo(QStringLiteral("TOTAL")).valor());
                ++linhas;
            }
    }
    state.counters["linhas"] = linhas;
}
BENCHMARK(BM_PisoLeituraMixMes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace mix_vendas_bench
