// The distributor's card at the payment screen: a sale paid by the customer voucher goes through
// the type picker and the card screen over the simulated pinpad and ERP; the closing then ties,
// records and confirms the transaction. Giving up the picker gives up the payment.
#include "payment/pagamento_teste.h"
#include "support/bancos_servidor_teste.h"
#include "support/textos_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "coupon/cupom_sql.h"
#include "partners/correntista/biblioteca_varnel.h"
#include "partners/correntista/frmvendas_cartaocorrentista_varnel.h"
#include "partners/correntista/frmvendas_cartaocorrentista_varnel_ticket.h"
#include "partners/correntista/tela_correntista.h"
#include "partners/correntista/tickets_correntista.h"
#include "partners/correntista/transacoes_correntista.h"
#include "partners/correntista/venda_correntista.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using teste::v;

class CartaoDistribuidoraTeste : public PagamentoTeste {
protected:
    CartaoDistribuidoraTeste() {
        CrieBancosEstacaoTeste(estacao_.pasta());
        const QString simulador = caminho(frmMain().PastaPDV, QString::fromLatin1(PastaSimuladorVarnel));
        QDir().mkpath(simulador);
        QFile f(simulador + QStringLiteral("REQUISICOES.TXT"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("778899|9002|300,00\r\n");
        f.close();
        simulador_ = simulador;
        instaleBibliotecaVarnel(nullptr);
        anterior_ = configCorrentista();
        configCorrentista() = ConfigCorrentista{};
        configCorrentista().ModuloVarnelAtivo = true;
        configCorrentista().CNPJEmpresa = QStringLiteral("12345678000195");
        configCorrentista().NumeroPDV = 2;
        DadosCartaoDistribuidoraVenda().clear();
    }
    ~CartaoDistribuidoraTeste() override {
        configCorrentista() = anterior_;
        instaleBibliotecaVarnel(nullptr);
        DadosCartaoDistribuidoraVenda().clear();
    }
    void escolha(QChar tipo) {
        operador_.conduza(TfrmVendas_CartaoCorrentista_Varnel_TipoTransacao::Nome, [tipo](QDialog& d) {
            TipoTransacaoCorrentista& l = static_cast<TfrmVendas_CartaoCorrentista_Varnel_TipoTransacao&>(d).logica();
            if (tipo.isNull()) l.FormKeyDown(Qt::Key_Escape);
            else l.FormKeyPress(tipo);
            return l.escolha() > 0 ? 1 : 2;
        });
    }
    // A sale of 15,00 paid with the customer voucher by the scripted requisition 778899, approved.
    ResultadoPagamento pagueComRequisicao() {
        abraVenda({{"OLEO 1L", "2", "7,50"}});
        roteiro([](TelaPagamento& t) {
            linha(t, 1, QString::number(FormaTeste::ValeCliente), QStringLiteral("15,00"));
            if (!t.fechada()) t.btnOkClick();
            if (!t.fechada()) t.btnCancelClick();
        });
        escolha(u'2');
        operador_.conduza(TfrmVendas_CartaoCorrentista_Varnel::Nome, [](QDialog& d) {
            TelaCorrentista& l = static_cast<TfrmVendas_CartaoCorrentista_Varnel&>(d).logica();
            EXPECT_TRUE(l.FormShow());
            l.Requisicao = QStringLiteral("778899");
            l.btnFinalizarClick();
            return l.resultado();
        });
        operador_.responda(mrOk);  // "TRANSAÇÃO AUTORIZADA"
        return exiba();
    }
    QStringList transacoesERP() const {
        QFile f(simulador_ + QStringLiteral("TRANSACOES.TXT"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QString simulador_;
    ConfigCorrentista anterior_;
};

}  // namespace

TEST_F(CartaoDistribuidoraTeste, ARequisitionPaysTheCustomerVoucherAndTheClosingConfirmsIt) {
    const ResultadoPagamento r = pagueComRequisicao();
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.linhas[0].dadosParceiro, QStringLiteral("|CARTAOVARNEL||AU00000001|||||"));
    EXPECT_EQ(DadosCartaoDistribuidoraVenda(), r.linhas[0].dadosParceiro);
    ASSERT_EQ(transacoesERP().size(), 1);
    EXPECT_TRUE(transacoesERP()[0].endsWith(QStringLiteral("|2|15,00|AU00000001|AUTORIZADA")));

    RegCupom cupom;
    cupom.grave<"INDEXFIELD">(31);
    cupom.grave<"NUMERO_COO">(4711);
    RegCupomProduto item;
    item.grave<"NUMERO_ITEM">(1);
    item.grave<"PRODUTO_CODPEMU">(55);
    item.grave<"QUANTIDADE">(v("2,000"));
    item.grave<"PRECO_VENDA">(v("7,500"));
    item.grave<"TOTAL">(v("15,00"));
    RegistreCartaoDistribuidoraAposVenda(cupom, {item}, 2, QString(), QString());
    EXPECT_TRUE(DadosCartaoDistribuidoraVenda().isEmpty());
    EXPECT_TRUE(transacoesERP()[0].endsWith(QStringLiteral("|CONFIRMADA")));
    EXPECT_TRUE(LinhasDoServidorTeste(QStringLiteral("select NSU from NSU_TRANS_CORRENTISTA")).isEmpty());
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select SEQ, PRODUTO_CODPEMU, VALOR_TOTAL from NSU_TRANS_CORRENTISTA_ITENS")),
              QStringList{QStringLiteral("1|55|15")});
}

// The till stopped after storing the coupon and before tying its transaction: the next settlement
// finds the stored coupon by the payment line's text and confirms the transaction with the
// coupon's items instead of cancelling what the coupon was paid with.
TEST_F(CartaoDistribuidoraTeste, ASettlementAfterAStopTiesTheStoredCouponInsteadOfCancelling) {
    const ResultadoPagamento r = pagueComRequisicao();
    ASSERT_EQ(r.resultado, 1);

    RegCupom cupom;
    cupom.grave<"INDEXFIELD">(32);
    cupom.grave<"IDCOPIA">(2);
    cupom.grave<"NUMERO_COO">(4712);
    cupom.grave<"FORMAPG_COD">(int32_t(FormaTeste::ValeCliente), 0);
    cupom.grave<"VALOR">(v("15,00"), 0);
    cupom.grave<"TOTAL">(v("15,00"));
    RegCupomProduto item;
    item.grave<"INDEXFIELD_CUPOM_MAIN">(32);
    item.grave<"NUMERO_ITEM">(1);
    item.grave<"PRODUTO_CODPEMU">(55);
    item.grave<"QUANTIDADE">(v("2,000"));
    item.grave<"PRECO_VENDA">(v("7,500"));
    item.grave<"TOTAL">(v("15,00"));
    ContextoCupomSQL ctx;
    ctx.dadosAdicionais = {r.linhas[0].dadosParceiro};
    ASSERT_TRUE(GraveVendaSQL(cupom, {item}, ctx));
    // The stop: the transaction is never tied.
    DadosCartaoDistribuidoraVenda().clear();

    EXPECT_TRUE(FinalizeTransacoesVarnelPendentes(false));
    ASSERT_EQ(transacoesERP().size(), 1);
    EXPECT_TRUE(transacoesERP()[0].endsWith(QStringLiteral("|CONFIRMADA"))) << transacoesERP()[0].toStdString();
    EXPECT_TRUE(LinhasDoServidorTeste(QStringLiteral("select NSU from NSU_TRANS_CORRENTISTA")).isEmpty());
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select SEQ, PRODUTO_CODPEMU, VALOR_TOTAL from NSU_TRANS_CORRENTISTA_ITENS")),
              QStringList{QStringLiteral("1|55|15")});
}

// An untied transaction that no stored coupon carries is still cancelled.
TEST_F(CartaoDistribuidoraTeste, ASettlementCancelsATransactionNoStoredCouponCarries) {
    QString nsu;
    ASSERT_EQ(InicieTransacaoCorrentista(false, nsu, TipoCorrentistaRequisicao, v("15,00")), 0);
    ASSERT_TRUE(AtualizeAutorizacaoTransacao(nsu, QStringLiteral("AU00000009")));
    RegCupom cupom;
    cupom.grave<"INDEXFIELD">(33);
    cupom.grave<"IDCOPIA">(2);
    cupom.grave<"NUMERO_COO">(4713);
    cupom.grave<"FORMAPG_COD">(int32_t(FormaTeste::ValeCliente), 0);
    cupom.grave<"VALOR">(v("15,00"), 0);
    ContextoCupomSQL ctx;
    // Another authorisation that merely begins alike is not this transaction's.
    ctx.dadosAdicionais = {QStringLiteral("|CARTAOVARNEL||AU000000091|||||")};
    ASSERT_TRUE(GraveVendaSQL(cupom, {}, ctx));
    EXPECT_TRUE(FinalizeTransacoesVarnelPendentes(false));
    EXPECT_TRUE(LinhasDoServidorTeste(QStringLiteral("select NSU from NSU_TRANS_CORRENTISTA")).isEmpty());
    EXPECT_TRUE(LinhasDoServidorTeste(QStringLiteral("select NSU from NSU_TRANS_CORRENTISTA_ITENS")).isEmpty());
}

TEST_F(CartaoDistribuidoraTeste, ClosingThePickerGivesUpThePaymentAndStartsNoTransaction) {
    abraVenda({{"OLEO 1L", "2", "7,50"}});
    roteiro([](TelaPagamento& t) {
        linha(t, 1, QString::number(FormaTeste::ValeCliente), QStringLiteral("15,00"));
        if (!t.fechada()) t.btnOkClick();
        if (!t.fechada()) t.btnCancelClick();
    });
    escolha(QChar());
    const ResultadoPagamento r = exiba();
    EXPECT_NE(r.resultado, 1);
    EXPECT_TRUE(transacoesERP().isEmpty());
    EXPECT_TRUE(DadosCartaoDistribuidoraVenda().isEmpty());
}

// Another form on the first line never meets the card.
TEST_F(CartaoDistribuidoraTeste, ACashSaleNeverMeetsTheCard) {
    abraVenda({{"OLEO 1L", "2", "7,50"}});
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        linha(t, 1, QString::number(FormaTeste::Dinheiro), QStringLiteral("15,00"));
        if (!t.fechada()) t.btnOkClick();
    });
    EXPECT_EQ(r.resultado, 1);
    EXPECT_TRUE(r.linhas[0].dadosParceiro.isEmpty());
}

// The closing ties the transaction to the document the coupon became: an NFC-e or a SAT CF-e with
// the series and access key of its queue row, the NF-e issued at the till (series 2) with the key
// its issue left, a printer coupon with neither; the ERP's confirmation carries them.
TEST_F(CartaoDistribuidoraTeste, TheTransactionIsTiedToTheDocumentsModelSeriesAndKey) {
    const QString chaveNFCe = QStringLiteral("35261212345678000195650030000047111000047110");
    const QString chaveNFe = QStringLiteral("35261212345678000195550020000000121000000128");
    // The NFC-e's coupon stored, and the queue row of its document.
    RegCupom nfce;
    nfce.grave<"INDEXFIELD">(41);
    nfce.grave<"IDCOPIA">(2);
    nfce.grave<"NUMERO_COO">(4711);
    nfce.grave<"NUMERO_CCF">(SentinelaCCF::NFCe);
    ASSERT_TRUE(GraveVendaSQL(nfce, {}, ContextoCupomSQL()));
    RodeNoServidorTeste(QStringLiteral("INSERT INTO DFE_MAIN (INDEXFIELD, INDEXFIELD_CUPOM_MAIN, MODELO, SERIE, NUMERONF, "
                                       "STATUS, SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, XML_PEDIDO, CHAVE_ACESSO) VALUES "
                                       "(7, 41, 65, 3, 4711, 1000, 'CAIXA1', CURRENT_TIMESTAMP, 'x', '") +
                        chaveNFCe + QStringLiteral("')"));
    const struct {
        int32_t chave, ccf, numero;
        const char* serieCabecalho;
        QString chaveNFe;
        int32_t modelo;
        QString serie, chave_;
    } casos[] = {
        {41, SentinelaCCF::NFCe, 4711, "1", {}, 65, QStringLiteral("3"), chaveNFCe},
        {42, SentinelaCCF::NFCe, 4712, "1", {}, 65, QStringLiteral("1"), {}},  // no queue row: the header's series
        {43, SentinelaCCF::NFeDoCupom, 12, "", chaveNFe, 55, QStringLiteral("2"), chaveNFe},
        {44, 815, 4713, "BE0123456789", {}, 2, {}, {}},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        RegCupom cupom;
        cupom.grave<"INDEXFIELD">(c.chave);
        cupom.grave<"NUMERO_COO">(c.numero);
        cupom.grave<"NUMERO_CCF">(c.ccf);
        cupom.grave<"NUMERO_SERIE_ECF">(QString::fromLatin1(c.serieCabecalho));
        const DocumentoCartaoDistribuidora d = DocumentoFiscalCartaoDistribuidora(cupom, c.chaveNFe);
        EXPECT_EQ(d.modelo, c.modelo);
        EXPECT_EQ(d.serie, c.serie);
        EXPECT_EQ(d.chave, c.chave_);

        // An NSU is told apart by the millisecond it was made in: one transaction per millisecond.
        QThread::msleep(2);
        QString nsu;
        ASSERT_EQ(InicieTransacaoCorrentista(false, nsu, TipoCorrentistaRequisicao, v("15,00")), 0);
        const QString autorizacao = QStringLiteral("AU0000010") + QString::number(++n);
        ASSERT_TRUE(AtualizeAutorizacaoTransacao(nsu, autorizacao));
        QFile f(simulador_ + QStringLiteral("TRANSACOES.TXT"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write((nsu + QStringLiteral("|2|15,00|") + autorizacao + QStringLiteral("|AUTORIZADA\r\n")).toLatin1());
        f.close();
        DadosCartaoDistribuidoraVenda() = QStringLiteral("|CARTAOVARNEL||") + autorizacao + QStringLiteral("|||||");
        RegCupomProduto item;
        item.grave<"NUMERO_ITEM">(1);
        item.grave<"TOTAL">(v("15,00"));
        RegistreCartaoDistribuidoraAposVenda(cupom, {item}, d.modelo, d.serie, d.chave);
        EXPECT_TRUE(transacoesERP().last().endsWith(autorizacao + QStringLiteral("|CONFIRMADA")));
        QFile jornal(simulador_ + QStringLiteral("JORNAL.TXT"));
        ASSERT_TRUE(jornal.open(QIODevice::ReadOnly));
        const QStringList confirmacoes =
            QString::fromLatin1(jornal.readAll()).split(QStringLiteral("\n")).filter(QStringLiteral("SP_TOTVS_ConfirmacaoNSU("));
        ASSERT_FALSE(confirmacoes.isEmpty());
        EXPECT_TRUE(confirmacoes.last().contains(nsu + QStringLiteral(", ") + autorizacao + QStringLiteral(", ") +
                                                 QString::number(c.modelo) + QStringLiteral(", ") +
                                                 QString::number(c.serie.toInt()) + QStringLiteral(", ") +
                                                 QString::number(c.numero) + QStringLiteral(", ") + c.chave_ + QStringLiteral(", 15,")))
            << confirmacoes.last().toStdString();
    }
    EXPECT_TRUE(LinhasDoServidorTeste(QStringLiteral("select NSU from NSU_TRANS_CORRENTISTA")).isEmpty());
}
