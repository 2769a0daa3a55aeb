// The cancelling of the last coupon cut by a power cut (or a kill) at each of its points, then
// the next start: the cancelling is whole or not there at all. When the printer cancelled the
// coupon, the stores hold it cancelled (its row, its CUPOM.DAT record), its cash entry counts
// nothing, and the nozzle's totalizer, its tank and the products' stock are back as before the
// sale, given back once; when the printer did not, everything is as the sale left it. No note of
// the cancelling is left.
#include "corte_teste.h"

#include "coupon/abertura_cupom.h"
#include "coupon/cancelamento_cupom.h"
#include "customers/gravacao_cupom_estacao.h"
#include "venda/cancelamento_venda.h"

#include <QDir>

#include <cstdio>

namespace {

using namespace CorteEnergia;
using namespace CorteFechamento;

int rodeCaixaCancelamento() {
    if (!PrepareCaixaCorte()) return 3;
    TurnoVenda turno;
    if (!TurnoDoCaixaFilho(VarTurno, turno)) return 8;
    const QString pasta = qEnvironmentVariable(VarPasta);
    const QString modo = qEnvironmentVariable(VarModo);
    if (modo == QLatin1String("recupera")) {
        // The next start: a cancelling stopped half-way settled, then the sales menu's recovery.
        const bool concluido = ConcluaCancelamentoInterrompido();
        DocumentoEmMemoria documento;
        RecupereCupomAberto(documento);
        DigaFato("concluido", concluido ? 1 : 0);
        DigaFato("nota_cancelamento", QFile::exists(ArquivoNotaCancelamento()) && [] {
            NotaCancelamentoCupom n;
            return LeiaNotaCancelamento(n);
        }() ? 1 : 0);
        DigaFatosVenda(turno.Chave);
        TBD::libere();
        return 0;
    }
    if (modo == QLatin1String("venda")) {
        const bool fechado = VendaCorte(turno);
        TBD::libere();
        return fechado ? 0 : 7;
    }
    Marque(pasta, QStringLiteral("cancela"));
    const bool cancelado = CanceleUltimoCupom(true, 0);
    Marque(pasta, QStringLiteral("fim"));
    TBD::libere();
    return cancelado ? 0 : 9;
}

class CorteCancelamento : public VendaTeste {
protected:
    int rode(const QString& modo, const QString& pasta, const Gravacao* g, QByteArray& saida) {
        return RodeTeste(QStringLiteral("CorteCancelamentoCaixa.DISABLED_Caixa"),
                         {{VarPasta, pasta}, {VarModo, modo}, {VarTurno, QString::number(turno_)}, {VarCOO, QString::number(coo_)}},
                         g, &saida);
    }
    int32_t turno_ = 0, coo_ = 0;
};

}  // namespace

// One till: only in the processes the test below starts.
TEST(CorteCancelamentoCaixa, DISABLED_Caixa) {
    if (qEnvironmentVariable(VarPasta).isEmpty()) GTEST_SKIP();
    std::exit(rodeCaixaCancelamento());
}

TEST_F(CorteCancelamento, ACancellingCutAtAnyPointIsWholeOrNotThereAtTheNextStart) {
    PrepareCaixaFechamento();
    turno_ = abraTurno();
    ASSERT_GT(turno_, 0);
    coo_ = estadoECF().COO + 1;
    TBD::libere();
    QByteArray saida;
    QTemporaryDir dir;
    // The station before the sale, for the stock the cancelling gives back.
    ASSERT_TRUE(CopiePasta(estacao.pasta(), dir.path() + "/antes"));
    ASSERT_EQ(rode(QStringLiteral("venda"), estacao.pasta(), nullptr, saida), 0) << saida.toStdString();

    Gravacao g(estacao.pasta());
    ASSERT_TRUE(g.valida()) << g.erro().toStdString();
    g.definaPares({QDir(g.raiz()).relativeFilePath(QDir(PastaECFSimulado()).absolutePath())});
    ASSERT_EQ(rode(QStringLiteral("cancela"), g.raiz(), &g, saida), 0) << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    ASSERT_EQ(g.confiraFinal(), QString());

    const auto estadoEm = [&](int ponto, Variante v, uint32_t semente, const QString& nome) {
        const QString pasta = dir.path() + '/' + nome;
        EXPECT_TRUE(g.reconstrua(ponto, v, pasta, semente)) << g.erroReconstrucao().toStdString();
        QByteArray s;
        EXPECT_EQ(rode(QStringLiteral("recupera"), pasta, nullptr, s), 0) << s.toStdString();
        std::map<QString, QString> f = Fatos(s);
        f["saida"] = QString::fromLocal8Bit(s);
        return f;
    };
    const auto vendido = estadoEm(g.marca("cancela"), Variante::Corte, 0, "vendido");
    const auto cancelado = estadoEm(int(g.notas().size()) - 1, Variante::Morte, 0, "cancelado");
    ASSERT_EQ(Fato(vendido, "cancelado"), "0") << Fato(vendido, "saida").toStdString();
    ASSERT_EQ(Fato(cancelado, "cancelado"), "1") << Fato(cancelado, "saida").toStdString();
    QByteArray s;
    ASSERT_EQ(rode(QStringLiteral("recupera"), dir.path() + "/antes", nullptr, s), 0) << s.toStdString();
    const auto antesDaVenda = Fatos(s);
    for (const char* campo : {"encerrante", "tanque", "estoque0", "estoque1"}) {
        EXPECT_EQ(Fato(cancelado, campo), Fato(antesDaVenda, campo)) << campo << " given back as before the sale";
        EXPECT_NE(Fato(vendido, campo), Fato(antesDaVenda, campo)) << campo << " moved by the sale";
    }
    std::printf("%d notes, %d points\n%s\n", int(g.notas().size()), int(g.pontos("cancela", "fim").size()),
                qPrintable(g.resumo()));

    int vistos = 0;
    for (const PontoCorte& p : PontosAVerificar(g, "cancela", "fim", 6)) {
        SCOPED_TRACE(p.nome().toStdString());
        const auto f = estadoEm(p.ponto, p.variante, p.semente, QString::number(vistos++));
        const QString onde = p.nome() + '\n' + Fato(f, "saida");
        const bool naImpressora = Fato(f, "ecf_cancelamentos") != Fato(vendido, "ecf_cancelamentos");
        EXPECT_EQ(Fato(f, "nota_cancelamento"), "0") << onde.toStdString();
        EXPECT_EQ(Fato(f, "gravados"), "1") << onde.toStdString();
        EXPECT_EQ(Fato(f, "registros_dat"), "1") << onde.toStdString();
        EXPECT_EQ(Fato(f, "lancamentos"), "1") << onde.toStdString();
        const auto& esperado = naImpressora ? cancelado : vendido;
        for (const char* campo : {"cancelado", "cancelado_dat", "valor_lancamento", "tipo_lancamento", "encerrante", "tanque",
                                  "estoque0", "estoque1"})
            EXPECT_EQ(Fato(f, campo), Fato(esperado, campo)) << campo << '\n' << onde.toStdString();
        if (HasFailure()) break;
    }
    std::printf("cancelling cut at %d points\n", vistos);
}
