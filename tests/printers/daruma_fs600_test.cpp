// The Daruma FS-600 driver (model 15) through the layer, over the later Daruma32 library stand-in
// on the simulated printer: the printer's journal and state after each operation, the printer's
// status as the operator reads it, the memory-tape files and the fault switches.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "printers/daruma32.h"
#include "printers/ecf_daruma_fs600.h"

#include <QDir>

namespace {

class DarumaFS600 : public EcfTeste {
protected:
    DarumaFS600() : EcfTeste(15) {
        QDir().mkpath(frmMain().PastaTemp);
        instaleBibliotecaDaruma32(nullptr);
        instaleDriverECF(15, &DriverDarumaFS600());
        DriverDarumaFS600().UltimaFormaPagamento.clear();
        DriverDarumaFS600().UltimoValorPagamento = {};
        instaleAssinaturaArquivoEAD([](const QString&) { return true; });
        instaleOfertaArquivoGerado([this](const QString&, const QString& nome) {
            ofertas << nome;
            return true;
        });
        EXPECT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
        EXPECT_EQ(ImpFiscal_LeFormasPagamento(1, retorno_), 0);
        jornalNovo();
    }
    ~DarumaFS600() override {
        instaleOfertaArquivoGerado(nullptr);
        instaleAssinaturaArquivoEAD(nullptr);
        instaleDriverECF(15, nullptr);
        instaleBibliotecaDaruma32(nullptr);
        frmMain().ImpressoraComGuilhotina = false;
    }
    uint16_t item(const QString& codigo, const QString& aliquota, const QString& qtd, const QString& preco,
                  const QString& desconto = "0,00", const QString& acrescimo = "0,00", const QString& unidade = "UN") {
        return ImpFiscal_VendeItem(1, codigo, "PRODUTO " + codigo, aliquota, qtd, preco, unidade, desconto, acrescimo, 0, retorno_);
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
};

TEST_F(DarumaFS600, TheTablesComeFromThePrinter) {
    const EstadoMain& e = frmMain();
    EXPECT_EQ(e.IndicesAliquotasECF, (QStringList{"01", "02", "S3"}));
    EXPECT_EQ(e.AliquotasECF, (QStringList{"T18,00", "T12,00", "S05,00"}));
    EXPECT_EQ(e.FormasPagamentoECF_Numeros, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(e.FormasPagamentoECF_Nomes, (QStringList{"DINHEIRO", "CARTAO", "CHEQUE"}));
    EXPECT_EQ(ImpFiscal_NomeiaTotalizadorNaoFiscal(1, "RECEBIMENTO", false), 3);
    EXPECT_EQ(ImpFiscal_NomeiaTotalizadorNaoFiscal(1, "CONTA CLIENTE", false), -1);
    EXPECT_EQ(ImpFiscal_NomeiaTotalizadorNaoFiscal(1, "CONTA CLIENTE", true), 4);
    EXPECT_EQ(estado().NaoFiscais.value(1).nome, "CONTA CLIENTE");
    QString marca, modelo, tipo, usuario, substituicoes, software;
    QChar memoria;
    ASSERT_EQ(ImpFiscal_MarcaModeloTipo(marca, modelo, tipo), 0);
    EXPECT_EQ(QStringList({marca, modelo, tipo}), (QStringList{"DARUMA", "FS600", "ECF-IF"}));
    ASSERT_EQ(ImpFiscal_DadosSoftwareBasico(usuario, substituicoes, software, memoria), 0);
    EXPECT_EQ(usuario, "02/01/2024 08:00:00");
    EXPECT_EQ(software, usuario);
    EXPECT_EQ(substituicoes, "01");
    EXPECT_EQ(memoria, 'A');
}

TEST_F(DarumaFS600, EachOperationReachesThePrinterAsItsLibraryCall) {
    struct Passo {
        const char* nome;
        std::function<uint16_t()> operacao;
        QStringList comandos;
        std::function<void(const EstadoECFSimulado&)> confira;
    };
    // After a withdrawal, supply, X or Z the non-fiscal document's record reads the printer's COO, then
    // the kind's counter where the model has one.
    const Passo passos[] = {
        {"open with the consumer's document", [&] { return ImpFiscal_AbreCupom(1, "52998224725", "JOSE", "", retorno_); },
         {"Daruma_FI_AbreCupom 52998224725"}, [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Cupom); }},
        {"discount and surcharge as values, the unit first",
         [&] { return item("123", "18,00", "2", "5,00", "0,50", "1,00", "litro"); },
         {"Daruma_FI_UsaUnidadeMedida li",
          "Daruma_FI_VendeItem 00000000000123|PRODUTO 123|18,00|F|2,000|3|5,000|$|0,50-1,00"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().liquido(), TextoToValor("10,50")); }},
        {"a short rate padded", [&] { return item("9", "5,00", "1", "20,00"); },
         {"Daruma_FI_UsaUnidadeMedida UN", "Daruma_FI_VendeItem 00000000000009|PRODUTO 9|05,00|F|1,000|3|20,000|$|0,00"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().aliquota, "03"); }},
        {"subtotal discount", [&] { return ImpFiscal_IniciaFechamentoCupom(1, "-0,50", retorno_); },
         {"Daruma_FI_IniciaFechamentoCupom D|$|0,50"}, [](const EstadoECFSimulado&) {}},
        {"card", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "30,00", retorno_); },
         {"Daruma_FI_EfetuaFormaPagamento Cartao|30,00"}, [](const EstadoECFSimulado&) {}},
        {"close", [&] { return ImpFiscal_TerminaFechamentoCupom(1, "", retorno_); },
         {"Daruma_FI_TerminaFechamentoCupom "},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.TotalUltimoCupom, TextoToValor("30,00")); }},
        {"voucher on the last payment", [&] { return ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "", 0, retorno_); },
         {"Daruma_FI_AbreComprovanteNaoFiscalVinculado Cartao|30,00|0"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Vinculado); }},
        {"voucher closed", [&] { return ImpFiscal_FechaComprovanteNaoFiscalVinculado(1, retorno_); },
         {"Daruma_FI_FechaComprovanteNaoFiscalVinculado"}, [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CDC, 1); }},
        {"receipt on a totalizer", [&] { return ImpFiscal_RecebimentoNaoFiscal(1, 3, "Dinheiro", "5,00", retorno_); },
         {"Daruma_FI_RecebimentoNaoFiscal 03|5,00|Dinheiro"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.NaoFiscais[0].totalDia, TextoToValor("5,00")); }},
        {"withdrawal", [&] { return ImpFiscal_SangriaSuprimento(1, "SA", "2,00", retorno_); }, {"Daruma_FI_Sangria 2,00", "Daruma_FI_NumeroCupom", "Daruma_FI_RetornaGNF"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Sangrias, TextoToValor("2,00")); }},
        {"supply", [&] { return ImpFiscal_SangriaSuprimento(1, "SU", "3,00", retorno_); },
         {"Daruma_FI_Suprimento 3,00|DINHEIRO", "Daruma_FI_NumeroCupom", "Daruma_FI_RetornaGNF"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Suprimentos, TextoToValor("3,00")); }},
        {"report", [&] { return ImprimaRelatorioGerencial(1, {"LINHA UM"}, 1, retorno_); },
         {"Daruma_FI_FechaRelatorioGerencial", "Daruma_FI_AbreRelatorioGerencial",
          "Daruma_FI_RelatorioGerencial " + QString("LINHA UM").leftJustified(48), "Daruma_FI_FechaRelatorioGerencial"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.GRG, 1); }},
        {"X reading", [&] { return ImpFiscal_LeituraX(1, retorno_); }, {"Daruma_FI_LeituraX", "Daruma_FI_NumeroCupom"},
         [](const EstadoECFSimulado&) {}},
        {"Z reduction", [&] { return ImpFiscal_ReducaoZ(1, retorno_); }, {"Daruma_FI_ReducaoZ |", "Daruma_FI_NumeroCupom", "Daruma_FIMFD_RetornaInformacao 24"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CRZ, 1); }},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        // The first failing command is followed by the status analysis: the test sees it.
        const uint16_t resultado = p.operacao();
        ASSERT_EQ(resultado, 0) << avisos().join('|').toStdString();
        EXPECT_EQ(comandosNovos(), p.comandos);
        p.confira(estado());
    }
    // The report removed the first "close" the printer refused: no message for it.
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
    DadosUltimaReducaoECF z;
    ASSERT_EQ(ImpFiscal_DadosUltimaReducao(1, z), 0);
    EXPECT_EQ(z.GrandeTotal, TextoToValor("30,00"));
    EXPECT_EQ(z.ContadorMFD, 1);
    int32_t reducoes = 0;
    ASSERT_EQ(ImpFiscal_NumeroReducoes(1, reducoes), 0);
    EXPECT_EQ(reducoes, 1);
    QString contador;
    ASSERT_EQ(ImpFiscal_ContadorCupomFiscal(1, contador), 0);
    EXPECT_EQ(contador, "000001");
}

TEST_F(DarumaFS600, ThePrinterStatusReadsAsItsLines) {
    struct Caso {
        int ack, st1, st2;
        std::optional<int> extendido;
        const char* texto;
    };
    const Caso casos[] = {
        {6, 3, 0, std::nullopt, "Cupom fiscal aberto\rNúmero de parâmetro(s) inválido(s)\r"},
        {6, 0, 1, 0, "Comando/método não executado\rIF em modo Manutenção. Foi ligada sem o Jumper de Operação\r"},
        {21, 0, 0, std::nullopt, "Erro de comunicacao com o ECF\r"},
        {6, 128, 16, 17, "O papel acabou\rAlíquota não definida\r\"Estouro\" de capacidade numérica (overflow)\r"},
        {6, 0, 128, 33, "Tipo de parâmetro do método inválido\r"},
        {6, 0, 0, 999, "TIME-OUT\r"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ECF_Daruma_FS600::TextoStatus(c.ack, c.st1, c.st2, c.extendido), QString::fromUtf8(c.texto));
}

TEST_F(DarumaFS600, AFailedCommandShowsThePrinterStatusAndAnUnreadStateIsNoAnswer) {
    ConfiguracaoFalhasECF recusa, silencio;
    recusa.erro = true;
    silencio.semResposta = true;
    falhas(recusa);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_LeituraX(1, retorno_), 12);
    EXPECT_EQ(avisos().value(0), QString::fromUtf8("Comando/método não executado\rMédoto não pode ser executado\r"));
    falhas(silencio);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_LeituraX(1, retorno_), 12);
    EXPECT_EQ(avisos().value(1), QString::fromUtf8("Erro de comunicacao com o ECF\r"));
    bool aberto = false;
    EXPECT_EQ(ImpFiscal_DocumentoAberto(1, aberto), 12);
    EXPECT_TRUE(aberto);
    falhas({});
    EXPECT_EQ(ImpFiscal_DocumentoAberto(1, aberto), 0);
    EXPECT_FALSE(aberto);
}

TEST_F(DarumaFS600, CopiesOfAReportAreCutApartInBlocksOfTwelve) {
    QStringList linhas;
    for (int i = 1; i <= 20; ++i) linhas << QStringLiteral("LINHA %1").arg(i);
    ASSERT_EQ(ImprimaRelatorioGerencial(1, linhas, 2, retorno_), 0);
    QStringList passos;
    for (const QString& c : comandosNovos()) {
        if (c.startsWith("Daruma_FI_RelatorioGerencial ")) passos << QString::number((c.size() - 29) / 48);
        else if (c.startsWith("Daruma_FI_SaltarLinhas")) passos << c;
    }
    EXPECT_EQ(passos, (QStringList{"12", "11", "Daruma_FI_SaltarLinhas 6", "12", "8"}));
    EXPECT_EQ(pausas_, (QList<int>{2000}));
    frmMain().ImpressoraComGuilhotina = true;
    ASSERT_EQ(ImprimaRelatorioGerencial(1, linhas, 2, retorno_), 0);
    EXPECT_EQ(comandosNovos().filter("AcionarGuilhotina").size(), 1);
}

TEST_F(DarumaFS600, TheMemoryFilesAreSignedAndOffered) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "18,00", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "0,00", "10,00", "", retorno_), 0);
    ASSERT_EQ(ImpFiscal_ReducaoZ(1, retorno_), 0);
    const QString hoje = relogio_.agora().date().toString("dd/MM/yyyy");
    QStringList linhas{"ANTES"};
    ASSERT_EQ(ImpFiscal_EspelhoMFD(1, "1", "2", 2, retorno_), 0);
    ASSERT_EQ(ImpFiscal_LeituraMemoriaFiscalSerialData(1, hoje, hoje, 'c', retorno_, linhas), 0);
    EXPECT_TRUE(linhas.isEmpty());
    ASSERT_EQ(ImpFiscal_LeituraMemoriaFiscalSerialReducao(1, "1", "1", 's', retorno_, linhas), 0);
    EXPECT_GT(linhas.size(), 1);
    ASSERT_EQ(ImpFiscal_ArquivoMFAto1704(1, hoje, hoje, retorno_), 0);
    EXPECT_EQ(ofertas, (QStringList{"EspelhoMFD", "LEITURAMFISCAL_DATA", "LEITURAMFISCAL_REDUCAO",
                                    QString::fromUtf8("Arquivo Eletrônico da MF AC1704")}));
    EXPECT_TRUE(comandosNovos().contains("Daruma_FIMFD_DownloadDaMFD 000001|000002|COO"));
}

// A station's folder may be deep: the library's folder comes back whole, whatever its length up to
// the system's limit for a path.
TEST_F(DarumaFS600, TheMemoryFilesAreOfferedFromADeepFolder) {
    EstadoMain& e = frmMain();
    const QString temp = e.PastaTemp;
    e.PastaTemp = caminho(temp, QString(200, u'p')) + u'/';
    ASSERT_TRUE(QDir().mkpath(e.PastaTemp));
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "18,00", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "0,00", "10,00", "", retorno_), 0);
    EXPECT_EQ(ImpFiscal_EspelhoMFD(1, "1", "1", 2, retorno_), 0);
    EXPECT_EQ(ofertas, QStringList{"EspelhoMFD"});
    e.PastaTemp = temp;
}

}  // namespace
