// The payment screen on the demo station with the simulated printer: sales paid in cash, in two
// forms, refusals and bad amounts, and the printer's subtotal against the sale's.
#include "payment/pagamento_teste.h"
#include "support/textos_teste.h"

#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/dialogs/calculadora.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "payment/config_pagamento.h"
#include "payment/preco_especial_forma.h"
#include "registry/precos/precos_especiais.h"
#include "printers/driver_ecf.h"
#include "printers/impfiscal.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "support/espera_teste.h"
#include "support/janelas.h"
#include "support/sonda_estilos.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using teste::v;

class TelaPagamentoTeste : public PagamentoTeste {
protected:
    void SetUp() override {
        abraVenda({{"OLEO 1L", "2", "7,50"}, {"FILTRO", "1", "15,00"}});  // 30,00
    }
    QStringList textosPedidos() const {
        QStringList t;
        for (const PedidoOperador& p : operador_.pedidos()) t << p.texto;
        return t;
    }
};

TEST_F(TelaPagamentoTeste, ACashSaleWithChangeIsRegisteredOnThePrinterAndInTheOpenDocument) {
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        EXPECT_EQ(t.Total(), "30,00");
        EXPECT_EQ(t.foco(), TelaPagamento::Campo::Forma1);
        t.digite(TelaPagamento::Campo::Forma1, "1");
        t.Enter();
        EXPECT_EQ(t.texto(TelaPagamento::Campo::Forma1), "DINHEIRO");
        EXPECT_EQ(t.texto(TelaPagamento::Campo::Valor1), "30,00") << "the rest is proposed";
        t.digite(TelaPagamento::Campo::Valor1, "50");
        t.Enter();
        EXPECT_EQ(t.texto(TelaPagamento::Campo::Valor1), "50,00");
        EXPECT_EQ(t.Pago(), "50,00");
        EXPECT_EQ(t.cTroco(), "Troco R$");
        EXPECT_EQ(t.Troco(), "20,00");
        EXPECT_EQ(t.foco(), TelaPagamento::Campo::CodVendedor) << "the lines cover the amount";
        t.Enter();
        t.Enter();
    });
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.total, v("30,00"));
    EXPECT_EQ(r.pago, v("50,00"));
    EXPECT_EQ(r.troco, v("20,00"));
    EXPECT_TRUE(r.cupomFechado);
    EXPECT_EQ(r.linhas[0].formaPg, FormaTeste::Dinheiro);
    EXPECT_EQ(r.linhas[0].valor, v("50,00"));
    EXPECT_EQ(r.linhas[0].dataDeposito, "14/03/2024") << "cash counts from the register's date";
    EXPECT_EQ(r.linhas[1].formaPg, -1);

    const QStringList jornal = jornalNovo();
    const QStringList esperados = {"CMD SubTotal", "CMD IniciaFechamentoCupomMFD", "CMD EfetuaFormaPagamento DINHEIRO|50,00",
                                   "CMD TerminaFechamentoCupom"};
    int pos = 0;
    for (const QString& e : esperados) {
        while (pos < jornal.size() && !jornal[pos].startsWith(e)) ++pos;
        EXPECT_LT(pos, jornal.size()) << "in order: " << e.toStdString() << "\n" << jornal.join('\n').toStdString();
    }
    EXPECT_TRUE(impresso().contains("TROCO R$                                   20,00")) << impresso().join('\n').toStdString();
    const EstadoECFSimulado e = impressora();
    EXPECT_EQ(e.Documento, DocumentoECF::Livre);
    EXPECT_EQ(e.TotalUltimoCupom, v("30,00"));
    EXPECT_EQ(e.FormasPagamento[0].totalDia, v("30,00")) << "cash less the change";

    const RegCupom c = buffer_.cabecalho();
    EXPECT_EQ(c.leia<"TOTAL">(), v("30,00"));
    EXPECT_EQ(c.leia<"FORMAPG_COD">(0), FormaTeste::Dinheiro);
    EXPECT_EQ(c.leia<"VALOR">(0), v("50,00"));
    EXPECT_EQ(c.leia<"DATA_DEPOSITO">(0), "14/03/2024");
    for (int k = 1; k < 4; ++k) EXPECT_EQ(c.leia<"FORMAPG_COD">(k), -1);
    ASSERT_EQ(cabecalhosGravados_.size(), 1) << "the durable copy before the printer";
    EXPECT_EQ(cabecalhosGravados_[0], c);
    EXPECT_EQ(frmMain().FormasPagamentoVenda, QStringList{"DINHEIRO"});
    EXPECT_EQ(tela_.comunicando, (QList<uint16_t>{1, 0, 1, 0, 1, 0}));
}


TEST_F(TelaPagamentoTeste, TwoFormsThatSumToTheAmountEachGoToThePrinterWithItsDepositDate) {
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        linha(t, 1, "3", "20");
        EXPECT_EQ(t.foco(), TelaPagamento::forma(2));
        EXPECT_EQ(t.cTroco(), "Falta receber R$");
        EXPECT_EQ(t.Troco(), "10,00");
        linha(t, 2, "1", "10");
        EXPECT_EQ(t.Troco(), "0,00");
        EXPECT_EQ(t.cTroco(), "Troco R$");
        t.btnOkClick();
    });
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.linhas[0].formaPg, FormaTeste::CartaoDebito);
    EXPECT_EQ(r.linhas[0].dataDeposito, "15/03/2024") << "cards count from today";
    EXPECT_EQ(r.linhas[1].formaPg, FormaTeste::Dinheiro);
    EXPECT_EQ(r.troco, Valor());
    QStringList pagamentos;
    for (const QString& c : comandos())
        if (c.startsWith("EfetuaFormaPagamento")) pagamentos << c;
    EXPECT_EQ(pagamentos, (QStringList{"EfetuaFormaPagamento CARTAO DEBITO|20,00", "EfetuaFormaPagamento DINHEIRO|10,00"}));
    EXPECT_EQ(impressora().Documento, DocumentoECF::Livre);
}

TEST_F(TelaPagamentoTeste, ChangeWithAFormThatRefusesChangeStartsTheLinesAgain) {
    roteiro([](TelaPagamento& t) {
        linha(t, 1, "3", "20");
        linha(t, 2, "1", "20");
        t.btnOkClick();
        EXPECT_FALSE(t.fechada());
        EXPECT_EQ(t.FormaPg(1), -1);
        EXPECT_EQ(t.texto(TelaPagamento::Campo::Forma1), "");
        EXPECT_EQ(t.Pago(), "0,00");
        EXPECT_EQ(t.foco(), TelaPagamento::Campo::Forma1);
        t.FormKeyDown(Qt::Key_Escape);
    });
    espereDialogo("ATENÇÃO", "Uma forma de pagamento selecionada NÃO permite TROCO!");
    const ResultadoPagamento r = exiba();
    EXPECT_EQ(r.resultado, -1);
    EXPECT_EQ(impressora().Documento, DocumentoECF::Cupom) << "nothing reached the printer";
    EXPECT_TRUE(cabecalhosGravados_.isEmpty());
}

// A cheque line stands for a cheque the station keeps: one whose cheque was never given (the
// cheque dialog left, the line keeping its value) is refused at the confirmation before anything
// reaches the printer; with the cheque's record the line pays.
TEST_F(TelaPagamentoTeste, AChequeLineWithoutItsChequeIsRefusedAtTheConfirmation) {
    configPagamento().CadastrarCheques = true;
    bool registre = false;
    int pedidos = 0;
    contexto_.servicos.informeCheques = [&](int32_t, Valor valor, QString& cheques, QString& resultado) {
        ++pedidos;
        if (!registre) {
            resultado = QStringLiteral("99");
            return false;
        }
        const QString d(DelimitadorCampos);
        cheques = d + "1" + d + d + "237" + d + d + "1234" + d + d + "0012345" + d + d + "000295" + d + d +
                  ValorToTexto(valor) + d;
        return true;
    };
    roteiro([&](TelaPagamento& t) {
        linha(t, 1, "2", "30");
        EXPECT_EQ(t.FormaPg(1), FormaTeste::Cheque) << "the line keeps its form and value";
        EXPECT_EQ(t.Pago(), "30,00");
        t.btnOkClick();
        EXPECT_FALSE(t.fechada());
        EXPECT_EQ(t.FormaPg(1), -1) << "the lines start again";
        registre = true;
        linha(t, 1, "2", "30");
        t.btnOkClick();
    });
    espereMensagem("ATENÇÃO\r\rO cheque de R$ 30,00 (CHEQUE) não foi informado!\rInforme os dados do cheque ou "
                   "escolha outra forma de pagamento.");
    const ResultadoPagamento r = exiba();
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(pedidos, 2);
    EXPECT_EQ(r.linhas[0].formaPg, FormaTeste::Cheque);
    EXPECT_EQ(ReturnCampo(5, DelimitadorCampos, r.linhas[0].dadosCheque), "30,00");
    EXPECT_FALSE(r.linhas[0].dataDeposito.isEmpty());
}

TEST_F(TelaPagamentoTeste, AnAmountBelowTheTotalKeepsTheLinesUntilTheyCoverIt) {
    roteiro([](TelaPagamento& t) {
        linha(t, 1, "1", "20");
        t.btnOkClick();
        EXPECT_FALSE(t.fechada());
        EXPECT_EQ(t.FormaPg(1), FormaTeste::Dinheiro) << "the lines stay";
        linha(t, 2, "4", "10");
        t.btnOkClick();
    });
    espereDialogo("Pagamento insuficiente", "O valor total a receber é inferior ao valor total da venda!");
    const ResultadoPagamento r = exiba();
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.linhas[1].formaPg, FormaTeste::CartaoCredito);
    EXPECT_EQ(r.linhas[1].dataDeposito, "14/04/2024") << "credit card: 30 days";
}

TEST_F(TelaPagamentoTeste, FormsRefusedWhenTheyAreTypedSayWhyAndKeepTheTextSelected) {
    struct Caso {
        int linha;
        const char* codigo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {1, "99", "Nenhuma forma de pagamento com este código foi encontrada!"},
        {1, "5", "Esta forma de pagamento só pode ser utilizada para clientes CORRENTISTAS!"},
        {2, "8", "A forma de pagamento \"VALE-FRETE\" não pode ser utilizada com outras formas de pagamento!"},
    };
    roteiro([&](TelaPagamento& t) {
        linha(t, 1, "1", "10");
        for (const Caso& c : casos) {
            t.focalize(TelaPagamento::forma(c.linha));
            t.digite(TelaPagamento::forma(c.linha), QString::fromLatin1(c.codigo));
            t.Enter();
            EXPECT_EQ(t.FormaPg(c.linha), c.linha == 1 ? FormaTeste::Dinheiro : -1) << c.codigo;
            EXPECT_TRUE(t.textoSelecionado(TelaPagamento::forma(c.linha))) << c.codigo;
            EXPECT_EQ(t.foco(), TelaPagamento::forma(c.linha)) << c.codigo;
        }
        t.btnCancelClick();
    });
    for (size_t i = 0; i < std::size(casos); ++i) operador_.responda(mrOk);
    const ResultadoPagamento r = exiba();
    EXPECT_EQ(r.resultado, -1);
    QStringList esperadas;
    for (const Caso& c : casos) esperadas << QString::fromUtf8(c.mensagem);
    EXPECT_EQ(textosPedidos(), esperadas);
}

TEST_F(TelaPagamentoTeste, BadAmountsAreReadAsTheSystemReadsThemAndNeverRegistered) {
    struct Caso {
        const char* digitado;
        const char* mostrado;  // empty: the lines started again
        const char* troco;
    };
    const Caso casos[] = {
        {"abc", "", "30,00"},        {"-5", "", "30,00"},          {"0", "", "30,00"},
        {"", "", "30,00"},           {"10,559", "10,55", "19,45"}, {"30,0099", "30,00", "0,00"},
        {"1.234,5", "1.234,50", "1.204,50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        pague([&](TelaPagamento& t) {
            linha(t, 1, "1", QString::fromLatin1(c.digitado));
            EXPECT_EQ(t.texto(TelaPagamento::Campo::Valor1), QString::fromLatin1(c.mostrado));
            EXPECT_EQ(t.FormaPg(1), *c.mostrado ? FormaTeste::Dinheiro : -1);
            EXPECT_EQ(t.Troco(), QString::fromLatin1(c.troco));
            t.btnCancelClick();
        });
    }
    // A bad amount on a later line drops only that line's form.
    pague([](TelaPagamento& t) {
        linha(t, 1, "1", "10");
        linha(t, 2, "1", "abc");
        EXPECT_EQ(t.FormaPg(1), FormaTeste::Dinheiro);
        EXPECT_EQ(t.FormaPg(2), -1);
        EXPECT_EQ(t.foco(), TelaPagamento::forma(2));
        EXPECT_TRUE(t.textoSelecionado(TelaPagamento::forma(2)));
        t.btnCancelClick();
    });
    EXPECT_EQ(impressora().Documento, DocumentoECF::Cupom);
}

TEST_F(TelaPagamentoTeste, AValueLeftOnALineThatLostItsFormIsNotCountedAsReceived) {
    configPagamento().PermitirMudancaDataDeposito = true;
    roteiro([](TelaPagamento& t) {
        linha(t, 1, "1", "10");
        linha(t, 2, "2", "20");
        EXPECT_EQ(t.FormaPg(2), -1) << "the cheque's deposit date was not given";
        EXPECT_EQ(t.texto(TelaPagamento::valor(2)), "20,00");
        t.btnOkClick();
        EXPECT_FALSE(t.fechada());
        t.btnCancelClick();
    });
    operador_.responda(mrCancel);  // the deposit date
    espereDialogo("Pagamento insuficiente", "O valor total a receber é inferior ao valor total da venda!");
    exiba();
    EXPECT_EQ(impressora().Documento, DocumentoECF::Cupom);
}

TEST_F(TelaPagamentoTeste, ChangeAboveTenThousandNeedsTheOperatorsYes) {
    roteiro([](TelaPagamento& t) {
        linha(t, 1, "1", "10030,01");
        t.btnOkClick();
        EXPECT_FALSE(t.fechada());
        EXPECT_EQ(t.FormaPg(1), -1) << "No starts the lines again";
        linha(t, 1, "1", "10030,01");
        t.btnOkClick();
    });
    operador_.responda(mrNo);
    operador_.responda(mrYes);
    const ResultadoPagamento r = exiba();
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.troco, v("10000,01"));
    ASSERT_EQ(operador_.pedidos().size(), 2);
    EXPECT_EQ(operador_.pedidos()[0].texto,
              "Valor de troco para este pagamento: R$ 10.000,01.\r\rVerifique se os valores informados nas formas de "
              "pagamento recebidas estão realmente corretos!\rValores corretos?");
}

TEST_F(TelaPagamentoTeste, APrinterSubtotalOneCentAwayStopsTheClosingBeforeAnythingIsRegistered) {
    QString retorno;
    ASSERT_EQ(ImpFiscal_VendeItemDepartamento(1, "999", "BALA", "01", "1", false, "0,01", "UN", "0,00", false, "0,00",
                                              "0,00", 0, retorno),
              0);
    jornalNovo();
    roteiro([](TelaPagamento& t) {
        linha(t, 1, "1", "50");
        t.btnOkClick();
    });
    espereDialogo("ATENÇÃO",
                  "O subtotal registrado na impressora fiscal (R$ 30,01) difere do subtotal desta venda (R$ 30,00).\r\r"
                  "O pagamento NÃO foi registrado. Confira os ítens do cupom fiscal antes de finalizar a venda.");
    const ResultadoPagamento r = exiba();
    EXPECT_EQ(r.resultado, -1);
    EXPECT_FALSE(r.cupomFechado);
    EXPECT_EQ(jornalNovo().filter("CMD ").join('\n').toStdString(), "CMD SubTotal");
    EXPECT_EQ(impressora().Documento, DocumentoECF::Cupom);
    EXPECT_TRUE(cabecalhosGravados_.isEmpty());
    EXPECT_EQ(buffer_.cabecalho().leia<"FORMAPG_COD">(0), -1);
}

TEST_F(TelaPagamentoTeste, AFormThePrinterDoesNotKnowCancelsThePaymentAndLeavesTheCouponOpen) {
    QStringList titulos;
    const auto anote = [&titulos](QDialog& d) {
        titulos << static_cast<TfrmMyTimerDialog&>(d).logica().titulo();
        return int(mrOk);
    };
    roteiro([](TelaPagamento& t) {
        linha(t, 1, "7", "30");
        t.btnOkClick();
    });
    operador_.conduza(TfrmMyTimerDialog::NomeForma, anote);  // the library's refusal
    operador_.conduza(TfrmMyTimerDialog::NomeForma, anote);  // the layer's result code
    operador_.responda(mrOk);                                // the form is not in its memory
    operador_.conduza(TfrmMyTimerDialog::NomeForma, anote);  // not registered
    const ResultadoPagamento r = exiba();
    EXPECT_EQ(r.resultado, -1);
    ASSERT_EQ(titulos.size(), 3);
    EXPECT_EQ(titulos[0], "BEMATECH");
    EXPECT_EQ(titulos[2], "ATENÇÃO");
    EXPECT_EQ(operador_.pedidos().last().texto.toStdString(),
              "ATENÇÃO\r\rVerifique se a descrição da forma de pagamento selecionada está gravada na memória do ECF. "
              "Utilize uma leitura X para ler as formas de pagamento da impressora fiscal.");
    EXPECT_NE(impressora().Documento, DocumentoECF::Livre) << "the coupon is not closed";
}


// A printer served by its maker's library that lacks a form and takes it as cash once the
// operator says yes (its reply is "DINHEIRO").
class DriverSubstituiDinheiro final : public DriverECF {
public:
    uint16_t SubTotal(uint16_t, QString& r) override {
        r = QStringLiteral("30,00");
        return 0;
    }
    uint16_t EfetuaFormaPagamento(uint16_t, const QString& forma, const QString& valor, QString& r) override {
        pagamentos << forma + '|' + valor;
        r = forma == u"DINHEIRO" ? QString() : QStringLiteral("DINHEIRO");
        return 0;
    }
    QStringList pagamentos;
};

TEST_F(TelaPagamentoTeste, AFormThePrinterTookAsCashIsStoredAsCashAndLoggedWithTheCoupon) {
    DriverSubstituiDinheiro driver;
    instaleDriverECF(25, &driver);
    frmMain().ModeloECF = 25;
    contexto_.numeroCupom = 321;
    struct Volta {
        ~Volta() {
            instaleDriverECF(25, nullptr);
            frmMain().ModeloECF = 11;
        }
    } volta;
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        linha(t, 1, "3", "20");
        linha(t, 2, "1", "10");
        t.btnOkClick();
    });
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(driver.pagamentos, (QStringList{"CARTAO DEBITO|20,00", "DINHEIRO|10,00"}));
    struct Esperado {
        int forma;
        const char* valor;
        const char* deposito;
    };
    const Esperado esperados[] = {{FormaTeste::Dinheiro, "20,00", "14/03/2024"}, {FormaTeste::Dinheiro, "10,00", "14/03/2024"}};
    const RegCupom c = buffer_.cabecalho();
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(r.linhas[k].formaPg, esperados[k].forma) << "as the printer registered it";
        EXPECT_EQ(r.linhas[k].valor, v(esperados[k].valor));
        EXPECT_EQ(r.linhas[k].dataDeposito, esperados[k].deposito) << "cash counts from the register's date";
        EXPECT_EQ(r.linhas[k].descricaoFiscal, "DINHEIRO");
        EXPECT_EQ(c.leia<"FORMAPG_COD">(k), esperados[k].forma);
        EXPECT_EQ(c.leia<"DATA_DEPOSITO">(k), esperados[k].deposito);
    }
    ASSERT_FALSE(cabecalhosGravados_.isEmpty());
    EXPECT_EQ(cabecalhosGravados_.last(), c) << "the durable copy follows";
    QFile log(caminho(frmMain().PastaDados, "DOC/CX/CX7.LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = Codec::deWin1252(log.readAll());
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Cupom 321: forma \"CARTAO DEBITO\" registrada no ECF como DINHEIRO (20,00)")))
        << texto.toStdString();
}

TEST_F(TelaPagamentoTeste, EscStartsTheLinesAgainWhenSomethingWasReceivedAndCancelsWhenNothingWas) {
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        linha(t, 1, "1", "10");
        EXPECT_EQ(t.Pago(), "10,00");
        t.FormKeyDown(Qt::Key_Escape);
        EXPECT_FALSE(t.fechada()) << "something was received: the lines start again";
        EXPECT_EQ(t.FormaPg(1), -1);
        EXPECT_EQ(t.Pago(), "0,00");
        EXPECT_EQ(t.foco(), TelaPagamento::Campo::Forma1);
        t.FormKeyDown(Qt::Key_Escape);
    });
    EXPECT_EQ(r.resultado, -1);
    EXPECT_TRUE(frmMain().FormasPagamentoVenda.isEmpty());
}

TEST_F(TelaPagamentoTeste, TheKeysOfTheScreen) {
    roteiro([](TelaPagamento& t) {
        t.FormKeyDown(Qt::Key_F11);
        EXPECT_EQ(t.foco(), TelaPagamento::Campo::Forma1) << "nothing received yet";
        linha(t, 1, "1", "30");
        t.FormKeyDown(Qt::Key_F11);
        EXPECT_EQ(t.foco(), TelaPagamento::Campo::InformacaoComplementar);
        t.digite(TelaPagamento::Campo::InformacaoComplementar, "PEDIDO 77");
        t.Enter();
        EXPECT_EQ(t.foco(), TelaPagamento::Campo::btnOk);
        t.FormKeyDown(Qt::Key_F2);
        EXPECT_EQ(t.FormaPg(1), -1) << "F2 starts the lines again";
        EXPECT_TRUE(t.FormKeyDown(Qt::Key_F4, Qt::AltModifier)) << "swallowed";
        EXPECT_FALSE(t.fechada());
        linha(t, 1, "1", "30");
        t.Enter();
        t.Enter();
    });
    operador_.responda(mrOk);
    const ResultadoPagamento r = exiba();
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.informacaoComplementar, "PEDIDO 77");
    EXPECT_EQ(textosPedidos(), QStringList{QString::fromUtf8(
                                   "Relacione as formas de pagamento antes de entrar com as informações complementares!")});
}

// Alt+F9: the calculator over the payment screen, through the operator; the screen stays as it
// was. Its sums on the till's four-decimal values, a division by zero told and cleared.
TEST_F(TelaPagamentoTeste, AltF9OpensTheCalculator) {
    struct Caso {
        const char* teclas;
        const char* visor;
    } casos[] = {
        {"12,5*4=", "50"},       {"10/4=", "2,5"},   {"1+2+3=", "6"}, {"7-9=", "-2"},
        {"1,23456", "1,2345"},   {"5/0=", "Divisão por zero"}, {"5/0=C", "0"}, {"123\b", "12"},
        {"2*3+1=", "7"},         {"1.000,5", "1,0005"},
    };
    for (const Caso& c : casos) {
        Calculadora calc;
        for (QChar k : QString::fromUtf8(c.teclas)) calc.tecla(k);
        EXPECT_EQ(calc.visor(), QString::fromUtf8(c.visor)) << c.teclas;
    }
    // The payment screen first, the calculator over it.
    roteiro([](TelaPagamento& t) {
        linha(t, 1, "1", "10");
        EXPECT_TRUE(t.FormKeyDown(Qt::Key_F9, Qt::AltModifier));
        EXPECT_FALSE(t.fechada());
        EXPECT_EQ(t.Pago(), "10,00");
        t.FormKeyDown(Qt::Key_Escape);
        t.FormKeyDown(Qt::Key_Escape);
    });
    int mostradas = 0;
    operador_.conduza(QLatin1String(TfrmCalculadora::Nome), [&mostradas](QDialog& d) {
        ++mostradas;
        for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
            EXPECT_LE(d.minimumSizeHint().height(), tamanho.height());
            DimensioneJanela(&d, tamanho);
            EXPECT_EQ(ControlesForaDaJanela(&d).join("; "), QString());
            EXPECT_EQ(BotoesCortados(&d).join("; "), QString());
        }
        Calculadora& c = static_cast<TfrmCalculadora&>(d).logica();
        for (QChar k : QStringLiteral("3*3=")) c.tecla(k);
        EXPECT_EQ(c.visor(), "9");
        return 1;
    });
    const ResultadoPagamento r = exiba();
    EXPECT_EQ(r.resultado, -1);
    EXPECT_EQ(mostradas, 1);
}

TEST_F(TelaPagamentoTeste, TheReceiptModelCyclesInElectronicDocumentModes) {
    frmMain().ModoDFeAtivo = true;
    frmMain().PortaECF = 0;
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        EXPECT_TRUE(t.modeloComprovanteVisivel());
        EXPECT_EQ(t.texto(TelaPagamento::Campo::ModeloComprovante), "COMPLETO");
        t.FormKeyDown(Qt::Key_F12);
        EXPECT_EQ(t.texto(TelaPagamento::Campo::ModeloComprovante), "NENHUM");
        t.FormKeyDown(Qt::Key_F12);
        EXPECT_EQ(t.texto(TelaPagamento::Campo::ModeloComprovante), "RESUMIDO");
        linha(t, 1, "1", "30");
        t.btnOkClick();
    });
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.modeloComprovante, 0);
    EXPECT_FALSE(r.cupomFechado) << "no fiscal printer: the lines only go to the document";
    EXPECT_EQ(buffer_.cabecalho().leia<"FORMAPG_COD">(0), FormaTeste::Dinheiro);
}

TEST_F(TelaPagamentoTeste, APaymentModalityRefusesTheFormsItDoesNotAllow) {
    contexto_.modalidade = QStringLiteral("DEB");
    roteiro([](TelaPagamento& t) {
        linha(t, 1, "4", "30");
        t.btnOkClick();
        EXPECT_FALSE(t.fechada());
        linha(t, 1, "3", "30");
        t.btnOkClick();
    });
    espereDialogo("MODALIDADE DE PAGAMENTO",
                  "A forma de pagamento \"CARTAO CREDITO\" é INCOMPATÍVEL com a modalidade de pagamento definida para "
                  "realização desta venda! Por favor, informe uma forma de pagamento do tipo \"CARTÃO DE DÉBITO\" para "
                  "efetivar a venda!");
    const ResultadoPagamento r = exiba();
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.linhas[0].formaPg, FormaTeste::CartaoDebito);
}


TEST_F(TelaPagamentoTeste, TheSalesDiscountStaysInTheAmountToReceiveAndReachesThePrinter) {
    contexto_.descAcres = v("-2,50");
    const ResultadoPagamento r = pague([](TelaPagamento& t) {
        EXPECT_EQ(t.Total(), "27,50");
        EXPECT_EQ(t.L_DescAcres(), "Desconto R$");
        EXPECT_EQ(t.DescAcres(), "2,50");
        t.digite(TelaPagamento::Campo::Forma1, "1");
        t.Enter();
        EXPECT_EQ(t.Total(), "27,50") << "a chosen form keeps the discount";
        EXPECT_EQ(t.texto(TelaPagamento::Campo::Valor1), "27,50");
        t.Enter();
        t.btnOkClick();
    });
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.total, v("27,50"));
    EXPECT_EQ(buffer_.cabecalho().leia<"TOTAL">(), v("27,50"));
    EXPECT_TRUE(comandos().contains("IniciaFechamentoCupomMFD D|$|0,00|2,50")) << comandos().join('\n').toStdString();
    EXPECT_EQ(impressora().TotalUltimoCupom, v("27,50"));
}


TEST_F(TelaPagamentoTeste, ATextThatIsNoCodeOpensThePickListOfTheForms) {
    roteiro([](TelaPagamento& t) {
        t.digite(TelaPagamento::Campo::Forma1, "cart");
        t.Enter();
        EXPECT_EQ(t.texto(TelaPagamento::Campo::Forma1), "CARTAO CREDITO");
        EXPECT_EQ(t.foco(), TelaPagamento::Campo::Valor1);
        t.digite(TelaPagamento::Campo::Valor1, "10");
        t.Enter();
        t.digite(TelaPagamento::forma(2), "x");
        t.Enter();
        EXPECT_EQ(t.FormaPg(2), -1) << "cancelled";
        EXPECT_EQ(t.texto(TelaPagamento::forma(2)), "");
        t.btnCancelClick();
    });
    operador_.responda(3);   // the fourth row
    operador_.responda(-1);  // given up
    exiba();
    ASSERT_GE(operador_.pedidos().size(), 2);
    const PedidoOperador& lista = operador_.pedidos()[0];
    EXPECT_EQ(lista.tipo, TipoPedido::Escolha);
    EXPECT_EQ(lista.botoes, (QStringList{"DINHEIRO", "CHEQUE", "CARTAO DEBITO", "CARTAO CREDITO", "CARTAO TEF", "OUTROS",
                                         "VALE-FRETE", "CARTEIRA DIGITAL", "VALE-COMPRA", "VALE-FRETE"}))
        << "no customer voucher without an account holder; the freight voucher on line 1 only";
    EXPECT_EQ(lista.padrao, 2) << "the first row that begins with the text";
    EXPECT_FALSE(operador_.pedidos()[1].botoes.contains("VALE-FRETE"));
}

TEST_F(TelaPagamentoTeste, TheSellerIsAskedWhenTheSettingsRequireOne) {
    configPagamento().ExigirIdentificacaoVendedor = true;
    RegFuncionario f;
    f.grave<"INDEXFIELD">(4);
    f.grave<"CODIGO">(7);
    f.grave<"CODIGOPEMU">(70);
    f.grave<"NOME">(QStringLiteral("MARIA VENDEDORA"));
    ASSERT_EQ(GraveFuncionario(f), 0);
    roteiro([](TelaPagamento& t) {
        linha(t, 1, "1", "30");
        t.btnOkClick();
        EXPECT_FALSE(t.fechada());
        EXPECT_EQ(t.FormaPg(1), -1);
        linha(t, 1, "1", "30");
        EXPECT_EQ(t.foco(), TelaPagamento::Campo::CodVendedor);
        t.digite(TelaPagamento::Campo::CodVendedor, "7");
        t.focalize(TelaPagamento::Campo::btnOk);
        EXPECT_EQ(t.texto(TelaPagamento::Campo::CodVendedor), "007");
        EXPECT_EQ(t.VendedorNome(), "MARIA VENDEDORA");
        t.btnOkClick();
    });
    operador_.responda(mrOk);
    const ResultadoPagamento r = exiba();
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.vendedorIndice, 4);
    EXPECT_EQ(r.vendedorCodigo, "007");
    EXPECT_EQ(textosPedidos(), QStringList{QString::fromUtf8("Identifique o(a) vendedor(a) responsável pela venda!")});
}

// The window forwards typing, Enter and focus to the screen's rules and shows their state.
TEST_F(TelaPagamentoTeste, TheWindowForwardsTheOperatorsKeysToItsRules) {
    TelaPagamento logica(contexto_);
    TfrmVendas_Pgto tela(logica);
    logica.FormShow();
    tela.show();
    tela.sincronize();
    QLineEdit* forma1 = tela.campo(TelaPagamento::Campo::Forma1);
    QLineEdit* valor1 = tela.campo(TelaPagamento::Campo::Valor1);
    QTest::keyClicks(forma1, "1");
    QTest::keyClick(forma1, Qt::Key_Return);
    EXPECT_EQ(forma1->text(), "DINHEIRO");
    EXPECT_EQ(valor1->text(), "30,00");
    EXPECT_EQ(logica.foco(), TelaPagamento::Campo::Valor1);
    valor1->selectAll();
    QTest::keyClicks(valor1, "40");
    QTest::keyClick(valor1, Qt::Key_Return);
    EXPECT_EQ(valor1->text(), "40,00");
    EXPECT_EQ(logica.Troco(), "10,00");
    QTest::keyClick(tela.campo(TelaPagamento::Campo::CodVendedor), Qt::Key_Return);
    QTest::keyClick(&tela, Qt::Key_Return);
    EXPECT_TRUE(logica.fechada());
    EXPECT_EQ(logica.resultado().resultado, 1);
    EXPECT_FALSE(tela.isVisible()) << "the window closes with the payment";
}

// Each key updates the window: only the fields the focus left and reached are restyled, none
// repolished under the sheet it has.
TEST_F(TelaPagamentoTeste, AKeyRestylesOnlyTheFieldsTheFocusLeftAndReached) {
    TelaPagamento logica(contexto_);
    TfrmVendas_Pgto tela(logica);
    logica.FormShow();
    tela.show();
    tela.sincronize();
    SondaEstilos sonda(&tela);
    QLineEdit* forma1 = tela.campo(TelaPagamento::Campo::Forma1);
    QLineEdit* valor1 = tela.campo(TelaPagamento::Campo::Valor1);
    QTest::keyClicks(forma1, "1");
    EXPECT_EQ(sonda.repetidas, QStringList());
    EXPECT_EQ(sonda.mudancas, 0) << "typing keeps the focus where it is";
    QTest::keyClick(forma1, Qt::Key_Return);
    ASSERT_EQ(logica.foco(), TelaPagamento::Campo::Valor1);
    EXPECT_EQ(sonda.repetidas, QStringList());
    EXPECT_EQ(sonda.mudancas, 2) << "the field left and the field reached";
    sonda.recomece();
    valor1->selectAll();
    QTest::keyClicks(valor1, "40");
    tela.sincronize();
    EXPECT_EQ(sonda.repetidas, QStringList());
    EXPECT_EQ(sonda.mudancas, 0);
}

// The window is on top from its start; its 100 ms start-up timer brings it to the front and
// leaves it open: only the operator's Esc ends it.
TEST_F(TelaPagamentoTeste, TheWindowStaysOpenOnTopAfterItsStartUpTimer) {
    TelaPagamento logica(contexto_);
    TfrmVendas_Pgto tela(logica);
    logica.FormShow();
    tela.sincronize();
    tela.armeTimers();
    bool abertaDepois = false;
    QTimer::singleShot(400, &tela, [&] {
        abertaDepois = tela.isVisible();
        QTest::keyClick(tela.campo(TelaPagamento::Campo::Forma1), Qt::Key_Escape);
    });
    tela.exec();
    EXPECT_TRUE(abertaDepois) << "the window closed itself";
    EXPECT_TRUE(tela.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(logica.fechada());
    EXPECT_EQ(logica.resultado().resultado, -1);
}

// The window fits an 800x600 screen with every control laid out and in sight, and beside the
// lines it lists the forms the operator may type, each with its code.
TEST_F(TelaPagamentoTeste, TheWindowFitsSmallScreensAndListsTheFormCodes) {
    TelaPagamento logica(contexto_);
    TfrmVendas_Pgto tela(logica);
    logica.FormShow();
    tela.show();
    tela.sincronize();
    EXPECT_EQ(ControlesForaDeLayout(&tela), QStringList());
    for (const QSize tela800 : {QSize(800, 600), QSize(1024, 768)}) {
        const QSize tamanho = tela.sizeHint().expandedTo(tela.minimumSizeHint());
        EXPECT_LE(tamanho.width(), tela800.width());
        EXPECT_LE(tamanho.height(), tela800.height() - 60) << "room for the window manager and the task bar";
        DimensioneJanela(&tela, tamanho.boundedTo(tela800));
        EXPECT_EQ(ControlesForaDaJanela(&tela), QStringList());
        EXPECT_EQ(RotulosCortados(&tela), QStringList());
    }
    QTableWidget* lista = tela.listaFormas();
    ASSERT_GT(lista->rowCount(), 0);
    for (int i = 0; i < lista->rowCount(); ++i) {
        const QString codigo = lista->item(i, 1)->text();
        EXPECT_EQ(codigo.size(), 3);
        RegFormaPagamento f;
        ASSERT_TRUE(ReturnFormaPagamento_ByCodigo(codigo.toInt(), f)) << codigo.toStdString();
        EXPECT_EQ(lista->item(i, 0)->text(), f.leia<"DESCRICAO">().trimmed());
        EXPECT_NE(f.leia<"CODIGOPEMU">(), CodigoFormaPemu::NuncaOferecida);
    }
    // What the list shows is what the field takes.
    QLineEdit* forma1 = tela.campo(TelaPagamento::Campo::Forma1);
    QTest::keyClicks(forma1, QString::number(lista->item(0, 1)->text().toInt()));
    QTest::keyClick(forma1, Qt::Key_Return);
    EXPECT_EQ(forma1->text(), lista->item(0, 0)->text());
}

}  // namespace

TEST_F(TelaPagamentoTeste, F10IdentifiesTheConsumerOnlyWhenTheOptionAsksAndNoCustomerIsIdentified) {
    const struct {
        const char* caso;
        bool opcao, cliente, quitadoPOS, oferecido;
    } casos[] = {
        {"option on, no customer", true, false, false, true},
        {"option off", false, false, false, false},
        {"customer identified", true, true, false, false},
        {"paid on a handheld terminal", true, false, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        contexto_.consultaDadosConsumidor = c.opcao;
        contexto_.cliente.identificado = c.cliente;
        contexto_.documentoQuitadoPOS = c.quitadoPOS;
        int chamadas = 0;
        contexto_.servicos.identifiqueConsumidor = [&chamadas] { ++chamadas; };
        TelaPagamento t(contexto_);
        t.FormShow();
        EXPECT_EQ(t.identificacaoConsumidorVisivel(), c.oferecido);
        EXPECT_TRUE(t.FormKeyDown(Qt::Key_F10));
        EXPECT_EQ(chamadas, c.oferecido ? 1 : 0);
    }
}

namespace {

// A form whose price group prices the oil at 7,00 instead of 7,50 (the filter is not in it).
class PrecoEspecialFormaTeste : public TelaPagamentoTeste {
protected:
    static constexpr int32_t Frota = 9, ValeCompra = 10, Grupo = 5;
    void SetUp() override {
        TelaPagamentoTeste::SetUp();
        formaComGrupo(Frota, 9, "CARTAO FROTA");
        formaComGrupo(ValeCompra, 1000, "VALE COMPRA");
        RegGrupoPreco g;
        g.grave<"INDEXFIELD">(Grupo);
        g.grave<"NOME">(QStringLiteral("FROTA"));
        ASSERT_EQ(GraveGrupoPreco(g), 0);
        contexto_.precoEspecialFormas = true;
        contexto_.servicos.precoEspecialItem = [](const TabelaPrecoEspecial& tabela, const RegCupomProduto& item,
                                                  Valor& preco) {
            if (tabela.TextoTabela != u"(FROTA)" || !item.leia<"PRODUTO_DESC">().startsWith(u"OLEO")) return false;
            preco = v("7,00");
            return true;
        };
    }
    static void formaComGrupo(int32_t indice, int32_t codigoPemu, const char* descricao) {
        RegFormaPagamento r;
        r.grave<"INDEXFIELD">(indice);
        r.grave<"CODIGOPEMU">(codigoPemu);
        r.grave<"CODIGOID">(indice);
        r.grave<"DESCRICAO">(QString::fromLatin1(descricao));
        r.grave<"DESCRICAOFISCAL">(QString::fromLatin1(descricao));
        r.grave<"TIPO">(7);
        r.grave<"CODTABELAPRECOESPECIAL">(Grupo);
        ASSERT_EQ(GraveFormaPagamento(r), 0);
    }
};

}  // namespace

TEST_F(PrecoEspecialFormaTeste, TheFormsPriceGroupGoesToTheSalesDiscountForThePartItPays) {
    // Oil 2 x 7,50 and a filter of 15,00: 30,00. At 7,00 the oil costs 1,00 less when the form
    // pays it all; a second line paying 20,00 of the 30,00 pays two thirds of it.
    const struct {
        const char* caso;
        const char *forma1, *valor1, *forma2, *valor2;
        const char *ajuste, *total;
    } casos[] = {
        {"the whole sale", "9", "29,00", nullptr, nullptr, "-1,00", "29,00"},
        {"more than the total (change)", "9", "50,00", nullptr, nullptr, "-1,00", "29,00"},
        {"the rest after cash", "1", "10,00", "9", "19,33", "-0,67", "29,33"},
        {"a form without a price group", "1", "30,00", nullptr, nullptr, "0,00", "30,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TelaPagamento t(contexto_);
        t.FormShow();
        linha(t, 1, QString::fromLatin1(c.forma1), QString::fromLatin1(c.valor1));
        if (c.forma2) linha(t, 2, QString::fromLatin1(c.forma2), QString::fromLatin1(c.valor2));
        EXPECT_EQ(ValorToTexto(t.ajustePrecoEspecial()), c.ajuste);
        EXPECT_EQ(ValorToTexto(t.valorTotal()), c.total);
        // Leaving the screen takes the special prices out of the sale's discount.
        t.btnCancelClick();
        EXPECT_EQ(ValorToTexto(t.resultado().descAcres), "0,00");
    }
    // A voucher never changes the price, whatever its group; nor does a form fixed for the sale.
    TelaPagamento t(contexto_);
    bool perguntado = false;
    EXPECT_TRUE(t.PrecoEspecialFormaPg(ValeCompra, perguntado, v("30,00"), v("30,00")).zero());
    EXPECT_EQ(ValorToTexto(t.PrecoEspecialFormaPg(Frota, perguntado, v("30,00"), v("30,00"))), "-1,00");
    contexto_.formaPagamentoDefinida = 1;
    EXPECT_TRUE(t.PrecoEspecialFormaPg(Frota, perguntado, v("30,00"), v("30,00")).zero());
    contexto_.formaPagamentoDefinida = 0;
}

TEST_F(PrecoEspecialFormaTeste, AFuelingPaidElsewhereKeepsItsPrice) {
    // The oil stands for a fueling whose payment a handheld terminal already took.
    const QVector<RegCupomProduto> itens = buffer_.itens();
    int oleo = -1;
    for (int i = 0; i < itens.size(); ++i)
        if (itens[i].leia<"PRODUTO_DESC">().startsWith(u"OLEO")) oleo = i;
    ASSERT_GE(oleo, 0);
    RegCupomProduto item = itens[oleo];
    ASSERT_TRUE(buffer_.BUFFER_RemovaItem(oleo + 1));
    item.grave<"INDEXFIELD_PEMUAUT">(77);
    buffer_.BUFFER_AddProduto(item);
    QList<int32_t> perguntados;
    contexto_.servicos.abastecimentoRecebidoFora = [&perguntados](int32_t id) {
        perguntados << id;
        return true;
    };
    bool perguntado = false;
    {
        TelaPagamento t(contexto_);
        EXPECT_TRUE(t.PrecoEspecialFormaPg(Frota, perguntado, v("30,00"), v("30,00")).zero());
    }
    EXPECT_EQ(perguntados, QList<int32_t>({77})) << "only the item with a fueling is asked about";
    contexto_.servicos.abastecimentoRecebidoFora = [](int32_t) { return false; };
    TelaPagamento t(contexto_);
    EXPECT_EQ(ValorToTexto(t.PrecoEspecialFormaPg(Frota, perguntado, v("30,00"), v("30,00"))), "-1,00");
}

TEST(PrecoEspecialForma, ShareAndDifferenceToTheCent) {
    const struct {
        const char *total, *item, *parte, *parcela;
    } parcelas[] = {
        {"30,00", "15,00", "30,00", "15,00"},
        {"0,00", "15,00", "10,00", "15,00"},
        {"30,00", "15,00", "20,00", "10,00"},
        {"30,00", "15,00", "10,00", "5,00"},
    };
    for (const auto& p : parcelas)
        EXPECT_EQ(ValorToTexto(ParcelaProporcional(v(p.total), v(p.item), v(p.parte))), p.parcela) << p.parte;
    EXPECT_EQ(ValorToTexto(DiferencaPrecoEspecial(v("15,00"), v("7,00"), v("7,50"))), "-1,00");
    EXPECT_EQ(ValorToTexto(DiferencaPrecoEspecial(v("10,00"), v("7,00"), v("7,50"))), "-0,67");
    EXPECT_EQ(ValorToTexto(DiferencaPrecoEspecial(v("10,00"), v("8,00"), v("7,50"))), "0,67");
    EXPECT_TRUE(DiferencaPrecoEspecial(v("10,00"), v("7,00"), Valor()).zero());
}

namespace {

// What the operator sees of the window: its title, every field's text, state and style, every
// label, the list of forms and where the window stands.
QStringList VistaDaJanela(TfrmVendas_Pgto& tela) {
    QStringList vista{tela.windowTitle(), QStringLiteral("%1,%2 %3x%4")
                                              .arg(tela.pos().x())
                                              .arg(tela.pos().y())
                                              .arg(tela.width())
                                              .arg(tela.height())};
    for (QLineEdit* e : tela.findChildren<QLineEdit*>())
        vista << QStringLiteral("campo [%1] ro=%2 visivel=%3 desfazer=%4 modificado=%5 cursor=%6 selecao=[%7] foco=%8 %9")
                     .arg(e->text())
                     .arg(e->isReadOnly())
                     .arg(e->isVisibleTo(&tela))
                     .arg(e->isUndoAvailable())
                     .arg(e->isModified())
                     .arg(e->cursorPosition())
                     .arg(e->selectedText())
                     .arg(tela.focusWidget() == e)
                     .arg(e->styleSheet());
    for (QLabel* l : tela.findChildren<QLabel*>())
        vista << QStringLiteral("rotulo [%1] visivel=%2 habilitado=%3").arg(l->text()).arg(l->isVisibleTo(&tela)).arg(l->isEnabled());
    QTableWidget* lista = tela.listaFormas();
    for (int i = 0; i < lista->rowCount(); ++i) vista << QStringLiteral("forma ") + lista->item(i, 0)->text();
    return vista;
}

}  // namespace

// One window serves the sales: the second sale's screen is the same window, and shows what a new
// window would for it, with nothing of the first sale (its form and value, the change, the text
// typed, where it was dragged, its automatic cash filling still pending) left in it.
TEST_F(TelaPagamentoTeste, TheWindowKeptForTheNextSaleShowsItClean) {
    TfrmVendas_Pgto* primeira = nullptr;
    // The first sale: its automatic cash filling armed and not yet run, the operator types a form,
    // a value with change and a text, drags the window away, and gives the payment up.
    contexto_.emissaoAutomatica = true;
    operador_.conduza(TfrmVendas_Pgto::NomeForma, [&](QDialog& d) {
        auto& tela = static_cast<TfrmVendas_Pgto&>(d);
        primeira = &tela;
        TelaPagamento& t = tela.logica();
        EXPECT_TRUE(t.timerFechamentoAutomaticoDinheiro());
        tela.show();
        QLineEdit* forma1 = tela.campo(TelaPagamento::Campo::Forma1);
        QLineEdit* valor1 = tela.campo(TelaPagamento::Campo::Valor1);
        // (an automatic emission's screen takes no Enter key: the rules are told it directly)
        QTest::keyClicks(forma1, "1");
        t.Enter();
        tela.sincronize();
        valor1->selectAll();
        QTest::keyClicks(valor1, "50");
        t.Enter();
        tela.sincronize();
        EXPECT_EQ(t.Troco(), "20,00");
        QLineEdit* info = tela.campo(TelaPagamento::Campo::InformacaoComplementar);
        info->setFocus();
        QTest::keyClicks(info, "PLACA XYZ");
        tela.move(tela.pos() + QPoint(37, 23));
        t.btnCancelClick();
        tela.sincronize();
        return t.resultado().resultado;
    });
    EXPECT_EQ(exiba().resultado, -1);
    ASSERT_NE(primeira, nullptr);
    EXPECT_FALSE(primeira->isVisible());

    contexto_.emissaoAutomatica = false;
    const int construidas = TfrmVendas_Pgto::Construidas();
    QStringList vista, nova;
    bool fechadaSozinha = true;
    operador_.conduza(TfrmVendas_Pgto::NomeForma, [&](QDialog& d) {
        auto& tela = static_cast<TfrmVendas_Pgto&>(d);
        EXPECT_EQ(&tela, primeira) << "a new window for the second sale";
        TelaPagamento& t = tela.logica();
        tela.show();
        // The first sale's 50 ms filling would have run before a later timer.
        bool depois = false;
        QTimer::singleShot(60, [&] { depois = true; });
        EXPECT_TRUE(EspereAte([&] { return depois; }));
        fechadaSozinha = t.fechada();
        vista = VistaDaJanela(tela);
        {
            TfrmVendas_Pgto fresca(t);
            fresca.sincronize();
            fresca.show();
            nova = VistaDaJanela(fresca);
        }
        t.digite(TelaPagamento::Campo::Forma1, "1");
        t.Enter();
        t.Enter();
        t.Enter();
        t.Enter();
        return t.fechada() ? t.resultado().resultado : 0;
    });
    const ResultadoPagamento r = exiba();
    EXPECT_FALSE(fechadaSozinha) << "the first sale's automatic filling paid the second";
    EXPECT_EQ(vista.join('\n').toStdString(), nova.join('\n').toStdString());
    EXPECT_EQ(r.resultado, 1);
    EXPECT_EQ(r.pago, v("30,00"));
    EXPECT_EQ(r.informacaoComplementar, QString());
    EXPECT_EQ(TfrmVendas_Pgto::Construidas() - construidas, 1) << "only the test's own window is new";
}

// A pre-defined form blocks the keyboard and mouse as the screen shows; a screen dropped before
// it closed gives them back, or the till would stay deaf.
TEST_F(TelaPagamentoTeste, AScreenDroppedBeforeItClosedGivesTheKeyboardBack) {
    ASSERT_GT(ReturnIndexFormaDinheiro(), 0);
    contexto_.formaPagamentoDefinida = ReturnIndexFormaDinheiro();
    {
        TelaPagamento t(contexto_);
        t.FormShow();
        EXPECT_TRUE(TecladoMouseBloqueados());
    }
    EXPECT_FALSE(TecladoMouseBloqueados());
    contexto_.formaPagamentoDefinida = 0;
}
