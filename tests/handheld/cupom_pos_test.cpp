// A coupon the till left to the handheld terminals, paid there by card through our bridge
// stand-in: in part and then in full, the same card answer never applied twice, two terminals at
// the same coupon (one pays, the other is refused), and a coupon whose sale entry has no slot left
// for a partial payment.
#include "cupom_pos_teste.h"

#include <QRegularExpression>

namespace {

using CupomPOSTest = CupomPOSTeste;

TEST_F(CupomPOSTest, PagoEmParteDepoisNoTodoEARespostaRepetidaNaoPagaDeNovo) {
    inicie();
    cupom(501, 77, {{1, "10,00"}, {Debito, "20,00"}});
    ASSERT_TRUE(entre("0124321").contains("MENU PRINCIPAL"));
    const QString busca = pagina("veruzid.php/req?action=MAIN_PGCF");
    EXPECT_TRUE(busca.contains("PGTO DOCUMENTO")) << busca.toStdString();
    EXPECT_TRUE(busca.contains("name=\"NUMERO_CF\" value=\"\" data-swex-keymap=\"numeric\""));

    // 5,00 of the 20,00 left to the terminals.
    const QString mostrado = pagina("veruzid.php/req?action=PGCF_GETDADOSCUPOM&NUMERO_CF=77&VALOR_PARCIAL=500");
    EXPECT_TRUE(mostrado.contains("> Num.docto: 00000077")) << mostrado.toStdString();
    EXPECT_TRUE(mostrado.contains("> Pendente"));
    EXPECT_TRUE(mostrado.contains("Pagar no DEBITO"));
    EXPECT_FALSE(mostrado.contains("Pagar no CREDITO"));
    EXPECT_FALSE(mostrado.contains("Pagamento PARCIAL"));
    EXPECT_EQ(sessao("CF_PAGAR"), "5,00");
    EXPECT_EQ(sessao("CF_PENDENTE"), "20,00");
    const QString formulario = pagina("veruzid.php/req?action=PGCF_TEFDEB");
    EXPECT_TRUE(formulario.contains("getsitef_trn1.php")) << formulario.toStdString();
    EXPECT_TRUE(formulario.contains("name=\"VALOR\" value=\"5,00\""));
    EXPECT_TRUE(formulario.contains("name=\"TRANS_HAB\" value=\"16;3014\""));
    EXPECT_TRUE(formulario.contains("name=\"IMP_02\" value=\"PGTO PARCIAL CF: 77 TOTAL R$ 30,00\""));
    const QString parte = pagina(envio(formulario));
    EXPECT_TRUE(parte.contains("> R$ 5,00<br>")) << parte.toStdString();
    EXPECT_TRUE(parte.contains(QRegularExpression("> Saldo +R\\$ 15,00<br>")));
    EXPECT_TRUE(parte.contains("Novo pagamento"));
    EXPECT_EQ(linhas(501), QStringList({"1|1|1|10", "2|5|20|5", "3|21|901|15"}));
    EXPECT_EQ(lancamento(501), "1|10|5|5|21|15|0|0");
    EXPECT_EQ(LinhaDoServidorTeste("select TIPO_TRANSACAO, COD_TRANSACAO, VALOR, FORMA_PGTO from VERUZID_TRANSACOES"),
              "1|501|5|20");
    EXPECT_EQ(LinhaDoServidorTeste("select MOTIVO_NAO_CANC from CUPOM_MAIN where INDEXFIELD = 501"), "3");

    // The same answer comes again: nothing is paid twice.
    const QStringList r = LinhaDoServidorTeste(
                              "select SITEF_NSU_SITEF, SITEF_EMPRESA, SITEF_TERMINAL from VERUZID_TRANSACOES")
                              .split('|');
    ASSERT_EQ(r.size(), 3);
    for (const auto& [campo, valor] : {std::pair{"SITEF_CODRESP", QStringLiteral("0")}, {"SITEF_NSU_SITEF", r[0]},
                                       {"SITEF_EMPRESA", r[1]}, {"SITEF_TERMINAL", r[2]},
                                       {"SITEF_CODTRANS", QStringLiteral("1")}, {"SITEF_VALOR", QStringLiteral("500")}})
        RodeNoServidorTeste(QStringLiteral("update or insert into VERUZID_FIELDS (INDEXFIELD, CAMPO, VALOR) values "
                                           "('127.0.0.1', '%1', '%2') matching (INDEXFIELD, CAMPO)")
                                .arg(QLatin1String(campo), valor));
    const QString repetida = pagina("veruzid.php/req?action=TEF_RESPOSTA_TRN1");
    EXPECT_TRUE(repetida.contains("ja foi registrado!")) << repetida.toStdString();
    EXPECT_EQ(linhas(501).size(), 3);
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_TRANSACOES"), "1");

    // The rest: the placeholder line becomes the card's, and the entry carries both card lines
    // in the card form's one slot.
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGCF_GETDADOSCUPOM&NUMERO_CF=77").contains("Pagamento PARCIAL"));
    EXPECT_EQ(sessao("CF_PAGAR"), "15,00");
    const QString todo = pagina(envio(pagina("veruzid.php/req?action=PGCF_TEFDEB")));
    EXPECT_TRUE(todo.contains(QRegularExpression("> Saldo +R\\$ 0,00<br>"))) << todo.toStdString();
    EXPECT_TRUE(todo.contains("Retornar"));
    EXPECT_FALSE(todo.contains("Novo pagamento"));
    EXPECT_EQ(linhas(501), QStringList({"1|1|1|10", "2|5|20|5", "3|5|20|15"}));
    EXPECT_EQ(lancamento(501), "1|10|5|20|0|0|0|0");
    const QString nada = pagina("veruzid.php/req?action=PGCF_GETDADOSCUPOM&NUMERO_CF=77");
    EXPECT_TRUE(nada.contains("possui pagamento<br>pendente!")) << nada.toStdString();
}

TEST_F(CupomPOSTest, RecusaNaoRegistraNadaEBuscaRecusaNumeroInvalido) {
    inicie();
    cupom(502, 78, {{Credito, "40,00"}});
    ASSERT_TRUE(entre("0124321").contains("MENU PRINCIPAL"));
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGCF_GETDADOSCUPOM&NUMERO_CF=123456789").contains("documento valido!"));
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGCF_GETDADOSCUPOM&NUMERO_CF=79").contains("NAO encontrado!"));
    const QString mostrado = pagina("veruzid.php/req?action=PGCF_GETDADOSCUPOM&NUMERO_CF=78");
    EXPECT_TRUE(mostrado.contains("Pagar no CREDITO")) << mostrado.toStdString();
    ponte->respostasCartao = {{QStringLiteral("51")}};
    const QString recusa = pagina(envio(pagina("veruzid.php/req?action=PGCF_TEFCRE")));
    EXPECT_TRUE(recusa.contains("Pagamento *NAO*")) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains("Cod Sitef: 51"));
    EXPECT_EQ(linhas(502), QStringList({"1|22|902|40"}));
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_TRANSACOES"), "0");
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_RESERVA"), "0");
}

TEST_F(CupomPOSTest, DoisTerminaisNoMesmoCupomSoUmPaga) {
    inicie();
    cupom(503, 80, {{1, "10,00"}, {Debito, "20,00"}});
    const QString a = QStringLiteral("127.0.0.2"), b = QStringLiteral("127.0.0.3");
    for (const QString& t : {a, b}) {
        ASSERT_TRUE(de(t, "veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321").contains("MENU PRINCIPAL"));
        ASSERT_TRUE(de(t, "veruzid.php/req?action=PGCF_GETDADOSCUPOM&NUMERO_CF=80").contains("Pagar no DEBITO"));
    }
    // Both ask for the card form at once: the coupon goes to one of them.
    const QStringList formularios = aoMesmoTempo({{a, "veruzid.php/req?action=PGCF_TEFDEB"},
                                                  {b, "veruzid.php/req?action=PGCF_TEFDEB"}});
    ASSERT_EQ(formularios.size(), 2);
    const int vencedor = formularios[0].contains("getsitef_trn1.php") ? 0 : 1;
    const int perdedor = 1 - vencedor;
    EXPECT_TRUE(formularios[vencedor].contains("getsitef_trn1.php")) << formularios[vencedor].toStdString();
    EXPECT_TRUE(formularios[perdedor].contains("pagamento em outro")) << formularios[perdedor].toStdString();
    const QString terminalVencedor = vencedor == 0 ? a : b, terminalPerdedor = vencedor == 0 ? b : a;
    const QString pago = de(terminalVencedor, envio(formularios[vencedor]));
    EXPECT_TRUE(pago.contains(QRegularExpression("> Saldo +R\\$ 0,00<br>"))) << pago.toStdString();
    // The other one, even with the coupon still on its screen, has nothing left to pay.
    const QString depois = de(terminalPerdedor, "veruzid.php/req?action=PGCF_TEFDEB");
    EXPECT_TRUE(depois.contains("possui pagamento<br>pendente!")) << depois.toStdString();
    EXPECT_EQ(linhas(503), QStringList({"1|1|1|10", "2|5|20|20"}));
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_TRANSACOES"), "1");
}

TEST_F(CupomPOSTest, CupomComQuatroFormasNaoAceitaPagamentoParcial) {
    inicie();
    cupom(504, 81, {{1, "10,00"}, {40, "10,00"}, {50, "10,00"}, {Debito, "20,00"}});
    ASSERT_TRUE(entre("0124321").contains("MENU PRINCIPAL"));
    const QString mostrado = pagina("veruzid.php/req?action=PGCF_GETDADOSCUPOM&NUMERO_CF=81");
    EXPECT_TRUE(mostrado.contains("Pagar no DEBITO")) << mostrado.toStdString();
    EXPECT_FALSE(mostrado.contains("Pagamento PARCIAL"));
    const QString parcial = pagina("veruzid.php/req?action=PGCF_GETDADOSCUPOM&NUMERO_CF=81&VALOR_PARCIAL=500");
    EXPECT_TRUE(parcial.contains("aceita mais formas")) << parcial.toStdString();
    pagina("veruzid.php/req?action=PGCF_GETDADOSCUPOM&NUMERO_CF=81");
    const QString todo = pagina(envio(pagina("veruzid.php/req?action=PGCF_TEFDEB")));
    EXPECT_TRUE(todo.contains(QRegularExpression("> Saldo +R\\$ 0,00<br>"))) << todo.toStdString();
    EXPECT_EQ(lancamento(504), "1|10|7|10|8|10|5|20");
}

}  // namespace

namespace {

TEST_F(CupomPOSTest, FalhaAoGravarNaoDeixaNadaPelaMetadeEDaOComprovanteDeAviso) {
    inicie();
    cupom(505, 82, {{Debito, "20,00"}});
    ASSERT_TRUE(entre("0124321").contains("MENU PRINCIPAL"));
    ASSERT_TRUE(pagina("veruzid.php/req?action=PGCF_GETDADOSCUPOM&NUMERO_CF=82&VALOR_PARCIAL=500").contains("Pagar no DEBITO"));
    // An approved answer whose NSU does not fit the coupon's payment line.
    for (const auto& [campo, valor] : {std::pair{"SITEF_CODRESP", "0"}, {"SITEF_NSU_SITEF", "1234567"},
                                       {"SITEF_EMPRESA", "00000000"}, {"SITEF_TERMINAL", "SIM1"}, {"SITEF_CODTRANS", "1"},
                                       {"SITEF_VALOR", "500"}})
        RodeNoServidorTeste(QStringLiteral("update or insert into VERUZID_FIELDS (INDEXFIELD, CAMPO, VALOR) values "
                                           "('127.0.0.1', '%1', '%2') matching (INDEXFIELD, CAMPO)")
                                .arg(QLatin1String(campo), QLatin1String(valor)));
    const QString aviso = pagina("veruzid.php/req?action=TEF_RESPOSTA_TRN1");
    EXPECT_TRUE(aviso.contains("ATENCAO - GUARDE ESTE COMPROVANTE")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("Erro SQL ao atualizar forma de pagamento"));
    EXPECT_TRUE(aviso.contains("associada ao cupom 82."));
    EXPECT_TRUE(aviso.contains("no valor de R$ 5,00"));
    // Nothing half-written: the line as the till left it, no transaction, the entry unchanged.
    EXPECT_EQ(linhas(505), QStringList({"1|21|901|20"}));
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_TRANSACOES"), "0");
    EXPECT_EQ(lancamento(505), "21|20|0|0|0|0|0|0");
    EXPECT_EQ(LinhaDoServidorTeste("select MOTIVO_NAO_CANC from CUPOM_MAIN where INDEXFIELD = 505"), "0");
}

}  // namespace
