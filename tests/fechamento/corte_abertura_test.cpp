// A power cut, and a kill, at every point of a sale's first item, which opens the document: the
// opening's note, the printer's coupon, the header's row, the item's row and its printer command.
// The till's writes and syncs are recorded (support/corte_energia.h), the disk rebuilt as a cut at
// each point would leave it, and the next start's recovery run on it, with the next opening's check
// of a coupon left on the printer. Whatever the point: nothing is left open on the printer nor in
// the rows; a coupon the printer opened is stored once, as cancelled; one it never opened is not
// stored at all.
//
// Every point from the printer's opening on is cut; before it, an even sample (all of them with
// PDV_CORTE_TODOS=1).
#include "corte_teste.h"

#include "coupon/abertura_cupom.h"
#include "coupon/arquivos_cupom_rasgados.h"
#include "customers/gravacao_cupom_estacao.h"
#include "printers/bemafi32_simulada.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

using namespace CorteEnergia;
using namespace CorteFechamento;

int rodeCaixaAberturaCortada() {
    if (!PrepareCaixaCorte()) return 3;
    TurnoVenda turno;
    if (!TurnoDoCaixaFilho(VarTurno, turno)) return 8;
    const QString pasta = qEnvironmentVariable(VarPasta);
    if (qEnvironmentVariable(VarModo) == QLatin1String("recupera")) {
        RefacaArquivosCupomRasgados();
        DocumentoEmMemoria documento;
        const DesfechoRecuperacao d = RecupereCupomAberto(documento);
        const bool livre = ECF_VerifiqueCupomTravado(EtapasGravacaoCupomDaEstacao(), nullptr, &documento);
        DigaFato("desfecho", int(d));
        DigaFato("livre", livre ? 1 : 0);
        DigaFato("ecf_coo", ECFSimulado(PastaECFSimulado()).dados().COO);
        DigaFatosVenda(turno.Chave);
        TBD::libere();
        return 0;
    }
    TelaVendas tela;
    tela.definaTurno(turno);
    tela.FormCreate();
    if (tela.FormShow() != ResultadoAbertura::Pronta) return 5;
    instalePassoComandoECFSimulado([&pasta](bool executado, const QString& comando) {
        if (executado && comando == QLatin1String("AbreCupomMFD")) Marque(pasta, QStringLiteral("aberto"));
    });
    Marque(pasta, QStringLiteral("inicio"));
    tela.digite(CodigoDemo(0));
    tela.Enter();
    tela.Enter();
    QCoreApplication::processEvents();
    const bool aberto = tela.CupomAbertoNaTela();
    Marque(pasta, QStringLiteral("fim"));
    instalePassoComandoECFSimulado(nullptr);
    TBD::libere();
    return aberto ? 0 : 7;
}

class CorteAbertura : public VendaTeste {
protected:
    std::map<QString, QString> recupere(const QString& pasta, QByteArray& saida) {
        const int r = RodeTeste(QStringLiteral("CorteAberturaCaixa.DISABLED_Caixa"),
                                {{VarPasta, pasta},
                                 {VarModo, QStringLiteral("recupera")},
                                 {VarTurno, QString::number(turno_)},
                                 {VarCOO, QString::number(coo_)}},
                                nullptr, &saida);
        EXPECT_EQ(r, 0) << saida.toStdString();
        return Fatos(saida);
    }
    int32_t turno_ = 0, coo_ = 0;
};

}  // namespace

// One till: only in the processes the test below starts.
TEST(CorteAberturaCaixa, DISABLED_Caixa) {
    if (qEnvironmentVariable(VarPasta).isEmpty()) GTEST_SKIP();
    std::exit(rodeCaixaAberturaCortada());
}

TEST_F(CorteAbertura, AFirstItemCutAtAnyPointLeavesItsCouponStoredCancelledOnceOrNeverOpened) {
    PrepareCaixaFechamento();
    turno_ = abraTurno();
    ASSERT_GT(turno_, 0);
    coo_ = estadoECF().COO + 1;
    TBD::libere();
    Gravacao g(estacao.pasta());
    ASSERT_TRUE(g.valida()) << g.erro().toStdString();
    // The printer is a device of its own: the till's power does not reach its memory.
    g.definaPares({QDir(g.raiz()).relativeFilePath(QDir(PastaECFSimulado()).absolutePath())});
    QByteArray saida;
    ASSERT_EQ(RodeTeste(QStringLiteral("CorteAberturaCaixa.DISABLED_Caixa"),
                        {{VarPasta, g.raiz()}, {VarModo, QStringLiteral("abre")}, {VarTurno, QString::number(turno_)}},
                        &g, &saida),
              0)
        << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    ASSERT_EQ(g.confiraFinal(), QString());
    ASSERT_GE(g.marca("inicio"), 0);
    ASSERT_GE(g.marca("aberto"), 0);
    ASSERT_GE(g.marca("fim"), 0);
    std::printf("%d notes, %d points\n%s\n", int(g.notas().size()), int(g.pontos("inicio", "fim").size()),
                qPrintable(g.resumo()));

    std::vector<PontoCorte> pontos = PontosAVerificar(g, "inicio", "aberto", 3);
    for (const PontoCorte& p : PontosAVerificar(g, "aberto", "fim", 1000)) pontos.push_back(p);
    // The whole opening as it ended, killed right after: the coupon the printer holds.
    pontos.push_back({int(g.notas().size()) - 1, Variante::Morte, 0});
    QTemporaryDir dir;
    int vistos = 0, abertos = 0;
    for (const PontoCorte& p : pontos) {
        SCOPED_TRACE(p.nome().toStdString());
        const QString pasta = dir.path() + '/' + QString::number(vistos++);
        ASSERT_TRUE(g.reconstrua(p.ponto, p.variante, pasta, p.semente)) << g.erroReconstrucao().toStdString();
        QByteArray s;
        const auto f = recupere(pasta, s);
        const QString onde = p.nome() + '\n' + QString::fromLocal8Bit(s);
        EXPECT_EQ(Fato(f, "livre"), "1") << onde.toStdString();
        EXPECT_EQ(Fato(f, "ecf_livre"), "1") << onde.toStdString();
        EXPECT_EQ(Fato(f, "abertos"), "0") << onde.toStdString();
        // Cancelled by the recovery or the next opening's check: one document more.
        const bool abertoNoECF = Fato(f, "ecf_coo").toInt() > coo_;
        abertos += abertoNoECF;
        if (abertoNoECF) {
            EXPECT_EQ(Fato(f, "gravados"), "1") << onde.toStdString();
            EXPECT_EQ(Fato(f, "cancelado"), "1") << onde.toStdString();
            EXPECT_EQ(Fato(f, "cancelado_dat"), "1") << onde.toStdString();
            EXPECT_EQ(Fato(f, "registros_dat"), "1") << onde.toStdString();
        } else {
            EXPECT_EQ(Fato(f, "ecf_coo"), QString::number(coo_ - 1)) << onde.toStdString();
            EXPECT_EQ(Fato(f, "gravados"), "0") << onde.toStdString();
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(abertos, 0);
    std::printf("first item cut at %d points, %d with the coupon opened on the printer\n", vistos, abertos);
}
