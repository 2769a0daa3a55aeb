// Document receipts: the PDF layout (copy labels, bold, long lines, the dropped last rule, the
// pictures), the printing with its cut and its fall-back to the PDF, and the texts chosen by the
// document's kind and emission.
#include "common/arquivo_texto.h"
#include "common/texto.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/venda_dfe.h"
#include "dfe/formularios/frmdfe_definicaomodeloimpressao.h"
#include "dfe/formularios/reimpressao_dfe.h"
#include "dfe/nfce/danfe_nfce.h"
#include "dfe/nfe/danfe_nfe.h"
#include "dfe/sat/cfe_sat.h"
#include "fila_teste.h"
#include "printers/impnf.h"
#include "support/operador_roteirizado.h"

#include <QDirIterator>
#include <QFileInfo>

namespace {

using P = PassoComprovantePDF;

QStringList textosDe(const QList<P>& passos) {
    QStringList l;
    for (const P& p : passos)
        if (p.tipo == P::Texto) l << p.texto;
    return l;
}

TEST(ComprovantePDF, TwoCopiesNameTheirCopies) {
    const QList<P> passos = DFe_MonteComprovantePDF({"@BOLDDANFE NFC-E", "@IDVIA", "fim"}, 2, 48);
    const QStringList t = textosDe(passos);
    ASSERT_EQ(t.size(), 6);
    EXPECT_EQ(t[0], "|DANFE NFC-E|");
    EXPECT_TRUE(t[1].contains("Via Consumidor"));
    EXPECT_TRUE(t[4].contains("Via do Estabelecimento"));
    EXPECT_EQ(t[1].size(), 48 + 2);
    int paginas = 0, negritos = 0;
    for (const P& p : passos) {
        paginas += p.tipo == P::NovaPagina;
        negritos += p.tipo == P::Texto && p.negrito;
    }
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(negritos, 2);
}

TEST(ComprovantePDF, ALineLongerThanTheWidthKeepsOnlyItsFrame) {
    const QList<P> passos = DFe_MonteComprovantePDF({QString(49, 'X'), "curta", "ultima"}, 1, 48);
    EXPECT_EQ(textosDe(passos), QStringList({"|curta|", "|ultima|"}));
    int laterais = 0;
    for (const P& p : passos) laterais += p.tipo == P::Lateral;
    EXPECT_EQ(laterais, 4);  // the first two lines, none beside the last
}

TEST(ComprovantePDF, ATrailingRuleIsDroppedOnlyAtTheEnd) {
    EXPECT_EQ(textosDe(DFe_MonteComprovantePDF({"a", "------------", "b", "------------"}, 1, 48)),
              QStringList({"|a|", "|------------|", "|b|"}));
}

TEST(ComprovantePDF, WidthAndPagesFollowTheColumns) {
    const QList<P> l57 = DFe_MonteComprovantePDF({"a"}, 1, 57);
    const QList<P> l64 = DFe_MonteComprovantePDF({"a"}, 1, 64);
    EXPECT_EQ(l57.first().largura + 2, 280);  // 57 x 4.92
    EXPECT_EQ(l64.first().largura + 2, 313);  // 64 x 4.90
    QStringList muitas;
    for (int i = 0; i < 100; ++i) muitas << QString::number(i);
    int paginas = 0;
    for (const P& p : DFe_MonteComprovantePDF(muitas, 1, 48)) paginas += p.tipo == P::NovaPagina;
    EXPECT_EQ(paginas, 2);
}

class TextosTeste final : public TextosComprovanteDFe {
public:
    QStringList DANFENFCe(const QString& xml, bool cancelamento, int layout, bool puro) override {
        chamadas << QStringLiteral("NFCe %1 %2 %3 %4").arg(xml).arg(cancelamento).arg(layout).arg(puro);
        return {"DANFE NFC-e", "@QRCODEhttps://nfce/qr?p=1", "@IDVIA"};
    }
    QStringList DANFENFeSimplificado(const QString& xml, bool cancelamento, bool) override {
        chamadas << QStringLiteral("NFe %1 %2").arg(xml).arg(cancelamento);
        return {"DANFE SIMPLIFICADO"};
    }
    QStringList ExtratoSAT(const QString& xml, bool) override {
        chamadas << "SAT " + xml;
        return {"EXTRATO"};
    }
    QStringList ExtratoCancelamentoSAT(const QString& venda, const QString& cancelamento) override {
        chamadas << "SATCANC " + venda + ' ' + cancelamento;
        return {"EXTRATO CANC"};
    }
    bool DANFENFePDF(const QString& chave, const QString&) override {
        chamadas << "PDF " + chave;
        return true;
    }
    QImage CodigoBarras(const QString&) override { return {}; }
    QImage QRCode(const QString&) override {
        QImage i(100, 100, QImage::Format_Mono);
        i.fill(0);
        return i;
    }
    bool VendaAPrazoComCliente(int32_t) override { return aPrazo; }
    QStringList chamadas;
    bool aPrazo = false;
};

class ImpressoraTeste final : public UnidadeImpressoraNF {
public:
    uint16_t ImprimaLinhas(const QStringList& linhas, int) override {
        impressoes << linhas;
        return linhas == QStringList{"@CORTE"} ? 0 : resultado;
    }
    QList<QStringList> impressoes;
    uint16_t resultado = 0;
};

class ComprovanteDFeTest : public FilaDFeTeste {
protected:
    void SetUp() override {
        FilaDFeTeste::SetUp();
        instaleTextosComprovanteDFe(&textos);
        instaleAberturaPDFDFe([this](const QString& a) { abertos << a; });
        for (int m = 0; m <= 8; ++m) instaleUnidadeImpressoraNF(m, &impressora);
        insiraDFe(20, 65, 1, 10, 1000, "14.12.2026 09:00:00");
        rode("update DFE_MAIN set XML_RETORNO = '<autorizado/>', XML_PEDIDO = '<pedido/>', CHAVE_ACESSO = 'K20' "
             "where INDEXFIELD = 20");
    }
    void TearDown() override {
        for (int m = 0; m <= 8; ++m) instaleUnidadeImpressoraNF(m, nullptr);
        instaleTextosComprovanteDFe(nullptr);
        instaleAberturaPDFDFe(nullptr);
        FilaDFeTeste::TearDown();
    }
    bool cortou() const { return impressora.impressoes.contains(QStringList{"@CORTE"}); }
    TextosTeste textos;
    ImpressoraTeste impressora;
    OperadorRoteirizado operador;
    QStringList abertos;
};

TEST_F(ComprovanteDFeTest, PrintedAndCutUnlessACreditSaleFollows) {
    QStringList texto;
    DFe_ImprimaComprovante(ModoComprovanteDFe::Imprimir, 20, 1, texto, 3, false);
    EXPECT_EQ(textos.chamadas, QStringList{"NFCe <autorizado/> 0 3 0"});
    ASSERT_FALSE(impressora.impressoes.isEmpty());
    EXPECT_TRUE(impressora.impressoes[0].contains("@QRCODEhttps://nfce/qr?p=1"));
    EXPECT_TRUE(cortou());

    impressora.impressoes.clear();
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = null where INDEXFIELD = 20");
    insiraCupom(300);
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = 300 where INDEXFIELD = 20");
    textos.aPrazo = true;
    DFe_ImprimaComprovante(ModoComprovanteDFe::Imprimir, 20, 1, texto, 0, false);
    EXPECT_FALSE(cortou());
    textos.aPrazo = false;
    impressora.impressoes.clear();
    DFe_ImprimaComprovante(ModoComprovanteDFe::Imprimir, 20, 1, texto, 0, true);
    EXPECT_FALSE(cortou());
}

TEST_F(ComprovanteDFeTest, APrinterFailureOpensThePDFAndIsLogged) {
    impressora.resultado = 11;
    operador.responda(mrOk);
    QStringList texto;
    DFe_ImprimaComprovante(ModoComprovanteDFe::Imprimir, 20, 2, texto, 0, false);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_TRUE(operador.pedidos()[0].texto.startsWith("Não foi possível executar a impressão. Erro \"11\" ao imprimir o "
                                                       "comprovante. Será aberto a DANFE em pdf.\r"));
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_TRUE(QFileInfo(abertos[0]).fileName().startsWith("NFCe (GERADO EM 14122026 1000)")) << abertos[0].toStdString();
    EXPECT_GT(QFileInfo(abertos[0]).size(), 0);
    QStringList log;
    CarregueArquivoTexto(DFe_PastaLog() + "2026-12 SERVIDOR01 - DFe.log", log);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(": Erro \"11\" ao imprimir o comprovante"));
    EXPECT_FALSE(cortou());
}

// The sale's receipt goes to the receipt printer the till was started with; a till without one
// (no printer switch, or the PDF switch) makes the PDF, and tells of no printing failure.
TEST_F(ComprovanteDFeTest, TheSalesReceiptIsPrintedWhereTheTillPrintsOrBecomesAPDF) {
    instaleUnidadeImpressoraNF(8, nullptr);  // as in the program, no unit serves the PDF brand
    EstadoMain& e = frmMain();
    const int16_t modeloSalvo = e.ModeloImpressoraNF;
    const bool pdfSalvo = e.ImpressaoPDF;
    const struct {
        const char* nome;
        int16_t modelo;
        bool chavePDF;
        uint16_t resultado;   // the printer's answer
        bool naImpressora;    // the DANFE reached the printer
        qsizetype pdfs;       // PDFs opened
        qsizetype mensagens;  // boxes shown
    } casos[] = {
        {"a Bematech printer", 11, false, 0, true, 0, 0},
        {"no printer switch", 0, false, 0, false, 1, 0},
        {"the PDF switch over a printer", 11, true, 0, false, 1, 0},
        {"a printer that fails", 11, false, 1, true, 1, 1},
    };
    DocumentoDaVendaDFe documento;
    documento.id = 20;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        e.ModeloImpressoraNF = caso.modelo;
        e.ImpressaoPDF = caso.chavePDF;
        impressora.resultado = caso.resultado;
        impressora.impressoes.clear();
        abertos.clear();
        const qsizetype antes = operador.pedidos().size();
        if (caso.mensagens > 0) operador.responda(mrOk);
        DFe_ImprimaDocumentoDaVenda(documento);
        EXPECT_EQ(!impressora.impressoes.isEmpty() && impressora.impressoes[0] != QStringList{"@CORTE"}, caso.naImpressora);
        EXPECT_EQ(abertos.size(), caso.pdfs);
        EXPECT_EQ(operador.pedidos().size() - antes, caso.mensagens);
    }
    e.ModeloImpressoraNF = modeloSalvo;
    e.ImpressaoPDF = pdfSalvo;
}

TEST_F(ComprovanteDFeTest, TextByKindEmissionAndMode) {
    const struct { int modelo, tpEmis, modo; const char* chamada; } casos[] = {
        {65, 1, ModoComprovanteDFe::Texto, "NFCe <autorizado/> 0 0 1"},
        {65, 9, ModoComprovanteDFe::Texto, "NFCe <pedido/> 0 0 1"},
        {59, 9, ModoComprovanteDFe::Texto, "SAT <autorizado/>"},
        {55, 1, ModoComprovanteDFe::Texto, "NFe <autorizado/> 0"},
        {55, 1, ModoComprovanteDFe::PDF, "PDF K20"},
    };
    for (const auto& c : casos) {
        textos.chamadas.clear();
        rode(QStringLiteral("update DFE_MAIN set MODELO = %1, TP_EMIS = %2 where INDEXFIELD = 20").arg(c.modelo).arg(c.tpEmis));
        QStringList texto;
        DFe_ImprimaComprovante(c.modo, 20, 1, texto, 0, false);
        EXPECT_EQ(textos.chamadas, QStringList{QString::fromLatin1(c.chamada)}) << c.modelo << ' ' << c.tpEmis;
        if (c.modo == ModoComprovanteDFe::Texto) EXPECT_FALSE(texto.isEmpty());
    }
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_TRUE(impressora.impressoes.isEmpty());
}

TEST_F(ComprovanteDFeTest, WithoutTextOrRowTheOperatorIsTold) {
    instaleTextosComprovanteDFe(nullptr);
    QStringList texto;
    operador.responda(mrOk);
    DFe_ImprimaComprovante(ModoComprovanteDFe::Imprimir, 20, 1, texto, 0, false);
    EXPECT_EQ(operador.pedidos().last().texto, "Não foi possível gerar o comprovante para a impressão.");
    operador.responda(mrOk);
    DFe_ImprimaComprovante(ModoComprovanteDFe::PDF, 999, 1, texto, 0, false);
    EXPECT_EQ(operador.pedidos().last().texto, "Não foi possível retornar os dados do DFe ID 999");
    DFe_ImprimaComprovante(ModoComprovanteDFe::Texto, 999, 1, texto, 0, false);  // silent
    EXPECT_EQ(operador.pedidos().size(), 2);
}

TEST_F(ComprovanteDFeTest, ASATCancellationReceiptTakesBothDocuments) {
    insiraDFe(21, 599, 1, 0, 1009, "14.12.2026 09:10:00");
    rode("update DFE_MAIN set XML_RETORNO = '<cancelamento/>' where INDEXFIELD = 21");
    rode("update DFE_MAIN set MODELO = 59, INDEXFIELD_DFE_CANCELAMENTO = 21 where INDEXFIELD = 20");
    QStringList texto;
    DFe_ImprimaComprovanteCancelamento(ModoComprovanteDFe::Texto, 20, texto);
    EXPECT_EQ(textos.chamadas, QStringList{"SATCANC <autorizado/> <cancelamento/>"});
    EXPECT_EQ(texto, QStringList{"EXTRATO CANC"});
}

}  // namespace

TEST(ReimpressaoDFe, TheChooserStartsWhereTheKindAndTheCallerSayAndClosesOnItsKeys) {
    struct Caso {
        const char* nome;
        bool nfe;
        int preselecionado;
        QString teclas;  // '\r' Enter, '\x1b' Esc, '\x02' the consumer's copy, any other a typed character
        int selecionada, resultado;
        bool contingencia = false;
        int via = 0;
        bool painel = false;
    };
    const Caso casos[] = {
        {"NFC-e starts on the complete receipt", false, 0, "\r", 0, 1},
        {"NF-e starts on the summary", true, 0, "\r", 1, 2},
        {"the caller's choice wins", true, 3, "\r", 2, 3},
        {"typing 3 closes at once with the PDF", false, 0, "3", 2, 3},
        {"typing 2 closes at once with the summary", true, 0, "2", 1, 2},
        {"a character no row starts with only closes on Enter", false, 0, "x\r", 0, 1},
        {"Esc cancels", false, 0, "\x1b", 0, -1},
        {"an off-line document asks the copy, the establishment's first", false, 0, "\r\r", 0, 1, true, 1},
        {"the consumer's copy", false, 2, "\r\x02\r", 1, 2, true, 2},
        {"Esc only closes the copy panel", false, 0, "\r\x1b", 0, 0, true, 0, false},
        {"the panel open, typed digits do nothing", false, 0, "\r3", 0, 0, true, 0, true},
        {"typing 3 closes an off-line document's chooser at once", false, 0, "3", 2, 3, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DefinicaoModeloImpressao regras(c.nfe, c.preselecionado, c.contingencia);
        for (const QChar t : c.teclas) {
            if (regras.encerrado()) break;
            if (t == u'\r') regras.bListaSelecaoEnter();
            else if (t == u'\x1b') regras.Escape();
            else if (t == u'\x02') regras.ViaSelecionada = 2;
            else regras.bListaSelecaoKeyPress(t);
        }
        EXPECT_EQ(regras.Selecionada, c.selecionada);
        EXPECT_EQ(regras.Resultado, c.resultado);
        EXPECT_EQ(regras.ValorRetorno, c.via);
        EXPECT_EQ(regras.PainelVia, c.painel);
    }
    EXPECT_EQ(DefinicaoModeloImpressao::Opcoes()[1].descricao, "RESUMIDO (ECOLÓGICO)");
}

TEST_F(ComprovanteDFeTest, AReprintProducesTheReceiptTheOperatorChose) {
    struct Caso {
        const char* nome;
        int modelo;
        QChar tecla;
        int opcao;
        const char* chamada;
        bool impresso, pdf;
    };
    const Caso casos[] = {
        {"NF-e complete: its PDF", 55, u'1', 1, "PDF K20", false, false},
        {"NF-e summary: printed", 55, u'2', 2, "NFe <autorizado/> 0", true, false},
        {"NFC-e PDF view", 65, u'3', 3, "NFCe <autorizado/> 0 0 0", false, true},
        {"NFC-e summary: printed without items", 65, u'2', 2, "NFCe <autorizado/> 0 0 0", true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        rode(QStringLiteral("update DFE_MAIN set MODELO = %1 where INDEXFIELD = 20").arg(c.modelo));
        textos.chamadas.clear();
        impressora.impressoes.clear();
        abertos.clear();
        configDFe().ExtratoCompleto = true;
        QString titulo;
        operador.conduza(TfrmDFE_DefinicaoModeloImpressao::NomeForma, [&](QDialog& d) {
            auto& forma = static_cast<TfrmDFE_DefinicaoModeloImpressao&>(d);
            titulo = forma.regras().Titulo;
            forma.regras().bListaSelecaoKeyPress(c.tecla);
            return mrOk;
        });
        EXPECT_EQ(ExibaReimpressaoDFe(20, 0, true), c.opcao);
        EXPECT_EQ(titulo, "   Impressão documento eletrônico 10");
        EXPECT_EQ(textos.chamadas, QStringList{QString::fromLatin1(c.chamada)});
        EXPECT_EQ(!impressora.impressoes.isEmpty(), c.impresso);
        EXPECT_EQ(abertos.size(), c.pdf ? 1 : 0);
        // The summary stays the receipt model until the options are loaded again.
        EXPECT_EQ(configDFe().ExtratoCompleto, c.opcao != 2);
    }
    configDFe().ExtratoCompleto = true;
}

TEST_F(ComprovanteDFeTest, AReprintCancelledOrOfAMissingRowProducesNothing) {
    operador.conduza(TfrmDFE_DefinicaoModeloImpressao::NomeForma, [](QDialog& d) {
        static_cast<TfrmDFE_DefinicaoModeloImpressao&>(d).regras().Escape();
        return mrCancel;
    });
    EXPECT_EQ(ExibaReimpressaoDFe(20, 0, true), 0);
    EXPECT_TRUE(textos.chamadas.isEmpty());
    EXPECT_TRUE(impressora.impressoes.isEmpty());

    operador.responda(mrOk);
    EXPECT_EQ(ExibaReimpressaoDFe(999, 0, true), 0);
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_EQ(operador.pedidos().last().texto, "Erro SQL na listagem de registros da tabela \"DFE_MAIN\"");
    EXPECT_TRUE(textos.chamadas.isEmpty());
}

TEST_F(ComprovanteDFeTest, TheDeniedCouponsOfAShiftAreListedWithTheirTotal) {
    QStringList l;
    NFe_RelatorioCuponsDenegados(7, l, 48);
    EXPECT_EQ(l, QStringList{CentralizeTexto("NENHUM CUPOM FOI DENEGADO", 48)});

    for (int cupom : {301, 302, 303}) insiraCupom(cupom);
    rode("update CUPOM_MAIN set COD_CAIXA = 7, IDCOPIA = 2 where INDEXFIELD in (301, 302, 303)");
    rode("update CUPOM_MAIN set CLIENTE_NOME = 'ZECA', NUMERO_COO = 41, TOTAL = 1234.5 where INDEXFIELD = 301");
    rode("update CUPOM_MAIN set CLIENTE_NOME = 'ANA', NUMERO_COO = 42 where INDEXFIELD = 302");
    insiraDFe(31, 55, 1, 41, 1004, "14.12.2026 09:00:00");
    insiraDFe(32, 65, 1, 42, 1004, "14.12.2026 09:00:00");
    insiraDFe(33, 65, 1, 43, 1000, "14.12.2026 09:00:00");
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = INDEXFIELD + 270 where INDEXFIELD in (31, 32, 33)");
    for (const int largura : {48, 40}) {
        SCOPED_TRACE(largura);
        NFe_RelatorioCuponsDenegados(7, l, largura);
        // Customer 50%, terminal 10%, coupon 20%; the value gets 19% of a 48-column report.
        const int cliente = largura / 2, pdv = largura == 48 ? 5 : 4, cupom = largura == 48 ? 10 : 8,
                  valor = largura == 48 ? 9 : 8;
        ASSERT_EQ(l.size(), 6) << l.join('\n').toStdString();
        EXPECT_EQ(l[0], AlinheTextoEsquerda("CLIENTE", cliente) + AlinheTextoEsquerda("PDV", pdv) +
                            AlinheTextoEsquerda("CUPOM", cupom) + AlinheTextoDireita("VALOR R$", valor));
        EXPECT_EQ(l[2], AlinheTextoEsquerda("ANA", cliente) + AlinheTextoEsquerda("2", pdv) + AlinheTextoEsquerda("42", cupom) +
                            AlinheTextoDireita("12,50", valor));
        EXPECT_TRUE(l[3].startsWith("ZECA")) << l[3].toStdString();
        EXPECT_TRUE(l[3].endsWith("1.234,50"));
        EXPECT_EQ(l[5], AlinheTextoEsquerda("TOTAL R$", cliente) + AlinheTextoDireita("1.247,00", largura - cliente));
    }
    NFe_RelatorioCuponsDenegados(8, l, 48);
    EXPECT_EQ(l, QStringList{CentralizeTexto("NENHUM CUPOM FOI DENEGADO", 48)});
}

TEST_F(ComprovanteDFeTest, AnOffLineDocumentIsReprintedInTheCopyTheOperatorChose) {
    rode("update DFE_MAIN set TP_EMIS = 9 where INDEXFIELD = 20");
    operador.conduza(TfrmDFE_DefinicaoModeloImpressao::NomeForma, [](QDialog& d) {
        DefinicaoModeloImpressao& r = static_cast<TfrmDFE_DefinicaoModeloImpressao&>(d).regras();
        r.bListaSelecaoEnter();
        r.ViaSelecionada = 2;
        r.btnOkClick();
        return mrOk;
    });
    EXPECT_EQ(ExibaReimpressaoDFe(20, 0, true), 1);
    EXPECT_EQ(textos.chamadas, QStringList{QStringLiteral("NFCe <pedido/> 0 %1 0").arg(LayoutComprovanteDFe::ViaConsumidor)});
    EXPECT_FALSE(impressora.impressoes.isEmpty());
}

TEST_F(ComprovanteDFeTest, TheQRCodeOfADocumentIsTheOneItsReceiptCarries) {
    const QString qrAutorizado = QStringLiteral("https://nfce.exemplo/qrcode?p=35261212345678000195650010000000101|2|2|1|AB");
    const QString qrOffline = QStringLiteral("https://nfce.exemplo/qrcode?p=35261212345678000195650010000000119|2|2|1|CD");
    const auto nfce = [](const QString& qr) {
        return QStringLiteral("<nfeProc><NFe><infNFe Id=\"NFe1\"/><infNFeSupl><qrCode>%1</qrCode></infNFeSupl></NFe></nfeProc>").arg(qr);
    };
    rode(QStringLiteral("update DFE_MAIN set XML_RETORNO = '%1' where INDEXFIELD = 20").arg(nfce(qrAutorizado)));
    // Off line the request's XML carries it; the row has no answer yet.
    insiraDFe(21, 65, 1, 11, 1001, "14.12.2026 09:00:00", QStringLiteral("SERVIDOR01"), 9);
    rode(QStringLiteral("update DFE_MAIN set XML_PEDIDO = '%1', XML_RETORNO = '%2' where INDEXFIELD = 21")
             .arg(nfce(qrOffline), nfce(qrAutorizado)));
    insiraDFe(22, 59, 900, 1, 1000, "14.12.2026 09:00:00");
    rode("update DFE_MAIN set XML_RETORNO = '<CFe><infCFe Id=\"CFe35261212345678000195590009000190000011234561\"><ide>"
         "<dEmi>20261214</dEmi><hEmi>102030</hEmi><assinaturaQRCODE>QRSIG</assinaturaQRCODE></ide><dest><CPF>12345678909"
         "</CPF></dest><total><vCFe>10.00</vCFe></total></infCFe></CFe>' where INDEXFIELD = 22");
    insiraDFe(23, 55, 1, 12, 1000, "14.12.2026 09:00:00");

    const QImage autorizado = DFe_CarregueQRCode(20);
    ASSERT_FALSE(autorizado.isNull());
    EXPECT_EQ(autorizado, NFCe_ImagemQRCode(qrAutorizado));
    EXPECT_EQ(DFe_CarregueQRCode(21), NFCe_ImagemQRCode(qrOffline));
    const QImage sat = DFe_CarregueQRCode(22);
    ASSERT_FALSE(sat.isNull());
    EXPECT_EQ(sat, NFCe_ImagemQRCode(SAT_TextoQRCode(QStringLiteral("35261212345678000195590009000190000011234561"),
                                                     QStringLiteral("12345678909"), QStringLiteral("QRSIG"),
                                                     Valor::deInteiro(10), QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30)))));
    // An NF-e has none on its receipt; nor has a row that is not there.
    EXPECT_TRUE(DFe_CarregueQRCode(23).isNull());
    EXPECT_TRUE(DFe_CarregueQRCode(999).isNull());
}
