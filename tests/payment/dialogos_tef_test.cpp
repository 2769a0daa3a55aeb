// The rules of the dialogs of the dedicated TEF dialogue, the TEF menus and the authorisation
// code entry, driven without a screen; and their windows, which restyle only what changed.
#include "common/estado.h"
#include "common/valores.h"
#include "payment/tef/codigo_autorizacao.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/dialogos_tef.h"
#include "payment/tef/frmtefdedicada_dialogos.h"
#include "payment/tef/frmtefdedicada_status.h"
#include "payment/tef/menus_tef.h"
#include "payment/tef/painel_tef.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"
#include "support/sonda_estilos.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(LeituraCampoTEF, LengthsOutsideTheLimitsAreRefusedWithTheirMessage) {
    struct Caso {
        int minimo, maximo;
        const char* texto;
        const char* mensagem;  // nullptr: accepted
    } casos[] = {
        {4, 4, "123", "ATENÇÃO\r\rEste campo deve ter 4 caracteres!"},
        {4, 4, "1234", nullptr},
        {2, 6, "1", "ATENÇÃO\r\rEste campo deve ter no mínimo 2 e no máximo 6 caracteres!"},
        {0, 0, "", nullptr},
    };
    for (const Caso& c : casos) {
        OperadorRoteirizado operador;
        if (c.mensagem) operador.responda(mrOk);
        LeituraCampoTEF campo;
        campo.prepare(LeituraCampoTEF::Livre, "TITULO", c.minimo, c.maximo);
        campo.digite(c.texto);
        EXPECT_EQ(campo.Enter(), c.mensagem == nullptr) << c.texto;
        if (c.mensagem) EXPECT_EQ(operador.pedidos().value(0).texto, QString::fromUtf8(c.mensagem));
        else EXPECT_EQ(campo.resultado(), LeituraCampoTEF::Valor);
    }
}

TEST(LeituraCampoTEF, KeysEachModeTakes) {
    LeituraCampoTEF campo;
    campo.prepare(LeituraCampoTEF::Digitos, "X", 0, 5);
    campo.digite("1a2.3,45678");
    EXPECT_EQ(campo.texto(), "12345") << "digits only, up to the maximum";
    campo.prepare(LeituraCampoTEF::Numero, "X", 0, 10);
    campo.digite("1a2.3,4");
    EXPECT_EQ(campo.texto(), "12.3,4");
    campo.prepare(LeituraCampoTEF::Livre, "X", 0, 10);
    campo.digite("joão");
    EXPECT_EQ(campo.texto(), QStringLiteral("JOÃO")) << "typed in capitals";
    campo.prepare(LeituraCampoTEF::Dinheiro, "X", 0, 10);
    campo.digite("12,5");
    ASSERT_TRUE(campo.Enter());
    EXPECT_EQ(campo.resposta(), "12,50");
    EXPECT_EQ(campo.largura(), 95);
    campo.prepare(LeituraCampoTEF::Livre, "X", 0, 40);
    EXPECT_EQ(campo.largura(), 257);
}

TEST(LeituraCampoTEF, AnEmptyAnswerToADateTitleTakesTheDateBeforeTheMark) {
    LeituraCampoTEF campo;
    campo.prepare(LeituraCampoTEF::Livre, "Data do cheque 12/06/2024 (DDMMAAAA)", 0, 8);
    ASSERT_TRUE(campo.Enter());
    EXPECT_EQ(campo.resposta(), "12062024");
}

TEST(LeituraCampoTEF, TheAccessPasswordModeInsistsUntilTheRightPassword) {
    EstacaoTemporaria estacao;
    configuracaoTEF().SenhaAcessoTEF = QString::fromLatin1(SenhaAcessoTEFPadrao);
    OperadorRoteirizado operador;
    operador.responda(mrOk).responda(mrOk);
    LeituraCampoTEF campo;
    campo.prepare(LeituraCampoTEF::Senha, "Senha de acesso", 3, 10);
    for (const char* errada : {"123", "90790818"}) {
        campo.definaTexto(errada);
        EXPECT_FALSE(campo.Enter());
        EXPECT_FALSE(campo.concluido());
        EXPECT_TRUE(campo.texto().isEmpty());
    }
    EXPECT_EQ(operador.pedidos().value(0).texto, QStringLiteral("Senha de acesso inválida!"));
    campo.definaTexto(SenhaAcessoTEFPadrao);
    EXPECT_TRUE(campo.Enter());
    // The password is a setting: another one replaces the old one.
    configuracaoTEF().SenhaAcessoTEF = "4321";
    operador.responda(mrOk);
    campo.prepare(LeituraCampoTEF::Senha, "Senha de acesso", 3, 10);
    campo.definaTexto(SenhaAcessoTEFPadrao);
    EXPECT_FALSE(campo.Enter());
    campo.definaTexto("4321");
    EXPECT_TRUE(campo.Enter());
    configuracaoTEF() = ConfiguracaoTEF();
}

TEST(LeituraCampoTEF, GoBackAndCancel) {
    LeituraCampoTEF campo;
    campo.prepare(LeituraCampoTEF::Livre, "X", 0, 4);
    campo.F5();
    EXPECT_EQ(campo.resultado(), LeituraCampoTEF::Voltar);
    campo.prepare(LeituraCampoTEF::Livre, "X", 0, 4);
    campo.Esc();
    EXPECT_EQ(campo.resultado(), LeituraCampoTEF::Cancelar);
}

TEST(LeituraCampoTEF, AnswersOfTheChequeConsultationScreen) {
    TelaConsultaChequeTEF tela{"529.982.247-25", "15/07/2024", ""};
    instaleTelaConsultaChequeTEF([&tela] { return &tela; });
    struct Caso {
        const char* titulo;
        const char* resposta;
    } casos[] = {{"Emitente tem CPF?", "0"}, {"Numero do documento", "52998224725"}, {"Data do cheque (DDMMAAAA)", "15072024"}};
    for (const Caso& c : casos) {
        LeituraCampoTEF campo;
        campo.prepare(LeituraCampoTEF::Livre, c.titulo, 0, 20);
        ASSERT_TRUE(campo.respostaAutomatica()) << c.titulo;
        EXPECT_EQ(campo.resposta(), c.resposta) << c.titulo;
    }
    tela.documento = "11.222.333/0001-81";
    LeituraCampoTEF campo;
    campo.prepare(LeituraCampoTEF::Livre, "CPF ou CNPJ", 0, 2);
    ASSERT_TRUE(campo.respostaAutomatica());
    EXPECT_EQ(campo.resposta(), "1");
    instaleTelaConsultaChequeTEF(nullptr);
    campo.prepare(LeituraCampoTEF::Livre, "CPF ou CNPJ", 0, 2);
    EXPECT_FALSE(campo.respostaAutomatica());
}

TEST(LeituraChequeTEF, TypedFieldsArePaddedAndEmptyCheckDigitsAnswerZero) {
    LeituraChequeTEF cheque;
    cheque.prepare("Cheque");
    cheque.aoExibir();
    ASSERT_FALSE(cheque.concluido()) << "no reader: the fields are typed";
    cheque.digite("18");
    cheque.Enter();   // Comp
    cheque.digite("341");  // Banco moves on by itself
    cheque.digite("12");
    cheque.Enter();   // Agência
    cheque.Enter();   // C1 left empty
    cheque.digite("98765");
    cheque.Enter();   // Conta
    cheque.Enter();   // C2 left empty
    cheque.digite("000123");  // Cheque
    cheque.digite("4");       // C3
    ASSERT_TRUE(cheque.F4());
    EXPECT_EQ(cheque.resposta(), QStringLiteral("0:01834100120000009876500001234"));
}

TEST(LeituraChequeTEF, FieldsAreCheckedInOrder) {
    OperadorRoteirizado operador;
    operador.responda(mrOk).responda(mrOk);
    LeituraChequeTEF cheque;
    cheque.prepare("Cheque");
    EXPECT_FALSE(cheque.F4());
    EXPECT_EQ(operador.pedidos().value(0).texto, QStringLiteral("Campo \"Compensação\" inválido!"));
    EXPECT_EQ(cheque.campoAtual(), 0);
    cheque.digite("018001");
    cheque.foque(2);
    EXPECT_FALSE(cheque.F4());
    EXPECT_EQ(operador.pedidos().value(1).texto, QStringLiteral("Campo \"Agencia\" inválido!"));
    EXPECT_EQ(cheque.campoAtual(), 2);
}

TEST(LeituraChequeTEF, TheReaderFillsTheChequeOrGoesBackWhenItReadsNothing) {
    QString lido;
    instaleLeitorCMC7TEF([&lido] { return lido; });
    LeituraChequeTEF cheque;
    cheque.prepare("Cheque");
    cheque.aoExibir();
    EXPECT_EQ(cheque.resultado(), LeituraChequeTEF::Voltar);
    instaleLeitorCMC7TEF(nullptr);
}

TEST(MenuOpcoesTEF, OptionsBecomeNumberedLinesAndEnterGivesTheNumber) {
    MenuOpcoesTEF menu;
    menu.prepare("Forma", "1:Crédito;2:Débito;");
    EXPECT_EQ(menu.linhas(), (QStringList{QStringLiteral("1 - CRÉDITO"), QStringLiteral("2 - DÉBITO")}));
    EXPECT_EQ(menu.selecionada(), 0);
    menu.selecione(1);
    ASSERT_TRUE(menu.Enter());
    EXPECT_EQ(menu.resultado(), 2);
    // A last option without its ";" is still an option.
    menu.prepare("Forma", "1:A vista;2:Parcelado");
    EXPECT_EQ(menu.linhas().size(), 2);
    menu.prepare("Forma", "Sem numero;");
    EXPECT_FALSE(menu.Enter()) << "a line without a number keeps the menu open";
    menu.Esc();
    EXPECT_EQ(menu.resultado(), MenuOpcoesTEF::Cancelar);
}

TEST(StatusTEFDedicada, EscAsksAndOnlyYesRequestsTheCancel) {
    StatusTEFDedicada status;
    EXPECT_FALSE(status.FormKeyDown(Qt::Key_Escape)) << "no dialogue running";
    status.inicieDialogo();
    OperadorRoteirizado operador;
    operador.responda(mrNo).responda(mrYes);
    EXPECT_TRUE(status.FormKeyDown(Qt::Key_Escape));
    EXPECT_FALSE(status.cancelamentoSolicitado());
    EXPECT_TRUE(status.FormKeyDown(Qt::Key_Escape));
    EXPECT_TRUE(status.cancelamentoSolicitado());
    EXPECT_EQ(operador.pedidos().value(0).titulo, QStringLiteral("ATENÇÃO"));
    status.definaOperador("insira o cartão");
    EXPECT_EQ(status.linhaOperador(), QStringLiteral("INSIRA O CARTÃO"));
    status.definaCliente({});
    EXPECT_EQ(status.linhaCliente(), "PROCESSANDO, AGUARDE...");
}

// The dedicated TEF's windows follow every message and key: a header or field is restyled only
// when its state changes, never repolished under the sheet it has.
TEST(TelasTEFDedicada, AnUpdateRepolishesNothingUnderTheSheetItHas) {
    StatusTEFDedicada status;
    TfrmTEFDedicada_Status janela(status);
    janela.show();
    janela.atualize();
    SondaEstilos sonda(&janela);
    status.definaOperador("insira o cartão");
    janela.atualize();
    janela.atualize();
    EXPECT_EQ(sonda.repetidas, QStringList());

    OperadorRoteirizado operador;
    QStringList repetidas{"not shown"};
    operador.conduza(TfrmTEFDedicada_LeituraCheque::NomeForma, [&](QDialog& d) {
        d.show();
        SondaEstilos s(&d);
        QTest::keyClicks(&d, "0183");
        repetidas = s.repetidas;
        return int(QDialog::Rejected);
    });
    QString texto;
    TfrmTEFDedicada_LeituraCheque::Execute(QStringLiteral("CHEQUE"), texto);
    EXPECT_EQ(repetidas, QStringList());
}

TEST(CodigoAutorizacaoCartao, TheCodePageWantsThreeCharactersOrMore) {
    OperadorRoteirizado operador;
    operador.responda(mrOk).responda(mrOk);
    CodigoAutorizacaoCartao d;
    d.prepare(CodigoAutorizacaoCartao::NumeroAUT, "CARTAO", TextoToValor("1234,5"));
    EXPECT_EQ(d.valor(), "1.234,50");
    d.digite("a1");
    EXPECT_FALSE(d.Enter());
    EXPECT_EQ(operador.pedidos().value(0).texto, QStringLiteral("Informe um código de autorização válido!"));
    d.Esc();
    EXPECT_FALSE(d.concluido()) << "Esc does not close the dialog";
    EXPECT_EQ(operador.pedidos().value(1).texto,
              QStringLiteral("Informação do código de autorização da transação obrigatória para finalização da venda!"));
    d.digite("b2c3d4e5f6g7");
    EXPECT_EQ(d.texto(), "A1B2C3D4E5") << "upper case, at most 10";
    ASSERT_TRUE(d.Enter());
    EXPECT_EQ(d.resposta(), "A1B2C3D4E5");
}

TEST(CodigoAutorizacaoCartao, TheDigitsPageWantsExactlyFourDigits) {
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    CodigoAutorizacaoCartao d;
    d.prepare(CodigoAutorizacaoCartao::NumeroCartao, "CARTAO", TextoToValor("10"));
    d.digite("12a4");
    EXPECT_FALSE(d.Enter());
    EXPECT_EQ(operador.pedidos().value(0).texto, QStringLiteral("Informe os quatro últimos número do cartão."));
    d.definaTexto("1234");
    ASSERT_TRUE(d.Enter());
    EXPECT_EQ(d.resposta(), "1234");
}

}  // namespace
