// The electronic documents of a period as a PDF, read back with pdftotext: two series, a
// cancelled coupon (its issue and its cancellation in the queue), a voided number, documents the
// queue never settled and one outside the period; and the dialog's PDF choices.
#include "reports/cupons_fixture.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "reports/documentos_eletronicos_pdf.h"
#include "reports/forms/pedidos_resumo.h"
#include "support/bancos_servidor_teste.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

class DocumentosPDFTest : public CuponsFixture {
protected:
    static void SetUpTestSuite() {
        bancos_ = new EstacaoTemporaria;
        CrieBancosEstacaoTeste(bancos_->pasta());
        struct {
            int cupom, coo;
            const char* data;
            int minutos;
            const char* total;
            const char* cancelado;
        } cupons[] = {{1, 101, "18/03/2026", 8 * 60, "10.00", "F"},     {2, 102, "18/03/2026", 9 * 60, "1234.50", "T"},
                      {3, 103, "18/03/2026", 10 * 60, "0", "F"},        {4, 201, "19/03/2026", 11 * 60, "20.00", "F"},
                      {5, 202, "19/03/2026", 12 * 60, "5.00", "F"},     {6, 203, "19/03/2026", 13 * 60, "7.00", "F"},
                      {7, 104, "21/03/2026", 8 * 60, "3.00", "F"},      {8, 301, "10/03/2026", 8 * 60, "4.00", "F"}};
        for (const auto& c : cupons)
            RodeNoServidorTeste(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, DATA, HORA, NUMERO_COO, TOTAL, CANCELADO, "
                                               "CLIENTE_COD, CLIENTE_CODPEMU) values (%1, %2, %3, %4, %5, '%6', 0, 0)")
                                    .arg(c.cupom)
                                    .arg(DataToDiaSerial(QLatin1String(c.data)))
                                    .arg(c.minutos)
                                    .arg(c.coo)
                                    .arg(QLatin1String(c.total), QLatin1String(c.cancelado)));
        struct {
            int dfe, cupom, serie, status;
        } documentos[] = {{1, 1, 1, 1000}, {2, 2, 1, 1000}, {3, 2, 1, 1009}, {4, 3, 1, 1010}, {5, 4, 2, 1002},
                          {6, 5, 2, 903},  {7, 6, 2, 911},  {8, 7, 1, 1000}, {9, 8, 3, 911}};
        for (const auto& d : documentos)
            RodeNoServidorTeste(QStringLiteral("insert into DFE_MAIN (INDEXFIELD, INDEXFIELD_CUPOM_MAIN, MODELO, SERIE, STATUS, "
                                               "SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, XML_PEDIDO, CHAVE_ACESSO) values "
                                               "(%1, %2, 65, %3, %4, 'PDV01', CURRENT_TIMESTAMP, '', '%5')")
                                    .arg(d.dfe)
                                    .arg(d.cupom)
                                    .arg(d.serie)
                                    .arg(d.status)
                                    .arg(Chave(d.dfe)));
    }
    static void TearDownTestSuite() {
        TBD::libere();
        delete bancos_;
        bancos_ = nullptr;
    }
    void SetUp() override {
        CuponsFixture::SetUp();
        frmMain().NomeFantasia = QStringLiteral("Posto Água Limpa");
        instaleVisualizadorPDF([this](const QString& arquivo) { abertos << arquivo; });
    }
    void TearDown() override {
        instaleVisualizadorPDF({});
        frmMain().ModoDFeAtivo = false;
        CuponsFixture::TearDown();
    }

    static QString Chave(int dfe) { return QStringLiteral("3526031234567800019965001000000%1").arg(dfe, 13, 10, QLatin1Char('0')); }

    // The PDF's text, each run of blanks made one.
    static QString TextoPDF(const QString& arquivo) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        QString texto = QString::fromUtf8(p.readAllStandardOutput());
        texto.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
        return texto;
    }

    static OpcoesDocumentosPDF Periodo(bool somenteInutilizadas) {
        OpcoesDocumentosPDF o;
        o.DataInicial = QStringLiteral("18/03/2026");
        o.DataFinal = QStringLiteral("19/03/2026");
        o.SomenteInutilizadas = somenteInutilizadas;
        return o;
    }

    QStringList abertos;
    static EstacaoTemporaria* bancos_;
};
EstacaoTemporaria* DocumentosPDFTest::bancos_ = nullptr;

TEST_F(DocumentosPDFTest, LinhasDaConsultaNaOrdemDoPeriodo) {
    QStringList linhas;
    ASSERT_TRUE(LerDocumentosEletronicos(Periodo(false), linhas));
    const QString d18 = QString::number(DataToDiaSerial(QStringLiteral("18/03/2026")));
    const QString d19 = QString::number(DataToDiaSerial(QStringLiteral("19/03/2026")));
    // 903 never leaves the queue's settled states; 911 comes back and the listing leaves it out.
    const QStringList esperadas = {
        "þ1þþ" + d18 + "þþ480þþ101þþ1000þþ" + Chave(1) + "þþ10þþFþ",
        "þ1þþ" + d18 + "þþ540þþ102þþ1000þþ" + Chave(2) + "þþ1234,5þþTþ",
        "þ1þþ" + d18 + "þþ540þþ102þþ1009þþ" + Chave(3) + "þþ1234,5þþTþ",
        "þ1þþ" + d18 + "þþ600þþ103þþ1010þþ" + Chave(4) + "þþ0þþFþ",
        "þ2þþ" + d19 + "þþ660þþ201þþ1002þþ" + Chave(5) + "þþ20þþFþ",
        "þ2þþ" + d19 + "þþ780þþ203þþ911þþ" + Chave(7) + "þþ7þþFþ"};
    EXPECT_EQ(linhas, esperadas);

    OpcoesDocumentosPDF faixa = Periodo(true);
    ASSERT_TRUE(LerDocumentosEletronicos(faixa, linhas));
    EXPECT_EQ(linhas, QStringList{esperadas[3]});
    faixa = Periodo(false);
    faixa.CupomInicial = 102;
    faixa.CupomFinal = 201;
    ASSERT_TRUE(LerDocumentosEletronicos(faixa, linhas));
    EXPECT_EQ(linhas, esperadas.mid(1, 4));
}

TEST_F(DocumentosPDFTest, ListaPorSerieComSubtotaisEResumo) {
    relogio->avance(1234);
    ASSERT_TRUE(GerarRelatorioPDF(Periodo(false)));
    const QString arquivo = frmMain().PastaDFe() + QStringLiteral("CUPONS FISCAIS ELETRONICOS (GERADO EM 20032026 1530)12341234.PDF");
    ASSERT_EQ(abertos, QStringList{arquivo});
    const QString texto = TextoPDF(arquivo);
    const QStringList esperados = {
        QStringLiteral("POSTO ÁGUA LIMPA"), QStringLiteral("CUPONS FISCAIS ELETRÔNICOS"),
        QStringLiteral("GERADO EM 20/03/2026 ÀS 15:30"), QStringLiteral("PERIODO DE 18/03/2026 A 19/03/2026"),
        QStringLiteral("DATA HORA SÉRIE CUPOM ST CHAVE DO DOCUMENTO VALOR R$"),
        // The cancelled coupon's issue gives way to its cancellation; the voided number has no key.
        QStringLiteral("18/03/2026 08:00 1 101 N ") + Chave(1) + QStringLiteral(" 10,00"),
        QStringLiteral("18/03/2026 09:00 1 102 C ") + Chave(3) + QStringLiteral(" 1.234,50"),
        QStringLiteral("18/03/2026 10:00 1 103 I 0,00"),
        QStringLiteral("1 VÁLIDO(S) R$ 10,00"), QStringLiteral("1 CANCELADO(S) R$ 1234,50"),
        QStringLiteral("1 INUTILIZADO(S) R$ 0,00"),
        QStringLiteral("19/03/2026 11:00 2 201 N ") + Chave(5) + QStringLiteral(" 20,00"),
        QStringLiteral("1 VÁLIDO(S) R$ 20,00"), QStringLiteral("0 CANCELADO(S) R$ 0,00"),
        QStringLiteral("0 INUTILIZADO(S) R$ 0,00"),
        QStringLiteral("(PÁG.1)"), QStringLiteral("RESUMO"), QStringLiteral("CANCELADOS VÁLIDOS TOTAL"),
        QStringLiteral("SÉRIE QUANTIDADE VALOR R$ QUANTIDADE VALOR R$ QUANTIDADE VALOR R$"),
        QStringLiteral("1 1 1234,50 1 10,00 2 1244,50"), QStringLiteral("2 - - 1 20,00 1 20,00"),
        QStringLiteral("TOTAL 1 1234,50 2 30,00 3 1264,50"), QStringLiteral("(PÁG.2)")};
    for (const QString& e : esperados) EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
    for (const char* fora : {" 102 N ", " 202 ", " 203 ", " 104 ", "(PÁG.3)"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(fora))) << fora;
    EXPECT_EQ(texto.count(QStringLiteral("VÁLIDO(S)")), 2);
}

TEST_F(DocumentosPDFTest, SomenteNumeracoesInutilizadas) {
    ASSERT_TRUE(GerarRelatorioPDF(Periodo(true)));
    ASSERT_EQ(abertos.size(), 1);
    const QString texto = TextoPDF(abertos[0]);
    EXPECT_TRUE(texto.contains(QStringLiteral("18/03/2026 10:00 1 103 I 0,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("0 VÁLIDO(S) R$ 0,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1 INUTILIZADO(S) R$ 0,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1 - - - - - -"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL - - - - - -")));
    for (const char* fora : {" 101 ", " 102 ", " 201 "}) EXPECT_FALSE(texto.contains(QString::fromUtf8(fora))) << fora;
}

// Nothing read: a message and no file; rows read but none listed: the file, not opened, and a message.
TEST_F(DocumentosPDFTest, SemDocumentosOuSemLinhasListadas) {
    const struct {
        const char* de;
        const char* ate;
        const char* mensagem;
        bool arquivo;
    } casos[] = {{"01/01/2026", "02/01/2026", "Nenhum registro foi encontrado!", false},
                 {"10/03/2026", "10/03/2026", "Não foram encontrados dados para emissão do relatório!", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.de);
        operadorPadrao->responda(mrOk);
        OpcoesDocumentosPDF o;
        o.DataInicial = QLatin1String(c.de);
        o.DataFinal = QLatin1String(c.ate);
        QDir(frmMain().PastaDFe()).removeRecursively();
        EXPECT_TRUE(GerarRelatorioPDF(o));
        EXPECT_TRUE(abertos.isEmpty());
        ASSERT_FALSE(operadorPadrao->pedidos().isEmpty());
        EXPECT_EQ(operadorPadrao->pedidos().last().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(QFile::exists(ArquivoDocumentosPDF()), c.arquivo);
    }
}

// The PDF choices show only on a till of electronic documents and take the text report's options away.
TEST_F(DocumentosPDFTest, EscolhasDoPDFNoDialogo) {
    const QString pdf = QStringLiteral("chkGerarPDF"), inut = QStringLiteral("chkExibirSomenteNumeracaoInutilizada");
    const QStringList opcoes = {QStringLiteral("Detalhes"), QStringLiteral("DetalhesCancelados"),
                                QStringLiteral("DetalharRecebimentos"), QStringLiteral("SaveToFile")};
    {
        CuponsPeriodoAsk ecf;
        EXPECT_FALSE(ecf.visivelControle(pdf));
        EXPECT_FALSE(ecf.visivelControle(inut));
    }
    frmMain().ModoDFeAtivo = true;
    frmMain().NumeroPDV = 7;
    CuponsPeriodoAsk d;
    EXPECT_TRUE(d.visivelControle(pdf));
    EXPECT_TRUE(d.visivelControle(inut));
    EXPECT_FALSE(d.habilitadoControle(inut));
    d.texto[QStringLiteral("ID")] = QStringLiteral("0");
    d.marcado[QStringLiteral("Detalhes")] = d.marcado[QStringLiteral("SaveToFile")] = true;
    d.Clique(QStringLiteral("Detalhes"));
    d.marcado[pdf] = true;
    d.Clique(pdf);
    EXPECT_EQ(d.texto.value(QStringLiteral("ID")), QStringLiteral("7"));
    EXPECT_TRUE(d.somenteLeitura.value(QStringLiteral("ID")));
    for (const QString& o : opcoes) {
        EXPECT_FALSE(d.habilitadoControle(o)) << o.toStdString();
        EXPECT_FALSE(d.marcado.value(o)) << o.toStdString();
    }
    EXPECT_TRUE(d.habilitadoControle(inut));
    // Clearing one text option while the PDF is chosen gives the other back to nobody.
    d.Clique(QStringLiteral("Detalhes"));
    EXPECT_FALSE(d.habilitadoControle(QStringLiteral("DetalhesCancelados")));
    d.marcado[inut] = true;
    d.marcado[pdf] = false;
    d.Clique(pdf);
    EXPECT_FALSE(d.somenteLeitura.value(QStringLiteral("ID")));
    EXPECT_FALSE(d.habilitadoControle(inut));
    EXPECT_FALSE(d.marcado.value(inut));
    for (const QString& o : opcoes) EXPECT_TRUE(d.habilitadoControle(o)) << o.toStdString();

    // F4 with the PDF and the voided numbers: confirmed, the PDF opened, the dialog closed.
    d.marcado[pdf] = true;
    d.Clique(pdf);
    d.marcado[inut] = true;
    d.texto[QStringLiteral("DataINI")] = QStringLiteral("18/03/2026");
    d.texto[QStringLiteral("DataFIM")] = QStringLiteral("19/03/2026");
    operadorPadrao->responda(mrYes);
    d.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
    EXPECT_EQ(d.resultado, 1);
    ASSERT_EQ(abertos.size(), 1);
    const QString texto = TextoPDF(abertos[0]);
    EXPECT_TRUE(texto.contains(QStringLiteral(" 103 I "))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral(" 101 ")));
}

}  // namespace
