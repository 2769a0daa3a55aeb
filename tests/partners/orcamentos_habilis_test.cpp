// The Habilis quotes rung up at the till: a quote goes into the sale whole or not at all, and the
// hold of BLOQUEADO_PDV keeps it to one till. The quotes are written by the test as the Habilis
// system writes them.
#include "partners/orcamentos/orcamentos_habilis.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "registry/demo/cadastros_demo.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <gtest/gtest.h>

namespace {

// The sale as a list: refuses the item whose turn is recusar (1 = the first).
class VendaFalsa final : public VendaItensExternos {
public:
    bool registreItem(const ItemExterno& item) override {
        ++chamadas;
        if (chamadas == recusar) return false;
        itens << item;
        return true;
    }
    bool canceleUltimoItem() override {
        if (itens.isEmpty()) return false;
        itens.removeLast();
        return true;
    }
    void definaRegistrando(bool r) override { registrando = r; }
    bool vendaAbastecimentos(const QList<AbastecimentoOrcado>& a, int64_t) override {
        abastecimentos = a;
        return true;
    }
    bool clienteIdentificado() const override { return false; }
    void identifiqueClientePorPlaca(const QString& p) override { placa = p; }

    QList<ItemExterno> itens;
    QList<AbastecimentoOrcado> abastecimentos;
    QString placa;
    int chamadas = 0, recusar = 0;
    bool registrando = false;
};

class OrcamentosHabilisTeste : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
        ASSERT_NO_FATAL_FAILURE(CrieBancosEstacaoTeste(estacao.pasta()));
        frmMain().IntegracaoHabilis = true;
        frmMain().NumeroPDV = 1;
    }
    void TearDown() override {
        frmMain().IntegracaoHabilis = false;
        TBD::libere();
    }
    // A quote with items (product index, quantity, price, CANCELAR, fueling key).
    struct Item {
        int produto;
        const char* quantidade;
        const char* preco;
        const char* cancelar = "F";
        int abastecimento = 0;
        int bico = 0;
    };
    void orcamento(int grid, const QString& cartao, const QList<Item>& itens, int bloqueado = 0) {
        RodeNoServidorTeste(QStringLiteral("INSERT INTO HABILIS_ORCAMENTO (GRID, DATA, HORA, PLACA, STATUS, CARTAO, BLOQUEADO_PDV) "
                                           "VALUES (%1, 0, 0, 'ABC1D23', 'A', '%2', %3)")
                                .arg(grid)
                                .arg(cartao)
                                .arg(bloqueado));
        int n = 0;
        for (const Item& i : itens) {
            RodeNoServidorTeste(QStringLiteral("INSERT INTO HABILIS_ORCAMENTO_PRODUTO (GRID, ORCAMENTO, PRODUTO, QUANTIDADE, "
                                               "PRECO_UNIT, VALOR, CANCELAR, INDEXFIELD_PEMUAUT, BICO) VALUES "
                                               "(%1, %2, %3, %4, %5, %4 * %5, '%6', %7, %8)")
                                    .arg(grid * 100 + ++n)
                                    .arg(grid)
                                    .arg(i.produto)
                                    .arg(QLatin1String(i.quantidade), QLatin1String(i.preco), QLatin1String(i.cancelar))
                                    .arg(i.abastecimento)
                                    .arg(i.bico));
        }
    }
    QString bloqueio(int grid) {
        return LinhaDoServidorTeste(QStringLiteral("SELECT BLOQUEADO_PDV FROM HABILIS_ORCAMENTO WHERE GRID = %1").arg(grid));
    }

    // The next timed box answered Ok, its text kept.
    void aviso() {
        operador.conduza(TfrmMyTimerDialog::NomeForma, [this](QDialog& d) {
            avisos << qobject_cast<TfrmMyTimerDialog*>(&d)->logica().mensagem();
            return int(mrOk);
        });
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    QStringList avisos;
};

}  // namespace

TEST_F(OrcamentosHabilisTeste, UmOrcamentoEntraInteiroOuNada) {
    struct {
        const char* caso;
        QList<Item> itens;
        int recusar;  // the sale refuses this item (0: none)
        int entrados;
        bool mensagem;
    } casos[] = {
        {"três produtos", {{5, "1", "3.5"}, {6, "2", "4"}, {7, "1.5", "10"}}, 0, 3, false},
        {"um combustível sem abastecimento no meio", {{5, "1", "3.5"}, {1, "10", "5.899"}, {7, "1", "10"}}, 0, 0, true},
        {"a venda recusa o segundo ítem", {{5, "1", "3.5"}, {6, "2", "4"}, {7, "1", "10"}}, 2, 0, true},
        {"produto fora do cadastro fica de fora", {{5, "1", "3.5"}, {99999, "1", "1"}}, 0, 1, false},
        {"todos cancelados no Habilis", {{5, "1", "3.5", "T"}}, 0, 0, false},
    };
    int grid = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        orcamento(++grid, QStringLiteral("CARTAO%1").arg(grid), c.itens);
        if (c.mensagem) aviso();
        VendaFalsa venda;
        venda.recusar = c.recusar;
        EXPECT_EQ(VendaOrcamento(venda, grid), c.entrados > 0);
        EXPECT_EQ(venda.itens.size(), c.entrados);
        EXPECT_FALSE(venda.registrando);
        for (const ItemExterno& i : venda.itens) EXPECT_EQ(i.orcamento, grid);
        // Held only while something of it is in the sale.
        EXPECT_EQ(bloqueio(grid), c.entrados > 0 ? "1" : "0");
        if (c.entrados > 0) EXPECT_EQ(venda.placa, "ABC1D23");
    }
}

TEST_F(OrcamentosHabilisTeste, OrcamentoDeOutroPDVNaoEntra) {
    orcamento(1, QStringLiteral("CARTAO1"), {{5, "1", "3.5"}}, 7);
    aviso();
    VendaFalsa venda;
    EXPECT_FALSE(VendaOrcamento(venda, 1));
    EXPECT_TRUE(venda.itens.isEmpty());
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("PDV nº 7"))) << avisos[0].toStdString();
    EXPECT_EQ(bloqueio(1), "7");
}

TEST_F(OrcamentosHabilisTeste, ProdutosPrimeiroDepoisAbastecimentosPorBico) {
    orcamento(1, QStringLiteral("abc"), {{5, "1", "3.5"}, {1, "10", "5", "F", 40, 2}, {2, "5", "5", "F", 30, 1}, {1, "3", "5", "F", 20, 2}});
    VendaFalsa venda;
    EXPECT_TRUE(VendaOrcamento(venda, 1));
    ASSERT_EQ(venda.itens.size(), 1);
    ASSERT_EQ(venda.abastecimentos.size(), 3);
    EXPECT_EQ(venda.abastecimentos[0].abastecimento, 30);
    EXPECT_EQ(venda.abastecimentos[1].abastecimento, 20);
    EXPECT_EQ(venda.abastecimentos[2].abastecimento, 40);
    QList<OrcamentoAberto> abertos;
    ASSERT_TRUE(LeiaOrcamentosEmAberto(abertos));
    EXPECT_EQ(SelecioneOrcamentoPorCartao(abertos, QStringLiteral("ABC")), -1);
    orcamento(2, QStringLiteral("XYZ"), {{5, "1", "3.5"}});
    ASSERT_TRUE(LeiaOrcamentosEmAberto(abertos));
    EXPECT_EQ(abertos.size(), 2);
    EXPECT_GE(SelecioneOrcamentoPorCartao(abertos, QStringLiteral("xyz")), 0);
    EXPECT_EQ(CartaoDoAbastecimentoOrcado(30), "abc");
    EXPECT_EQ(CartaoDoAbastecimentoOrcado(31), "");
}
