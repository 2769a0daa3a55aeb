// The Daruma framework driver (model 16) through the layer, over the DarumaFramework stand-in on
// the simulated printer: the printer's journal and state after each operation, the result
// analysis and its texts, the files of the memories, and a close that failed never taken as done.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "printers/darumaframework.h"
#include "printers/ecf_daruma_framework.h"

#include <QDir>

namespace {

class DarumaFramework : public EcfTeste {
protected:
    DarumaFramework() : EcfTeste(16) {
        QDir().mkpath(frmMain().PastaTemp);
        corrente_ = QDir::currentPath();
        QDir::setCurrent(frmMain().PastaTemp);
        instaleBibliotecaDarumaFramework(nullptr);
        instaleDriverECF(16, &DriverDarumaFramework());
        DriverDarumaFramework().UltimaFormaPagamento.clear();
        DriverDarumaFramework().UltimoValorPagamento = {};
        instaleAssinaturaArquivoEAD([](const QString&) { return true; });
        instaleOfertaArquivoGerado([this](const QString&, const QString& nome) {
            ofertas << nome;
            return true;
        });
        EXPECT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
        EXPECT_EQ(ImpFiscal_LeFormasPagamento(1, retorno_), 0);
        jornalNovo();
    }
    ~DarumaFramework() override {
        instaleOfertaArquivoGerado(nullptr);
        instaleAssinaturaArquivoEAD(nullptr);
        instaleDriverECF(16, nullptr);
        instaleBibliotecaDarumaFramework(nullptr);
        QDir::setCurrent(corrente_);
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
    QStringList ofertas;
    QString corrente_;
};

TEST_F(DarumaFramework, TheTablesComeFromThePrinterCountedFromOne) {
    const EstadoMain& e = frmMain();
    EXPECT_EQ(e.IndicesAliquotasECF, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(e.AliquotasECF, (QStringList{"T18,00", "T12,00", "S05,00"}));
    EXPECT_EQ(e.FormasPagamentoECF_Nomes, (QStringList{"Dinheiro", "Cartao", "Cheque"}));
    EXPECT_EQ(e.FormasPagamentoECF_Numeros, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(ImpFiscal_NomeiaTotalizadorNaoFiscal(1, "RECEBIMENTO", false), 1);
    EXPECT_EQ(ImpFiscal_NomeiaTotalizadorNaoFiscal(1, "CONTA CLIENTE", true), 2);
    QStringList nomes, contadores;
    ASSERT_EQ(ImpFiscal_ListaRelatoriosGerenciais(1, nomes, contadores), 0);
    EXPECT_EQ(nomes, QStringList{"RELATORIO GERAL"});
    EXPECT_EQ(contadores, QStringList{"0"});
}

TEST_F(DarumaFramework, EachOperationReachesThePrinterAsItsLibraryCall) {
    struct Passo {
        const char* nome;
        std::function<uint16_t()> operacao;
        QStringList comandos;
        std::function<void(const EstadoECFSimulado&)> confira;
    };
    const Passo passos[] = {
        {"open with the consumer", [&] { return ImpFiscal_AbreCupom(1, "52998224725", "JOSE", "RUA A", retorno_); },
         {"iCFAbrir_ECF_Daruma 52998224725|JOSE|RUA A"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Cupom); }},
        {"a surcharge less a discount as one", [&] { return item("123", "18,00", "2", "5,00", "0,50", "1,00"); },
         {"iCFVender_ECF_Daruma 18,00|2,000|5,000|A$|0,50|00000000000123|UN|PRODUTO 123"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().liquido(), TextoToValor("10,50")); }},
        {"an ISS rate", [&] { return item("9", "S0500", "1", "20,00", "1,00"); },
         {"iCFVender_ECF_Daruma S0500|1,000|20,000|D$|1,00|00000000000009|UN|PRODUTO 9"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().aliquota, "03"); }},
        {"a discount on the item", [&] { return ImpFiscal_AcrescimoDescontoItem(1, TextoToValor("0,50")) ? 0 : 1; },
         {"iCFLancarDescontoItem_ECF_Daruma 1|D$|0,50"}, [](const EstadoECFSimulado&) {}},
        {"subtotal discount", [&] { return ImpFiscal_IniciaFechamentoCupom(1, "-1,00", retorno_); },
         {"iCFTotalizarCupom_ECF_Daruma D$|1,00"}, [](const EstadoECFSimulado&) {}},
        {"card", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "30,00", retorno_); },
         {"iCFEfetuarPagamentoFormatado_ECF_Daruma Cartao|30,00"}, [](const EstadoECFSimulado&) {}},
        {"close", [&] { return ImpFiscal_TerminaFechamentoCupom(1, "obrigado", retorno_); },
         {"iCFEncerrar_ECF_Daruma 0|OBRIGADO"}, [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Livre); }},
        {"voucher on the last payment", [&] { return ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "", 0, retorno_); },
         {"iCCDAbrirSimplificado_ECF_Daruma Cartao|1|0|30,00"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Vinculado); }},
        {"voucher text", [&] { return ImpFiscal_UsaComprovanteNaoFiscalVinculado(1, "VIA CLIENTE", retorno_); },
         {"iCCDImprimirTexto_ECF_Daruma VIA CLIENTE"}, [](const EstadoECFSimulado&) {}},
        {"voucher closed", [&] { return ImpFiscal_FechaComprovanteNaoFiscalVinculado(1, retorno_); },
         {"iCCDFechar_ECF_Daruma"}, [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CDC, 1); }},
        {"receipt", [&] { return ImpFiscal_RecebimentoNaoFiscal(1, 1, "Dinheiro", "5,00", retorno_); },
         {"iCNFAbrir_ECF_Daruma ||", "iCNFReceber_ECF_Daruma 01|5,00|D$|0,00", "iCNFTotalizarComprovantePadrao_ECF_Daruma",
          "iCNFEfetuarPagamentoFormatado_ECF_Daruma Dinheiro|5,00", "iCNFEncerrarPadrao_ECF_Daruma"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.NaoFiscais[0].totalDia, TextoToValor("5,00")); }},
        {"withdrawal", [&] { return ImpFiscal_SangriaSuprimento(1, "SA", "2,00", retorno_); }, {"iSangria_ECF_Daruma 2,00|"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Sangrias, TextoToValor("2,00")); }},
        {"supply", [&] { return ImpFiscal_SangriaSuprimento(1, "su", "3,00", retorno_); }, {"iSuprimento_ECF_Daruma 3,00|"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Suprimentos, TextoToValor("3,00")); }},
        {"report, two copies", [&] { return ImprimaRelatorioGerencial(1, {"LINHA"}, 2, retorno_); },
         {"iRGAbrirPadrao_ECF_Daruma", "iRGImprimirTexto_ECF_Daruma " + QString("LINHA").leftJustified(56), "iRGFechar_ECF_Daruma",
          "iRGAbrirPadrao_ECF_Daruma", "iRGImprimirTexto_ECF_Daruma " + QString("LINHA").leftJustified(56), "iRGFechar_ECF_Daruma"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.GRG, 2); }},
        {"tax rate", [&] { return ImpFiscal_ProgramaAliquota(1, "7", false, retorno_); },
         {"confCadastrarPadrao_ECF_Daruma ALIQUOTA|0700"}, [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Aliquotas.size(), 4); }},
        {"X reading", [&] { return ImpFiscal_LeituraX(1, retorno_); }, {"iLeituraX_ECF_Daruma"}, [](const EstadoECFSimulado&) {}},
        {"Z reduction", [&] { return ImpFiscal_ReducaoZ(1, retorno_); }, {"iReducaoZ_ECF_Daruma  | "},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CRZ, 1); }},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        ASSERT_EQ(p.operacao(), 0) << avisos().join('|').toStdString();
        QStringList recebidos = comandosNovos();
        recebidos.removeIf([](const QString& c) { return c.startsWith("rRetornarInformacao_ECF_Daruma"); });
        EXPECT_EQ(recebidos, p.comandos);
        p.confira(estado());
    }
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
    DadosUltimaReducaoECF z;
    ASSERT_EQ(ImpFiscal_DadosUltimaReducao(1, z), 0);
    EXPECT_EQ(z.GrandeTotal, TextoToValor("30,00"));
    EXPECT_EQ(z.DataMovimento, relogio_.agora().date().toString("dd/MM/yyyy"));
    QString texto;
    ASSERT_EQ(ImpFiscal_LeVariavel(1, "NUMERO_CAIXA", texto), 0);
    EXPECT_EQ(texto, "1");
    ASSERT_EQ(ImpFiscal_DataHoraReducao(1, texto), 0);
    EXPECT_EQ(texto, relogio_.agora().date().toString("dd/MM/yyyy"));
}

TEST_F(DarumaFramework, TheResultAnalysisShowsTheLibrarysTexts) {
    struct Caso {
        int resultado, esperado;
        QString texto;
    };
    const Caso casos[] = {
        {-6, -6, QString::fromUtf8("Retorno do Método = [-6] - Impressora Desligada\r")},
        {-2, -2, QString::fromUtf8("Retorno do Método = [-2] - Parâmetro incorreto\r")},
        {-77, -77, QString::fromUtf8("Retorno do Método = \r")},
        {2, 2, QString()},
        {1, 1, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resultado);
        const qsizetype antes = operador_.pedidos().size();
        if (!c.texto.isEmpty()) operador_.responda(mrOk);
        EXPECT_EQ(DriverDarumaFramework().AnalisaRetorno(c.resultado), c.esperado);
        const QList<PedidoOperador> novos = operador_.pedidos().mid(antes);
        ASSERT_EQ(novos.size(), c.texto.isEmpty() ? 0 : 1);
        if (!c.texto.isEmpty()) {
            EXPECT_EQ(novos[0].texto, c.texto);
            EXPECT_EQ(novos[0].titulo, QString::fromUtf8("DarumaFramework Retorno do Método"));
        }
    }
    ConfiguracaoFalhasECF poucoPapel, recusa;
    poucoPapel.poucoPapel = true;
    falhas(poucoPapel);
    EXPECT_EQ(ImpFiscal_LeituraX(1, retorno_), 0);
    recusa.erro = true;
    falhas(recusa);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_LeituraX(1, retorno_), 12);
    EXPECT_EQ(avisos().last(), QString::fromUtf8("Retorno do Método = Comando não executado\r"));
}

TEST_F(DarumaFramework, AFailedCloseIsNotAnsweredAsClosed) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "18,00", "1", "10,00"), 0);
    ConfiguracaoFalhasECF recusa;
    recusa.falharNoComando = 3;   // the payment, after the total and the subtotal
    falhas(recusa);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_FechaCupomConferido("", ""), 12);
    falhas({});
    EXPECT_NE(estado().Documento, DocumentoECF::Livre);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "10,00", retorno_), 0);
    ASSERT_EQ(ImpFiscal_TerminaFechamentoCupom(1, "", retorno_), 0);
    EXPECT_EQ(estado().TotalUltimoCupom, TextoToValor("10,00"));
}

TEST_F(DarumaFramework, ACouponStateNotReadIsNoAnswer) {
    ConfiguracaoFalhasECF silencio;
    silencio.semResposta = true;
    falhas(silencio);
    bool aberto = true;
    EXPECT_EQ(ImpFiscal_CupomFiscalAberto(1, aberto), 12);
    EXPECT_FALSE(aberto);
    falhas({});
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    EXPECT_EQ(ImpFiscal_CupomFiscalAberto(1, aberto), 0);
    EXPECT_TRUE(aberto);
}

TEST_F(DarumaFramework, DaylightSavingIsSwitchedByWhatThePrinterSays) {
    ASSERT_EQ(ImpFiscal_ProgramaHorarioVerao(1, retorno_), 0);
    EXPECT_TRUE(comandosNovos().contains("confHabilitarHorarioVerao_ECF_Daruma"));
    EXPECT_TRUE(estado().HorarioVerao);
    ASSERT_EQ(ImpFiscal_ProgramaHorarioVerao(1, retorno_), 0);
    EXPECT_TRUE(comandosNovos().contains("confDesabilitarHorarioVerao_ECF_Daruma"));
}

TEST_F(DarumaFramework, TheMemoryFilesAreSignedAndOffered) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "18,00", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "-1,00", "10,00", "", retorno_), 0);
    EXPECT_EQ(estado().PagamentosUltimoCupom.value(0).valor, TextoToValor("9,00"));
    ASSERT_EQ(ImpFiscal_ReducaoZ(1, retorno_), 0);
    const QString hoje = relogio_.agora().date().toString("dd/MM/yyyy");
    QStringList linhas;
    ASSERT_EQ(ImpFiscal_EspelhoMFD(1, hoje, hoje, 1, retorno_), 0);
    ASSERT_EQ(ImpFiscal_ArquivoBinarioMFD(1, "1", "3", 2, retorno_), 0);
    ASSERT_EQ(ImpFiscal_ArquivoBinarioMF(1, "", "", retorno_), 0);
    ASSERT_EQ(ImpFiscal_LeituraMemoriaFiscalSerialReducao(1, "1", "1", 'c', retorno_, linhas), 0);
    EXPECT_GT(linhas.size(), 1);
    ASSERT_EQ(ImpFiscal_ArquivoMFAto1704(1, hoje, hoje, retorno_), 0);
    ASSERT_EQ(ImpFiscal_LeituraXSerial(1, retorno_, linhas), 0);
    EXPECT_TRUE(linhas.join('\n').contains("LEITURA X"));
    EXPECT_EQ(ofertas, (QStringList{"EspelhoMFD", QString::fromUtf8("Arquivo Binário da MFD"), QString::fromUtf8("Arquivo Binário da MF"),
                                    "LEITURAMFISCAL_REDUCAO", QString::fromUtf8("Arquivo Eletrônico da MF AC1704")}));
}

// A station's folder may be deep: the library's folder comes back whole, whatever its length up to
// the system's limit for a path.
TEST_F(DarumaFramework, TheMemoryFilesAreOfferedFromADeepFolder) {
    EstadoMain& e = frmMain();
    const QString temp = e.PastaTemp;
    e.PastaTemp = caminho(temp, QString(200, u'p')) + u'/';
    ASSERT_TRUE(QDir().mkpath(e.PastaTemp));
    const QString hoje = relogio_.agora().date().toString("dd/MM/yyyy");
    EXPECT_EQ(ImpFiscal_EspelhoMFD(1, hoje, hoje, 1, retorno_), 0);
    EXPECT_EQ(ofertas, QStringList{"EspelhoMFD"});
    e.PastaTemp = temp;
}

}  // namespace
