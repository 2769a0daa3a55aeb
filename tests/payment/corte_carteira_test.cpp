// A power cut right after the wallet noted a stored sale at the end of its orders' note (the whole
// note could not be rewritten): the line is on the disk, so the next start never refunds the
// order that paid the sale.
#include "support/corte_energia.h"

#include "common/estado.h"
#include "payment/carteira/carteira_digital.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace CorteEnergia;

const char* const VarPastaNota = "PDV_TESTE_CARTEIRA_PASTA_NOTA";
const char* const VarEstacao = "PDV_TESTE_CARTEIRA_ESTACAO";
constexpr int32_t Venda = 701;

// A folder under raiz whose note's name is just within the system's limit on a path, the
// temporary file the rewrite makes beside it not: every rewrite of the note fails, an append works.
QString pastaNoLimite(const QString& raiz) {
    const QString nome = QStringLiteral("/CARTEIRA_DIGITAL.PND");
    QString fundo = raiz;
    while (fundo.size() + 1 + 200 + nome.size() < 4040) fundo += u'/' + QString(200, u'D');
    fundo += u'/' + QString(4088 - nome.size() - fundo.size() - 1, u'E');
    return fundo + u'/';
}

TEST(CorteCarteiraGravado, DISABLED_VendaGravada) {
    const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
    if (raiz.isEmpty()) GTEST_SKIP();
    frmMain().definaPastas(qEnvironmentVariable(VarEstacao));
    QDir().mkpath(frmMain().PastaLog);
    frmMain().PastaPDV = qEnvironmentVariable(VarPastaNota);
    // False: the note could not be rewritten, the sale was noted at its end instead.
    const bool reescrita = ApaguePedidosCarteiraDaVenda(Venda);
    Marque(raiz, QStringLiteral("anotada"));
    std::exit(reescrita ? 2 : 0);
}

TEST(CorteCarteira, AStoredSaleNotedAtTheEndOfTheNoteIsOnTheDiskRightAfter) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = QDir(dir.path()).canonicalPath();
    const QString raiz = base + "/raiz", depois = base + "/depo", estacao = base + "/estacao/";
    const QString pasta = pastaNoLimite(raiz);
    ASSERT_EQ((pasta + "CARTEIRA_DIGITAL.PND").size(), 4088);
    ASSERT_TRUE(QDir().mkpath(pasta));
    struct Volta {
        QString pasta;
        ~Volta() { frmMain().PastaPDV = pasta; }
    } volta{frmMain().PastaPDV};

    // The order that paid the sale, noted where a rewrite still works, then moved into place.
    frmMain().PastaPDV = base + "/curta/";
    PedidoCarteira pago;
    pago.identificador = QStringLiteral("PED-1");
    pago.numero = 5;
    pago.documento = Venda;
    pago.momento = QDateTime(QDate(2026, 3, 15), QTime(10, 0));
    pago.valor = Valor::deInteiro(30);
    pago.status = StatusCarteira::Pago;
    ASSERT_TRUE(GravePedidoCarteira(pago));
    ASSERT_TRUE(QFile::rename(ArquivoPedidosCarteira(), pasta + "CARTEIRA_DIGITAL.PND"));

    Gravacao g(raiz);
    ASSERT_TRUE(g.valida()) << g.erro().toStdString();
    QByteArray saida;
    ASSERT_EQ(RodeTeste(QStringLiteral("CorteCarteiraGravado.DISABLED_VendaGravada"),
                        {{QStringLiteral("PDV_CORTE_PASTA"), raiz}, {VarPastaNota, pasta}, {VarEstacao, estacao}}, &g, &saida),
              0)
        << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    ASSERT_EQ(g.confiraFinal(), QString());
    const int ponto = g.marca(QStringLiteral("anotada"));
    ASSERT_GE(ponto, 0) << saida.toStdString();
    ASSERT_TRUE(g.reconstrua(ponto, Variante::Corte, depois)) << g.erroReconstrucao().toStdString();

    // The next start reads the note the cut left: the sale's order is gone with it.
    frmMain().PastaPDV = depois + pasta.mid(raiz.size());
    ASSERT_TRUE(QFile::exists(ArquivoPedidosCarteira()));
    QList<PedidoCarteira> pedidos;
    ASSERT_TRUE(PedidosCarteiraAnotados(pedidos));
    EXPECT_TRUE(pedidos.isEmpty()) << g.resumo().toStdString();
}

}  // namespace
