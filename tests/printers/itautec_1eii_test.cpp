// The Itautec ECF-IF/1EII driver (model 10) through the layer, over the Itautec library stand-in
// on the simulated printer: the printer's journal after each operation, the message table, the
// deadline of the repeated calls and the item discount the printer cannot take.
#include "printers/ecf_teste.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "printers/ecf_itautec_1eii.h"
#include "printers/ecfapi.h"
#include "printers/itautec_mensagens.h"

#include <numeric>

namespace {

class Itautec1EII : public EcfTeste {
protected:
    Itautec1EII() : EcfTeste(10) {
        instaleBibliotecaECFAPI(nullptr);
        instaleDriverECF(10, &DriverItautec1EII());
        EXPECT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
        EXPECT_EQ(ImpFiscal_LeFormasPagamento(1, retorno_), 0);
        EXPECT_EQ(ImpFiscal_LeTotalizadoresNaoFiscais(1, retorno_), 0);
        jornalNovo();
    }
    ~Itautec1EII() override {
        instaleDriverECF(10, nullptr);
        instaleBibliotecaECFAPI(nullptr);
        frmMain().TotalizadoresNaoFiscaisECF = {};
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
    QStringList avisos() const {
        QStringList r;
        for (const PedidoOperador& p : operador_.pedidos()) r << p.texto;
        return r;
    }
};

TEST_F(Itautec1EII, TheTablesAreThePrintersRegisters) {
    const EstadoMain& e = frmMain();
    EXPECT_EQ(e.IndicesAliquotasECF, (QStringList{"20", "21", "36"}));
    EXPECT_EQ(e.AliquotasECF, (QStringList{"T18,00", "T12,00", "S05,00"}));
    EXPECT_EQ(e.FormasPagamentoECF_Numeros, (QStringList{"60", "61", "62"}));
    EXPECT_EQ(e.TotalizadoresNaoFiscaisECF.CodigoSangria, "40");
    EXPECT_EQ(e.TotalizadoresNaoFiscaisECF.CodigoSuprimento, "41");
    QString indice;
    ImpFiscal_IndiceAliquota(1, "12,00", false, indice);
    EXPECT_EQ(indice, "21");
}

TEST_F(Itautec1EII, EachOperationReachesThePrinterAsItsLibraryCall) {
    struct Passo {
        const char* nome;
        std::function<uint16_t()> operacao;
        QStringList comandos;
        std::function<void(const EstadoECFSimulado&)> confira;
    };
    // After a withdrawal, supply, X or Z the non-fiscal document's record reads the printer's COO, then
    // the kind's counter where the model has one.
    const Passo passos[] = {
        {"open, the consumer in the header", [&] { return ImpFiscal_AbreCupom(1, "52998224725", "", "", retorno_); },
         {"E4IniCP 2|", "E4Print " + QString("52998224725").leftJustified(39),
          "E4Print -------- PRODUTOS E/OU SERVICOS -------"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Cupom); }},
        {"an item and its discount", [&] { return item("123", "20", "2", "5,00", "1,00"); },
         {"E4IteCF 20|0000000000123|PRODUTO 123|2,000|5,000", "E4DesIt 0|20|0|1,00|DESCONTO"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().liquido(), TextoToValor("9,00")); }},
        {"substitution, three decimals", [&] { return item("7", "11", "10,5", "4,599"); },
         {"E4IteCF 11|0000000000007|PRODUTO 7|10,500|4,599"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().aliquota, "FF"); }},
        {"cancel the last item", [&] { return ImpFiscal_CancelaItemAnterior(1, retorno_); }, {"E4CanIt 0|0|0,00|CANCELAMENTO"},
         [](const EstadoECFSimulado& e) { EXPECT_TRUE(e.Itens.last().cancelado); }},
        {"discount on the subtotal", [&] { return ImpFiscal_IniciaFechamentoCupom(1, "-1,50", retorno_); },
         {"E4DesCup 0|1,50|DESCONTO", "E4TotCup"}, [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Ajuste, TextoToValor("-1,50")); }},
        {"card", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "7,50", retorno_); }, {"E4RegPag 61|7,50"},
         [](const EstadoECFSimulado&) {}},
        {"close with its message", [&] { return ImpFiscal_TerminaFechamentoCupom(1, "Volte\rsempre", retorno_); },
         {"E4Troco", "E4Print VOLTE<CR>", "E4Print SEMPRE<CR>", "E4FimCup"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.TotalUltimoCupom, TextoToValor("7,50")); }},
        {"voucher", [&] { return ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "Cartao", 0, retorno_); }, {"E4IniCup 18"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Vinculado); }},
        {"voucher text", [&] { return ImpFiscal_UsaComprovanteNaoFiscalVinculado(1, "VIA", retorno_); }, {"E4Print VIA<CR>"},
         [](const EstadoECFSimulado&) {}},
        {"voucher closed", [&] { return ImpFiscal_FechaComprovanteNaoFiscalVinculado(1, retorno_); }, {"E4FimCup"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CDC, 1); }},
        {"withdrawal", [&] { return ImpFiscal_SangriaSuprimento(1, "SA", "10", retorno_); },
         {"E4IniCup 19", "E4OpeCNF 40|-|SANGRIA|10,00", "E4TotCup", "E4FimCup", "E4ValAtu 3"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Sangrias, TextoToValor("10,00")); }},
        {"supply", [&] { return ImpFiscal_SangriaSuprimento(1, "SU", "7,5", retorno_); },
         {"E4IniCup 19", "E4OpeCNF 41|+|SUPRIMENTO|7,50", "E4TotCup", "E4RegPag 60|7,50", "E4Troco", "E4FimCup", "E4ValAtu 3"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Suprimentos, TextoToValor("7,50")); }},
        {"report inside an X reading, a 48-column line going on in the next",
         [&] {
             return ImprimaRelatorioGerencial(1, {"LINHA UM", "#CE:B01 EI0100000,000 EF0100060,000 V40,000     "}, 1, retorno_);
         },
         {"E4IniCup 4", "E4Print LINHA UM<CR>", "E4Print #CE:B01 EI0100000,000 EF0100060,000 V40,<CR>", "E4Print 000<CR>",
          "E4FimCup"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.GRG, 1); }},
        {"X reading", [&] { return ImpFiscal_LeituraX(1, retorno_); }, {"E4IniCup 4", "E4FimCup", "E4ValAtu 3"},
         [](const EstadoECFSimulado&) {}},
        {"Z reduction", [&] { return ImpFiscal_ReducaoZ(1, retorno_); }, {"E4IniCup 5", "E4FimCup", "E4ValAtu 3"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CRZ, 1); }},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        ASSERT_EQ(p.operacao(), 0) << avisos().join('|').toStdString();
        EXPECT_EQ(comandosNovos(), p.comandos);
        p.confira(estado());
    }
    EXPECT_EQ(DriverItautec1EII().AliquotaUltimoItem, "11");
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
}

TEST_F(Itautec1EII, AnItemDiscountOfTheWholeItemIsRefusedBeforeTheItem) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    jornalNovo();
    operador_.responda(mrOk);
    EXPECT_EQ(item("1", "20", "1", "5,00", "5,00"), 12);
    EXPECT_TRUE(comandosNovos().isEmpty());
    EXPECT_TRUE(estado().Itens.isEmpty());
}

TEST_F(Itautec1EII, ARepeatedCallStopsAtItsDeadlineAndAsks) {
    ConfiguracaoFalhasECF silencio;
    silencio.semResposta = true;
    falhas(silencio);
    pausas_.clear();
    operador_.responda(mrNo);   // send it again?
    operador_.responda(mrOk);   // the library's message
    QString coo;
    EXPECT_EQ(ImpFiscal_NumeroCupom(1, coo), 12);
    EXPECT_LE(std::accumulate(pausas_.begin(), pausas_.end(), 0), ECF_Itautec_POS4000_ECF_IF_1EII_v100::PrazoRepeticaoMs);
    ASSERT_EQ(avisos().size(), 2);
    EXPECT_TRUE(avisos()[0].contains("Deseja REENVIAR"));
    EXPECT_EQ(avisos()[1], QString::fromUtf8("ECF ITAUTEC: Erro na recepção de pacotes do ECF."));
}

TEST_F(Itautec1EII, EveryCodeOfTheMessageTableIsShownWithItsText) {
    const QList<uint16_t> codigos = CodigosErroItautec();
    EXPECT_EQ(codigos.size(), 384);
    for (uint16_t c : codigos) EXPECT_TRUE(TextoErroItautec(c).startsWith("ECF ITAUTEC: ")) << c;
    struct Caso {
        uint16_t codigo;
        const char* texto;
    };
    const Caso casos[] = {
        {0x0000, ""},
        {0x006B, ""},
        {0x00B2, ""},
        {0x0A54, ""},
        {0x0AB2, ""},
        {0x0B00, ""},
        {0x3203, ""},
        {0x000C, "ECF ITAUTEC: Parâmetro inválido."},
        {0x0601, "ECF ITAUTEC: Parâmetro inválido."},
        {0x0901, "ECF ITAUTEC: Parâmetro inválido."},
        {0x0B03, "ECF ITAUTEC: Porta serial inválida."},
        {0x3104, "ECF ITAUTEC: Porta serial inválida."},
        {0x001B, "ECF ITAUTEC: Parâmetro time-out  de documento inválido, com valor 0."},
        {0x000A, "ECF ITAUTEC: Erro ao tentar gravar dados na Memória Fiscal."},
        {0x0BFF, "ECF ITAUTEC: Função não implementada."},
    };
    for (const Caso& c : casos) EXPECT_EQ(TextoErroItautec(c.codigo), QString::fromUtf8(c.texto)) << c.codigo;
    operador_.responda(mrOk);
    ImpFiscal_MostraErro(12);
    ImpFiscal_MostraErro(0x3203);
    EXPECT_EQ(avisos(), QStringList{QString::fromUtf8("ECF ITAUTEC: Parâmetro inválido.")});
}

TEST_F(Itautec1EII, ARefusedCommandShowsThePrintersText) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ConfiguracaoFalhasECF recusa;
    recusa.erro = true;
    falhas(recusa);
    operador_.responda(mrOk);
    EXPECT_EQ(item("1", "20", "1", "5,00"), 12);
    EXPECT_EQ(avisos(), QStringList{QString::fromUtf8("ECF ITAUTEC: Comando inválido.")});
    falhas({});
    bool aberto = false;
    ASSERT_EQ(ImpFiscal_CupomFiscalAberto(1, aberto), 0);
    EXPECT_TRUE(aberto);
    operador_.responda(mrOk);
    falhas(recusa);
    EXPECT_EQ(ImpFiscal_CupomFiscalAberto(1, aberto), 12);
}

// A form the printer lacks, paid in cash on the operator's yes: the caller is told, so the stored
// payment follows the printer; a form it has is no substitution.
TEST_F(Itautec1EII, ACashSubstitutionIsToldToTheCaller) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "20", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0,00", retorno_), 0);
    operador_.responda(mrYes);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Vale", "4,00", retorno_), 0);
    EXPECT_EQ(retorno_, "DINHEIRO");
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "DINHEIRO", "6,00", retorno_), 0);
    EXPECT_EQ(retorno_, "");
}

}  // namespace
