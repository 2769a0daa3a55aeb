#include "cheques/data_deposito_cheque.h"
#include "cheques/relacionamento_cheques.h"

#include "common/operador.h"
#include "common/relogio.h"
#include "support/estacao_temporaria.h"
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

// The back office's option fixes the date: the proposed one comes back at once, whatever it
// holds; any other value, or none, asks.
TEST(DataDepositoCheque, TheBackOfficesOptionTakesTheProposedDateWithoutAsking) {
    const struct { const char* opcoes; bool semPergunta; } casos[] = {
        {"OP8_NAO_PERMITIR_EDICAO_DATARECEBIMENTO_VARIAVELPDV=T\r\n", true},
        {"OUTRA=1\r\nOP8_NAO_PERMITIR_EDICAO_DATARECEBIMENTO_VARIAVELPDV=TRUE\r\n", true},
        {"OP8_NAO_PERMITIR_EDICAO_DATARECEBIMENTO_VARIAVELPDV=F\r\n", false},
        {"OP8_NAO_PERMITIR_EDICAO_DATARECEBIMENTO_VARIAVELPDV=\r\n", false},
        {"", false},
    };
    for (const auto& c : casos) {
        EstacaoTemporaria estacao;
        estacao.escrevaOpcoes("DATA/WC6169779.PEMU", c.opcoes);
        OperadorRoteirizado op;
        if (!c.semPergunta) op.responda(mrOk, "09/05/2025");
        QString escolhida;
        for (const char* proposta : {"10/05/2025", "31/02/2025"}) {
            if (!c.semPergunta && QByteArray(proposta) != "10/05/2025") break;
            EXPECT_TRUE(InformeDataDeposito("CHEQUE PRE", proposta, Valor::deInteiro(10), escolhida)) << c.opcoes;
            EXPECT_EQ(escolhida, c.semPergunta ? proposta : "09/05/2025") << c.opcoes;
        }
        EXPECT_EQ(op.pedidos().size(), c.semPergunta ? 0 : 1) << c.opcoes;
    }
}

// The birth-date mode asks the birth date first: a customer 30 years old gets a date 30 days from
// today, one of 5 months 5 days; no valid age leaves the proposed date; cancelling gives nothing.
TEST(DataDepositoCheque, TheBirthDatePanelProposesTodayPlusTheAge) {
    RelogioFixo relogioTeste(QDateTime(QDate(2025, 5, 10), QTime(10, 0)));
    instaleRelogio(&relogioTeste);
    configCheques().chequeIdade = true;
    const struct { const char* nascimento; const char* idade; const char* proposta; } casos[] = {
        {"10/05/1995", "30 ano(s)", "09/06/2025"},
        {"01/12/2024", "5 mes(es)", "15/05/2025"},
        {"10/05/2025", "", "20/05/2025"},   // born today: no age
        {"31/02/1990", "", "20/05/2025"},   // no date
        {"", "", "20/05/2025"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(LeiaNascimentoDeposito(c.nascimento).idade, c.idade) << c.nascimento;
        OperadorRoteirizado op;
        op.responda(mrOk, c.nascimento).responda(mrOk, "01/01/2030");
        QString escolhida;
        EXPECT_TRUE(InformeDataDeposito("CHEQUE PRE", "20/05/2025", Valor::deInteiro(10), escolhida)) << c.nascimento;
        EXPECT_EQ(escolhida, "01/01/2030") << c.nascimento;  // any date in this mode
        ASSERT_EQ(op.pedidos().size(), 2) << c.nascimento;
        EXPECT_TRUE(op.pedidos()[0].texto.endsWith("Data de nascimento :")) << c.nascimento;
        EXPECT_EQ(op.pedidos()[1].valorInicial, c.proposta) << c.nascimento;
        if (*c.idade) EXPECT_TRUE(op.pedidos()[1].texto.endsWith(QString("Idade: ") + c.idade)) << c.nascimento;
    }
    OperadorRoteirizado op;
    op.responda(mrCancel);
    QString escolhida = "x";
    EXPECT_FALSE(InformeDataDeposito("CHEQUE PRE", "20/05/2025", Valor(), escolhida));
    EXPECT_TRUE(escolhida.isEmpty());
    EXPECT_EQ(op.pedidos().size(), 1);
    configCheques() = {};
    instaleRelogio(nullptr);
}

}  // namespace
