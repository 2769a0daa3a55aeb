// The ClubPetro points step of a sale's closing, against the simulated programme service: the
// closing of a two-item coupon with the step (the operator's typing left out: the dialog's
// registration runs as soon as it is shown) beside its floor, the same closing with ClubPetro off,
// taken in turns in the same run. The step waits 500 ms before each item it hands over, so a
// two-item sale adds about one second. Then the service silent: the step is bounded by the
// library call's limit.
#include "apoio_bench.h"
#include "pisos_bench.h"
#include "support/etapas_gravacao_teste.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/valores.h"
#include "coupon/buffer_documento.h"
#include "coupon/estado_cupom.h"
#include "coupon/opn.h"
#include "coupon/tela_vendas_cupom.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/schema/bdversion.h"
#include "partners/clubpetro/biblioteca_clubpetro.h"
#include "partners/clubpetro/clubpetro.h"
#include "partners/clubpetro/frmclubpetro_main.h"
#include "printers/estado_impressora_fiscal.h"
#include "venda/fechamento_venda.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace fidelidade_bench {

namespace {

class Tela final : public TelaVendasCupom {
public:
    int32_t caixa() const override { return 7; }
    QString CupomNumero() const override { return QString::number(coo); }
    Valor SubTotal() const override { return Valor::deInteiro(24); }
    int32_t coo = 1;
};

// Registers at once in the ClubPetro dialog; a failed registration leaves it (Esc).
class OperadorClubPetro final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador&) override { return {mrOk, {}}; }
    int exibaModal(QDialog& d, const QString& nome) override {
        if (nome != QLatin1String(TfrmClubPetro_Main::Nome)) return mrOk;
        TelaClubPetro& t = static_cast<TfrmClubPetro_Main&>(d).logica();
        t.vendedorCodigo = QStringLiteral("007");
        t.vendedorNome = QStringLiteral("VENDEDOR");
        t.vendedorPemu = 70;
        t.vendedorCPF = QStringLiteral("111.444.777-35");
        t.identificacao = QStringLiteral("52998224725");
        t.registre();
        return t.resultado() > 0 ? mrOk : mrCancel;
    }
};

struct Estacao {
    QTemporaryDir dir;
    OperadorClubPetro operador;
    Estacao() {
        AplicacaoBench();
        EstadoMain& m = frmMain();
        m.definaPastas(dir.path());
        for (const QString& p : {m.PastaPDV, m.PastaLog, m.PastaDados}) QDir().mkpath(p);
        m.NumeroPDV = 3;
        m.NumeroSerieECF = QStringLiteral("BE091010100011223344");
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
                if (i.tabela && i.tabela->def &&
                    (i.tabela->def->nome.startsWith(QLatin1String("CUPOM_")) || i.tabela->def->nome.startsWith(QLatin1String("CLUBPETRO_"))))
                    precisa = true;
            if (precisa && p.banco == BancoEsquema::Servidor) TBDVersion::RodePasso(p);
        }
        const QString servico = caminho(m.PastaPDV, QStringLiteral("CLUBPETRO/SIMULADOR/"));
        QDir().mkpath(servico);
        QFile f(servico + "CLIENTES.TXT");
        if (f.open(QIODevice::WriteOnly)) f.write("123456|52998224725|CLIENTE BENCH\n");
        instaleOperador(&operador);
        instaleBibliotecaClubPetro(nullptr);
        opcoesClubPetro() = LeiaOpcoesClubPetro({"OP95_Integracao_ClubPetro_Ativada=T", "OP95_Integracao_ClubPetro_Codigo=4321",
                                                 "OP95_Integracao_ClubPetro_Loja=LOJA BENCH"});
    }
    ~Estacao() {
        opcoesClubPetro() = OpcoesClubPetro();
        instaleBibliotecaClubPetro(nullptr);
        instaleOperador(nullptr);
        TBD::libere();
    }
    void silencio(bool ligado) {
        QFile f(caminho(frmMain().PastaPDV, QStringLiteral("CLUBPETRO/SIMULADOR/FALHAS.INI")));
        if (ligado && f.open(QIODevice::WriteOnly)) f.write("[General]\nVenda=silencio\n");
        if (!ligado) f.remove();
    }
};

RegCupom cabecalho(int32_t coo) {
    RegCupom c;
    c.grave<"DATA">(QStringLiteral("15/03/2024"));
    c.grave<"HORA">(QStringLiteral("10:30"));
    c.grave<"COD_CAIXA">(7);
    c.grave<"NUMERO_COO">(coo);
    c.grave<"NUMERO_CCF">(coo);
    c.grave<"FORMAPG_COD">(1, 0);
    c.grave<"VALOR">(Valor::deInteiro(24), 0);
    for (int k = 1; k < 4; ++k) c.grave<"FORMAPG_COD">(-1, k);
    c.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(QStringLiteral("15/03/2024"))));
    c.grave<"NUMERO_REDUCAO">(QStringLiteral("321"));
    c.grave<"IDCOPIA">(3);
    c.grave<"NUMERO_SERIE_ECF">(frmMain().NumeroSerieECF);
    return c;
}

RegCupomProduto item(uint16_t n) {
    RegCupomProduto r;
    r.grave<"NUMERO_ITEM">(n);
    r.grave<"BICO_COD">(-1);
    r.grave<"TIPOITEM">(0);
    r.grave<"PRODUTO_COD">(100 + n);
    r.grave<"QUANTIDADE">(Valor::deInteiro(2));
    r.grave<"PRODUTO_DESC">(QStringLiteral("ITEM %1").arg(n));
    r.grave<"PRECO_VENDA">(Valor::deInteiro(6));
    r.grave<"TOTAL">(Valor::deInteiro(12));
    return r;
}

// One closing of a new two-item coupon, in milliseconds.
double feche(Tela& tela, DocumentoEmMemoria& buffer, const EtapasFechamento& etapas, benchmark::State& state) {
    ++tela.coo;
    RegCupom c = cabecalho(tela.coo);
    if (!OPN_RewriteCupom(buffer, c)) state.SkipWithError("open");
    for (uint16_t n = 1; n <= 2; ++n) OPN_WriteCupomProdutos(buffer, item(n));
    QElapsedTimer t;
    t.start();
    if (!FecheCupom(&tela, buffer, etapas)) state.SkipWithError("closing");
    return double(t.nsecsElapsed()) / 1e6;
}

// The closing with the step beside the closing without it, in turns; the medians, their ratio and
// the step's own time (their difference, "acrescimo_ms", at its worst too).
void BM_FechamentoComClubPetro(benchmark::State& state) {
    Estacao estacao;
    estadoCupom() = EstadoCupom();
    estadoImpressoraFiscal() = EstadoImpressoraFiscal();
    Tela tela;
    DocumentoEmMemoria buffer;
    EtapasFechamento etapas;
    EtapasGravacaoTeste semCaixa;  // a till without a register, as the floors count
    etapas.gravacao = &semCaixa;
    etapas.pagamento = [] { return 1; };
    std::vector<double> com, sem, acrescimo;
    for (auto _ : state) {
        opcoesClubPetro().ClubPetroAtivo = false;
        sem.push_back(feche(tela, buffer, etapas, state));
        opcoesClubPetro().ClubPetroAtivo = true;
        com.push_back(feche(tela, buffer, etapas, state));
        acrescimo.push_back(com.back() - sem.back());
    }
    RelateRazao(state, PercentilMs(com, 0.5), PercentilMs(sem, 0.5));
    state.counters["acrescimo_ms"] = PercentilMs(acrescimo, 0.5);
    state.counters["acrescimo_max_ms"] = PercentilMs(acrescimo, 1.0);
    state.counters["limite_registro_ms"] = limiteChamadaClubPetro() + 2 * 500;
}
BENCHMARK(BM_FechamentoComClubPetro)->Unit(benchmark::kMillisecond)->Iterations(10);

// The service silent on the first item: the closing waits no longer than the registration's limit
// (the call's limit and the 500 ms before each of the two items) past its floor.
void BM_FechamentoClubPetroSilencioso(benchmark::State& state) {
    Estacao estacao;
    estadoCupom() = EstadoCupom();
    estadoImpressoraFiscal() = EstadoImpressoraFiscal();
    Tela tela;
    DocumentoEmMemoria buffer;
    EtapasFechamento etapas;
    EtapasGravacaoTeste semCaixa;  // a till without a register, as the floors count
    etapas.gravacao = &semCaixa;
    etapas.pagamento = [] { return 1; };
    std::vector<double> com, sem, acrescimo;
    for (auto _ : state) {
        opcoesClubPetro().ClubPetroAtivo = false;
        sem.push_back(feche(tela, buffer, etapas, state));
        opcoesClubPetro().ClubPetroAtivo = true;
        estacao.silencio(true);
        com.push_back(feche(tela, buffer, etapas, state));
        estacao.silencio(false);
        acrescimo.push_back(com.back() - sem.back());
    }
    RelateRazao(state, PercentilMs(com, 0.5), PercentilMs(sem, 0.5));
    state.counters["acrescimo_max_ms"] = PercentilMs(acrescimo, 1.0);
    state.counters["limite_registro_ms"] = limiteChamadaClubPetro() + 2 * 500;
}
BENCHMARK(BM_FechamentoClubPetroSilencioso)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

}  // namespace fidelidade_bench
