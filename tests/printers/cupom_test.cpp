// Coupons on the simulated printer, over the serial line (model 1) and in-process (model 11).
#include "printers/ecf_teste.h"

#include "common/estado.h"
#include "common/valores.h"

namespace {

class Cupom : public EcfTeste {
protected:
    // Every command was confirmed: model 1 by the status query after it, model 11 by the status
    // bytes read after the call.
    void espereConfirmados(const QStringList& jornal, const QString& comando) {
        int i = int(jornal.indexOf(QRegularExpression("^CMD " + QRegularExpression::escape(comando))));
        ASSERT_GE(i, 0) << comando.toStdString();
        while (++i < jornal.size() && jornal[i].startsWith("IMP ")) {
        }
        ASSERT_LT(i, jornal.size());
        if (serial()) EXPECT_EQ(jornal[i], "CMD <ESC>|19|<ESC>") << comando.toStdString();
        else EXPECT_EQ(jornal[i], "ST RetornoImpressora") << comando.toStdString();
    }
    uint16_t item(const QString& codigo, const QString& descricao, const QString& aliquota, const QString& qtd,
                  bool fracionada, const QString& preco) {
        return ImpFiscal_VendeItemDepartamento(1, codigo, descricao, aliquota, qtd, fracionada, preco, "UN", "0,00", false,
                                               "0,00", "0,00", 0, retorno_);
    }
};

TEST_P(Cupom, AWholeCouponWithACancelledItemADiscountAndTwoPayments) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "529.982.247-25", "Maria da Silva", "Rua A, 10", retorno_), 0);
    const QString abertura = serial() ? "<ESC>|00|529.982.247-25|<ESC>" : "AbreCupomMFD 529.982.247-25|Maria da Silva|Rua A, 10";
    ASSERT_EQ(item("7891000100103", "REFRIGERANTE 2L", "01", "2", false, "7,50"), 0);
    ASSERT_EQ(item("7891000200200", "SALGADINHO", "02", "1", false, "4,25"), 0);
    ASSERT_EQ(item("123", "GASOLINA COMUM", "01", "10,5", true, "5,899"), 0);
    ASSERT_EQ(ImpFiscal_CancelaItemGenerico(1, 2, retorno_), 0);
    QString subtotal;
    ASSERT_EQ(ImpFiscal_SubTotal(1, subtotal), 0);
    EXPECT_EQ(subtotal, "76,94");
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "-1,94", retorno_), 0);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "50,00", retorno_), 0);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "30,00", retorno_), 0);
    ASSERT_EQ(ImpFiscal_TerminaFechamentoCupom(1, "Obrigado, volte sempre", retorno_), 0);
    EXPECT_TRUE(retorno_.isEmpty()) << retorno_.toStdString();

    const EstadoECFSimulado e = estado();
    EXPECT_EQ(e.Documento, DocumentoECF::Livre);
    EXPECT_EQ(e.COO, 1);
    EXPECT_EQ(e.CCF, 1);
    EXPECT_EQ(e.GrandeTotal, TextoToValor("81,19"));  // every item registered, the cancelled one too
    EXPECT_EQ(e.Cancelamentos, TextoToValor("4,25"));
    EXPECT_EQ(e.Descontos, TextoToValor("1,94"));
    EXPECT_EQ(e.FormasPagamento[0].totalDia, TextoToValor("25,00"));  // cash less the change
    EXPECT_EQ(e.FormasPagamento[1].totalDia, TextoToValor("50,00"));
    EXPECT_EQ(e.CupomDocumento, "529.982.247-25");

    const QStringList papel = impresso();
    const QStringList esperado = {"CUPOM FISCAL",
                                  "CPF/CNPJ consumidor: 529.982.247-25",
                                  "001 7891000100103 REFRIGERANTE 2L",
                                  "2,000 UN x 7,500 01                        15,00",
                                  "002 7891000200200 SALGADINHO",
                                  "1,000 UN x 4,250 02                         4,25",
                                  // model 1 pads the code to its 13 digits
                                  serial() ? "003 0000000000123 GASOLINA COMUM" : "003 123 GASOLINA COMUM",
                                  "10,500 UN x 5,899 01                       61,94",
                                  "CANCELAMENTO ITEM 002                      -4,25",
                                  "SUBTOTAL R$                                76,94",
                                  "DESCONTO R$                                -1,94",
                                  "TOTAL R$                                   75,00",
                                  "Cartao                                     50,00",
                                  "Dinheiro                                   30,00",
                                  "TROCO R$                                    5,00",
                                  "OBRIGADO, VOLTE SEMPRE"};
    int pos = 0;
    for (const QString& linha : esperado) {
        while (pos < papel.size() && papel[pos].trimmed() != linha) ++pos;
        EXPECT_LT(pos, papel.size()) << "in order: " << linha.toStdString() << "\n" << papel.join('\n').toStdString();
    }

    const QStringList jornal = LinhasArquivo(pastaECF() + "JORNAL.TXT");
    espereConfirmados(jornal, abertura);
    espereConfirmados(jornal, serial() ? "<ESC>|33|Cartao|00000000005000|<ESC>" : "EfetuaFormaPagamento Cartao|50,00");
    if (serial()) {
        EXPECT_TRUE(existeRetorno("BEMATECH_ULTIMORETORNO.TXT"));
        EXPECT_FALSE(existeRetorno("STATUS.RET")) << "read and deleted after each command";
    }
}

TEST_P(Cupom, ACancelledCouponLeavesTheCountersAndTheJournalOfACancellation) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    ASSERT_EQ(item("1", "ITEM A", "01", "1", false, "10,00"), 0);
    ASSERT_EQ(item("2", "ITEM B", "FF", "3", false, "2,00"), 0);
    ASSERT_EQ(ImpFiscal_CancelaCupom(1, true, retorno_), 0);
    EXPECT_EQ(documentosNaoFiscais(), QList<int>{5});

    const EstadoECFSimulado e = estado();
    EXPECT_EQ(e.Documento, DocumentoECF::Livre);
    EXPECT_EQ(e.COO, 2) << "the cancellation is a document of its own";
    EXPECT_EQ(e.CCF, 1);
    EXPECT_EQ(e.Cancelamentos, TextoToValor("16,00"));
    EXPECT_EQ(e.GrandeTotal, TextoToValor("16,00"));
    const QStringList papel = impresso();
    EXPECT_EQ(papel.filter("CUPOM FISCAL CANCELADO").size(), 1);
    EXPECT_TRUE(papel.filter(QRegularExpression("COO DO CUPOM CANCELADO: +000001")).size() == 1);

    // Nothing left to cancel: the printer refuses and the coupon number did not move.
    if (serial()) {
        EXPECT_EQ(ImpFiscal_CancelaCupom(1, true, retorno_), ResultadoECF::ErroComunicacao);
    } else {
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ",
                    "CANCELAMENTO NÃO PERMITIDO!\rCOMANDO NÃO EXECUTADO!\rVerifique se o ECF está ligado e on-line e tente novamente!\r");
        EXPECT_EQ(ImpFiscal_CancelaCupom(1, true, retorno_), ResultadoECF::ParametroInvalido);
    }
    EXPECT_EQ(documentosNaoFiscais(), QList<int>{5});
    EXPECT_EQ(estado().COO, 2);
}

TEST_P(Cupom, TheLastCouponIsCancelledAfterItClosed) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    ASSERT_EQ(item("1", "ITEM", "01", "1", false, "10,00"), 0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "0,00", "10,00", "", retorno_), 0);
    ASSERT_EQ(ImpFiscal_CancelaCupom(1, true, retorno_), 0);
    EXPECT_EQ(estado().COO, 2);
    EXPECT_EQ(estado().Cancelamentos, TextoToValor("10,00"));
}

TEST_P(Cupom, TheOneStepCloseWithADiscountAndTheCheckedClose) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    ASSERT_EQ(item("1", "ITEM", "01", "4", false, "2,50"), 0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "-0,50", "20,00", "volte sempre", retorno_), 0);
    EXPECT_TRUE(impresso().filter(QRegularExpression("^TROCO R\\$ +10,50$")).size() == 1);
    // Model 1 prints the message in capitals; the MFD library takes it as given.
    EXPECT_TRUE(impresso().contains(serial() ? "VOLTE SEMPRE" : "volte sempre"));

    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    ASSERT_EQ(item("1", "ITEM", "01", "1", false, "3,00"), 0);
    EXPECT_EQ(ImpFiscal_FechaCupomConferido({}, "conferido"), 1);
    EXPECT_EQ(estado().Documento, DocumentoECF::Livre);
    EXPECT_EQ(estado().CCF, 2);
}

TEST_P(Cupom, ACouponWithoutItemsIsNotClosedByTheCheckedClose) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    EspereAviso(operador_, "BEMATECH", QStringLiteral("(BEMATECH) Total do cupom fiscal inválido! Fechamento NAO permitido!"));
    EXPECT_EQ(ImpFiscal_FechaCupomConferido({}, {}), -10);
    EXPECT_EQ(estado().Documento, DocumentoECF::Cupom);
}

TEST_P(Cupom, AnInvalidDocumentOpensTheCouponWithoutIt) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "123.456.789-00", "  Nome  ", {}, retorno_), 0);
    EXPECT_TRUE(estado().CupomDocumento.isEmpty());
    EXPECT_EQ(estado().Documento, DocumentoECF::Cupom);
}

TEST_P(Cupom, TheThreeItemFormsReachThePrinterWithTheirValues) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    ASSERT_EQ(ImpFiscal_VendeItem(1, "55", "PAO", "01", "3", "0,50", "UN", "0,10", "0,00", 0, retorno_), 0);
    ASSERT_EQ(ImpFiscal_VendeItemValores(1, "56", "GASOLINA", "01", TextoToValor3Dec("3,000"), TextoToValor3Dec("3,333"),
                                         TextoToValor("10,00"), Valor(), Valor(), "LT", 0, retorno_),
              0);
    ASSERT_EQ(item("57", "LEITE", "03", "2", false, "4,00"), 0);
    const EstadoECFSimulado e = estado();
    ASSERT_EQ(e.Itens.size(), 3);
    EXPECT_EQ(e.Itens[0].total, TextoToValor("1,50"));
    EXPECT_EQ(e.Itens[0].desconto, TextoToValor("0,10"));
    // Model 1 sends the smallest quantity whose amount reaches the total; model 11 the one given.
    EXPECT_EQ(e.Itens[1].quantidade, TextoToValor3Dec(serial() ? "3,001" : "3,000"));
    EXPECT_EQ(e.Itens[2].aliquota, "03");
    EXPECT_EQ(e.Aliquotas[2].totalDia, TextoToValor("8,00"));
}

TEST_P(Cupom, AnItemOnARateThePrinterLacksIsRefused) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    if (serial()) {
        EXPECT_EQ(item("1", "ITEM", "09", "1", false, "1,00"), ResultadoECF::ErroComunicacao);
        EXPECT_EQ(arquivoRetorno("BEMATECH_ULTIMORETORNO.TXT"), "ALIQUOTA NAO PROGRAMADA, COMANDO NAO EXECUTADO\r\n");
    } else {
        EspereAviso(operador_, "BEMATECH", QStringLiteral("(Bematech) Alíquota não programada!"));
        EXPECT_EQ(item("1", "ITEM", "09", "1", false, "1,00"), uint16_t(-3));
    }
    EXPECT_TRUE(estado().Itens.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modelos, Cupom, ::testing::Values(uint16_t(1), uint16_t(11)),
                         [](const auto& info) { return info.param == 1 ? "MP20" : "MFD"; });

}  // namespace
