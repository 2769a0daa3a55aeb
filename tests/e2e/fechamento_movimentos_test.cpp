// The demo station's shift closed by the keyboard with a supply, a withdrawal typed by the
// operator and a withdrawal made of the smart safe's deposit on it: the cash in hand the closing
// expects counts all three, and the export carries the safe's deposit as a withdrawal row.
#include "e2e/caixa_e2e.h"

#include "common/arquivos_opcoes.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "data/records/layouts_movimentos.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace {

QStringList camposLinhaFM(const QString& linha) {
    const QString sep = QString(QChar(0x00FE));
    if (!linha.startsWith(sep) || !linha.endsWith(sep)) return {};
    return linha.mid(1, linha.size() - 2).split(sep + sep);
}

TEST_F(CenarioE2E, AShiftWithASupplyAWithdrawalAndASafeDepositIsClosedByTheKeyboard) {
    ASSERT_TRUE(GraveChaveINI(caixa_->arquivo("CONFIG.INI"), QStringLiteral("Modulo Leitura das Bombas - Configuracoes"),
                              QStringLiteral("QEVO_QdeAbastecimentosPendentes_Fechamento_CX"), QStringLiteral("999")));
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    // A 3,50 soft drink paid in cash.
    ASSERT_TRUE(caixa_->venda(ProdutosDemo::Refrigerante350, "3,50"));
    ASSERT_TRUE(caixa_->volteListaCaixas());

    // 2 Suprimento 100,00, then 1 Sangria 30,00 typed by the operator.
    ASSERT_TRUE(caixa_->abraMovimento(2, QStringLiteral("Suprimento")));
    ASSERT_TRUE(caixa_->lanceMovimento(QStringLiteral("TROCO"), "100,00", false));
    ASSERT_TRUE(caixa_->aguardeNoJornal("CMD Suprimento 100,00|Dinheiro"));
    ASSERT_TRUE(caixa_->abraMovimento(1, QStringLiteral("Sangria")));
    ASSERT_TRUE(caixa_->lanceMovimento(QStringLiteral("BANCO"), "30,00", true));
    ASSERT_TRUE(caixa_->aguardeNoJornal("CMD Sangria 30,00"));

    // The back office then turns the safe on: the next withdrawal is the safe's 50,00 deposit.
    ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169048.PEMU"), caixa_->arquivo("DATA/WC6169048.PEMU"),
                                   {"ATIVO=T", "INTEGRACAO_COFRE_HABILITADO=T", "INTEGRACAO_COFRE_CODIGOCOFRE=C77",
                                    "TIPO_INTEGRACAO=4", "PROTEGE_USUARIO=posto", "PROTEGE_SENHA=segredo",
                                    "NUMERO_VIAS_COMPROVANTE_NAO_FISCAL=1"}));
    ASSERT_TRUE(QDir().mkpath(caixa_->arquivo("DATA/COFRE_SIMULADO")));
    QFile depositos(caixa_->arquivo("DATA/COFRE_SIMULADO/DEPOSITOS.TXT"));
    ASSERT_TRUE(depositos.open(QIODevice::WriteOnly));
    // Today's deposit: the safe is asked for the last three days.
    depositos.write("9001;4411;50.00;OPERADOR;" + QDate::currentDate().toString("dd/MM/yyyy").toLatin1() + ";08:10;T\r\n");
    depositos.close();
    ASSERT_TRUE(caixa_->abraMovimento(1, QStringLiteral("Sangria")));
    ASSERT_TRUE(caixa_->lanceMovimento(QStringLiteral("COFRE"), QString(), false));
    ASSERT_TRUE(caixa_->aguardeNoJornal("CMD Sangria 50,00"));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::MenuLancamentos));
    tela_.tecle("Escape");
    ASSERT_TRUE(tela_.aguardeFechar(Janelas::PadraoMenuLancamentos));

    // F10 on the open shift: the closing form, F4 closes, with the cash in hand 23,50 declared.
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Principal));
    QString exportado;
    ASSERT_TRUE(caixa_->fecheTurnoPorTeclas(QStringLiteral("23,50"), &exportado));
    const QDir share(caixa_->arquivo("DATA/SHARE"));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Principal));
    ASSERT_EQ(caixa_->termine(), 0);

    // 103,50 taken in (the sale and the supply) and nothing over or short: the 23,50 declared is
    // 3,50 + 100,00 - 30,00 - 50,00, both withdrawals counted.
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB",
                               "SELECT VALOR_FECHAMENTO, DIF_CAIXA FROM CAIXAS_TOTAL WHERE DATA_FECHAMENTO > 0"),
              (QList<QStringList>{{"103,5", "0"}}));
    // The shift's movements file: the supply, the typed withdrawal and the safe's.
    QFile arquivo(caixa_->arquivo("DATA/W6169033.DAT"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    QStringList movimentos;
    for (qsizetype i = 0; i + RegSangria::Tamanho <= bytes.size(); i += RegSangria::Tamanho) {
        const RegSangria r = RegSangria::deBytes(QByteArrayView(bytes.constData() + i, RegSangria::Tamanho));
        movimentos << QString::number(r.leia<"TIPO">()) + ' ' + r.leia<"OBSERVACAO">().trimmed();
    }
    EXPECT_EQ(movimentos, (QStringList{"1 TROCO", "0 BANCO", "0 COFRE"}));
    // The deposit's row under its transaction number, exported as a withdrawal line.
    const auto linhas = caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT INDEXFIELD, BRINKS_ID_DEPOSITO, VALOR FROM SANGRIA_MAIN");
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].mid(1), (QStringList{"4411", "50"}));
    QFile f(share.filePath(exportado));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QStringList> sangrias;
    for (const QString& l : Codec::deWin1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (camposLinhaFM(l).value(0) == "29") sangrias << camposLinhaFM(l);
    ASSERT_EQ(sangrias.size(), 1);
    EXPECT_EQ(sangrias[0].value(1), linhas[0][0]);
    EXPECT_EQ(sangrias[0].value(7), "50,00");
    EXPECT_EQ(sangrias[0].value(13), "4411");
}

}  // namespace
