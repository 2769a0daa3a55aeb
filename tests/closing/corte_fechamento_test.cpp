// A shift's closing cut by a power cut (or a kill) at each point of it (support/corte_energia.h),
// then the next start: the exports the closings owe are finished, and a shift left open is closed
// again. Whatever the point, the shift ends with the figures of a closing never cut, and its export
// file, its signature and its history copy are all there.
#include "cash/caixa_fixture.h"
#include "cash/fechamento_fixture.h"

#include "common/caminhos.h"
#include "data/bd.h"
#include "data/motor_estacao.h"
#include "support/corte_energia.h"

#include <QDir>

#include <cstdio>

namespace {

using namespace CorteEnergia;
using namespace FixtureFechamento;

class CorteFechamento : public CaixaTest {
protected:
    QStringList rode(const QString& pasta, const QStringList& argumentos, const Gravacao* g = nullptr) {
        QByteArray saida;
        const int r = RodePrograma(PDV_FECHAMENTO_FILHO, QStringList{pasta, comBarra(pasta) + "SERVIDOR/", "PDV01"} + argumentos,
                                   {}, g, &saida);
        EXPECT_EQ(r, 0) << saida.toStdString();
        return QString::fromUtf8(saida).split('\n', Qt::SkipEmptyParts);
    }
    static QStringList com(const QStringList& linhas, const QString& prefixo) {
        QStringList l;
        for (const QString& x : linhas)
            if (x.startsWith(prefixo)) l << x.mid(prefixo.size());
        return l;
    }
};

TEST_F(CorteFechamento, AClosingCutAtAnyPointEndsWithTheCleanFiguresAndItsExportWhole) {
    constexpr int32_t turno = 2000611;
    const QString exportacao = QStringLiteral("15122026.000");
    QString erro;
    ASSERT_TRUE(PrepareMotorCompartilhado(estacao.pasta(), &erro)) << erro.toStdString();
    ApagueArquivos();
    PrepareEstacao(estacao.pasta(), turno);
    TBD::libere();
    const QStringList esperado = Esperado(turno);

    Gravacao g(estacao.pasta());
    ASSERT_TRUE(g.valida()) << g.erro().toStdString();
    const QStringList fechado = rode(g.raiz(), {"passo", QString::number(turno), "nenhum"}, &g);
    ASSERT_TRUE(fechado.contains("fim 0")) << fechado.join('\n').toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    ASSERT_EQ(g.confiraFinal(), QString());
    std::printf("%d notes, %d points\n%s\n", int(g.notas().size()), int(g.pontos().size()), qPrintable(g.resumo()));
    const QStringList arquivos{"DATA/SHARE/" + exportacao, "DATA/SHARE/" + exportacao + ".SGN",
                               "DATA/SHARE/HISTORICO/" + exportacao, "DATA/SHARE/HISTORICO/" + exportacao + ".SGN"};
    const QStringList inteiro = com(rode(g.raiz(), {"resultado", QString::number(turno), exportacao}), "arquivo ");
    ASSERT_EQ(inteiro.size(), arquivos.size()) << inteiro.join('\n').toStdString();

    QTemporaryDir dir;
    int n = 0;
    for (const PontoCorte& p : PontosAVerificar(g, {}, {}, 6)) {
        SCOPED_TRACE(p.nome().toStdString());
        const QString pasta = dir.path() + '/' + QString::number(++n);
        ASSERT_TRUE(g.reconstrua(p.ponto, p.variante, pasta, p.semente)) << g.erroReconstrucao().toStdString();
        // The next start: the exports owed, then the shift closed again when it is still open.
        const QStringList pendentes = rode(pasta, {"pendentes"});
        QStringList resultado = rode(pasta, {"resultado", QString::number(turno), exportacao});
        if (com(resultado, "resultado ").value(0).startsWith("CAIXA|ABERTO")) {
            const QStringList denovo = rode(pasta, {"passo", QString::number(turno), "nenhum"});
            EXPECT_TRUE(denovo.contains("fim 0")) << denovo.join('\n').toStdString();
            rode(pasta, {"pendentes"});
            resultado = rode(pasta, {"resultado", QString::number(turno), exportacao});
        }
        EXPECT_EQ(com(resultado, "resultado "), esperado) << pendentes.join('\n').toStdString();
        EXPECT_EQ(com(resultado, "arquivo "), inteiro) << "the export, its signature or its history copy is missing";
        if (HasFailure()) break;
    }
    std::printf("closing cut at %d points\n", n);
}

}  // namespace
