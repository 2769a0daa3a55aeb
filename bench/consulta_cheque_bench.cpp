// The outside cheque consultation: from the moment our simulated service hands over a service-2
// answer graded CONSTA to the moment its report is written and handed to the viewer (the answer
// read, graded, its code taken under the network lock, the answer kept, the record and its two
// indexes stored, the PDF drawn). Beside its floor in the same run and on the same disk: one
// record of each of the three files appended and synced. Reports the median and 95th percentile,
// the ratio, and whether the 95th percentile stays under the second the operator may wait.
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "cheques/externa/config_consulta.h"
#include "cheques/externa/consulta_externa.h"
#include "cheques/externa/registros_consulta.h"
#include "cheques/leitora_cheques.h"
#include "cheques/simulador/servico_consulta_simulado.h"
#include "common/acesso_funcionarios.h"
#include "common/estado.h"
#include "registry/demo/cadastros_demo.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

namespace consulta_cheque_bench {

namespace {

constexpr double LimiteMs = 1000;

class FuncionarioBench final : public CadastroFuncionarios {
public:
    bool porIndice(int32_t, DadosFuncionario& f) override {
        f = DadosFuncionario{};
        f.Index = f.Codigo = 7;
        f.CodigoPemu = 107;
        f.Nome = QStringLiteral("OPERADORA");
        return true;
    }
    int32_t indicePorCodigo(int32_t) override { return 7; }
    BuscaFuncionario porNome(const QString&, DadosFuncionario&) override { return BuscaFuncionario::NaoEncontrado; }
    bool confiraSenha(int32_t, const QString&) override { return true; }
    bool flagsAcesso(int32_t, QString&) override { return false; }
    QString descricaoOpcao(int) override { return {}; }
};

void BM_RespostaGraduadaEExibida(benchmark::State& state) {
    AplicacaoBench();
    QTemporaryDir dir;
    frmMain().definaPastas(dir.path());
    for (const QString& p : {frmMain().PastaDados, frmMain().PastaPDV, frmMain().PastaTemp}) QDir().mkpath(p);
    if (!CrieCadastrosDemo(dir.path() + u'/')) {
        state.SkipWithError("station");
        return;
    }
    OperadorAutomatico operadorBench;
    instaleOperador(&operadorBench);
    FuncionarioBench funcionarios;
    instaleCadastroFuncionarios(&funcionarios);
    ServicoConsultaSimulado servico(dir.path() + QStringLiteral("/SERVICO"));
    servico.escute();
    servico.definaModo(QStringLiteral("NORMAL"), QStringLiteral("CONSTA"));
    ConfigConsultaExterna c;
    c.host = QStringLiteral("127.0.0.1");
    c.porta = servico.porta();
    c.usuario = QStringLiteral("POSTO01");
    c.senha = QStringLiteral("SEGREDO");
    SalveConfigConsulta(c);

    QElapsedTimer relogioBench;
    relogioBench.start();
    qint64 chegada = 0, exibida = 0;
    servico.aoResponder = [&] { chegada = relogioBench.nsecsElapsed(); };
    ServicosConsultaExterna s;
    s.leitora = [](ChequeLido& l) {
        l.banco = QStringLiteral("237"), l.agencia = QStringLiteral("1234"), l.conta = QStringLiteral("0004565");
        l.numero = QStringLiteral("000123"), l.compensacao = QStringLiteral("018");
        l.cmc7 = QStringLiteral("<23712348<0180004565>200012345674:");
        return true;
    };
    s.exibaRelatorio = [&](const QString&) { exibida = relogioBench.nsecsElapsed(); };
    ConsultaChequeExterna tela(1, 2, s);
    tela.abra();
    tela.codFuncionario = QStringLiteral("7");
    tela.saiaFuncionario();
    tela.senha = QStringLiteral("4321");
    const auto formas = tela.formasCheque();
    if (formas.isEmpty()) {
        state.SkipWithError("payment forms");
        return;
    }
    tela.escolhaForma(formas.first());
    tela.leiaChequeLeitora();
    tela.valor = QStringLiteral("150,00"), tela.cnpj = QStringLiteral("111.444.777-35");
    tela.identidade = QStringLiteral("1234567"), tela.placa = QStringLiteral("ABC-1234");
    tela.descricaoVeiculo = QStringLiteral("GOL"), tela.dddResidencial = QStringLiteral("31");
    tela.telResidencial = QStringLiteral("33334444");

    PisoArquivos piso(dir.path(), {RegConsultaCheque::Tamanho, RegIndiceConsultaData::Tamanho, RegIndiceConsultaCPF::Tamanho});
    std::vector<double> ms, pisoMs;
    for (auto _ : state) {
        chegada = exibida = 0;
        if (!tela.consulte()) {
            state.SkipWithError("consultation");
            break;
        }
        for (int i = 0; i < 5000 && tela.ocupada(); ++i) {
            QEventLoop laco;
            QTimer::singleShot(1, &laco, &QEventLoop::quit);
            laco.exec();
        }
        if (chegada == 0 || exibida == 0) {
            state.SkipWithError("no answer shown");
            break;
        }
        ms.push_back(double(exibida - chegada) / 1e6);
        state.PauseTiming();
        pisoMs.push_back(piso.acrescenteESincronize());
        state.ResumeTiming();
    }
    RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(pisoMs, 0.5));
    state.counters["p95_ms"] = PercentilMs(ms, 0.95);
    state.counters["limite_ms"] = LimiteMs;
    state.counters["dentro_do_limite"] = PercentilMs(ms, 0.95) < LimiteMs ? 1 : 0;
    instaleCadastroFuncionarios(nullptr);
    instaleOperador(nullptr);
}
BENCHMARK(BM_RespostaGraduadaEExibida)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace consulta_cheque_bench
