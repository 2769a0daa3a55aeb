// The Itautec 1EBR and 3EBR v7.00 driver (model 7) through the layer, over the Itautec library
// stand-ins on the simulated printer: what it sends where it differs from the 1EII, the 3EBR
// library with its reset type and line ends, and the prices and documents it cannot print.
#include "printers/ecf_teste.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "printers/ecf_itautec_v700.h"
#include "printers/ecfapi.h"

namespace {

class ItautecV700 : public EcfTeste {
protected:
    ItautecV700() : EcfTeste(7) {
        instaleBibliotecaECFAPI(nullptr);
        instaleBibliotecaECFITAAPI(nullptr);
        instaleDriverECF(7, &DriverItautecV700());
        DriverItautecV700().AliquotaUltimoItem.clear();
    }
    ~ItautecV700() override {
        instaleDriverECF(7, nullptr);
        instaleBibliotecaECFAPI(nullptr);
        instaleBibliotecaECFITAAPI(nullptr);
        frmMain().ECF_Itautec3EBR = false;
    }
    void comece(bool tresEBR) {
        frmMain().ECF_Itautec3EBR = tresEBR;
        EXPECT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
        jornalNovo();
    }
    uint16_t item(const QString& codigo, const QString& aliquota, const QString& qtd, const QString& preco) {
        return ImpFiscal_VendeItem(1, codigo, "PRODUTO " + codigo, aliquota, qtd, preco, "UN", "0,00", "0,00", 0, retorno_);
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

TEST_F(ItautecV700, EachOperationReachesThePrinterAsItsLibraryCall) {
    comece(false);
    // Every ICMS register is listed, a free one as a zero rate.
    EXPECT_EQ(frmMain().IndicesAliquotasECF.size(), 10);
    EXPECT_EQ(frmMain().AliquotasECF.mid(0, 3), (QStringList{"T18,00", "T12,00", "T00,00"}));
    struct Passo {
        const char* nome;
        std::function<uint16_t()> operacao;
        QStringList comandos;
    };
    // After a withdrawal, supply, X or Z the non-fiscal document's record reads the printer's COO, then
    // the kind's counter where the model has one.
    const Passo passos[] = {
        {"open without a header", [&] { return ImpFiscal_AbreCupom(1, "52998224725", "", "", retorno_); }, {"E4IniCP 2| "}},
        {"a price of two decimals", [&] { return item("123", "20", "2", "5,50"); },
         {"E4IteCF 20|0000000000123|PRODUTO 123|2,000|5,50"}},
        {"the last item cancelled under its rate", [&] { return ImpFiscal_CancelaItemAnterior(1, retorno_); },
         {"E4CanIt 20|0|0,00|CANCELAMENTO"}},
        {"another item", [&] { return item("9", "21", "1", "10,00"); }, {"E4IteCF 21|0000000000009|PRODUTO 9|1,000|10,00"}},
        {"discount only", [&] { return ImpFiscal_IniciaFechamentoCupom(1, "-1,00", retorno_); }, {"E4DesCup 0|1,00|DESCONTO"}},
        {"no payment registered", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "9,00", retorno_); }, {}},
        {"totalized and ended, every message line",
         [&] {
             QStringList dez;
             for (int i = 1; i <= 10; ++i) dez << QStringLiteral("l%1").arg(i);
             return ImpFiscal_TerminaFechamentoCupom(1, dez.join('\r'), retorno_);
         },
         [] {
             QStringList c{"E4TotCup"};
             for (int i = 1; i <= 10; ++i) c << QStringLiteral("E4Print L%1<CR>").arg(i);
             return c << "E4FimCup";
         }()},
        {"X reading", [&] { return ImpFiscal_LeituraX(1, retorno_); }, {"E4IniCup 4", "E4FimCup", "E4ValAtu 3"}},
        {"report, a 48-column line going on in the next",
         [&] { return ImprimaRelatorioGerencial(1, {"UM", "DOIS", "#CE:B01 EI0100000,000 EF0100060,000 V40,000     "}, 1, retorno_); },
         {"E4IniCup 4", "E4Print UM<CR>", "E4Print DOIS<CR>", "E4Print #CE:B01 EI0100000,000 EF0100060,000 V40,<CR>",
          "E4Print 000<CR>", "E4FimCup"}},
        {"Z reduction", [&] { return ImpFiscal_ReducaoZ(1, retorno_); }, {"E4IniCup 5", "E4FimCup", "E4ValAtu 3"}},
        {"reset", [&] { return ImpFiscal_ResetaImpressora(1, retorno_); }, {"E4Reset 4"}},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        ASSERT_EQ(p.operacao(), 0) << avisos().join('|').toStdString();
        EXPECT_EQ(comandosNovos(), p.comandos);
    }
    EXPECT_EQ(estado().CRZ, 1);
    EXPECT_TRUE(pausas_.isEmpty());
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
}

TEST_F(ItautecV700, The3EBRSpeaksThroughItsOwnLibrary) {
    comece(true);
    ASSERT_EQ(ImpFiscal_ResetaImpressora(1, retorno_), 0);
    EXPECT_EQ(comandosNovos(), QStringList{"ECFITAAPI E4Reset 2"});
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "20", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "0,00", "10,00", "obrigado", retorno_), 0);
    EXPECT_TRUE(comandosNovos().contains("ECFITAAPI E4Print OBRIGADO<CR>"));
    ASSERT_EQ(ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "", 0, retorno_), 0);
    comandosNovos();
    ASSERT_EQ(ImpFiscal_UsaComprovanteNaoFiscalVinculado(1, "VIA", retorno_), 0);
    EXPECT_EQ(comandosNovos(), QStringList{"ECFITAAPI E4Print VIA<LF>"});
}

TEST_F(ItautecV700, APriceWithAThirdDecimalIsRefusedAndNoWithdrawalIsTakenAsPrinted) {
    comece(false);
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    comandosNovos();
    operador_.responda(mrOk);
    EXPECT_EQ(item("1", "20", "1", "4,599"), 12);
    EXPECT_TRUE(comandosNovos().isEmpty());
    ASSERT_EQ(ImpFiscal_CancelaCupom(1, false, retorno_), 0);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_SangriaSuprimento(1, "SA", "10,00", retorno_), 12);
    EXPECT_EQ(estado().Sangrias, Valor());
    QString r;
    EXPECT_EQ(DriverItautecV700().AberturaDoDia(1, r), 1);
}

}  // namespace
