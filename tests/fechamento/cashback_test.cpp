// A cashback sale at the till against the simulated cashback partner: the consumer identified when
// the coupon opens, a line paid with cashback redeemed from the payment screen, the sale registered
// at the partner once the coupon is stored (its rows in the server database), and the stored
// coupon's cancellation cancelling it there and giving the customer's cashback back.
#include "fechamento_teste.h"

#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/relogio.h"
#include "coupon/cupom_registros.h"
#include "coupon/abertura_cupom.h"
#include "data/bd.h"
#include "partners/cashback/ciclo_beblue.h"
#include "partners/cashback/frmbeblue_main.h"
#include "partners/cashback/tela_beblue.h"
#include "partners/cashback/demo_cashback.h"
#include "registry/employees/demo_funcionarios.h"
#include "sales/cancelamento_cupom_dialogo.h"
#include "sales/frmvendas_cancelamentocupom.h"
#include "support/bancos_servidor_teste.h"
#include "support/beblue_teste.h"
#include "support/espera_teste.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

namespace {

class CashbackVenda : public FechamentoTeste {
protected:
    // The printer knows the form before the sales screen reads its forms.
    CashbackVenda() { ECFSimulado(PastaECFSimulado()).programaFormaPagamento(QStringLiteral("CASHBACK")); }
    void SetUp() override {
        FechamentoTeste::SetUp();
        ASSERT_TRUE(CrieFormaCashbackDemo());
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelasBeBlue") && p.banco == BancoEsquema::Servidor) TBDVersion::RodePasso(p);
        parceiro_.inicie(CodigoPemuFormaDemoCashback);
        configAberturaCupom().ParceiroCashbackIdentificacao = true;
        // The demo's employees: the attendant (code 3) has the CPF that goes to the partner.
        OperadorDemo operador;
        ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), operador));
    }
    void TearDown() override {
        configAberturaCupom().ParceiroCashbackIdentificacao = false;
        parceiro_.termine();
        documentoCashback() = DocumentoCashback();
        FechamentoTeste::TearDown();
    }
    // The identification page answered with the attendant (code 3, with a CPF) and the customer.
    void identifique() {
        operador_.conduza(TfrmBeBlue_Main::Nome, [](QDialog& d) {
            TelaBeBlue& t = static_cast<TfrmBeBlue_Main&>(d).logica();
            EXPECT_EQ(t.pagina(), 0);
            t.CodFuncionario = "3";
            t.CodFuncionarioExit();
            t.edtCPF_Cliente = "529.982.247-25";
            EXPECT_EQ(t.FuncionarioNome.isEmpty(), false);
            EXPECT_EQ(t.lCPFFuncionario, "111.444.777-35");
            t.btnGoClick();
            return t.ok() ? int(mrOk) : int(mrCancel);
        });
    }
    static QStringList linhas(const QString& sql) { return LinhasDoServidorTeste(sql); }
    // The payment: a cashback line of 5,00 whose redemption the partner takes and answers past the
    // helper's limit (3 s here); the operator leaves the redemption page, the partner's switches
    // then set to aoDescartar, and takes cash for the whole. Every box's text goes to dialogos: the
    // redemption's failure, the drop's, and the closing's when umaNoFechamento.
    void descarteResgateTardio(QStringList& dialogos, const QByteArray& aoDescartar, bool umaNoFechamento) {
        const Valor total = tela().SubTotal();
        const auto guarde = [&dialogos, this] {
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [&dialogos](QDialog& q) {
                dialogos << static_cast<TfrmMyTimerDialog&>(q).logica().mensagem();
                return int(mrOk);
            });
        };
        operador_.conduza(TfrmVendas_Pgto::NomeForma, [total, guarde, umaNoFechamento, this](QDialog& d) {
            TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
            t.focalize(TelaPagamento::forma(1));
            t.digite(TelaPagamento::forma(1), QString::number(FormaDemoCashback));
            t.Enter();
            t.digite(TelaPagamento::valor(1), "5,00");
            t.Enter();
            EXPECT_LT(t.FormaPg(1), 0) << "the line is cleared";
            parceiro_.falhas("");
            if (umaNoFechamento) guarde();
            DigitePagamento(t, {{"1", ValorToTexto(total)}});
            return t.fechada() ? t.resultado().resultado : 0;
        });
        operador_.conduza(TfrmBeBlue_Main::Nome, [guarde, aoDescartar, this](QDialog& d) {
            TelaBeBlue& t = static_cast<TfrmBeBlue_Main&>(d).logica();
            t.edtResgatePontos_CPF = ParceiroBeBlueTeste::CPF;
            t.edtResgatePontos_Senha = "1234";
            parceiro_.falhas("AtrasoMs=6000\nAtrasoSo=/payments\n");
            guarde();
            t.btnGoClick();
            EXPECT_FALSE(t.fechado());
            // The partner acted on the late call.
            EXPECT_TRUE(EspereAte(
                [this] { return parceiro_.clientes() == QStringList{ParceiroBeBlueTeste::CPF + "|1234|4500"}; }, 120000));
            EXPECT_TRUE(parceiro_.espereOcioso());
            parceiro_.falhas(aoDescartar);
            guarde();
            t.btnRetornarClick();
            return int(mrCancel);
        });
        tecla(Qt::Key_F11);
    }
    ParceiroBeBlueTeste parceiro_;
};

}  // namespace

TEST_F(CashbackVenda, APartPaidWithCashbackIsRedeemedRegisteredAndCancelledAtThePartner) {
    identifique();
    vendaItens();
    const int32_t coo = cooAtual();
    EXPECT_EQ(documentoCashback().cpfCliente, ParceiroBeBlueTeste::CPF);
    EXPECT_EQ(documentoCashback().cpfVendedor, "11144477735");
    const Valor total = tela().SubTotal();
    F11({{QString::number(FormaDemoCashback), "5,00"}, {"1", ValorToTexto(total - Valor::deInteiro(5))}}, [this] {
        operador_.conduza(TfrmBeBlue_Main::Nome, [this](QDialog& d) {
            TelaBeBlue& t = static_cast<TfrmBeBlue_Main&>(d).logica();
            EXPECT_EQ(t.pagina(), 1);
            EXPECT_EQ(t.lbl_ValorPagamento, Valor::deInteiro(5));
            t.edtResgatePontos_CPF = ParceiroBeBlueTeste::CPF;
            t.edtResgatePontos_Senha = "1234";
            t.btnGoClick();
            return t.ok() ? int(mrOk) : int(mrCancel);
        });
    });
    const int32_t chave = confiraVendaGravada(coo, total);
    ASSERT_GT(chave, 0);
    // One partner sale, registered under the stored coupon with both kinds of payment.
    EXPECT_EQ(linhas("select CUPOMMAIN_ID, STATUS, STATUS_PEMU, TIPO_OPERACAO from BEBLUE_TRANSACOES_MAIN"),
              QStringList{QStringLiteral("%1|FINALIZED|1|9").arg(chave)});
    EXPECT_EQ(linhas("select SEQ, FORMAPG_CODPEMU, TIPO, VALOR, STATUS from BEBLUE_TRANSACOES_PGTOS"),
              QStringList{QStringLiteral("1|%1|cashback|5|FINALIZED").arg(FormaDemoCashback)});
    EXPECT_EQ(parceiro_.vendas().value(0).section('|', 0, 1), "S000001|FINALIZED");
    EXPECT_EQ(parceiro_.clientes(), QStringList{ParceiroBeBlueTeste::CPF + "|1234|4500"});
    const QStringList jornal = parceiro_.jornal();
    ASSERT_EQ(jornal.size(), 3) << jornal.join('\n').toStdString();
    EXPECT_TRUE(jornal[0].startsWith("POST /sales {"));
    EXPECT_TRUE(jornal[1].startsWith("POST /sales/S000001/payments"));
    EXPECT_TRUE(jornal[2].startsWith("PUT /sales/S000001"));
    EXPECT_TRUE(jornal[2].contains("\"taxId\":\"52998224725\", \"sellerTaxId\": \"11144477735\""));
    EXPECT_TRUE(jornal[2].contains("\"type\":\"money\"")) << jornal[2].toStdString();

    // The stored coupon cancelled and justified: its sale is cancelled at the partner.
    ASSERT_TRUE(CanceleUltimoCupom(true, 0));
    operador_.conduza(TfrmVendas_CancelamentoCupom::Nome, [](QDialog& d) {
        CancelamentoCupom& c = static_cast<TfrmVendas_CancelamentoCupom&>(d).logica();
        c.digiteCodVendedor("2");
        c.CodVendedorExit();
        c.digiteSenha("4321");
        c.escolhaMotivo(0);
        c.digiteObs(QStringLiteral("TESTE"));
        c.Ok();
        return c.confirmado() ? 1 : 2;
    });
    EXPECT_TRUE(ExibaCancelamentoPendente(chave, 0));
    EXPECT_EQ(linhas("select STATUS, STATUS_PEMU from BEBLUE_TRANSACOES_MAIN"), QStringList{"CANCELLED|901"});
    EXPECT_EQ(parceiro_.vendas().value(0).section('|', 0, 1), "S000001|CANCELLED");
    EXPECT_EQ(parceiro_.clientes(), QStringList{ParceiroBeBlueTeste::CPF + "|1234|5000"});
}

// A refused redemption keeps the screen open with what was typed; the operator leaves it and the
// line is cleared for another form.
TEST_F(CashbackVenda, ARefusedRedemptionLeavesTheLineForAnotherForm) {
    identifique();
    vendaItens();
    const int32_t coo = cooAtual();
    const Valor total = tela().SubTotal();
    QStringList dialogos;
    operador_.conduza(TfrmVendas_Pgto::NomeForma, [total](QDialog& d) {
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        t.focalize(TelaPagamento::forma(1));
        t.digite(TelaPagamento::forma(1), QString::number(FormaDemoCashback));
        t.Enter();
        t.digite(TelaPagamento::valor(1), "5,00");
        t.Enter();
        EXPECT_LT(t.FormaPg(1), 0);
        EXPECT_EQ(t.foco(), TelaPagamento::forma(1));
        DigitePagamento(t, {{"1", ValorToTexto(total)}});
        return t.fechada() ? t.resultado().resultado : 0;
    });
    operador_.conduza(TfrmBeBlue_Main::Nome, [&dialogos, this](QDialog& d) {
        TelaBeBlue& t = static_cast<TfrmBeBlue_Main&>(d).logica();
        t.edtResgatePontos_CPF = ParceiroBeBlueTeste::CPF;
        t.edtResgatePontos_Senha = "9999";
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [&dialogos](QDialog& q) {
            dialogos << static_cast<TfrmMyTimerDialog&>(q).logica().mensagem();
            return int(mrOk);
        });
        t.btnGoClick();
        EXPECT_FALSE(t.fechado());
        EXPECT_EQ(t.edtResgatePontos_Senha, "9999");
        t.btnRetornarClick();
        return int(mrCancel);
    });
    tecla(Qt::Key_F11);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith("CPF: 529.982.247-25 motivo: SENHA INVÁLIDA")) << dialogos[0].toStdString();
    confiraVendaGravada(coo, total);
    EXPECT_EQ(parceiro_.clientes(), QStringList{ParceiroBeBlueTeste::CPF + "|1234|5000"});
    // The customer was identified: the sale is registered with its cash payment alone.
    EXPECT_EQ(linhas("select STATUS_PEMU, TIPO_OPERACAO from BEBLUE_TRANSACOES_MAIN"), QStringList{"1|1"});
}

// A sale left pending at the partner by a till that holds no copy of its coupon (another till, say a
// retired one) is that till's while recent; once old, this till cancels it since its coupon is in the
// server database.
TEST_F(CashbackVenda, AnotherTillsPendingSaleIsTakenOverOnceOld) {
    identifique();
    vendaItens();
    const int32_t coo = cooAtual();
    const Valor total = tela().SubTotal();
    F11({{"1", ValorToTexto(total)}});
    const int32_t chave = confiraVendaGravada(coo, total);
    ASSERT_GT(chave, 0);
    ASSERT_EQ(linhas("select STATUS_PEMU from BEBLUE_TRANSACOES_MAIN"), QStringList{"1"});
    // This till no longer holds the coupon: its record file is somebody else's.
    ASSERT_TRUE(QFile::rename(ArquivoCupomDAT(), ArquivoCupomDAT() + ".OUTRO"));
    RegCupom cupom;
    ASSERT_FALSE(ReturnCupom_ByIndexField(cupom, chave));
    // The age is the database server's: a step of this till's clock, either way, moves nothing.
    const QDateTime servidor = BD().FB_MomentoServidor();
    ASSERT_TRUE(servidor.isValid());
    const int64_t agora = MomentoToSegundos(servidor.date(), servidor.time()).parteInteira();
    const struct {
        int64_t idade;
        int passoDias;  // this till's clock moved, in days
        const char* linha;
        const char* parceiro;
    } casos[] = {
        {60, 0, "PENDING|0", "S000001|FINALIZED"},
        {60, 3, "PENDING|0", "S000001|FINALIZED"},
        {IdadeVendaPendenteOutroTerminal + 60, -3, "CANCELLED|902", "S000001|CANCELLED"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("idade %1 passo %2 dias").arg(c.idade).arg(c.passoDias).toStdString());
        RodeNoServidorTeste(QStringLiteral("update BEBLUE_TRANSACOES_MAIN set STATUS = 'PENDING', STATUS_PEMU = 0, TIPO_OPERACAO = 0, "
                                           "DATAHORA_CRIACAO = %1")
                                .arg(agora - c.idade));
        RelogioFixo relogio(QDateTime::currentDateTime().addDays(c.passoDias));
        if (c.passoDias != 0) instaleRelogio(&relogio);
        EXPECT_TRUE(FinalizeVendasBeBluePendentes(false));
        instaleRelogio(nullptr);
        EXPECT_EQ(linhas("select STATUS, STATUS_PEMU from BEBLUE_TRANSACOES_MAIN"), QStringList{c.linha});
        EXPECT_EQ(parceiro_.vendas().value(0).section('|', 0, 1), c.parceiro);
    }
}

// The partner takes the redemption but answers after the helper's limit: the operator told of the
// failure tries again. The partner gives no way to ask what it holds and need not drop a payment
// posted again (here it takes every copy), so the till never posts it again blind: it cancels the
// sale the late payment went to (the customer's cashback back) and redeems on a new sale, so the
// customer is debited once and the coupon carries the one cashback line.
TEST_F(CashbackVenda, ARedemptionAnsweredLateAndTriedAgainDebitsTheCustomerOnce) {
    identifique();
    vendaItens();
    const int32_t coo = cooAtual();
    const Valor total = tela().SubTotal();
    QStringList dialogos;
    F11({{QString::number(FormaDemoCashback), "5,00"}, {"1", ValorToTexto(total - Valor::deInteiro(5))}}, [&dialogos, this] {
        operador_.conduza(TfrmBeBlue_Main::Nome, [&dialogos, this](QDialog& d) {
            TelaBeBlue& t = static_cast<TfrmBeBlue_Main&>(d).logica();
            t.edtResgatePontos_CPF = ParceiroBeBlueTeste::CPF;
            t.edtResgatePontos_Senha = "1234";
            // Past the helper's limit (3 s here).
            parceiro_.falhas("AtrasoMs=6000\nAtrasoSo=/payments\nPagamentoSemReferencia=S\n");
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [&dialogos](QDialog& q) {
                dialogos << static_cast<TfrmMyTimerDialog&>(q).logica().mensagem();
                return int(mrOk);
            });
            t.btnGoClick();
            EXPECT_FALSE(t.fechado());
            // The partner acted on the late call.
            EXPECT_TRUE(EspereAte([this] { return parceiro_.clientes() == QStringList{ParceiroBeBlueTeste::CPF + "|1234|4500"}; },
                                  120000));
            EXPECT_TRUE(parceiro_.espereOcioso());
            parceiro_.falhas("PagamentoSemReferencia=S\n");
            t.btnGoClick();
            return t.ok() ? int(mrOk) : int(mrCancel);
        });
    });
    ASSERT_EQ(dialogos.size(), 1) << dialogos.join('\n').toStdString();
    const int32_t chave = confiraVendaGravada(coo, total);
    ASSERT_GT(chave, 0);
    // The partner's side: the late payment's sale cancelled, one debit on the new sale.
    EXPECT_EQ(parceiro_.clientes(), QStringList{ParceiroBeBlueTeste::CPF + "|1234|4500"});
    QStringList chamadas;
    for (const QString& l : parceiro_.jornal())
        if (!l.startsWith("GET /ocioso")) chamadas << l.section(' ', 0, 1);
    EXPECT_EQ(chamadas, (QStringList{"POST /sales", "POST /sales/S000001/payments", "DELETE /sales/S000001", "POST /sales",
                                     "POST /sales/S000002/payments", "PUT /sales/S000002"}));
    EXPECT_EQ(parceiro_.vendas().value(0).section('|', 0, 2), "S000001|CANCELLED|0");
    EXPECT_EQ(parceiro_.vendas().value(1).section('|', 0, 2), "S000002|FINALIZED|500");
    // The station's side: one live cashback payment of 5,00, the new sale registered with the coupon.
    EXPECT_EQ(linhas("select m.SALE_ID, p.SEQ, p.VALOR, p.STATUS from BEBLUE_TRANSACOES_PGTOS p join BEBLUE_TRANSACOES_MAIN m "
                     "on m.INDEXFIELD = p.BEBLUE_TRANSACOES_MAIN_ID order by m.SALE_ID"),
              (QStringList{"S000001|1|5|CANCELLED", "S000002|1|5|FINALIZED"}));
    EXPECT_EQ(linhas("select SALE_ID, CUPOMMAIN_ID, STATUS, STATUS_PEMU from BEBLUE_TRANSACOES_MAIN order by SALE_ID"),
              (QStringList{QStringLiteral("S000001|%1|CANCELLED|901").arg(-frmMain().NumeroPDV),
                           QStringLiteral("S000002|%1|FINALIZED|1").arg(chave)}));
}

// The partner takes the redemption but answers after the helper's limit; the operator leaves the
// redemption page and takes cash for the whole. The line goes only once the partner holds nothing
// of it: the sale the late payment went to is cancelled there (the customer's cashback back) and
// the operator told. The coupon is stored in cash, and its identified customer's sale registered
// as a new one with the money line only.
TEST_F(CashbackVenda, ALateRedemptionDroppedForCashIsUndoneAtThePartner) {
    identifique();
    vendaItens();
    const int32_t coo = cooAtual();
    const Valor total = tela().SubTotal();
    QStringList dialogos;
    descarteResgateTardio(dialogos, "", false);
    ASSERT_EQ(dialogos.size(), 2) << dialogos.join('\n').toStdString();
    EXPECT_TRUE(dialogos[1].startsWith("O resgate de R$ 5,00 na venda \"S000001\" da Beblue foi DESFEITO")) << dialogos[1].toStdString();
    const int32_t chave = confiraVendaGravada(coo, total);
    ASSERT_GT(chave, 0);
    // The partner's side: the customer has his cashback; the sale of the late payment cancelled;
    // the coupon's sale registered with nothing redeemed.
    EXPECT_EQ(parceiro_.clientes(), QStringList{ParceiroBeBlueTeste::CPF + "|1234|5000"});
    EXPECT_EQ(parceiro_.vendas().value(0).section('|', 0, 2), "S000001|CANCELLED|0");
    EXPECT_EQ(parceiro_.vendas().value(1).section('|', 0, 2), "S000002|FINALIZED|0");
    // The station's side.
    EXPECT_EQ(linhas("select SALE_ID, CUPOMMAIN_ID, STATUS, STATUS_PEMU, TIPO_OPERACAO from BEBLUE_TRANSACOES_MAIN order by SALE_ID"),
              (QStringList{QStringLiteral("S000001|%1|CANCELLED|901|0").arg(-frmMain().NumeroPDV),
                           QStringLiteral("S000002|%1|FINALIZED|1|1").arg(chave)}));
    EXPECT_EQ(linhas("select SEQ, VALOR, STATUS from BEBLUE_TRANSACOES_PGTOS"), QStringList{"1|5|CANCELLED"});
}

// The same, the partner silent when the line is dropped: the operator is told the redemption may
// stand. Neither the closing nor its clean-up registers the sale with the money line while the
// partner may hold the cashback: it is cancelled there first, and an identified customer's coupon is
// registered as a new sale.
TEST_F(CashbackVenda, ALateRedemptionThePartnerCannotUndoAtTheDropIsUndoneAtTheClosing) {
    for (const bool identificado : {true, false}) {
        SCOPED_TRACE(identificado ? "identified" : "not identified");
        if (identificado) {
            identifique();
        } else {
            operador_.conduza(TfrmBeBlue_Main::Nome, [](QDialog& d) {
                static_cast<TfrmBeBlue_Main&>(d).logica().btnRetornarClick();
                return int(mrCancel);
            });
        }
        vendaItens();
        const int32_t coo = cooAtual();
        const Valor total = tela().SubTotal();
        const QStringList antes = parceiro_.vendas();
        QStringList dialogos;
        descarteResgateTardio(dialogos, "Silencio=S\n", true);
        ASSERT_EQ(dialogos.size(), 3) << dialogos.join('\n').toStdString();
        EXPECT_TRUE(dialogos[1].contains("pode ter sido feito e não pôde ser desfeito agora")) << dialogos[1].toStdString();
        EXPECT_TRUE(dialogos[2].contains("R$ 5,00 de cashback resgatado que o cupom") && dialogos[2].contains("CANCELADA"))
            << dialogos[2].toStdString();
        const int32_t chave = confiraVendaGravada(coo, total);
        ASSERT_GT(chave, 0);
        EXPECT_EQ(parceiro_.clientes(), QStringList{ParceiroBeBlueTeste::CPF + "|1234|5000"});
        const QString cancelada = QStringLiteral("S%1").arg(antes.size() + 1, 6, 10, QChar('0'));
        EXPECT_EQ(parceiro_.vendas().value(antes.size()).section('|', 0, 2), cancelada + "|CANCELLED|0");
        const QStringList mirror = linhas(QStringLiteral("select SALE_ID, STATUS from BEBLUE_TRANSACOES_MAIN where CUPOMMAIN_ID = %1 "
                                                         "order by SALE_ID").arg(chave));
        if (identificado) {
            EXPECT_EQ(parceiro_.vendas().value(antes.size() + 1).section('|', 1, 2), "FINALIZED|0");
            EXPECT_EQ(mirror.size(), 2) << mirror.join('\n').toStdString();
        } else {
            EXPECT_EQ(parceiro_.vendas().size(), antes.size() + 1);
            EXPECT_EQ(mirror, QStringList{cancelada + "|CANCELLED"});
        }
        documentoCashback() = DocumentoCashback();
    }
}

// The partner takes the redemption, then registers the sale but answers past the helper's limit,
// twice (the closing's registration and its clean-up): the coupon stands with its cashback line,
// so the clean-up never undoes the redemption. At the next clean-up, the partner answering, the
// registration sent again is answered with its first result: the customer debited once, the sale
// registered under the coupon, and the operator told.
TEST_F(CashbackVenda, ARegistrationAnsweredLateIsNeverUndoneAndIsSettledWithThePartner) {
    identifique();
    vendaItens();
    const int32_t coo = cooAtual();
    const Valor total = tela().SubTotal();
    QStringList dialogos;
    F11({{QString::number(FormaDemoCashback), "5,00"}, {"1", ValorToTexto(total - Valor::deInteiro(5))}}, [&dialogos, this] {
        operador_.conduza(TfrmBeBlue_Main::Nome, [&dialogos, this](QDialog& d) {
            TelaBeBlue& t = static_cast<TfrmBeBlue_Main&>(d).logica();
            t.edtResgatePontos_CPF = ParceiroBeBlueTeste::CPF;
            t.edtResgatePontos_Senha = "1234";
            t.btnGoClick();
            // The registration of the sale is answered past the helper's limit (3 s here).
            parceiro_.falhas("AtrasoMs=6000\nAtrasoSo=/S000001\n");
            for (int i = 0; i < 2; ++i)
                operador_.conduza(TfrmMyTimerDialog::NomeForma, [&dialogos](QDialog& q) {
                    dialogos << static_cast<TfrmMyTimerDialog&>(q).logica().mensagem();
                    return int(mrOk);
                });
            return t.ok() ? int(mrOk) : int(mrCancel);
        });
    });
    ASSERT_EQ(dialogos.size(), 2) << dialogos.join('\n').toStdString();
    EXPECT_TRUE(dialogos[1].contains("Falha ao finalizar transação \"S000001\" pendente")) << dialogos[1].toStdString();
    const int32_t chave = confiraVendaGravada(coo, total);
    ASSERT_GT(chave, 0);
    // The redemption stands: nothing was cancelled at the partner.
    EXPECT_TRUE(parceiro_.jornal().filter("DELETE").isEmpty()) << parceiro_.jornal().join('\n').toStdString();
    EXPECT_EQ(linhas("select CUPOMMAIN_ID, STATUS_PEMU from BEBLUE_TRANSACOES_MAIN"),
              QStringList{QStringLiteral("%1|0").arg(chave)});

    // The partner answers again, once the late calls are over.
    parceiro_.falhas("");
    ASSERT_TRUE(parceiro_.espereOcioso());
    QStringList avisos;
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [&avisos](QDialog& q) {
        avisos << static_cast<TfrmMyTimerDialog&>(q).logica().mensagem();
        return int(mrOk);
    });
    EXPECT_TRUE(FinalizeVendasBeBluePendentes(true));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains("foi REGISTRADA na Beblue")) << avisos[0].toStdString();
    EXPECT_EQ(parceiro_.vendas().value(0).section('|', 0, 2), "S000001|FINALIZED|500");
    EXPECT_EQ(parceiro_.clientes(), QStringList{ParceiroBeBlueTeste::CPF + "|1234|4500"});
    EXPECT_TRUE(parceiro_.jornal().filter("DELETE").isEmpty());
    EXPECT_EQ(linhas("select CUPOMMAIN_ID, STATUS, STATUS_PEMU from BEBLUE_TRANSACOES_MAIN"),
              QStringList{QStringLiteral("%1|FINALIZED|1").arg(chave)});
    // Settled: the next clean-up asks nothing.
    const qsizetype chamadas = parceiro_.jornal().size();
    EXPECT_TRUE(FinalizeVendasBeBluePendentes(true));
    EXPECT_EQ(parceiro_.jornal().size(), chamadas);
}
