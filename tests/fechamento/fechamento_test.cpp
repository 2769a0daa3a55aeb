// A whole sale on the simulated printer: items, F11, two payment lines, the closing; a store
// that fails and is tried again; the open and the last document cancelled, each once.
#include "fechamento_teste.h"

#include "common/texto.h"
#include "coupon/rodape_cupom.h"
#include "data/records/registros_ordenados.h"
#include "payment/caminho_cartao.h"
#include "registry/formas/formas_pagamento.h"

#include <QFile>

namespace {

class Fechamento : public FechamentoTeste {};

Valor v(const char* texto) { return TextoToValor(QString::fromLatin1(texto)); }

}  // namespace

TEST_F(Fechamento, AWholeSaleIsClosedOnThePrinterStoredOnceWithItsCashEntryAndTheTillIsFreeAgain) {
    const Valor gtAntes = estadoECF().GrandeTotal;
    vendaItens();
    ASSERT_TRUE(tela().CupomAbertoNaTela());
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"1", "5"}, {"3", ValorToTexto(subTotal - v("5,00"))}});

    const int32_t chave = confiraVendaGravada(coo, subTotal);
    EXPECT_EQ(estadoECF().GrandeTotal - gtAntes, subTotal);
    RegCupom c;
    ASSERT_TRUE(LerCupomMainPorIndexField(chave, c));
    EXPECT_EQ(c.leia<"VALOR">(0), v("5,00"));
    EXPECT_EQ(c.leia<"VALOR">(1), subTotal - v("5,00"));
    EXPECT_EQ(tela().PDV_StatusMSG(), "CAIXA LIVRE");
    EXPECT_FALSE(tela().CupomAbertoNaTela());
    EXPECT_FALSE(tela().documento().BUFFER_CupomFiscalAberto());
    QFile arquivoLog(frmMain().PastaLog + "DEBUG_FecheCupom_" + IntToStrZeros(12, chave) + ".LOG");
    ASSERT_TRUE(arquivoLog.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(arquivoLog.readAll());
    EXPECT_TRUE(log.contains(" : 4\r\n") || log.contains(" : 4\n")) << log.toStdString();
    EXPECT_TRUE(log.trimmed().endsWith(": FIM")) << log.toStdString();
}

TEST_F(Fechamento, APaymentCancelledLeavesTheSaleOpenAndStoresNothing) {
    vendaItens();
    const int32_t coo = cooAtual();
    operador_.conduza(TfrmVendas_Pgto::NomeForma, [](QDialog& d) {
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        t.btnCancelClick();
        return t.resultado().resultado;
    });
    ASSERT_EQ(linhasOPN().size(), 2);
    tecla(Qt::Key_F11);
    EXPECT_EQ(linhasOPN().size(), 2);
    EXPECT_TRUE(tela().CupomAbertoNaTela());
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Cupom);
    const RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.abertos, 1);
    EXPECT_EQ(r.gravados, 0);
    EXPECT_FALSE(EmPagamento());
}

// The printer closed the coupon but the database refused the store: the sale stays, and F11
// again stores it without a second payment (the printer holds no open coupon to pay).
TEST_F(Fechamento, AStoreThatFailedIsDoneByTheNextF11WithoutPayingAgain) {
    sqlServidor({"CREATE EXCEPTION FALHA_TESTE 'falha injetada'", "CREATE TABLE RECUSA (X INTEGER)",
                 "INSERT INTO RECUSA VALUES (1)",
                 "CREATE TRIGGER RECUSE_CUPOM FOR CUPOM_MAIN BEFORE INSERT AS BEGIN IF (NEW.INDEXFIELD > 0 AND "
                 "EXISTS(SELECT 1 FROM RECUSA)) THEN EXCEPTION FALHA_TESTE; END"});
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    QStringList avisos;
    F11({{"1", ValorToTexto(subTotal)}}, [&] {
        for (int i = 0; i < 3; ++i)
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [&avisos](QDialog& d) {
                avisos << static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
                return int(mrOk);
            });
    });
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    EXPECT_EQ(retrate(coo).gravados, 0);
    EXPECT_TRUE(tela().CupomAbertoNaTela()) << "the sale waits for its store";
    EXPECT_TRUE(avisos.join('|').contains("Erro em disco ao salvar informações do cupom fiscal!"))
        << avisos.join('|').toStdString();

    sqlServidor({"DELETE FROM RECUSA"});
    tecla(Qt::Key_F11);  // no payment screen is expected
    const RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.gravados, 1);
    EXPECT_EQ(r.total, subTotal);
    EXPECT_EQ(r.lancamentos, 1);
    EXPECT_EQ(r.abertos, 0);
    EXPECT_EQ(tela().PDV_StatusMSG(), "CAIXA LIVRE");
}

TEST_F(Fechamento, TheOpenDocumentCancelledIsCancelledOnThePrinterAndStoredCancelledOnce) {
    vendaItens();
    const int32_t coo = cooAtual();
    ASSERT_TRUE(CanceleCupomAberto(&tela(), tela().documento(), true));
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.gravados, 1);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.lancamentos, 1);
    EXPECT_TRUE(r.valorLancamento.zero());
    EXPECT_EQ(r.abertos, 0);
    // Nothing open any more: the recovery finds nothing to do.
    DocumentoEmMemoria d;
    EXPECT_EQ(RecupereCupomAberto(d), DesfechoRecuperacao::Nenhum);
    EXPECT_EQ(retrate(coo).gravados, 1);
}

TEST_F(Fechamento, TheLastDocumentCancelledGivesBackStockTotalizerAndCashOnce) {
    RegBico bico;
    ASSERT_TRUE(ReturnBico_ByIndex(1, bico));
    const Valor encerrante = bico.leia<"EncerranteAtual">();
    RegProduto produto;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoDemo(0).toLongLong()), produto));
    const Valor estoque = produto.leia<"ESTOQUEATUAL">();
    vendaItens();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(tela().SubTotal())}});
    ASSERT_EQ(retrate(coo).gravados, 1);
    ASSERT_TRUE(ReturnBico_ByIndex(1, bico));
    ASSERT_NE(bico.leia<"EncerranteAtual">(), encerrante);

    ASSERT_TRUE(CanceleUltimoCupom(true, 0));
    const RetratoCupons r = retrate(coo);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.tipoLancamento, TipoLancamento::VendaCancelada);
    EXPECT_TRUE(r.valorLancamento.zero());
    RegCupom c;
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, r.chave));
    EXPECT_TRUE(c.leia<"CANCELADO">());
    EXPECT_TRUE(Cupom_VerifiqueIntegridade(c));
    ASSERT_TRUE(ReturnBico_ByIndex(1, bico));
    EXPECT_EQ(bico.leia<"EncerranteAtual">(), encerrante);
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoDemo(0).toLongLong()), produto));
    EXPECT_EQ(produto.leia<"ESTOQUEATUAL">(), estoque);

    // A second attempt is refused and reverses nothing again.
    espereMensagem(QStringLiteral("O último cupom fiscal (nº ") + QString::number(coo) +
                   QStringLiteral(") já foi cancelado anteriormente!"));
    EXPECT_FALSE(CanceleUltimoCupom(true, 0));
    ASSERT_TRUE(ReturnBico_ByIndex(1, bico));
    EXPECT_EQ(bico.leia<"EncerranteAtual">(), encerrante);
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoDemo(0).toLongLong()), produto));
    EXPECT_EQ(produto.leia<"ESTOQUEATUAL">(), estoque);
}

// A sale left open on the printer by a crash, on a station that does not let the operator
// finish it: cancelled on the printer and stored cancelled.
TEST_F(Fechamento, RecoveryCancelsADocumentStillOpenOnThePrinter) {
    vendaItens();
    const int32_t coo = cooAtual();
    DocumentoEmMemoria d;
    FinalizarCupomRecuperado() = false;
    EXPECT_EQ(RecupereCupomAberto(d), DesfechoRecuperacao::Cancelado);
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    const RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.gravados, 1);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.abertos, 0);
}

TEST_F(Fechamento, TheCouponFooterCarriesTheDigestTheVehicleTheRegisterAndThePromotion) {
    ConfigRodapeCupom& cfg = configRodapeCupom();
    cfg = ConfigRodapeCupom();
    cfg.DigestPrograma = QStringLiteral("ABC123");
    cfg.MensagemPromocional = QStringLiteral("VOLTE SEMPRE");
    cfg.ImprimeCaixa = true;
    frmMain().ColunasECF = 48;
    DadosRodapeCupom d;
    d.caixa = QStringLiteral("CAIXA 1");
    d.vendedorNome = QStringLiteral("JOAO");
    const QString f = ReturnMensagemRodapeCupomECF(&tela(), d, false, Valor());
    const QStringList linhas = f.mid(1).split('\n');  // model 11 starts condensed
    EXPECT_EQ(f.at(0), QChar(15));
    ASSERT_GE(linhas.size(), 3);
    EXPECT_EQ(linhas[0], AlinheTextoEsquerda("MD-5: ABC123", 48));
    EXPECT_EQ(linhas[1], AlinheTextoEsquerda("CX:CAIXA 1 OP:JOAO ", 48));
    EXPECT_EQ(linhas.last(), "VOLTE SEMPRE");
    // Models that take one line get no line breaks at all.
    frmMain().ModeloECF = 15;
    EXPECT_FALSE(ReturnMensagemRodapeCupomECF(&tela(), d, false, Valor()).contains('\n'));
    frmMain().ModeloECF = 11;
    EXPECT_EQ(ReturnMensagemRodapeDFe(&tela(), d), "CX:CAIXA 1 OP:JOAO .  VOLTE SEMPRE");
    cfg = ConfigRodapeCupom();
}

TEST(LinhaEncerrantes, TotalizersAsTenDigitsAndTheVolume) {
    EXPECT_EQ(MonteLinhaEncerrantes(3, TextoToValor3Dec("1,696"), TextoToValor3Dec("1001,696"),
                                    TextoToValor3Dec("1000,000")),
              "B03 EI0001000000 EF0001001696 V1,696");
}

TEST_F(Fechamento, TheFuelingsOfTheSaleAreSettledWithTheStoredCoupon) {
    QList<int32_t> liquidados;
    servicosVendas().LiquideAbastecimentos = [&liquidados](int32_t cupom, const QString&) {
        liquidados << cupom;
        return true;
    };
    frmMain().Config.LeituraBombasAtiva = true;
    vendaItens();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(tela().SubTotal())}});
    frmMain().Config.LeituraBombasAtiva = false;
    servicosVendas().LiquideAbastecimentos = nullptr;
    EXPECT_EQ(liquidados, QList<int32_t>{retrate(coo).chave});
}

namespace {

// The dedicated road as the acquirer answers a debit: approved, with its card data.
class DebitoAprovado final : public CaminhoCartao {
public:
    ViaCartao via(int32_t) override { return ViaCartao::Dedicada; }
    bool discadaAtiva() override { return false; }
    void inicieConfirmacao() override {}
    TransacaoCartao realize(const PedidoCartao& pedido) override {
        ++pedidos;
        TransacaoCartao t;
        t.via = ViaCartao::Dedicada;
        t.aprovado = true;
        t.documento = pedido.documento;
        t.nsu = QStringLiteral("000042");
        t.dadosPagamento = QStringLiteral("\u00FE000042\u00FE\u00FE123456\u00FE\u00FE476173\u00FE\u00FE01\u00FE");
        return t;
    }
    bool finalize(int32_t) override { return true; }
    void desfaca(const TransacaoCartao&) override {}
    void recuperePendentes() override {}
    int pedidos = 0;
};

}  // namespace

TEST_F(Fechamento, TheCardsNumberAndAuthorisationAreStoredWithItsPaymentRow) {
    // A debit form of the dedicated TEF, under a name the printer knows.
    RegFormaPagamento debito;
    LimpeRegistroFormaPagamento(debito);
    debito.grave<"INDEXFIELD">(6);
    debito.grave<"CODIGOPEMU">(6);
    debito.grave<"CODIGOID">(6);
    debito.grave<"DESCRICAO">(QStringLiteral("TEF DEBITO"));
    debito.grave<"DESCRICAOFISCAL">(QStringLiteral("CARTAO DEBITO"));
    debito.grave<"TIPO">(8);
    debito.grave<"OPERACAO">(2);
    debito.grave<"COMUNICACAO">(1);
    ASSERT_EQ(GraveFormaPagamento(debito), ResultadoGravacao::Ok);
    DebitoAprovado caminho;
    instaleCaminhoCartao(&caminho);
    frmMain().TEFDedicadaAtiva = true;
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"1", "5"}, {"6", ValorToTexto(subTotal - v("5,00"))}});
    frmMain().TEFDedicadaAtiva = false;
    instaleCaminhoCartao(nullptr);
    EXPECT_EQ(caminho.pedidos, 1);

    const int32_t chave = confiraVendaGravada(coo, subTotal);
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL("SELECT SEQ, FORMAPG_COD, SITEF_NSU, SITEF_AUTORIZACAO, SITEF_BIN, SITEF_MOD_C100 FROM CUPOM_PGTO "
                 "WHERE INDEXFIELD_CUPOM_MAIN = :K ORDER BY SEQ");
    q->parametro("K", chave);
    ASSERT_TRUE(q->abra());
    QStringList linhas;
    for (; !q->eof(); q->proximo()) {
        QStringList l;
        for (const char* c : {"SEQ", "FORMAPG_COD", "SITEF_NSU", "SITEF_AUTORIZACAO", "SITEF_BIN", "SITEF_MOD_C100"})
            l << q->campo(c).texto().trimmed();
        linhas << l.join('|');
    }
    EXPECT_EQ(linhas, (QStringList{"1|1||||", "2|6|000042|123456|476173|01"}));
    // The next sale keeps none of it.
    EXPECT_TRUE(tela().DadosCartao.isEmpty());
}
