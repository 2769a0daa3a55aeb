// The last-coupon history's index never points past lines a power cut took: the lines are on
// the disk before the index moves.
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "coupon/cupom_registros.h"
#include "coupon/historico_ucf.h"
#include "data/records/registros_ordenados.h"
#include "support/corte_energia.h"
#include "support/operador_sem_tela.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One stored coupon with one item, then a history pass.
TEST(CorteHistoricoUCF, DISABLED_Passagem) {
    const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
    if (raiz.isEmpty()) GTEST_SKIP();
    static OperadorSemTela operador;
    instaleOperador(&operador);
    frmMain().definaPastas(raiz);
    frmMain().CNPJ = QStringLiteral("00.000.000/0001-91");
    HistoricoUCFAtivo() = true;
    CorteEnergia::Marque(raiz, QStringLiteral("inicio"));
    const bool feito = GraveHistoricoUCF();
    CorteEnergia::Marque(raiz, QStringLiteral("feito"));
    std::exit(feito ? 0 : 1);
}

TEST(CorteHistoricoUCFTeste, AfterACutTheIndexNeverPointsPastLinesThatAreNotThere) {
    QTemporaryDir dir;
    const QString raiz = dir.path() + "/estacao";
    EstadoMain& m = frmMain();
    const QString antes = m.PastaPrograma;
    m.definaPastas(raiz);
    ASSERT_TRUE(QDir().mkpath(m.PastaPDV));
    RegCupom c;
    c.grave<"INDEXFIELD">(41);
    c.grave<"NUMERO_COO">(1201);
    c.grave<"IDCOPIA">(1);
    c.grave<"DATA">(QStringLiteral("15/03/2024"));
    c.grave<"TOTAL">(Valor::deInteiro(10));
    c.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(c));
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDAT(), c, true), 0);
    RegCupomProduto i;
    i.grave<"INDEXFIELD_CUPOM_MAIN">(41);
    i.grave<"NUMERO_ITEM">(1);
    i.grave<"TOTAL">(Valor::deInteiro(10));
    i.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(i));
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomProdutosDAT(), i, true), 0);
    m.definaPastas(antes);

    CorteEnergia::Gravacao g(raiz);
    ASSERT_TRUE(g.valida());
    QByteArray saida;
    ASSERT_EQ(CorteEnergia::RodeTeste("CorteHistoricoUCF.DISABLED_Passagem", {{"PDV_CORTE_PASTA", g.raiz()}}, &g, &saida), 0)
        << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    EXPECT_EQ(g.confiraFinal(), QString());
    int vistos = 0;
    for (const int ponto : g.pontos("inicio", "feito")) {
        for (const auto v : {CorteEnergia::Variante::Corte, CorteEnergia::Variante::Rasgado}) {
            const QString depois = dir.path() + "/p" + QString::number(ponto) + CorteEnergia::NomeVariante(v);
            ASSERT_TRUE(g.reconstrua(ponto, v, depois, uint32_t(ponto)));
            const QString ucf = depois + "/DATA/PDV/UCF/";
            if (LeiaLinhaArquivo(ucf + "HISTUCF.IDX", 1) != QLatin1String("42")) continue;
            ++vistos;
            QStringList linhas;
            LeiaArquivoTexto(ucf + "HIST.UCF", linhas);
            EXPECT_EQ(linhas.size(), 2) << "point " << ponto << ' ' << CorteEnergia::NomeVariante(v)
                                        << ": the index moved past the coupon's lines";
        }
    }
    EXPECT_GT(vistos, 0) << "the index never moved";
}

}  // namespace
