// One production cycle of a busy restaurant: the kitchen requisitions of 30 open tables, three
// new items each, each table's ticket printed (on a printer that takes it at once) and its items
// marked sent, beside its floor: the same 30 commits of one row each on the same engine.
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "common/estado.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"
#include "data/schema/esquema.h"
#include "data/transacao.h"
#include "food/producao/requisicoes_contas.h"
#include "printers/impnf.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <vector>

namespace producao_bench {

namespace {

constexpr int Mesas = 30;

class ImpressoraImediata final : public UnidadeImpressoraNF {
public:
    uint16_t ImprimaLinhas(const QStringList&, int) override { return 0; }
};

bool rode(const QString& sql) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(sql);
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}

struct Estacao {
    QTemporaryDir dir;
    OperadorAutomatico operador;
    ImpressoraImediata impressora;
    bool pronta = false;
    Estacao() {
        AplicacaoBench();
        EstadoMain& m = frmMain();
        m.definaPastas(dir.path());
        for (const QString& p : {m.PastaPDV, m.PastaLog, m.PastaDados}) QDir().mkpath(p);
        m.NumeroPDV = 3;
        m.NomeMaquina = QStringLiteral("COZINHA");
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
                if (i.tabela && i.tabela->def && i.tabela->def->nome.startsWith(QLatin1String("DOCAUX_"))) precisa = true;
            if (precisa && p.banco == BancoEsquema::Servidor) TBDVersion::RodePasso(p);
        }
        instaleOperador(&operador);
        for (int marca = 0; marca <= 8; ++marca) instaleUnidadeImpressoraNF(marca, &impressora);
        pronta = true;
        for (int mesa = 1; mesa <= Mesas && pronta; ++mesa) {
            pronta = rode(QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, IDENTIFICACAO, STATUS, DAV_DESTINO, CHECKSUM, "
                                         "DATAHORA_ABERTURA) values (%1, '0', '%1', 0, 0, 0, 1)")
                             .arg(mesa));
            for (int item = 1; item <= 3 && pronta; ++item)
                pronta = rode(QStringLiteral("insert into DOCAUX_ITENS (INDEXFIELD, TIPO, NUMERO_ITEM, STATUS_ITEM, CODIGO_BARRAS, "
                                             "DESCRICAO_ITEM, PRECO_UNITARIO, QUANTIDADE, VALOR_ITEM, CODIGO_ABASTECIMENTO, "
                                             "ENCERRANTE_FINAL, CHECKSUM, ID_PEDIDO_PRODUTO, VENDEDOR) values (%1, '0', %2, '0', %3, "
                                             "'PRATO %2', 10, 1, 10, 0, 0, 0, %4, 7)")
                                  .arg(mesa)
                                  .arg(item)
                                  .arg(100 + item)
                                  .arg(mesa * 10 + item));
        }
    }
    ~Estacao() {
        for (int marca = 0; marca <= 8; ++marca) instaleUnidadeImpressoraNF(marca, nullptr);
        instaleOperador(nullptr);
        TBD::libere();
    }
};

void BM_Producao_CicloRequisicoes30Mesas(benchmark::State& state) {
    Estacao e;
    if (!e.pronta) {
        state.SkipWithError("station not made");
        return;
    }
    SpoolerProducao spooler;
    spooler.CarregueProdutosProducao({QStringLiteral("þ101þþEPSON:127.0.0.1þ"), QStringLiteral("þ102þþEPSON:127.0.0.1þ"),
                                      QStringLiteral("þ103þþEPSON:127.0.0.1þ")});
    PisoFirebird piso(frmMain().BancoServer.Path);
    std::vector<double> ms, pisoMs;
    for (auto _ : state) {
        state.PauseTiming();
        rode(QStringLiteral("update DOCAUX_ITENS set FOOD_DATAHORA_IMPCOZ = 0"));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        spooler.MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
        ms.push_back(t.nsecsElapsed() / 1e6);
        state.PauseTiming();
        if (!spooler.Imprimiu) state.SkipWithError("nothing printed");
        double p = 0;
        for (int i = 0; i < Mesas; ++i) p += piso.linhasComCommit(1);
        pisoMs.push_back(p);
        state.ResumeTiming();
    }
    RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(pisoMs, 0.5));
}
BENCHMARK(BM_Producao_CicloRequisicoes30Mesas)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

}  // namespace producao_bench
