// The sales-mix ranking from the server's coupon items: three vendedoresFalsos this month, cancelled
// coupons and items, a product outside both groups and last month's sales; the ordering stored
// for the station; the pages; a read that fails shown as such; the board grabbed offscreen.
#include "reports/cupons_fixture.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/regs_flags.h"
#include "data/records/registros_ordenados.h"
#include "registry/employees/funcionarios.h"
#include "reports/forms/frmmix_main.h"
#include "reports/mix_vendas.h"
#include "support/bancos_servidor_teste.h"

#include <QLabel>
#include <QPixmap>

namespace {

class MixVendasTest : public CuponsFixture {
protected:
    static void SetUpTestSuite() {
        bancos_ = new EstacaoTemporaria;
        CrieBancosEstacaoTeste(bancos_->pasta());
        struct {
            int cupom;
            const char* data;
            int minutos;
            const char* cancelado;
        } cupons[] = {{1, "10/03/2026", 8 * 60, "F"},  {2, "20/03/2026", 9 * 60, "F"}, {3, "11/03/2026", 10 * 60, "F"},
                      {4, "20/03/2026", 11 * 60, "F"}, {5, "20/03/2026", 12 * 60, "T"}, {6, "28/02/2026", 8 * 60, "F"},
                      {7, "12/03/2026", 8 * 60, "F"}};
        for (const auto& c : cupons)
            RodeNoServidorTeste(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, DATA, HORA, NUMERO_COO, TOTAL, CANCELADO, "
                                               "CLIENTE_COD, CLIENTE_CODPEMU) values (%1, %2, %3, %1, 0, '%4', 0, 0)")
                                    .arg(c.cupom)
                                    .arg(DataToDiaSerial(QLatin1String(c.data)))
                                    .arg(c.minutos)
                                    .arg(QLatin1String(c.cancelado)));
        struct {
            int cupom, item, vendedor, produto;
            const char* quantidade;
            const char* total;
            const char* cancelado;
        } itens[] = {
            // Bruno (100): highlighted 300 + 60 and base 200 + 30 this month, 60 and 30 of them today.
            {1, 1, 100, 20, "50", "300.00", "F"},
            {1, 2, 100, 12, "40", "200.00", "F"},
            {2, 1, 100, 20, "10.555", "60.00", "F"},
            {2, 2, 100, 12, "5", "30.00", "F"},
            {2, 3, 100, 99, "1", "1000.00", "F"},  // outside both groups
            // Ana (200): base 500 this month, highlighted 120 today.
            {3, 1, 200, 15, "100", "500.00", "F"},
            {4, 1, 200, 20, "20", "120.00", "F"},
            {4, 2, 200, 20, "30", "900.00", "T"},  // cancelled item
            {5, 1, 200, 20, "30", "900.00", "F"},  // cancelled coupon
            {6, 1, 200, 20, "30", "900.00", "F"},  // last month
            // 300 has no employee record: base 50 this month.
            {7, 1, 300, 12, "10", "50.00", "F"},
        };
        for (const auto& i : itens)
            RodeNoServidorTeste(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, CANCELADO, "
                                               "VENDEDOR_CODPEMU, PRODUTO_CODPEMU, TIPOITEM, QUANTIDADE, TOTAL) values "
                                               "(%1, %2, '%3', %4, %5, '1', %6, %7)")
                                    .arg(i.cupom)
                                    .arg(i.item)
                                    .arg(QLatin1String(i.cancelado))
                                    .arg(i.vendedor)
                                    .arg(i.produto)
                                    .arg(QLatin1String(i.quantidade), QLatin1String(i.total)));
    }
    static void TearDownTestSuite() {
        TBD::libere();
        delete bancos_;
        bancos_ = nullptr;
    }
    void SetUp() override {
        CuponsFixture::SetUp();
        const QString arquivo = frmMain().PastaDados + QStringLiteral("FUNCIONARIOS.DAT");
        const struct {
            int32_t chave, codigo, pemu;
            const char* nome;
        } funcionarios[] = {{1, 10, 100, "BRUNO FRENTISTA"}, {2, 11, 200, "ANA FRENTISTA"}};
        for (const auto& f : funcionarios) {
            RegFuncionario r;
            r.grave<"INDEXFIELD">(f.chave);
            r.grave<"CODIGO">(f.codigo);
            r.grave<"CODIGOPEMU">(f.pemu);
            r.grave<"NOME">(QString::fromLatin1(f.nome));
            ASSERT_EQ(GraveRegistroOrdenado(arquivo, r, true), 0);
        }
        RodeNoServidorTeste(QStringLiteral("delete from REGS where SESSAO = 'PEMUPDV_MIX'"));
    }

    static OpcoesMix Opcoes(bool reais) {
        OpcoesMix o;
        o.IndicesBase = QStringLiteral("\u00FE12\u00FE\u00FE15\u00FE");
        o.IndicesDestacado = QStringLiteral("\u00FE20\u00FE");
        o.DescricaoDestacado = QStringLiteral("ADITIVADA");
        o.ValoresEmReais = reais;
        return o;
    }

    static EstacaoTemporaria* bancos_;
};
EstacaoTemporaria* MixVendasTest::bancos_ = nullptr;

TEST_F(MixVendasTest, SellerLinesSumTheMonthAndTheDayOfEachGroup) {
    Valor geral, base, destacado;
    QStringList lista;
    bool falhou = true;
    ASSERT_TRUE(ReturnTotaisVendedores({"12", "15"}, {"20"}, DataToDiaSerial("01/03/2026"), 0, DataToDiaSerial("20/03/2026"),
                                       1439, {}, true, geral, base, destacado, lista, falhou));
    EXPECT_FALSE(falhou);
    const QString s = QStringLiteral("\u00FE");
    const QStringList esperadas{
        s + "200" + s + s + "ANA FRENTISTA" + s + s + "620,000" + s + s + "120,000" + s + s + "500,000" + s + s + "120,000" +
            s + s + "0,000" + s + s + "120,000" + s + s + "620,000" + s + s + "120,000" + s,
        s + "100" + s + s + "BRUNO FRENTISTA" + s + s + "590,000" + s + s + "105,555" + s + s + "230,000" + s + s +
            "360,000" + s + s + "30,000" + s + s + "60,000" + s + s + "590,000" + s + s + "90,000" + s,
        s + "300" + s + s + s + s + "50,00" + s + s + "10,000" + s + s + "50,000" + s + s + "0,000" + s + s + "0,000" + s +
            s + "0,000" + s + s + "50,000" + s + s + "0,000" + s,
    };
    EXPECT_EQ(lista, esperadas);
    EXPECT_EQ(base, V("780"));
    EXPECT_EQ(destacado, V("480"));
    EXPECT_EQ(geral, V("1260"));
}

TEST_F(MixVendasTest, CodesThatAreNoNumbersNeverReachTheQuery) {
    Valor geral, base, destacado;
    QStringList lista;
    bool falhou = false;
    EXPECT_TRUE(ReturnTotaisVendedores({"12) or (1=1", "15"}, {"20"}, DataToDiaSerial("01/03/2026"), 0,
                                       DataToDiaSerial("20/03/2026"), 1439, {}, true, geral, base, destacado, lista, falhou));
    EXPECT_FALSE(falhou);
    EXPECT_EQ(base, V("500"));  // only 15 was asked
}

TEST_F(MixVendasTest, RankingByMonthOrByDayWithPercentagesCutAndFooters) {
    struct {
        bool porDia;
        QStringList ordem;
    } casos[] = {{false, {"BRUNO FRENTISTA", "ANA FRENTISTA", ""}}, {true, {"ANA FRENTISTA", "BRUNO FRENTISTA", ""}}};
    for (const auto& c : casos) {
        MixVendas mix(Opcoes(true));
        mix.OrdenarPorDia = c.porDia;
        mix.Atualize(391);
        EXPECT_EQ(mix.TextoTotalMes, "38%");  // 480 of 1260
        EXPECT_EQ(mix.TextoTotalDia, "85%");  // 180 of 210
        const QList<ItemRankMix> itens = mix.ProximaPagina();
        QStringList nomes;
        for (const ItemRankMix& it : itens) nomes << it.Nome;
        EXPECT_EQ(nomes, c.ordem) << c.porDia;
        const ItemRankMix& bruno = itens[c.porDia ? 1 : 0];
        EXPECT_EQ(bruno.TextoMensalDestacado, QStringLiteral("R$ 360,00").rightJustified(15));
        EXPECT_EQ(bruno.TextoTotalMensal, QStringLiteral("R$ 590,00").rightJustified(15));
        EXPECT_EQ(bruno.DescricaoBase, "Base");
        EXPECT_EQ(bruno.DescricaoDestacado, "ADITIVADA");
        EXPECT_EQ(TextoPercentualMix(bruno.PercentualMensalDestacado), "61%");
        EXPECT_EQ(TextoPercentualMix(bruno.PercentualDiarioDestacado), "66%");  // 66,6667 cut
        EXPECT_EQ(bruno.PercentualDiarioDestacado, V("66.6667"));
        const ItemRankMix& semNome = itens[2];
        EXPECT_EQ(TextoPercentualMix(semNome.PercentualMensalBase), "100%");
        EXPECT_EQ(TextoPercentualMix(semNome.PercentualDiarioBase), "0%");
    }
}

TEST_F(MixVendasTest, LitresAreShownWithThreeDecimals) {
    MixVendas mix(Opcoes(false));
    mix.Atualize(391);
    const QList<ItemRankMix> itens = mix.ProximaPagina();
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens[0].Nome, "BRUNO FRENTISTA");
    EXPECT_EQ(itens[0].TextoDiarioDestacado, QStringLiteral("10,555 L").rightJustified(15));
    EXPECT_EQ(itens[0].TextoTotalMensal, QStringLiteral("105,555 L").rightJustified(15));
    EXPECT_EQ(TextoMix(false, V("1234.5")), QStringLiteral("1.234,500 L").rightJustified(15));
}

TEST_F(MixVendasTest, TheOrderingIsStoredForTheStationAndReadBack) {
    EXPECT_FALSE(LeiaOrdenarPorDia());  // no row: by month
    MixVendas mix(Opcoes(true));
    EXPECT_FALSE(mix.EscolhaOrdem(false));  // already by month
    EXPECT_TRUE(mix.EscolhaOrdem(true));
    EXPECT_TRUE(LeiaOrdenarPorDia());
    QString valor;
    REGS_LerValor(SessaoMix, ChaveOrdemMix, QString(), valor);
    EXPECT_EQ(valor, "T");
    EXPECT_TRUE(mix.EscolhaOrdem(false));
    EXPECT_FALSE(LeiaOrdenarPorDia());
    ASSERT_TRUE(REGS_GravarValor(SessaoMix, ChaveOrdemMix, QString(), QStringLiteral("t")));
    EXPECT_TRUE(LeiaOrdenarPorDia());
}

// 25 vendedoresFalsos, a few of them each call.
int vendedoresFalsos = 25;
bool falhaLeituraMix = false;
bool FonteMixFalsa(const QStringList&, const QStringList&, int32_t, int, int32_t, int, const QStringList&, bool, Valor& geral,
                Valor&, Valor&, QStringList& lista, bool& falhou) {
    lista.clear();
    geral = Valor();
    falhou = falhaLeituraMix;
    for (int i = 1; i <= vendedoresFalsos; ++i)
        lista << JunteCamposDelimitados(DelimitadorCampos, {QString::number(i), QStringLiteral("F%1").arg(i), "1,00", "1,000",
                                                            "1,000", "0,000", "0,000", "0,000", "1,000", "0,000"});
    return !lista.isEmpty();
}

TEST_F(MixVendasTest, PagesOfTheRankingArea) {
    struct {
        int vendedores, minutos, altura, linhas, paginas, segundos;
    } casos[] = {{25, 0, 391, 4, 7, 26}, {25, 1000, 391, 4, 7, 26}, {8, 2, 391, 4, 2, 60}, {3, 3, 50, 1, 3, 60}};
    for (const auto& c : casos) {
        vendedoresFalsos = c.vendedores;
        OpcoesMix o = LeiaOpcoesMix({}, {}, {}, {QStringLiteral("OP88_TEMPO_PARA_ATUALIZAR_MIX_PDV=%1").arg(c.minutos)}, false);
        o.IndicesBase = QStringLiteral("\u00FE1\u00FE");
        MixVendas mix(o, &FonteMixFalsa);
        mix.Atualize(c.altura);
        EXPECT_EQ(mix.LinhasPorPagina, c.linhas);
        EXPECT_EQ(mix.TotalPaginas, c.paginas);
        EXPECT_EQ(mix.SegundosPorPagina, c.segundos) << c.vendedores << " " << c.minutos;
        int paginas = 0;
        while (!mix.ProximaPagina().isEmpty()) ++paginas;
        EXPECT_EQ(paginas, c.paginas);
        EXPECT_EQ(mix.TextoPagina, QStringLiteral("%1/%1").arg(c.paginas));
    }
}

QStringList TextosVisiveisMix(const QWidget& w) {
    QStringList textos;
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (l->isVisibleTo(&w)) textos << l->text().trimmed();
    return textos;
}

TEST_F(MixVendasTest, TheBoardShowsTheValuesOfTheFirstPage) {
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        TfrmMix_Main tela(Opcoes(true), false);
        tela.resize(tamanho);
        tela.show();
        tela.Atualize();
        const QPixmap imagem = tela.grab();
        EXPECT_FALSE(imagem.isNull());
        const QStringList textos = TextosVisiveisMix(tela);
        for (const char* esperado : {"01º", "BRUNO FRENTISTA", "02º", "ANA FRENTISTA", "R$ 360,00", "R$ 590,00", "R$ 60,00",
                                     "61%", "66%", "38%", "85%", "1/1", "ADITIVADA", "MIX de venda"})
            EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado << " at " << tamanho.width();
        EXPECT_FALSE(textos.contains(QStringLiteral("dados indisponíveis")));
        tela.close();
    }
}

TEST_F(MixVendasTest, AFailedReadIsShownAsUnavailableNotAsZero) {
    vendedoresFalsos = 0;
    falhaLeituraMix = true;
    OpcoesMix o = Opcoes(true);
    MixVendas mix(o, &FonteMixFalsa);
    mix.Atualize(391);
    EXPECT_TRUE(mix.Indisponivel);
    {
        TfrmMix_Main tela(o, false, &FonteMixFalsa);
        tela.resize(1024, 768);
        tela.show();
        tela.Atualize();
        EXPECT_TRUE(TextosVisiveisMix(tela).contains(QStringLiteral("dados indisponíveis")));
        tela.close();
    }
    falhaLeituraMix = false;
    mix.Atualize(391);
    EXPECT_FALSE(mix.Indisponivel);

    // The real reader: a server that does not answer.
    Valor geral, base, destacado;
    QStringList lista;
    bool falhou = false;
    RodeNoServidorTeste(QStringLiteral("alter table CUPOM_ITENS alter column VENDEDOR_CODPEMU to VENDEDOR_CODPEMU_X"));
    EXPECT_FALSE(ReturnTotaisVendedores({"12"}, {"20"}, DataToDiaSerial("01/03/2026"), 0, DataToDiaSerial("20/03/2026"), 1439,
                                        {}, true, geral, base, destacado, lista, falhou));
    RodeNoServidorTeste(QStringLiteral("alter table CUPOM_ITENS alter column VENDEDOR_CODPEMU_X to VENDEDOR_CODPEMU"));
    EXPECT_TRUE(falhou);
}

}  // namespace
