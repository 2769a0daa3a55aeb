#include "clientes_teste.h"

#include "support/processo_filho.h"

#include <memory>
#include <vector>

namespace {

class SaldoClientes : public ClientesTeste {};

// Two tills paying on one customer's account at once: every payment is in the balance.
TEST_F(SaldoClientes, TwoTillsUpdatingOneBalanceLoseNothing) {
    cadastre({cliente(1, "ANA", 1), cliente(2, "BIA", 2)});
    constexpr int Vezes = 1000;
    std::vector<std::unique_ptr<ProcessoFilho>> tills;
    for (int t = 0; t < 2; ++t)
        tills.push_back(std::make_unique<ProcessoFilho>([](ProcessoFilho& eu) {
            if (!eu.aguardePai()) return 2;
            for (int i = 0; i < Vezes; ++i)
                if (!AtualizeSaldoCliente(2, +1, Valor::deInteiro(1))) return 3;
            return 0;
        }));
    for (auto& t : tills) t->aviseFilho();
    for (auto& t : tills) EXPECT_EQ(t->espere(120000), 0);
    RegCliente r;
    ASSERT_TRUE(ReturnCliente_ByIndex(r, 2));
    EXPECT_EQ(r.leia<"SALDO">(), Valor::deInteiro(2 * Vezes));
}

}  // namespace
