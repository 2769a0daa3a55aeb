// The vehicle's average consumption after a plate sale: a table of histories (newest coupon first)
// with the figures and texts the box shows, and the box itself over a screen.
#include "common/campos.h"
#include "reports/forms/frmmediaconsumo.h"
#include "reports/media_consumo.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct CupomPlaca {
    const char* data;
    int odometro;
    const char* litros;
};

QStringList HistoricoPlacaTeste(std::initializer_list<CupomPlaca> cupons) {
    QStringList linhas;
    int chave = 1;
    for (const CupomPlaca& c : cupons)
        linhas << JunteCamposDelimitados(DelimitadorCampos,
                                         {QString::number(chave++), "1", QLatin1String(c.data), "10:00", "100,00", "CLIENTE",
                                          QString::number(c.odometro), "", QLatin1String(c.litros)});
    return linhas;
}

TEST(MediaConsumoTest, TableOfHistories) {
    using Cor = TextosConsumo::Cor;
    struct {
        const char* caso;
        QStringList historico;
        bool calcula;
        const char* atual;
        bool comAnterior;
        const char* linhaAnterior;
        const char* anterior;
        const char* variacao;
        Cor corAtual, corVariacao;
    } casos[] = {
        {"fell", HistoricoPlacaTeste({{"20/03/2026", 10500, "40,000"}, {"10/03/2026", 10000, "35,000"}, {"01/03/2026", 9600, "30,000"}}),
         true, "12,5", true, "Consumo em 01/03/2026:            Km/L/m3", "11,4", "Houve uma queda de 9,3% no consumo.",
         Cor::Lima, Cor::Lima},
        {"rose", HistoricoPlacaTeste({{"20/03/2026", 10400, "40,000"}, {"10/03/2026", 10000, "40,000"}, {"01/03/2026", 9500, "30,000"}}),
         true, "10,0", true, "Consumo em 01/03/2026:            Km/L/m3", "12,5", "Houve um aumento de 20,0% no consumo.",
         Cor::Amarelo, Cor::Amarelo},
        {"steady", HistoricoPlacaTeste({{"20/03/2026", 10500, "50,000"}, {"10/03/2026", 10000, "40,000"}, {"01/03/2026", 9600, "30,000"}}),
         true, "10,0", true, "Consumo em 01/03/2026:            Km/L/m3", "10,0", "O consumo se manteve estável.", Cor::Lima,
         Cor::Lima},
        {"two coupons", HistoricoPlacaTeste({{"20/03/2026", 10500, "40,000"}, {"10/03/2026", 10000, "35,000"}}), true, "12,5", false, "",
         "", "", Cor::Lima, Cor::Lima},
        {"odometer typed wrong", HistoricoPlacaTeste({{"20/03/2026", 16000, "40,000"}, {"10/03/2026", 10000, "35,000"}, {"01/03/2026", 9600, "30,000"}}),
         true, "?", true, "Consumo em 01/03/2026:            Km/L/m3", "11,4", "", Cor::Lima, Cor::Lima},
        {"coupon without fuel skipped",
         HistoricoPlacaTeste({{"20/03/2026", 10500, "40,000"}, {"15/03/2026", 10200, "0,000"}, {"10/03/2026", 10000, "35,000"},
                    {"01/03/2026", 9600, "30,000"}}),
         true, "12,5", true, "Consumo em 01/03/2026:            Km/L/m3", "11,4", "Houve uma queda de 9,3% no consumo.",
         Cor::Lima, Cor::Lima},
        {"litres with three decimals", HistoricoPlacaTeste({{"20/03/2026", 10500, "40,001"}, {"10/03/2026", 10000, "35,000"}}), true,
         "12,4", false, "", "", "", Cor::Lima, Cor::Lima},
        {"newest without fuel", HistoricoPlacaTeste({{"20/03/2026", 10500, "0,000"}, {"10/03/2026", 10000, "35,000"}}), false, "", false,
         "", "", "", Cor::Lima, Cor::Lima},
        {"one coupon", HistoricoPlacaTeste({{"20/03/2026", 10500, "40,000"}}), false, "", false, "", "", "", Cor::Lima, Cor::Lima},
    };
    for (const auto& c : casos) {
        ConsumoPlaca consumo;
        EXPECT_EQ(CalculeConsumo(c.historico, consumo), c.calcula) << c.caso;
        const TextosConsumo t = MonteTextosConsumo(consumo);
        EXPECT_EQ(t.exibir, c.calcula) << c.caso;
        EXPECT_EQ(t.atual, QString::fromUtf8(c.atual)) << c.caso;
        EXPECT_EQ(t.comAnterior, c.comAnterior) << c.caso;
        EXPECT_EQ(t.linhaAnterior, QString::fromUtf8(c.linhaAnterior)) << c.caso;
        EXPECT_EQ(t.anterior, QString::fromUtf8(c.anterior)) << c.caso;
        EXPECT_EQ(t.variacao, QString::fromUtf8(c.variacao)) << c.caso;
        if (c.comAnterior && *c.variacao) {
            EXPECT_EQ(t.corAtual, c.corAtual) << c.caso;
            EXPECT_EQ(t.corVariacao, c.corVariacao) << c.caso;
        }
    }
}

TEST(MediaConsumoTest, TheBoxShowsOnceAndIgnoresASaleWhileItShows) {
    QWidget tela;
    tela.resize(1024, 768);
    QWidget lista(&tela);
    lista.setGeometry(500, 100, 500, 400);
    tela.show();
    int pedidos = 0;
    const auto historico = [&](const QString& placa, int maximo, QStringList& linhas) {
        ++pedidos;
        EXPECT_EQ(placa, "ABC1D23");
        EXPECT_EQ(maximo, 10);
        linhas = HistoricoPlacaTeste({{"20/03/2026", 10500, "40,000"}, {"10/03/2026", 10000, "35,000"}});
        return true;
    };
    TfrmMediaDeConsumoKmPorL::ShowMediaConsumo(QStringLiteral("-"), tela, &lista, historico);
    EXPECT_EQ(TfrmMediaDeConsumoKmPorL::instancia(), nullptr);
    EXPECT_EQ(pedidos, 0);
    TfrmMediaDeConsumoKmPorL::ShowMediaConsumo(QStringLiteral("ABC1D23"), tela, &lista, historico);
    TfrmMediaDeConsumoKmPorL* caixa = TfrmMediaDeConsumoKmPorL::instancia();
    ASSERT_NE(caixa, nullptr);
    EXPECT_EQ(caixa->height(), 94);
    EXPECT_FALSE(caixa->grab().isNull());
    QStringList textos;
    for (const QLabel* l : caixa->findChildren<QLabel*>()) textos << l->text().trimmed();
    EXPECT_TRUE(textos.contains("ABC1D23"));
    EXPECT_TRUE(textos.contains("12,5"));
    TfrmMediaDeConsumoKmPorL::ShowMediaConsumo(QStringLiteral("ABC1D23"), tela, &lista, historico);
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(TfrmMediaDeConsumoKmPorL::instancia(), caixa);
    caixa->TempoDeExibicaoTimer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TfrmMediaDeConsumoKmPorL::instancia(), nullptr);
}

}  // namespace
