// The justified cancellations read back: the cash report's section, the shift export's lines
// (that shift's only) and the reason of one coupon's cancellation.
#include "common/texto.h"
#include "registry/employees/demo_funcionarios.h"
#include "sales/cupons_cancelados.h"
#include "sales/venda_teste.h"

namespace {

class CuponsCancelados : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        OperadorDemo demo;
        ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    }
    void cancelado(int32_t cupom, int32_t caixa, int32_t responsavel, const char* valor, const char* motivo,
                   const char* obs = "") {
        CupomCancelado c;
        c.responsavelCodigoPemu = responsavel;
        c.terminal = 3;
        c.dataHora = Valor::deInteiro(63800000000);
        c.numeroSerieECF = QStringLiteral("BE0911");
        c.cupom = cupom;
        c.caixa = caixa;
        c.valor = TextoToValor(QString::fromLatin1(valor));
        c.motivo = QString::fromUtf8(motivo);
        c.observacao = QString::fromUtf8(obs);
        c.clienteNome = QString(60, 'A');
        c.cpfCnpj = QStringLiteral("123.456.789-09");
        c.nomeMaquina = QStringLiteral("CAIXA3");
        ASSERT_TRUE(RegistreCupomCancelado(c));
    }
};

TEST_F(CuponsCancelados, AShiftWithoutCancellationsSaysSoAndExportsNothing) {
    QStringList lista{"velha"};
    RelacioneCuponsCancelados(100, lista, 48);
    EXPECT_EQ(lista, QStringList{CentralizeTexto(QStringLiteral("NENHUM CUPOM FOI CANCELADO"), 48)});
    ExporteCuponsCancelados(100, lista);
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_EQ(ReturnMotivoCancelamento(5), "");
}

TEST_F(CuponsCancelados, TheSectionTheExportAndTheReasonOfTheShiftsRows) {
    cancelado(11, 99, 1001, "1,00", "ANTERIOR");
    cancelado(12, 100, 1002, "1.234,50", "CONSUMIDOR DESISTIU DA COMPRA", "TROCOU DE IDEIA");
    cancelado(13, 100, 7777, "10,00", "VENDA INCORRETA DE PRODUTOS");
    cancelado(14, 101, 1001, "2,00", "POSTERIOR");

    QStringList lista;
    RelacioneCuponsCancelados(100, lista, 48);
    // On 48 columns: coupon 6, operator 3, terminal 3, value 9, the reason cut at the line's end.
    const QStringList esperada{
        "CUPOM  OP. ECF  VALOR R$  MOTIVO                ",
        QString(48, '-'),
        "N/D    2   3     1234,50  CONSUMIDOR DESISTIU DA",
        "N/D    N/D 3       10,00  VENDA INCORRETA DE PRO",
        QString(48, '-'),
        "2 CUPONS          1244,50                       ",
    };
    EXPECT_EQ(lista, esperada) << lista.join('|').toStdString();

    ExporteCuponsCancelados(100, lista);
    ASSERT_EQ(lista.size(), 2) << "only the exported shift's rows, never the later shifts'";
    const QStringList campos = lista[0].mid(4).split(QStringLiteral("þþ"));
    ASSERT_EQ(campos.size(), 18) << lista[0].toStdString();
    EXPECT_EQ(campos[1], "12");
    EXPECT_EQ(campos[2], "1002");
    EXPECT_EQ(campos[13], "1234,50");
    EXPECT_EQ(campos[16], QString(50, 'A')) << "the name keeps its first 50 characters";
    EXPECT_EQ(campos[17], "12345678909");

    EXPECT_EQ(ReturnMotivoCancelamento(12), "CONSUMIDOR DESISTIU DA COMPRA (TROCOU DE IDEIA)");
    EXPECT_EQ(ReturnMotivoCancelamento(13), "VENDA INCORRETA DE PRODUTOS");
}

TEST_F(CuponsCancelados, OneCancellationIsCountedAsOneCoupon) {
    cancelado(21, 200, 1001, "5,00", "CONSUMIDOR DESISTIU DA COMPRA");
    QStringList lista;
    RelacioneCuponsCancelados(200, lista, 40);
    // On 40 columns the header's reason takes 20 (the header is not cut), the total line 16 and 24.
    const QStringList esperada{
        "CUPOM OP EC VALOR R$  MOTIVO              ",
        QString(40, '-'),
        "N/D   1  3      5,00  CONSUMIDOR DESISTI",
        QString(40, '-'),
        "1 CUPOM         5,00                    ",
    };
    EXPECT_EQ(lista, esperada) << lista.join('|').toStdString();
}

}  // namespace
