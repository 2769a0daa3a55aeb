// The Epson TM-T81 FB II driver (model 25) through the layer, over the Epson library stand-in on
// the simulated printer: the printer's journal and memory after each operation, the stand-in's
// fault switches, and what the driver does where a failure must not read as success.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "printers/ecf_epson_tmt81fbii.h"
#include "printers/interface_epson.h"

#include <QFile>

namespace {

class Epson : public EcfTeste {
protected:
    Epson() : EcfTeste(25) {
        instaleBibliotecaEpsonFiscal(nullptr);
        instaleDriverECF(25, &DriverEpsonTMT81FBII());
        DriverEpsonTMT81FBII().PagamentosCupom.limpe();
        instaleAssinaturaArquivoEAD([](const QString&) { return true; });
        instaleOfertaArquivoGerado([this](const QString& arquivo, const QString& nome) {
            ofertas << nome + "=" + arquivo;
            return true;
        });
        EXPECT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
        EXPECT_EQ(ImpFiscal_LeFormasPagamento(1, retorno_), 0);
        jornalNovo();
    }
    ~Epson() override {
        instaleOfertaArquivoGerado(nullptr);
        instaleAssinaturaArquivoEAD(nullptr);
        instaleDriverECF(25, nullptr);
        instaleBibliotecaEpsonFiscal(nullptr);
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
    void vendaFechada() {
        ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
        ASSERT_EQ(item("1", "T1", "2", "10,00"), 0);
        ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0,00", retorno_), 0);
        ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "15,00", retorno_), 0);
        ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "5,00", retorno_), 0);
        ASSERT_EQ(ImpFiscal_TerminaFechamentoCupom(1, "", retorno_), 0);
    }
    QStringList ofertas;
};

TEST_F(Epson, TheTablesComeFromThePrinterInItsOwnCodes) {
    const EstadoMain& e = frmMain();
    EXPECT_EQ(e.IndicesAliquotasECF, (QStringList{"T1", "T2", "S3"}));
    EXPECT_EQ(e.AliquotasECF, (QStringList{"T18,00", "T12,00", "S05,00"}));
    EXPECT_EQ(e.FormasPagamentoECF_Numeros, (QStringList{"01", "02", "03"}));
    EXPECT_EQ(e.FormasPagamentoECF_Nomes, (QStringList{"DINHEIRO", "CARTAO", "CHEQUE"}));
    EXPECT_EQ(LinhasArquivo(caminho(e.PastaPrograma, "FORMASPG_ECF.TXT")), e.FormasPagamentoECF_Nomes);
    QString codigo;
    ImpFiscal_IndiceAliquota(1, "5,00", true, codigo);
    EXPECT_EQ(codigo, "S3");
    ImpFiscal_IndiceAliquota(1, "7,00", false, codigo);
    EXPECT_EQ(codigo, "");

    ASSERT_EQ(ImpFiscal_ProgramaAliquota(1, "7,00", false, retorno_), 0);
    EXPECT_EQ(comandosNovos(), QStringList{"EPSON_Config_Aliquota 700|0"});
    ASSERT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
    EXPECT_EQ(e.AliquotasECF.last(), "T07,00");
    EXPECT_EQ(e.IndicesAliquotasECF.last(), "T4");
}

// One table of the operations a till makes, each with the command the printer received and what
// its memory then holds.
TEST_F(Epson, EachOperationReachesThePrinterAsItsLibraryCall) {
    struct Passo {
        const char* nome;
        std::function<uint16_t()> operacao;
        QStringList comandos;
        std::function<void(const EstadoECFSimulado&)> confira;
    };
    const Passo passos[] = {
        {"open", [&] { return ImpFiscal_AbreCupom(1, "52998224725", "Maria", "Rua A, 10", retorno_); },
         {"EPSON_Fiscal_Abrir_Cupom 52998224725|Maria|Rua A, 10||2"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Cupom); }},
        {"sell a fraction", [&] { return item("123", "T1", "10,5", "5,899"); },
         {"EPSON_Fiscal_Vender_Item 0000000000123|PRODUTO 123|10500|3||5899|3|T1|2"},
         [](const EstadoECFSimulado& e) {
             EXPECT_EQ(e.Itens.last().quantidade, TextoToValor3Dec("10,500"));
             EXPECT_EQ(e.Itens.last().total, TextoToValor("61,94"));
         }},
        {"discount and surcharge as their net", [&] { return item("7", "T2", "1", "10,00", "1,00", "0,30"); },
         {"EPSON_Fiscal_Vender_Item 0000000000007|PRODUTO 7|1000|3||10000|3|T2|2",
          "EPSON_Fiscal_Desconto_Acrescimo_Item 70|2|1|0"},
         [](const EstadoECFSimulado& e) {
             EXPECT_EQ(e.Itens.last().desconto, TextoToValor("0,70"));
             EXPECT_EQ(e.Itens.last().acrescimo, Valor());
         }},
        {"surcharge", [&] { return item("8", "f", "1", "3,00", "0,00", "0,50"); },
         {"EPSON_Fiscal_Vender_Item 0000000000008|PRODUTO 8|1000|3||3000|3|f|2",
          "EPSON_Fiscal_Desconto_Acrescimo_Item 50|2|0|0"},
         [](const EstadoECFSimulado& e) {
             EXPECT_EQ(e.Itens.last().aliquota, "FF");
             EXPECT_EQ(e.Itens.last().acrescimo, TextoToValor("0,50"));
         }},
        {"cancel the last item", [&] { return ImpFiscal_CancelaItemAnterior(1, retorno_); },
         {"EPSON_Fiscal_Cancelar_Ultimo_Item"},
         [](const EstadoECFSimulado& e) { EXPECT_TRUE(e.Itens.last().cancelado); }},
        {"discount on the subtotal", [&] { return ImpFiscal_IniciaFechamentoCupom(1, "-1,24", retorno_); },
         {"EPSON_Fiscal_Desconto_Acrescimo_Subtotal 124|2|1|0"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Ajuste, TextoToValor("-1,24")); }},
        {"pay by card", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "50,00", retorno_); },
         {"EPSON_Fiscal_Pagamento 2|5000|2||"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Pagamentos.last().forma, "Cartao"); }},
        {"pay the rest in cash", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "30,00", retorno_); },
         {"EPSON_Fiscal_Pagamento 1|3000|2||"}, [](const EstadoECFSimulado&) {}},
        {"close with the message", [&] { return ImpFiscal_TerminaFechamentoCupom(1, "Volte sempre", retorno_); },
         {"EPSON_Fiscal_Imprimir_Mensagem VOLTE SEMPRE|||||||", "EPSON_Fiscal_Fechar_Cupom 1|0"},
         [](const EstadoECFSimulado& e) {
             EXPECT_EQ(e.Documento, DocumentoECF::Livre);
             EXPECT_EQ(e.TotalUltimoCupom, TextoToValor("70,00"));
         }},
        {"the linked voucher is the named form's",
         [&] { return ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "Cartao", 0, retorno_); },
         {"EPSON_NaoFiscal_Abrir_CCD 2|5000|2|1"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Vinculado); }},
        {"voucher line", [&] { return ImpFiscal_UsaComprovanteNaoFiscalVinculado(1, "VIA DO CLIENTE", retorno_); },
         {"EPSON_NaoFiscal_Imprimir_Linha VIA DO CLIENTE"}, [](const EstadoECFSimulado&) {}},
        {"voucher closed", [&] { return ImpFiscal_FechaComprovanteNaoFiscalVinculado(1, retorno_); },
         {"EPSON_NaoFiscal_Fechar_CCD 1"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CDC, 1); }},
        {"withdrawal", [&] { return ImpFiscal_SangriaSuprimento(1, "SA", "10,00", retorno_); },
         {"EPSON_NaoFiscal_Sangria 1000|2"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Sangrias, TextoToValor("10,00")); }},
        {"supply", [&] { return ImpFiscal_SangriaSuprimento(1, "su", "20,50", retorno_); },
         {"EPSON_NaoFiscal_Fundo_Troco 2050|2"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Suprimentos, TextoToValor("20,50")); }},
        {"a kind neither withdrawal nor supply", [&] { return ImpFiscal_SangriaSuprimento(1, "XX", "1,00", retorno_); },
         {}, [](const EstadoECFSimulado&) {}},
        {"non-fiscal receipt", [&] { return ImpFiscal_RecebimentoNaoFiscal(1, 1, "CARTAO", "12,00", retorno_); },
         {"EPSON_NaoFiscal_Abrir_Comprovante ||||0", "EPSON_NaoFiscal_Vender_Item 01|1200|2",
          "EPSON_NaoFiscal_Pagamento CARTAO|1200|2||"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.NaoFiscais[0].totalDia, TextoToValor("12,00")); }},
        {"management report", [&] { return ImprimaRelatorioGerencial(1, {"LINHA UM", "LINHA DOIS"}, 1, retorno_); },
         {"EPSON_NaoFiscal_Fechar_Relatorio_Gerencial 0", "EPSON_NaoFiscal_Abrir_Relatorio_Gerencial 1",
          "EPSON_NaoFiscal_Imprimir_Linha " + QString("LINHA UM").leftJustified(56),
          "EPSON_NaoFiscal_Imprimir_Linha " + QString("LINHA DOIS").leftJustified(56),
          "EPSON_NaoFiscal_Fechar_Relatorio_Gerencial 1"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.GRG, 1); }},
        {"X reading", [&] { return ImpFiscal_LeituraX(1, retorno_); }, {"EPSON_RelatorioFiscal_LeituraX"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Livre); }},
        {"Z reduction", [&] { return ImpFiscal_ReducaoZ(1, retorno_); }, {"EPSON_RelatorioFiscal_ReducaoZ ||32"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CRZ, 1); }},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        ASSERT_EQ(p.operacao(), 0) << retorno_.toStdString();
        QStringList recebidos = comandosNovos();
        recebidos.removeAll("EPSON_Obter_Contadores");
        EXPECT_EQ(recebidos, p.comandos);
        p.confira(estado());
    }
    int32_t crz = -1;
    ASSERT_EQ(ImpFiscal_NumeroReducoes(1, crz), 0);
    EXPECT_EQ(crz, 1);
    QString coo;
    ASSERT_EQ(ImpFiscal_NumeroCupom(1, coo), 0);
    EXPECT_EQ(coo, IntToStrZeros(6, estado().COO));
}

TEST_F(Epson, TheOneStepClosePaysInCashTheTotalAfterTheDiscount) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "T1", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "-2,00", "0,00", "", retorno_), 0);
    const EstadoECFSimulado e = estado();
    EXPECT_EQ(e.Documento, DocumentoECF::Livre);
    ASSERT_EQ(e.PagamentosUltimoCupom.size(), 1);
    EXPECT_EQ(e.PagamentosUltimoCupom[0].valor, TextoToValor("8,00"));
    EXPECT_FALSE(impresso().join('\n').contains("TROCO"));

    ASSERT_EQ(ImpFiscal_CancelaCupom(1, false, retorno_), 0);
    EXPECT_TRUE(impresso().join('\n').contains("CUPOM FISCAL CANCELADO"));
}

TEST_F(Epson, AFormThePrinterLacksIsPaidInCashOnlyAfterTheOperatorSaysSo) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "T1", "1", "10,00"), 0);
    operador_.responda(mrNo);
    EXPECT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Vale", "10,00", retorno_), 12);
    operador_.responda(mrYes);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Vale", "10,00", retorno_), 0);
    EXPECT_EQ(retorno_, "DINHEIRO");
    EXPECT_EQ(DriverEpsonTMT81FBII().PagamentosCupom.chaves, QStringList{"1"});
    EXPECT_EQ(estado().Pagamentos.last().forma, "Dinheiro");
}

TEST_F(Epson, TheFiscalFilesAreTakenSignedAndOffered) {
    vendaFechada();
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    ASSERT_EQ(ImpFiscal_EspelhoMFD(1, hoje, hoje, 1, retorno_), 0);
    ASSERT_EQ(ImpFiscal_ArquivoBinarioMF(1, "", "", retorno_), 0);
    ASSERT_EQ(ImpFiscal_ReducaoZ(1, retorno_), 0);
    QStringList linhas;
    ASSERT_EQ(ImpFiscal_LeituraMemoriaFiscalSerialReducao(1, "1", "1", 'c', retorno_, linhas), 0);
    EXPECT_TRUE(linhas.join('\n').contains("REDUCOES NO PERIODO: 1"));
    ASSERT_EQ(ofertas.size(), 3);
    EXPECT_TRUE(ofertas[0].startsWith("EspelhoMFD=" + frmMain().PastaTemp + "_ESP.txt"));
    EXPECT_TRUE(LinhasArquivo(ofertas[0].section('=', 1)).join('\n').contains("CUPOM FISCAL"));
    EXPECT_TRUE(ofertas[1].startsWith("Arquivo Binário da MF="));
    EXPECT_TRUE(ofertas[2].startsWith("LEITURAMFISCAL_REDUCAO="));
    EXPECT_EQ(ImpFiscal_EspelhoMFD(1, hoje, hoje, 3, retorno_), 12);
    EXPECT_EQ(ImpFiscal_ArquivoBinarioMFD(1, "31/02/2024", hoje, 1, retorno_), 20);
}

// The stand-in's switches: a printer that does not answer, refuses, answers garbage or a cut
// answer; none of them reads as success.
TEST_F(Epson, EveryFaultSwitchEndsInTheLayersFailureCode) {
    struct Caso {
        const char* nome;
        ConfiguracaoFalhasECF falha;
        std::function<uint16_t()> operacao;
        uint16_t esperado;
    };
    ConfiguracaoFalhasECF silencio, recusa, lixo, corte, excecao;
    silencio.semResposta = true;
    recusa.erro = true;
    lixo.ruido = "LIXO";
    corte.ruido = "CORTE";
    excecao.excecao = true;
    QString texto;
    bool aberto = true;
    int32_t crz = 0;
    const Caso casos[] = {
        {"silent X reading", silencio, [&] { return ImpFiscal_LeituraX(1, retorno_); }, 12},
        {"refused X reading", recusa, [&] { return ImpFiscal_LeituraX(1, retorno_); }, 12},
        {"refused item", recusa, [&] { return item("1", "T1", "1", "1,00"); }, 11},
        {"garbage coupon number", lixo, [&] { return ImpFiscal_NumeroCupom(1, texto); }, 12},
        {"garbage document state", lixo, [&] { return ImpFiscal_DocumentoAberto(1, aberto); }, 12},
        {"garbage subtotal", lixo, [&] { return ImpFiscal_SubTotal(1, texto); }, 12},
        {"cut tax-rate table", corte, [&] { return ImpFiscal_LeAliquotas(1, retorno_); }, 12},
        {"cut counters", corte, [&] { return ImpFiscal_NumeroReducoes(1, crz); }, 11},
        {"cut movement date", corte, [&] { return ImpFiscal_DataMovimento(1, texto); }, 12},
        {"library raises", excecao, [&] { return ImpFiscal_LeituraX(1, retorno_); }, 12},
        {"library raises on the report table", excecao, [&] { return ImpFiscal_CarregaRelatoriosGerenciais(1, retorno_); }, 20},
    };
    frmMain().PortaECFAberta = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        falhas(c.falha);
        EXPECT_EQ(c.operacao(), c.esperado);
        falhas({});
    }
    EXPECT_FALSE(aberto);
    EXPECT_TRUE(frmMain().AliquotasECF.isEmpty());
}

TEST_F(Epson, APrinterThatStoppedAnsweringIsOpenedAgainOnTheNextOperation) {
    ASSERT_TRUE(frmMain().PortaECFAberta);
    ConfiguracaoFalhasECF desligada;
    desligada.semResposta = true;
    falhas(desligada);
    EXPECT_EQ(ImpFiscal_LeituraX(1, retorno_), 12);
    EXPECT_FALSE(frmMain().PortaECFAberta);
    // Switched on again: the next command opens the port and prints.
    falhas({});
    ASSERT_EQ(ImpFiscal_LeituraX(1, retorno_), 0);
    EXPECT_TRUE(frmMain().PortaECFAberta);
}

TEST_F(Epson, AnItemWhoseAdjustmentIsRefusedLeavesTheCoupon) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ConfiguracaoFalhasECF segunda;
    segunda.falharNoComando = 2;
    falhas(segunda);
    EXPECT_EQ(item("1", "T1", "1", "10,00", "2,00"), 12);
    falhas({});
    const EstadoECFSimulado e = estado();
    ASSERT_EQ(e.Itens.size(), 1);
    EXPECT_TRUE(e.Itens[0].cancelado);
    EXPECT_EQ(e.Itens[0].desconto, Valor());
}

TEST_F(Epson, AOneStepCloseWhoseSubtotalCannotBeReadPaysNothing) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "T1", "1", "10,00"), 0);
    ConfiguracaoFalhasECF lixo;
    lixo.ruido = "LIXO";
    falhas(lixo);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_FechaCupom(1, "0,00", "0,00", "", retorno_), 12);
    falhas({});
    EXPECT_TRUE(estado().Pagamentos.isEmpty());
}

TEST_F(Epson, TheCommandsMenuListsAndNamesTheManagementReports) {
    ASSERT_EQ(DriverEpsonTMT81FBII().GraveLegendaRelatorioGerencial(0, "CARTOES"), 0);
    QStringList linhas;
    ASSERT_EQ(DriverEpsonTMT81FBII().LeiaTabelaRelatoriosGerenciais(0, linhas), 0);
    const QChar s(0xFE);
    EXPECT_EQ(linhas.value(1), QString(s) + "02" + s + s + "CARTOES" + s);
    QStringList nomes, contadores;
    ASSERT_EQ(ImpFiscal_ListaRelatoriosGerenciais(1, nomes, contadores), 0);
    EXPECT_EQ(nomes, (QStringList{"RELATORIO GERAL", "CARTOES"}));
    EXPECT_EQ(contadores, (QStringList{"0", "0"}));
}

}  // namespace
