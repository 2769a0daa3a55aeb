// The Sweda IF ST-100 driver (model 23) through the layer, over the Sweda library stand-in on the
// simulated printer: the printer's journal and memory after each operation, the stand-in's fault
// switches, and the mends where a failure must not read as success.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "printers/convecf.h"
#include "printers/ecf_sweda_st100.h"

namespace {

class SwedaST100 : public EcfTeste {
protected:
    SwedaST100() : EcfTeste(23) {
        instaleBibliotecaConvECF(nullptr);
        instaleDriverECF(23, &DriverSwedaST100());
        DriverSwedaST100().PagamentosCupom.limpe();
        instaleAssinaturaArquivoEAD([](const QString&) { return true; });
        instaleOfertaArquivoGerado([this](const QString&, const QString& nome) {
            ofertas << nome;
            return true;
        });
        EXPECT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
        EXPECT_EQ(ImpFiscal_LeFormasPagamento(1, retorno_), 0);
        jornalNovo();
    }
    ~SwedaST100() override {
        instaleOfertaArquivoGerado(nullptr);
        instaleAssinaturaArquivoEAD(nullptr);
        instaleDriverECF(23, nullptr);
        instaleBibliotecaConvECF(nullptr);
    }
    uint16_t item(const QString& codigo, const QString& aliquota, const QString& qtd, const QString& preco,
                  const QString& desconto = "0,00") {
        return ImpFiscal_VendeItem(1, codigo, "PRODUTO " + codigo, aliquota, qtd, preco, "UN", desconto, "0,00", 0, retorno_);
    }
    QStringList comandosNovos() {
        QStringList r;
        for (const QString& l : jornalNovo())
            if (l.startsWith("CMD ")) r << l.mid(4);
        return r;
    }
    QStringList ofertas;
};

TEST_F(SwedaST100, TheTablesComeFromThePrinter) {
    const EstadoMain& e = frmMain();
    EXPECT_EQ(e.IndicesAliquotasECF, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(e.AliquotasECF, (QStringList{"T18,00", "T12,00", "S05,00"}));
    EXPECT_EQ(e.FormasPagamentoECF_Nomes, (QStringList{"DINHEIRO", "CARTAO", "CHEQUE"}));
    EXPECT_EQ(e.FormasPagamentoECF_Numeros, (QStringList{"1", "2", "3"}));
}

TEST_F(SwedaST100, EachOperationReachesThePrinterAsItsLibraryCall) {
    struct Passo {
        const char* nome;
        std::function<uint16_t()> operacao;
        QStringList comandos;
        std::function<void(const EstadoECFSimulado&)> confira;
    };
    // After a withdrawal, supply, X or Z the non-fiscal document's record reads the printer's COO, then
    // the kind's counter where the model has one.
    const Passo passos[] = {
        {"open", [&] { return ImpFiscal_AbreCupom(1, "52998224725", "", "", retorno_); },
         {"ECF_AbrePortaSerial", "ECF_FechaRelatorioGerencial", "ECF_AbreCupom 52998224725"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Cupom); }},
        {"a fraction sold as a fraction", [&] { return item("123", "18,00", "1,5", "5,899"); },
         {"ECF_VendeItem 0000000000123|PRODUTO 123|18,00|F|1,500|3|5,899|$|0,00"},
         [](const EstadoECFSimulado& e) {
             EXPECT_EQ(e.Itens.last().quantidade, TextoToValor3Dec("1,500"));
             EXPECT_EQ(e.Itens.last().total, TextoToValor("8,85"));
         }},
        {"a rate code 7 becomes 07,00 and the discount goes with the item", [&] { return item("9", "12", "2", "3,00", "1,00"); },
         {"ECF_VendeItem 0000000000009|PRODUTO 9|12,00|F|2,000|3|3,000|$|1,00"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().desconto, TextoToValor("1,00")); }},
        {"substitution", [&] { return item("5", "FF", "1", "4,00"); },
         {"ECF_VendeItem 0000000000005|PRODUTO 5|FF|F|1,000|3|4,000|$|0,00"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().aliquota, "FF"); }},
        {"cancel item 3", [&] { return ImpFiscal_CancelaItemGenerico(1, 3, retorno_); }, {"ECF_CancelaItemGenerico 003"},
         [](const EstadoECFSimulado& e) { EXPECT_TRUE(e.Itens[2].cancelado); }},
        {"surcharge on the subtotal", [&] { return ImpFiscal_IniciaFechamentoCupom(1, "0,15", retorno_); },
         {"ECF_IniciaFechamentoCupom A|$|0,15"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Ajuste, TextoToValor("0,15")); }},
        {"card", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "10,00", retorno_); },
         {"ECF_EfetuaFormaPagamento Cartao|10,00"}, [](const EstadoECFSimulado&) {}},
        {"cash", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "5,00", retorno_); },
         {"ECF_EfetuaFormaPagamento Dinheiro|5,00"}, [](const EstadoECFSimulado&) {}},
        {"close", [&] { return ImpFiscal_TerminaFechamentoCupom(1, "Volte <sempre>", retorno_); },
         {"ECF_TerminaFechamentoCupom " + QString("VOLTE SEMPRE").leftJustified(frmMain().ColunasECF)},
         [](const EstadoECFSimulado& e) {
             EXPECT_EQ(e.Documento, DocumentoECF::Livre);
             EXPECT_EQ(e.TotalUltimoCupom, TextoToValor("14,00"));
         }},
        {"the linked voucher is the named form's",
         [&] { return ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "Cartao", 0, retorno_); },
         {"ECF_AbreComprovanteNaoFiscalVinculado Cartao|10,00|"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Vinculado); }},
        {"voucher closed", [&] { return ImpFiscal_FechaComprovanteNaoFiscalVinculado(1, retorno_); },
         {"ECF_FechaComprovanteNaoFiscalVinculado"}, [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CDC, 1); }},
        {"withdrawal", [&] { return ImpFiscal_SangriaSuprimento(1, "SA", "10", retorno_); }, {"ECF_Sangria 10,00", "ECF_NumeroCupom", "ECF_NumeroOperacoesNaoFiscais"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Sangrias, TextoToValor("10,00")); }},
        {"supply", [&] { return ImpFiscal_SangriaSuprimento(1, "SU", "7,5", retorno_); },
         {"ECF_Suprimento 7,50|DINHEIRO", "ECF_NumeroCupom", "ECF_NumeroOperacoesNaoFiscais"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Suprimentos, TextoToValor("7,50")); }},
        {"non-fiscal receipt", [&] { return ImpFiscal_RecebimentoNaoFiscal(1, 3, "CARTAO", "12,00", retorno_); },
         {"ECF_AbreRecebimentoNaoFiscalMFD ||", "ECF_EfetuaRecebimentoNaoFiscalMFD 03|12,00",
          "ECF_EfetuaFormaPagamentoDescricaoForma CARTAO|12,00|", "ECF_FechaRecebimentoNaoFiscalMFD "},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.NaoFiscais[0].totalDia, TextoToValor("12,00")); }},
        {"report", [&] { return ImprimaRelatorioGerencial(1, {"LINHA UM", "LINHA DOIS"}, 1, retorno_); },
         {"ECF_AbreRelatorioGerencial", "ECF_RelatorioGerencial LINHA UM<LF>LINHA DOIS<LF>", "ECF_FechaRelatorioGerencial"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.GRG, 1); }},
        {"tax rate", [&] { return ImpFiscal_ProgramaAliquota(1, "7", false, retorno_); }, {"ECF_ProgramaAliquota 7,00|0"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Aliquotas.size(), 4); }},
        {"X reading", [&] { return ImpFiscal_LeituraX(1, retorno_); }, {"ECF_LeituraX", "ECF_NumeroCupom"}, [](const EstadoECFSimulado&) {}},
        {"Z reduction", [&] { return ImpFiscal_ReducaoZ(1, retorno_); }, {"ECF_FechamentoDoDia", "ECF_NumeroCupom", "ECF_NumeroReducoes"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CRZ, 1); }},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        ASSERT_EQ(p.operacao(), 0) << retorno_.toStdString();
        EXPECT_EQ(comandosNovos(), p.comandos);
        p.confira(estado());
    }
    QString coo;
    ASSERT_EQ(ImpFiscal_NumeroCupom(1, coo), 0);
    EXPECT_EQ(coo, QString::number(estado().COO));
}

TEST_F(SwedaST100, TheOneStepCloseKeepsItsDiscount) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "18,00", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "-2,00", "0,00", "", retorno_), 0);
    const EstadoECFSimulado e = estado();
    EXPECT_EQ(e.Documento, DocumentoECF::Livre);
    EXPECT_EQ(e.TotalUltimoCupom, TextoToValor("8,00"));
    ASSERT_EQ(e.PagamentosUltimoCupom.size(), 1);
    EXPECT_EQ(e.PagamentosUltimoCupom[0].valor, TextoToValor("8,00"));
}

TEST_F(SwedaST100, AFormThePrinterLacksIsPaidInCashAfterTheOperatorSaysSo) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "18,00", "1", "10,00"), 0);
    operador_.responda(mrYes);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Vale", "10,00", retorno_), 0);
    EXPECT_EQ(retorno_, "DINHEIRO");
    EXPECT_EQ(DriverSwedaST100().PagamentosCupom.chaves, QStringList{"DINHEIRO"});
}

TEST_F(SwedaST100, EveryFaultSwitchEndsInTheLayersFailureCode) {
    struct Caso {
        const char* nome;
        ConfiguracaoFalhasECF falha;
        std::function<uint16_t()> operacao;
        uint16_t esperado;
        int avisos;  // message boxes shown (the failure's text and the status lines)
    };
    ConfiguracaoFalhasECF silencio, recusa, lixo, corte;
    silencio.semResposta = true;
    recusa.erro = true;
    lixo.ruido = "LIXO";
    corte.ruido = "CORTE";
    QString texto;
    bool aberto = true;
    int32_t crz = 0;
    const Caso casos[] = {
        {"refused X reading", recusa, [&] { return ImpFiscal_LeituraX(1, retorno_); }, 12, 2},
        {"refused item", recusa, [&] { return item("1", "18,00", "1", "1,00"); }, 12, 2},
        {"garbage coupon number", lixo, [&] { return ImpFiscal_NumeroCupom(1, texto); }, 12, 0},
        {"garbage coupon state", lixo, [&] { return ImpFiscal_CupomFiscalAberto(1, aberto); }, 12, 0},
        {"garbage subtotal", lixo, [&] { return ImpFiscal_SubTotal(1, texto); }, 12, 0},
        {"cut tax-rate table", corte, [&] { return ImpFiscal_LeAliquotas(1, retorno_); }, 12, 0},
        {"cut reductions counter", corte, [&] { return ImpFiscal_NumeroReducoes(1, crz); }, 11, 0},
        {"silent X reading", silencio, [&] { return ImpFiscal_LeituraX(1, retorno_); }, 12, 2},
    };
    frmMain().PortaECFAberta = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        falhas(c.falha);
        for (int i = 0; i < c.avisos; ++i) operador_.responda(mrOk);
        EXPECT_EQ(c.operacao(), c.esperado);
        falhas({});
    }
    EXPECT_FALSE(aberto);
    EXPECT_TRUE(frmMain().AliquotasECF.isEmpty());
    // The printer that stopped answering is opened again by the next operation.
    EXPECT_FALSE(frmMain().PortaECFAberta);
    ASSERT_EQ(ImpFiscal_NumeroCupom(1, texto), 0);
    EXPECT_TRUE(frmMain().PortaECFAberta);
}

TEST_F(SwedaST100, TheCheckedCloseAnswersOneOnlyForAClosedCoupon) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "18,00", "1", "10,00"), 0);
    ConfiguracaoFalhasECF segunda;
    segunda.falharNoComando = 2;
    falhas(segunda);
    operador_.responda(mrOk).responda(mrOk);
    EXPECT_EQ(ImpFiscal_FechaCupomConferido("", "OBRIGADO"), 12);
    falhas({});
    EXPECT_EQ(estado().Documento, DocumentoECF::Cupom);
    EXPECT_EQ(ImpFiscal_FechaCupomConferido("", "OBRIGADO"), 1);
    EXPECT_EQ(estado().Documento, DocumentoECF::Livre);
}

TEST_F(SwedaST100, TheMirrorAndTheReadingsAreSignedAndOffered) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "18,00", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "0,00", "10,00", "", retorno_), 0);
    ASSERT_EQ(ImpFiscal_ReducaoZ(1, retorno_), 0);
    ASSERT_EQ(ImpFiscal_EspelhoMFD(1, "1", "1", 2, retorno_), 0);
    QStringList linhas;
    ASSERT_EQ(ImpFiscal_LeituraMemoriaFiscalSerialReducao(1, "1", "1", 'c', retorno_, linhas), 0);
    EXPECT_EQ(ofertas, (QStringList{"ESPELHOMFD", "LEITURAMFISCAL_REDUCAO"}));
}

}  // namespace
