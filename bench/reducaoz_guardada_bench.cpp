// The guarded Z's own work after the printer's Z on a day of 2 000 coupons (three items each, one
// of them fuel) and eight nozzles under the PAF-ECF rules: the note, the guard file, the nozzles'
// totalizers, the day's stock snapshot, the next-coupon record, the day's Z record from its
// coupons and the signed Registros do PAF-ECF file (its R records the day's Movimento por ECF).
// Beside the floor: the plain reads of the day's records, one durable append to each record file
// and the file's bytes written and synced once.
#include "apoio_bench.h"
#include "pisos_bench.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "coupon/cupom_registros.h"
#include "coupon/estado_cupom.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "data/schema/bdversion.h"
#include "fiscal/comandos/reducaoz_guardada.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace reducaoz_guardada_bench {

namespace {

constexpr int32_t Cupons = 2000;
const int32_t Dia = DataToDiaSerial(QStringLiteral("10/05/2024"));

struct Estacao {
    QTemporaryDir pasta;
    bool pronta = false;

    Estacao() {
        EstadoMain& e = frmMain();
        e.definaPastas(pasta.path());
        for (const QString& p : {e.PastaPDV, e.PastaDados, e.PastaTemp, e.PastaLog}) QDir().mkpath(p);
        e.NumeroPDV = 1;
        e.NumeroSerieECF = QStringLiteral("BE091110100011223344");
        e.AliquotasECF = QStringList{QStringLiteral("T18,00")};
        e.CNPJ = QStringLiteral("12.345.678/0001-95");
        e.RazaoSocial = QStringLiteral("POSTO EXEMPLO LTDA");
        estadoCupom().RegrasPAF = true;
        pronta = graveBicos() && graveCadastros() && graveCupons() && crieBancos();
    }

    // The registries the Registros do PAF-ECF file lists: a shop product and the fuel.
    static bool graveCadastros() {
        RegProduto p;
        p.grave<"INDEXFIELD">(1);
        p.grave<"CODIGOBARRA">(Valor::deInteiro(7891000100103));
        p.grave<"DESCRICAO">(QStringLiteral("PRODUTO DA LOJA"));
        p.grave<"ALIQUOTAICMS">(Valor::deInteiro(18));
        p.grave<"VENDAFINAL">(Valor::deInteiro(6));
        RegCombustivel c;
        c.grave<"INDEXFIELD">(1);
        c.grave<"Descricao">(QStringLiteral("GASOLINA COMUM"));
        c.grave<"CodigoCombustivel">(Valor::deInteiro(300));
        c.grave<"PrecoUnitario">(Valor::deInteiro(6));
        c.grave<"AliquotaICMS">(Valor::deInteiro(25));
        return GraveRegistroOrdenado(CaminhoDados("PRODUTOS.DAT"), p, true) == 0 &&
               GraveRegistroOrdenado(CaminhoDados(ArquivoCombustiveis), c, true) == 0;
    }

    // The server database the file reads the pump interventions from.
    bool crieBancos() {
        EstadoMain& m = frmMain();
        m.BancoLocal = m.BancoServer = ConfigBancoDados();
        m.BancoLocal.Maquina = QStringLiteral("LOCALHOST");
        m.BancoServer.Path = pasta.path() + "/DATA/BD/";
        QDir().mkpath(m.BancoServer.Path);
        for (const char* nome : {"PEMUPDV.FDB", "PEMUPDV_SERVER.FDB"}) {
            Conexao c;
            c.BancoDados = m.BancoServer.Path + nome;
            if (!c.crieBanco()) return false;
        }
        return BD().FB_IniciarBancoLocal() && BD().FB_IniciarBancoSERVER() && TBDVersion::AtualizarEstruturaBD();
    }

    static bool grave(const QString& nome, int tamanho, const QByteArray& bytes) {
        auto a = AcessoArquivosSistema().crieNovo(nome, tamanho);
        return a && a->grave(bytes.constData(), bytes.size() / tamanho) && a->sincronize();
    }

    static bool graveBicos() {
        for (int i = 1; i <= 8; ++i) {
            RegBico b;
            b.grave<"INDEXFIELD">(i);
            b.grave<"CodigoVenda">(i);
            b.grave<"CodigoPemu">(100 + i);
            b.grave<"EncerranteAtual">(Valor::deInteiro(10000 * i));
            if (GraveBico(b) != 0) return false;
        }
        return true;
    }

    static bool graveCupons() {
        QByteArray cab, itens, idx, dtm;
        const QString data = DiaSerialToData(Dia);
        for (int32_t chave = 1; chave <= Cupons; ++chave) {
            RegCupom r;
            r.grave<"INDEXFIELD">(chave);
            r.grave<"DATA">(data);
            r.grave<"HORA">(QStringLiteral("10:00"));
            r.grave<"NUMERO_COO">(chave);
            r.grave<"NUMERO_CCF">(chave);
            r.grave<"IDCOPIA">(1);
            r.grave<"TOTAL">(Valor::deInteiro(90));
            r.grave<"FORMAPG_COD">(1, 0);
            r.grave<"VALOR">(Valor::deInteiro(90), 0);
            r.grave<"DATA_MOVIMENTO">(QString::number(Dia));
            r.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(r));
            cab += r.bytes();
            for (int i = 1; i <= 3; ++i) {
                RegCupomProduto p;
                p.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
                p.grave<"NUMERO_ITEM">(i);
                p.grave<"TIPOITEM">(i == 1 ? 1 : 0);
                p.grave<"BICO_COD">(i == 1 ? 1 + chave % 8 : 0);
                p.grave<"PRODUTO_DESC">(i == 1 ? QStringLiteral("GASOLINA COMUM") : QStringLiteral("PRODUTO DA LOJA"));
                p.grave<"ALIQUOTA_ICMS">(Valor::deInteiro(18));
                p.grave<"QUANTIDADE">(Valor::deInteiro(5));
                p.grave<"PRECO_VENDA">(Valor::deInteiro(6));
                p.grave<"TOTAL">(Valor::deInteiro(30));
                p.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(p));
                itens += p.bytes();
            }
            RegCupomIDX e;
            e.grave<"DIA">(Dia);
            e.grave<"INDEXFIELD">(chave);
            idx += e.bytes();
            RegCupomDTM d;
            d.grave<"DATA_MOVIMENTO">(Dia);
            d.grave<"INDEXFIELD">(chave);
            d.grave<"IDCOPIA">(1);
            dtm += d.bytes();
        }
        return grave(ArquivoCupomDAT(), RegCupom::Tamanho, cab) &&
               grave(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, itens) &&
               grave(ArquivoCupomIDX(), RegCupomIDX::Tamanho, idx) && grave(ArquivoCupomDTM(), RegCupomDTM::Tamanho, dtm);
    }

    // The register as before the day's Z.
    void limpe() const {
        const QString pdv = frmMain().PastaPDV;
        for (const QString& n : QDir(pdv).entryList({"REDUCAOZ*", "W6169161*", "W6169160*", "LASTZ-*", "*.TXT"}))
            QFile::remove(pdv + n);
        for (const QString& n : QDir(frmMain().PastaTemp).entryList({"*.TXT", "*.txt"})) QFile::remove(frmMain().PastaTemp + n);
        for (const QString& n : QDir(frmMain().PastaPrograma).entryList({"*.txt", "*.TXT"}))
            QFile::remove(frmMain().PastaPrograma + n);
    }
};

double leiaTudo(const QString& nome) {
    QElapsedTimer t;
    t.start();
    QFile f(nome);
    if (f.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(f.readAll());
    return double(t.nsecsElapsed()) / 1e6;
}

double graveESincronize(const QString& nome, qint64 tamanho) {
    QElapsedTimer t;
    t.start();
    const int fd = ::open(QFile::encodeName(nome).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const QByteArray bytes(int(tamanho), 'R');
    benchmark::DoNotOptimize(::write(fd, bytes.constData(), size_t(bytes.size())));
    ::fdatasync(fd);
    ::close(fd);
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_TrabalhoAposReducaoZ(benchmark::State& state) {
    AplicacaoBench();
    static Estacao e;
    if (!e.pronta) {
        state.SkipWithError("station not written");
        return;
    }
    OperadorAutomatico operador;
    instaleOperador(&operador);
    QTemporaryDir pastaPiso;
    PisoArquivos piso(pastaPiso.path(), {RegReducaoZ::Tamanho, RegReducaoZAliquota::Tamanho, 12, 68, 164});
    std::vector<double> ms, pisoMs;
    for (auto _ : state) {
        e.limpe();
        DadosReducaoZFeita d;
        d.diaMovimento = d.diaRegistro = Dia;
        d.reducao = 1;
        d.coo = Cupons + 1;
        d.gt = Valor::deInteiro(180000);
        d.momento = QStringLiteral("1");
        d.dataHora = DiaSerialToData(Dia) + QStringLiteral("22:00:00");
        QElapsedTimer t;
        t.start();
        if (!RegistreReducaoZFeita(d, FontesEncerrantesZ())) {
            state.SkipWithError("the day was not recorded");
            break;
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        const QStringList copias = QDir(frmMain().PastaPrograma).entryList({"*.txt", "*.TXT"});
        if (copias.isEmpty()) {
            state.SkipWithError("no Registros do PAF-ECF file was handed over");
            break;
        }
        const qint64 tamanho = copias.isEmpty() ? 0 : QFileInfo(frmMain().PastaPrograma + copias.first()).size();
        pisoMs.push_back(leiaTudo(ArquivoCupomDAT()) + leiaTudo(ArquivoCupomProdutosDAT()) + leiaTudo(ArquivoCupomDTM()) +
                         piso.acrescenteESincronize() + graveESincronize(pastaPiso.filePath("REGISTROS.TXT"), tamanho));
    }
    instaleOperador(nullptr);
    RelateRazao(state, PercentilMs(ms, 0.5), PercentilMs(pisoMs, 0.5));
}
BENCHMARK(BM_TrabalhoAposReducaoZ)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

}  // namespace reducaoz_guardada_bench
