// Management reports, linked vouchers and non-fiscal operations on both simulated printers.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/termica_simulada.h"

#include <QFile>

namespace {

class Relatorios : public EcfTeste {
protected:
    // The printed lines from the report's title on, without the heading and footer.
    QStringList corpo() const {
        QStringList papel = impresso();
        int titulo = 0;
        while (titulo < papel.size() && !papel[titulo].contains(QRegularExpression("RELATORIO GERAL|COO DO CUPOM VINCULADO")))
            ++titulo;
        papel = papel.mid(titulo + 1);
        if (!papel.isEmpty() && papel.last().startsWith("BE0911")) papel.removeLast();
        return papel;
    }
    void cupomPagoComCartao() {
        ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
        ASSERT_EQ(ImpFiscal_VendeItemDepartamento(1, "1", "ITEM", "01", "1", false, "20,00", "UN", "0,00", false, "0,00",
                                                  "0,00", 0, retorno_),
                  0);
        ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0,00", retorno_), 0);
        ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "20,00", retorno_), 0);
        ASSERT_EQ(ImpFiscal_TerminaFechamentoCupom(1, "", retorno_), 0);
        frmMain().FormasPagamentoVenda = {"Cartao"};
        frmMain().ValoresFormasPagamentoVenda = {"20"};
    }
};

TEST_P(Relatorios, TwoCopiesOfAReport) {
    frmMain().ECF_MFD = !serial();
    ASSERT_EQ(ImprimaRelatorioGerencial(1, {"LINHA UM", "LINHA DOIS", "LINHA TRES"}, 2, retorno_), 0);
    const QStringList linhas{"LINHA UM", "LINHA DOIS", "LINHA TRES"};
    QStringList esperado;
    if (serial()) {
        esperado << "" << linhas << QStringList(8, QString()) << linhas;
        EXPECT_EQ(pausas_, (QList<int>{7000, 2000, 1000})) << "opening, the copy's pause, closing";
    } else {
        esperado << "" << linhas << QStringList(5, QString()) << "[CORTE]" << linhas;
    }
    QStringList obtido;
    for (const QString& l : corpo()) obtido << l.trimmed();
    EXPECT_EQ(obtido, esperado);
    EXPECT_EQ(documentosNaoFiscais(), QList<int>{serial() ? 1 : 6});
    EXPECT_EQ(estado().GRG, 1);
    EXPECT_EQ(estado().Documento, DocumentoECF::Livre);
}

TEST_P(Relatorios, LinesAreMadeFortyEightWideAndMarkersFollowTheModel) {
    const QString longa(60, 'X');
    ASSERT_EQ(ImprimaRelatorioGerencial(1, {longa, QString(48, ' '), "@CDB7891000100103", "@DELAY"}, 0, retorno_), 0);
    const QStringList c = corpo();
    EXPECT_TRUE(c.contains(QString(48, 'X')));
    if (serial()) {
        EXPECT_TRUE(c.contains("")) << "a blank line is sent empty";
        EXPECT_TRUE(c.contains(AlinheTextoEsquerda("@CDB7891000100103", 48))) << "printed as text";
        EXPECT_EQ(pausas_.count(2000), 1);
    } else {
        EXPECT_TRUE(c.contains("[CODE128 7891000100103]"));
        EXPECT_TRUE(c.contains(AlinheTextoEsquerda("@DELAY", 48))) << "printed as text";
    }
}

TEST_P(Relatorios, NoPortOrNoLinesPrintsNothing) {
    EXPECT_EQ(ImprimaRelatorioGerencial(0, {"X"}, 1, retorno_), 0);
    EXPECT_EQ(ImprimaRelatorioGerencial(1, {}, 1, retorno_), 0);
    EXPECT_TRUE(comandos().isEmpty());
    EXPECT_TRUE(documentosNaoFiscais().isEmpty());
}

TEST_P(Relatorios, ALinkedVoucherAfterACardPayment) {
    cupomPagoComCartao();
    jornalNovo();
    ASSERT_EQ(ImprimaComprovanteNaoFiscal(1, 1, "Cartao", {"TRANSACAO APROVADA", "@CORTE", "VIA DO CLIENTE"}, 1, retorno_), 0);
    EXPECT_EQ(documentosNaoFiscais(), QList<int>{3});
    const EstadoECFSimulado e = estado();
    EXPECT_EQ(e.CDC, 1);
    EXPECT_EQ(e.Documento, DocumentoECF::Livre);
    const QStringList c = corpo();
    EXPECT_TRUE(c.contains(AlinheTextoEsquerda("TRANSACAO APROVADA", 48)));
    EXPECT_TRUE(c.contains(AlinheTextoEsquerda("VIA DO CLIENTE", 48)));
    EXPECT_EQ(c.contains("[CORTE]"), !serial());
}

TEST_P(Relatorios, AVoucherForAFormNotPaidIsRefused) {
    cupomPagoComCartao();
    if (serial()) {
        EXPECT_EQ(ImprimaComprovanteNaoFiscal(1, 1, "Cheque", {"X"}, 1, retorno_), ResultadoECF::ParametroInvalido);
    } else {
        EspereAviso(operador_, "BEMATECH", QStringLiteral("(Bematech) Forma de pagamento não programada."));
        EsperePergunta(operador_, {}, mrNo);
        EXPECT_EQ(ImprimaComprovanteNaoFiscal(1, 1, "Cheque", {"X"}, 1, retorno_), uint16_t(-24));
    }
    EXPECT_TRUE(documentosNaoFiscais().isEmpty());
}

TEST_P(Relatorios, WithdrawalsSuppliesAndTheDrawer) {
    ASSERT_EQ(ImpFiscal_SangriaSuprimento(1, "SU", "5,00", retorno_), 0);
    ASSERT_EQ(ImpFiscal_SangriaSuprimento(1, serial() ? "sa" : "SA", "2,00", retorno_), 0);
    EXPECT_EQ(documentosNaoFiscais(), (QList<int>{4, 4}));
    const EstadoECFSimulado e = estado();
    EXPECT_EQ(e.Suprimentos, TextoToValor("5,00"));
    EXPECT_EQ(e.Sangrias, TextoToValor("2,00"));
    EXPECT_EQ(e.GNF, 2);
    if (serial()) {
        EXPECT_TRUE(comandos().contains("<ESC>|25|SU|00000000000500|<ESC>"));
        EXPECT_TRUE(comandos().contains("<ESC>|25|SA|00000000000200|<ESC>"));
    } else {
        // A kind the printer does not know prints nothing and is no success.
        EXPECT_EQ(ImpFiscal_SangriaSuprimento(1, "XX", "1,00", retorno_), ResultadoECF::ParametroInvalido);
        EXPECT_EQ(documentosNaoFiscais().size(), 2);
    }
    jornalNovo();
    ImpFiscal_AcionaGaveta(0);
    EXPECT_TRUE(jornalNovo().isEmpty());
    ImpFiscal_AcionaGaveta(1);
    EXPECT_TRUE(jornalNovo().contains("GAVETA ABERTA"));
    if (serial()) EXPECT_TRUE(comandos().contains("<ESC>|22|@|<ESC>"));
}

TEST_P(Relatorios, NonFiscalReceiptsOnNamedTotalizers) {
    if (serial()) {
        EXPECT_EQ(ImpFiscal_NomeiaTotalizadorNaoFiscal(1, "RECEBIMENTO", true), -1);
        EXPECT_EQ(ImpFiscal_RecebimentoNaoFiscal(1, 1, "Dinheiro", "10,00", retorno_), 0);
        EXPECT_EQ(estado().GNF, 0) << "model 1 sends nothing";
        return;
    }
    EXPECT_EQ(ImpFiscal_NomeiaTotalizadorNaoFiscal(1, "Recebimento", false), 1);
    EXPECT_EQ(ImpFiscal_NomeiaTotalizadorNaoFiscal(1, "CONTA CLIENTE", false), 0);
    EXPECT_EQ(ImpFiscal_NomeiaTotalizadorNaoFiscal(1, "CONTA CLIENTE A PRAZO DO POSTO", true), 2);
    EXPECT_EQ(estado().NaoFiscais[1].nome, "CONTA CLIENTE A PRA");
    EXPECT_EQ(ImpFiscal_RecebimentoNaoFiscal(1, 2, "Dinheiro", "10,00", retorno_), 0);
    EXPECT_EQ(estado().NaoFiscais[1].totalDia, TextoToValor("10,00"));
    EspereAviso(operador_, "BEMATECH", QStringLiteral("(Bematech) Totalizador não fiscal não programado."));
    EXPECT_EQ(ImpFiscal_RecebimentoNaoFiscal(1, 9, "Dinheiro", "10,00", retorno_), uint16_t(-25));
}

TEST_P(Relatorios, NamedReports) {
    frmMain().RelatoriosGerenciaisNomeados = true;
    int usado = 0;
    EXPECT_EQ(ImpFiscal_NomeiaRelatorioGerencial(1, 2, "Cartão TEF de teste longo", usado), 0);
    EXPECT_EQ(usado, serial() ? 1 : 2);
    ASSERT_EQ(ImpFiscal_ImprimeRelatorioGerencialNomeado(1, "cartão tef de t", {"LINHA"}, 1, retorno_), 0);
    EXPECT_EQ(documentosNaoFiscais().size(), 1);
    if (serial()) {
        // Model 1 keeps no named reports: the text goes as a plain report.
        EXPECT_EQ(impresso().filter("RELATORIO GERAL").size(), 1);
    } else {
        EXPECT_TRUE(comandos().contains("AbreRelatorioGerencialMFD 2"));
        EXPECT_EQ(estado().Relatorios[1].nome, "CARTAO TEF DE T");
        EXPECT_EQ(estado().Relatorios[1].contador, 1);
    }
}

TEST_P(Relatorios, ABlockThePrinterRefusesAsksToResend) {
    if (serial()) {
        // Closing a leftover voucher, opening, line A, its status query, line B: B gets no answer.
        falhas({.semRespostaNoComando = 5});
        EXPECT_EQ(ImprimaRelatorioGerencial(1, {"A", "B"}, 1, retorno_), ResultadoECF::ErroComunicacao);
        EXPECT_EQ(retorno_, QStringLiteral("Erro de comunicação ao imprimir linhas do comprovante!\rVerifique se o ECF está ligado e ON-LINE!"));
    } else {
        falhas({.falharNoComando = 4});
        const QString naoExecutado =
            QStringLiteral("COMANDO NÃO EXECUTADO!\rVerifique se o ECF está ligado e on-line e tente novamente!\r");
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ", naoExecutado);
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ", naoExecutado);
        EsperePergunta(operador_, {}, mrYes);
        EXPECT_EQ(ImprimaRelatorioGerencial(1, {"A", "B"}, 1, retorno_), 0);
        EXPECT_EQ(corpo().filter(QRegularExpression("^A +$")).size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Modelos, Relatorios, ::testing::Values(uint16_t(1), uint16_t(11)),
                         [](const auto& info) { return info.param == 1 ? "MP20" : "MFD"; });

class RelatoriosMFD : public EcfTeste {
protected:
    RelatoriosMFD() : EcfTeste(11) {}
};

TEST_F(RelatoriosMFD, AVoucherOfMoreThan150LinesPrintsAsAReport) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    ASSERT_EQ(ImpFiscal_VendeItemDepartamento(1, "1", "X", "01", "1", false, "1,00", "UN", "0,00", false, "0,00", "0,00", 0,
                                              retorno_),
              0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "0,00", "1,00", "", retorno_), 0);
    ASSERT_EQ(ImprimaComprovanteNaoFiscal(1, 1, "Dinheiro", QStringList(151, "L"), 1, retorno_), 0);
    EXPECT_EQ(estado().CDC, 0);
    EXPECT_EQ(estado().GRG, 1);
    ASSERT_EQ(ImprimaComprovanteNaoFiscal(1, 1, "Dinheiro", QStringList(150, "L"), 1, retorno_), 0);
    EXPECT_EQ(estado().CDC, 1);
}

// In an electronic-document mode the lists go to the receipt printer.
TEST_F(RelatoriosMFD, InTheElectronicDocumentModeTheReceiptPrinterPrints) {
    EstadoMain& e = frmMain();
    e.ModoDFeAtivo = true;
    e.ModeloImpressoraNF = 99;
    e.ColunasECF = 48;
    const QString dispositivo = caminho(estacao_.pasta(), "impressora.bin");
    estacao_.escreva("IMPRESSORAS.INI", "CAIXA=" + dispositivo.toLocal8Bit() + "\r\n");
    ASSERT_EQ(ImprimaRelatorioGerencial(1, {"Pemu Posto", "TOTAL 10,00"}, 1, retorno_), 0);
    ASSERT_EQ(ImprimaComprovanteNaoFiscal(1, 1, "Cartao", {"Pemu Posto", "APROVADA", "@CORTE"}, 1, retorno_), 0);
    QFile f(dispositivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList papel = LeitorESCPOS::renderize(f.readAll());
    EXPECT_TRUE(papel.contains("TOTAL 10,00"));
    EXPECT_EQ(papel.count("[CORTE]"), 2) << "one after the report; the voucher ends with its own";
    EXPECT_TRUE(impresso().isEmpty()) << "nothing on the fiscal printer";
    // A receipt printer that does not print is no success for the voucher either.
    e.ModeloImpressoraNF = 5;
    EXPECT_NE(ImprimaComprovanteNaoFiscal(1, 1, "Cartao", {"APROVADA"}, 1, retorno_), 0);
    EXPECT_NE(ImpFiscal_ImprimeRelatorioGerencialNomeado(1, "X", {"APROVADA"}, 1, retorno_), 0);
    e.ModeloImpressoraNF = 0;
}

}  // namespace
