// Cheque printing: the consultation code, the bank layouts, the face and back commands, and both
// passes on the simulated cheque printer behind its pseudo-terminal.
#include "cheques/frmimpressaocheque_main.h"
#include "cheques/impressao_cheque.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "data/records/registros_ordenados.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QString codigoConsultaTeste(int32_t numero) {
    return QString::number(numero) + ReturnCodigoVerificador(QString::number(numero), 1);
}

TEST(ImpressaoCheque, CodesLayoutsAndPhones) {
    const QString d = ReturnCodigoVerificador("407", 1);
    const QString errado = QString::number((d.toInt() + 1) % 10);
    const struct { QString codigo; bool valido; int32_t numero; } codigos[] = {
        {"407" + d, true, 407}, {"407-" + d, true, 407}, {"407" + errado, false, 407}, {"-" + d, false, 0}, {"", false, 0},
    };
    for (const auto& c : codigos) {
        int32_t numero = -1;
        int digito = -1;
        EXPECT_EQ(LeiaCodigoConsulta(c.codigo, numero, digito), c.valido) << c.codigo.toStdString();
        EXPECT_EQ(numero, c.numero) << c.codigo.toStdString();
    }
    const struct { int32_t banco; char layout; } bancos[] = {{341, 'S'}, {237, '3'}, {1, '5'}, {999, 'K'}, {0, '1'}, {777, '1'}};
    for (const auto& b : bancos) EXPECT_EQ(LayoutBancoCheque(b.banco), QLatin1Char(b.layout)) << b.banco;
    EXPECT_EQ(FormateTelefone("3132221100"), "(31) 3222-1100");
    EXPECT_EQ(FormateTelefone("03132221100"), "(31) 3222-1100");
    EXPECT_EQ(FormateTelefone("32221100"), "32221100");
}

TEST(ImpressaoCheque, TheFaceAndTheBackAsThePrinterTakesThem) {
    EXPECT_EQ(ComandoFrenteCheque({341, "Belo Horizonte", "POSTO DEMO", QDate(2024, 3, 15), "1.098,70"}),
              QByteArray("\x1b" "BS\x1b" "CBELO HORIZONTE$\x1b" "D150324\x1bNPOSTO DEMO$\x1bv109870$"));
    EXPECT_EQ(ComandoFrenteCheque({777, "", "", QDate(2024, 3, 15), "5,00"}),
              QByteArray("\x1b" "B1\x1b" "CSAO PAULO$\x1b" "D150324\x1bN $\x1bv500$"));
    VersoCheque v;
    v.funcionario = "MARIA";
    v.formaPagamento = "CHEQUE PRE-DATADO 30 DIAS";
    v.codigoConsulta = "407-1";
    v.telResidencial = "31 3222 1100";
    v.endResidencial = QString(120 - 34, u'X');  // the whole line 120 characters
    v.placa = "ABC1234";
    const QList<QByteArray> t = ComandosVersoCheque(v);
    ASSERT_EQ(t.size(), 7);
    EXPECT_EQ(t[0], QByteArray("\x1bt\x12") + QByteArray(10, ' ') + "FUNC   : MARIA               " +
                        QByteArray("CHEQUE PRE-DATADO  (407-1)").rightJustified(30) + "\n");
    EXPECT_EQ(t[1].size(), 10 + 50 + 1);
    EXPECT_TRUE(t[1].startsWith(QByteArray(10, ' ') + "TEL.RES: 3132221100  PROP:   END: XXX"));
    EXPECT_EQ(t[2].size(), 10 + 50 + 1);
    EXPECT_EQ(t[3].size(), 10 + 20 + 1);
    EXPECT_TRUE(t[4].startsWith(QByteArray(10, ' ') + "TEL.COM: "));
    EXPECT_EQ(t[5], QByteArray(10, ' ') + QByteArray("PLACA  : ABC1234  VEICULO: ").leftJustified(50) + "\n");
    EXPECT_EQ(t[6], QByteArray("\x12\x1bS\x1bl"));
}

class ImpressaoChequeEstacao : public ::testing::Test {
protected:
    void consulta(int32_t numero, int16_t resultado) {
        const QString pasta = caminho(caminho(frmMain().PastaPrograma, "CONSULTAS"), "DATA");
        QDir().mkpath(pasta);
        RegConsultaCheckCheck c;
        c.grave<"NUMERO">(numero);
        c.grave<"RESULTADO">(resultado);
        c.grave<"SERVICO_EXTERNO">(1);
        c.grave<"TIPO_CONSULTA">(24);
        c.grave<"FUNCIONARIO">(QStringLiteral("MARIA"));
        c.grave<"FORMA_PAGAMENTO">(QStringLiteral("CHEQUE"));
        c.grave<"VALOR">(Valor::deInteiro(1098) + Valor::deBruto(7000));
        c.grave<"BANCO">(341);
        c.grave<"AGENCIA">(321);
        c.grave<"CONTA">(QStringLiteral("987654"));
        c.grave<"CHEQUE">(QStringLiteral("123456-7"));
        c.grave<"PLACA">(QStringLiteral("ABC1234"));
        ASSERT_EQ(GraveRegistroOrdenado(caminho(pasta, "CONSULTAS.DAT"), c, true), 0);
    }
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
};

// Both passes reach the simulated printer, one journal line each; the button takes them in turn.
TEST_F(ImpressaoChequeEstacao, BothPassesReachTheSimulatedPrinter) {
    consulta(407, 0);
    consulta(408, 1);
    estacao.escreva("CONFIG.INI", QStringLiteral("[Modulo de Vendas - Consulta e Impressão de Cheques]\r\n"
                                                 "ImpressaoCheques_PortaCOM=3\r\nImpressaoCheques_Dispositivo=SIMULADOR\r\n")
                                      .toLatin1());
    int numeroPorta = 0;
    std::unique_ptr<PortaImpressoraCheques> porta = PortaImpressoraChequesDaEstacao(numeroPorta, PDV_ECF_SIMULADOR);
    ASSERT_EQ(numeroPorta, 3);
    ASSERT_TRUE(porta);
    ImpressaoCheque l(porta.get(), numeroPorta);
    l.codigo = codigoConsultaTeste(408);
    op.responda(mrOk);
    EXPECT_FALSE(l.saiaCodigo()) << "a negative consultation";
    EXPECT_EQ(op.pedidos().last().texto.toStdString(), "O resultado desta consulta foi NEGATIVO!\rRECEBIMENTO NÃO AUTORIZADO!");
    l.codigo = codigoConsultaTeste(407);
    ASSERT_TRUE(l.saiaCodigo());
    EXPECT_EQ(l.valor, "1.098,70");
    EXPECT_EQ(l.tipoConsulta(), "CHECK-CHECK+");
    EXPECT_EQ(l.cupom(), "NÃO EMITIDO");
    op.responda(mrOk).responda(mrOk);
    ASSERT_TRUE(l.imprima());
    EXPECT_EQ(l.legendaBotao(), "Imprimir verso (F4)");
    ASSERT_TRUE(l.imprima());
    EXPECT_EQ(l.legendaBotao(), "Imprimir cheque (F4)");
    PararImpressoraChequesSimulada();
    QFile jornal(caminho(PastaImpressoraChequesSimulada(), "JORNAL.TXT"));
    ASSERT_TRUE(jornal.open(QIODevice::ReadOnly));
    const QList<QByteArray> passes = jornal.readAll().split('\n');
    ASSERT_GE(passes.size(), 2);
    EXPECT_TRUE(passes[0].startsWith("<ESC>BS<ESC>CSAO PAULO$<ESC>D")) << passes[0].toStdString();
    EXPECT_TRUE(passes[0].contains("<ESC>v109870$")) << passes[0].toStdString();
    EXPECT_TRUE(passes[1].startsWith("<ESC>t<12>          FUNC   : MARIA")) << passes.join("|").toStdString();
    EXPECT_TRUE(passes[1].contains("PLACA  : ABC1234")) << passes[1].toStdString();
}

// Without a port nothing is sent, no error is told, and the button still goes to the back.
TEST_F(ImpressaoChequeEstacao, WithoutAPortNothingIsSentAndTheButtonTurns) {
    consulta(407, 0);
    ImpressaoCheque l(nullptr, 0);
    l.codigo = codigoConsultaTeste(407);
    ASSERT_TRUE(l.saiaCodigo());
    op.responda(mrOk);
    EXPECT_TRUE(l.imprima());
    EXPECT_EQ(l.legendaBotao(), "Imprimir verso (F4)");
    op.responda(mrCancel);
    EXPECT_FALSE(l.imprima());
    EXPECT_EQ(l.legendaBotao(), "Imprimir verso (F4)");
}

// The window fits 800x600 and shows the consultation the code gives; F4 is usable only then.
TEST_F(ImpressaoChequeEstacao, TheWindowFits) {
    consulta(407, 0);
    TfrmImpressaoCheque_Main forma(nullptr, 0, codigoConsultaTeste(407));
    EXPECT_EQ(ControlesForaDeLayout(&forma).join('\n'), QString());
    EXPECT_FALSE(forma.botaoImprimir()->isEnabled());
    forma.CODConsultaExit();
    EXPECT_TRUE(forma.botaoImprimir()->isEnabled());
    for (const QSize t : {QSize(800, 600), QSize(1024, 768)}) {
        EXPECT_LE(forma.minimumSizeHint().width(), t.width());
        forma.show();
        DimensioneJanela(&forma, forma.sizeHint().boundedTo(t));
        EXPECT_EQ(ControlesForaDaJanela(&forma).join('\n'), QString());
        EXPECT_EQ(RotulosCortados(&forma).join('\n'), QString());
    }
}

}  // namespace
