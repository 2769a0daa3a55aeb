// A person closes the fiscal day of the demo station: a sale, the guarded Z from the fiscal
// commands menu (Fiscal > "Opções adicionais") confirmed by the digit it asks for, with the day's
// closing-totalizer control printed before it, then the Menu
// Fiscal (Fiscal > "Menu Fiscal") writing the day's Registros do PAF-ECF file, which passes our layout checker and
// whose EAD openssl verifies.
#include "e2e/caixa_e2e.h"

#include "common/codec.h"
#include "common/config_ini.h"
#include "fiscal/ead_openssl.h"
#include "fiscal/leiaute_paf.h"
#include "printers/impfiscal.h"

#include <QDate>
#include <QFileInfo>
#include <QMap>
#include <QTime>

namespace {

const QString ComandosECF = QStringLiteral(" *Opções adicionais");
const QString MenuFiscal = QStringLiteral(" *Menu fiscal");

QStringList linhas(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Codec::deWin1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

TEST_F(CenarioE2E, TheGuardedZAndTheMenuFiscalsRegistrosFileOfTheDay) {
    // The Z may be issued at any hour of the test's day.
    const QString config = caixa_->arquivo("CONFIG.INI");
    ASSERT_TRUE(GraveChaveINI(config, QStringLiteral("Impressora Fiscal - Configuracoes"),
                              QStringLiteral("Horario INICIAL para emissao da reducao Z"), QStringLiteral("00:00")));
    ASSERT_TRUE(GraveChaveINI(config, QStringLiteral("Impressora Fiscal - Configuracoes"),
                              QStringLiteral("Horario FINAL para emissao da reducao Z"), QStringLiteral("23:59")));
    // The demo pumps' pending fuelings are left for the next day: outside the PAF-ECF rules the
    // station's marker says they need not be sold around the Z.
    QFile marcador(caixa_->arquivo("DATA/W6169RZAP.SET"));
    ASSERT_TRUE(marcador.open(QIODevice::WriteOnly));
    marcador.close();
    const qint64 reducoesAntes = QFileInfo(caixa_->arquivo("DATA/PDV/REDUCAOZ.DAT")).size();
    ASSERT_TRUE(caixa_->inicie());
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    ASSERT_TRUE(caixa_->venda(ProdutosDemo::Refrigerante350, "10,00"));
    ASSERT_TRUE(caixa_->aguardeFechamentos(1));
    ASSERT_TRUE(caixa_->volteListaCaixas());

    // The commands menu from the main menu; the Z is its red row, the ninth.
    bool emitida = false;
    for (int tentativa = 0; tentativa < 3 && !emitida; ++tentativa) {
        ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Principal));
        tela_.tecle(QStringLiteral("alt+f"));
        tela_.tecle(QStringLiteral("o"));
        ASSERT_FALSE(tela_.aguardeJanela(ComandosECF).isEmpty());
        for (int i = 0; i < 8; ++i) tela_.tecle(QStringLiteral("Down"));
        // The confirmation asks for the last digit of the seconds when it opened: taken from the
        // clock around its opening, tried again on the rare turn of a second in between.
        const QTime antes = QTime::currentTime();
        tela_.tecle(QStringLiteral("Return"));
        ASSERT_TRUE(caixa_->aguardeAtiva(QStringLiteral("ATENÇÃO")));
        const QTime depois = QTime::currentTime();
        tela_.digite(QString::number(depois.second() % 10));
        emitida = caixa_->aguardeNoJornal("REDUCAO Z", antes.second() == depois.second() ? 60000 : 10000);
        ASSERT_FALSE(tela_.aguardeJanela(ComandosECF).isEmpty());
        ASSERT_TRUE(tela_.aguardeFechar(QStringLiteral("ATENÇÃO"), 60000));
        // The issued Z is told on the screen before the menu has the keyboard again.
        if (emitida) {
            ASSERT_TRUE(caixa_->aguardeAtiva(QStringLiteral("Informação"), 60000));
            tela_.tecle(QStringLiteral("Return"));
            ASSERT_TRUE(tela_.aguardeFechar(QStringLiteral("Informação")));
        }
        tela_.tecle(QStringLiteral("Escape"));
        ASSERT_TRUE(tela_.aguardeFechar(ComandosECF));
    }
    ASSERT_TRUE(emitida) << caixa_->jornal().join('\n').toStdString();
    EXPECT_EQ(caixa_->conteNoJornal("REDUCAO Z"), 1);
    // The day's closing-totalizer control printed before the Z, once.
    const QStringList jornal = caixa_->jornal();
    const auto primeira = [&](const QString& trecho) {
        for (qsizetype i = 0; i < jornal.size(); ++i)
            if (jornal[i].contains(trecho)) return i;
        return qsizetype(-1);
    };
    EXPECT_EQ(caixa_->conteNoJornal("IMP #CE:B01 EI"), 1) << jornal.join('\n').toStdString();
    EXPECT_LT(primeira(QStringLiteral("IMP #CE:B01 EI")), primeira(QStringLiteral("REDUCAO Z")));
    // The day's records: the guard file, the Z in the register and the manual Z's log.
    EXPECT_TRUE(QFile::exists(caixa_->arquivo("DATA/PDV/LASTZ-1.DT")));
    EXPECT_GE(QFileInfo(caixa_->arquivo("DATA/PDV/REDUCAOZ.DAT")).size(), reducoesAntes + 152);
    const QStringList log = linhas(caixa_->arquivo("LOG/PDV/REDUCAOZ_MANUAL.LOG"));
    ASSERT_EQ(log.size(), 3) << log.join('\n').toStdString();
    EXPECT_TRUE(log[1].endsWith(QStringLiteral(" - ECF 1. EMITIDA COM SUCESSO."))) << log[1].toStdString();
    EXPECT_TRUE(log[2].endsWith(QStringLiteral(" GERADOS COM SUCESSO!"))) << log[2].toStdString();

    // The Menu Fiscal from the main menu (on the register list F8 is the cheque enquiry): its
    // eleventh row, "Registros do PAF-ECF", for today; F4 writes it.
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Principal));
    tela_.tecle(QStringLiteral("alt+f"));
    tela_.tecle(QStringLiteral("m"));
    ASSERT_FALSE(tela_.aguardeJanela(MenuFiscal).isEmpty());
    for (int i = 0; i < 10; ++i) tela_.tecle(QStringLiteral("Down"));
    tela_.tecle(QStringLiteral("Return"));
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    tela_.digite(hoje);
    tela_.tecle({QStringLiteral("Return"), QStringLiteral("F4")});
    const QString arquivo = caixa_->arquivo("RegistrosDoPAFECF.txt");
    ASSERT_TRUE(AguardeCondicao([&] { return QFile::exists(arquivo) && !linhas(arquivo).isEmpty(); }, 60000));
    // The viewer of the generated file (the file is whole before it shows), then the page and the menu.
    ASSERT_FALSE(tela_.aguardeJanela(QStringLiteral("Menu Fiscal - Arquivo Magn.*"), 60000).isEmpty());
    tela_.tecle(QStringLiteral("Escape"));
    ASSERT_TRUE(AguardeCondicao([&] { return tela_.tituloAtivo().contains(QStringLiteral("Menu fiscal")); }, LimiteEventoE2E));
    tela_.tecle({QStringLiteral("Escape"), QStringLiteral("Escape")});
    ASSERT_TRUE(tela_.aguardeFechar(MenuFiscal));
    ASSERT_EQ(caixa_->termine(), 0);

    const QStringList l = linhas(arquivo);
    EXPECT_EQ(ConfiraRegistrosDoPAF(l), QStringList());
    const QMap<QString, int> n = ContagemRegistros(l);
    const auto conte = [&](const char* tipo) {
        return std::count_if(l.cbegin(), l.cend(), [&](const QString& x) { return x.startsWith(QLatin1String(tipo)); });
    };
    EXPECT_EQ(conte("U1"), 1);
    EXPECT_GE(conte("P2"), 1);
    EXPECT_EQ(n.value("R01"), 1);
    EXPECT_EQ(n.value("R02"), 1) << "the day's Z";
    EXPECT_GE(n.value("R04"), 1) << "the day's coupon";
    QString erro;
    EXPECT_TRUE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704(), &erro)) << erro.toStdString();
}

}  // namespace
