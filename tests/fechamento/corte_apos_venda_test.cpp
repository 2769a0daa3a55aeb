// A power cut at every point of a sale's steps after its store, then the next start: the steps
// that must never run twice run exactly once over the cut and the start. The sale, on the
// customer's voucher at a food till, is registered with the station's loyalty network (its card
// and the transaction file for the exchange), with Lumbrex (the programme's file), Dotz and
// ClubPetro (their transactions, and the items sent to the ClubPetro service), goes to the kitchen
// (its production status), prints the customer's receipt of the debt and leaves its file for the
// station's outside management system. Whatever the point, each
// of those is there once when the sale stands and not at all when it does not; the receipt is
// never printed twice; and the start never asks the operator again for a programme whose
// transaction the cut left on the disk.
//
// Within CI's time an even sample of the points is cut; PDV_CORTE_TODOS=1 cuts at every one
// (scripts/corte-energia).
#include "corte_teste.h"
#include "fidelidade_teste.h"

#include "common/arquivo_texto.h"
#include "common/texto.h"
#include "common/verificacao.h"
#include "coupon/apos_venda.h"
#include "coupon/arquivos_cupom_rasgados.h"
#include "coupon/comprovantes_venda.h"
#include "coupon/fidelidade_cupom.h"
#include "data/records/layouts_bicos.h"
#include "data/schema/bdversion.h"
#include "partners/clubpetro/frmclubpetro_main.h"
#include "partners/dotz/frmdotz_main.h"
#include "partners/exports/exportacao_terceiros.h"
#include "partners/fidelidade/frmfidelidade_lumbrex.h"
#include "partners/fidelidade/frmfidelidade_venda.h"
#include "partners/fidelidade/tela_fidelidade.h"
#include "support/bancos_servidor_teste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {

using namespace CorteEnergia;
using namespace CorteFechamento;

// The card of the station's loyalty network, active at its simulated query program.
const QString CartaoRede = QStringLiteral("12345678");
const QStringList Dialogos = {TfrmFidelidade_Venda::Nome, TfrmFidelidade_Lumbrex::Nome, TfrmDotz_Main::Nome,
                              TfrmClubPetro_Main::Nome};

QString pastaRede(const QString& estacao) { return comBarra(estacao) + "FIDELIDADE_SIMULADA/"; }

// The till's operator: registers in every loyalty dialog, pays on the customer's voucher; the
// dialogs shown counted by name.
class OperadorAposVenda final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador& p) override {
        std::fprintf(stderr, "box: %s\n", qPrintable(p.texto));
        return {p.texto.contains(QStringLiteral("Deseja realmente")) ? mrYes : mrOk, {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        ++vistos[nome];
        if (int r = 0; FidelidadeTeste::RegistreNoDialogo(d, nome, r)) return r;
        if (nome == QLatin1String(TfrmFidelidade_Venda::Nome)) {
            TelaFidelidadeVenda& t = static_cast<TfrmFidelidade_Venda&>(d).logica();
            t.cartaoDigitado = CartaoRede + ReturnCodigoVerificador(CartaoRede, 1);
            t.CartaoEnter();
            t.tecla(Qt::Key_Return, {});
            return t.registrado() ? mrOk : mrCancel;
        }
        if (nome != QLatin1String(TfrmVendas_Pgto::NomeForma)) return mrOk;
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        DigitePagamento(t, {{"5", ValorToTexto(TextoToValor(t.Total()))}});
        return t.fechada() ? t.resultado().resultado : 0;
    }
    std::map<QString, int> vistos;
};

int linhasComPrefixo(const QString& arquivo, const QString& prefixo) {
    QStringList l;
    CarregueArquivoTexto(arquivo, l);
    int n = 0;
    for (const QString& linha : l) n += linha.startsWith(prefixo) ? 1 : 0;
    return n;
}

int contagem(const QString& sql) { return LinhaDoServidorTeste(sql).toInt(); }

QString pastaExportacao() { return caminho(frmMain().PastaDados, "INTEGRACAO") + '/'; }

// What each step left, as facts with the prefix.
void digaFatosPassos(const QString& prefixo, int32_t coo) {
    const EstadoMain& m = frmMain();
    const int32_t chave =
        contagem(QStringLiteral("select max(INDEXFIELD) from CUPOM_MAIN where INDEXFIELD > 0 and NUMERO_COO = %1").arg(coo));
    const QDir troca(caminho(m.PastaDados, "FIDELIDADE"));
    // The network's file counts in the exchange or still beside the till.
    const QDir redePendente(caminho(m.PastaPDV, "FIDELIDADE_PENDENTE/" + QString::number(chave)));
    DigaFato(prefixo + "rede", troca.entryList({"*.SND"}, QDir::Files).size() +
                                   (chave > 0 ? redePendente.entryList({"*.SND"}, QDir::Files).size() : 0));
    int locais = 0;
    if (auto f = AbraCadastro(caminho(m.PastaDados, "W6169FID01.DAT"), RegTransacaoFidelidade::Tamanho)) {
        RegTransacaoFidelidade r;
        for (int64_t i = 0; i < f->quantidade(); ++i)
            if (f->posicione(i) && f->leia(r.dados()) && chave > 0 && r.leia<"CUPOM">() == chave) ++locais;
    }
    DigaFato(prefixo + "rede_local", locais);
    const QDir pendente(caminho(m.PastaPDV, "LUMBREX_PENDENTE/" + QString::number(chave)));
    DigaFato(prefixo + "lumbrex", troca.entryList({"*.CFT"}, QDir::Files).size() +
                                      (chave > 0 ? pendente.entryList({"*.CFT"}, QDir::Files).size() : 0));
    DigaFato(prefixo + "dotz", contagem(QStringLiteral("select count(*) from ZTODINT_MAIN where CUPOM_MAIN_ID = %1").arg(chave)));
    DigaFato(prefixo + "clubpetro",
             contagem(QStringLiteral("select count(*) from CLUBPETRO_MAIN where INDEXFIELD_CUPOM_MAIN = %1").arg(chave)));
    DigaFato(prefixo + "clubpetro_servico",
             linhasComPrefixo(FidelidadeTeste::PastaServicoClubPetro(m.PastaPrograma) + "PONTOS.TXT", QString::number(chave) + '|'));
    DigaFato(prefixo + "cozinha",
             contagem(QStringLiteral("select count(*) from CONTREQCOZ_STCOM where INDEXFIELD = %1").arg(chave)));
    // The outside system's file of the coupon, whole.
    int exportados = 0;
    for (const QFileInfo& i : QDir(pastaExportacao()).entryInfoList(QDir::Files))
        exportados += i.fileName() == TfrmExportacaoDeDadosSistemaTerceiro::NomeArquivo(coo, m.NumeroPDV) && i.size() > 0 ? 1 : 0;
    DigaFato(prefixo + "exportacao", exportados);
    QStringList jornal;
    CarregueArquivoTexto(PastaECFSimulado() + "JORNAL.TXT", jornal);
    // The lines the printer printed (its journal also holds the commands it was sent).
    DigaFato(prefixo + "comprovante",
             jornal.filter(QRegularExpression(QStringLiteral("^IMP +NO DOCUMENTO FISCAL NUMERO %1 *$").arg(coo))).size());
}

int rodeCaixaAposVenda() {
    static OperadorAposVenda operador;
    if (!PrepareCaixaCorte()) return 3;
    instaleOperador(&operador);
    FidelidadeTeste::LigueProgramasFidelidade();
    redeFidelidade() = RedeFidelidade{1001, 3, "REDE POSTO", "10.0.0.1", false};
    configComprovantePrazo() = ConfigComprovantePrazo{true, 1};
    // The station exports its coupons to an outside management system.
    auto& exportacao = TfrmExportacaoDeDadosSistemaTerceiro::configuracao();
    exportacao.IntegracaoTerceirosAtiva = true;
    exportacao.TipoIntegracaoTerceiros = 1;
    exportacao.PastaExportacaoTerceiros = pastaExportacao();
    QDir().mkpath(pastaExportacao());
    TurnoVenda turno;
    if (!TurnoDoCaixaFilho(VarTurno, turno)) return 8;
    const QString pasta = qEnvironmentVariable(VarPasta);
    if (qEnvironmentVariable(VarModo) == QLatin1String("recupera")) {
        const int32_t coo = qEnvironmentVariableIntValue(VarCOO);
        // A food till's cashier: its sales go to the kitchen.
        frmMain().ModoFood = true;
        RefacaArquivosCupomRasgados();
        digaFatosPassos("antes_", coo);
        operador.vistos.clear();
        DocumentoEmMemoria documento;
        RecupereCupomAberto(documento);
        digaFatosPassos({}, coo);
        for (const QString& d : Dialogos) DigaFato("dialogo_" + d, operador.vistos[d]);
        DigaFatosVenda(turno.Chave);
        TBD::libere();
        return 0;
    }
    // The cut points of interest begin once the coupon is stored; the kitchen's mode only then,
    // as the sales screen of a food till opens on its tables.
    instalePassoFechamento([pasta](const char* passo) {
        if (QByteArray(passo) != "grande total") return;
        frmMain().ModoFood = true;
        Marque(pasta, QStringLiteral("apos"));
    });
    const bool fechado = VendaCorte(turno);
    Marque(pasta, QStringLiteral("fim"));
    TBD::libere();
    return fechado ? 0 : 7;
}

class CorteAposVenda : public VendaTeste {
protected:
    std::map<QString, QString> recupere(const QString& pasta) {
        QByteArray saida;
        const int r = RodeTeste(QStringLiteral("CorteAposVendaCaixa.DISABLED_Caixa"),
                                {{VarPasta, pasta},
                                 {VarModo, QStringLiteral("recupera")},
                                 {VarTurno, QString::number(turno_)},
                                 {VarCOO, QString::number(coo_)},
                                 {VarPrazo, "1"}},
                                nullptr, &saida);
        EXPECT_EQ(r, 0) << saida.toStdString();
        std::map<QString, QString> f = Fatos(saida);
        f["saida"] = QString::fromLocal8Bit(saida);
        return f;
    }
    void prepareEstacao();
    int32_t turno_ = 0, coo_ = 0;
};

void CorteAposVenda::prepareEstacao() {
    PrepareCaixaFechamento();
    turno_ = abraTurno();
    ASSERT_GT(turno_, 0);
    coo_ = estadoECF().COO + 1;
    GraveClientePrazo();
    FidelidadeTeste::PrepareEstacaoFidelidade(estacao.pasta());
    // The kitchen's tables.
    for (const Passo& p : TBDVersion::Passos())
        if (p.banco == BancoEsquema::Servidor && p.numero == 30) ASSERT_TRUE(TBDVersion::RodePasso(p));
    // The network's query program and what it knows; every real of fuel earns a point.
    const EstadoMain& m = frmMain();
    const QString programa = caminho(m.PastaPrograma, "FIDELIDADE_001.PEMU");
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(PDV_FIDELIDADE_SIMULADA), programa));
    QDir().mkpath(pastaRede(m.PastaPrograma));
    ASSERT_TRUE(GraveArquivoTexto(pastaRede(m.PastaPrograma) + "CARTOES.TXT", CartaoRede + "|150,5|0|JOAO FIEL\n"));
    RegFidelidadeProduto regra;
    regra.grave<"Tipo">(0);
    regra.grave<"Valor2">(Valor::deInteiro(1));
    QFile f(caminho(m.PastaDados, "W6169150.DAT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(regra.bytes()), regra.bytes().size());
    f.close();
    TBD::libere();
}

}  // namespace

// One till: only in the processes the test below starts.
TEST(CorteAposVendaCaixa, DISABLED_Caixa) {
    if (qEnvironmentVariable(VarPasta).isEmpty()) GTEST_SKIP();
    std::exit(rodeCaixaAposVenda());
}

TEST_F(CorteAposVenda, EachStepThatMustNeverRunTwiceRunsOnceOverACutAnywhereAndTheNextStart) {
    prepareEstacao();
    if (HasFatalFailure()) return;
    Gravacao g(estacao.pasta());
    ASSERT_TRUE(g.valida()) << g.erro().toStdString();
    // The printer, the ClubPetro service and the loyalty network keep their own memory.
    const QDir raiz(g.raiz());
    g.definaPares({raiz.relativeFilePath(QDir(PastaECFSimulado()).absolutePath()),
                   raiz.relativeFilePath(QDir(FidelidadeTeste::PastaServicoClubPetro(frmMain().PastaPrograma)).absolutePath()),
                   raiz.relativeFilePath(QDir(pastaRede(frmMain().PastaPrograma)).absolutePath())});
    QByteArray saida;
    ASSERT_EQ(RodeTeste(QStringLiteral("CorteAposVendaCaixa.DISABLED_Caixa"),
                        {{VarPasta, g.raiz()}, {VarModo, QStringLiteral("venda")}, {VarTurno, QString::number(turno_)},
                         {VarPrazo, "1"}},
                        &g, &saida),
              0)
        << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    ASSERT_EQ(g.confiraFinal(), QString());
    ASSERT_GE(g.marca("apos"), 0) << saida.toStdString();

    QTemporaryDir dir;
    const auto estadoEm = [&](int ponto, Variante v, uint32_t semente, const QString& nome) {
        const QString pasta = dir.path() + '/' + nome;
        EXPECT_TRUE(g.reconstrua(ponto, v, pasta, semente)) << g.erroReconstrucao().toStdString();
        return recupere(pasta);
    };
    // The closing as it ended: every step once, nothing asked again.
    const auto depois = estadoEm(int(g.notas().size()) - 1, Variante::Morte, 0, "depois");
    const char* const passos[] = {"rede", "rede_local", "lumbrex", "dotz", "clubpetro", "cozinha", "comprovante", "exportacao"};
    for (const char* p : passos) ASSERT_EQ(Fato(depois, p), "1") << p << '\n' << Fato(depois, "saida").toStdString();
    ASSERT_GT(Fato(depois, "clubpetro_servico").toInt(), 0);
    for (const QString& d : Dialogos) ASSERT_EQ(Fato(depois, qPrintable("dialogo_" + d)), "0") << d.toStdString();

    std::printf("%d notes, %d points\n", int(g.notas().size()), int(g.pontos("apos", "fim").size()));
    int vistos = 0;
    // The power cut itself at every point in CI too: a step's window between its partner's file and
    // its mark is a point or two, which an even sample misses; the other variants sampled.
    std::vector<PontoCorte> verificar;
    for (const int p : g.pontos("apos", "fim")) verificar.push_back({p, Variante::Corte, uint32_t(p) * 31u + 7u});
    for (const PontoCorte& p : PontosAVerificar(g, "apos", "fim", 5))
        if (p.variante != Variante::Corte) verificar.push_back(p);
    for (const PontoCorte& p : verificar) {
        SCOPED_TRACE(p.nome().toStdString());
        const auto f = estadoEm(p.ponto, p.variante, p.semente, QString::number(vistos++));
        const QString onde = p.nome() + '\n' + Fato(f, "saida");
        const bool vendido = Fato(f, "gravados") == "1" && Fato(f, "cancelado") == "0";
        EXPECT_EQ(vendido, Fato(f, "ecf_coo_ultimo") == QString::number(coo_)) << onde.toStdString();
        for (const char* passo : passos) {
            if (QByteArray(passo) == "comprovante") {
                // Never a second one (the start prints none: a cut before the paper leaves none).
                EXPECT_LE(Fato(f, passo).toInt(), 1) << passo << '\n' << onde.toStdString();
                continue;
            }
            EXPECT_EQ(Fato(f, passo), vendido ? "1" : "0") << passo << '\n' << onde.toStdString();
        }
        EXPECT_EQ(Fato(f, "clubpetro_servico"), vendido ? Fato(depois, "clubpetro_servico") : "0") << onde.toStdString();
        // Asked again only for what the cut took.
        const struct {
            QString dialogo;
            const char* registro;
        } perguntas[] = {{TfrmFidelidade_Venda::Nome, "antes_rede"},
                         {TfrmFidelidade_Lumbrex::Nome, "antes_lumbrex"},
                         {TfrmDotz_Main::Nome, "antes_dotz"},
                         {TfrmClubPetro_Main::Nome, "antes_clubpetro"}};
        for (const auto& q : perguntas)
            if (Fato(f, q.registro) != "0")
                EXPECT_EQ(Fato(f, qPrintable("dialogo_" + q.dialogo)), "0") << q.dialogo.toStdString() << '\n' << onde.toStdString();
        if (HasFailure() && qEnvironmentVariableIsEmpty("PDV_CORTE_LEVANTAMENTO")) break;
    }
    std::printf("after-sale steps cut at %d points\n", vistos);
}
