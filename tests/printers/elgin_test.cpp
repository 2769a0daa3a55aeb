// The Elgin driver (model 27) through the layer, over the Elgin library stand-in on the simulated
// printer: the printer's journal and memory after each operation, the stand-in's fault switches,
// and the mends where a failure must not read as success.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "printers/ecf_elgin_urano_th.h"
#include "printers/elgin_dll.h"

#include <QFile>

namespace {

class Elgin : public EcfTeste {
protected:
    Elgin() : EcfTeste(27) {
        instaleBibliotecaElgin(nullptr);
        instaleDriverECF(27, &DriverElginUranoTH());
        DriverElginUranoTH().PagamentosCupom.limpe();
        instaleAssinaturaArquivoEAD([](const QString&) { return true; });
        instaleOfertaArquivoGerado([this](const QString&, const QString& nome) {
            ofertas << nome;
            return true;
        });
        EXPECT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
        EXPECT_EQ(ImpFiscal_LeFormasPagamento(1, retorno_), 0);
        jornalNovo();
    }
    ~Elgin() override {
        instaleOfertaArquivoGerado(nullptr);
        instaleAssinaturaArquivoEAD(nullptr);
        instaleDriverECF(27, nullptr);
        instaleBibliotecaElgin(nullptr);
    }
    uint16_t item(const QString& codigo, const QString& aliquota, const QString& qtd, const QString& preco,
                  const QString& desconto = "0,00", const QString& unidade = "UN") {
        return ImpFiscal_VendeItem(1, codigo, "PRODUTO " + codigo, aliquota, qtd, preco, unidade, desconto, "0,00", 0, retorno_);
    }
    QStringList comandosNovos() {
        QStringList r;
        for (const QString& l : jornalNovo())
            if (l.startsWith("CMD ")) r << l.mid(4);
        return r;
    }
    QStringList ofertas;
};

TEST_F(Elgin, TheTablesComeFromThePrinterIndexedFromZero) {
    const EstadoMain& e = frmMain();
    EXPECT_EQ(e.IndicesAliquotasECF, (QStringList{"00", "01", "02"}));
    EXPECT_EQ(e.AliquotasECF, (QStringList{"T18,00", "T12,00", "S05,00"}));
    EXPECT_EQ(e.FormasPagamentoECF_Nomes, (QStringList{"Dinheiro", "Cartao", "Cheque"}));
    EXPECT_EQ(LinhasArquivo(caminho(e.PastaPrograma, "FORMASPG_ECF.TXT")), e.FormasPagamentoECF_Nomes);
}

TEST_F(Elgin, EachOperationReachesThePrinterAsItsLibraryCall) {
    struct Passo {
        const char* nome;
        std::function<uint16_t()> operacao;
        QStringList comandos;
        std::function<void(const EstadoECFSimulado&)> confira;
    };
    // After a withdrawal, supply, X or Z the non-fiscal document's record reads the printer's COO, then
    // the kind's counter where the model has one.
    const Passo passos[] = {
        {"open", [&] { return ImpFiscal_AbreCupom(1, "52998224725", "", "", retorno_); }, {"Elgin_AbreCupom 52998224725"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Cupom); }},
        {"a fraction in litres", [&] { return item("123", "-2", "10,5", "5,899", "0,00", "litro"); },
         {"Elgin_VendeItemDepartamento 0000000000123|PRODUTO 123|-2|5,899|10,500|0,00|0,00|00|LI"},
         [](const EstadoECFSimulado& e) {
             EXPECT_EQ(e.Itens.last().aliquota, "FF");
             EXPECT_EQ(e.Itens.last().total, TextoToValor("61,94"));
         }},
        {"a rate by its index, with a discount", [&] { return item("9", "00", "2", "3,00", "1,00"); },
         {"Elgin_VendeItemDepartamento 0000000000009|PRODUTO 9|00|3,000|2,000|0,00|1,00|00|UN"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().desconto, TextoToValor("1,00")); }},
        {"cancel the last item", [&] { return ImpFiscal_CancelaItemAnterior(1, retorno_); }, {"Elgin_CancelaItemAnterior"},
         [](const EstadoECFSimulado& e) { EXPECT_TRUE(e.Itens.last().cancelado); }},
        {"discount on the subtotal", [&] { return ImpFiscal_IniciaFechamentoCupom(1, "-1,50", retorno_); },
         {"Elgin_IniciaFechamentoCupom D|$|1,50"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Ajuste, TextoToValor("-1,50")); }},
        {"card", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "40,00", retorno_); },
         {"Elgin_EfetuaFormaPagamento Cartao|40,00"}, [](const EstadoECFSimulado&) {}},
        {"cash", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "30,00", retorno_); },
         {"Elgin_EfetuaFormaPagamento Dinheiro|30,00"}, [](const EstadoECFSimulado&) {}},
        {"close", [&] { return ImpFiscal_TerminaFechamentoCupom(1, "Volte\nsempre", retorno_); },
         {"Elgin_TerminaFechamentoCupom VOLTESEMPRE"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.TotalUltimoCupom, TextoToValor("60,44")); }},
        {"the linked voucher is the named form's",
         [&] { return ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "Cartao", 0, retorno_); },
         {"Elgin_AbreComprovanteNaoFiscalVinculado Cartao|40,00|"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Vinculado); }},
        {"voucher closed", [&] { return ImpFiscal_FechaComprovanteNaoFiscalVinculado(1, retorno_); },
         {"Elgin_FechaComprovanteNaoFiscalVinculado"}, [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CDC, 1); }},
        {"withdrawal", [&] { return ImpFiscal_SangriaSuprimento(1, "sa", "10", retorno_); }, {"Elgin_Sangria 10,00", "Elgin_NumeroCupom"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Sangrias, TextoToValor("10,00")); }},
        {"supply", [&] { return ImpFiscal_SangriaSuprimento(1, "SU", "7,5", retorno_); }, {"Elgin_Suprimento 7,50|DINHEIRO", "Elgin_NumeroCupom"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Suprimentos, TextoToValor("7,50")); }},
        {"report", [&] { return ImprimaRelatorioGerencial(1, {"LINHA UM", "@DELAY", "LINHA DOIS"}, 1, retorno_); },
         {"Elgin_FechaRelatorioGerencial", "Elgin_AbreRelatorioGerencial 2", "Elgin_RelatorioGerencial LINHA UM<LF>",
          "Elgin_RelatorioGerencial LINHA DOIS<LF>", "Elgin_FechaRelatorioGerencial"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.GRG, 1); }},
        {"tax rate, the tables read again", [&] { return ImpFiscal_ProgramaAliquota(1, "7", false, retorno_); },
         {"Elgin_ProgramaAliquota 0700|0", "Elgin_NomeiaRelatorioGerencialMFD 0|RELATORIO GERENCIAL"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Aliquotas.size(), 4); }},
        {"X reading", [&] { return ImpFiscal_LeituraX(1, retorno_); }, {"Elgin_LeituraX", "Elgin_NumeroCupom"}, [](const EstadoECFSimulado&) {}},
        {"Z reduction", [&] { return ImpFiscal_ReducaoZ(1, retorno_); },
         {"Elgin_ReducaoZ |", "Elgin_NomeiaRelatorioGerencialMFD 0|COMPROVANTE", "Elgin_ProgramaTruncamento", "Elgin_NumeroCupom"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CRZ, 1); }},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        ASSERT_EQ(p.operacao(), 0) << retorno_.toStdString();
        QStringList recebidos = comandosNovos();
        recebidos.removeAll("Elgin_VerificaIndiceAliquotasIss");
        recebidos.removeAll("Elgin_RetornoAliquotas");
        EXPECT_EQ(recebidos, p.comandos);
        p.confira(estado());
    }
    EXPECT_EQ(frmMain().AliquotasECF.last(), "T07,00");
}

TEST_F(Elgin, TheOneStepCloseKeepsItsDiscountAndTheCheckedCloseTellsAFailure) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "00", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "-2,00", "0,00", "", retorno_), 0);
    EXPECT_EQ(estado().TotalUltimoCupom, TextoToValor("8,00"));
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "00", "1", "10,00"), 0);
    ConfiguracaoFalhasECF recusa;
    recusa.erro = true;
    falhas(recusa);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_FechaCupomConferido("", ""), 12);
    falhas({});
    EXPECT_EQ(estado().Documento, DocumentoECF::Cupom);
}

TEST_F(Elgin, EveryFaultSwitchEndsInTheLayersFailureCode) {
    struct Caso {
        const char* nome;
        ConfiguracaoFalhasECF falha;
        std::function<uint16_t()> operacao;
        uint16_t esperado;
        int avisos;
    };
    ConfiguracaoFalhasECF silencio, recusa, lixo, corte;
    silencio.semResposta = true;
    recusa.erro = true;
    lixo.ruido = "LIXO";
    corte.ruido = "CORTE";
    QString texto;
    bool aberto = true;
    const Caso casos[] = {
        {"refused withdrawal", recusa, [&] { return ImpFiscal_SangriaSuprimento(1, "SA", "1,00", texto); }, 12, 1},
        {"refused item", recusa, [&] { return item("1", "00", "1", "1,00"); }, 12, 1},
        {"garbage subtotal", lixo, [&] { return ImpFiscal_SubTotal(1, texto); }, 12, 0},
        {"garbage coupon state", lixo, [&] { return ImpFiscal_CupomFiscalAberto(1, aberto); }, 12, 0},
        {"cut tax rates", corte, [&] { return ImpFiscal_LeAliquotas(1, retorno_); }, 12, 0},
        {"cut coupon number", corte, [&] { return ImpFiscal_NumeroCupom(1, texto); }, 12, 0},
        {"silent X reading", silencio, [&] { return ImpFiscal_LeituraX(1, retorno_); }, 12, 1},
        {"silent Cotepe file", silencio, [&] { return ImpFiscal_ArquivoMFAto1704(1, "01/01/2024", "01/01/2024", texto); }, 12, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        falhas(c.falha);
        for (int i = 0; i < c.avisos; ++i) operador_.responda(mrOk);
        EXPECT_EQ(c.operacao(), c.esperado);
        falhas({});
    }
    EXPECT_FALSE(aberto);
    EXPECT_TRUE(frmMain().AliquotasECF.isEmpty());
    EXPECT_FALSE(frmMain().PortaECFAberta);
    ASSERT_EQ(ImpFiscal_LeituraX(1, retorno_), 0);
    EXPECT_TRUE(frmMain().PortaECFAberta);
}

TEST_F(Elgin, TheSerialReadingKeepsItsLastLineAndTheTimeHasSeconds) {
    const QStringList linhas = ECF_ELGIN_URANO_TH::LinhasImpr(QByteArray(50, 'A') + "\n\x1bXFIM SEM QUEBRA");
    EXPECT_EQ(linhas, (QStringList{QString(48, 'A'), "AA", "FIM SEM QUEBRA"}));
    QStringList leitura;
    ASSERT_EQ(ImpFiscal_LeituraXSerial(1, retorno_, leitura), 0);
    EXPECT_TRUE(leitura.join('\n').contains("VENDA BRUTA DIARIA"));
    QString hora;
    ASSERT_EQ(ImpFiscal_LeVariavel(1, "HORA", hora), 0);
    EXPECT_EQ(hora, relogio_.agora().toString("hh:mm:ss"));
}

TEST_F(Elgin, TheMirrorAndTheCotepeFileAreSignedAndOffered) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "00", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "0,00", "10,00", "", retorno_), 0);
    ASSERT_EQ(ImpFiscal_EspelhoMFD(1, "1", "1", 2, retorno_), 0);
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    ASSERT_EQ(ImpFiscal_ArquivoMFAto1704(1, hoje, hoje, retorno_), 0);
    EXPECT_EQ(ofertas, (QStringList{"EspelhoMFD", QString::fromUtf8("Arquivo Eletrônico da MF AC1704")}));
}

TEST_F(Elgin, TheCotepeFileIsNeverMadeFromAnEarlierDownloadOfTheMemories) {
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    ASSERT_EQ(ImpFiscal_ArquivoMFAto1704(1, hoje, hoje, retorno_), 0);
    ASSERT_TRUE(QFile::exists(caminho(frmMain().PastaTemp, "Elgin_Memorias.tdm"))) << "the download stays in place";
    ofertas.clear();
    // The library takes the next download and writes nothing.
    ConfiguracaoFalhasECF f;
    f.semDados = true;
    falhas(f);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_ArquivoMFAto1704(1, hoje, hoje, retorno_), 12);
    EXPECT_TRUE(ofertas.isEmpty());
    ASSERT_FALSE(operador_.pedidos().isEmpty());
    EXPECT_EQ(operador_.pedidos().last().texto, QStringLiteral("Arquivo da MFD não localizado!"));
    falhas({});
}

}  // namespace
