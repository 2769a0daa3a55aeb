// Loose payments and presets at a handheld terminal through our bridge stand-in: the amount and
// form checks, the card request forms, the records each leaves, and a nozzle whose paid preset
// still waits refusing a second one (the first customer's payment stays).
#include "cupom_pos_teste.h"

#include <QRegularExpression>

namespace {

using AvulsoPresetPOSTest = CupomPOSTeste;

TEST_F(AvulsoPresetPOSTest, PagamentoAvulsoConfereValorEFormaERegistraSoATransacao) {
    inicie();
    ASSERT_TRUE(entre("0124321").contains("MENU PRINCIPAL"));
    const QString entrada = pagina("veruzid.php/req?action=MAIN_PGAV");
    EXPECT_TRUE(entrada.contains("PGTO AVULSO")) << entrada.toStdString();
    EXPECT_TRUE(entrada.contains("digite \"1000\".<br>"));
    // Whole centavos only; a known form only.
    struct Caso {
        const char* valor;
        const char* forma;
        const char* recusa;
    };
    for (const Caso& c : {Caso{"0", "DEB", "valido para receber!"}, Caso{"", "DEB", "valido para receber!"},
                          Caso{"10,00", "DEB", "valido para receber!"}, Caso{"1000", "PIX", "de pagamento valida!"},
                          Caso{"1000", "", "de pagamento valida!"}}) {
        const QString recusada = pagina(QStringLiteral("veruzid.php/req?action=PGAV_GETDADOS&VALOR=%1&FORMAPG=%2")
                                            .arg(QLatin1String(c.valor), QLatin1String(c.forma)));
        EXPECT_TRUE(recusada.contains(QLatin1String(c.recusa))) << c.valor << ' ' << c.forma << recusada.toStdString();
    }
    const QString formulario = pagina("veruzid.php/req?action=PGAV_GETDADOS&VALOR=1000&FORMAPG=CRE");
    EXPECT_EQ(sessao("AV_PAGAR"), "10,00");
    EXPECT_TRUE(formulario.contains("name=\"VALOR\" value=\"10,00\"")) << formulario.toStdString();
    EXPECT_TRUE(formulario.contains("name=\"TRANS_HAB\" value=\"30;26\""));
    EXPECT_TRUE(formulario.contains("name=\"IMP_01\" value=\"*** PAGAMENTO AVULSO ***\""));
    const QString pago = pagina(envio(formulario));
    EXPECT_TRUE(pago.contains("registrado!")) << pago.toStdString();
    EXPECT_TRUE(pago.contains("Finalizar"));
    EXPECT_EQ(LinhaDoServidorTeste("select TIPO_TRANSACAO, VALOR, FORMA_PGTO from VERUZID_TRANSACOES"), "2|10|30");
    EXPECT_EQ(naAutomacao("select count(*) from ABASTECIMENTOS_PGTO"), "0");
}

TEST_F(AvulsoPresetPOSTest, PresetConfereLimitesEBicoERegistraPresetEPagamento) {
    inicie();
    ASSERT_TRUE(entre("0124321").contains("MENU PRINCIPAL"));
    EXPECT_TRUE(pagina("veruzid.php/req?action=MAIN_PRESET").contains("PGTO + PRESET"));
    struct Caso {
        const char* valor;
        const char* bico;
        const char* recusa;
    };
    for (const Caso& c : {Caso{"99", "1", "Mínimo = R$ 1,00!"}, Caso{"90001", "1", "Máximo = R$ 900,00!"},
                          Caso{"0", "1", "valido para receber!"}, Caso{"2000", "0", "de bico valido!"},
                          Caso{"2000", "9", "Bico \"9\" NAO<br>encontrado!"}, Caso{"2000", "4", "NAO<br>encontrado!"}}) {
        const QString recusada = pagina(QStringLiteral("veruzid.php/req?action=PGPRESET_GETDADOS&VALOR=%1&BICO=%2&FORMAPG=DEB")
                                            .arg(QLatin1String(c.valor), QLatin1String(c.bico)));
        EXPECT_TRUE(recusada.contains(QString::fromUtf8(c.recusa))) << c.valor << ' ' << c.bico << recusada.toStdString();
    }
    for (const char* valor : {"100", "90000", "15,50"})
        EXPECT_TRUE(pagina(QStringLiteral("veruzid.php/req?action=PGPRESET_GETDADOS&VALOR=%1&BICO=1&FORMAPG=DEB")
                               .arg(QLatin1String(valor)))
                        .contains("CONFIRMAR PRESET"))
            << valor;
    const QString confirma = pagina("veruzid.php/req?action=PGPRESET_GETDADOS&VALOR=2000&BICO=1&FORMAPG=DEB");
    EXPECT_TRUE(confirma.contains("Bico 01: ")) << confirma.toStdString();
    EXPECT_EQ(sessao("PRESET_PAGAR"), "20,00");
    EXPECT_EQ(sessao("PRESET_BICO_HEXA"), "01");
    const QString formulario = pagina("veruzid.php/req?action=PGPRESET_CONFIRM");
    EXPECT_TRUE(formulario.contains("name=\"IMP_01\" value=\"*** PGTO COM PRESET - BICO 01 ***\"")) << formulario.toStdString();
    const QString pago = pagina(envio(formulario));
    EXPECT_TRUE(pago.contains("Preset bico")) << pago.toStdString();
    const QString preset = naAutomacao("select PRESET_ID from VERUZID_PRESET");
    EXPECT_EQ(naAutomacao("select BICO_LMC || '|' || BICO_HEXA || '|' || CODIGO_VENDEDOR || '|' || VALOR_PRESET || '|' || "
                          "STATUS || '|' || ABASTECIMENTO_ID from VERUZID_PRESET"),
              "1|01|1012|20.00|?|0");
    EXPECT_EQ(naAutomacao("select INDEXFIELD || '|' || SEQ || '|' || VALOR from ABASTECIMENTOS_PGTO"), preset + "|1|20.00");
    EXPECT_EQ(LinhaDoServidorTeste("select TIPO_TRANSACAO, VALOR from VERUZID_TRANSACOES"), "3|20");
    EXPECT_EQ(naAutomacao("select VERUZID_TRANSACAO_ID from VERUZID_PRESET"),
              LinhaDoServidorTeste("select INDEXFIELD from VERUZID_TRANSACOES"));

    // The seller's waiting preset is listed; a second one at the same nozzle is refused, by
    // whoever asks, and the first stays.
    ASSERT_TRUE(entre("0124321").contains("MENU PRINCIPAL"));
    const QString lista = pagina("veruzid.php/req?action=MAIN_PRESET");
    EXPECT_TRUE(lista.contains("> Preset PENDENTE:")) << lista.toStdString();
    EXPECT_TRUE(lista.contains(QRegularExpression("01 +R\\$ 20,00</option>")));
    ASSERT_TRUE(entre("034777").contains("MENU PRINCIPAL"));
    const QString outro = pagina("veruzid.php/req?action=PGPRESET_GETDADOS&VALOR=3000&BICO=1&FORMAPG=DEB");
    EXPECT_TRUE(outro.contains("Bico 1 com PRESET<br>pendente (R$20,00)<br>solicitado por<br>MARIA.ANA SILVA"))
        << outro.toStdString();
    EXPECT_EQ(naAutomacao("select count(*) from VERUZID_PRESET"), "1");
    // One the module has taken up (status A) blocks as well; a fueling attached frees the nozzle.
    automacao("update VERUZID_PRESET set STATUS = 'A'");
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGPRESET_GETDADOS&VALOR=3000&BICO=1&FORMAPG=DEB").contains("com PRESET"));
    automacao("update VERUZID_PRESET set ABASTECIMENTO_ID = 77");
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGPRESET_GETDADOS&VALOR=3000&BICO=1&FORMAPG=DEB").contains("CONFIRMAR PRESET"));
}

}  // namespace
