#include "common/desktop.h"
#include "common/relogio.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

TEST(Desktop, ExisteParametroMatchesTheBeginningOfASwitch) {
    const struct { QStringList parametros; const char* texto; bool existe; } casos[] = {
        {{"/PV=1"}, "/pv", true},
        {{"/PV=1"}, " /pv ", true},
        {{"  /consulta"}, "/CONS", true},
        {{"/SERVIDOR", "/nfe"}, "/NFE", true},
        {{"/PV"}, "/PVX", false},
        {{"X/PV"}, "/PV", false},
        {{}, "/PV", false},
        {{"/PV"}, "", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ExisteParametro(c.parametros, QString::fromLatin1(c.texto)), c.existe)
            << c.parametros.join(' ').toStdString() << " / " << c.texto;
}

TEST(Desktop, LockKeysKeepTheirState) {
    const struct { void (*defina)(bool); bool (*ligado)(); } teclas[] = {
        {DefinaNumLock, NumLockLigado}, {DefinaCapsLock, CapsLockLigado},
        {DefinaScrollLock, ScrollLockLigado},
    };
    for (const auto& t : teclas) {
        t.defina(true);
        EXPECT_TRUE(t.ligado());
        t.defina(false);
        EXPECT_FALSE(t.ligado());
    }
}

TEST(Desktop, Clipboard) {
    CopieParaClipboard(QStringLiteral("Ação 123"));
    EXPECT_EQ(ReturnTextoClipboard(), QStringLiteral("Ação 123"));
    CopieParaClipboard(QString());
    EXPECT_EQ(ReturnTextoClipboard(), QString());
}

TEST(Desktop, NamesComeInCapitals) {
    const QString computador = ReturnNomeComputador();
    EXPECT_EQ(computador, computador.toUpper());
    EXPECT_TRUE(NomeComputadorAntigoAusente());

    const QByteArray antes = qgetenv("USER");
    qputenv("USER", QStringLiteral("joão").toUtf8());
    EXPECT_EQ(ReturnUsuarioWindows(), QStringLiteral("JOÃO"));
    qputenv("USER", antes);
}

TEST(Desktop, IIfVariantAndLibereObjeto) {
    QVariant alvo;
    IIfVariant(true, 1, QStringLiteral("b"), alvo);
    EXPECT_EQ(alvo, QVariant(1));
    IIfVariant(false, 1, QStringLiteral("b"), alvo);
    EXPECT_EQ(alvo, QVariant(QStringLiteral("b")));

    auto* objeto = new QObject;
    LibereObjeto(objeto);
    EXPECT_EQ(objeto, nullptr);
    LibereObjeto(objeto);
}

namespace {

// A clock that moves 25 ms every time the event loop turns, so a wait runs on simulated time.
class EsperaSimulada : public ::testing::Test {
protected:
    void SetUp() override {
        instaleRelogio(&relogio_);
        QObject::connect(&passo_, &QTimer::timeout, [this] {
            relogio_.avance(25);
            ++passos_;
        });
        passo_.start(0);
    }
    void TearDown() override { instaleRelogio(nullptr); }

    RelogioFixo relogio_{QDateTime(QDate(2024, 1, 2), QTime(10, 0))};
    QTimer passo_;
    int passos_ = 0;
};

}  // namespace

TEST_F(EsperaSimulada, AguardeMilissegundosRunsEventsUntilTheTimeHasPassed) {
    AguardeMilissegundos(200);
    EXPECT_GE(relogio_.milissegundos(), 200);
    EXPECT_GE(passos_, 8);
}

TEST_F(EsperaSimulada, AguardeMilissegundosOfZeroOrLessReturnsAtOnce) {
    for (int espera : {0, -5}) {
        AguardeMilissegundos(espera);
        EXPECT_EQ(passos_, 0) << espera;
        EXPECT_EQ(relogio_.milissegundos(), 0) << espera;
    }
}

TEST(Desktop, SelecionePastaReturnsTheChosenFolder) {
    QTemporaryDir raiz;
    const QString inicio = raiz.path();
    const QString escolhida = raiz.path() + QStringLiteral("/Exportar");
    ASSERT_TRUE(QDir().mkpath(escolhida));
    const QString atual = QDir::currentPath();

    OperadorRoteirizado operador;
    QString partida;
    operador.conduza(QStringLiteral("QFileDialog"), [&](QDialog& d) {
        auto& dialogo = static_cast<QFileDialog&>(d);
        partida = dialogo.directory().absolutePath();
        dialogo.setDirectory(escolhida);
        QDir::setCurrent(raiz.path());  // whatever the dialog does to the current folder
        return int(mrOk);
    });
    QString resultado;
    EXPECT_TRUE(SelecionePasta(inicio, resultado));
    EXPECT_EQ(partida, QDir(inicio).absolutePath());
    EXPECT_EQ(resultado, escolhida + '/');
    EXPECT_EQ(QDir::currentPath(), atual);
}

TEST(Desktop, SelecionePastaStartsHereForAMissingFolderAndGivesItBackOnCancel) {
    OperadorRoteirizado operador;
    QString partida;
    operador.conduza(QStringLiteral("QFileDialog"), [&](QDialog& d) {
        partida = static_cast<QFileDialog&>(d).directory().absolutePath();
        return int(mrCancel);
    });
    const QString inexistente = QStringLiteral("/nao/existe/pasta");
    QString resultado;
    EXPECT_FALSE(SelecionePasta(inexistente, resultado));
    EXPECT_EQ(partida, QDir::currentPath());
    EXPECT_EQ(resultado, inexistente);
}
