// A supply and a withdrawal typed on the movements menu of the register list (F7): each is kept in
// the shift's movements file and the server database and printed as a non-fiscal receipt.
#include "e2e/caixa_e2e.h"

#include "common/valores.h"
#include "data/records/layouts_movimentos.h"

#include <QFile>

namespace {

TEST_F(CenarioE2E, ASupplyAndAWithdrawalAreTypedOnTheMovementsMenu) {
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    ASSERT_TRUE(caixa_->volteListaCaixas());

    // 2 Suprimento: 100,00; then 1 Sangria: 30,00 of the 100,00 in the till.
    ASSERT_TRUE(caixa_->abraMovimento(2, QStringLiteral("Suprimento")));
    ASSERT_TRUE(caixa_->lanceMovimento(QStringLiteral("TROCO INICIAL"), "100,00", false));
    ASSERT_TRUE(caixa_->aguardeNoJornal("CMD Suprimento 100,00|Dinheiro"));
    ASSERT_TRUE(caixa_->abraMovimento(1, QStringLiteral("Sangria")));
    ASSERT_TRUE(caixa_->lanceMovimento(QStringLiteral("DEPOSITO BANCO"), "30,00", true));
    ASSERT_TRUE(caixa_->aguardeNoJornal("CMD Sangria 30,00"));
    // The menu comes back after each movement; ESC leaves it for the register list.
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::MenuLancamentos));
    tela_.tecle("Escape");
    ASSERT_TRUE(tela_.aguardeFechar(Janelas::PadraoMenuLancamentos));
    ASSERT_EQ(caixa_->termine(), 0);

    // Each on its own non-fiscal receipt, in that order.
    const QStringList jornal = caixa_->jornal();
    const auto linha = [&](const QString& trecho) {
        for (qsizetype i = 0; i < jornal.size(); ++i)
            if (jornal[i].startsWith(trecho)) return i;
        return qsizetype(-1);
    };
    const qsizetype suprimento = linha(QStringLiteral("IMP SUPRIMENTO                                100,00"));
    const qsizetype sangria = linha(QStringLiteral("IMP SANGRIA                                    30,00"));
    ASSERT_GE(suprimento, 0) << jornal.join('\n').toStdString();
    ASSERT_GT(sangria, suprimento) << jornal.join('\n').toStdString();
    EXPECT_EQ(caixa_->conteNoJornal("COMPROVANTE NAO FISCAL"), 2);
    // The receipt's number (its COO, on the header line above it).
    const auto coo = [&](qsizetype linhaValor) {
        for (qsizetype i = linhaValor; i >= 0; --i)
            if (const qsizetype p = jornal[i].indexOf(QStringLiteral("COO:")); p >= 0)
                return jornal[i].mid(p + 4, 6).toInt();
        return -1;
    };
    const int cooSuprimento = coo(suprimento), cooSangria = coo(sangria);

    // The shift's movements file: a supply (kind 1) and a withdrawal (kind 0) of the shift, in
    // cash, by the operator (back-office code 1001), with their remarks and receipts' numbers.
    QFile arquivo(caixa_->arquivo("DATA/W6169033.DAT"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    ASSERT_EQ(bytes.size() % RegSangria::Tamanho, 0);
    QList<RegSangria> movimentos;
    for (qsizetype i = 0; i < bytes.size(); i += RegSangria::Tamanho) {
        const RegSangria r = RegSangria::deBytes(QByteArrayView(bytes.constData() + i, RegSangria::Tamanho));
        if (!r.leia<"DELETED">()) movimentos << r;
    }
    ASSERT_EQ(movimentos.size(), 2);
    const auto turnos = caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT INDEXFIELD FROM CAIXAS_TOTAL");
    ASSERT_EQ(turnos.size(), 1);
    const struct {
        int tipo;
        const char* valor;
        const char* observacao;
        int coo;
    } esperados[] = {{1, "100,00", "TROCO INICIAL", cooSuprimento}, {0, "30,00", "DEPOSITO BANCO", cooSangria}};
    for (int i = 0; i < 2; ++i) {
        const RegSangria& r = movimentos[i];
        EXPECT_EQ(QString::number(r.leia<"COD_CAIXA">()), turnos[0][0]);
        EXPECT_EQ(r.leia<"TIPO">(), esperados[i].tipo);
        EXPECT_EQ(r.leia<"VALOR">(), TextoToValor(QString::fromLatin1(esperados[i].valor)));
        EXPECT_EQ(r.leia<"OBSERVACAO">().trimmed(), QString::fromUtf8(esperados[i].observacao));
        EXPECT_EQ(r.leia<"CODPEMU_FORMAPG">(), 1);
        EXPECT_EQ(r.leia<"CODPEMU_FUNCIONARIO">(), 1001);
        EXPECT_GT(esperados[i].coo, 0);
        EXPECT_EQ(r.leia<"NUMERO_COO">(), esperados[i].coo);
    }
    // The shift's cash entries in the server database: 100,00 in, 30,00 out (DC 1).
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT DC, VALOR FROM CAIXAS_LANCAMENTOS WHERE CODIGO_CAIXA = " +
                                                         turnos[0][0] + " ORDER BY DC"),
              (QList<QStringList>{{"0", "100"}, {"1", "30"}}));
}

}  // namespace
