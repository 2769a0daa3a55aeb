// Storing a closed five-item coupon on the embedded engine (rows, record files, indexes, the
// open-document buffer removed; no printer), on empty coupon files and on files that already
// hold many coupons; and the rows alone (header, five items, two payments) in one transaction.
#include "apoio_bench.h"
#include "pisos_bench.h"
#include "support/etapas_gravacao_teste.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/bd2reg_cupom.h"
#include "coupon/buffer_documento.h"
#include "coupon/cupom_registros.h"
#include "coupon/cupom_sql.h"
#include "coupon/estado_cupom.h"
#include "printers/estado_impressora_fiscal.h"
#include "venda/fechamento_venda.h"
#include "venda/recuperacao_venda.h"
#include "coupon/grava_cupom.h"
#include "coupon/opn.h"
#include "data/bd.h"
#include "data/schema/bdversion.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace cupom_bench {

namespace {

class Tela final : public TelaVendasCupom {
public:
    int32_t caixa() const override { return 7; }
    QString CupomNumero() const override { return QString::number(coo); }
    Valor SubTotal() const override { return Valor::deInteiro(60); }
    int32_t coo = 1;
};

// A step log's bare writing: a new file in the log folder and twenty-two lines, each its own
// write as the closing's are.
double logPassosBruto(int32_t n) {
    const QByteArray nome = QFile::encodeName(caminho(frmMain().PastaLog, QStringLiteral("PISO_LOG_%1.LOG").arg(n)));
    const QByteArray linha(60, 'x');
    QElapsedTimer t;
    t.start();
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    for (int i = 0; i < 22; ++i)
        if (::write(fd, linha.constData(), size_t(linha.size())) != linha.size()) break;
    ::close(fd);
    return double(t.nsecsElapsed()) / 1e6;
}

struct Estacao {
    QTemporaryDir dir;
    Estacao() {
        // The closing leaves work to the event loop of the application.
        AplicacaoBench();
        EstadoMain& m = frmMain();
        m.definaPastas(dir.path());
        QDir().mkpath(m.PastaPDV);
        QDir().mkpath(m.PastaLog);
        QDir().mkpath(m.PastaDados);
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
            bool cupom = false;
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def && i.tabela->def->nome.startsWith(QLatin1String("CUPOM_"))) cupom = true;
            if (cupom && p.banco == BancoEsquema::Servidor) TBDVersion::RodePasso(p);
        }
    }
    ~Estacao() { TBD::libere(); }
};

RegCupom cabecalho(int32_t coo) {
    RegCupom c;
    c.grave<"DATA">(QStringLiteral("15/03/2024"));
    c.grave<"HORA">(QStringLiteral("10:30"));
    c.grave<"COD_CAIXA">(7);
    c.grave<"NUMERO_COO">(coo);
    c.grave<"NUMERO_CCF">(coo);
    c.grave<"FORMAPG_COD">(1, 0);
    c.grave<"VALOR">(Valor::deInteiro(40), 0);
    c.grave<"FORMAPG_COD">(2, 1);
    c.grave<"VALOR">(Valor::deInteiro(20), 1);
    c.grave<"FORMAPG_COD">(-1, 2);
    c.grave<"FORMAPG_COD">(-1, 3);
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
    r.grave<"TIPOITEM">(2);
    r.grave<"PRODUTO_COD">(100 + n);
    r.grave<"QUANTIDADE">(Valor::deInteiro(2));
    r.grave<"PRODUTO_DESC">(QStringLiteral("ITEM %1").arg(n));
    r.grave<"PRECO_VENDA">(Valor::deInteiro(6));
    r.grave<"TOTAL">(Valor::deInteiro(12));
    return r;
}

// Coupon files already holding n coupons of five items each, keys 1..n.
void preenchaArquivos(int n) {
    const QString pasta = frmMain().PastaPDV;
    QFile dat(caminho(pasta, "CUPOM.DAT")), itens(caminho(pasta, "CUPOM_PRODUTOS.DAT"));
    QFile idx(caminho(pasta, "CUPOM.IDX")), dtm(caminho(pasta, "CUPOM.DTM"));
    dat.open(QIODevice::WriteOnly | QIODevice::Truncate);
    itens.open(QIODevice::WriteOnly | QIODevice::Truncate);
    idx.open(QIODevice::WriteOnly | QIODevice::Truncate);
    dtm.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const int32_t dia = DataToDiaSerial(QStringLiteral("01/01/2020"));
    QByteArray bd, bi, bx, bm;
    for (int k = 1; k <= n; ++k) {
        RegCupom c = cabecalho(k);
        c.grave<"INDEXFIELD">(k);
        bd += c.bytes();
        for (uint16_t i = 1; i <= 5; ++i) {
            RegCupomProduto r = item(i);
            r.grave<"INDEXFIELD_CUPOM_MAIN">(k);
            bi += r.bytes();
        }
        RegCupomIDX e;
        e.grave<"DIA">(dia);
        e.grave<"INDEXFIELD">(k);
        bx += e.bytes();
        RegCupomDTM m;
        m.grave<"DATA_MOVIMENTO">(dia);
        m.grave<"INDEXFIELD">(k);
        bm += m.bytes();
        if (bi.size() > (64 << 20)) {
            dat.write(bd), itens.write(bi), idx.write(bx), dtm.write(bm);
            bd.clear(), bi.clear(), bx.clear(), bm.clear();
        }
    }
    dat.write(bd), itens.write(bi), idx.write(bx), dtm.write(bm);
}

void BM_GraveCupomFechado(benchmark::State& state) {
    Estacao estacao;
    estadoCupom() = EstadoCupom();
    estadoImpressoraFiscal() = EstadoImpressoraFiscal();
    preenchaArquivos(int(state.range(0)));
    Tela tela;
    DocumentoEmMemoria buffer;
    for (auto _ : state) {
        ++tela.coo;
        buffer.BUFFER_GraveCupom(cabecalho(tela.coo));
        buffer.BUFFER_LimpeProdutos();
        for (uint16_t n = 1; n <= 5; ++n) buffer.BUFFER_AddProduto(item(n));
        RegCupom reg;
        EtapasGravacaoTeste semCaixa;
        if (SaveCupom(semCaixa, buffer, &tela, false, false, ModoGravacao::Completo, reg) <= 0) state.SkipWithError("store");
        OPN_DeleteCupom(&buffer);
        OPN_DeleteCupomProdutos(&buffer);
    }
}
BENCHMARK(BM_GraveCupomFechado)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LinhasDoCupom(benchmark::State& state) {
    Estacao estacao;
    int32_t chave = 20000000;
    for (auto _ : state) {
        RegCupom c = cabecalho(chave);
        c.grave<"INDEXFIELD">(++chave);
        QVector<RegCupomProduto> itens;
        for (uint16_t n = 1; n <= 5; ++n) {
            RegCupomProduto r = item(n);
            r.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
            itens << r;
        }
        if (!GraveVendaSQL(c, itens, ContextoCupomSQL())) state.SkipWithError("rows");
    }
}
BENCHMARK(BM_LinhasDoCupom)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The period copy of 1 000 joined rows (100 documents of five items and two payments) into the
// two temporary record files.
void BM_CopiaLinhasParaArquivos(benchmark::State& state) {
    Estacao estacao;
    for (int32_t k = 1; k <= 100; ++k) {
        RegCupom c = cabecalho(k);
        c.grave<"INDEXFIELD">(k);
        QVector<RegCupomProduto> itens;
        for (uint16_t n = 1; n <= 5; ++n) {
            RegCupomProduto r = item(n);
            r.grave<"INDEXFIELD_CUPOM_MAIN">(k);
            itens << r;
        }
        if (!GraveVendaSQL(c, itens, ContextoCupomSQL())) state.SkipWithError("rows");
    }
    const int32_t dia = DataToDiaSerial(QStringLiteral("15/03/2024"));
    const QString cab = caminho(frmMain().PastaPDV, "CAB.TMP"), its = caminho(frmMain().PastaPDV, "ITENS.TMP");
    for (auto _ : state)
        if (!Flush_Cupom_ToDisk_PorPeriodo(dia, dia, cab, its, false, false)) state.SkipWithError("copy");
    if (QFile(its).size() != 500 * 308 || QFile(cab).size() != 100 * 344) state.SkipWithError("records");
}
BENCHMARK(BM_CopiaLinhasParaArquivos)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The closing of a five-item coupon after its payment (no printer: device time left out): the
// store, the after-sale steps and the open document's rows deleted.
// Arg: the closings' step logs already in the log folder (one file per coupon, kept).
void BM_FecheCupom(benchmark::State& state) {
    Estacao estacao;
    estadoCupom() = EstadoCupom();
    estadoImpressoraFiscal() = EstadoImpressoraFiscal();
    for (int64_t k = 1; k <= state.range(0); ++k) {
        QFile f(caminho(frmMain().PastaLog, QStringLiteral("DEBUG_FecheCupom_") + IntToStrZeros(12, 90000000 + k) + ".LOG"));
        f.open(QIODevice::WriteOnly);
    }
    Tela tela;
    DocumentoEmMemoria buffer;
    EtapasFechamento etapas;
    EtapasGravacaoTeste semCaixa;  // a till without a register, as the floors count
    etapas.gravacao = &semCaixa;
    etapas.pagamento = [] { return 1; };
    for (auto _ : state) {
        state.PauseTiming();
        ++tela.coo;
        RegCupom c = cabecalho(tela.coo);
        if (!OPN_RewriteCupom(buffer, c)) state.SkipWithError("open");
        for (uint16_t n = 1; n <= 5; ++n) OPN_WriteCupomProdutos(buffer, item(n));
        // What the screen's event loop runs after the last closing, while the items are rung up.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!FecheCupom(&tela, buffer, etapas)) state.SkipWithError("closing");
    }
}
BENCHMARK(BM_FecheCupom)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same closing, durable, beside its floor taken in turns on the same disk: the coupon's rows
// (header, five items, two payments) in one commit into tables made by the same schema steps
// (every index the stored coupon must update) that also takes away an open document of the same
// shape and draws the sale's two generator values, as the store's commit does; plus one record
// appended to each of its four record files and one sync per file. The medians and their ratio;
// beside them the earlier floors: the rows alone in their commit, and the eight rows in one table
// with only its key.
void BM_FechamentoComPiso(benchmark::State& state) {
    Estacao estacao;
    estadoCupom() = EstadoCupom();
    estadoImpressoraFiscal() = EstadoImpressoraFiscal();
    PisoFirebird piso(frmMain().BancoServer.Path);
    PisoCupomFirebird pisoCupom(frmMain().BancoServer.Path);
    // The earlier floor on a database of its own: the open document's rows the other one takes
    // away leave it no work to find.
    PisoCupomFirebird pisoSemAbertoBanco(frmMain().BancoServer.Path, QStringLiteral("PISO_CUPOM_LINHAS.FDB"));
    PisoArquivos arquivos(frmMain().PastaPDV, {RegCupom::Tamanho, RegCupomProduto::Tamanho, RegCupomIDX::Tamanho,
                                               RegCupomDTM::Tamanho});
    if (!piso.pronto() || !pisoCupom.pronto() || !pisoSemAbertoBanco.pronto()) {
        state.SkipWithError("the floor's database");
        return;
    }
    Tela tela;
    DocumentoEmMemoria buffer;
    EtapasFechamento etapas;
    EtapasGravacaoTeste semCaixa;  // a till without a register, as the floors count
    etapas.gravacao = &semCaixa;
    etapas.pagamento = [] { return 1; };
    std::vector<double> ms, pisoMs, pisoAntigoMs, pisoLinhas, pisoSincronias, pisoSemAberto;
    // The writes the closing makes beyond the floor's: the note before the store and the open
    // document's deletion after the after-sale steps (now taken by the store's own commit, so
    // near zero), timed between the closing's own steps, and the step log (a new file of some
    // twenty lines), taken by its bare equivalent.
    // The closing's two parts beside them: the store (from the payment to the coupon stored)
    // and the after-sale steps until the screen is free; and what follows the screen's freeing
    // until the record files the store started to sync are on the disk.
    PassosCronometrados passos({{"inicio", "pagamento"},
                                {"arquivos no disco", "buffer cabecalho"},
                                {"inicio", "tela livre"},
                                {"pagamento", "gravado"},
                                {"gravado", "tela livre"},
                                {"tela livre", "arquivos no disco"}});
    std::vector<double> gravacao, aposVenda, esperaArquivos;
    std::vector<double> nota, logPassos, aberto, semEssas, telaLivre;
    for (auto _ : state) {
        state.PauseTiming();
        ++tela.coo;
        RegCupom c = cabecalho(tela.coo);
        if (!OPN_RewriteCupom(buffer, c)) state.SkipWithError("open");
        for (uint16_t n = 1; n <= 5; ++n) OPN_WriteCupomProdutos(buffer, item(n));
        // What the screen's event loop runs after the last closing, while the items are rung up;
        // and as the sales screen does once it waits for the operator after the last item.
        QCoreApplication::processEvents();
        AdianteTransacaoItem();
        const double sincronias = arquivos.acrescenteESincronize();
        const double linhas = pisoCupom.cupomTomandoAbertoComCommit(5, 2);
        if (linhas < 0) state.SkipWithError("the floor's rows");
        pisoMs.push_back(linhas + sincronias);
        pisoLinhas.push_back(linhas);
        pisoSincronias.push_back(sincronias);
        pisoSemAberto.push_back(pisoSemAbertoBanco.cupomComCommit(5, 2) + sincronias);
        pisoAntigoMs.push_back(piso.linhasComCommit(8) + sincronias);
        logPassos.push_back(logPassosBruto(tela.coo));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        passos.comece();
        if (!FecheCupom(&tela, buffer, etapas)) state.SkipWithError("closing");
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        nota.push_back(passos.ms(0));
        aberto.push_back(passos.ms(1));
        telaLivre.push_back(passos.ms(2));
        gravacao.push_back(passos.ms(3));
        aposVenda.push_back(passos.ms(4));
        esperaArquivos.push_back(passos.ms(5));
        semEssas.push_back(ms.back() - nota.back() - aberto.back() - logPassos.back());
    }
    passos.pare();
    state.counters["p95_ms"] = PercentilMs(ms, 0.95);
    state.counters["piso_p95_ms"] = PercentilMs(pisoMs, 0.95);
    RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(pisoMs, 0.5));
    // The floor's two parts: the rows with their commit, the record files' appends and syncs.
    state.counters["piso_linhas_ms"] = PercentilMs(pisoLinhas, 0.5);
    state.counters["piso_sincronias_ms"] = PercentilMs(pisoSincronias, 0.5);
    // The earlier floors: the coupon's rows alone in their commit (no open document taken, no
    // generator drawn), and eight rows of one table with its key alone.
    const double semAberto = PercentilMs(pisoSemAberto, 0.5);
    state.counters["piso_sem_aberto_ms"] = semAberto;
    state.counters["razao_sem_aberto"] = semAberto > 0 ? PercentilMs(ms, 0.5) / semAberto : 0;
    state.counters["razao_tela_livre_sem_aberto"] = semAberto > 0 ? PercentilMs(telaLivre, 0.5) / semAberto : 0;
    const double antigo = PercentilMs(pisoAntigoMs, 0.5);
    state.counters["piso_so_chave_ms"] = antigo;
    state.counters["razao_so_chave"] = antigo > 0 ? PercentilMs(ms, 0.5) / antigo : 0;
    state.counters["nota_ms"] = PercentilMs(nota, 0.5);
    state.counters["log_passos_ms"] = PercentilMs(logPassos, 0.5);
    state.counters["apaga_aberto_ms"] = PercentilMs(aberto, 0.5);
    const double pisoP50 = PercentilMs(pisoMs, 0.5);
    // What the operator waits for: the closing until the screen is free for the next sale.
    state.counters["tela_livre_ms"] = PercentilMs(telaLivre, 0.5);
    state.counters["razao_tela_livre"] = pisoP50 > 0 ? PercentilMs(telaLivre, 0.5) / pisoP50 : 0;
    state.counters["razao_sem_essas"] = pisoP50 > 0 ? PercentilMs(semEssas, 0.5) / pisoP50 : 0;
    state.counters["gravacao_ms"] = PercentilMs(gravacao, 0.5);
    state.counters["razao_gravacao"] = pisoP50 > 0 ? PercentilMs(gravacao, 0.5) / pisoP50 : 0;
    state.counters["apos_venda_ms"] = PercentilMs(aposVenda, 0.5);
    state.counters["tela_livre_ate_arquivos_ms"] = PercentilMs(esperaArquivos, 0.5);
}
BENCHMARK(BM_FechamentoComPiso)->Unit(benchmark::kMillisecond)->Iterations(200);

// n stored coupon rows: one stored coupon, copied by a procedure under every further key (which
// is its COO as well).
void encherLinhas(benchmark::State& state, int64_t n) {
    RegCupom c = cabecalho(1);
    c.grave<"INDEXFIELD">(1);
    if (!GraveVendaSQL(c, {}, ContextoCupomSQL())) state.SkipWithError("row");
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) AS NOME FROM RDB$RELATION_FIELDS "
                                "WHERE RDB$RELATION_NAME = 'CUPOM_MAIN' ORDER BY RDB$FIELD_POSITION"));
    QStringList colunas, valores;
    for (q->abra(); q->ativa() && !q->eof(); q->proximo()) {
        const QString nome = q->campo("NOME").texto().trimmed();
        colunas << nome;
        valores << (nome == QLatin1String("INDEXFIELD") || nome == QLatin1String("NUMERO_COO") ? QStringLiteral(":K") : nome);
    }
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("CREATE PROCEDURE ENCHA_CUPONS (N INTEGER) AS DECLARE K INTEGER = 2; BEGIN "
                                "WHILE (:K <= :N) DO BEGIN INSERT INTO CUPOM_MAIN (%1) SELECT %2 FROM CUPOM_MAIN "
                                "WHERE INDEXFIELD = 1; K = :K + 1; END END")
                     .arg(colunas.join(','), valores.join(',')));
    if (!q->execute() || !t->confirme()) state.SkipWithError(q->erro().texto().toStdString().c_str());
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("EXECUTE PROCEDURE ENCHA_CUPONS(%1)").arg(n));
    if (!q->execute() || !t->confirme()) state.SkipWithError(q->erro().texto().toStdString().c_str());
}

// The recovery at the sales entry when no sale was left open, on a database that holds n stored
// coupons (their rows put in by one block).
void BM_RecupereCupomAberto(benchmark::State& state) {
    Estacao estacao;
    encherLinhas(state, state.range(0));
    DocumentoEmMemoria buffer;
    for (auto _ : state)
        if (RecupereCupomAberto(buffer) != DesfechoRecuperacao::Nenhum) state.SkipWithError("recovery");
}
BENCHMARK(BM_RecupereCupomAberto)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The look for a printer coupon already stored, which every store of one makes first, among n
// stored coupons (found: the last one; not found: a number still to come).
void BM_ProcureCupomGravado(benchmark::State& state) {
    Estacao estacao;
    const int32_t n = int32_t(state.range(0));
    encherLinhas(state, n);
    RegCupom achado, novo;
    for (RegCupom* c : {&achado, &novo}) {
        c->grave<"NUMERO_SERIE_ECF">(frmMain().NumeroSerieECF);
        c->grave<"IDCOPIA">(3);
    }
    achado.grave<"NUMERO_COO">(n);
    novo.grave<"NUMERO_COO">(n + 1);
    for (auto _ : state)
        if (ReturnChaveCupomGravado(achado) != n || ReturnChaveCupomGravado(novo) != 0)
            state.SkipWithError("lookup");
}
BENCHMARK(BM_ProcureCupomGravado)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

}  // namespace cupom_bench
