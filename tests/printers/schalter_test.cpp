// The Schalter driver (model 12) through the layer, over the Schalter library stand-in on the
// simulated printer: the printer's journal after each operation, its message table, the fields
// a value must fit, the rate table read past a free position and a close that failed.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "printers/dll32phi.h"
#include "printers/ecf_schalter_v3.h"

namespace {

class Schalter : public EcfTeste {
protected:
    Schalter() : EcfTeste(12) {
        instaleBibliotecaSchalter(nullptr);
        instaleDriverECF(12, &DriverSchalterV3());
        EXPECT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
        EXPECT_EQ(ImpFiscal_LeFormasPagamento(1, retorno_), 0);
        jornalNovo();
    }
    ~Schalter() override {
        instaleDriverECF(12, nullptr);
        instaleBibliotecaSchalter(nullptr);
    }
    uint16_t item(const QString& codigo, const QString& aliquota, const QString& qtd, const QString& preco,
                  const QString& desconto = "0,00") {
        return ImpFiscal_VendeItem(1, codigo, "PRODUTO " + codigo, aliquota, qtd, preco, "UN", desconto, "0,00", 0, retorno_);
    }
    QStringList comandosNovos() {
        QStringList r;
        for (const QString& l : jornalNovo())
            if (l.startsWith("CMD ") && !l.startsWith("CMD ecfStatus")) r << l.mid(4);
        return r;
    }
    QStringList avisos() const {
        QStringList r;
        for (const PedidoOperador& p : operador_.pedidos()) r << p.texto;
        return r;
    }
};

TEST_F(Schalter, TheTablesComeFromThePrintersPositions) {
    const EstadoMain& e = frmMain();
    EXPECT_EQ(e.IndicesAliquotasECF, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(e.AliquotasECF, (QStringList{"T18,00", "T12,00", "S05,00"}));
    EXPECT_EQ(e.FormasPagamentoECF_Numeros, (QStringList{"0", "1", "2"}));
    EXPECT_EQ(LinhasArquivo(caminho(e.PastaPrograma, "ALIQUOTAS_ECF.TXT")), e.AliquotasECF);
}

TEST_F(Schalter, AFreePositionDoesNotEndTheRateTable) {
    QByteArray texto = ECFSimulado::textoEstado(pastaECF());
    ASSERT_TRUE(texto.contains("Aliquota.2=12,0000\t"));
    texto.replace("Aliquota.2=12,0000\t", "Aliquota.2=0,0000\t");
    ASSERT_TRUE(ECFSimulado::graveTextoEstado(pastaECF(), texto));
    instaleBibliotecaSchalter(nullptr);
    ASSERT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
    EXPECT_EQ(frmMain().AliquotasECF, (QStringList{"T18,00", "S05,00"}));
    EXPECT_EQ(frmMain().IndicesAliquotasECF, (QStringList{"1", "3"}));
    EXPECT_EQ(LinhasArquivo(caminho(frmMain().PastaPrograma, "ALIQUOTAS_ECF.TXT")), frmMain().AliquotasECF);
}

TEST_F(Schalter, EachOperationReachesThePrinterAsItsLibraryCall) {
    struct Passo {
        const char* nome;
        std::function<uint16_t()> operacao;
        QStringList comandos;
        std::function<void(const EstadoECFSimulado&)> confira;
    };
    const Passo passos[] = {
        {"open", [&] { return ImpFiscal_AbreCupom(1, "", "", "", retorno_); }, {"ecfImpCab 0"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Cupom); }},
        {"an item and its discount", [&] { return item("123", "01", "1,5", "12,50", "1,00"); },
         {"ecfVendaItem3d 0000000000123|PRODUTO 123|001,500|000001250|1|UN|2", "ecfDescItem 1|DESCONTO|000000100"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().liquido(), TextoToValor("17,75")); }},
        {"substitution", [&] { return item("7", "16", "2", "3,00"); }, {"ecfVendaItem3d 0000000000007|PRODUTO 7|002,000|000000300|16|UN|2"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().aliquota, "FF"); }},
        {"cancel the last item", [&] { return ImpFiscal_CancelaItemAnterior(1, retorno_); }, {"ecfCancItem CANCELAMENTO DE ITEM"},
         [](const EstadoECFSimulado& e) { EXPECT_TRUE(e.Itens.last().cancelado); }},
        {"discount on the subtotal", [&] { return ImpFiscal_IniciaFechamentoCupom(1, "-0,75", retorno_); },
         {"ecfCancAcresDescSubTotal 0|0|DESCONTO R$|0000000075"}, [](const EstadoECFSimulado&) {}},
        {"card", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "17,00", retorno_); }, {"ecfPagamento 0|01|0000001700|3"},
         [](const EstadoECFSimulado&) {}},
        {"close", [&] { return ImpFiscal_TerminaFechamentoCupom(1, "obrigado", retorno_); },
         {"ecfImpLinha " + QString("OBRIGADO").leftJustified(40), "ecfFimTrans OPERADOR"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.TotalUltimoCupom, TextoToValor("17,00")); }},
        {"voucher on the last payment", [&] { return ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "", 0, retorno_); },
         {"ecfInicCNFVinculado 0|1|000001700"}, [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Vinculado); }},
        {"voucher text", [&] { return ImpFiscal_UsaComprovanteNaoFiscalVinculado(1, "TOTAL PAGO", retorno_); },
         {"ecfImpLinha TOTA. PAGO"}, [](const EstadoECFSimulado&) {}},
        {"voucher closed", [&] { return ImpFiscal_FechaComprovanteNaoFiscalVinculado(1, retorno_); }, {"ecfFimTrans OPERADOR"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CDC, 1); }},
        {"report, a line wider than 40 columns going on in the next",
         [&] { return ImprimaRelatorioGerencial(1, {"SUBTOTAL 10,00", "#CE:B01 EI0100000,000 EF0100060,000 V40,000     "}, 1, retorno_); },
         {"ecfLXGerencial OPERADOR", "ecfImpLinha SUBTOTA. 10,00", "ecfImpLinha #CE:B01 EI0100000,000 EF0100060,000 V40,",
          "ecfImpLinha 000", "ecfFimTrans OPERADOR"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.GRG, 1); }},
        {"X reading", [&] { return ImpFiscal_LeituraX(1, retorno_); }, {"ecfLeituraX OPERADOR"}, [](const EstadoECFSimulado&) {}},
        {"Z reduction", [&] { return ImpFiscal_ReducaoZ(1, retorno_); }, {"ecfReducaoZ OPERADOR"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CRZ, 1); }},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        ASSERT_EQ(p.operacao(), 0) << avisos().join('|').toStdString();
        EXPECT_EQ(comandosNovos(), p.comandos);
        p.confira(estado());
    }
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
    EXPECT_EQ(ImpFiscal_SangriaSuprimento(1, "SA", "1,00", retorno_), 12);
}

TEST_F(Schalter, AValueThatDoesNotFitItsFieldIsRefused) {
    struct Caso {
        const char *valor;
        int casas, largura;
        const char* esperado;
    };
    const Caso casos[] = {
        {"12,50", 2, 9, "000001250"},
        {"12,505", 3, 9, "000012505"},
        {"9999999,99", 2, 9, "999999999"},
        {"10000000,00", 2, 9, nullptr},
        {"99999999,99", 2, 10, "9999999999"},
        {"100000000,00", 2, 10, nullptr},
    };
    for (const Caso& c : casos) {
        const std::optional<QString> campo = ECF_Schalter_V3::CampoValor(TextoToValor4Dec(c.valor), c.casas, c.largura);
        if (c.esperado) EXPECT_EQ(campo, QString(c.esperado)) << c.valor;
        else EXPECT_FALSE(campo) << c.valor;
    }
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    comandosNovos();
    operador_.responda(mrOk);
    EXPECT_EQ(item("1", "01", "1", "10000000,00"), 12);
    operador_.responda(mrOk);
    EXPECT_EQ(item("1", "01", "1000", "1,00"), 12);
    EXPECT_TRUE(comandosNovos().isEmpty());
}

TEST_F(Schalter, FailuresAreShownWithTheLibrarysTextAndNotTakenAsDone) {
    ConfiguracaoFalhasECF recusa, silencio;
    recusa.erro = true;
    silencio.semResposta = true;
    falhas(recusa);
    operador_.responda(mrOk);
    QString r;
    EXPECT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 12);
    EXPECT_EQ(avisos().last(), QString::fromUtf8("(ECF SCHALTER) Comando fora de seqüência"));
    falhas(silencio);
    bool aberto = true;
    EXPECT_EQ(ImpFiscal_CupomFiscalAberto(1, aberto), 12);
    EXPECT_FALSE(aberto);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_NumeroSerie(1, r), 12);
    EXPECT_EQ(avisos().last(), QString::fromUtf8("(ECF SCHALTER) Impressora fora de linha ou desligada"));
    falhas({});
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
    ASSERT_EQ(item("1", "01", "1", "10,00"), 0);
    ConfiguracaoFalhasECF pagamento;
    pagamento.falharNoComando = 3;   // status, subtotal's status, then the payment
    falhas(pagamento);
    operador_.responda(mrOk);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_FechaCupomConferido("", ""), 12);
    falhas({});
    EXPECT_NE(estado().Documento, DocumentoECF::Livre);
    EXPECT_EQ(ECF_Schalter_V3::MensagemErro(5000), QString::fromUtf8("(ECF SCHALTER) Erro (5000) ao comunicar com o ECF."));
    EXPECT_EQ(ECF_Schalter_V3::MensagemErro(151), QString::fromUtf8("(ECF SCHALTER) Extenso excedido"));
}

// A form the printer lacks, paid in cash on the operator's yes: the caller is told, so the stored
// payment follows the printer; a form it has is no substitution.
TEST_F(Schalter, ACashSubstitutionIsToldToTheCaller) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "01", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0,00", retorno_), 0);
    operador_.responda(mrYes);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Vale", "4,00", retorno_), 0);
    EXPECT_EQ(retorno_, "DINHEIRO");
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "DINHEIRO", "6,00", retorno_), 0);
    EXPECT_EQ(retorno_, "");
}

}  // namespace
