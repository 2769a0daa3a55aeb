// The tanks' stock strip: its panels from the gauge's reply, their colours and the listing.
#include "common/campos.h"
#include "common/valores.h"
#include "pumps/tanks/estoque_tanques_tela.h"
#include "server/links/medidor/ligacao_medidor.h"

#include <gtest/gtest.h>

namespace {

QString registro(int tanque, const char* volume) {
    const QChar fe = DelimitadorCampos;
    return fe + QString("46000") + fe + fe + "615" + fe + fe + QString::number(tanque) + fe + fe + "0" + fe + fe + volume + fe +
           fe + "0" + fe;
}

EstoqueTanquesTela tela() {
    EstoqueTanquesTela t;
    t.capacidade = [](int32_t) { return Valor::deInteiro(10000); };
    t.combustivel = [](int32_t tanque) { return QString("COMB") + QString::number(tanque); };
    return t;
}

}  // namespace

TEST(EstoqueTanquesTela, CorDaBarraPeloNivel) {
    struct Caso {
        const char* volume;
        PainelTanque::Cor cor;
        const char* complemento;
    };
    const Caso casos[] = {{"1500", PainelTanque::Cor::Vermelho, "8500"}, {"3000", PainelTanque::Cor::Amarelo, "7000"},
                          {"8000", PainelTanque::Cor::Verde, "2000"}, {"12000", PainelTanque::Cor::Verde, "0"}};
    const EstoqueTanquesTela t = tela();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.volume);
        const PainelTanque p = t.MonteTanque(46000, 600, TextoToValor3Dec(c.volume), 1, true);
        EXPECT_EQ(p.cor, c.cor);
        EXPECT_EQ(p.complemento, TextoToValor3Dec(c.complemento));
        EXPECT_EQ(p.posicao, TextoToValor3Dec(c.volume).parteInteira());
    }
}

TEST(EstoqueTanquesTela, QuinzePrimeirosPorNumeroENaListagemOProprioTanque) {
    EstoqueTanquesTela t = tela();
    QStringList linhas;
    for (int n = 20; n >= 1; --n) linhas << registro(n == 3 ? 40 : n, "30000,000");
    linhas << QString("curta") + DelimitadorCampos;
    t.RecebaUltimaMedicao(true, 0, linhas);
    ASSERT_EQ(t.Paineis.size(), 15);
    EXPECT_EQ(t.Paineis[0].tanque, 1);
    EXPECT_EQ(t.Paineis[2].tanque, 4);  // tank 3 is 40 here: past the fifteenth
    EXPECT_EQ(t.Intervalo, 300000);
    const QStringList lista = t.LinhasEstoqueDisponivel();
    ASSERT_EQ(lista.size(), 4 + 15);
    EXPECT_EQ(lista[4 + 2], "04   COMB4              30000,000          0,000");
    EXPECT_EQ(lista[4 + 2].size(), 48);
    // A failed reading keeps the panels and asks again sooner; no connection shows the notice.
    t.RecebaUltimaMedicao(true, 1, {});
    EXPECT_EQ(t.Paineis.size(), 15);
    EXPECT_EQ(t.Intervalo, 60000);
    t.RecebaUltimaMedicao(false, 1, {});
    EXPECT_TRUE(t.SemConexao);
    EXPECT_EQ(t.Paineis.size(), 15);
}

TEST(EstoqueTanquesTela, ElevacaoPelasLinhasDePaineis) {
    EXPECT_EQ(EstoqueTanquesTela::Elevacao(230, 5), 130);
    EXPECT_EQ(EstoqueTanquesTela::Elevacao(230, 11), 195);
    EXPECT_EQ(EstoqueTanquesTela::Elevacao(230, 15), 65);
}
