// The Sweda IFS7000 driver (model 9) through the layer, over the simulated printer speaking the
// Sweda command language behind the serial library's stand-in: the command texts it writes, the
// replies it takes apart, the amounts that do not fit their fields, the tables read in part and
// a close that failed.
#include "printers/ecf_teste.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "printers/ecf_sweda_ifs7000.h"
#include "printers/sersweda.h"

namespace {

const QString Esc = QStringLiteral("<ESC>.");

class SwedaIFS7000 : public EcfTeste {
protected:
    SwedaIFS7000() : EcfTeste(9) {
        instaleBibliotecaSerSweda(nullptr);
        instaleDriverECF(9, &DriverSwedaIFS7000());
        DriverSwedaIFS7000().BlocoPagamentos.clear();
        DriverSwedaIFS7000().UltimaFormaPagamento.clear();
        EXPECT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
        EXPECT_EQ(ImpFiscal_LeFormasPagamento(1, retorno_), 0);
        EXPECT_EQ(ImpFiscal_LeTotalizadoresNaoFiscais(1, retorno_), 0);
        jornalNovo();
    }
    ~SwedaIFS7000() override {
        instaleDriverECF(9, nullptr);
        instaleBibliotecaSerSweda(nullptr);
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

TEST_F(SwedaIFS7000, TheTablesAreTakenFromTheRepliesByPosition) {
    const EstadoMain& e = frmMain();
    EXPECT_EQ(e.IndicesAliquotasECF, (QStringList{"T01", "T02", "S03"}));
    EXPECT_EQ(e.AliquotasECF, (QStringList{"T18,00", "T12,00", "S05,00"}));
    EXPECT_EQ(e.FormasPagamentoECF_Numeros, (QStringList{"1", "2", "3"}));
    const TabelaNaoFiscaisECF& t = e.TotalizadoresNaoFiscaisECF;
    EXPECT_EQ(t.Codigos, (QStringList{"02", "04", "05"}));
    EXPECT_EQ(t.Vinculados, (QStringList{"01", "03", "03"}));
    EXPECT_EQ(t.CodigoSangria, "02");
    EXPECT_EQ(t.CodigoSuprimento, "04");
}

TEST_F(SwedaIFS7000, EachOperationReachesThePrinterAsItsCommandText) {
    struct Passo {
        const char* nome;
        std::function<uint16_t()> operacao;
        QStringList comandos;
        std::function<void(const EstadoECFSimulado&)> confira;
    };
    // After a withdrawal, supply, X or Z the non-fiscal document's record reads the printer's COO, then
    // the kind's counter where the model has one.
    const Passo passos[] = {
        {"open", [&] { return ImpFiscal_AbreCupom(1, "", "", "", retorno_); }, {Esc + "17}"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Cupom); }},
        {"an item and its discount", [&] { return item("123", "T01", "2", "5,00", "1,00"); },
         {Esc + "01" + "0000000000123" + "0002000" + "0" + "00005000" + "0000" + "00001000" + "~" + QString("PRODUTO 123").leftJustified(23) + "T01}",
          Esc + "02" + QString(10, ' ') + "000000000100}"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Itens.last().liquido(), TextoToValor("9,00")); }},
        {"discount on the subtotal", [&] { return ImpFiscal_IniciaFechamentoCupom(1, "-1,50", retorno_); },
         {Esc + "03" + QString(10, ' ') + "000000000150S}"}, [](const EstadoECFSimulado&) {}},
        {"card, only collected", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "7,50", retorno_); }, {},
         [](const EstadoECFSimulado&) {}},
        {"payments sent and the coupon ended", [&] { return ImpFiscal_TerminaFechamentoCupom(1, "obrigado", retorno_); },
         {Esc + "1002000000000750}", Esc + "12NN0" + QString("OBRIGADO").leftJustified(40) + "}"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.TotalUltimoCupom, TextoToValor("7,50")); }},
        {"voucher on the last payment", [&] { return ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "", 0, retorno_); },
         {Esc + "271}", Esc + "1900000102}"}, [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Vinculado); }},
        {"voucher text", [&] { return ImpFiscal_UsaComprovanteNaoFiscalVinculado(1, "VIA", retorno_); },
         {Esc + "080" + QString("VIA").leftJustified(40) + "}"}, [](const EstadoECFSimulado&) {}},
        {"voucher closed", [&] { return ImpFiscal_FechaComprovanteNaoFiscalVinculado(1, retorno_); }, {Esc + "08}", Esc + "12NN}"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CDC, 1); }},
        {"withdrawal", [&] { return ImpFiscal_SangriaSuprimento(1, "SA", "10", retorno_); },
         {Esc + "1901" + QString(26, ' ') + "}", Esc + "0702000000001000" + QString(40, ' ') + "}", Esc + "12NN}", Esc + "271}"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Sangrias, TextoToValor("10,00")); }},
        {"supply", [&] { return ImpFiscal_SangriaSuprimento(1, "SU", "7,5", retorno_); },
         {Esc + "1903" + QString(26, ' ') + "}", Esc + "0704000000000750" + QString(40, ' ') + "}", Esc + "1001000000000750}",
          Esc + "12NN}", Esc + "271}"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Suprimentos, TextoToValor("7,50")); }},
        {"report, a line wider than 40 columns going on in the next",
         [&] { return ImprimaRelatorioGerencial(1, {"LINHA UM", "#CE:B01 EI0100000,000 EF0100060,000 V40,000     "}, 1, retorno_); },
         {Esc + "13S}", Esc + "080" + QString("LINHA UM").leftJustified(40) + "}",
          Esc + "080#CE:B01 EI0100000,000 EF0100060,000 V40,}", Esc + "080" + QString("000").leftJustified(40) + "}", Esc + "08}"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.GRG, 1); }},
        {"a block of text, line by line", [&] { return ImpFiscal_RelatorioGerencial(1, "UM\nDOIS", retorno_); },
         {Esc + "13S}", Esc + "080" + QString("UM").leftJustified(40) + "}", Esc + "080" + QString("DOIS").leftJustified(40) + "}"},
         [](const EstadoECFSimulado&) {}},
        {"report closed", [&] { return ImpFiscal_FechaRelatorioGerencial(1, retorno_); }, {Esc + "08}"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.Documento, DocumentoECF::Livre); }},
        {"X reading", [&] { return ImpFiscal_LeituraX(1, retorno_); }, {Esc + "13N}", Esc + "271}"}, [](const EstadoECFSimulado&) {}},
        {"Z reduction", [&] { return ImpFiscal_ReducaoZ(1, retorno_); }, {Esc + "14N}", Esc + "271}"},
         [](const EstadoECFSimulado& e) { EXPECT_EQ(e.CRZ, 1); }},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        ASSERT_EQ(p.operacao(), 0) << avisos().join('|').toStdString();
        EXPECT_EQ(comandosNovos(), p.comandos);
        p.confira(estado());
    }
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
    QString coo;
    ASSERT_EQ(ImpFiscal_NumeroCupom(1, coo), 0);
    EXPECT_EQ(coo, QStringLiteral("%1").arg(estado().COO, 4, 10, QChar('0')));
    Valor gt;
    EXPECT_EQ(ImpFiscal_LeGrandeTotal(1, gt), 0);
    EXPECT_EQ(gt, TextoToValor("10,00"));
}

TEST_F(SwedaIFS7000, AnAmountWiderThanItsFieldIsRefused) {
    struct Caso {
        const char* valor;
        int casas, largura;
        const char* esperado;
    };
    const Caso casos[] = {
        {"99999,999", 3, 8, "99999999"}, {"100000,000", 3, 8, nullptr}, {"999999,99", 2, 8, "99999999"},
        {"1000000,00", 2, 8, nullptr},   {"12,50", 2, 12, "000000001250"},
    };
    for (const Caso& c : casos) {
        const std::optional<QString> campo = ECF_Sweda_V150::Digitos(TextoToValor4Dec(c.valor), c.casas, c.largura);
        if (c.esperado) EXPECT_EQ(campo, QString(c.esperado)) << c.valor;
        else EXPECT_FALSE(campo) << c.valor;
    }
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    comandosNovos();
    operador_.responda(mrOk);
    EXPECT_EQ(item("1", "T01", "1", "100000,00"), 12);
    EXPECT_TRUE(comandosNovos().isEmpty());
}

TEST_F(SwedaIFS7000, ATableReadInPartIsNoTable) {
    ConfiguracaoFalhasECF corte;
    corte.ruido = "CORTE";
    falhas(corte);
    EXPECT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 12);
    EXPECT_TRUE(frmMain().AliquotasECF.isEmpty());
    ConfiguracaoFalhasECF recusa;
    recusa.falharNoComando = 2;
    falhas(recusa);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_LeFormasPagamento(1, retorno_), 12);
    EXPECT_TRUE(frmMain().FormasPagamentoECF_Nomes.isEmpty());
    falhas({});
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_ProgramaDepartamentos(1, "BEBIDAS", retorno_), 12);
}

TEST_F(SwedaIFS7000, AFailedCloseIsNotAnsweredAsClosed) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "T01", "1", "10,00"), 0);
    ConfiguracaoFalhasECF recusa;
    recusa.falharNoComando = 2;   // the state read, then the payment
    falhas(recusa);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_FechaCupomConferido("", ""), 12);
    falhas({});
    EXPECT_EQ(estado().Documento, DocumentoECF::Cupom);
    EXPECT_EQ(ImpFiscal_FechaCupomConferido("", ""), 1);
    EXPECT_EQ(estado().TotalUltimoCupom, TextoToValor("10,00"));
}

// A form the printer lacks, paid in cash on the operator's yes: the caller is told, so the stored
// payment follows the printer; a form it has is no substitution.
TEST_F(SwedaIFS7000, ACashSubstitutionIsToldToTheCaller) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "T01", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0,00", retorno_), 0);
    operador_.responda(mrYes);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Vale", "4,00", retorno_), 0);
    EXPECT_EQ(retorno_, "DINHEIRO");
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "DINHEIRO", "6,00", retorno_), 0);
    EXPECT_EQ(retorno_, "");
}

// The closing message comes as lines: each line break ends a printed line, a longer line goes on
// in the next, and no line break reaches the command.
TEST_F(SwedaIFS7000, TheClosingMessageIsCutAtItsLineBreaks) {
    const QString tributos = QStringLiteral("TRIBUTOS R$ 1,00 FED 2,00 EST 3,00 MUN 0,00 IBPT");
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", retorno_), 0);
    ASSERT_EQ(item("1", "T01", "1", "5,00"), 0);
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0", retorno_), 0);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "5,00", retorno_), 0);
    comandosNovos();
    ASSERT_EQ(ImpFiscal_TerminaFechamentoCupom(1, "md-5: d86934dd5a7eb5242ed5107ff1e713e8          \r\n" + tributos + "\r\n", retorno_), 0);
    EXPECT_EQ(comandosNovos().last(), Esc + "12NN0" + QString("MD-5: D86934DD5A7EB5242ED5107FF1E713E8").leftJustified(40) + "0" +
                                          tributos.left(40) + "0" + tributos.mid(40).leftJustified(40) + "}");
    EXPECT_TRUE(impresso().contains(tributos.mid(40)));
}

}  // namespace
