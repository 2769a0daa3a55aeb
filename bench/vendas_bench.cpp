// Registering an item on the sales screen of a station with 300 000 products: a barcode typed in
// the code field and the two Enters, up to the grid row, the open-document row in the embedded
// server database and the item sold on the simulated printer in-process (model 11), which
// answers at once. Each run reports its median and 95th percentile.
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/valores.h"
#include "coupon/cupom_sql.h"
#include "coupon/estado_cupom.h"
#include "data/bd.h"
#include "data/schema/bdversion.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/impfiscal.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/caches_cadastros.h"
#include "registry/produtos/indices_produtos.h"
#include "registry/produtos/produtos.h"
#include "sales/config_vendas.h"
#include "sales/tela_vendas.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int32_t Produtos = 300000;
// Items per document: the document takes up to 290.
constexpr int ItensPorCupom = 250;

class OperadorAutomatico final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador&) override { return {mrOk, {}}; }
    int exibaModal(QDialog&, const QString&) override { return mrOk; }
};

void aplicacao() {
    static int argc = 1;
    static char nome[] = "pdv_bench";
    static char* argv[] = {nome, nullptr};
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

// EAN-13-shaped barcodes spread over the makers' prefixes, as a shop holds them.
Valor codigoBarras(int32_t i) {
    const int64_t fabricante = (int64_t(i / 1000) * 2654435761u) % 100000;
    return Valor::deInteiro(7890000000000 + fabricante * 100000 + (i % 1000) * 7);
}

class Estacao {
public:
    Estacao() {
        aplicacao();
        static OperadorAutomatico operador;
        instaleOperador(&operador);
        EstadoMain& e = frmMain();
        e.definaPastas(dir_.path());
        QDir().mkpath(e.PastaDados);
        QDir().mkpath(e.PastaPDV);
        QDir().mkpath(e.PastaLog);
        QFile ini(caminho(dir_.path(), "CONFIG.INI"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n");
        ini.close();
        e.NumeroPDV = 1;
        e.ModeloECF = 11;
        e.PortaECF = 1;
        e.PortaECFAberta = false;
        DescarteBemaFI32Simulada();
        ECFSimulado(PastaECFSimulado()).programaAliquota(Valor::deInteiro(18), false);
        instalePausaECF([](int) {});
        instalePausaSQLCupom([](int) {});
        crieProdutos();
        CarregueCachesCadastros();
        e.BancoServer = ConfigBancoDados();
        e.BancoServer.Path = dir_.path() + "/SERVIDOR/";
        QDir().mkpath(e.BancoServer.Path);
        Conexao c;
        c.BancoDados = e.BancoServer.Path + "PEMUPDV_SERVER.FDB";
        c.crieBanco();
        BD().FB_IniciarBancoSERVER();
        for (const Passo& p : TBDVersion::Passos()) {
            bool cupom = p.rotina == QLatin1String("AtualizeTabelaVigenciaAliquotaFCP");
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def && i.tabela->def->nome.startsWith(QLatin1String("CUPOM_"))) cupom = true;
            if (cupom && p.banco == BancoEsquema::Servidor) TBDVersion::RodePasso(p);
        }
        estadoCupom() = EstadoCupom();
    }
    ~Estacao() {
        ImpFiscal_FechaPorta();
        DescarteBemaFI32Simulada();
        instalePausaECF(nullptr);
        instalePausaSQLCupom(nullptr);
        TBD::libere();
        frmMain().ModeloECF = 0;
        frmMain().PortaECF = 0;
        instaleOperador(nullptr);
    }

private:
    void crieProdutos() {
        QFile f(frmMain().PastaDados + ArquivoProdutos);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QByteArray bloco;
        for (int32_t i = 1; i <= Produtos; ++i) {
            RegProduto p;
            p.grave<"INDEXFIELD">(i);
            p.grave<"CODIGOPEMU">(100000 + i);
            p.grave<"CODIGOBARRA">(codigoBarras(i));
            p.grave<"DESCRICAO">(QStringLiteral("PRODUTO %1 %2").arg(char('A' + i % 26)).arg(i));
            p.grave<"FIGURACAO">(QStringLiteral("PRODUTO %1").arg(i));
            p.grave<"VENDA">(Valor::deInteiro(i % 100 + 1));
            p.grave<"VENDAFINAL">(Valor::deInteiro(i % 100 + 1));
            p.grave<"ESTOQUEATUAL">(Valor::deInteiro(1000));
            p.grave<"ALIQUOTAICMS">(Valor::deInteiro(18));
            bloco += p.bytes();
            if (bloco.size() > (1 << 22)) {
                f.write(bloco);
                bloco.clear();
            }
        }
        f.write(bloco);
        f.close();
        RecrieIndicesProdutosComProgresso();
    }
    QTemporaryDir dir_;
};

double percentil(std::vector<double> amostras, double p) {
    if (amostras.empty()) return 0;
    std::sort(amostras.begin(), amostras.end());
    return amostras[size_t(p * double(amostras.size() - 1))];
}

void BM_RegistroItemPorCodigoBarras(benchmark::State& state) {
    Estacao estacao;
    TelaVendas tela;
    tela.FormCreate();
    if (tela.FormShow() != ResultadoAbertura::Pronta) {
        state.SkipWithError("the screen did not start");
        return;
    }
    std::mt19937 gerador(42);
    std::uniform_int_distribution<int32_t> qual(1, Produtos);
    std::vector<double> ms;
    QString r;
    int itens = 0;
    for (auto _ : state) {
        if (itens++ % ItensPorCupom == 0 && itens > 1) {
            state.PauseTiming();
            ImpFiscal_CancelaCupom(1, false, r);
            tela.PrepareNovaVenda();
            state.ResumeTiming();
        }
        const QString codigo = QString::number(codigoBarras(qual(gerador)).parteInteira());
        QElapsedTimer t;
        t.start();
        tela.digite(codigo);
        tela.Enter();
        tela.Enter();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (tela.lista().ReturnLinhaUltimoItem() == 0) state.SkipWithError("item not registered");
    }
    state.counters["p50_ms"] = percentil(ms, 0.50);
    state.counters["p95_ms"] = percentil(ms, 0.95);
}
BENCHMARK(BM_RegistroItemPorCodigoBarras)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace
