// The Sweda V1.0 (model 2) and V0.3 (model 5) drivers through the layer, over the simulated printer
// speaking the older generations of the Sweda command language behind the swecf stand-in: the
// command texts, the reply file STATUS.RET, the communication log, the fault switches, the messages,
// and the mends (a payment not registered, a problem told only in the reply, long report lines).
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "printers/ecf_sweda_v100.h"
#include "printers/swecf.h"

#include <QDir>
#include <QFile>

#include <map>

namespace {

const QString EscSwecf = QStringLiteral("<ESC>.");

class SwedaAntiga : public EcfTeste {
protected:
    explicit SwedaAntiga(uint16_t modelo) : EcfTeste(modelo) {
        instaleBibliotecaSwecf(nullptr);
        instaleDriverECF(modelo, &driver());
        driver().BlocoPagamentos.clear();
        driver().UltimaFormaPagamento = 0;
        EXPECT_EQ(ImpFiscal_LeFormasPagamento(1, retorno_), 0);
        jornalNovo();
    }
    ~SwedaAntiga() override {
        instaleDriverECF(modelo(), nullptr);
        instaleBibliotecaSwecf(nullptr);
        frmMain().ECF_SwedaIFS9000I = false;
        QFile::remove(caminho(frmMain().PastaPrograma, "LOGECF.ON"));
    }
    DriverSwedaSwecf& driver() {
        if (modelo() == 5) return DriverSwedaV03();
        return DriverSwedaV100();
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
    QString status() const { return arquivoRetorno("STATUS.RET"); }
    QString coo() const { return QStringLiteral("%1").arg(estado().COO, 4, 10, QChar('0')); }
    uint16_t item(const QString& codigo, const QString& qtd, const QString& preco, const QString& unidade = "UN") {
        return ImpFiscal_VendeItem(1, codigo, "PRODUTO " + codigo, "T01", qtd, preco, unidade, "0,00", "0,00", 0, retorno_);
    }

    struct Passo {
        const char* nome;
        std::function<uint16_t()> operacao;
        QStringList comandos;
        std::function<void(const EstadoECFSimulado&)> confira;
    };
    void rode(const std::vector<Passo>& passos) {
        for (const Passo& p : passos) {
            SCOPED_TRACE(p.nome);
            ASSERT_EQ(p.operacao(), 0) << avisos().join('|').toStdString() << " " << retorno_.toStdString();
            EXPECT_EQ(comandosNovos(), p.comandos);
            p.confira(estado());
        }
        EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
    }
};

class SwedaV100 : public SwedaAntiga {
protected:
    SwedaV100() : SwedaAntiga(2) {}
};

class SwedaV03 : public SwedaAntiga {
protected:
    SwedaV03() : SwedaAntiga(5) {}
};

QStringList leiturasTotalizadoresSwecf(bool v03) {
    QStringList r;
    for (const char* p : v03 ? QList<const char*>{"297", "298", "299"} : QList<const char*>{"297", "298", "299", "29A", "29B", "29C", "29D"})
        r << EscSwecf + p + "}";
    return r;
}

const QString DescricaoSwecf123 = QString("PRODUTO 123").leftJustified(23);

TEST_F(SwedaV100, EachOperationReachesThePrinterAsItsCommandText) {
    const EstadoMain& e = frmMain();
    EXPECT_EQ(e.FormasPagamentoECF_Nomes, (QStringList{"Dinheiro", "Cartao", "Cheque"}));
    const QString linha50 = QString("RELATORIO DE VENDAS DO DIA COM UMA LINHA BEM LONGA");
    ASSERT_EQ(linha50.size(), 50);
    int cooCupom = 0;
    // After a withdrawal, supply, X, Z or memory reading the non-fiscal document's record reads the
    // printer's COO, then the kind's counter where the model has one.
    rode({
        {"open", [&] { return ImpFiscal_AbreCupom(1, "", "", "", retorno_); }, {EscSwecf + "17}"},
         [](const EstadoECFSimulado& s) { EXPECT_EQ(s.Documento, DocumentoECF::Cupom); }},
        {"a plain item: whole quantity, price with two decimals", [&] { return item("123", "2", "3,50"); },
         {EscSwecf + "01" + "0000000000123" + "0002000" + "0" + "00000350" + "0000" + "00000700" + "^" + DescricaoSwecf123 + "T01}"},
         [](const EstadoECFSimulado& s) { EXPECT_EQ(s.Itens.last().total, TextoToValor("7,00")); }},
        {"a department item in litres, three decimals",
         [&] { return ImpFiscal_VendeItemDepartamento(1, "7", "OLEO", "T02", "1,500", true, "10,000", "LITROS", "", false, "", "15,00", 0, retorno_); },
         {EscSwecf + "01" + "0000000000007" + "0001500" + "0" + "00010000" + "0000" + "00001500" + "]" + QString("OLEO").leftJustified(23) + "T02}"},
         [](const EstadoECFSimulado& s) { EXPECT_EQ(s.Itens.last().total, TextoToValor("15,00")); }},
        {"discount on the subtotal", [&] { return ImpFiscal_IniciaFechamentoCupom(1, "-1,50", retorno_); },
         {EscSwecf + "03" + QString(10, ' ') + "000000000150S}"}, [](const EstadoECFSimulado&) {}},
        {"card, only collected", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "7,50", retorno_); }, {}, [](const EstadoECFSimulado&) {}},
        {"cash, only collected", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "13,00", retorno_); }, {},
         [](const EstadoECFSimulado&) {}},
        {"payments sent in one command, then the message",
         [&] { return ImpFiscal_TerminaFechamentoCupom(1, "obrigado", retorno_); },
         {EscSwecf + "1002000000000750" + "01000000001300}", EscSwecf + "12SN0OBRIGADO}"},
         [&](const EstadoECFSimulado& s) {
             EXPECT_EQ(s.Documento, DocumentoECF::Livre);
             EXPECT_EQ(s.TotalUltimoCupom, TextoToValor("20,50"));
             cooCupom = s.COO;
         }},
        {"voucher on the coupon", [&] { return ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "Cartao", cooCupom, retorno_); },
         {EscSwecf + "1900" + "0001}"},
         [](const EstadoECFSimulado& s) { EXPECT_EQ(s.Documento, DocumentoECF::Vinculado); }},
        {"voucher text", [&] { return ImpFiscal_UsaComprovanteNaoFiscalVinculado(1, "VIA", retorno_); }, {EscSwecf + "080VIA}"},
         [](const EstadoECFSimulado&) {}},
        {"an empty voucher line", [&] { return ImpFiscal_UsaComprovanteNaoFiscalVinculado(1, "", retorno_); }, {EscSwecf + "0891}"},
         [](const EstadoECFSimulado&) {}},
        {"voucher closed", [&] { return ImpFiscal_FechaComprovanteNaoFiscalVinculado(1, retorno_); }, {EscSwecf + "12}"},
         [](const EstadoECFSimulado& s) { EXPECT_EQ(s.CDC, 1); }},
        {"withdrawal on the totalizers the printer names", [&] { return ImpFiscal_SangriaSuprimento(1, "SA", "10", retorno_); },
         leiturasTotalizadoresSwecf(false) + QStringList{EscSwecf + "1901" + QString(26, ' ') + "}", EscSwecf + "0702000000001000" + QString(40, ' ') + "}",
                                                    EscSwecf + "12NN}", EscSwecf + "271}"},
         [](const EstadoECFSimulado& s) { EXPECT_EQ(s.Sangrias, TextoToValor("10,00")); }},
        {"supply, paid in cash", [&] { return ImpFiscal_SangriaSuprimento(1, "SU", "7,5", retorno_); },
         leiturasTotalizadoresSwecf(false) + QStringList{EscSwecf + "1903" + QString(26, ' ') + "}", EscSwecf + "0704000000000750" + QString(40, ' ') + "}",
                                                    EscSwecf + "1001000000000750}", EscSwecf + "12NN}", EscSwecf + "271}"},
         [](const EstadoECFSimulado& s) { EXPECT_EQ(s.Suprimentos, TextoToValor("7,50")); }},
        {"report: a line of 50 characters goes on in the next instead of losing its end",
         [&] { return ImprimaRelatorioGerencial(1, {"LINHA UM", linha50}, 1, retorno_); },
         {EscSwecf + "13S}", EscSwecf + "080" + QString("LINHA UM").leftJustified(48) + "}", EscSwecf + "080" + linha50.left(48) + "}",
          EscSwecf + "080" + linha50.mid(48).leftJustified(48) + "}", EscSwecf + "08}"},
         [&](const EstadoECFSimulado& s) {
             EXPECT_EQ(s.GRG, 1);
             EXPECT_TRUE(impresso().contains(linha50.mid(48)));
             EXPECT_EQ(pausas_.last(), 1000);
         }},
        {"X reading", [&] { return ImpFiscal_LeituraX(1, retorno_); }, {EscSwecf + "13N}", EscSwecf + "271}"}, [](const EstadoECFSimulado&) {}},
        {"rate programmed after the highest ICMS one", [&] { return ImpFiscal_ProgramaAliquota(1, "7", false, retorno_); },
         {EscSwecf + "293}", EscSwecf + "294}", EscSwecf + "295}", EscSwecf + "33T030700}"},
         [](const EstadoECFSimulado& s) { EXPECT_EQ(s.Aliquotas.last().taxa, TextoToValor("7,00")); }},
        {"payment forms named in fields of 15", [&] { return ImpFiscal_ProgramaFormaPagamento(1, "Vale|Ticket", retorno_); },
         {EscSwecf + "39" + QString("Vale").leftJustified(15) + QString("Ticket").leftJustified(15) + "}"},
         [](const EstadoECFSimulado& s) { EXPECT_EQ(s.FormasPagamento.last().nome, "Ticket"); }},
        {"Z reduction with today's date", [&] { return ImpFiscal_ReducaoZ(1, retorno_); },
         {EscSwecf + "14N" + relogio_.agora().toString("ddMMyy") + "}", EscSwecf + "271}"}, [](const EstadoECFSimulado& s) { EXPECT_EQ(s.CRZ, 1); }},
    });
    QString texto;
    ASSERT_EQ(ImpFiscal_NumeroCupom(1, texto), 0);
    EXPECT_EQ(texto, coo());
    Valor gt;
    EXPECT_EQ(ImpFiscal_LeGrandeTotal(1, gt), 0);
    EXPECT_EQ(gt, TextoToValor("22,00")) << "the gross sales";
    ASSERT_EQ(ImpFiscal_LeAliquotas(1, texto), 0);
    EXPECT_EQ(texto, "[T01-1800][T02-1200][S03-0500][T04-0700]");
    QString indice;
    ImpFiscal_IndiceAliquota(1, "5", true, indice);
    EXPECT_EQ(indice, "S03");
    ImpFiscal_IndiceAliquota(1, "5", false, indice);
    EXPECT_EQ(indice, "");
    ASSERT_EQ(ImpFiscal_NumeroSerie(1, texto), 0);
    EXPECT_EQ(texto, estado().NumeroSerie.right(9));
    ASSERT_EQ(ImpFiscal_DataHoraReducao(1, texto), 0);
    EXPECT_EQ(texto, relogio_.agora().toString("dd/MM/yyyy"));
}

TEST_F(SwedaV03, EachOperationReachesThePrinterAsItsCommandText) {
    const QString linha50 = QString("RELATORIO DE VENDAS DO DIA COM UMA LINHA BEM LONGA");
    // After a withdrawal, supply, X, Z or memory reading the non-fiscal document's record reads the
    // printer's COO, then the kind's counter where the model has one.
    rode({
        {"open, consumer data not sent", [&] { return ImpFiscal_AbreCupom(1, "12345678909", "", "", retorno_); }, {EscSwecf + "17}"},
         [](const EstadoECFSimulado& s) { EXPECT_EQ(s.Documento, DocumentoECF::Cupom); }},
        {"a plain item by the kilo", [&] { return item("123", "3", "2,00", "KG"); },
         {EscSwecf + "01" + "0000000000123" + "0003000" + "0" + "00000200" + "0000" + "00000600" + "!" + DescricaoSwecf123 + "T01}"},
         [](const EstadoECFSimulado&) {}},
        {"an item from its values, the marker always ]",
         [&] { return ImpFiscal_VendeItemValores(1, "55", "GASOLINA", "T01", TextoToValor4Dec("2,000"), TextoToValor4Dec("5,499"), TextoToValor("11,00"), {}, {}, "LITROS", 0, retorno_); },
         {EscSwecf + "01" + "0000000000055" + "0002000" + "0" + "00005499" + "0000" + "00001100" + "]" + QString("GASOLINA").leftJustified(23) + "T01}"},
         [](const EstadoECFSimulado& s) { EXPECT_EQ(s.Itens.size(), 2); }},
        {"surcharge on the subtotal, the V0.3 layout", [&] { return ImpFiscal_IniciaFechamentoCupom(1, "1,00", retorno_); },
         {EscSwecf + "11540000" + "00000000100" + "   S}"}, [](const EstadoECFSimulado&) {}},
        {"cash: the form found in the printer's own list", [&] { return ImpFiscal_EfetuaFormaPagamento(1, "dinheiro", "18,00", retorno_); },
         {EscSwecf + "295}", EscSwecf + "296}"}, [](const EstadoECFSimulado&) {}},
        {"eight message lines, the empty ones a lone 0", [&] { return ImpFiscal_TerminaFechamentoCupom(1, "volte sempre", retorno_); },
         {EscSwecf + "1001000000001800}", EscSwecf + "120VOLTE SEMPRE0000000}"},
         [](const EstadoECFSimulado& s) {
             EXPECT_EQ(s.Documento, DocumentoECF::Livre);
             EXPECT_EQ(s.TotalUltimoCupom, TextoToValor("18,00"));
         }},
        {"withdrawal on the fixed totalizer 14", [&] { return ImpFiscal_SangriaSuprimento(1, "SA", "10", retorno_); },
         {EscSwecf + "19}", EscSwecf + "0714000000001000}", EscSwecf + "12}", EscSwecf + "271}"}, [](const EstadoECFSimulado& s) { EXPECT_EQ(s.Sangrias, TextoToValor("10,00")); }},
        {"supply on the fixed totalizer 16", [&] { return ImpFiscal_SangriaSuprimento(1, "SU", "5", retorno_); },
         {EscSwecf + "19}", EscSwecf + "0716000000000500}", EscSwecf + "12}", EscSwecf + "271}"}, [](const EstadoECFSimulado& s) { EXPECT_EQ(s.Suprimentos, TextoToValor("5,00")); }},
        {"report: opened by ESC .19, long line going on", [&] { return ImprimaRelatorioGerencial(1, {linha50}, 1, retorno_); },
         {EscSwecf + "19}", EscSwecf + "080D" + linha50.left(48) + "}", EscSwecf + "080D" + linha50.mid(48).leftJustified(48) + "}", EscSwecf + "12}"},
         [](const EstadoECFSimulado& s) {
             EXPECT_EQ(s.GRG, 1);
             EXPECT_EQ(s.Documento, DocumentoECF::Livre);
         }},
        {"X reading", [&] { return ImpFiscal_LeituraX(1, retorno_); }, {EscSwecf + "13}", EscSwecf + "271}"}, [](const EstadoECFSimulado&) {}},
        {"an ICMS rate: its digits twice", [&] { return ImpFiscal_ProgramaAliquota(1, "7", false, retorno_); },
         {EscSwecf + "293}", EscSwecf + "294}", EscSwecf + "295}", EscSwecf + "33T03" + "0700 " + "0700" + "0000}"},
         [](const EstadoECFSimulado& s) { EXPECT_EQ(s.Aliquotas.last().taxa, TextoToValor("7,00")); }},
        {"an ISS rate is not programmed", [&] { return ImpFiscal_ProgramaAliquota(1, "3", true, retorno_); }, {}, [](const EstadoECFSimulado&) {}},
        {"fiscal memory by dates, the year in four digits",
         [&] { return ImpFiscal_LeituraMemoriaFiscalData(1, "01/01/2024", "31/01/2024", 'c', retorno_); }, {EscSwecf + "160101202431012024}", EscSwecf + "271}"},
         [](const EstadoECFSimulado&) {}},
        {"Z reduction", [&] { return ImpFiscal_ReducaoZ(1, retorno_); }, {EscSwecf + "14" + relogio_.agora().toString("ddMMyy") + "}", EscSwecf + "271}"},
         [](const EstadoECFSimulado& s) { EXPECT_EQ(s.CRZ, 1); }},
    });
    QString texto;
    ASSERT_EQ(ImpFiscal_LeAliquotas(1, texto), 0);
    EXPECT_EQ(texto, "[T01-1800][T02-1200][S03-0500][T04-0700]");
    ASSERT_EQ(ImpFiscal_LeFormasPagamento(1, texto), 0);
    EXPECT_EQ(texto, "[01-Dinheiro][02-Cartao][03-Cheque]");
    ASSERT_EQ(ImpFiscal_NumeroCupom(1, texto), 0);
    EXPECT_EQ(texto, coo());
    ASSERT_EQ(ImpFiscal_NumeroSerie(1, texto), 0);
    EXPECT_EQ(texto, estado().NumeroSerie.right(11));
    bool aberto = true;
    ASSERT_EQ(ImpFiscal_CupomFiscalAberto(1, aberto), 0);
    EXPECT_FALSE(aberto);
}

// The reply file holds what the transport made of the last reply: nothing for a bare acceptance,
// the data reply without its "}", the refusal's text.
TEST(SwedaRespostas, TheReplyIsClassifiedIntoTheStateTextAndAFailure) {
    struct Caso {
        const char* resposta;
        const char16_t* estado;
        bool recusa;
    };
    const Caso casos[] = {
        {".+00000", u"", false},
        {".+2730000000BE0911101}", u".+2730000000BE0911101", false},
        {".-0001COMANDO NAO EXECUTADO}", u"COMANDO NAO EXECUTADO", true},
        {".-P335.+00000", u" POUCO PAPEL/FIM DE PAPEL", false},
        {".-P344", u"", false},
        {".-P000", u" HÁ DOCUMENTO PARA AUTENTICAR CUPOM FISCAL ABERTO IMPRESSORA TEM PAPEL", false},
        {".-P111", u" IMPRESSORA OFF-LINE IMPRESSORA OFF-LINE IMPRESSORA OFF-LINE", false},
        {".-P222", u" TIME-OUT DE TRANSMISSÃO TIME-OUT DE TRANSMISSÃO TIME-OUT DE TRANSMISSÃO", false},
        {".-P555", u" SEM DOCUMENTO PARA AUTENTICAR SEM FOLHA SOLTA PRESENTE POUCO PAPEL/FIM DE PAPEL", false},
        {".-P666", u" TIME-OUT DE RECEPÇÃO DO IMPRESSOR DO ECF TIME-OUT DE RECEPÇÃO DO IMPRESSOR DO ECF TIME-OUT DE RECEPÇÃO DO IMPRESSOR DO ECF", false},
        {"", u"", false},
    };
    for (const Caso& c : casos) {
        const auto r = DriverSwedaSwecf::ClassifiqueResposta(QString::fromLatin1(c.resposta));
        EXPECT_EQ(r.estado, QString::fromUtf16(c.estado)) << c.resposta;
        EXPECT_EQ(r.recusa, c.recusa) << c.resposta;
    }
    const struct {
        const char* taxa;
        const char* texto;
    } taxas[] = {{"7", "0700"}, {"18,5", "1850"}, {"12,00", "1200"}, {"123456", ""}};
    for (const auto& t : taxas) EXPECT_EQ(DriverSwedaSwecf::FormataAliquota(t.taxa), t.texto) << t.taxa;
}

TEST_F(SwedaV100, TheReplyFileKeepsTheStateTextOfTheLastCommand) {
    QString r;
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
    EXPECT_FALSE(existeRetorno("STATUS.RET")) << "the opening takes the reply";
    ASSERT_EQ(item("1", "1", "5,00"), 0);
    ASSERT_EQ(ImpFiscal_CancelaItemAnterior(1, r), 0);
    EXPECT_TRUE(existeRetorno("STATUS.RET")) << "an acceptance of seven characters leaves the file, empty";
    EXPECT_EQ(status(), "");
    ASSERT_EQ(ImpFiscal_LeVariavel(1, "QUALQUER", r), 0);
    EXPECT_TRUE(r.startsWith(".+28")) << r.toStdString();
    EXPECT_EQ(status(), r) << "a data reply is kept whole, without its }";
    EXPECT_EQ(r.mid(9, 1), "P");
    ASSERT_EQ(ImpFiscal_SubTotal(1, r), 0);
    EXPECT_EQ(r, "0,00");
    EXPECT_FALSE(existeRetorno("STATUS.RET")) << "a reply taken is deleted";
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 11);
    EXPECT_EQ(status(), "OPERACAO NAO ENCERRADA");
    EXPECT_EQ(avisos(), QStringList{"(ERRO-Sweda) \"OPERACAO NAO ENCERRADA\""});
}

TEST_F(SwedaV100, WithLogecfOnEveryCommandLeavesTwoLogLinesAlsoWhenTheLibraryFails) {
    QFile marca(caminho(frmMain().PastaPrograma, "LOGECF.ON"));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    QString r;
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
    ConfiguracaoFalhasECF f;
    f.semResposta = true;
    falhas(f);
    EXPECT_EQ(ImpFiscal_CancelaCupom(1, false, r), 11);
    const QString quando = relogio_.agora().toString("dd/MM/yyyy hh:mm:ss");
    const QStringList linhas = LinhasArquivo(caminho(frmMain().PastaPrograma, "LOG COMUNICACAO ECF " + relogio_.agora().toString("MM-yyyy") + ".LOG"));
    EXPECT_EQ(linhas, (QStringList{quando + "> W: \"" + QChar(27) + ".17}\"", quando + "> R: \".+00000\"",
                                   quando + "> W: \"" + QChar(27) + ".05}\"", quando + "> R: \"\""}));
    falhas({});
    QFile::remove(marca.fileName());
    ASSERT_EQ(ImpFiscal_CancelaCupom(1, false, r), 0);
    EXPECT_EQ(LinhasArquivo(caminho(frmMain().PastaPrograma, "LOG COMUNICACAO ECF " + relogio_.agora().toString("MM-yyyy") + ".LOG")).size(), 4);
}

// Each switch of the simulated printer, as each driver meets it.
TEST_F(SwedaV100, EachFaultSwitchIsAFailureOfTheOperation) {
    struct Caso {
        const char* nome;
        std::function<void(ConfiguracaoFalhasECF&)> liga;
        uint16_t esperado;
        QStringList avisos;
    };
    const QString refusal = "(ERRO-Sweda) \"COMANDO NAO EXECUTADO\"";
    const Caso casos[] = {
        {"every command refused", [](ConfiguracaoFalhasECF& f) { f.erro = true; }, 11, {refusal}},
        {"no answer", [](ConfiguracaoFalhasECF& f) { f.semResposta = true; }, 11, {}},
        {"a NAK", [](ConfiguracaoFalhasECF& f) { f.nak = 1; }, 11, {refusal}},
        {"the first command refused", [](ConfiguracaoFalhasECF& f) { f.falharNoComando = 1; }, 11, {refusal}},
        {"the first command unanswered", [](ConfiguracaoFalhasECF& f) { f.semRespostaNoComando = 1; }, 11, {}},
        {"the library throws", [](ConfiguracaoFalhasECF& f) { f.excecao = true; }, 11, {}},
        {"out of paper", [](ConfiguracaoFalhasECF& f) { f.fimPapel = true; }, 11, {"(ERRO-Sweda) \"FIM DE PAPEL\""}},
        {"a slow printer still answers", [](ConfiguracaoFalhasECF& f) { f.atrasoMs = 20; }, 0, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ConfiguracaoFalhasECF f;
        c.liga(f);
        falhas(f);
        for (qsizetype i = 0; i < c.avisos.size(); ++i) operador_.responda(mrOk);
        const qsizetype antes = operador_.pedidos().size();
        QString r;
        EXPECT_EQ(ImpFiscal_LeituraX(1, r), c.esperado);
        QStringList vistos;
        for (qsizetype i = antes; i < operador_.pedidos().size(); ++i) vistos << operador_.pedidos()[i].texto;
        EXPECT_EQ(vistos, c.avisos);
        falhas({});
    }
    // Paper near its end: told in the reply before the acceptance; the close stops there and is no close.
    ConfiguracaoFalhasECF pouco;
    pouco.poucoPapel = true;
    falhas(pouco);
    QString r;
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
    EXPECT_EQ(r, " POUCO PAPEL/FIM DE PAPEL");
    ASSERT_EQ(item("1", "1", "5,00"), 0);
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0", r), 0);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "5,00", r), 0);
    EXPECT_EQ(ImpFiscal_TerminaFechamentoCupom(1, "", r), 12);
    EXPECT_EQ(r, " POUCO PAPEL/FIM DE PAPEL");
    EXPECT_EQ(estado().Documento, DocumentoECF::Pagamento);
    // A table reply cut to its half is no table.
    ConfiguracaoFalhasECF corte;
    corte.ruido = "CORTE";
    falhas(corte);
    EXPECT_EQ(ImpFiscal_LeAliquotas(1, r), 12);
    EXPECT_EQ(r, "");
    EXPECT_EQ(ImpFiscal_LeTotalizadoresNaoFiscais(1, r), 12);
    EXPECT_EQ(r, "");
}

TEST_F(SwedaV03, EachFaultSwitchIsAFailureWithoutAMessage) {
    const std::function<void(ConfiguracaoFalhasECF&)> liga[] = {
        [](ConfiguracaoFalhasECF& f) { f.erro = true; },           [](ConfiguracaoFalhasECF& f) { f.semResposta = true; },
        [](ConfiguracaoFalhasECF& f) { f.nak = 1; },               [](ConfiguracaoFalhasECF& f) { f.falharNoComando = 1; },
        [](ConfiguracaoFalhasECF& f) { f.semRespostaNoComando = 1; }, [](ConfiguracaoFalhasECF& f) { f.excecao = true; },
        [](ConfiguracaoFalhasECF& f) { f.fimPapel = true; },
    };
    for (const auto& l : liga) {
        ConfiguracaoFalhasECF f;
        l(f);
        falhas(f);
        QString r;
        EXPECT_EQ(ImpFiscal_LeituraX(1, r), 11);
        falhas({});
    }
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
    // The subtotal is asked again, 100 ms apart, within one deadline.
    ConfiguracaoFalhasECF duas;
    duas.falharNoComando = 1;
    falhas(duas);
    QString r;
    ASSERT_EQ(ImpFiscal_SubTotal(1, r), 0);
    EXPECT_EQ(r, "0,00");
    EXPECT_EQ(pausas_, QList<int>{100});
    ConfiguracaoFalhasECF sempre;
    sempre.erro = true;
    falhas(sempre);
    pausas_.clear();
    EXPECT_EQ(ImpFiscal_SubTotal(1, r), 11);
    EXPECT_EQ(pausas_.size(), 10);
}

// A payment the printer cannot take is no payment: the close does not go on without it.
TEST_F(SwedaV100, APaymentNeitherInItsFormNorInCashIsAFailure) {
    EstadoMain& e = frmMain();
    e.FormasPagamentoECF_Numeros = QStringList{"2"};
    e.FormasPagamentoECF_Nomes = QStringList{"Cartao"};
    QString r;
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0", r), 0);
    operador_.responda(mrYes).responda(mrOk);
    EXPECT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Vale", "5,00", r), 12);
    EXPECT_EQ(driver().BlocoPagamentos, "");
    EXPECT_EQ(avisos(), (QStringList{"(SWEDA) Forma de pagamento \"Vale\" não cadastrada no ECF!\rDeseja finalizar o cupom fiscal utilizando "
                                     "\"DINHEIRO\" como forma de pagamento?",
                                     "(SWEDA) Forma de pagamento \"DINHEIRO\" não cadastrada no ECF!"}));
    operador_.responda(mrNo);
    EXPECT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Vale", "5,00", r), 12);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "cartao", "5,00", r), 0);
    EXPECT_EQ(driver().BlocoPagamentos, "02000000000500");
}

TEST_F(SwedaV100, ACashSubstitutionIsToldToTheCaller) {
    QString r;
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0", r), 0);
    operador_.responda(mrYes);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Vale", "4,00", r), 0);
    EXPECT_EQ(r, "DINHEIRO");
    EXPECT_EQ(driver().BlocoPagamentos, "01000000000400");
}

TEST_F(SwedaV03, APaymentFormThePrinterLacksIsAFailure) {
    QString r;
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0", r), 0);
    EXPECT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Vale", "5,00", r), 12);
    EXPECT_EQ(r, "ERRO-FORMA DE PAGAMENTO NAO CADASTRADA");
    EXPECT_EQ(driver().BlocoPagamentos, "");
}

// A library of scripted replies, for the printers whose replies the simulated one never gives.
class SwecfRoteirizada final : public BibliotecaSwecf {
public:
    std::map<QString, QByteArray> respostas;   // by command without ESC; the rest accepted
    QStringList recebidos;
    int ECFOpen(int, int, int, int) override { return 0; }
    int ECFWrite(const QByteArray& comando) override {
        recebidos << QString::fromLatin1(comando.mid(1));
        const auto i = respostas.find(recebidos.last());
        ultima_ = i == respostas.end() ? QByteArray(".+00000") : i->second;
        return 0;
    }
    int ECFRead(QByteArray& buffer, int tamanho) override {
        buffer = ultima_.leftJustified(tamanho, '\0', true);
        return 0;
    }
    int ECFClose() override { return fechar; }
    int fechar = 0;

private:
    QByteArray ultima_;
};

// What the printer's rules find, told only in the reply, is a failure: nothing was recorded.
TEST_F(SwedaV100, AProblemToldOnlyInTheReplyIsAFailure) {
    SwecfRoteirizada b;
    // Totalizers without the withdrawal's legends.
    b.respostas[".297}"] = ".+297" + QByteArray(32, '0') + QByteArray("RECEBIMENTO").leftJustified(90, ' ') + "}";
    for (const char* p : {".298}", ".299}", ".29A}", ".29B}", ".29C}"}) b.respostas[p] = QByteArray(".+") + QByteArray(p + 1, 3) + "00" + QByteArray(120, ' ') + "}";
    b.respostas[".29D}"] = ".+29D00" + QByteArray(60, ' ') + "}";
    instaleBibliotecaSwecf(&b);
    struct Caso {
        const char* tipo;
        const char* valor;
        const char16_t* resposta;
    };
    const Caso casos[] = {
        {"SA", "0", u"ERRO-VALOR INVÁLIDO"},
        {"SA", "12345678901,00", u"ERRO-VALOR INVALIDO!"},
        {"SA", "10,00", u"ERRO-LEGENDA SANGRIA NAO REGISTRADA NO ECF!"},
        {"SU", "10,00", u"ERRO-LEGENDA SUPRIMENTO NAO REGISTRADA NO ECF!"},
    };
    for (const Caso& c : casos) {
        QString r;
        EXPECT_EQ(ImpFiscal_SangriaSuprimento(1, c.tipo, c.valor, r), 12) << c.tipo << c.valor;
        EXPECT_EQ(r, QString::fromUtf16(c.resposta));
    }
    frmMain().FormasPagamentoECF_Nomes = QStringList{"Cartao"};
    frmMain().FormasPagamentoECF_Numeros = QStringList{"1"};
    QString r;
    EXPECT_EQ(ImpFiscal_SangriaSuprimento(1, "SU", "1,00", r), 12);
    EXPECT_EQ(r, "ERRO-MODALIDADE DE PAGAMENTO DINHEIRO NAO ENCONTRADA!");
    // A state told before the report opened: nothing printed, no success.
    b.respostas[".13S}"] = ".-P335.+00000";
    EXPECT_EQ(ImprimaRelatorioGerencial(1, {"UM"}, 1, r), 12);
    EXPECT_FALSE(b.recebidos.contains(".080" + QString("UM").leftJustified(48) + "}"));
    // A close that stopped half way is not closed.
    b.respostas[".11510000" + QByteArray("00000000100") + "S}"] = ".-P335.+00000";
    EXPECT_EQ(ImpFiscal_FechaCupom(1, "1,00", "10,00", "", r), 12);
    EXPECT_FALSE(b.recebidos.last().startsWith(".12"));
    // A port that does not close.
    b.fechar = 1;
    EXPECT_EQ(ImpFiscal_LeituraX(1, r), 15);
    instaleBibliotecaSwecf(nullptr);
}

// Every message of the driver's tables, each where it is reached.
TEST_F(SwedaV100, EveryMessageIsReachable) {
    const struct {
        uint16_t codigo;
        const char16_t* texto;
    } erros[] = {
        {10, u"Erro ao abrir porta de comunicação! Verifique suas configurações no Sistema Operacional."},
        {11, u"Erro de comunicação física com a Impressora Fiscal! Verifique se a mesma está ligada e \"On-line\"."},
        {12, u"Erro: Parâmetro Inválido!"},
        {13, u"Erro: Versão Antiga do FirmWare"},
        {15, u"Erro ao Fechar Porta de Comunicação!"},
    };
    for (const auto& e : erros) {
        operador_.responda(mrOk);
        ImpFiscal_MostraErro(e.codigo);
        EXPECT_EQ(avisos().last(), QString::fromUtf16(e.texto));
    }
    const qsizetype depoisDaTabela = avisos().size();
    ImpFiscal_MostraErro(14);
    EXPECT_EQ(avisos().size(), depoisDaTabela) << "other codes show nothing";

    QString r;
    operador_.responda(mrNo);
    ASSERT_EQ(ImpFiscal_ProgramaHorarioVerao(1, r), 0);
    EXPECT_EQ(avisos().last(), QString::fromUtf16(u"Deseja realmente entrar no horário de verão?"));
    operador_.responda(mrYes);
    ASSERT_EQ(ImpFiscal_ProgramaHorarioVerao(1, r), 0);
    EXPECT_TRUE(estado().HorarioVerao);
    operador_.responda(mrYes);
    ASSERT_EQ(ImpFiscal_ProgramaHorarioVerao(1, r), 0);
    EXPECT_EQ(avisos().last(), QString::fromUtf16(u"Deseja realmente sair do horário de verão?"));
    EXPECT_FALSE(estado().HorarioVerao);

    ConfiguracaoFalhasECF f;
    f.semResposta = true;
    falhas(f);
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_AbreCupomMostraErro(""), 0);
    EXPECT_EQ(avisos().last(), "(ECF) Erro ao abrir cupom fiscal! ");
    operador_.responda(mrOk);
    EXPECT_EQ(ImpFiscal_FechaCupomConferido("", ""), 0);
    EXPECT_EQ(avisos().last(), "(ECF) Erro ao fechar cupom fiscal!");
    falhas({});

    operador_.responda(mrOk);
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
    EXPECT_EQ(item("1", "1", "1000000,00"), 12);
    EXPECT_EQ(avisos().last(), QString::fromUtf16(u"(SWEDA) Valor do item não cabe no campo do ECF!"));
    EXPECT_EQ(item("1", "12345", "1,00"), 3);
    EXPECT_EQ(item("1", "1,5", "1,00"), 4);
    EXPECT_EQ(item("ABC", "1", "1,00"), 1);
    EXPECT_EQ(ImpFiscal_CancelaItemGenerico(1, 1000, r), 1);
    ASSERT_EQ(item("1", "1", "10,00"), 0);
    EXPECT_EQ(ImpFiscal_FechaCupomConferido("", ""), 1);
    EXPECT_EQ(estado().TotalUltimoCupom, TextoToValor("10,00"));
}

// The IFS-9000I: its own closing and voucher commands, and a coupon left open cancelled on the
// operator's yes.
TEST_F(SwedaV100, TheIfs9000iClosesAndOpensItsVoucherWithItsOwnCommands) {
    frmMain().ECF_SwedaIFS9000I = true;
    QString r;
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
    ASSERT_EQ(item("1", "1", "10,00"), 0);
    comandosNovos();
    EsperePergunta(operador_, "", mrYes);
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
    EXPECT_EQ(operador_.pedidos().last().titulo, QString::fromUtf16(u"Cancelamento automático"));
    EXPECT_EQ(comandosNovos(), (QStringList{EscSwecf + "17}", EscSwecf + "05}", EscSwecf + "17}", EscSwecf + "28}"}));
    EXPECT_EQ(estado().Documento, DocumentoECF::Cupom);
    ASSERT_EQ(item("1", "1", "10,00"), 0);
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0", r), 0);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "10,00", r), 0);
    comandosNovos();
    ASSERT_EQ(ImpFiscal_TerminaFechamentoCupom(1, "ok", r), 0);
    EXPECT_EQ(comandosNovos(), (QStringList{EscSwecf + "1002000000001000}", EscSwecf + "12N0OK}"}));
    const QString cooCupom = coo();
    ASSERT_EQ(ImpFiscal_AbreComprovanteNaoFiscalVinculado(1, "Cartao", estado().COO, r), 0);
    EXPECT_EQ(comandosNovos(), (QStringList{EscSwecf + "1900" + cooCupom + "02" + QString(20, ' ') + "01}"}));
    EXPECT_EQ(estado().Documento, DocumentoECF::Vinculado);
}

}  // namespace

namespace {

// The closing message comes as lines: each line break ends a printed line, a longer line goes on
// in the next, and no line break reaches the command.
const QString MensagemSwecf = QStringLiteral("md-5: d86934dd5a7eb5242ed5107ff1e713e8          \r\n"
                                        "TRIBUTOS R$ 1,00 FED 2,00 EST 3,00 MUN 0,00 IBPT\r\n");
const QString TributosSwecf = QStringLiteral("TRIBUTOS R$ 1,00 FED 2,00 EST 3,00 MUN 0,00 IBPT");

TEST_F(SwedaV100, TheClosingMessageIsCutAtItsLineBreaks) {
    QString r;
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
    ASSERT_EQ(item("1", "1", "5,00"), 0);
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0", r), 0);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "5,00", r), 0);
    comandosNovos();
    ASSERT_EQ(ImpFiscal_TerminaFechamentoCupom(1, MensagemSwecf, r), 0);
    EXPECT_EQ(comandosNovos().last(), EscSwecf + "12SN0" + QString("MD-5: D86934DD5A7EB5242ED5107FF1E713E8").leftJustified(40) + "0" + TributosSwecf.left(40) + "0" + TributosSwecf.mid(40) + "}");
    EXPECT_TRUE(impresso().contains(TributosSwecf.mid(40)));
}

TEST_F(SwedaV03, TheClosingMessageIsCutAtItsLineBreaks) {
    QString r;
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
    ASSERT_EQ(item("1", "1", "5,00"), 0);
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0", r), 0);
    ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Dinheiro", "5,00", r), 0);
    comandosNovos();
    ASSERT_EQ(ImpFiscal_TerminaFechamentoCupom(1, MensagemSwecf, r), 0);
    EXPECT_EQ(comandosNovos().last(),
              EscSwecf + "120" + QString("MD-5: D86934DD5A7EB5242ED5107FF1E713E8").leftJustified(40) + "0" + TributosSwecf.left(40) + "0" + TributosSwecf.mid(40) + "00000}");
    EXPECT_TRUE(impresso().contains(TributosSwecf.mid(40)));
}

}  // namespace

namespace {

// A card receipt after a coupon paid by card: the V1.0 printer opens a report first when nothing
// non-fiscal is open and goes on in it; the IFS-9000I opens the voucher on the last payment's form;
// the V0.3 printer's ESC ".19}" becomes the voucher.
class SwedaComprovante : public SwedaAntiga {
protected:
    explicit SwedaComprovante(uint16_t modelo) : SwedaAntiga(modelo) {}
    int cupomNoCartao() {
        QString r;
        EXPECT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
        EXPECT_EQ(item("1", "1", "10,00"), 0);
        EXPECT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0", r), 0);
        EXPECT_EQ(ImpFiscal_EfetuaFormaPagamento(1, "Cartao", "10,00", r), 0);
        EXPECT_EQ(ImpFiscal_TerminaFechamentoCupom(1, "", r), 0);
        comandosNovos();
        return estado().COO;
    }
};

class SwedaV100Comprovante : public SwedaComprovante {
protected:
    SwedaV100Comprovante() : SwedaComprovante(2) {}
};

class SwedaV03Comprovante : public SwedaComprovante {
protected:
    SwedaV03Comprovante() : SwedaComprovante(5) {}
};

TEST_F(SwedaV100Comprovante, TheReceiptGoesOnInAReportOpenedFirst) {
    const int coo = cupomNoCartao();
    QString r;
    ASSERT_EQ(ImprimaComprovanteNaoFiscal(1, coo, "Cartao", {"VIA DO CLIENTE"}, 1, r), 0) << r.toStdString();
    EXPECT_EQ(comandosNovos(), (QStringList{EscSwecf + "28}", EscSwecf + "13S}", EscSwecf + "1900" + QStringLiteral("%1").arg(coo, 4, 10, QChar('0')) + "}",
                                            EscSwecf + "080" + QString("VIA DO CLIENTE").leftJustified(48) + "}", EscSwecf + "12}"}));
    EXPECT_EQ(estado().Documento, DocumentoECF::Livre);
    EXPECT_TRUE(impresso().contains("VIA DO CLIENTE"));
}

TEST_F(SwedaV100Comprovante, TheIfs9000iReceiptIsAVoucherAndItsFailuresAreShown) {
    frmMain().ECF_SwedaIFS9000I = true;
    const int coo = cupomNoCartao();
    const QString campoCoo = QStringLiteral("%1").arg(coo, 4, 10, QChar('0'));
    QString r;
    ASSERT_EQ(ImprimaComprovanteNaoFiscal(1, coo, "Cartao", {"VIA DO CLIENTE"}, 1, r), 0) << r.toStdString();
    EXPECT_EQ(comandosNovos(), (QStringList{EscSwecf + "1900" + campoCoo + "02" + QString(20, ' ') + "01}",
                                            EscSwecf + "080" + QString("VIA DO CLIENTE").leftJustified(40) + "}", EscSwecf + "12}"}));
    EXPECT_EQ(estado().CDC, 1);

    ConfiguracaoFalhasECF f;
    f.semResposta = true;
    falhas(f);
    operador_.responda(mrOk);
    EXPECT_EQ(ImprimaComprovanteNaoFiscal(1, coo, "Cartao", {"VIA"}, 1, r), 11);
    EXPECT_EQ(avisos().last(), "Erro ao abrir comprovante VINCULADO (11) ");
    falhas({});

    SwecfRoteirizada b;
    b.respostas[".12}"] = ".-0001COMANDO NAO EXECUTADO}";
    instaleBibliotecaSwecf(&b);
    operador_.responda(mrOk).responda(mrOk);
    EXPECT_EQ(ImprimaComprovanteNaoFiscal(1, coo, "Cartao", {"VIA"}, 1, r), 11);
    EXPECT_EQ(avisos().mid(avisos().size() - 2),
              (QStringList{"(ERRO-Sweda) \"COMANDO NAO EXECUTADO\"", "Erro ao fechar comprovante VINCULADO (11) "}));
    instaleBibliotecaSwecf(nullptr);
}

TEST_F(SwedaV03Comprovante, TheReceiptOpenedByEsc19BecomesTheVoucher) {
    const int coo = cupomNoCartao();
    QString r;
    ASSERT_EQ(ImprimaComprovanteNaoFiscal(1, coo, "Cartao", {"VIA DO CLIENTE"}, 1, r), 0) << r.toStdString();
    EXPECT_EQ(comandosNovos(), (QStringList{EscSwecf + "19}", EscSwecf + "080D" + QString("VIA DO CLIENTE").leftJustified(48) + "}", EscSwecf + "12}"}));
    EXPECT_EQ(estado().CDC, 1);
    EXPECT_EQ(estado().Documento, DocumentoECF::Livre);
}

}  // namespace

namespace {

// The day of the last reduction from the state's day letter: an earlier day is yesterday, across
// the month's turn; the V0.3 subtotal above 999999,00 reads as nothing.
TEST_F(SwedaV100, TheReductionDayAndTheSubtotalComeFromTheirPositions) {
    relogio_.ajuste(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    SwecfRoteirizada b;
    QByteArray estado = ".+28" + QByteArray(53, '0') + "}";
    estado[20] = 'F';
    b.respostas[".28}"] = estado;
    instaleBibliotecaSwecf(&b);
    QString r;
    ASSERT_EQ(ImpFiscal_DataHoraReducao(1, r), 0);
    EXPECT_EQ(r, "28/02/2026");
    estado[20] = 'S';
    b.respostas[".28}"] = estado;
    ASSERT_EQ(ImpFiscal_DataHoraReducao(1, r), 0);
    EXPECT_EQ(r, "01/03/2026");
    estado[20] = 'X';
    b.respostas[".28}"] = estado;
    ASSERT_EQ(ImpFiscal_DataHoraReducao(1, r), 0);
    EXPECT_EQ(r, "");
    instaleBibliotecaSwecf(nullptr);
}

// The tax-rate page and the legal files read the main form's lists: a reading fills them with the
// printer's codes and rates, and a table read in part leaves none of an older reading.
void ConfiraListasAliquotas(const std::function<void(const ConfiguracaoFalhasECF&)>& falhas) {
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF = {"99"};
    e.AliquotasECF = {"T99,00"};
    QString r;
    ASSERT_EQ(ImpFiscal_LeAliquotas(1, r), 0);
    EXPECT_EQ(e.IndicesAliquotasECF, (QStringList{"T01", "T02", "S03"}));
    EXPECT_EQ(e.AliquotasECF, (QStringList{"T18,00", "T12,00", "S05,00"}));
    ConfiguracaoFalhasECF corte;
    corte.ruido = "CORTE";
    falhas(corte);
    EXPECT_EQ(ImpFiscal_LeAliquotas(1, r), 12);
    EXPECT_TRUE(e.AliquotasECF.isEmpty());
    EXPECT_TRUE(e.IndicesAliquotasECF.isEmpty());
}

TEST_F(SwedaV100, TheRateReadingFillsTheMainFormsLists) {
    ConfiraListasAliquotas([this](const ConfiguracaoFalhasECF& f) { falhas(f); });
}

TEST_F(SwedaV03, TheRateReadingFillsTheMainFormsLists) {
    ConfiraListasAliquotas([this](const ConfiguracaoFalhasECF& f) { falhas(f); });
}

TEST_F(SwedaV03, ASubtotalAboveItsLimitReadsAsNothing) {
    SwecfRoteirizada b;
    QByteArray estado = ".+28" + QByteArray(53, '0') + "}";
    estado.replace(30, 12, "000100000000");
    b.respostas[".28}"] = estado;
    instaleBibliotecaSwecf(&b);
    QString r;
    ASSERT_EQ(ImpFiscal_SubTotal(1, r), 0);
    EXPECT_EQ(r, "0,00");
    estado.replace(30, 12, "000000012345");
    b.respostas[".28}"] = estado;
    ASSERT_EQ(ImpFiscal_SubTotal(1, r), 0);
    EXPECT_EQ(r, "123,45");
    instaleBibliotecaSwecf(nullptr);
}

}  // namespace
