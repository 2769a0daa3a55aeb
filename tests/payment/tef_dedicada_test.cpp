// Card sales through the dedicated TEF on the simulated acquirer: the dialogue, its control file,
// the receipts on the fiscal printer and the library's final word.
#include "payment/tef_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "payment/caminho_cartao.h"
#include "payment/tef/caminho_cartao_tef.h"
#include "printers/impfiscal.h"
#include "common/valores.h"
#include "payment/tef/arquivo_controle_tef.h"
#include "payment/tef/cartao_tef.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/frmtefdedicada_dialogos.h"
#include "payment/tef/painel_tef.h"
#include "payment/tef/tef_dedicada.h"

#include <QFile>
#include <QTimer>

namespace {

class TEFDedicada : public TEFTeste {
protected:
    int venda(int32_t documento, int32_t forma, const QString& valor = QStringLiteral("20,00")) {
        return TfrmTEFDedicada_Main::RealizeVenda(documento, forma, controle_, dados_, TextoToValor(valor));
    }
    QString controle_, dados_;
};

struct CasoModalidade {
    const char* nome;
    int opcaoMenu;           // line of the menu: 0 credit, 1 debit
    int forma;
    const char* modalidade;  // in the acquirer's log
    const char* campo100;
};

class VendaDedicada : public TEFDedicada, public ::testing::WithParamInterface<CasoModalidade> {};

TEST_P(VendaDedicada, ApprovedSalePrintsItsReceiptLinkedToTheCouponAndIsConfirmed) {
    const CasoModalidade& c = GetParam();
    const int cupom = abraCupom();
    escolhaOpcao(c.opcaoMenu);
    ASSERT_EQ(venda(cupom, c.forma), ResultadoTEFDedicada::Aprovada);
    EXPECT_TRUE(controle_.endsWith(".TEF"));
    ASSERT_TRUE(QFile::exists(controle_));
    const QStringList linhas = TEFTeste::linhas(controle_);
    EXPECT_EQ(linhas.value(0), "NUMERO_ECF: 1");
    EXPECT_EQ(linhas.value(1), "NUMERO_CF: " + QString::number(cupom));
    EXPECT_EQ(linhas.value(2), "CODIGO_FORMAPG: " + QString::number(c.forma));
    EXPECT_EQ(linhas.value(3), "VALOR_R$: 20,00");
    EXPECT_EQ(linhas.value(4), "PARAMETROSFUNCAO:0þ20,00þ" + QString::number(cupom) + "þ20240611þ101500þCAIXA01þ[31;10;];þþ");
    EXPECT_EQ(CampoControle(linhas, "133:"), "000001");
    EXPECT_EQ(CampoControle(linhas, "100:"), c.campo100);
    EXPECT_TRUE(dados_.contains("ýCRE_DEB=" + QString::fromLatin1(c.campo100) + "ý")) << dados_.toStdString();
    EXPECT_TRUE(dados_.contains("ýBANDEIRA=")) << dados_.toStdString();
    ASSERT_EQ(transacoes().size(), 1);
    EXPECT_EQ(transacoes()[0].estado, "PENDENTE");
    EXPECT_EQ(transacoes()[0].modalidade, c.modalidade);

    fecheCupom({{c.forma == FormaTef::DebitoTEF ? "DEBITO TEF" : "CREDITO TEF", "20,00"}});
    EXPECT_TRUE(FinalizeTransacoesCartao(cupom));
    const QStringList papel = impresso();
    EXPECT_TRUE(papel.contains("COMPROVANTE CREDITO OU DEBITO")) << "a voucher linked to the coupon";
    EXPECT_TRUE(papel.contains("VIA CLIENTE"));
    EXPECT_TRUE(papel.contains("VIA ESTABELECIMENTO"));
    EXPECT_TRUE(papel.contains("CARTAO: ************0010"));
    EXPECT_EQ(transacoes()[0].estado, "CONFIRMADA");
    EXPECT_TRUE(pendentes().isEmpty());
    const QString tratado = PastaSiTef() + QFileInfo(controle_).fileName();
    EXPECT_TRUE(TEFTeste::linhas(tratado).last().startsWith("IMPRESSAO_COMPROVANTE: 11/06/2024 - "));
}

INSTANTIATE_TEST_SUITE_P(Modalidades, VendaDedicada,
                         ::testing::Values(CasoModalidade{"Credito", 0, FormaTef::CreditoTEF, "CREDITO", "02"},
                                           CasoModalidade{"Debito", 1, FormaTef::DebitoTEF, "DEBITO", "01"}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(TEFDedicada, ADeniedSaleShowsItsBoxAndLeavesNothingPending) {
    RoteiroSiTefSimulado r;
    r.modalidade = "CREDITO";
    r.resultado = "NEGADA";
    r.codigoNegacao = 51;
    roteiro(r);
    operador_.responda(mrOk);  // "(SiTef) TRANSACAO NEGADA PELO AUTORIZADOR"
    espereDialogo("Transação NÃO CONCLUIDA (ERRO 51)!");
    EXPECT_EQ(venda(abraCupom(), FormaTef::CreditoTEF), 0);
    EXPECT_EQ(operador_.pedidos().value(0).texto, "(SiTef) TRANSACAO NEGADA PELO AUTORIZADOR");
    EXPECT_FALSE(QFile::exists(controle_));
    EXPECT_TRUE(pendentes().isEmpty()) << "no .TMP left behind";
    EXPECT_TRUE(transacoes().isEmpty());
    EXPECT_TRUE(tratados().contains(QFileInfo(controle_).completeBaseName() + ".DEBUG"));
}

TEST_F(TEFDedicada, AnAcquirerThatNeverAnswersEndsTheSaleWithoutCommunication) {
    RoteiroSiTefSimulado r;
    r.modalidade = "DEBITO";
    r.resultado = "SEM_RESPOSTA";
    roteiro(r);
    EXPECT_EQ(venda(abraCupom(), FormaTef::DebitoTEF), 0);
    EXPECT_TRUE(transacoes().isEmpty());
    EXPECT_TRUE(pendentes().isEmpty());
    EXPECT_TRUE(jornalSiTef().filter("FIM retorno=-5").size() == 1);
}

TEST_F(TEFDedicada, EscInTheMenuCancelsTheDialogue) {
    operador_.conduza(TfrmTEFDedicada_MenuOpcoes::NomeForma, [](QDialog& d) {
        static_cast<TfrmTEFDedicada_MenuOpcoes&>(d).logica().Esc();
        return int(mrCancel);
    });
    EXPECT_EQ(venda(abraCupom(), FormaTef::CreditoTEF), 0);
    EXPECT_TRUE(jornalSiTef().filter("CANCELADA PELO OPERADOR").size() == 1);
    EXPECT_TRUE(transacoes().isEmpty());
    EXPECT_EQ(statusTEFDedicada().linhaOperador(), QStringLiteral("OPERAÇÃO CANCELADA PELO OPERADOR!"));
}

TEST_F(TEFDedicada, EscOnTheStatusWindowWhileTheCardIsAwaitedCancelsTheDialogue) {
    RoteiroSiTefSimulado r;
    r.modalidade = "DEBITO";
    r.esperas = 50;
    roteiro(r);
    // The operator presses Esc while the pinpad waits for the card, and confirms.
    QTimer::singleShot(0, [] { statusTEFDedicada().FormKeyDown(Qt::Key_Escape); });
    operador_.responda(mrYes);
    EXPECT_EQ(venda(abraCupom(), FormaTef::DebitoTEF), 0);
    EXPECT_EQ(operador_.pedidos().value(0).texto, "Deseja cancelar o processo?");
    EXPECT_TRUE(jornalSiTef().filter("CANCELADA PELO OPERADOR").size() == 1);
    EXPECT_TRUE(transacoes().isEmpty());
}

TEST_F(TEFDedicada, TypedCardDataNeverReachesAFileOrATrace) {
    RoteiroSiTefSimulado r;
    r.modalidade = "CREDITO";
    r.digitado = true;
    roteiro(r);
    estacao_.escreva("DEBUG_SITEF.ON", "");
    frmMain().DebugTransacaoSitef = true;
    sigilosos_ << ValidadeTeste << CodigoSegurancaTeste;
    digiteCampo(CartaoTeste);
    digiteCampo(ValidadeTeste);
    digiteCampo(CodigoSegurancaTeste);
    const int cupom = abraCupom();
    EXPECT_EQ(venda(cupom, FormaTef::CreditoTEF), ResultadoTEFDedicada::Aprovada);
    fecheCupom({{"CREDITO TEF", "20,00"}});
    EXPECT_TRUE(FinalizeTransacoesCartao(cupom));
    frmMain().DebugTransacaoSitef = false;
    EXPECT_TRUE(impresso().contains("CARTAO: ************1111"));
    // The trace has the answers, masked to their length.
    const QStringList trace = linhas(caminho(frmMain().PastaPrograma, "DEBUG_SITEF_11062024.TXT"));
    EXPECT_FALSE(trace.filter(" RESP: ****************").isEmpty());
    EXPECT_FALSE(trace.filter(" RESP: ****").isEmpty());
}

// The library ends right after the till sent a typed answer and leaves its buffer as it was: the
// log and the trace of that last call must not show the answer.
TEST_F(TEFDedicada, TypedCardDataLeftInTheBufferByALibraryThatEndsNeverReachesAFile) {
    struct Caso {
        const char* campo;
        int chamada;  // the call that carries the answer: the library fails on it
    } casos[] = {{"cartao", 3}, {"validade", 4}, {"codigo de seguranca", 5}};
    const QStringList digitados{CartaoTeste, ValidadeTeste, CodigoSegurancaTeste};
    sigilosos_ << ValidadeTeste << CodigoSegurancaTeste;
    estacao_.escreva("DEBUG_SITEF.ON", "");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        RoteiroSiTefSimulado r;
        r.modalidade = "CREDITO";
        r.digitado = true;
        roteiro(r);
        FalhasSiTefSimulado f;
        f.falhaNaChamada = c.chamada;
        f.retornoFalha = -5;
        falhas(f);
        for (int i = 0; i <= c.chamada - 3; ++i) digiteCampo(digitados[i]);
        relogio_.avance(2000);  // a control file and log of its own
        EXPECT_EQ(venda(7, FormaTef::CreditoTEF), ResultadoTEFDedicada::Nada);
        EXPECT_EQ(jornalSiTef().filter("FIM retorno=-5").size(), 1);
        const QStringList log = linhas(PastaSiTef() + QFileInfo(controle_).completeBaseName() + ".DEBUG");
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.last().startsWith("ProximoComando = ")) << log.last().toStdString();
        QFile::remove(caminho(PastaSiTefSimulado(), "JORNAL.TXT"));
    }
}

TEST_F(TEFDedicada, AReceiptWithoutNSUStillCountsAsApproved) {
    RoteiroSiTefSimulado r;
    r.modalidade = "CREDITO";
    r.nsu = false;
    roteiro(r);
    const int cupom = abraCupom();
    EXPECT_EQ(venda(cupom, FormaTef::CreditoTEF), ResultadoTEFDedicada::Aprovada);
    ASSERT_TRUE(QFile::exists(controle_));
    EXPECT_FALSE(TemCampoControle(linhas(controle_), "133:"));
    fecheCupom({{"CREDITO TEF", "20,00"}});
    EXPECT_TRUE(FinalizeTransacoesCartao(cupom));
    ASSERT_EQ(transacoes().size(), 1);
    EXPECT_EQ(transacoes()[0].estado, "CONFIRMADA");
}

// An NSU is kept apart from the result: the numbers that once stood for "no receipt" and "no NSU"
// are NSUs like any other.
TEST_F(TEFDedicada, AnyNSUIsAnApprovalWithItsReceipt) {
    for (const int nsu : {99999999, 99999998, 2}) {
        SCOPED_TRACE(nsu);
        RoteiroSiTefSimulado r;
        r.modalidade = "CREDITO";
        r.proximoNSU = nsu;
        roteiro(r);
        const int cupom = abraCupom();
        const ResultadoCartaoTEF t = RealizeTransacaoCartao({cupom, FormaTef::CreditoTEF, TextoToValor("20,00"), 1});
        EXPECT_EQ(t.codigo, ResultadoTEFDedicada::Aprovada);
        ASSERT_TRUE(t.aprovado);
        EXPECT_EQ(t.nsu, QString::number(nsu).rightJustified(6, '0'));
        EXPECT_TRUE(t.dadosCartao.startsWith("VIA ESTABELECIMENTO")) << t.dadosCartao.toStdString();
        fecheCupom({{"CREDITO TEF", "20,00"}});
        EXPECT_TRUE(FinalizeTransacoesCartao(cupom));
        EXPECT_EQ(transacoes().last().estado, "CONFIRMADA");
        relogio_.avance(2000);
    }
}

// An approval that names the NSU of a transaction this till already confirmed is an old answer:
// it pays nothing, what the library holds for the dialogue is undone and the operator is told;
// the confirmed transaction stays as it is.
TEST_F(TEFDedicada, AnApprovalWithTheNSUOfAConfirmedTransactionIsNoPayment) {
    RoteiroSiTefSimulado r;
    r.modalidade = "CREDITO";
    roteiro(r);
    const int primeiro = abraCupom();
    const ResultadoCartaoTEF pago = RealizeTransacaoCartao({primeiro, FormaTef::CreditoTEF, TextoToValor("20,00"), 1});
    ASSERT_TRUE(pago.aprovado);
    fecheCupom({{"CREDITO TEF", "20,00"}});
    ASSERT_TRUE(FinalizeTransacoesCartao(primeiro));
    ASSERT_EQ(transacoes().value(0).estado, "CONFIRMADA");
    relogio_.avance(2000);

    r.proximoNSU = pago.nsu.toInt();
    roteiro(r);
    operador_.responda(mrOk);
    const int cupom = abraCupom();
    const qsizetype papel = impresso().size();
    const ResultadoCartaoTEF t = RealizeTransacaoCartao({cupom, FormaTef::CreditoTEF, TextoToValor("20,00"), 1});
    EXPECT_FALSE(t.aprovado);
    EXPECT_EQ(t.codigo, ResultadoTEFDedicada::Nada);
    EXPECT_TRUE(t.nsu.isEmpty());
    EXPECT_EQ(operador_.pedidos().value(0).texto,
              "ATENÇÃO\rA transação TEF aprovada traz o NSU " + pago.nsu +
                  ", de outra transação deste caixa: não é o pagamento desta venda e foi desfeita.");
    ASSERT_EQ(transacoes().size(), 2);
    EXPECT_EQ(transacoes()[0].estado, "CONFIRMADA");
    EXPECT_EQ(transacoes()[1].estado, "DESFEITA");
    EXPECT_TRUE(pendentes().isEmpty());
    fecheCupom({{"DINHEIRO", "20,00"}});
    EXPECT_TRUE(FinalizeTransacoesCartao(cupom));
    EXPECT_EQ(impresso().mid(papel).filter("VIA CLIENTE").size(), 0);
    EXPECT_EQ(transacoes()[0].estado, "CONFIRMADA");
}

// The second card line of a sale approved with the first line's NSU: one transaction would pay
// twice. It is undone alone; the first line is printed and confirmed as ever.
TEST_F(TEFDedicada, ASecondLineApprovedWithTheFirstLinesNSUIsNoPayment) {
    RoteiroSiTefSimulado r;
    r.modalidade = "CREDITO";
    roteiro(r);
    const int cupom = abraCupom("30,00");
    ASSERT_EQ(venda(cupom, FormaTef::CreditoTEF, "10,00"), ResultadoTEFDedicada::Aprovada);
    const QString nsu = CampoControle(linhas(controle_), "133:");
    relogio_.avance(2000);  // a second control file of its own
    r.proximoNSU = nsu.toInt();
    roteiro(r);
    operador_.responda(mrOk);
    EXPECT_EQ(venda(cupom, FormaTef::CreditoTEF, "20,00"), ResultadoTEFDedicada::Nada);
    EXPECT_TRUE(operador_.pedidos().value(0).texto.contains("traz o NSU " + nsu + ", de outra transação deste caixa"))
        << operador_.pedidos().value(0).texto.toStdString();
    ASSERT_EQ(transacoes().size(), 2);
    EXPECT_EQ(transacoes()[1].estado, "DESFEITA");
    EXPECT_EQ(pendentes().size(), 1);
    fecheCupom({{"CREDITO TEF", "10,00"}, {"DINHEIRO", "20,00"}});
    EXPECT_EQ(TfrmTEFDedicada_Main::PrintComprovanteSITEF({}, cupom, true), 0);
    EXPECT_EQ(transacoes()[0].estado, "CONFIRMADA");
    EXPECT_EQ(transacoes()[1].estado, "DESFEITA");
}

TEST_F(TEFDedicada, AnApprovalWithoutReceiptShowsTheLastMessageAndLeavesNoFile) {
    RoteiroSiTefSimulado r;
    r.modalidade = "CREDITO";
    r.comprovante = false;
    roteiro(r);
    operador_.responda(mrOk);
    EXPECT_EQ(venda(abraCupom(), FormaTef::CreditoTEF), ResultadoTEFDedicada::SemComprovante);
    EXPECT_EQ(operador_.pedidos().value(0).texto, "TRANSACAO APROVADA");
    EXPECT_FALSE(QFile::exists(controle_));
    EXPECT_TRUE(pendentes().isEmpty());
}

TEST_F(TEFDedicada, ASaleThatFailsAfterTheApprovalIsUndoneEvenWithItsReceipt) {
    RoteiroSiTefSimulado r;
    r.modalidade = "DEBITO";
    roteiro(r);
    const int cupom = abraCupom();
    const ResultadoCartaoTEF t = RealizeTransacaoCartao({cupom, FormaTef::DebitoTEF, TextoToValor("20,00"), 1});
    ASSERT_TRUE(t.aprovado);
    EXPECT_EQ(t.via, ViaCartaoTEF::Dedicada);
    EXPECT_EQ(t.documento, cupom);
    EXPECT_EQ(t.nsu, "000001");
    DesfacaTransacoesCartao(t);
    ASSERT_EQ(transacoes().size(), 1);
    EXPECT_EQ(transacoes()[0].estado, "DESFEITA");
    EXPECT_TRUE(pendentes().isEmpty());
    EXPECT_TRUE(tratados().contains(QFileInfo(t.arquivoControle).fileName() + ".DEBUG"));
}

TEST_F(TEFDedicada, TwoCardPaymentsOfOneSaleArePrintedEachWithItsCutAndBothConfirmed) {
    frmMain().ImpressoraComGuilhotina = true;
    RoteiroSiTefSimulado r;
    r.modalidade = "CREDITO";
    roteiro(r);
    const int cupom = abraCupom("30,00");
    EXPECT_EQ(venda(cupom, FormaTef::CreditoTEF, "10,00"), ResultadoTEFDedicada::Aprovada);
    EXPECT_EQ(CampoControle(linhas(controle_), "133:"), "000001");
    relogio_.avance(2000);  // a second control file of its own
    EXPECT_EQ(venda(cupom, FormaTef::DebitoTEF, "20,00"), ResultadoTEFDedicada::Aprovada);
    EXPECT_EQ(CampoControle(linhas(controle_), "133:"), "000002");
    fecheCupom({{"CREDITO TEF", "10,00"}, {"DEBITO TEF", "20,00"}});
    EXPECT_EQ(TfrmTEFDedicada_Main::PrintComprovanteSITEF({}, cupom, true), 0);
    EXPECT_EQ(impresso().count("COO DO CUPOM VINCULADO:                   " + IntToStrZeros(6, cupom)), 2);
    EXPECT_EQ(impresso().count("[CORTE]"), 2);
    ASSERT_EQ(transacoes().size(), 2);
    EXPECT_EQ(transacoes()[0].estado, "CONFIRMADA");
    EXPECT_EQ(transacoes()[1].estado, "CONFIRMADA");
}

}  // namespace

namespace {

TEST_F(TEFDedicada, AChequeConsultationReadsTheChequeShowsItsAuthenticationLineAndKeepsTheReceipt) {
    operador_.conduza(TfrmTEFDedicada_LeituraCheque::NomeForma, [](QDialog& d) {
        auto& cheque = static_cast<TfrmTEFDedicada_LeituraCheque&>(d).logica();
        cheque.digite("018341001210000987650000123");
        EXPECT_TRUE(cheque.F4());
        return int(mrOk);
    });
    operador_.responda(mrOk);  // the authentication line to write on the cheque
    QString comprovante, controle;
    EXPECT_EQ(TfrmTEFDedicada_Main::RealizeConsultaCheque(comprovante, controle, TextoToValor("150,00")), ResultadoTEFDedicada::Aprovada);
    EXPECT_TRUE(operador_.pedidos().value(0).texto.startsWith(
        QStringLiteral("Linha de autenticação do cheque a ser anotada em seu verso: \r\rCHQ ")));
    EXPECT_TRUE(comprovante.startsWith(QStringLiteral("VIA ESTABELECIMENTOþSIMULADOR SITEFþCONSULTA DE CHEQUE")));
    EXPECT_TRUE(QFileInfo(controle).fileName().startsWith("001-00000000-0-"));
    EXPECT_EQ(TEFTeste::linhas(controle).value(1), "NUMERO_CF: 0");
    EXPECT_FALSE(jornalSiTef().filter("RESPOSTA 31 tipo=0 0:0183410012").isEmpty());
}

}  // namespace

namespace {

// The payment screen's card lines reach the dedicated TEF through the road installed at start:
// an approved line whose sale does not happen is undone, one whose coupon is stored is confirmed.
TEST_F(TEFDedicada, ThePaymentScreensCardRoadRunsTheDedicatedTEF) {
    InstaleCaminhoCartaoTEF();
    CaminhoCartao* caminho = caminhoCartao();
    ASSERT_NE(caminho, nullptr);
    EXPECT_EQ(caminho->via(FormaTef::CreditoTEF), ViaCartao::Dedicada);
    EXPECT_EQ(caminho->via(FormaTef::Dinheiro), ViaCartao::Nenhuma);

    int cupom = abraCupom();
    escolhaOpcao(0);
    TransacaoCartao t = caminho->realize({cupom, FormaTef::CreditoTEF, TextoToValor("20,00"), 1});
    ASSERT_TRUE(t.aprovado);
    EXPECT_EQ(t.via, ViaCartao::Dedicada);
    caminho->desfaca(t);
    ASSERT_EQ(transacoes().size(), 1);
    EXPECT_NE(transacoes()[0].estado, "CONFIRMADA") << "undone, never confirmed";
    EXPECT_NE(transacoes()[0].estado, "PENDENTE");

    QString retorno;
    ImpFiscal_CancelaCupom(1, false, retorno);
    cupom = abraCupom();
    escolhaOpcao(0);
    t = caminho->realize({cupom, FormaTef::CreditoTEF, TextoToValor("20,00"), 1});
    ASSERT_TRUE(t.aprovado);
    fecheCupom({{"CREDITO TEF", "20,00"}});
    EXPECT_TRUE(caminho->finalize(t.documento));
    ASSERT_EQ(transacoes().size(), 2);
    EXPECT_EQ(transacoes()[1].estado, "CONFIRMADA");
    instaleCaminhoCartao(nullptr);
}

}  // namespace
