#include "clientes_teste.h"

#include "customers/registry/lista_clientes_tipo.h"

namespace {

class ListaTipo : public ClientesTeste {
protected:
    void SetUp() override {
        std::vector<RegCliente> cs;
        QByteArray dat;
        for (int i = 1; i <= 20; ++i) {
            RegCliente c = cliente(i, QString("CLIENTE %1").arg(i, 2, 10, QChar('0')).toLatin1(), i == 20 ? 9999999999999 : i);
            c.grave<"TIPO">(int16_t(i % 6));
            if (i == 3 || i == 19) c.grave<"SITUACAO">(1);
            dat += c.bytes();
        }
        escrevaBytes("CLIENTES.DAT", dat);
        RecrieIndicesClientesComProgresso();
    }
};

TEST_F(ListaTipo, PagesOfSeventeenByTheKeys) {
    ListaClientesTipo l(true);
    l.PosicioneListaClientesTipo(QStringLiteral("cliente 05"));
    ASSERT_EQ(l.linhas().size(), 16);
    EXPECT_EQ(l.linhas().first().nome, "CLIENTE 05");
    EXPECT_EQ(l.linhas().first().tipo, "CLIENTE À VISTA");
    l.End();
    ASSERT_EQ(l.linhas().size(), 17);
    EXPECT_EQ(l.linhas().last().nome, "CLIENTE 20");
    EXPECT_EQ(l.selecionada(), 16);
    // Down on the last row with nobody after it changes nothing.
    l.Down();
    EXPECT_EQ(l.linhas().last().nome, "CLIENTE 20");
    // The 13-digit code comes back whole.
    EXPECT_EQ(l.resultado(), 9999999999999);
    l.Home();
    EXPECT_EQ(l.linhas().first().nome, "CLIENTE 01");
    l.selecione(2);
    EXPECT_EQ(l.resultado(), -1);  // blocked
    l.selecione(16);
    l.Down();
    EXPECT_EQ(l.linhas().first().nome, "CLIENTE 02");
    EXPECT_EQ(l.linhas().last().nome, "CLIENTE 18");
    ListaClientesTipo consulta(false);
    consulta.Home();
    consulta.selecione(2);
    EXPECT_EQ(consulta.resultado(), 3);
}

TEST_F(ListaTipo, OnlyTheBlockedAndTheSearchByPart) {
    ListaClientesTipo l(true);
    l.Home();
    l.Tab();
    ASSERT_EQ(l.linhas().size(), 2);
    EXPECT_EQ(l.dica(), "Tecle TAB para exibir todos os clientes...");
    l.Tab();
    ASSERT_TRUE(l.LocalizeClientePorNome(QStringLiteral("TE 1"), true));
    EXPECT_EQ(l.linhas().first().nome, "CLIENTE 10");
    ASSERT_TRUE(l.LocalizeClientePorNome(QStringLiteral("TE 1"), false));
    EXPECT_EQ(l.linhas().first().nome, "CLIENTE 11");
    for (int i = 0; i < 9; ++i) l.LocalizeClientePorNome(QStringLiteral("TE 1"), false);
    EXPECT_EQ(l.linhas().first().nome, "CLIENTE 10");  // back to the first of ten matches
    operador.responda(mrOk);
    EXPECT_FALSE(l.LocalizeClientePorNome(QStringLiteral("ZZZ"), true));
    EXPECT_EQ(operador.pedidos().last().texto, texto("Cliente ZZZ não encontrado"));
}

}  // namespace
