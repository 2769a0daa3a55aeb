#include "cheques/arquivo_cheques.h"
#include "cheques/relacionamento_cheques.h"

#include "common/campos.h"
#include "common/operador.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <gtest/gtest.h>

namespace {

struct Bloqueio {
    int lista = 0;       // what the blocked list answers
    int gerente = -1;    // what the manager's login answers
    int logins = 0;
};

ServicosRelacionamentoCheques servicosDe(Bloqueio& b) {
    ServicosRelacionamentoCheques s;
    s.listaNegra = [&b](Valor) { return b.lista; };
    s.loginGerente = [&b](const QString&) {
        ++b.logins;
        return b.gerente;
    };
    s.limiteCliente = [](Valor, Valor&) { return false; };
    s.exibaChequeJaRecebido = [](int32_t) {};
    return s;
}

void preencha(RelacionamentoCheques& r) {
    r.cnpj = "11144477735";
    r.banco = "237", r.agencia = "1234", r.conta = "0001234567", r.numero = "000456";
    r.nome = "JOSE", r.placa = "ABC-1234";
}

class RelacionamentoChequesTeste : public ::testing::Test {
protected:
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
};

TEST_F(RelacionamentoChequesTeste, AnAcceptedChequeGivesItsFifteenFields) {
    Bloqueio b;
    RelacionamentoCheques r(Valor::deBruto(1234500), {}, servicosDe(b));
    preencha(r);
    op.responda(mrYes);  // "Informações corretas?"
    ASSERT_TRUE(r.salve());
    QStringList campos;
    SepareCampos(DelimitadorCampos, r.resultado(), campos);
    ASSERT_EQ(campos.size(), 15);
    EXPECT_EQ(campos[0], "11144477735");
    EXPECT_EQ(campos[5], "123,45");
    EXPECT_EQ(campos[11], "ABC-1234");
    EXPECT_EQ(campos[12], "0");
    EXPECT_EQ(b.logins, 0);
}

// Checks that could not be made never let the cheque through unseen: a manager authorises it and
// is recorded; without him it is refused.
TEST_F(RelacionamentoChequesTeste, AChecklistThatCannotBeMadeNeedsTheManager) {
    const struct { const char* caso; int lista; int gerente; bool aceito; int autorizador; int logins; } casos[] = {
        {"blocked list clear", 0, -1, true, 0, 0},
        {"blocked list listed", 1, 5, false, 0, 0},
        {"blocked list down, manager authorises", -1, 5, true, 5, 1},
        {"blocked list down, manager refuses", -1, -1, false, 0, 1},
    };
    for (const auto& c : casos) {
        OperadorRoteirizado op2;
        Bloqueio b{c.lista, c.gerente};
        RelacionamentoCheques r(Valor::deInteiro(50), {}, servicosDe(b));
        preencha(r);
        if (c.lista != 0) op2.responda(mrOk);          // listed / list unavailable
        if (c.lista < 0) op2.responda(mrOk);           // ask the manager
        if (c.lista < 0 && c.gerente < 1) op2.responda(mrOk);  // not authorised
        if (c.aceito) op2.responda(mrYes);
        EXPECT_EQ(r.salve(), c.aceito) << c.caso;
        EXPECT_EQ(r.autorizadoPor(), c.autorizador) << c.caso;
        EXPECT_EQ(b.logins, c.logins) << c.caso;
        if (c.aceito) EXPECT_EQ(ReturnCampo(12, DelimitadorCampos, r.resultado()), QString::number(c.autorizador)) << c.caso;
    }
}

TEST_F(RelacionamentoChequesTeste, ReturnedChequesAndAMissingBaseAreNotClearance) {
    Bloqueio b;
    ConfigRelacionamentoCheques config;
    config.verificarChequeAutomatico = true;
    RelacionamentoCheques r(Valor::deInteiro(50), config, servicosDe(b));
    preencha(r);
    op.responda(mrOk);  // the base is unavailable
    ASSERT_TRUE(r.saiaCNPJ());
    EXPECT_TRUE(op.pedidos().last().texto.contains("não está disponível"));
    b.gerente = 3;
    op.responda(mrOk).responda(mrYes);
    EXPECT_TRUE(r.salve());
    EXPECT_EQ(r.autorizadoPor(), 3);
}

// A plate left empty or half typed is not looked up; a whole one is.
TEST_F(RelacionamentoChequesTeste, OnlyAWholePlateIsLookedUp) {
    Bloqueio b;
    ConfigRelacionamentoCheques config;
    config.verificarChequeAutomatico = true;
    RelacionamentoCheques r(Valor::deInteiro(50), config, servicosDe(b));
    for (const char* placa : {"   -    ", "-", "AB -12  "}) {
        r.placa = placa;
        r.saiaPlaca();
    }
    EXPECT_TRUE(op.pedidos().isEmpty());
    r.placa = "ABC-1234";
    op.responda(mrOk);  // no base imported: unavailable
    r.saiaPlaca();
    ASSERT_EQ(op.pedidos().size(), 1);
}

// Over the limit: refused, or taken on a manager's login when the station allows it.
TEST_F(RelacionamentoChequesTeste, TheLimitCountsThePendingCheques) {
    const OrigemCheque origem{1, 10, 1, 0, "31/12/2099"};
    const QString resultado = "þ11144477735þþ237þþ1234þþ0001234567þþ000111þþ800,00þþþþþþþþþþþþþþþþþþþ";
    ASSERT_EQ(GraveChequePagamento(resultado, origem), 0);
    Bloqueio b{0, 9};
    ConfigRelacionamentoCheques config;
    config.limiteCreditoRotativo = Valor::deInteiro(1000);
    config.pedirAutorizacaoAlemDoLimite = true;
    RelacionamentoCheques r(Valor::deInteiro(250), config, servicosDe(b));
    preencha(r);
    r.nome.clear();
    ASSERT_TRUE(r.saiaCNPJ());
    EXPECT_EQ(r.pendentes(), 1);
    EXPECT_EQ(r.valorPendente(), Valor::deInteiro(800));
    EXPECT_TRUE(r.recebimentoNaoAutorizado());
    op.responda(mrOk).responda(mrYes);
    EXPECT_TRUE(r.salve());
    EXPECT_EQ(r.autorizadoPor(), 9);
}

TEST_F(RelacionamentoChequesTeste, AChequeTakenBeforeIsRefused) {
    const QString resultado = "þ11144477735þþ237þþ1234þþ0001234567þþ000456þþ10,00þþþþþþþþþþþþþþþþþþþ";
    ASSERT_EQ(GraveChequePagamento(resultado, {1, 10, 1, 0, {}}), 0);
    Bloqueio b;
    int mostrados = 0;
    ServicosRelacionamentoCheques s = servicosDe(b);
    s.exibaChequeJaRecebido = [&mostrados](int32_t codigo) { mostrados += codigo; };
    RelacionamentoCheques r(Valor::deInteiro(10), {}, s);
    preencha(r);
    r.saiaCamposCheque();
    r.saiaCamposCheque();  // the same key is told once
    EXPECT_EQ(mostrados, 1);
    EXPECT_FALSE(r.salve());  // saving looks again
    EXPECT_EQ(mostrados, 2);
}

}  // namespace
