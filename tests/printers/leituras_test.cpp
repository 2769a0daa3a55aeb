// Readings, identity, counters, the last reduction and the day operations on both simulated
// printers.
#include "printers/ecf_teste.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"

namespace {

class Leituras : public EcfTeste {
protected:
    void vendaDe(const QString& preco) {
        ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
        ASSERT_EQ(ImpFiscal_VendeItemDepartamento(1, "1", "ITEM", "01", "1", false, preco, "UN", "0,00", false, "0,00",
                                                  "0,00", 0, retorno_),
                  0);
        ASSERT_EQ(ImpFiscal_FechaCupom(1, "0,00", preco, "", retorno_), 0);
    }
    QString hoje() const { return relogio_.agora().toString("dd/MM/yyyy"); }
};

TEST_P(Leituras, VariablesSerialAndCaixa) {
    EXPECT_EQ(ImpFiscal_LeVariavel(1, "00", retorno_), 0);
    EXPECT_EQ(retorno_, "BE091110100011223344");
    EXPECT_EQ(ImpFiscal_NumeroSerie(1, retorno_), 0);
    EXPECT_EQ(retorno_, "BE091110100011223344");
    EXPECT_EQ(ReturnNumeroDoCaixa(1), 1);
    EXPECT_EQ(ImpFiscal_LeVariavel(1, "17", retorno_), 0);
    if (serial()) {
        EXPECT_EQ(retorno_.size(), 1);
        EXPECT_EQ(ImpFiscal_LeVariavel(1, "99", retorno_), 0) << "an unknown variable answers nothing";
        EXPECT_TRUE(retorno_.isEmpty());
    } else {
        EXPECT_TRUE(retorno_.isEmpty()) << "model 11 reads no numbered variable";
        EXPECT_EQ(ImpFiscal_LeVariavel(1, "DATA", retorno_), 0);
        EXPECT_EQ(retorno_, hoje());
        EXPECT_EQ(ImpFiscal_LeVariavel(1, "HORA", retorno_), 0);
        EXPECT_EQ(retorno_, relogio_.agora().toString("HH:mm"));
    }
}

TEST_P(Leituras, TheOpenDocumentFlags) {
    bool cupom = true, documento = true;
    ASSERT_EQ(ImpFiscal_CupomFiscalAberto(1, cupom), 0);
    ASSERT_EQ(ImpFiscal_DocumentoAberto(1, documento), 0);
    EXPECT_FALSE(cupom);
    EXPECT_FALSE(documento);
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    ASSERT_EQ(ImpFiscal_CupomFiscalAberto(1, cupom), 0);
    ASSERT_EQ(ImpFiscal_DocumentoAberto(1, documento), 0);
    EXPECT_TRUE(cupom);
    EXPECT_TRUE(documento);
    ASSERT_EQ(ImpFiscal_CancelaCupom(1, false, retorno_), 0);
    // A management report open is a document but no fiscal coupon.
    ASSERT_EQ(ImpFiscal_RelatorioGerencial(1, "LINHA", retorno_), 0);
    ASSERT_EQ(ImpFiscal_CupomFiscalAberto(1, cupom), 0);
    ASSERT_EQ(ImpFiscal_DocumentoAberto(1, documento), 0);
    EXPECT_FALSE(cupom);
    EXPECT_TRUE(documento);
}

TEST_P(Leituras, TotalsDatesAndCoupon) {
    vendaDe("12,34");
    Valor gt;
    EXPECT_EQ(ImpFiscal_LeGrandeTotal(1, gt), 0);
    EXPECT_EQ(gt, TextoToValor("12,34"));
    EXPECT_EQ(ImpFiscal_DataMovimento(1, retorno_), 0);
    EXPECT_EQ(retorno_, hoje());
    EXPECT_EQ(ImpFiscal_NumeroCupom(1, retorno_), 0);
    EXPECT_EQ(retorno_, "000001");
    bool pendente = true;
    EXPECT_EQ(ImpFiscal_ReducaoZPendente(1, pendente), 0);
    // Model 1 tells a reduction done today; model 11 a movement day of today.
    EXPECT_EQ(pendente, !serial());
    QString subtotal;
    EXPECT_EQ(ImpFiscal_SubTotal(1, subtotal), 0);
}

TEST_P(Leituras, PaymentFormsAndReportTableOfTheMFD) {
    EXPECT_EQ(Return_FormasPGTO(1, retorno_), 0);
    EXPECT_EQ(ImpFiscal_LeTotalizadoresNaoFiscais(1, retorno_), 0);
    QStringList nomes, contadores;
    EXPECT_EQ(ImpFiscal_ListaRelatoriosGerenciais(1, nomes, contadores), 0);
    EXPECT_EQ(ImpFiscal_CarregaRelatoriosGerenciais(1, retorno_), 0);
    if (serial()) {
        EXPECT_TRUE(frmMain().FormasPagamentoECF_Nomes.isEmpty());
        EXPECT_TRUE(nomes.isEmpty());
        return;
    }
    EXPECT_EQ(frmMain().FormasPagamentoECF_Numeros, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(frmMain().FormasPagamentoECF_Nomes, (QStringList{"DINHEIRO        ", "CARTAO          ", "CHEQUE          "}));
    EXPECT_EQ(nomes, QStringList{"RELATORIO GERAL"});
    EXPECT_EQ(contadores, QStringList{"0"});
    EXPECT_EQ(frmMain().RelatoriosGerenciaisECF_Indices, QStringList{"001"});
    EXPECT_EQ(frmMain().RelatoriosGerenciaisECF_Nomes, QStringList{"RELATORIO GERAL"});
}

TEST_P(Leituras, TheDayOperationsAndTheLastReduction) {
    vendaDe("10,00");
    EXPECT_EQ(ImpFiscal_AbreDia(1, "JOSE", retorno_), 0);
    EXPECT_EQ(ImpFiscal_LeituraX(1, retorno_), 0);
    QStringList linhas{"antiga"};
    EXPECT_EQ(ImpFiscal_LeituraXSerial(1, retorno_, linhas), 0);
    if (serial()) {
        ASSERT_FALSE(linhas.isEmpty());
        EXPECT_EQ(linhas.first().trimmed(), "LEITURA X");
        EXPECT_TRUE(linhas.filter("GRANDE TOTAL").first().endsWith("10,00"));
    } else {
        EXPECT_TRUE(linhas.isEmpty()) << "the library keeps the reading";
    }
    EXPECT_EQ(ImpFiscal_ReducaoZ(1, retorno_), 0);
    EXPECT_EQ(documentosNaoFiscais(), (QList<int>{1, 0}));
    const EstadoECFSimulado e = estado();
    EXPECT_EQ(e.CRZ, 1);
    EXPECT_EQ(e.COO, 3);
    EXPECT_TRUE(impresso().filter("REDUCAO Z").size() == 1);

    DadosUltimaReducaoECF d;
    ASSERT_EQ(ImpFiscal_DadosUltimaReducao(1, d), 0);
    EXPECT_TRUE(d.Modo);
    EXPECT_EQ(d.GrandeTotal, TextoToValor("10,00"));
    EXPECT_EQ(d.COO, 3);
    EXPECT_EQ(d.DataMovimento, hoje());
    EXPECT_EQ(d.ContadorMFD, serial() ? 0 : 3);
    EXPECT_EQ(d.NumeroAliquotas, 3);
    bool modo = false;
    Valor gt;
    int32_t contador = 0, mfd = 0;
    QString data;
    EXPECT_TRUE(ImpFiscal_ObtemDadosUltimaReducao(1, modo, gt, contador, data, mfd));
    EXPECT_EQ(gt, TextoToValor("10,00"));
    EXPECT_EQ(ImpFiscal_DataHoraReducao(1, data), 0);
    EXPECT_EQ(data, hoje());
    int32_t reducoes = 0;
    EXPECT_EQ(ImpFiscal_NumeroReducoes(1, reducoes), serial() ? ResultadoECF::ErroComunicacao : 0);
    EXPECT_EQ(reducoes, serial() ? -1 : 1);

    // The day is closed: a coupon is refused, and so is a second reduction.
    const QString naoExecutado =
        QStringLiteral("COMANDO NÃO EXECUTADO!\rVerifique se o ECF está ligado e on-line e tente novamente!\r");
    if (!serial()) {
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ", naoExecutado);
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ", naoExecutado);
    }
    const uint16_t recusa = serial() ? ResultadoECF::ErroComunicacao : ResultadoECF::ParametroInvalido;
    EXPECT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), recusa);
    EXPECT_EQ(ImpFiscal_ReducaoZ(1, retorno_), recusa);
    EXPECT_EQ(estado().CRZ, 1);
    DadosUltimaReducaoECF vazio;
    EXPECT_EQ(ImpFiscal_DadosUltimaReducao(0, vazio), 0);
    EXPECT_EQ(vazio.GrandeTotal, Valor());
}

TEST_P(Leituras, IdentityAndCountersOfTheMFD) {
    vendaDe("5,00");
    QString marca, modeloTexto, tipo, contador;
    EXPECT_EQ(ImpFiscal_MarcaModeloTipo(marca, modeloTexto, tipo), 0);
    EXPECT_EQ(ImpFiscal_CNPJ(), serial() ? Valor::deInteiro(-1) : Valor::deInteiro(12345678000195));
    EXPECT_EQ(ImpFiscal_ContadorCupomFiscal(1, contador), 0);
    EXPECT_EQ(contador, serial() ? "" : "000001");
    EXPECT_EQ(ImpFiscal_ContadorOperacoesNaoFiscais(1, contador), 0);
    EXPECT_EQ(contador, "") << "a counter of 0 reads empty";
    EXPECT_EQ(ImpFiscal_ContadorReducoesZ(1, contador), 0);
    EXPECT_EQ(contador, serial() ? "" : "0000") << "the reduction counter is kept even at 0";
    QString usuario, substituicoes, softwareBasico, versao;
    QChar memoria = 'X';
    EXPECT_EQ(ImpFiscal_DadosSoftwareBasico(usuario, substituicoes, softwareBasico, memoria), 0);
    EXPECT_EQ(ImpFiscal_VersaoFirmware(versao), 0);
    if (serial()) {
        EXPECT_TRUE(marca.isEmpty());
        EXPECT_EQ(memoria, ' ');
        return;
    }
    EXPECT_EQ(marca, "BEMATECH");
    EXPECT_EQ(modeloTexto, "MP-4200 TH FI");
    EXPECT_EQ(tipo, "ECF-IF");
    EXPECT_EQ(usuario, "02/01/2024 08:00:00");
    EXPECT_EQ(substituicoes, "0001");
    EXPECT_EQ(versao, "010300");
    EXPECT_EQ(ImpFiscal_RetornoImpressoraMFD(), 1);
    QString cnpj;
    EXPECT_EQ(ImpFiscal_CNPJMFD(cnpj), 0);
    EXPECT_EQ(cnpj.trimmed(), "12.345.678/0001-95");
}

INSTANTIATE_TEST_SUITE_P(Modelos, Leituras, ::testing::Values(uint16_t(1), uint16_t(11)),
                         [](const auto& info) { return info.param == 1 ? "MP20" : "MFD"; });

// A reduction the BemaFI32 library does not confirm at once.
class ReducaoLenta final : public BemaFI32Simulada {
public:
    ReducaoLenta(const QString& pasta, bool executa) : BemaFI32Simulada(pasta), executa_(executa) { instaleBemaFI32(this); }
    ~ReducaoLenta() override { instaleBemaFI32(nullptr); }
    int ReducaoZ(const QString& d, const QString& h) override {
        if (executa_) BemaFI32Simulada::ReducaoZ(d, h);
        return 0;
    }

private:
    bool executa_;
};

class ReducaoMFD : public EcfTeste {
protected:
    ReducaoMFD() : EcfTeste(11) {}
};

TEST_F(ReducaoMFD, AnUnconfirmedReductionCountsWhenTheCounterGrew) {
    ReducaoLenta biblioteca(PastaECFSimulado(), true);
    EXPECT_EQ(ImpFiscal_ReducaoZ(1, retorno_), 0);
    EXPECT_EQ(biblioteca.impressora().dados().CRZ, 1);
}

TEST_F(ReducaoMFD, AReductionThatNeverHappensIsReportedAfterTenMinutes) {
    ReducaoLenta biblioteca(PastaECFSimulado(), false);
    EspereAviso(operador_, "BEMATECH", QStringLiteral("(Bematech) Erro de Comunicação!"));
    EXPECT_EQ(ImpFiscal_ReducaoZ(1, retorno_), ResultadoECF::ErroComunicacao);
    EXPECT_EQ(pausas_.size(), 61);
    EXPECT_EQ(pausas_.first(), 10000);
    EXPECT_TRUE(documentosNaoFiscais().isEmpty());
}

TEST_F(ReducaoMFD, TheDayOpeningPrintsAReading) {
    EXPECT_EQ(ImpFiscal_AberturaDoDia(1, retorno_), 0);
    EXPECT_TRUE(comandos().contains("AberturaDoDia 0,00|"));
    EXPECT_EQ(impresso().filter("LEITURA X").size(), 1);
}

}  // namespace
