// The Urano 1FIT Logger driver (model 28) through the layer, over the DllG2 stand-in on the
// simulated printer: each operation's named commands in the printer's journal and their effect
// on its memory, the stand-in's fault switches, the handles, and the mends where a failure must
// not read as success.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "printers/dllg2.h"
#include "printers/ecf_urano_fit_logger.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

class Urano : public EcfTeste {
protected:
    Urano() : EcfTeste(28) {
        instaleBibliotecaDLLG2(nullptr);
        instaleDriverECF(28, &DriverUranoFitLogger());
        DriverUranoFitLogger().HandleDriverDLLG2 = -1;
        DriverUranoFitLogger().UltimaFormaPagamento.clear();
        DriverUranoFitLogger().UltimoValorPagamento = Valor();
        DriverUranoFitLogger().PagamentosCupom.limpe();
        instaleAssinaturaArquivoEAD([](const QString&) { return true; });
        instaleOfertaArquivoGerado([this](const QString&, const QString& nome) {
            ofertas << nome;
            return true;
        });
        EXPECT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
        EXPECT_EQ(ImpFiscal_LeFormasPagamento(1, retorno_), 0);
        jornalNovo();
    }
    ~Urano() override {
        DriverUranoFitLogger().PagamentosCupom.limpe();
        ImpFiscal_FechaPorta();
        instaleOfertaArquivoGerado(nullptr);
        instaleAssinaturaArquivoEAD(nullptr);
        instaleDriverECF(28, nullptr);
        instaleBibliotecaDLLG2(nullptr);
    }
    uint16_t item(const QString& codigo, const QString& aliquota, const QString& qtd, const QString& preco,
                  const QString& desconto = "0,00", const QString& unidade = "UN", const QString& acrescimo = "0,00") {
        return ImpFiscal_VendeItem(1, codigo, "PRODUTO " + codigo, aliquota, qtd, preco, unidade, desconto, acrescimo, 0, retorno_);
    }
    // The commands since the last call, the table readings left out.
    QStringList comandosNovos() {
        QStringList r;
        for (const QString& l : jornalNovo())
            if (l.startsWith("CMD ") && !l.startsWith("CMD DLLG2 LeAliquota") && !l.startsWith("CMD DLLG2 LeMeioPagamento"))
                r << l.mid(4);
        return r;
    }
    QStringList ofertas;
};

TEST_F(Urano, TheTablesAreThePrintersOwnCodesFromZero) {
    const EstadoMain& e = frmMain();
    EXPECT_EQ(e.IndicesAliquotasECF, (QStringList{"0", "1", "2"}));
    EXPECT_EQ(e.AliquotasECF, (QStringList{"T18,00", "T12,00", "S05,00"}));
    EXPECT_EQ(e.FormasPagamentoECF_Numeros, (QStringList{"0", "1", "2"}));
    EXPECT_EQ(e.FormasPagamentoECF_Nomes, (QStringList{"Dinheiro", "Cartao", "Cheque"}));
    QString indice;
    ImpFiscal_IndiceAliquota(1, "5", true, indice);
    EXPECT_EQ(indice, "2");
    ImpFiscal_IndiceAliquota(1, "7", false, indice);
    EXPECT_EQ(indice, "0");
}

TEST_F(Urano, EachOperationReachesThePrinterAsItsNamedCommands) {
    const QString linha1 = QString("LINHA UM").leftJustified(48), linha2 = QString("LINHA  DOIS").leftJustified(48);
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
         {"DLLG2 AbreCupomFiscal IdConsumidor=52998224725"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Cupom); }},
        {"a fraction in litres", [&] { return item("123", "-2", "10,5", "5,899", "0,00", "L"); },
         {"DLLG2 VendeItem CodAliquota=-2|CodProduto=0000000000123|NomeProduto=PRODUTO 123|PrecoUnitario=5,899|"
          "Quantidade=10,500|Unidade=L"},
         [](const EstadoECFSimulado& e) {
             EXPECT_EQ(e.Itens.last().aliquota, "FF");
             EXPECT_EQ(e.Itens.last().quantidade, TextoToValor3Dec("10,5"));
             EXPECT_EQ(e.Itens.last().total, TextoToValor("61,94"));
         }},
        {"a rate by its code, with a discount", [&] { return item("9", "0", "2", "3,00", "1,50"); },
         {"DLLG2 VendeItem CodAliquota=0|CodProduto=0000000000009|NomeProduto=PRODUTO 9|PrecoUnitario=3,000|"
          "Quantidade=2,000|Unidade=UN",
          "DLLG2 AcresceItemFiscal Cancelar=FALSE|ValorAcrescimo=-1,50"},
         [](const EstadoECFSimulado& e) {
             EXPECT_EQ(e.Itens.last().aliquota, "01");
             EXPECT_EQ(e.Itens.last().desconto, TextoToValor("1,50"));
         }},
        {"cancel the last item", [&] { return ImpFiscal_CancelaItemAnterior(1, retorno_); }, {"DLLG2 CancelaItemFiscal"},
         [](const EstadoECFSimulado& e) { EXPECT_TRUE(e.Itens.last().cancelado); }},
        {"discount on the subtotal", [&] { return ImpFiscal_IniciaFechamentoCupom(1, "-1,50", retorno_); },
         {"DLLG2 AcresceSubtotal Cancelar=false|ValorAcrescimo=-1,50"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Ajuste, TextoToValor("-1,50")); }},
        {"card by name", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "40,00", retorno_); },
         {"DLLG2 PagaCupom NomeMeioPagamento=Cartao|Valor=40,00"}, [](const EstadoECFSimulado&) {}},
        {"cash by its code", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "30,00", retorno_); },
         {"DLLG2 PagaCupom CodMeioPagamento=-2|Valor=30,00"}, [](const EstadoECFSimulado&) {}},
        {"close", [&] { return ImpFiscal_TerminaFechamentoCupom(1, "Volte sempre", retorno_); },
         {"DLLG2 EncerraDocumento TextoPromocional=VOLTE SEMPRE"},
         [](const EstadoECFSimulado& e) {
             EXPECT_EQ(e.Documento, DocumentoECF::Livre);
             EXPECT_EQ(e.TotalUltimoCupom, TextoToValor("60,44"));
         }},
        {"the linked voucher is the named form's", [&] { return ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "Cartao", 0, retorno_); },
         {"DLLG2 AbreCreditoDebito NomeMeioPagamento=Cartao|Valor=40,00"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Vinculado); }},
        {"voucher closed", [&] { return ImpFiscal_FechaComprovanteNaoFiscalVinculado(1, retorno_); }, {"DLLG2 EncerraDocumento"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CDC, 1); }},
        {"withdrawal, the totalizer defined on the way", [&] { return ImpFiscal_SangriaSuprimento(1, "sa", "10,00", retorno_); },
         {"DLLG2 EmiteItemNaoFiscal NomeNaoFiscal=Sangria|Valor=10,00", "DLLG2 DefineNaoFiscal NomeNaoFiscal=Sangria|TipoNaoFiscal=FALSE",
          "DLLG2 EmiteItemNaoFiscal NomeNaoFiscal=Sangria|Valor=10,00", "DLLG2 EncerraDocumento", "DLLG2 LeInteiro NomeInteiro=COO", "DLLG2 LeInteiro NomeInteiro=GNF"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Sangrias, TextoToValor("10,00")); }},
        {"supply", [&] { return ImpFiscal_SangriaSuprimento(1, "SU", "7,50", retorno_); },
         {"DLLG2 EmiteItemNaoFiscal NomeNaoFiscal=Suprimento|Valor=7,50",
          "DLLG2 DefineNaoFiscal NomeNaoFiscal=Suprimento|TipoNaoFiscal=TRUE",
          "DLLG2 EmiteItemNaoFiscal NomeNaoFiscal=Suprimento|Valor=7,50", "DLLG2 PagaCupom CodMeioPagamento=-2|Valor=7,50",
          "DLLG2 EncerraDocumento", "DLLG2 LeInteiro NomeInteiro=COO", "DLLG2 LeInteiro NomeInteiro=GNF"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Suprimentos, TextoToValor("7,50")); }},
        {"report, quotes blanked", [&] { return ImprimaRelatorioGerencial(1, {"LINHA UM", "LINHA \"DOIS"}, 1, retorno_); },
         {"DLLG2 EncerraDocumento", "DLLG2 AbreGerencial CodGerencial=00", "DLLG2 ImprimeTexto TextoLivre=" + linha1 + linha2,
          "DLLG2 EncerraDocumento", "DLLG2_DefineTimeout 1|30"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.GRG, 1); }},
        {"tax rate, the tables read again", [&] { return ImpFiscal_ProgramaAliquota(1, "7", false, retorno_); },
         {"DLLG2 DefineAliquota AliquotaICMS=TRUE|PercentualAliquota=7,00"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Aliquotas.size(), 4); }},
        {"X reading", [&] { return ImpFiscal_LeituraX(1, retorno_); }, {"DLLG2 EmiteLeituraX Destino=I", "DLLG2 LeInteiro NomeInteiro=COO"},
         [](const EstadoECFSimulado&) {}},
        {"Z reduction, its time-out on the driver's own handle",
         [&] { return ImpFiscal_ReducaoZ(1, retorno_); },
         {"DLLG2_DefineTimeout 1|180", "DLLG2 EmiteReducaoZ", "DLLG2_DefineTimeout 1|30", "DLLG2 LeInteiro NomeInteiro=COO", "DLLG2 LeInteiro NomeInteiro=CRZ"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CRZ, 1); }},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        ASSERT_EQ(p.operacao(), 0) << retorno_.toStdString();
        EXPECT_EQ(comandosNovos(), p.comandos);
        p.confira(estado());
    }
    EXPECT_EQ(frmMain().AliquotasECF.last(), "T07,00");
    EXPECT_EQ(LinhasArquivo(caminho(frmMain().PastaPrograma, "ALIQUOTAS_ECF.TXT")), frmMain().AliquotasECF);
}

TEST_F(Urano, AnItemsAdjustmentsAndTheOneStepCloseReachThePrinterWhole) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    // A discount beside a surcharge goes as their net; a percentage is refused before the item.
    ASSERT_EQ(item("1", "0", "1", "10,00", "1,00", "UN", "0,40"), 0);
    EXPECT_EQ(comandosNovos().last(), "DLLG2 AcresceItemFiscal Cancelar=FALSE|ValorAcrescimo=-0,60");
    EXPECT_EQ(estado().Itens.last().liquido(), TextoToValor("9,40"));
    EXPECT_EQ(ImpFiscal_VendeItemDepartamento(1, "2", "P", "0", "1", false, "5,000", "UN", "10,00", true, "0,00", "5,00", 0, retorno_),
              12);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_VendeItemDepartamento(1, "2", "P", "0", "0,001", false, "5,000", "UN", "0,00", false, "0,00", "0,01", 0,
                                              retorno_),
              4);
    EXPECT_EQ(estado().Itens.size(), 1);
    comandosNovos();
    // Cash pays the total after the discount.
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "-2,00", "0,00", "", retorno_), 0);
    EXPECT_TRUE(comandosNovos().contains("DLLG2 PagaCupom CodMeioPagamento=-2|Valor=7,40"));
    EXPECT_EQ(estado().TotalUltimoCupom, TextoToValor("7,40"));
    EXPECT_EQ(estado().Documento, DocumentoECF::Livre);
}

TEST_F(Urano, EveryFaultSwitchEndsInTheLayersFailureCode) {
    struct Caso {
        const char* nome;
        ConfiguracaoFalhasECF falha;
        std::function<uint16_t()> operacao;
        uint16_t esperado;
        int avisos;
    };
    ConfiguracaoFalhasECF silencio, recusa, lixo, corte, excecao;
    silencio.semResposta = true;
    recusa.erro = true;
    lixo.ruido = "LIXO";
    corte.ruido = "CORTE";
    excecao.excecao = true;
    QString texto;
    bool aberto = true;
    QStringList linhas;
    const Caso casos[] = {
        {"refused withdrawal", recusa, [&] { return ImpFiscal_SangriaSuprimento(1, "SA", "1,00", texto); }, 12, 0},
        {"refused item", recusa, [&] { return item("1", "0", "1", "1,00"); }, 12, 1},
        {"refused serial X reading", recusa, [&] { return ImpFiscal_LeituraXSerial(1, texto, linhas); }, 12, 1},
        {"garbage subtotal", lixo, [&] { return ImpFiscal_SubTotal(1, texto); }, 12, 0},
        {"garbage coupon state", lixo, [&] { return ImpFiscal_CupomFiscalAberto(1, aberto); }, 12, 0},
        {"garbage movement date", lixo, [&] { return ImpFiscal_DataMovimento(1, texto); }, 12, 0},
        {"cut tax rates", corte, [&] { return ImpFiscal_LeAliquotas(1, retorno_); }, 12, 0},
        {"cut coupon number", corte, [&] { return ImpFiscal_NumeroCupom(1, texto); }, 12, 0},
        {"library raising on the report names", excecao, [&] { return ImpFiscal_CarregaRelatoriosGerenciais(1, texto); }, 20, 0},
        {"silent X reading", silencio, [&] { return ImpFiscal_LeituraX(1, retorno_); }, 12, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        falhas(c.falha);
        for (int i = 0; i < c.avisos; ++i) operador_.responda(mrOk);
        EXPECT_EQ(c.operacao(), c.esperado);
        falhas({});
    }
    EXPECT_FALSE(aberto);
    EXPECT_TRUE(linhas.isEmpty());
    EXPECT_TRUE(frmMain().AliquotasECF.isEmpty());
    EXPECT_TRUE(frmMain().RelatoriosGerenciaisECF_Nomes.isEmpty());
    // The printer stopped answering: the next operation opens the port again, on a new handle.
    EXPECT_FALSE(frmMain().PortaECFAberta);
    jornalNovo();
    ASSERT_EQ(ImpFiscal_LeituraX(1, retorno_), 0);
    EXPECT_TRUE(frmMain().PortaECFAberta);
    const QStringList novos = comandosNovos();
    EXPECT_EQ(novos.first(), "DLLG2_EncerraDriver 1");
    EXPECT_TRUE(novos.contains("DLLG2_DefineTimeout 2|30"));
}

TEST_F(Urano, TheSerialReadingsComeInPiecesAndAreSignedAndOffered) {
    QStringList leitura;
    ASSERT_EQ(ImpFiscal_LeituraXSerial(1, retorno_, leitura), 0);
    EXPECT_TRUE(leitura.join('\n').contains("VENDA BRUTA DIARIA"));
    for (const QString& l : leitura) EXPECT_LE(l.size(), 48);
    // Line for line as printed: no blank line after each full one.
    const qsizetype venda = leitura.indexOf(QRegularExpression("^VENDA BRUTA DIARIA.*"));
    ASSERT_GT(venda, 0);
    EXPECT_TRUE(leitura[venda + 1].startsWith("CANCELAMENTOS")) << leitura.join('\n').toStdString();
    EXPECT_GT(comandosNovos().count("DLLG2 LeImpressao"), 2);
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "0", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "0,00", "10,00", "", retorno_), 0);
    ASSERT_EQ(ImpFiscal_EspelhoMFD(1, "1", "9", 2, retorno_), 0);
    EXPECT_TRUE(comandosNovos().contains("DLLG2 EmiteLeituraFitaDetalhe Destino=S|TipoDocumento=T|COOInicial=000001|COOFinal=000009"));
    ASSERT_EQ(ImpFiscal_ReducaoZ(1, retorno_), 0);
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    QStringList mf;
    ASSERT_EQ(ImpFiscal_LeituraMemoriaFiscalSerialData(1, hoje, hoje, 'c', retorno_, mf), 0);
    EXPECT_FALSE(mf.isEmpty());
    EXPECT_EQ(ofertas, (QStringList{"EspelhoMFD", "LEITURAMFISCAL_DATA"}));
    EXPECT_TRUE(QFile::exists(caminho(frmMain().PastaTemp, "LEITURAMFISCAL_DATA.TXT")));
}

TEST_F(Urano, ThePrinterDataAndTheCountersAreRead) {
    QString marca, modelo, tipo, versao, serie, contador;
    ASSERT_EQ(ImpFiscal_MarcaModeloTipo(marca, modelo, tipo), 0);
    EXPECT_EQ(QStringList({marca, modelo, tipo}), (QStringList{"URANO", "1FIT LOGGER", "ECF-IF"}));
    ASSERT_EQ(ImpFiscal_VersaoFirmware(versao), 0);
    EXPECT_EQ(versao, estado().Firmware);
    ASSERT_EQ(ImpFiscal_NumeroSerie(1, serie), 0);
    EXPECT_EQ(serie, estado().NumeroSerie);
    EXPECT_EQ(ImpFiscal_LeVariavel(1, "DATAULTREDUCAO", serie), 12);
    EXPECT_TRUE(comandosNovos().filter("DATAULTREDUCAO").isEmpty());
    ASSERT_EQ(ImpFiscal_LeituraX(1, retorno_), 0);
    ASSERT_EQ(ImpFiscal_ContadorRelatoriosGerenciais(1, contador), 0);
    EXPECT_EQ(contador.toInt(), estado().GRG);
    EXPECT_EQ(ImpFiscal_CNPJ(), Valor::deInteiro(12345678000195LL));
}

TEST_F(Urano, TheCat52FilesReadTheSerialOnAnInstanceOfTheirOwn) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "0", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_FechaCupom(1, "0,00", "10,00", "", retorno_), 0);
    ASSERT_EQ(ImpFiscal_ReducaoZ(1, retorno_), 0);
    jornalNovo();
    const QString pasta = caminho(frmMain().PastaDados, "NFP") + "/";
    QDir().mkpath(pasta);
    const QString hoje = estado().DataUltimaReducao.toString("dd/MM/yyyy");
    ASSERT_EQ(DriverUranoFitLogger().GereArquivoCAT52(1, hoje, hoje, 0, pasta), 0);
    const QStringList c = comandosNovos();
    EXPECT_TRUE(c.contains("DLLG2_IniciaDriver COM1"));
    EXPECT_TRUE(c.contains("DLLG2#2 LeTexto NomeTexto=NumeroSerieECF"));
    EXPECT_TRUE(c.contains("DLLG2_EncerraDriver 2"));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 1);
    // The driver's own instance is still the one it works on, for the reading and the record's COO.
    ASSERT_EQ(ImpFiscal_LeituraX(1, retorno_), 0);
    EXPECT_EQ(comandosNovos(), (QStringList{"DLLG2 EmiteLeituraX Destino=I", "DLLG2 LeInteiro NomeInteiro=COO"}));
}

TEST_F(Urano, TheLinkedVoucherIsTheNamedFormsElseTheLastPaymentAndGoesInBlocksOfNineLines) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "0", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0,00", retorno_), 0);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "4,00", retorno_), 0);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "6,00", retorno_), 0);
    ASSERT_EQ(ImpFiscal_TerminaFechamentoCupom(1, "", retorno_), 0);
    comandosNovos();
    // A form the coupon was not paid with: the last payment.
    ASSERT_EQ(ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "Cheque", 0, retorno_), 0);
    EXPECT_EQ(comandosNovos(), (QStringList{"DLLG2 AbreCreditoDebito NomeMeioPagamento=Dinheiro|Valor=6,00"}));
    ASSERT_EQ(ImpFiscal_FechaComprovanteNaoFiscalVinculado(1, retorno_), 0);
    comandosNovos();
    QStringList linhas;
    for (int i = 1; i <= 20; ++i) linhas << QStringLiteral("LINHA %1").arg(i);
    ASSERT_EQ(ImprimaComprovanteNaoFiscal(1, 0, "Cartao", linhas, 2, retorno_), 0);
    const QStringList c = comandosNovos();
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c.first(), "DLLG2 AbreCreditoDebito NomeMeioPagamento=Cartao|Valor=4,00");
    const QStringList blocos = c.filter("DLLG2 ImprimeTexto ");
    ASSERT_EQ(blocos.size(), 5);
    EXPECT_EQ(blocos[0].size(), QString("DLLG2 ImprimeTexto TextoLivre=").size() + 9 * 48);
    EXPECT_EQ(blocos[4].size(), QString("DLLG2 ImprimeTexto TextoLivre=").size() + 7 * 48);
    EXPECT_EQ(c.last(), "DLLG2 EncerraDocumento");
    EXPECT_EQ(estado().CDC, 2);
}

TEST_F(Urano, AnOpenCouponIsCancelledAndAnItemByItsNumber) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "0", "1", "10,00"), 0);
    ASSERT_EQ(item("2", "1", "2", "1,00"), 0);
    comandosNovos();
    ASSERT_EQ(ImpFiscal_CancelaItemGenerico(1, 1, retorno_), 0);
    EXPECT_EQ(comandosNovos(), (QStringList{"DLLG2 CancelaItemFiscal NumItem=1"}));
    EXPECT_TRUE(estado().Itens[0].cancelado);
    ASSERT_EQ(ImpFiscal_CancelaCupom(1, false, retorno_), 0);
    EXPECT_EQ(comandosNovos(), (QStringList{"DLLG2 CancelaCupom"}));
    EXPECT_EQ(estado().Documento, DocumentoECF::Livre);
    bool aberto = true;
    ASSERT_EQ(ImpFiscal_CupomFiscalAberto(1, aberto), 0);
    EXPECT_FALSE(aberto);
}

}  // namespace
