// The closing of a shift of 2 000 coupons (10 000 items) with typed totalizers, from the gate of
// the open registers list to the shift row closed: the shift loaded (its entries from the table,
// the coupons' items from CUPOM_PRODUTOS.DAT), the checks, the change cheques rebuilt, the
// totalizers stored and the row closed. No printer, no automation: device time is left out.
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "closing/exportacao/exportacao_caixa.h"
#include "cash/inicio_caixa.h"
#include "cash/lancamentos.h"
#include "closing/fechamento_caixa.h"
#include "cash/fechamento/registros_fechamento.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "closing/servicos_fechamento.h"
#include "closing/relatorio/relatorio_caixa.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "data/schema/bdversion.h"
#include "registry/employees/funcionarios.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

#include <unistd.h>

namespace fechamento_bench {

namespace {

constexpr int32_t TurnoBench = 2000001;
constexpr int CuponsBench = 2000, ItensPorCupom = 5, BicosBench = 8;

class OperadorSim final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador&) override { return {mrYes, {}}; }
    int exibaModal(QDialog&, const QString&) override { return mrOk; }
};

bool prepareEstacaoFechamento(const QString& pasta) {
    EstadoMain& m = frmMain();
    m.definaPastas(pasta);
    for (const QString& p : {m.PastaPDV, m.PastaDados, m.PastaLog, m.PastaTemp}) QDir().mkpath(p);
    m.NomeMaquina = QStringLiteral("PDV01");
    m.BancoLocal = ConfigBancoDados();
    m.BancoLocal.Maquina = QStringLiteral("LOCALHOST");
    m.BancoServer = ConfigBancoDados();
    m.BancoServer.Path = pasta + "/SERVIDOR/";
    QDir().mkpath(m.BancoServer.Path);
    QDir().mkpath(pasta + "/DATA/BD");
    for (const QString& banco : {QString(pasta + "/DATA/BD/PEMUPDV.FDB"), m.BancoServer.Path + "PEMUPDV_SERVER.FDB"}) {
        Conexao c;
        c.BancoDados = banco;
        if (!c.crieBanco()) return false;
    }
    if (!BD().FB_IniciarBancoLocal() || !BD().FB_IniciarBancoSERVER() || !TBDVersion::AtualizarEstruturaBD())
        return false;
    RegCaixa caixa;
    caixa.grave<"INDEXFIELD">(1);
    caixa.grave<"DESCRICAO">(QStringLiteral("PISTA"));
    GraveRegCaixa(caixa);
    QString bicos;
    for (int b = 1; b <= BicosBench; ++b) {
        RegBico r;
        r.grave<"INDEXFIELD">(b);
        r.grave<"CodigoVenda">(b);
        r.grave<"CodigoPemu">(30 + b);
        r.grave<"CodProduto">(10);
        r.grave<"EncerranteInicial">(Valor::deInteiro(1000));
        r.grave<"EncerranteAtual">(Valor::deInteiro(6000));
        r.grave<"EncerranteMaximo">(Valor::deInteiro(999999));
        r.grave<"Hexa">(QStringLiteral("ND"));
        GraveRegistroOrdenado(caminho(m.PastaDados, "BICOS.DAT"), r, true);
        bicos += QStringLiteral("[%1]").arg(b);
    }
    RegProduto p;
    p.grave<"INDEXFIELD">(10);
    p.grave<"TIPO">(uint16_t(1));
    p.grave<"VENDAFINAL">(Valor::deInteiro(6));
    GraveRegistroOrdenado(caminho(m.PastaDados, "PRODUTOS.DAT"), p, true);
    RegCaixaTotal t;
    t.grave<"INDEXFIELD">(TurnoBench);
    t.grave<"DATA_ABERTURA">(QStringLiteral("15/12/2026"));
    t.grave<"HORA_ABERTURA">(QStringLiteral("06:00"));
    t.grave<"CAIXA">(1);
    t.grave<"RESPONSAVEL">(1);
    DefinaBicosDoTurno(t, bicos);
    if (!InsiraCaixaTotal(t)) return false;
    // The items written whole in key order, as the sorted writer leaves them.
    QFile itens(caminho(m.PastaPDV, "CUPOM_PRODUTOS.DAT"));
    if (!itens.open(QIODevice::WriteOnly)) return false;
    ConsultaPtr q;
    TransacaoPtr tr;
    BD().FB_CriarQueryServer(q, tr);
    BD().FB_StartTransaction(*tr);
    for (int c = 1; c <= CuponsBench; ++c) {
        for (int i = 1; i <= ItensPorCupom; ++i) {
            RegCupomProduto item;
            item.grave<"INDEXFIELD_CUPOM_MAIN">(c);
            item.grave<"NUMERO_ITEM">(uint16_t(i));
            item.grave<"TIPOITEM">(uint16_t(i == 1 ? 1 : 0));
            item.grave<"QUANTIDADE">(Valor::deInteiro(1));
            item.grave<"TOTAL">(Valor::deInteiro(6));
            itens.write(item.dados(), RegCupomProduto::Tamanho);
        }
        q->definaSQL(QStringLiteral("insert into CAIXAS_LANCAMENTOS (CODIGO_CAIXA, TIPO, CODIGO_TIPO, VALOR, DC, "
                                    "FORMAPG_1, VALOR_1) values (:T, 0, :C, 30, 0, 1, 30)"));
        q->parametro(QStringLiteral("T"), TurnoBench);
        q->parametro(QStringLiteral("C"), c);
        if (!q->execute()) return false;
    }
    itens.close();
    return BD().FB_COMMIT(*tr);
}

void BM_FechamentoTurnoDoisMilCupons(benchmark::State& state) {
    AplicacaoBench();
    QTemporaryDir dir;
    OperadorSim operador;
    instaleOperador(&operador);
    if (!prepareEstacaoFechamento(dir.path())) {
        state.SkipWithError("station not prepared");
        instaleOperador(nullptr);
        return;
    }
    configFechamento() = ConfigFechamento();
    servicosFechamento() = ServicosFechamento();
    const EstadoMain& m = frmMain();
    const QString bicos = caminho(m.PastaDados, "BICOS.DAT");
    QFile::copy(bicos, bicos + ".ORIGINAL");
    PisoFirebird piso(m.BancoServer.Path);
    std::vector<double> ms, pisoMs;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(TurnoBench);
        bool fechado = false;
        if (f) {
            for (int b = 0; b < f->Bicos.size(); ++b) f->RegistreEncerrante(b, Valor::deInteiro(6000 + b));
            fechado = f->btnOkClick() == FechamentoCaixa::Fim::Fechado;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        state.PauseTiming();
        if (!fechado) {
            state.SkipWithError("the shift was not closed");
            break;
        }
        f.reset();
        pisoMs.push_back(piso.linhasComCommit(3));
        ConsultaCaixa q;
        q.crie();
        q.prepare(QStringLiteral("update CAIXAS_TOTAL set DATA_FECHAMENTO=0 where INDEXFIELD=:T"), {{"T", TurnoBench}});
        q.executeProtegido();
        QFile::remove(bicos);
        QFile::copy(bicos + ".ORIGINAL", bicos);
        QFile::remove(ArquivoEncerrantesCaixa());
        state.ResumeTiming();
    }
    if (!ms.empty()) RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(pisoMs, 0.5));
    TBD::libere();
    instaleOperador(nullptr);
}
BENCHMARK(BM_FechamentoTurnoDoisMilCupons)->Unit(benchmark::kMillisecond)->Iterations(5);

// The cash report of the same shift, every section on, to its text; the floor is reading the
// coupon files whole once.
void BM_RelatorioCaixaDoisMilCupons(benchmark::State& state) {
    AplicacaoBench();
    QTemporaryDir dir;
    OperadorSim operador;
    instaleOperador(&operador);
    if (!prepareEstacaoFechamento(dir.path())) {
        state.SkipWithError("station not prepared");
        instaleOperador(nullptr);
        return;
    }
    const EstadoMain& m = frmMain();
    QFile cabecalhos(caminho(m.PastaPDV, "CUPOM.DAT"));
    if (!cabecalhos.open(QIODevice::WriteOnly)) return state.SkipWithError("no coupon file");
    for (int c = 1; c <= CuponsBench; ++c) {
        RegCupom cupom;
        cupom.grave<"INDEXFIELD">(c);
        cupom.grave<"COD_CAIXA">(TurnoBench);
        cupom.grave<"TOTAL">(Valor::deInteiro(30));
        cabecalhos.write(cupom.dados(), RegCupom::Tamanho);
    }
    cabecalhos.close();
    std::vector<double> ms, pisoMs;
    int linhasRelatorio = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        RelatorioCaixa relatorio(TurnoBench, 48);
        QStringList linhas;
        relatorio.Gere(linhas, QString(30, u'1'));
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        linhasRelatorio = int(linhas.size());
        state.PauseTiming();
        const auto piso = std::chrono::steady_clock::now();
        for (const char* nome : {"CUPOM.DAT", "CUPOM_PRODUTOS.DAT"}) {
            QFile f(caminho(m.PastaPDV, QString::fromLatin1(nome)));
            if (f.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(f.readAll());
        }
        pisoMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - piso).count());
        state.ResumeTiming();
    }
    if (linhasRelatorio < 20) state.SkipWithError("the report came out short");
    else if (!ms.empty()) RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(pisoMs, 0.5));
    TBD::libere();
    instaleOperador(nullptr);
}
BENCHMARK(BM_RelatorioCaixaDoisMilCupons)->Unit(benchmark::kMillisecond)->Iterations(5);

// The export of a closed shift of 2 000 coupons kept in the record files (its documents found
// through the shift's entries and the day index, each with its items), beside its floor: a bare
// read of the same coupon files and a write and sync of as many bytes as the export wrote.
void BM_ExportacaoCaixaDoisMilCupons(benchmark::State& state) {
    AplicacaoBench();
    QTemporaryDir dir;
    OperadorSim operador;
    instaleOperador(&operador);
    if (!prepareEstacaoFechamento(dir.path())) {
        state.SkipWithError("station not prepared");
        instaleOperador(nullptr);
        return;
    }
    InicieCaixa();
    EstadoMain& m = frmMain();
    constexpr int32_t TurnoArquivos = 1500;  // below the database era: documents from the record files
    RegFuncionario f;
    f.grave<"INDEXFIELD">(1);
    f.grave<"CODIGOPEMU">(7);
    f.grave<"NOME">(QStringLiteral("JOAO"));
    GraveRegistroOrdenado(caminho(m.PastaDados, "FUNCIONARIOS.DAT"), f, true);
    RegCaixaTotal t;
    t.grave<"INDEXFIELD">(TurnoArquivos);
    t.grave<"DATA_ABERTURA">(QStringLiteral("15/12/2026"));
    t.grave<"HORA_ABERTURA">(QStringLiteral("06:00"));
    t.grave<"DATA_FECHAMENTO">(QStringLiteral("15/12/2026"));
    t.grave<"HORA_FECHAMENTO">(QStringLiteral("22:00"));
    t.grave<"CAIXA">(1);
    t.grave<"RESPONSAVEL">(1);
    if (!InsiraCaixaTotal(t)) return state.SkipWithError("no shift");
    // Headers, day index and entries written whole in key order, as the sorted writers leave them;
    // the items are the station's (keys 1 to 2 000, five each).
    QFile cabecalhos(caminho(m.PastaPDV, "CUPOM.DAT")), indice(caminho(m.PastaPDV, "CUPOM.IDX")),
        lancamentos(caminho(m.PastaPDV, "CAIXAS_LANCAMENTOS.DAT"));
    if (!cabecalhos.open(QIODevice::WriteOnly) || !indice.open(QIODevice::WriteOnly) ||
        !lancamentos.open(QIODevice::WriteOnly))
        return state.SkipWithError("no coupon files");
    const int32_t dia = DataToDiaSerial(QStringLiteral("15/12/2026"));
    for (int c = 1; c <= CuponsBench; ++c) {
        RegCupom cupom;
        cupom.grave<"INDEXFIELD">(c);
        cupom.grave<"COD_CAIXA">(TurnoArquivos);
        cupom.grave<"NUMERO_COO">(c);
        cupom.grave<"DATA">(QStringLiteral("15/12/2026"));
        cupom.grave<"HORA">(QStringLiteral("10:00"));
        cupom.grave<"TOTAL">(Valor::deInteiro(30));
        cupom.grave<"FORMAPG_COD">(1, 0);
        cupom.grave<"VALOR">(Valor::deInteiro(30), 0);
        cupom.grave<"DATA_DEPOSITO">(QStringLiteral("15/12/2026"), 0);
        cabecalhos.write(cupom.dados(), RegCupom::Tamanho);
        RegCupomIDX e;
        e.grave<"DIA">(dia);
        e.grave<"INDEXFIELD">(c);
        indice.write(e.dados(), RegCupomIDX::Tamanho);
        RegLancamentoCaixa l;
        l.grave<"CODIGO_CAIXA">(TurnoArquivos);
        l.grave<"CODIGO_TIPO">(c);
        l.grave<"VALOR">(Valor::deInteiro(30));
        lancamentos.write(l.dados(), RegLancamentoCaixa::Tamanho);
    }
    cabecalhos.close();
    indice.close();
    lancamentos.close();
    const QString arquivo = caminho(m.PastaShare, NomeArquivoExportacao(QStringLiteral("15/12/2026"), 0));
    std::vector<double> ms, pisoMs;
    bool exportado = true;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        exportado &= ExporteCaixaRetaguarda(TurnoArquivos);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        state.PauseTiming();
        QFile saida(arquivo);
        const QByteArray escrito = saida.open(QIODevice::ReadOnly) ? saida.readAll() : QByteArray();
        saida.close();
        exportado &= escrito.count("\r\n") > CuponsBench * (ItensPorCupom + 1);
        const auto piso = std::chrono::steady_clock::now();
        for (const char* nome : {"CUPOM.DAT", "CUPOM.IDX", "CUPOM_PRODUTOS.DAT", "CAIXAS_LANCAMENTOS.DAT"}) {
            QFile f(caminho(m.PastaPDV, QString::fromLatin1(nome)));
            if (f.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(f.readAll());
        }
        QFile copia(caminho(m.PastaTemp, "PISO.TXT"));
        if (copia.open(QIODevice::WriteOnly)) {
            copia.write(escrito);
            copia.flush();
            ::fsync(copia.handle());
        }
        pisoMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - piso).count());
        state.ResumeTiming();
    }
    if (!exportado) state.SkipWithError("the export came out short");
    else if (!ms.empty()) RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(pisoMs, 0.5));
    TBD::libere();
    instaleOperador(nullptr);
}
BENCHMARK(BM_ExportacaoCaixaDoisMilCupons)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

}  // namespace fechamento_bench
