// The Daruma FS345 driver (model 8) through the layer, over the Daruma32 library stand-in on the
// simulated printer: the printer's journal and state after each operation, the stand-in's fault
// switches, and the mends where a failure must not read as success.
#include "printers/ecf_teste.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "printers/daruma32.h"
#include "printers/ecf_daruma_fs345.h"

namespace {

class DarumaFS345 : public EcfTeste {
protected:
    DarumaFS345() : EcfTeste(8) {
        instaleBibliotecaDaruma32(nullptr);
        instaleDriverECF(8, &DriverDarumaFS345());
        DriverDarumaFS345().UltimaFormaPagamento.clear();
        DriverDarumaFS345().UltimoValorPagamento = {};
        EXPECT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
        jornalNovo();
    }
    ~DarumaFS345() override {
        instaleDriverECF(8, nullptr);
        instaleBibliotecaDaruma32(nullptr);
    }
    uint16_t item(const QString& codigo, const QString& aliquota, const QString& qtd, const QString& preco,
                  const QString& desconto = "0,00", const QString& acrescimo = "0,00") {
        return ImpFiscal_VendeItem(1, codigo, "PRODUTO " + codigo, aliquota, qtd, preco, "UN", desconto, acrescimo, 0, retorno_);
    }
    QStringList comandosNovos() {
        QStringList r;
        for (const QString& l : jornalNovo())
            if (l.startsWith("CMD ")) r << l.mid(4);
        return r;
    }
    QStringList avisos() const {
        QStringList r;
        for (const PedidoOperador& p : operador_.pedidos()) r << p.texto;
        return r;
    }
};

TEST_F(DarumaFS345, TheRatesComeFromThePrinterWithTheirIndexes) {
    const EstadoMain& e = frmMain();
    EXPECT_EQ(e.IndicesAliquotasECF, (QStringList{"01", "02", "S3"}));
    EXPECT_EQ(e.AliquotasECF, (QStringList{"T18,00", "T12,00", "S05,00"}));
    QString indice;
    ImpFiscal_IndiceAliquota(1, "12,00", false, indice);
    EXPECT_EQ(indice, "2");
    ImpFiscal_IndiceAliquota(1, "7,00", false, indice);
    EXPECT_EQ(indice, "0");
}

TEST_F(DarumaFS345, EachOperationReachesThePrinterAsItsLibraryCall) {
    struct Passo {
        const char* nome;
        std::function<uint16_t()> operacao;
        QStringList comandos;
        std::function<void(const EstadoECFSimulado&)> confira;
    };
    // After a withdrawal, supply, X or Z the non-fiscal document's record reads the printer's COO, then
    // the kind's counter where the model has one.
    const Passo passos[] = {
        {"open, the consumer not sent", [&] { return ImpFiscal_AbreCupom(1, "52998224725", "JOSE", "RUA A", retorno_); },
         {"Daruma_FI_AbreCupom "}, [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Cupom); }},
        {"a discount as its percentage", [&] { return item("123", "18,00", "2", "5,00", "1,00"); },
         {"Daruma_FI_VendeItemTresDecimais 0000000000123|PRODUTO 123|18,00|2,000|5,000|D|10,00"},
         [](const EstadoECFSimulado& e) {
             EXPECT_EQ(e.Itens.last().aliquota, "01");
             EXPECT_EQ(e.Itens.last().desconto, TextoToValor("1,00"));
         }},
        {"a fraction in litres, substitution", [&] { return item("7", "FF", "10,5", "5,899"); },
         {"Daruma_FI_VendeItemTresDecimais 0000000000007|PRODUTO 7|FF|10,500|5,899|D|0,00"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().total, TextoToValor("61,94")); }},
        {"a surcharge less a discount sent as one", [&] { return item("9", "12,00", "1", "10,00", "0,50", "1,00"); },
         {"Daruma_FI_VendeItemTresDecimais 0000000000009|PRODUTO 9|12,00|1,000|10,000|A|0,50"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().liquido(), TextoToValor("10,50")); }},
        {"cancel the last item", [&] { return ImpFiscal_CancelaItemAnterior(1, retorno_); },
         {"Daruma_FI_CancelaItemAnterior"}, [](const EstadoECFSimulado& e) { EXPECT_TRUE(e.Itens.last().cancelado); }},
        {"discount on the subtotal", [&] { return ImpFiscal_IniciaFechamentoCupom(1, "-1,50", retorno_); },
         {"Daruma_FI_IniciaFechamentoCupom D|$|1,50"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Ajuste, TextoToValor("-1,50")); }},
        {"cash", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "30,00", retorno_); },
         {"Daruma_FI_EfetuaFormaPagamento Dinheiro|30,00"}, [](const EstadoECFSimulado&) {}},
        {"card", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "40,00", retorno_); },
         {"Daruma_FI_EfetuaFormaPagamento Cartao|40,00"}, [](const EstadoECFSimulado&) {}},
        {"close", [&] { return ImpFiscal_TerminaFechamentoCupom(1, "Volte sempre", retorno_); },
         {"Daruma_FI_TerminaFechamentoCupom VOLTE SEMPRE"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.TotalUltimoCupom, TextoToValor("69,44")); }},
        {"the linked voucher is the last payment's",
         [&] { return ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "Cheque", 1, retorno_); },
         {"Daruma_FI_AbreComprovanteNaoFiscalVinculado Cartao|40,00|1"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Vinculado); }},
        {"voucher text", [&] { return ImpFiscal_UsaComprovanteNaoFiscalVinculado(1, "VIA DO CLIENTE", retorno_); },
         {"Daruma_FI_UsaComprovanteNaoFiscalVinculado VIA DO CLIENTE"}, [](const EstadoECFSimulado&) {}},
        {"voucher closed", [&] { return ImpFiscal_FechaComprovanteNaoFiscalVinculado(1, retorno_); },
         {"Daruma_FI_FechaComprovanteNaoFiscalVinculado"}, [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CDC, 1); }},
        {"withdrawal", [&] { return ImpFiscal_SangriaSuprimento(1, "sa", "10", retorno_); }, {"Daruma_FI_Sangria 10,00", "Daruma_FI_NumeroCupom"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Sangrias, TextoToValor("10,00")); }},
        {"supply", [&] { return ImpFiscal_SangriaSuprimento(1, "SU", "7,5", retorno_); },
         {"Daruma_FI_Suprimento 7,50|DINHEIRO", "Daruma_FI_NumeroCupom"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Suprimentos, TextoToValor("7,50")); }},
        {"report", [&] { return ImprimaRelatorioGerencial(1, {"LINHA UM", "@CDB123"}, 1, retorno_); },
         {"Daruma_FI_AbreRelatorioGerencial",
          "Daruma_FI_EnviarTextoCNF " + QString("LINHA UM").leftJustified(48) + QString("@CDB123").leftJustified(48),
          "Daruma_FI_FechaRelatorioGerencial"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.GRG, 1); }},
        {"tax rate", [&] { return ImpFiscal_ProgramaAliquota(1, "7", false, retorno_); },
         {"Daruma_FI_ProgramaAliquota 0700|0"}, [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Aliquotas.size(), 4); }},
        {"X reading", [&] { return ImpFiscal_LeituraX(1, retorno_); }, {"Daruma_FI_LeituraX", "Daruma_FI_NumeroCupom"},
         [](const EstadoECFSimulado&) {}},
        {"Z reduction, truncation set back", [&] { return ImpFiscal_ReducaoZ(1, retorno_); },
         {"Daruma_FI_ReducaoZ |", "Daruma_FI_ProgramaTruncamento", "Daruma_FI_NumeroCupom"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CRZ, 1); }},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        ASSERT_EQ(p.operacao(), 0) << retorno_.toStdString();
        EXPECT_EQ(comandosNovos(), p.comandos);
        p.confira(estado());
    }
    EXPECT_EQ(DriverDarumaFS345().AliquotaUltimoItem, "12,00");
    QString data;
    ASSERT_EQ(ImpFiscal_DataHoraReducao(1, data), 0);
    EXPECT_EQ(data, relogio_.agora().date().toString("dd/MM/yyyy"));
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
}

TEST_F(DarumaFS345, TheItemAdjustmentIsTheNetAndAPercentageThatGivesTheCentsBack) {
    struct Caso {
        const char *bruto, *desconto, *acrescimo;
        std::optional<std::pair<QString, QString>> esperado;
    };
    const Caso casos[] = {
        {"10,00", "1,00", "0,00", std::pair{QString("D"), QString("10,00")}},
        {"10,00", "0,00", "1,00", std::pair{QString("A"), QString("1,00")}},
        {"10,00", "0,50", "1,00", std::pair{QString("A"), QString("0,50")}},
        {"10,00", "1,00", "0,50", std::pair{QString("D"), QString("5,00")}},
        {"10,00", "0,00", "0,00", std::pair{QString("D"), QString("0,00")}},
        {"3,00", "1,00", "0,00", std::pair{QString("D"), QString("33,33")}},
        {"1000,00", "0,01", "0,00", std::nullopt},
        {"10,00", "10,00", "0,00", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.bruto) + " " + c.desconto + " " + c.acrescimo);
        EXPECT_EQ(ECF_Daruma_FS345::AjusteItem(TextoToValor(c.bruto), TextoToValor(c.desconto), TextoToValor(c.acrescimo)),
                  c.esperado);
    }
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    jornalNovo();
    operador_.responda(mrOk);
    EXPECT_EQ(item("1", "18,00", "1", "1000,00", "0,01"), 12);
    EXPECT_TRUE(comandosNovos().isEmpty());
    EXPECT_TRUE(estado().Itens.isEmpty());
}

TEST_F(DarumaFS345, TheOneStepClosePaysTheSubtotalAfterTheDiscount) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "18,00", "1", "10,00"), 0);
    jornalNovo();
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "-2,00", "50,00", "", retorno_), 0);
    const QStringList recebidos = comandosNovos();
    EXPECT_TRUE(recebidos.contains("Daruma_FI_EfetuaFormaPagamento DINHEIRO|8,00")) << recebidos.join('\n').toStdString();
    EXPECT_TRUE(recebidos.contains("Daruma_FI_TerminaFechamentoCupom ."));
    const EstadoECFSimulado e = estado();
    EXPECT_EQ(e.TotalUltimoCupom, TextoToValor("8,00"));
    ASSERT_EQ(e.PagamentosUltimoCupom.size(), 1);
    EXPECT_EQ(e.PagamentosUltimoCupom[0].valor, TextoToValor("8,00"));
    EXPECT_EQ(DriverDarumaFS345().UltimoValorPagamento, TextoToValor("8,00"));
}

TEST_F(DarumaFS345, EveryFaultSwitchEndsInAFailureWithItsMessage) {
    struct Caso {
        const char* nome;
        ConfiguracaoFalhasECF falha;
        std::function<uint16_t()> operacao;
        uint16_t esperado;
        QStringList mensagens;
    };
    ConfiguracaoFalhasECF silencio, recusa, lixo, corte;
    silencio.semResposta = true;
    recusa.erro = true;
    lixo.ruido = "LIXO";
    corte.ruido = "CORTE";
    const QString comunicacao = QString::fromUtf8("Erro de comunicação, a função nao conseguiu enviar o comando");
    const QString codigo = QString::fromUtf8("DARUMA FS345: Erro -1 ao comunicar com o ECF!");
    QString texto;
    bool aberto = true;
    const Caso casos[] = {
        {"refused withdrawal", recusa, [&] { return ImpFiscal_SangriaSuprimento(1, "SA", "1,00", texto); }, 12, {codigo}},
        {"refused X reading", recusa, [&] { return ImpFiscal_LeituraX(1, retorno_); }, 12, {codigo}},
        {"silent X reading", silencio, [&] { return ImpFiscal_LeituraX(1, retorno_); }, 12, {comunicacao}},
        {"garbage subtotal", lixo, [&] { return ImpFiscal_SubTotal(1, texto); }, 12, {}},
        {"garbage coupon number", lixo, [&] { return ImpFiscal_NumeroCupom(1, texto); }, 12, {}},
        {"cut tax rates", corte, [&] { return ImpFiscal_LeAliquotas(1, retorno_); }, 12, {}},
        {"report not closed", recusa, [&] { return ImpFiscal_FechaRelatorioGerencial(1, retorno_); }, 12, {codigo}},
        {"coupon state not read", silencio, [&] { return ImpFiscal_CupomFiscalAberto(1, aberto); }, 12, {comunicacao}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        falhas(c.falha);
        for (qsizetype i = 0; i < c.mensagens.size(); ++i) operador_.responda(mrOk);
        const qsizetype antes = operador_.pedidos().size();
        EXPECT_EQ(c.operacao(), c.esperado);
        EXPECT_EQ(avisos().mid(antes), c.mensagens);
        falhas({});
    }
    EXPECT_FALSE(aberto);
    EXPECT_TRUE(frmMain().AliquotasECF.isEmpty());
    EXPECT_TRUE(frmMain().IndicesAliquotasECF.isEmpty());
    EXPECT_FALSE(frmMain().PortaECFAberta);
    ASSERT_EQ(ImpFiscal_LeituraX(1, retorno_), 0);
    EXPECT_TRUE(frmMain().PortaECFAberta);
}

TEST_F(DarumaFS345, AFailedCloseIsNeverAnsweredAsClosed) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "18,00", "1", "10,00"), 0);
    ConfiguracaoFalhasECF recusa;
    recusa.falharNoComando = 3;   // the payment
    falhas(recusa);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_FechaCupomConferido("", ""), 12);
    falhas({});
    EXPECT_NE(estado().Documento, DocumentoECF::Livre);
}

TEST_F(DarumaFS345, AReportIsSentInBlocksOfTwelveLinesAndALongReceiptBecomesAReport) {
    QStringList linhas;
    for (int i = 1; i <= 30; ++i) linhas << QStringLiteral("LINHA %1").arg(i);
    ASSERT_EQ(ImprimaRelatorioGerencial(1, linhas, 2, retorno_), 0);
    QList<int> blocos;
    for (const QString& c : comandosNovos())
        if (c.startsWith("Daruma_FI_EnviarTextoCNF ")) blocos << int(c.size() - 25) / 48;
    EXPECT_EQ(blocos, (QList<int>{12, 12, 12, 12, 12, 3}));
    const QStringList impressos = impresso();
    EXPECT_EQ(impressos.count("LINHA 30"), 2);

    QStringList longas;
    for (int i = 0; i < 301; ++i) longas << QStringLiteral("L%1").arg(i);
    ASSERT_EQ(ImprimaComprovanteNaoFiscal(1, 0, "Cartao", longas, 1, retorno_), 0);
    const QStringList recebidos = comandosNovos();
    EXPECT_EQ(recebidos.first(), "Daruma_FI_AbreRelatorioGerencial");
    EXPECT_EQ(recebidos.filter("Vinculado").size(), 0);
    EXPECT_EQ(estado().GRG, 2);
}

}  // namespace
