// The print, on a terminal, of the fiscal receipt of the last fueling its seller was paid there:
// the receipt's markup as the terminal's browser prints it, and the road from the seller to the
// document with each way it can fall short, through our bridge stand-in.
#include "estacao_pos_teste.h"

#include "dfe/fila/comprovante_dfe.h"
#include "handheld/impressao_cfe_pos.h"

namespace {

TEST(LinhasImpressaoCFe, MarcasDoComprovanteViramDiretivasDoTerminal) {
    const struct {
        const char* linha;
        const char* impressa;
    } casos[] = {
        {"@BOLDTOTAL", "<pre>TOTAL</pre>"},
        {"TOTAL @BOLDR$ 1,00", "<pre>TOTAL R$ 1,00</pre>"},
        {"@IDVIAVia consumidor", "<pre>Via consumidor</pre>"},
        {"@BARCODE4 77 9", "<pre>\\barcode 1 4779</pre>"},
        {"@QRCODEhttps://sat/q?p=1&a=2", "<pre>\\qrcodestart 0 1 https://sat/q?p=1&amp;a=2\\qrcodeend</pre>"},
        {"<b>", "<pre>&lt;b&gt;</pre>"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ImpressaoCFePOS::LinhasImpressao({QString::fromLatin1(c.linha)}), QStringList{QString::fromLatin1(c.impressa)})
            << c.linha;
}

// The SAT extract of any document: two lines of markup.
class TextosSAT final : public TextosComprovanteDFe {
public:
    QStringList DANFENFCe(const QString&, bool, int, bool) override { return {}; }
    QStringList DANFENFeSimplificado(const QString&, bool, bool) override { return {}; }
    QStringList ExtratoSAT(const QString&, bool) override { return {"@BOLDEXTRATO No 000123", "@BARCODE3519 0000"}; }
    QStringList ExtratoCancelamentoSAT(const QString&, const QString&) override { return {}; }
    bool DANFENFePDF(const QString&, const QString&) override { return false; }
    QImage CodigoBarras(const QString&) override { return {}; }
    QImage QRCode(const QString&) override { return {}; }
    bool VendaAPrazoComCliente(int32_t) override { return false; }
};

class ImpressaoCFePOSTest : public EstacaoPOSTeste {
protected:
    void TearDown() override {
        instaleTextosComprovanteDFe(nullptr);
        EstacaoPOSTeste::TearDown();
    }
    static void documento(int32_t id, int32_t cupom, int32_t modelo, int32_t status) {
        RodeNoServidorTeste(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, DATA, HORA, COD_CAIXA, NUMERO_COO, TOTAL, "
                                           "CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU) values (%1, 0, 0, 2000001, 5, 25.5, 'F', 0, 0)")
                                .arg(cupom));
        RodeNoServidorTeste(QStringLiteral("insert into DFE_MAIN (INDEXFIELD, INDEXFIELD_CUPOM_MAIN, MODELO, SERIE, NUMERONF, "
                                           "STATUS, SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, XML_PEDIDO) values "
                                           "(%1, %2, %3, 1, 123, %4, 'PDV01', current_timestamp, '<x/>')")
                                .arg(id).arg(cupom).arg(modelo).arg(status));
    }
    TextosSAT textos;
};

TEST_F(ImpressaoCFePOSTest, DoVendedorAoDocumentoComCadaFalta) {
    inicie();
    ASSERT_TRUE(entre("0124321").contains("MENU PRINCIPAL"));
    const QString aguarde = pagina("veruzid.php/req?action=main_load_impCFe");
    EXPECT_TRUE(aguarde.contains("content=\"5; url=" + ponte->endereco() + "veruzid.php/req?action=main_impCFe@0\""))
        << aguarde.toStdString();
    const QString nenhuma = pagina("veruzid.php/req?action=main_impCFe@0");
    EXPECT_TRUE(nenhuma.contains("Nenhuma transação<br>realizada por você<br>foi encontrada!<br>Tentar novamente?"))
        << nenhuma.toStdString();
    EXPECT_TRUE(nenhuma.contains("veruzid.php/req?action=main_load_impcfe@0\">Sim"));

    // The seller's last fueling, already moved to the history, settled by coupon 900.
    RodeNoServidorTeste("insert into VERUZID_ULTAB_VEND (VENDEDOR_CODPEMU, COD_ABASTECIMENTO) values (1012, 4321)");
    automacao("insert into ABASTECIMENTOS_HISTORICO (INDEXFIELD, BICO, VALOR, CODIGO_CUPOM_BAIXA) values (4321, '01', 25.5, 0)");
    EXPECT_TRUE(pagina("veruzid.php/req?action=main_impCFe@0").contains("R$ 25,50 ainda NAO"));
    automacao("update ABASTECIMENTOS_HISTORICO set CODIGO_CUPOM_BAIXA = 900");
    documento(1, 900, 59, 300);
    EXPECT_TRUE(pagina("veruzid.php/req?action=main_impCFe@0").contains("fiscal emitido."));
    RodeNoServidorTeste("update DFE_MAIN set MODELO = 55, STATUS = 1000");
    EXPECT_TRUE(pagina("veruzid.php/req?action=main_impCFe@0").contains("fiscal número 123,<br>"));
    RodeNoServidorTeste("update DFE_MAIN set MODELO = 59");
    instaleTextosComprovanteDFe(&textos);
    const QString impresso = pagina("veruzid.php/req?action=main_impCFe@0");
    EXPECT_TRUE(impresso.contains("Imprimindo DANFE<br>do CFe n.123.")) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains("<pre>EXTRATO No 000123</pre><pre>\\barcode 1 35190000</pre>"));
    EXPECT_EQ(impresso.count("<pre> </pre>"), 8);

    // Another seller's code in the address prints nothing of his for a terminal he never used.
    ASSERT_TRUE(entre("034777").contains("MENU PRINCIPAL"));
    EXPECT_TRUE(pagina("veruzid.php/req?action=main_impCFe@1012").contains("Nenhuma transação"));
}

}  // namespace
