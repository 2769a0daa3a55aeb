// Programming and status operations on both simulated printers.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "printers/configuracao_ecf.h"
#include "printers/tabelas_ecf.h"

namespace {

class Programacao : public EcfTeste {};

TEST_P(Programacao, DaylightSavingTimeLinesAndRounding) {
    EXPECT_EQ(ImpFiscal_ProgramaHorarioVerao(1, retorno_), 0);
    EXPECT_TRUE(estado().HorarioVerao);
    EXPECT_EQ(ImpFiscal_ProgramaArredondamento(1, true, retorno_), 0);
    EXPECT_TRUE(estado().Truncamento);
    EXPECT_EQ(ImpFiscal_ProgramaLinhasEntreCupons(1, 3, retorno_), 0);
    EXPECT_EQ(estado().LinhasEntreCupons, serial() ? 3 : 0) << "model 11 sends nothing";
    if (serial()) {
        EXPECT_TRUE(comandos().contains("<ESC>|39|2|<ESC>"));
        EXPECT_TRUE(comandos().contains("<ESC>|61|3|<ESC>"));
    }
    EXPECT_EQ(ImpFiscal_ProgramaArredondamentoMFD(true), 0);
}

TEST_P(Programacao, ARefusedRoundingIsAFailureOnBothModels) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    if (serial()) {
        EXPECT_EQ(ImpFiscal_ProgramaArredondamento(1, true, retorno_), ResultadoECF::ErroComunicacao);
    } else {
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ",
                    QStringLiteral("CUPOM FISCAL ABERTO!\rCOMANDO NÃO EXECUTADO!\rVerifique se o ECF está ligado e on-line e tente novamente!\r"));
        EXPECT_EQ(ImpFiscal_ProgramaArredondamento(1, true, retorno_), ResultadoECF::ParametroInvalido);
    }
    EXPECT_FALSE(estado().Truncamento);
}

// Both models tell how they work an item's value out; a printer whose day has sales keeps its
// setting (the refusal told only where asked), and a model without the reading says so.
TEST_P(Programacao, TheRoundingIsReadBackAndKeptForTheDayOnceItHasSales) {
    bool truncando = true;
    ASSERT_EQ(ImpFiscal_LeArredondamento(1, truncando), 0);
    EXPECT_FALSE(truncando);
    ASSERT_EQ(ImpFiscal_ProgramaArredondamento(1, true, retorno_), 0);
    ASSERT_EQ(ImpFiscal_LeArredondamento(1, truncando), 0);
    EXPECT_TRUE(truncando);
    ASSERT_EQ(ImpFiscal_ProgramaArredondamento(1, false, retorno_), 0);
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    ASSERT_EQ(ImpFiscal_VendeItem(1, "1", "ITEM", "FF", "1", "2,00", {}, "0,00", "0,00", 1, retorno_), 0);
    ASSERT_EQ(ImpFiscal_CancelaCupom(1, false, retorno_), 0);
    EXPECT_NE(ImpFiscal_ProgramaArredondamento(1, true, retorno_, true), 0);
    ASSERT_EQ(ImpFiscal_LeArredondamento(1, truncando), 0);
    EXPECT_FALSE(truncando) << "the day's sales were rounded";
    // Asking for what it already does is no change.
    EXPECT_EQ(ImpFiscal_ProgramaArredondamento(1, false, retorno_), 0);
    // A printer that answers another request's reply is not read as a setting.
    ConfiguracaoFalhasECF erro;
    erro.erro = true;
    ASSERT_TRUE(GraveFalhasECF(PastaECFSimulado(), erro));
    if (!serial())
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ",
                    QStringLiteral("COMANDO NÃO EXECUTADO!\rVerifique se o ECF está ligado e on-line e tente novamente!\r"));
    EXPECT_NE(ImpFiscal_LeArredondamento(1, truncando), 0);
    ASSERT_TRUE(GraveFalhasECF(PastaECFSimulado(), ConfiguracaoFalhasECF()));
}

TEST_P(Programacao, TheCurrencySymbol) {
    EXPECT_EQ(ImpFiscal_ProgramaMoeda(1, "R$", retorno_), 0);
    EXPECT_EQ(ImpFiscal_ProgramaMoeda(1, "ABC", retorno_), serial() ? 1 : 0);
    if (serial()) {
        EXPECT_EQ(estado().Moeda, " R");
        EXPECT_EQ(comandos().filter("|01|").size(), 1);
    } else {
        EXPECT_EQ(estado().Moeda, "R$");
    }
}

TEST_P(Programacao, TheResetIsSkippedOnTheMP4200) {
    EXPECT_EQ(ImpFiscal_ResetaImpressora(1, retorno_), 0);
    frmMain().ECF_Bematech4200 = true;
    jornalNovo();
    EXPECT_EQ(ImpFiscal_ResetaImpressora(1, retorno_), 0);
    EXPECT_TRUE(jornalNovo().isEmpty());
}

TEST_P(Programacao, TheStatusReportsAnOpenCoupon) {
    EXPECT_EQ(ImpFiscal_VerificaEstado(1, retorno_), 0);
    EXPECT_TRUE(retorno_.isEmpty());
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    EXPECT_EQ(ImpFiscal_VerificaEstado(1, retorno_), 0);
    EXPECT_EQ(retorno_, serial() ? "CUPOM FISCAL ABERTO" : "CUPOM FISCAL ABERTO. ");
}

TEST_P(Programacao, TheTaxRatesAreReadIntoTheLists) {
    ASSERT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
    if (serial()) {
        EXPECT_EQ(retorno_, "[01-1800][02-1200][03-0500]");
        EXPECT_TRUE(existeRetorno("MP20FI.RET")) << "the rate reply stays";
    } else {
        EXPECT_EQ(frmMain().IndicesAliquotasECF, (QStringList{"1", "2", "3"}));
        EXPECT_EQ(frmMain().AliquotasECF, (QStringList{"T18,00", "T12,00", "S05,00"}));
        EXPECT_EQ(LinhasArquivo(caminho(frmMain().PastaPrograma, "ALIQUOTAS_ECF.TXT")),
                  (QStringList{"T18,00", "T12,00", "S05,00"}));
    }
}

TEST_P(Programacao, TheIndexOfARate) {
    if (!serial()) ASSERT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
    const struct {
        const char* aliquota;
        bool iss;
        const char* mp20;
        const char* mfd;
    } casos[] = {{"18,00", false, "1", "1"}, {"12", false, "2", "2"}, {"5", true, "3", "3"}, {"5", false, "0", ""}, {"7", false, "0", ""}};
    for (const auto& c : casos) {
        QString indice;
        ImpFiscal_IndiceAliquota(1, c.aliquota, c.iss, indice);
        EXPECT_EQ(indice, serial() ? c.mp20 : c.mfd) << c.aliquota << (c.iss ? " ISS" : " ICMS");
    }
}

TEST_P(Programacao, ProgrammingARate) {
    if (serial()) {
        EXPECT_EQ(ImpFiscal_ProgramaAliquota(1, "7", false, retorno_), 0);
        EXPECT_TRUE(comandos().contains("<ESC>|07|0700|<ESC>"));
        EXPECT_EQ(ImpFiscal_ProgramaAliquota(1, "2,5", true, retorno_), 0);
        EXPECT_TRUE(comandos().contains("<ESC>|07|0250|1|<ESC>"));
        EXPECT_EQ(ImpFiscal_ProgramaAliquota(1, "10,500", false, retorno_), 2);
    } else {
        ASSERT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
        EspereAviso(operador_, "BEMATECH", QStringLiteral("(BEMATECH) Alíquota já cadastrada!"));
        EXPECT_EQ(ImpFiscal_ProgramaAliquota(1, "18,00", false, retorno_), 1);
        EXPECT_EQ(ImpFiscal_ProgramaAliquota(1, "18,00", true, retorno_), 0) << "the same rate for ISS is another";
        EXPECT_TRUE(comandos().contains("ProgramaAliquota 1800|1"));
        EXPECT_EQ(ImpFiscal_ProgramaAliquota(1, "7", false, retorno_), 0);
    }
    const EstadoECFSimulado e = estado();
    ASSERT_EQ(e.Aliquotas.size(), 5);
    EXPECT_EQ(e.Aliquotas[4].taxa, TextoToValor(serial() ? "2,50" : "7"));
}

TEST_P(Programacao, FormattingARateForTheModel) {
    const struct {
        const char* aliquota;
        const char* mp20;
    } casos[] = {{"7", "0700"}, {"18,00", "1800"}, {" 5,5", "0550"}, {"10,500", ""}, {"100,00", ""}};
    for (const auto& c : casos) {
        QString f;
        ImpFiscal_FormataAliquota(c.aliquota, f);
        EXPECT_EQ(f, serial() ? QString(c.mp20) : QString(c.aliquota)) << c.aliquota;
    }
}

TEST_P(Programacao, PaymentFormsAndUnits) {
    EXPECT_EQ(ImpFiscal_ProgramaFormaPagamento(1, "Vale", retorno_), 0);
    EXPECT_EQ(estado().FormasPagamento.last().nome, "Vale");
    if (!serial()) {
        EspereAviso(operador_, "ECF", QStringLiteral("Este ECF não permite a gravação de mais de uma forma de pagamento simultaneamente!"));
        EXPECT_EQ(ImpFiscal_ProgramaFormaPagamento(1, "Vale;Ticket", retorno_), ResultadoECF::ParametroInvalido);
    }
    EXPECT_EQ(ImpFiscal_ProgramaUnidadeMedida(1, "K", retorno_), 0);
    EXPECT_EQ(estado().Unidade, serial() ? "K" : "UN");
    if (serial()) EXPECT_TRUE(comandos().contains("<ESC>|62|51|K |<ESC>"));
}

TEST_P(Programacao, TheFuelDepartments) {
    EXPECT_EQ(ImpFiscal_ProgramaDepartamentos(1, "", retorno_), 0);
    if (!serial()) {
        EXPECT_TRUE(estado().Departamentos.isEmpty());
        return;
    }
    EXPECT_EQ(estado().Departamentos, (QStringList{"GASOLINA COMUM", "GASOLINA ADITIVADA", "ALCOOL COMUM",
                                                   "ALCOOL ADITIVADO", "DIESEL COMUM", "DIESEL ADITIVADO"}));
    EXPECT_TRUE(comandos().contains("<ESC>|40|#2|GASOLINA ADITIVADA |<ESC>"));
}

class ProgramacaoMP20 : public EcfTeste {
protected:
    ProgramacaoMP20() : EcfTeste(1) {}
};

// A department the printer refuses stops the programming with a failure, not a success.
TEST_F(ProgramacaoMP20, ARefusedDepartmentIsAFailure) {
    falhas({.falharNoComando = 2});
    EXPECT_EQ(ImpFiscal_ProgramaDepartamentos(1, "", retorno_), ResultadoECF::ErroComunicacao);
    EXPECT_EQ(retorno_, "COMANDO NAO EXECUTADO");
    EXPECT_EQ(estado().Departamentos, QStringList{"GASOLINA COMUM"});
}

INSTANTIATE_TEST_SUITE_P(Modelos, Programacao, ::testing::Values(uint16_t(1), uint16_t(11)),
                         [](const auto& info) { return info.param == 1 ? "MP20" : "MFD"; });

TEST(TabelasECF, TheLookupsInThePrinterTables) {
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF = {"1", "2", "3"};
    e.AliquotasECF = {"T18,00", "T12,00", "S05,00"};
    EXPECT_EQ(ECF_IndiceAliquota(TextoToValor("12"), true), 2);
    EXPECT_EQ(ECF_IndiceAliquota(TextoToValor("5"), false), 3);
    EXPECT_EQ(ECF_IndiceAliquota(TextoToValor("5"), true), 0);
    e.FormasPagamentoECF_Numeros = {"1", "4"};
    e.FormasPagamentoECF_Nomes = {"DINHEIRO        ", "CARTAO CREDITO  "};
    EXPECT_EQ(ECF_IndiceFormaPagamento("Cartão Crédito"), 4);
    EXPECT_EQ(ECF_IndiceFormaPagamento("Cheque"), -1);
    e.TotalizadoresNaoFiscaisECF.Codigos = {"01", "02"};
    e.TotalizadoresNaoFiscaisECF.Nomes = {"SANGRIA", "RECEBIMENTO CLIENTE"};
    EXPECT_EQ(ECF_CodigoNaoFiscal("RECEBIMENTO CLIENTE A PRAZO"), "02");
    EXPECT_EQ(ECF_CodigoNaoFiscal("SUPRIMENTO"), "");
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    e.FormasPagamentoECF_Numeros.clear();
    e.FormasPagamentoECF_Nomes.clear();
    e.TotalizadoresNaoFiscaisECF = {};
}

}  // namespace
