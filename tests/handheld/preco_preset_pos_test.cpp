// A preset paid by card at a handheld terminal asks the automation, once, to set its nozzle's pump
// to the card's price (the product's, or the payment form's special price); a request that cannot
// be written is told to the attendant and logged, and the payment stays recorded once.
#include "cupom_pos_teste.h"
#include "regra_preco_pos.h"

#include "common/estado.h"
#include "registry/precos/precos_especiais.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

class PrecoPresetPOSTest : public CupomPOSTeste {
protected:
    void SetUp() override {
        CupomPOSTeste::SetUp();
        if (HasFatalFailure()) return;
        // Nozzle 03 sells product 502 at 6,000: 5,800 by debit, 6,200 by credit. Nozzle 01's
        // product 501 (5,000) has no special price.
        regra(5, 502, "5,800");
        regra(6, 502, "6,200");
        config.PrecoEspecialDebito = 5;
        config.PrecoEspecialCredito = 6;
        config.PrecoDiferenciado = true;
    }
    void inicie() {
        CupomPOSTeste::inicie();
        precos.AtualizePrecosEspeciaisBicos(5, 6);
    }
    static void regra(int grupo, int produto, const char* valor) { GraveRegraPrecoPOS(grupo, produto, "VF", valor); }
    // The preset paid through the card form; `transacoes` replaces the kinds the form enables
    // (the card application answers "3", neither debit nor credit, for an unknown one).
    QString pagueNoCartao(const char* bico, const char* valor, const char* forma, const char* transacoes = nullptr) {
        EXPECT_TRUE(entre("0124321").contains("MENU PRINCIPAL"));
        const QString confirma = pagina(QStringLiteral("veruzid.php/req?action=PGPRESET_GETDADOS&VALOR=%1&BICO=%2&FORMAPG=%3")
                                            .arg(QLatin1String(valor), QLatin1String(bico), QLatin1String(forma)));
        EXPECT_TRUE(confirma.contains("CONFIRMAR PRESET")) << confirma.toStdString();
        QString envio = CupomPOSTeste::envio(pagina("veruzid.php/req?action=PGPRESET_CONFIRM"));
        if (transacoes != nullptr)
            envio.replace(QRegularExpression("TRANS_HAB=[^&]*"), QStringLiteral("TRANS_HAB=") + QLatin1String(transacoes));
        return pagina(envio);
    }
    QString pedidos() {
        return naAutomacao("select list(BICO_HEXA || '|' || PPL_BICO || '|' || MODALIDADE_PGTO || '|' || CODIGO_VENDEDOR "
                           "|| '|' || STATUS, ';') from VERUZID_PPL_MODPG");
    }
};

TEST_F(PrecoPresetPOSTest, PresetPagoPedeUmaVezOPrecoDaFormaDoCartao) {
    struct Caso {
        const char* bico;
        const char* forma;
        const char* transacoes;
        const char* pedido;  // the request row; empty when none is due
    };
    const Caso casos[] = {
        {"3", "DEB", nullptr, "03|5.800|DEB|1012|?"},
        {"3", "CRE", nullptr, "03|6.200|CRE|1012|?"},
        {"1", "DEB", nullptr, "01|5.000|DEB|1012|?"},
        // Neither debit nor credit (the card kind reads as cash): nothing is asked of the pump.
        {"1", "CRE", "99", ""},
    };
    inicie();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.bico) + ' ' + c.forma);
        automacao("delete from VERUZID_PPL_MODPG");
        automacao("update VERUZID_PRESET set ABASTECIMENTO_ID = PRESET_ID");
        const QString pago = pagueNoCartao(c.bico, "2000", c.forma, c.transacoes);
        EXPECT_TRUE(pago.contains("Preset bico")) << pago.toStdString();
        EXPECT_FALSE(pago.contains("NAO<br>> foi alterado!"));
        EXPECT_EQ(pedidos(), QLatin1String(c.pedido));
        // The same answer again asks nothing more.
        pagina("veruzid.php/req?action=TEF_RESPOSTA_TRN1");
        EXPECT_EQ(pedidos(), QLatin1String(c.pedido));
    }
    EXPECT_EQ(naAutomacao("select count(*) from VERUZID_PRESET"), "4");
}

TEST_F(PrecoPresetPOSTest, PedidoQueFalhaEAvisadoEOPagamentoFicaUmaVez) {
    inicie();
    // The automation refuses every request row.
    automacao("alter table VERUZID_PPL_MODPG add constraint SEM_PEDIDOS check (INDEXFIELD < 0)");
    const QString pago = pagueNoCartao("3", "2000", "DEB");
    EXPECT_TRUE(pago.contains("Preset bico")) << pago.toStdString();
    EXPECT_TRUE(pago.contains("> Preco do bico NAO<br>> foi alterado!<br>")) << pago.toStdString();
    EXPECT_EQ(naAutomacao("select count(*) from VERUZID_PPL_MODPG"), "0");
    // Nothing of the payment is lost or doubled.
    const QString preset = naAutomacao("select PRESET_ID from VERUZID_PRESET");
    EXPECT_EQ(naAutomacao("select count(*) || '|' || max(VALOR_PRESET) from VERUZID_PRESET"), "1|20.00");
    EXPECT_EQ(naAutomacao("select list(INDEXFIELD || '|' || SEQ || '|' || VALOR) from ABASTECIMENTOS_PGTO"), preset + "|1|20.00");
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) as QTD, max(TIPO_TRANSACAO) as TIPO, max(VALOR) as VALOR "
                                   "from VERUZID_TRANSACOES"),
              "1|3|20");
    pagina("veruzid.php/req?action=TEF_RESPOSTA_TRN1");
    EXPECT_EQ(naAutomacao("select count(*) from VERUZID_PRESET"), "1");
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_TRANSACOES"), "1");
    // The station's log tells which preset went without its price.
    QString log;
    for (const QFileInfo& f : QDir(frmMain().PastaLog).entryInfoList({"*POSPEMU*"}, QDir::Files)) {
        QFile arquivo(f.absoluteFilePath());
        if (arquivo.open(QIODevice::ReadOnly)) log += QString::fromLatin1(arquivo.readAll());
    }
    EXPECT_TRUE(log.contains("preset " + preset + " pago")) << log.toStdString();
}

// The simulated module's pump fuels the paid preset up to its amount at the price the payment
// asked, and the fueling it leaves is the preset's: paid, tied to its request, never fuelled twice.
TEST_F(PrecoPresetPOSTest, BombaSimuladaAbasteceOPresetNoPrecoPedido) {
    inicie();
    ASSERT_TRUE(simulador.execute("PRECO 03 6,000"));
    ASSERT_TRUE(pagueNoCartao("3", "2000", "DEB").contains("Preset bico"));
    const QString preset = naAutomacao("select PRESET_ID from VERUZID_PRESET");
    // Its price not yet applied: the module's first round only sees the preset, so that it is not
    // fuelled at the pump's standing price.
    EXPECT_EQ(simulador.atendaPresets(), 0);
    EXPECT_EQ(simulador.atendaPrecosDiferenciados(), 1);
    EXPECT_EQ(simulador.atendaPresets(), 1) << simulador.erro().toStdString();
    EXPECT_EQ(naAutomacao("select INDEXFIELD || '|' || BICO || '|' || PPL || '|' || VOLUME || '|' || VALOR || '|' || "
                          "CODIGO_VENDEDOR || '|' || MODALIDADE_PGTO || '|' || VALOR_PAGO || '|' || STATUS || '|' || DELETED "
                          "from ABASTECIMENTOS"),
              preset + "|03|5.800|3.448|20.00|1012|DEB|20.00|91100000000000|F");
    EXPECT_EQ(naAutomacao("select ABASTECIMENTO_ID || '|' || STATUS from VERUZID_PRESET"), preset + "|F");
    EXPECT_EQ(naAutomacao("select ABASTECIMENTO_ID || '|' || VALOR_ABASTECIMENTO from VERUZID_PPL_MODPG"), preset + "|20.00");
    EXPECT_EQ(naAutomacao("select ENCERRANTE from POSICAO_BICO where BICO = '03'"), "3,448");
    // Nothing waits any more: the pump has nothing to fuel, and the nozzle takes a new preset.
    EXPECT_FALSE(simulador.execute("PRESET 03"));
    EXPECT_EQ(simulador.atendaPresets(), 0);
    EXPECT_EQ(naAutomacao("select count(*) from ABASTECIMENTOS"), "1");
    ASSERT_TRUE(entre("0124321").contains("MENU PRINCIPAL"));
    EXPECT_FALSE(pagina("veruzid.php/req?action=MAIN_PRESET").contains("> Preset PENDENTE:"));

    // Without a price request (a credit card at nozzle 01, no special price applied yet) the
    // pump's own price; the command fuels at once.
    automacao("delete from VERUZID_PPL_MODPG");
    ASSERT_TRUE(simulador.execute("PRECO 01 5,000"));
    ASSERT_TRUE(pagueNoCartao("1", "1000", "CRE").contains("Preset bico"));
    const QString segundo = naAutomacao("select PRESET_ID from VERUZID_PRESET where ABASTECIMENTO_ID = 0");
    ASSERT_TRUE(simulador.execute("PRESET 01")) << simulador.erro().toStdString();
    EXPECT_EQ(naAutomacao("select PPL || '|' || VOLUME || '|' || VALOR || '|' || MODALIDADE_PGTO || '|' || VALOR_PAGO "
                          "from ABASTECIMENTOS where INDEXFIELD = " + segundo),
              "5.000|2.000|10.00||10.00");
}

// Two terminals' card answers at once: the bridge writes each into its terminal's session on its
// own connection while the page service applies the other on its thread's; each is recorded once,
// on its own terminal, with its own price request.
TEST_F(PrecoPresetPOSTest, DoisTerminaisRespondemAoMesmoTempoCadaUmUmaVez) {
    inicie();
    const QString a = QStringLiteral("127.0.0.2"), b = QStringLiteral("127.0.0.3");
    ASSERT_TRUE(de(a, "veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321").contains("MENU PRINCIPAL"));
    ASSERT_TRUE(de(b, "veruzid.php/req?action=LOGIN_MANUAL&LOGIN=034777").contains("MENU PRINCIPAL"));
    ASSERT_TRUE(de(a, "veruzid.php/req?action=PGPRESET_GETDADOS&VALOR=2000&BICO=3&FORMAPG=DEB").contains("CONFIRMAR PRESET"));
    ASSERT_TRUE(de(b, "veruzid.php/req?action=PGPRESET_GETDADOS&VALOR=3000&BICO=1&FORMAPG=CRE").contains("CONFIRMAR PRESET"));
    const QString formularioA = de(a, "veruzid.php/req?action=PGPRESET_CONFIRM");
    const QString formularioB = de(b, "veruzid.php/req?action=PGPRESET_CONFIRM");
    const QStringList pagos = aoMesmoTempo({{a, envio(formularioA)}, {b, envio(formularioB)}});
    ASSERT_EQ(pagos.size(), 2);
    for (const QString& pago : pagos) EXPECT_TRUE(pago.contains("Preset bico")) << pago.toStdString();
    EXPECT_EQ(LinhasDoServidorTeste("select POS_IP, VENDEDOR_CODPEMU, VALOR, TIPO_TRANSACAO from VERUZID_TRANSACOES "
                                    "order by POS_IP"),
              QStringList({"127.0.0.2|1012|20|3", "127.0.0.3|1034|30|3"}));
    EXPECT_EQ(LinhaDoServidorTeste("select count(distinct SITEF_NSU_SITEF) from VERUZID_TRANSACOES"), "2");
    EXPECT_EQ(naAutomacao("select list(BICO_LMC || '|' || CODIGO_VENDEDOR || '|' || VALOR_PRESET, ';') from "
                          "(select * from VERUZID_PRESET order by BICO_LMC)"),
              "1|1034|30.00;3|1012|20.00");
    EXPECT_EQ(naAutomacao("select count(*) from ABASTECIMENTOS_PGTO"), "2");
    EXPECT_EQ(naAutomacao("select list(BICO_HEXA || '|' || PPL_BICO || '|' || MODALIDADE_PGTO || '|' || CODIGO_VENDEDOR, ';') "
                          "from (select * from VERUZID_PPL_MODPG order by BICO_HEXA)"),
              "01|5.000|CRE|1034;03|5.800|DEB|1012");
    // Each answer went with its payment; nothing is left to pay again.
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_FIELDS where CAMPO starting with 'SITEF_'"), "0");
    for (const QString& t : {a, b}) EXPECT_FALSE(de(t, "veruzid.php/req?action=TEF_RESPOSTA_TRN1").contains("registrado!"));
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_TRANSACOES"), "2");
}

}  // namespace
