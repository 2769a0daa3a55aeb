// A person consults a cheque on the demo station: F8 on the register list opens the on-line
// consultation for the shift, the cheque comes from the simulated reader, F4 asks our simulated
// service, and F1 lists the consultation, whose report Enter produces again.
#include "e2e/caixa_e2e.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString ConsultaCheques = QStringLiteral("Consulta de cheques");

TEST_F(CenarioE2E, AChequeReadByTheReaderIsConsultedListedAndReopened) {
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    ASSERT_TRUE(caixa_->volteListaCaixas());
    tela_.tecle("F8");
    ASSERT_TRUE(caixa_->aguardeAtiva(ConsultaCheques));
    // OPERADOR DEMO, his password, the payment form 2 CHEQUE; "Banco" calls the reader.
    tela_.digite(QStringLiteral("1"));
    tela_.tecle("Return");
    tela_.digite(QStringLiteral("1234"));
    tela_.tecle("Return");
    tela_.digite(QStringLiteral("2"));
    tela_.tecle("Return");
    // The reader's dialog passes the next cheque of the simulated reader and the value follows.
    const QString leitora = caixa_->arquivo(QStringLiteral("DATA/LEITORA_CHEQUES_SIMULADA/JORNAL.TXT"));
    ASSERT_TRUE(AguardeCondicao([&] { return QFile::exists(leitora); }, LimiteEventoE2E));
    ASSERT_TRUE(caixa_->aguardeAtiva(ConsultaCheques));
    AguardeCondicao([] { return false; }, 500);
    tela_.digite(QStringLiteral("150"));
    tela_.tecle("Return");
    tela_.digite(QStringLiteral("11144477735"));
    tela_.tecle("Return");
    tela_.digite(QStringLiteral("1234567"));
    tela_.tecle("Return");
    tela_.digite(QStringLiteral("ABC-1234"));
    tela_.tecle("Return");
    tela_.digite(QStringLiteral("GOL PRATA"));
    tela_.tecle("Return");
    tela_.digite(QStringLiteral("31"));
    tela_.tecle("Return");
    tela_.digite(QStringLiteral("33334444"));
    tela_.tecle("F4");
    const QString registro = caixa_->arquivo(QStringLiteral("DATA/PDV/W6169256.DAT"));
    const QString relatorio = caixa_->arquivo(QStringLiteral("DATA/TEMP/00000001.PDF"));
    ASSERT_TRUE(AguardeCondicao([&] { return QFileInfo(registro).size() == 200 && QFile::exists(relatorio); }, LimiteEventoE2E));
    const QByteArray kept = [&] {
        QFile f(caixa_->arquivo(QStringLiteral("DATA/W6169256/00000001.CONS")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(kept.startsWith("WFP529;")) << kept.left(80).toStdString();
    // The report went to the desktop's viewer.
    EXPECT_TRUE(AguardeCondicao([&] { return tela_.abertos().join(u'|').contains(QStringLiteral("00000001.PDF")); }, LimiteEventoE2E))
        << tela_.abertos().join(u'|').toStdString();

    // F1: the list with the consultation; Enter makes its report again.
    ASSERT_TRUE(caixa_->aguardeAtiva(ConsultaCheques));
    ASSERT_TRUE(QFile::remove(relatorio));
    tela_.tecle("F1");
    AguardeCondicao([] { return false; }, 500);
    tela_.tecle("Return");
    ASSERT_TRUE(AguardeCondicao([&] { return QFile::exists(relatorio); }, LimiteEventoE2E));
    tela_.tecle({"Escape", "Escape", "Escape"});
    ASSERT_TRUE(tela_.aguardeFechar(ConsultaCheques));
    ASSERT_EQ(caixa_->termine(), 0);
}

}  // namespace
