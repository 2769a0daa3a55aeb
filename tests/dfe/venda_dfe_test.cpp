// The document of a sale end to end on the station's side: the request, the wait while a
// stand-in spooler moves the row, the coupon numbered, the mark cleared and the receipt printed;
// the operator told of a rejection, of a server that never answered and of a lost link; and the
// cancellation of the coupon's document.
#include "common/dialogs/frmmytimerdialog.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/espera_dfe.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "dfe/fila/venda_dfe.h"
#include "fila_teste.h"
#include "support/operador_roteirizado.h"

#include <vector>

namespace {

class GeradorVendaTeste final : public GeradorXMLDFe {
public:
    bool GereXML(const PedidoXMLDFe& p, QString& xml, QString& chave, QString&) override {
        pedidos.push_back(p);
        chave = QStringLiteral("35261212345678000190650019999999991123456781");
        xml = QStringLiteral("<NFe><nNF>999999999</nNF><chave>%1</chave></NFe>").arg(chave);
        return true;
    }
    std::vector<PedidoXMLDFe> pedidos;
};

class TextosVendaTeste final : public TextosComprovanteDFe {
public:
    QStringList DANFENFCe(const QString&, bool cancelamento, int, bool) override {
        impressos << (cancelamento ? "CANCELAMENTO" : "DANFE");
        return {cancelamento ? "CANCELAMENTO" : "DANFE"};
    }
    QStringList DANFENFeSimplificado(const QString&, bool, bool) override { return {}; }
    QStringList ExtratoSAT(const QString&, bool) override { return {}; }
    QStringList ExtratoCancelamentoSAT(const QString&, const QString&) override { return {}; }
    bool DANFENFePDF(const QString&, const QString&) override { return false; }
    QImage CodigoBarras(const QString&) override { return {}; }
    QImage QRCode(const QString&) override { return {}; }
    bool VendaAPrazoComCliente(int32_t) override { return false; }
    QStringList impressos;
};

class VendaDFeTest : public FilaDFeTeste {
protected:
    void SetUp() override {
        FilaDFeTeste::SetUp();
        frmMain().ImpressaoPDF = true;  // the receipt "prints" without a device
        instaleGeradorXMLDFe(&gerador);
        instaleTextosComprovanteDFe(&textos);
        // The spooler's part: on the first pause of the wait the row just queued takes `resposta`.
        instaleEsperaVendaDFe([this](int tipo) {
            return EsperaDocumentoDFe(tipo, DFe_LeiaRetornoEstacao, [this](int ms) {
                if (!resposta.isEmpty()) {
                    rode("update DFE_MAIN set " + resposta + " where STATUS = 0");
                    resposta.clear();
                }
                relogio.avance(ms);
            });
        });
        insiraCupom(300);
    }
    void TearDown() override {
        instaleEsperaVendaDFe(nullptr);
        instaleTextosComprovanteDFe(nullptr);
        instaleGeradorXMLDFe(nullptr);
        frmMain().ImpressaoPDF = false;
        FilaDFeTeste::TearDown();
    }
    void espereDialogo() {
        operador.conduza(TfrmMyTimerDialog::NomeForma, [this](QDialog& d) {
            auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
            dialogos << dialogo.logica().titulo() + ": " + dialogo.logica().mensagem();
            return dialogo.logica().titulo() == "ERRO - TIMEOUT EXCEDIDO" ? int(mrNo) : int(mrOk);
        });
    }

    GeradorVendaTeste gerador;
    TextosVendaTeste textos;
    OperadorRoteirizado operador;
    QString resposta;
    QStringList dialogos;
};

TEST_F(VendaDFeTest, AnIssuedDocumentNumbersTheCouponClearsTheMarkAndPrints) {
    resposta = "STATUS = 1000, NUMERONF = 42, CHAVE_ACESSO = '35261212345678000190650010000000421123456789'";
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_TRUE(r.emitido);
    EXPECT_FALSE(r.denegado);
    EXPECT_EQ(r.numero, 42);
    EXPECT_EQ(r.status, 1000);
    // Until the sale confirms it, the document stays this station's unconfirmed issue.
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), r.id);
    ASSERT_TRUE(DFe_ConfirmeDocumentoDaVenda(300, r));
    EXPECT_EQ(linha("select NUMERO_COO, SERVER_FLUSH from CUPOM_MAIN where INDEXFIELD = 300"), "42|0");
    EXPECT_EQ(linha(QStringLiteral("select INDEXFIELD_CUPOM_MAIN from DFE_MAIN where INDEXFIELD = %1").arg(r.id)), "300");
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
    DFe_ImprimaDocumentoDaVenda(r);
    EXPECT_EQ(textos.impressos, QStringList{"DANFE"});
    EXPECT_FALSE(DFe_ConfirmeDocumentoDaVenda(301, r));  // no such coupon row
}

TEST_F(VendaDFeTest, TheNFeOfTheSaleOnTheScreenIsQueuedAsAnNFeWithItsRecipientOnAnNFCeStation) {
    configDFe().NFeAmbiente = 1;
    configDFe().DFeSerie = 1;
    PedidoXMLDFe nfe;
    nfe.serie = 2;
    nfe.cfop = 5656;
    nfe.naturezaOperacao = QStringLiteral("VENDA DE COMBUSTIVEL");
    nfe.destinatario = QStringLiteral("ANA\r12345678909\r0\rRUA A\r10\r\rCENTRO\r3509502\rCAMPINAS\rSP\r13010000");
    resposta = "STATUS = 1000, NUMERONF = 58, XML_RETORNO = '<nfeProc/>', "
               "CHAVE_ACESSO = '35261212345678000190550020000000581123456781'";
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300, &nfe);
    ASSERT_TRUE(r.emitido);
    EXPECT_EQ(r.numero, 58);
    EXPECT_EQ(r.xml, QStringLiteral("<nfeProc/>"));
    EXPECT_EQ(linha(QStringLiteral("select MODELO, SERIE, TP_AMB from DFE_MAIN where INDEXFIELD = %1").arg(r.id)), "55|2|2");
    ASSERT_EQ(gerador.pedidos.size(), 1u);
    const PedidoXMLDFe& p = gerador.pedidos.front();
    EXPECT_EQ(p.tipo, TipoDFe::NFe);
    EXPECT_EQ(p.serie, 2);
    EXPECT_EQ(p.cupom, 300);
    EXPECT_EQ(p.cfop, 5656);
    EXPECT_EQ(p.naturezaOperacao, nfe.naturezaOperacao);
    EXPECT_EQ(p.destinatario, nfe.destinatario);
    // The station's own kind is untouched: its next sale is an NFC-e again.
    resposta = "STATUS = 1000, NUMERONF = 43";
    const DocumentoDaVendaDFe nfce = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_EQ(linha(QStringLiteral("select MODELO, SERIE from DFE_MAIN where INDEXFIELD = %1").arg(nfce.id)), "65|1");
    EXPECT_EQ(gerador.pedidos.back().tipo, TipoDFe::NFCe);
}

TEST_F(VendaDFeTest, ADeniedDocumentIsShownAndItsCouponMarkedDenied) {
    resposta = "STATUS = 1004, NUMERONF = 43, XML_RETORNO = '<infProt><cStat>301</cStat><xMotivo>Uso Denegado: "
               "Irregularidade fiscal do emitente</xMotivo></infProt>'";
    espereDialogo();
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_FALSE(r.emitido);
    EXPECT_TRUE(r.denegado);
    EXPECT_EQ(r.numero, 43);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos[0].toStdString(), "ATENÇÃO: USO DENEGADO\r\rMotivo retornado pela SEFAZ: \rUso Denegado: "
                                         "Irregularidade fiscal do emitente\r\rNFe SEM valor fiscal.");
    ASSERT_TRUE(DFe_ConfirmeDocumentoDaVenda(300, r));
    EXPECT_EQ(linha("select NUMERO_COO, SERVER_FLUSH, OUTROS_DADOS_ADICIONAIS from CUPOM_MAIN where INDEXFIELD = 300"),
              "43|0|1004");
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
    EXPECT_TRUE(textos.impressos.isEmpty());
}

TEST_F(VendaDFeTest, ARejectionIsShownAndTheMarkAwaitsTheRecovery) {
    resposta = "STATUS = 902, MENSAGEM_ERRO = 'Rejeição 778: NCM inexistente [997]'";
    espereDialogo();
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_FALSE(r.emitido);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos[0].toStdString(), "ATENÇÃO: (902) NFCe NÃO foi emitida (XML):\r\rRejeição 778: NCM inexistente ");
    EXPECT_EQ(statusDe(r.id), 902);
    EXPECT_TRUE(textos.impressos.isEmpty());
}

TEST_F(VendaDFeTest, AServerThatNeverAnswersLeavesATimeOutForTheSpooler) {
    espereDialogo();
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_FALSE(r.emitido);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].contains("TimeOut de atendimento do servidor!"));
    // Never taken by the spooler: the settling ends it as unanswered.
    EXPECT_EQ(statusDe(r.id), 904);
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
}

TEST_F(VendaDFeTest, WithoutTheLinkTheOperatorMayGiveUp) {
    GatilhoFilaTeste gatilho;
    gatilho.feche();
    espereDialogo();  // the link's own warning
    espereDialogo();  // repeat? no
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_FALSE(r.emitido);
    EXPECT_EQ(r.id, 0);
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_TRUE(dialogos[1].startsWith("ERRO - TIMEOUT EXCEDIDO: Houve uma falha na comunicação com o servidor"));
    EXPECT_EQ(linha("select count(*) from DFE_MAIN"), "0");
}

TEST_F(VendaDFeTest, TheCouponsDocumentIsCancelledAndItsReceiptPrinted) {
    insiraDFe(40, 65, 1, 42, 1000, "14.12.2026 09:00:00");
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = 300 where INDEXFIELD = 40");
    resposta = "STATUS = 1009";
    EXPECT_TRUE(DFe_CanceleDocumentoDoCupom(300, QStringLiteral("CLIENTE DESISTIU DA COMPRA")));
    EXPECT_EQ(linha("select MODELO, STATUS, INDEXFIELD_DFE_CANCELAMENTO from DFE_MAIN where INDEXFIELD <> 40"), "659|1009|40");
    EXPECT_EQ(textos.impressos, QStringList{"CANCELAMENTO"});
    // Not registered: the sale's cancellation must not go on.
    rode("delete from DFE_MAIN where INDEXFIELD <> 40");
    resposta = "STATUS = 909, MENSAGEM_ERRO = 'Rejeição 501: prazo de cancelamento superior'";
    espereDialogo();
    EXPECT_FALSE(DFe_CanceleDocumentoDoCupom(300, QStringLiteral("CLIENTE DESISTIU DA COMPRA")));
    EXPECT_FALSE(DFe_CanceleDocumentoDoCupom(301, QStringLiteral("CLIENTE DESISTIU DA COMPRA")));  // no document
}

}  // namespace
