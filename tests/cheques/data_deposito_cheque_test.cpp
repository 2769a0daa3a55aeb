#include "cheques/data_deposito_cheque.h"
#include "cheques/relacionamento_cheques.h"

#include "common/operador.h"
#include "support/operador_roteirizado.h"

#include <gtest/gtest.h>

namespace {

TEST(DataDepositoCheque, TheMarginCountsCalendarDays) {
    using C = ConfirmacaoDataDeposito;
    const struct { const char* proposta; int margem; bool idade; const char* data; C esperado; } casos[] = {
        {"28/02/2025", 1, false, "01/03/2025", C::Aceita},        // one day, whatever the month's length
        {"28/02/2024", 1, false, "01/03/2024", C::ForaDaMargem},  // two in a leap year
        {"28/02/2024", 2, false, "01/03/2024", C::Aceita},
        {"10/05/2025", 0, false, "10/05/2025", C::Aceita},
        {"10/05/2025", 0, false, "11/05/2025", C::ForaDaMargem},
        {"10/05/2025", 0, false, "01/01/2020", C::Aceita},        // earlier is always taken
        {"10/05/2025", 30, false, "09/06/2025", C::Aceita},
        {"10/05/2025", 30, false, "10/06/2025", C::ForaDaMargem},
        {"10/05/2025", 0, true, "10/05/2030", C::Aceita},         // birth-date mode: any date
        {"10/05/2025", 5, false, "31/02/2025", C::Invalida},
        {"10/05/2025", 5, false, "  /  /    ", C::Invalida},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConfirmeDataDeposito({c.proposta, c.margem, c.idade}, c.data), c.esperado)
            << c.proposta << " -> " << c.data;
}

TEST(DataDepositoCheque, ADatePastTheMarginIsToldAndTheProposedOneOfferedAgain) {
    OperadorRoteirizado op;
    configCheques().margemDiasDeposito = 3;
    op.responda(mrOk, "20/05/2025").responda(mrOk).responda(mrOk, "12/05/2025");
    QString escolhida;
    EXPECT_TRUE(InformeDataDeposito("CHEQUE PRE", "10/05/2025", Valor::deInteiro(10), escolhida));
    EXPECT_EQ(escolhida, "12/05/2025");
    ASSERT_EQ(op.pedidos().size(), 3);
    EXPECT_EQ(op.pedidos()[1].texto, "Prazo Inválido! Margem máxima aceita = 3 dias");
    EXPECT_EQ(op.pedidos()[2].valorInicial, "10/05/2025");
    op.responda(mrCancel);
    EXPECT_FALSE(InformeDataDeposito("CHEQUE PRE", "10/05/2025", Valor(), escolhida));
    EXPECT_TRUE(escolhida.isEmpty());
    configCheques() = {};
}

}  // namespace
