// The customer balance a stored coupon moves, with no watch installed: in the customer file.
#include "coupon/estado_cupom.h"
#include "coupon/grava_cupom.h"
#include "data/records/layouts_cupom.h"
#include "data/records/registros_ordenados.h"
#include "registry/clientes/clientes.h"
#include "registry/formas/formas_pagamento.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <gtest/gtest.h>

namespace {

class SaldoClienteCupom : public ::testing::Test {
protected:
    void SetUp() override {
        const std::pair<int32_t, int32_t> formas[] = {{1, 1}, {2, 1000}};  // cash, the customer's voucher
        for (const auto& [indice, codigoPemu] : formas) {
            RegFormaPagamento f;
            LimpeRegistroFormaPagamento(f);
            f.grave<"INDEXFIELD">(indice);
            f.grave<"CODIGOPEMU">(codigoPemu);
            ASSERT_EQ(GraveFormaPagamento(f), 0);
        }
        RegCliente c;
        LimpeRegistroCliente(c);
        c.grave<"INDEXFIELD">(Cliente);
        c.grave<"NOME">(QStringLiteral("ANA"));
        c.grave<"SALDO">(Valor::deInteiro(100));
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoClientes(), c, true), 0);
    }
    void TearDown() override { estadoCupom().ControleSaldoClientes = false; }
    static Valor saldo() {
        RegCliente c;
        return ReturnCliente_ByIndex(c, Cliente) ? c.leia<"SALDO">() : Valor::deInteiro(-1);
    }
    static constexpr int32_t Cliente = 7;
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
};

}  // namespace

// A sale on the customer's voucher takes its total from his balance and its cancellation gives
// it back; a sale paid otherwise, or a station that keeps no balances, moves nothing.
TEST_F(SaldoClienteCupom, ASaleOnTheCustomersVoucherMovesHisBalanceInTheCustomerFile) {
    struct Caso {
        const char* nome;
        bool controle;
        int32_t forma;
        int sinal;
        int saldo;
    } casos[] = {
        {"venda no vale do cliente", true, 2, -1, 70},
        {"cancelamento", true, 2, +1, 100},
        {"venda em dinheiro", true, 1, -1, 100},
        {"saldos desligados", false, 2, -1, 100},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        estadoCupom().ControleSaldoClientes = c.controle;
        RegCupom cupom;
        cupom.grave<"CLIENTE_COD">(Cliente);
        cupom.grave<"FORMAPG_COD">(c.forma, 0);
        cupom.grave<"TOTAL">(Valor::deInteiro(30));
        EXPECT_TRUE(MovaSaldoClienteCupom(cupom, c.sinal));
        EXPECT_EQ(saldo(), Valor::deInteiro(c.saldo));
    }
}
