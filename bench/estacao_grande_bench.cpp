// The day's and the month's work at two sizes of station, made by the program itself
// (estacao/estacao_grande.h): the 1/100 station and the full one (300 000 products, 100 000
// customers, a year of a million coupons, 200 000 fuellings), both holding the same current
// month. Each measure runs at both sizes, beside its floor (the bare read, write or sync of the
// bytes the step needs), and reports its growth from the small station to the large one: a cost
// the operator waits for follows the day, so its growth stays near the floor's. PDV_FRACOES names
// other sizes ("0.01,1" by default; the first is the small one, the last the large one, those
// between reported as m1_, m2_...). The machine's load is reported.
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "estacao/estacao_grande.h"

#include "app/frmmain.h"
#include "app/parametros.h"
#include "cash/lista_caixas.h"
#include "cash/servicos_caixa.h"
#include "closing/relatorio/relatorio_caixa.h"
#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "coupon/apos_venda.h"
#include "coupon/cupom_registros.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_produtos.h"
#include "data/transacao.h"
#include "exchange/atualizacao_dados.h"
#include "partners/exports/exportacao_terceiros.h"
#include "fiscal/legal/registros_paf.h"
#include "fiscal/legal/sintegra.h"
#include "fiscal/menufiscal/estoque_dia.h"
#include "registry/arquivos_cadastros.h"
#include "registry/produtos/produtos.h"
#include "coupon/cupom_sql.h"
#include "payment/frmvendas_pgto.h"
#include "payment/tela_pagamento.h"
#include "sales/frmvendas_main.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace estacao_grande_bench {

namespace {

std::vector<double> fracoes() {
    std::vector<double> f;
    for (const QString& p : qEnvironmentVariable("PDV_FRACOES", QStringLiteral("0.01,1")).split(',', Qt::SkipEmptyParts))
        if (p.toDouble() > 0) f.push_back(p.toDouble());
    if (f.size() < 2) f = {0.01, 1};
    return f;
}

// The station of that fraction, made once (the making is not measured) and left under the build folder.
const ResumoEstacaoGrande* estacao(double fracao) {
    static std::map<double, ResumoEstacaoGrande> feitas;
    if (auto e = feitas.find(fracao); e != feitas.end()) return e->second.turnoAberto > 0 ? &e->second : nullptr;
    TamanhosEstacaoGrande t;
    t.fracao = fracao;
    ResumoEstacaoGrande r;
    QString falha;
    if (!CrieEstacaoGrande(PastaEstacaoGrande(fracao), t, r, falha))
        std::fprintf(stderr, "estação %g não criada: %s\n", fracao, falha.toLocal8Bit().constData());
    feitas[fracao] = r;
    return r.turnoAberto > 0 ? &feitas[fracao] : nullptr;
}

QString carga() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2) : QString();
}

// The program as it starts on the station, ended and its state put back at the scope's end.
class Programa {
public:
    explicit Programa(const ResumoEstacaoGrande& e, const QStringList& switches = {}) {
        frmMain().definaPastas(e.pasta);
        iniciado_ = principal_.Inicie(e.pasta, switches).continuar;
    }
    ~Programa() { encerre(principal_); }
    bool iniciado() const { return iniciado_; }
    static void encerre(TfrmMain& principal) {
        // The sales window the list opened goes before the program's state it reads.
        if (TfrmVendas_Main* vendas = frmVendas_Main()) delete vendas;
        EncerreProgramaNaEstacao(principal);
    }

private:
    TfrmMain principal_;
    bool iniciado_ = false;
};

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// A file's bytes read from the offset given to its end (the month's coupons are the files' tail).
double leiaCauda(const QString& arquivo, qint64 bytes) {
    QElapsedTimer t;
    t.start();
    QFile f(arquivo);
    if (f.open(QIODevice::ReadOnly) && f.seek(std::max<qint64>(0, f.size() - bytes))) benchmark::DoNotOptimize(f.readAll().size());
    return ms(t);
}

// Bytes written to a new file of the temporary folder and synced, as a legal file is left.
double graveSincronize(qint64 bytes) {
    QElapsedTimer t;
    t.start();
    const QByteArray nome = QFile::encodeName(caminho(frmMain().PastaTemp, "PISO_ARQUIVO.TXT"));
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const QByteArray bloco(1 << 20, 'x');
        for (qint64 feito = 0; feito < bytes;) {
            const qint64 n = std::min<qint64>(bloco.size(), bytes - feito);
            if (::write(fd, bloco.constData(), size_t(n)) != n) break;
            feito += n;
        }
        ::fdatasync(fd);
        ::close(fd);
    }
    return ms(t);
}

struct Medida {
    double valor = 0, piso = 0;
    std::map<std::string, double> extras;
};

// One measure at each size: the medians of the step and of its floor, run `vezes` times each on a
// program started on the station. The counters: each size's value and floor ("p_" the small
// station, "g_" the large), the growth of both, and the large station's ratio to its floor.
void meca(benchmark::State& state, int vezes,
          const std::function<bool(const ResumoEstacaoGrande&, Medida&, QString& falha)>& uma) {
    AplicacaoBench();
    OperadorAutomatico operador;
    instaleOperador(&operador);
    const std::vector<double> f = fracoes();
    std::vector<Medida> medidas;
    QString falha;
    for (auto _ : state) {
        medidas.clear();
        for (double fracao : f) {
            const ResumoEstacaoGrande* e = estacao(fracao);
            if (!e) {
                falha = QStringLiteral("estação não criada");
                break;
            }
            std::vector<double> valores, pisos;
            Medida m;
            for (int i = 0; i < vezes && falha.isEmpty(); ++i) {
                Medida uma_;
                if (!uma(*e, uma_, falha)) break;
                valores.push_back(uma_.valor);
                pisos.push_back(uma_.piso);
                m.extras = uma_.extras;
            }
            if (!falha.isEmpty()) break;
            m.valor = PercentilMs(valores, 0.5);
            m.piso = PercentilMs(pisos, 0.5);
            medidas.push_back(m);
        }
    }
    instaleOperador(nullptr);
    if (!falha.isEmpty() || medidas.size() != f.size()) {
        state.SkipWithError(falha.isEmpty() ? "sem medida" : falha.toStdString().c_str());
        return;
    }
    const Medida &p = medidas.front(), &g = medidas.back();
    // The sizes between the first and the last, each beside its floor.
    for (size_t i = 1; i + 1 < medidas.size(); ++i) {
        const std::string m = "m" + std::to_string(i) + "_";
        state.counters[m + "ms"] = medidas[i].valor;
        state.counters[m + "piso_ms"] = medidas[i].piso;
        state.counters[m + "razao"] = medidas[i].piso > 0 ? medidas[i].valor / medidas[i].piso : 0;
        for (const auto& [k, v] : medidas[i].extras) state.counters[m + k] = v;
    }
    state.counters["p_ms"] = p.valor;
    state.counters["p_piso_ms"] = p.piso;
    state.counters["g_ms"] = g.valor;
    state.counters["g_piso_ms"] = g.piso;
    state.counters["crescimento"] = p.valor > 0 ? g.valor / p.valor : 0;
    state.counters["crescimento_piso"] = p.piso > 0 ? g.piso / p.piso : 0;
    for (const auto& [k, v] : g.extras) state.counters["g_" + k] = v;
    for (const auto& [k, v] : p.extras) state.counters["p_" + k] = v;
    RelateRazao(state, g.valor, g.piso);
    QStringList nomes;
    for (double x : f) nomes << QString::number(x);
    state.SetLabel(QStringLiteral("frações %1; carga %2").arg(nomes.join(u' ')).arg(carga()).toStdString());
}

// The same with the program started once on each station: the step run `vezes` times on it, its
// medians and the last run's other counters.
void mecaNoPrograma(benchmark::State& state, int vezes,
                    const std::function<bool(const ResumoEstacaoGrande&, Medida&, QString& falha)>& uma,
                    const QStringList& switches = {}) {
    meca(state, 1, [&](const ResumoEstacaoGrande& e, Medida& m, QString& falha) {
        Programa programa(e, switches);
        if (!programa.iniciado()) {
            falha = QStringLiteral("a estação não iniciou");
            return false;
        }
        std::vector<double> valores, pisos;
        for (int i = 0; i < vezes; ++i) {
            Medida u;
            if (!uma(e, u, falha)) return false;
            valores.push_back(u.valor);
            pisos.push_back(u.piso);
            m.extras = u.extras;
        }
        m.valor = PercentilMs(valores, 0.5);
        m.piso = PercentilMs(pisos, 0.5);
        return true;
    });
}

// The sales screen opened on the station's open shift from the open registers' list, as the
// operator chooses it; nullptr when it did not open.
TelaVendas* abraTelaVendas(const ResumoEstacaoGrande& e) {
    ListaCaixasAbertos lista;
    lista.CarregueListaCaixasAbertos();
    for (int i = 0; i < lista.linhas().size(); ++i)
        if (lista.linhas()[i].Turno == e.turnoAberto) lista.selecione(i);
    return lista.selecionada() >= 0 && lista.btnSelectClick() ? telaVendas() : nullptr;
}

// --- The start ------------------------------------------------------------------------------------

// The floor of a start: the station's three databases attached and read once each.
double pisoInicio(const ResumoEstacaoGrande& e) {
    QElapsedTimer t;
    t.start();
    for (const char* banco : {"DATA/BD/PEMUPDV.FDB", "DATA/BD/PEMUPDV_SERVER.FDB", "AUTOMACAO/DATA/PEMUDB_AUT.FDB"}) {
        Conexao c;
        c.BancoDados = caminho(e.pasta, QString::fromLatin1(banco));
        if (!c.conecte()) return -1;
        Consulta q(&c);
        q.definaSQL(QStringLiteral("SELECT FIRST 1 RDB$RELATION_NAME FROM RDB$RELATIONS"));
        q.abra();
        q.feche();
        c.desconecte();
    }
    return ms(t);
}

// From the program's start to the sales screen open on the station's open shift, chosen in the open
// registers' list as the operator does; beside the aim of one second.
void BM_EstacaoGrande_InicioAteTelaVendas(benchmark::State& state) {
    meca(state, 3, [](const ResumoEstacaoGrande& e, Medida& m, QString& falha) {
        m.piso = pisoInicio(e);
        QElapsedTimer t;
        t.start();
        frmMain().definaPastas(e.pasta);
        TfrmMain principal;
        bool ok = principal.Inicie(e.pasta, {}).continuar;
        const double inicio = ms(t);
        ok = ok && abraTelaVendas(e) != nullptr;
        m.valor = ms(t);
        m.extras["ate_form_principal_ms"] = inicio;
        Programa::encerre(principal);
        if (!ok) falha = QStringLiteral("a tela de vendas não abriu");
        return ok;
    });
}
BENCHMARK(BM_EstacaoGrande_InicioAteTelaVendas)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- The cash report ------------------------------------------------------------------------------

// The floor: the shift's rows (headers, items, payments) read through the shift's index.
double pisoRelatorioCaixa(int32_t turno) {
    QElapsedTimer t;
    t.start();
    for (const char* sql : {"SELECT CUPOM_MAIN.* FROM CUPOM_MAIN WHERE COD_CAIXA = :T",
                            "SELECT I.* FROM CUPOM_MAIN C JOIN CUPOM_ITENS I ON I.INDEXFIELD_CUPOM_MAIN = C.INDEXFIELD "
                            "WHERE C.COD_CAIXA = :T",
                            "SELECT P.* FROM CUPOM_MAIN C JOIN CUPOM_PGTO P ON P.INDEXFIELD_CUPOM_MAIN = C.INDEXFIELD "
                            "WHERE C.COD_CAIXA = :T"}) {
        Consulta q(&BD().IB_ConnectionSERVER, &BD().IB_ConnectionSERVER.transacaoLeitura());
        q.definaSQL(QString::fromLatin1(sql));
        q.parametro("T", turno);
        for (q.abra(); q.ativa() && !q.eof(); q.proximo()) benchmark::DoNotOptimize(q.campo(QStringLiteral("INDEXFIELD_CUPOM_MAIN")).inteiro());
    }
    return ms(t);
}

// The cash report of the open shift (1 000 coupons), every section on, to its text.
void BM_EstacaoGrande_RelatorioCaixa(benchmark::State& state) {
    mecaNoPrograma(state, 3, [](const ResumoEstacaoGrande& e, Medida& m, QString& falha) {
        QElapsedTimer t;
        t.start();
        RelatorioCaixa relatorio(e.turnoAberto, 48);
        QStringList linhas;
        relatorio.Gere(linhas, QString(30, u'1'));
        m.valor = ms(t);
        if (linhas.size() < 20) {
            falha = QStringLiteral("o relatório saiu curto");
            return false;
        }
        m.piso = pisoRelatorioCaixa(e.turnoAberto);
        return true;
    });
}
BENCHMARK(BM_EstacaoGrande_RelatorioCaixa)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- The day's PAF records ------------------------------------------------------------------------

// The last closed day's Registros do PAF-ECF file, with the day-end stock the Z stored (every
// product's E2 record), written and signed; its E2 records alone beside it. The floor: the product
// file and the stock snapshot read whole, the day's share of the coupon files read, and the file's
// bytes written and synced.
void BM_EstacaoGrande_RegistrosPAFDoDia(benchmark::State& state) {
    mecaNoPrograma(state, 3, [](const ResumoEstacaoGrande& e, Medida& m, QString& falha) {
        OpcoesRegistrosPAF o;
        o.de = o.ate = e.ontem;
        o.ecf = frmMain().NumeroPDV;
        QString erro, arquivo;
        QElapsedTimer t;
        t.start();
        if (!GereArquivoRegistrosDoPAF(o, erro, &arquivo)) {
            falha = erro;
            return false;
        }
        m.valor = ms(t);
        t.restart();
        QStringList linhas;
        if (!ReturnRegistrosE2_E3({}, {}, linhas, erro)) {
            falha = erro;
            return false;
        }
        m.extras["e2_ms"] = ms(t);
        m.extras["linhas_e2"] = linhas.size();
        t.restart();
        QStringList p2;
        if (!ReturnRegistroP2(p2, erro)) {
            falha = erro;
            return false;
        }
        m.extras["p2_ms"] = ms(t);
        // The catalogue's share: what a P2 and E2 line costs beside the floor's bytes of it.
        m.extras["us_linha_p2_e2"] = (m.extras["e2_ms"] + m.extras["p2_ms"]) * 1000 / std::max<qsizetype>(1, linhas.size() + p2.size());
        const qint64 tamanho = QFileInfo(arquivo).size();
        t.restart();
        for (const QString& a : {CaminhoDados(ArquivoProdutos), ArquivoEstoqueDoDia()}) {
            QFile f(a);
            if (f.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(f.readAll().size());
        }
        const qint64 cupons = 1000;
        m.piso = ms(t) + leiaCauda(ArquivoCupomDAT(), cupons * RegCupom::Tamanho) +
                 leiaCauda(ArquivoCupomProdutosDAT(), cupons * 3 * RegCupomProduto::Tamanho) + graveSincronize(tamanho);
        return true;
    });
}
BENCHMARK(BM_EstacaoGrande_RegistrosPAFDoDia)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- The month's SINTEGRA -------------------------------------------------------------------------

// The current month's SINTEGRA file with every optional record, written and signed; the floor is
// the month's share of the coupon files read and the file's bytes written and synced.
void BM_EstacaoGrande_SintegraDoMes(benchmark::State& state) {
    mecaNoPrograma(state, 2, [](const ResumoEstacaoGrande& e, Medida& m, QString& falha) {
        DadosSintegra d = DadosSintegraDaEmpresa();
        d.diaInicial = e.primeiroDiaMes;
        d.diaFinal = e.ontem;
        d.com60D = d.com60I = d.com60R = true;
        ResultadoSintegra r;
        const QString arquivo = frmMain().PastaTemp + QStringLiteral("SINTEGRA.TXT");
        QElapsedTimer t;
        t.start();
        if (!GereArquivoSintegra(d, arquivo, true, r)) {
            falha = r.erro;
            return false;
        }
        m.valor = ms(t);
        const qint64 cupons = 30000;
        m.piso = leiaCauda(ArquivoCupomDAT(), cupons * RegCupom::Tamanho) +
                 leiaCauda(ArquivoCupomProdutosDAT(), cupons * 3 * RegCupomProduto::Tamanho) +
                 graveSincronize(QFileInfo(arquivo).size());
        return true;
    });
}
BENCHMARK(BM_EstacaoGrande_SintegraDoMes)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- The data update ------------------------------------------------------------------------------

// The process's resident peak since the last reset, and the reset (the kernel's "5" in clear_refs).
int64_t picoResidenteKB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
int64_t residenteKB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
void zerePicoResidente() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The operator's data update from the back office's export the station was made from (its
// catalogue and customers), with its peak of resident memory over the start's; the floor: the
// export files read and the record files they make written whole, synced and renamed.
void BM_EstacaoGrande_AtualizacaoDados(benchmark::State& state) {
    mecaNoPrograma(state, 1, [](const ResumoEstacaoGrande& e, Medida& m, QString& falha) {
        const int64_t antes = residenteKB();
        zerePicoResidente();
        QElapsedTimer t;
        t.start();
        AtualizacaoDados atualizacao;
        if (!atualizacao.execute(e.pastaExportacao)) {
            falha = QStringLiteral("a atualização parou");
            return false;
        }
        m.valor = ms(t);
        const int64_t pico = picoResidenteKB();
        m.extras["pico_mb"] = double(pico) / 1024;
        m.extras["pico_acima_do_inicio_mb"] = double(pico - antes) / 1024;
        t.restart();
        qint64 bytes = 0;
        for (const QString& nome : QDir(e.pastaExportacao).entryList({QStringLiteral("*.PEMU")}, QDir::Files)) {
            QFile f(caminho(e.pastaExportacao, nome));
            if (f.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(f.readAll().size());
        }
        for (const char* nome : {"PRODUTOS.DAT", "CLIENTES.DAT"}) bytes += QFileInfo(CaminhoDados(nome)).size();
        SubstituaArquivo(caminho(frmMain().PastaTemp, "PISO_REGISTROS.DAT"), QByteArray(bytes, 'r'));
        m.piso = ms(t);
        return true;
    });
}
BENCHMARK(BM_EstacaoGrande_AtualizacaoDados)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- The sale's closing on the program's own road ---------------------------------------------------

// The operator of the sales: every payment screen paid in cash at once, every other box answered.
class OperadorCaixa final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador& p) override {
        pedidos << p.texto.left(120);
        return {p.tipo == TipoPedido::Pergunta ? int(mrYes) : int(mrOk), p.valorInicial};
    }
    int exibaModal(QDialog& dialogo, const QString& nome) override {
        if (nome == QLatin1String(TfrmMyTimerDialog::NomeForma))
            pedidos << static_cast<TfrmMyTimerDialog&>(dialogo).logica().mensagem().left(160);
        if (nome != QLatin1String(TfrmVendas_Pgto::NomeForma)) {
            pedidos << nome;
            return mrOk;
        }
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(dialogo).logica();
        t.focalize(TelaPagamento::forma(1));
        t.digite(TelaPagamento::forma(1), QStringLiteral("1"));
        t.Enter();
        if (!t.fechada() && t.foco() == TelaPagamento::valor(1)) {
            t.digite(TelaPagamento::valor(1), t.Total());
            t.Enter();
        }
        for (int i = 0; i < 3 && !t.fechada(); ++i) t.Enter();
        return t.fechada() ? t.resultado().resultado : mrCancel;
    }
    QStringList pedidos;  // what was asked besides the payment, for a failure's message
};

// Sales of five items on the station as the program starts it (its settings, its printer, its
// after-sale steps): the sales screen opened from the open registers' list, each item typed by its
// barcode, the sale closed by the program's own F11 (the payment screen paid in cash by the
// operator at once). Beside each item, one row and its commit. Beside each closing, the bytes it
// makes durable, each written as few times as they need, in tables the schema steps make:
//  - the payment stage's open header with its payment line, on the disk before the printer is
//    asked to close (a stopped closing must know the sale was paid): one commit of those rows;
//  - the after-sale note, on the disk before the coupon's rows commit (the start finishes the sale
//    from it): its bytes written over in place and synced;
//  - the coupon's rows with the register's sale entry, taking the open document away and drawing
//    the sale's numbers: one commit (rows and entry stand or fall together);
//  - one record appended to each of the four coupon files, one sync each;
//  - the sale's stock: the items' product records written over in place, one sync;
//  - the file for the outside management system (when the station exports): a new file, synced,
//    and its folder (the new name on the disk);
//  - the note cleared once the files are on the disk: written over in place and synced.
// The earlier floor (the coupon's commit without the entry and the four records only) stays as
// "piso_antigo" with its ratios, and the floor without the stock and the export's folder as
// "piso_sem_estoque", so the series compares. The items' 95th percentiles and the
// closings' medians, their ratios, and where the closing's time goes between its steps. The first item of a sale also
// opens the document (one in five items, so the items' 95th percentile is that item's): it is
// given apart, beside its own floor (the header's row in the coupons' table with its commit and
// the sale's synced identity note, with the item's row; the earlier floor, the header in the
// one-row table, stays as "item_primeiro_piso_antigo"); the others beside the one row, and beside
// it the item's row in the coupons' items table.
// Arg: 0 the printer the station starts with (the demonstration's, a Bematech on a serial line to
// the simulated printer's program: every command a round trip); 11 the Bematech library's printer
// in this process, which answers at once: the difference is the device's time.
void BM_EstacaoGrande_FechamentoVenda(benchmark::State& state) {
    const QStringList switches = state.range(0) ? QStringList{QStringLiteral("/ECF:%1").arg(state.range(0))} : QStringList();
    OperadorCaixa operador;
    mecaNoPrograma(state, 1, [&](const ResumoEstacaoGrande& e, Medida& m, QString& falha) {
        instaleOperador(&operador);
        TelaVendas* tela = abraTelaVendas(e);
        if (!tela) {
            falha = QStringLiteral("a tela de vendas não abriu");
            return false;
        }
        std::vector<QString> codigos;
        VarraArquivo<LayoutProduto>(CaminhoDados(ArquivoProdutos), [&](const RegProduto& p, int64_t) {
            if (!p.leia<"DELETED">() && p.leia<"TIPO">() == TipoProduto::Produto && p.leia<"VENDAFINAL">() > Valor())
                codigos.push_back(QString::number(p.leia<"CODIGOBARRA">().parteInteira()));
            return false;
        });
        const QString pastaPiso = caminho(e.pasta, "PISO") + '/';
        QDir(pastaPiso).removeRecursively();
        QDir().mkpath(pastaPiso);
        PisoFirebird pisoItem(pastaPiso);
        PisoCupomFirebird pisoCupom(pastaPiso);
        PisoArquivos arquivos(pastaPiso, {RegCupom::Tamanho, RegCupomProduto::Tamanho, RegCupomIDX::Tamanho,
                                          RegCupomDTM::Tamanho});
        // The note's own file (the record files' floor names its files by their order).
        QDir().mkpath(pastaPiso + QStringLiteral("NOTA/"));
        PisoArquivos nota(pastaPiso + QStringLiteral("NOTA/"), {1});
        QDir().mkpath(pastaPiso + QStringLiteral("ESTOQUE/"));
        PisoArquivos estoque(pastaPiso + QStringLiteral("ESTOQUE/"), {1});
        const QString pastaExportacao = QDir::fromNativeSeparators(TfrmExportacaoDeDadosSistemaTerceiro::configuracao().PastaExportacaoTerceiros);
        const bool exporta = TfrmExportacaoDeDadosSistemaTerceiro::Ativa();
        if (codigos.size() < 50 || !pisoItem.pronto() || !pisoCupom.pronto()) {
            falha = QStringLiteral("produtos ou piso");
            return false;
        }
        PassosCronometrados passos({{"inicio", "pagamento"},
                                    {"pagamento", "gravado"},
                                    {"gravado", "tela livre"},
                                    {"tela livre", "arquivos no disco"},
                                    {"arquivos no disco", "buffer itens"},
                                    {"inicio", "tela livre"}});
        std::mt19937 sorteio(7);
        std::vector<double> item, primeiro, seguintes, pisoItemMs, pisoItemTabela, pisoPrimeiro, pisoPrimeiroAntigo, fechamento, piso, pisoAntigo, pisoSemEstoque, pagamento, gravacao, aposVenda, arquivosMs, depois,
            telaLivre;
        std::map<std::string, std::vector<double>> partesPiso;
        constexpr int Vendas = 40, Itens = 5;
        for (int v = 0; v < Vendas; ++v) {
            for (int i = 0; i < Itens; ++i) {
                const QString codigo = codigos[sorteio() % codigos.size()];
                // What the screen does between two items while the operator reaches for the next.
                QCoreApplication::processEvents();
                QElapsedTimer t;
                t.start();
                tela->digite(codigo);
                tela->Enter();
                tela->Enter();
                item.push_back(ms(t));
                (i == 0 ? primeiro : seguintes).push_back(item.back());
                pisoItemMs.push_back(pisoItem.linhasComCommit(1));
                pisoItemTabela.push_back(pisoCupom.itemComCommit(1000000 + v, i + 1));
                // The first item opens the document: its header's commit and the sale's synced
                // identity note beside the item's row. The header's row goes to the coupons' own
                // table, whose indexes it updates; the earlier floor wrote it to the one-row table.
                if (i == 0) {
                    QElapsedTimer p;
                    p.start();
                    pisoItem.linhasComCommit(1);
                    const double antigo = ms(p);
                    QElapsedTimer n;
                    n.start();
                    SubstituaArquivo(pastaPiso + QStringLiteral("VENDA_ABERTA.ID"), QByteArray::number(v + 1) + "\r\n");
                    const double nota = ms(n);
                    const double cabecalho = pisoCupom.cupomComCommit(0, 0);
                    if (cabecalho < 0 || pisoItemTabela.back() < 0) {
                        falha = QStringLiteral("piso do item");
                        return false;
                    }
                    pisoPrimeiroAntigo.push_back(antigo + nota + pisoItemMs.back());
                    pisoPrimeiro.push_back(cabecalho + nota + pisoItemMs.back());
                    partesPiso["item_primeiro_piso_cabecalho_ms"].push_back(cabecalho);
                    partesPiso["item_primeiro_piso_nota_ms"].push_back(nota);
                }
            }
            if (tela->lista().ReturnLinhaUltimoItem() != Itens) {
                falha = QStringLiteral("item não registrado: %1 de %2 (%3)")
                            .arg(tela->lista().ReturnLinhaUltimoItem())
                            .arg(Itens)
                            .arg(operador.pedidos.join(QStringLiteral(" | ")));
                return false;
            }
            QCoreApplication::processEvents();
            const double sincronias = arquivos.acrescenteESincronize();
            const double linhas = pisoCupom.cupomTomandoAbertoComCommit(Itens, 1);
            pisoAntigo.push_back(linhas + sincronias);
            passos.comece();
            QElapsedTimer t;
            t.start();
            if (!servicosVendas().FecheCupom || !servicosVendas().FecheCupom()) {
                falha = QStringLiteral("a venda não fechou");
                return false;
            }
            fechamento.push_back(ms(t));
            pagamento.push_back(passos.ms(0));
            gravacao.push_back(passos.ms(1));
            aposVenda.push_back(passos.ms(2));
            arquivosMs.push_back(passos.ms(3));
            depois.push_back(fechamento.back() - passos.ms(0) - passos.ms(1) - passos.ms(2) - passos.ms(3));
            telaLivre.push_back(passos.ms(5));
            // The sizes the program wrote: its note (cleared, it keeps its length) and its export.
            const int bytesNota = int(std::max<qint64>(1, QFileInfo(ArquivoNotaAposVenda()).size()));
            int bytesExportacao = 0;
            if (exporta) {
                const QFileInfoList feitos = QDir(pastaExportacao).entryInfoList(QDir::Files, QDir::Time);
                bytesExportacao = feitos.isEmpty() ? 1024 : int(std::max<qint64>(1, feitos.first().size()));
            }
            const double cabecalho = pisoCupom.cupomComCommit(0, 1);
            const double notaGravada = nota.reescrevaESincronize(bytesNota);
            const double linhasComLancamento = pisoCupom.cupomTomandoAbertoComCommit(Itens, 1, true);
            const double registros = arquivos.acrescenteESincronize();
            const double produtos = estoque.reescrevaESincronize(Itens * int(RegProduto::Tamanho));
            const double exportacao = exporta ? PisoArquivoNovo(pastaPiso, bytesExportacao, true) : 0;
            const double notaApagada = nota.reescrevaESincronize(std::min(bytesNota, 64));
            if (std::min({cabecalho, notaGravada, linhasComLancamento, registros, produtos, exportacao, notaApagada}) < 0) {
                falha = QStringLiteral("piso do fechamento");
                return false;
            }
            piso.push_back(cabecalho + notaGravada + linhasComLancamento + registros + produtos + exportacao + notaApagada);
            // As the floor was before the stock and the export's folder.
            pisoSemEstoque.push_back(cabecalho + notaGravada + linhasComLancamento + registros +
                                     (exporta ? PisoArquivoNovo(pastaPiso, bytesExportacao) : 0) + notaApagada);
            partesPiso["piso_estoque_ms"].push_back(produtos);
            partesPiso["piso_cabecalho_ms"].push_back(cabecalho);
            partesPiso["piso_nota_ms"].push_back(notaGravada + notaApagada);
            partesPiso["piso_linhas_ms"].push_back(linhasComLancamento);
            partesPiso["piso_registros_ms"].push_back(registros);
            partesPiso["piso_exportacao_ms"].push_back(exportacao);
        }
        passos.pare();
        const double pisoP50 = PercentilMs(piso, 0.5);
        m.valor = PercentilMs(fechamento, 0.5);
        m.piso = pisoP50;
        m.extras["item_p95_ms"] = PercentilMs(item, 0.95);
        m.extras["item_primeiro_p50_ms"] = PercentilMs(primeiro, 0.5);
        m.extras["item_seguintes_p50_ms"] = PercentilMs(seguintes, 0.5);
        m.extras["item_seguintes_p95_ms"] = PercentilMs(seguintes, 0.95);
        m.extras["item_primeiro_piso_p50_ms"] = PercentilMs(pisoPrimeiro, 0.5);
        m.extras["razao_item_primeiro"] = PercentilMs(primeiro, 0.5) / std::max(1e-9, PercentilMs(pisoPrimeiro, 0.5));
        m.extras["razao_item_seguintes"] =
            PercentilMs(seguintes, 0.95) / std::max(1e-9, PercentilMs(pisoItemMs, 0.95));
        m.extras["item_piso_p95_ms"] = PercentilMs(pisoItemMs, 0.95);
        // The item's row in the coupons' items table, beside the one-row table's.
        m.extras["item_piso_tabela_p95_ms"] = PercentilMs(pisoItemTabela, 0.95);
        m.extras["razao_item_seguintes_piso_tabela"] =
            PercentilMs(seguintes, 0.95) / std::max(1e-9, PercentilMs(pisoItemTabela, 0.95));
        m.extras["item_primeiro_piso_antigo_p50_ms"] = PercentilMs(pisoPrimeiroAntigo, 0.5);
        m.extras["razao_item_primeiro_piso_antigo"] =
            PercentilMs(primeiro, 0.5) / std::max(1e-9, PercentilMs(pisoPrimeiroAntigo, 0.5));
        m.extras["razao_item"] = PercentilMs(item, 0.95) / std::max(1e-9, PercentilMs(pisoItemMs, 0.95));
        m.extras["tela_livre_ms"] = PercentilMs(telaLivre, 0.5);
        m.extras["razao_tela_livre"] = PercentilMs(telaLivre, 0.5) / std::max(1e-9, pisoP50);
        m.extras["razao_fechamento"] = m.valor / std::max(1e-9, pisoP50);
        const double antigoP50 = PercentilMs(pisoAntigo, 0.5);
        m.extras["piso_antigo_ms"] = antigoP50;
        for (const auto& [nome, tempos] : partesPiso) m.extras[nome] = PercentilMs(tempos, 0.5);
        m.extras["razao_fechamento_piso_antigo"] = m.valor / std::max(1e-9, antigoP50);
        const double semEstoqueP50 = PercentilMs(pisoSemEstoque, 0.5);
        m.extras["piso_sem_estoque_ms"] = semEstoqueP50;
        m.extras["razao_fechamento_piso_sem_estoque"] = m.valor / std::max(1e-9, semEstoqueP50);
        m.extras["razao_tela_livre_piso_sem_estoque"] = PercentilMs(telaLivre, 0.5) / std::max(1e-9, semEstoqueP50);
        m.extras["razao_tela_livre_piso_antigo"] = PercentilMs(telaLivre, 0.5) / std::max(1e-9, antigoP50);
        m.extras["pagamento_ms"] = PercentilMs(pagamento, 0.5);
        m.extras["gravacao_ms"] = PercentilMs(gravacao, 0.5);
        m.extras["apos_venda_ms"] = PercentilMs(aposVenda, 0.5);
        m.extras["espera_arquivos_ms"] = PercentilMs(arquivosMs, 0.5);
        m.extras["fim_ms"] = PercentilMs(depois, 0.5);
        return true;
    });
}
BENCHMARK(BM_EstacaoGrande_FechamentoVenda)->Arg(0)->Arg(11)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

}  // namespace estacao_grande_bench
