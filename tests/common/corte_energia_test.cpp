// The power-cut recorder and its rebuilt disks (support/corte_energia.h) on a program whose every
// change is known: what a sync put on the disk stays, what it did not is gone, a new name lasts only
// once its folder is synced, and a kill keeps everything.
#include "support/corte_energia.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace CorteEnergia;

const char* const VarRaiz = "PDV_TESTE_CORTE_RAIZ";

void escreva(const QString& arquivo, const QByteArray& bytes) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray conteudo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

int sincronize(const QString& arquivo, bool pasta = false) {
    const int fd = ::open(QFile::encodeName(arquivo).constData(), (pasta ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return -1;
    const int r = pasta ? ::fsync(fd) : ::fdatasync(fd);
    ::close(fd);
    return r;
}

// The recorded program: each change of a kind the rebuilt disks must tell apart.
int rodeGravado(const QString& raiz) {
    const QString r = raiz + '/';
    // In place and synced.
    {
        QFile a(r + "A.DAT");
        if (!a.open(QIODevice::ReadWrite)) return 2;
        a.write("novoA!");
        a.flush();
        if (::fdatasync(a.handle()) != 0) return 3;
    }
    // In place, never synced.
    {
        QFile b(r + "B.DAT");
        if (!b.open(QIODevice::ReadWrite)) return 4;
        b.write("novoB!");
    }
    Marque(raiz, QStringLiteral("meio"));
    // A folder made to last, with a line that lasts.
    if (!anexeLinhaSincronizada(r + "NOVA/G.TXT", QStringLiteral("linha"))) return 8;
    // Written beside, synced, moved over and its folder synced.
    if (!SubstituaArquivo(r + "D.DAT", QByteArray("d"))) return 6;
    // A new file synced, its folder not.
    {
        QFile c(r + "C.DAT");
        if (!c.open(QIODevice::WriteOnly)) return 5;
        c.write("c");
        c.flush();
        ::fdatasync(c.handle());
    }
    // A folder whose own entry was never synced.
    QDir().mkdir(r + "SUB");
    {
        QFile e(r + "SUB/E.DAT");
        if (!e.open(QIODevice::WriteOnly)) return 7;
        e.write("e");
        e.flush();
        ::fdatasync(e.handle());
    }
    sincronize(r + "SUB", true);
    // Truncated and rewritten without a sync.
    {
        QFile h(r + "H.DAT");
        if (!h.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 9;
        h.write(QByteArray(2000, 'h'));
    }
    QFile::remove(r + "REMOVIDO.DAT");
    return 0;
}

TEST(CorteEnergiaGravado, DISABLED_Programa) {
    if (qEnvironmentVariable(VarRaiz).isEmpty()) GTEST_SKIP();
    std::exit(rodeGravado(qEnvironmentVariable(VarRaiz)));
}

class CorteEnergiaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        raiz = dir.path() + "/raiz";
        QDir().mkpath(raiz);
        escreva(raiz + "/A.DAT", "antigoA");
        escreva(raiz + "/B.DAT", "antigoB");
        escreva(raiz + "/H.DAT", "antigoH");
        escreva(raiz + "/REMOVIDO.DAT", "r");
    }
    QTemporaryDir dir;
    QString raiz;
};

TEST_F(CorteEnergiaTest, ACutKeepsOnlyWhatASyncPutOnTheDiskUnderNamesWhoseFolderWasSynced) {
    Gravacao g(raiz);
    ASSERT_TRUE(g.valida()) << g.erro().toStdString();
    QByteArray saida;
    ASSERT_EQ(RodeTeste("CorteEnergiaGravado.DISABLED_Programa", {{VarRaiz, raiz}}, &g, &saida), 0) << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    // The recorder saw every change the program made.
    EXPECT_EQ(g.confiraFinal(), QString());
    ASSERT_GE(g.marca("meio"), 0);

    const std::vector<int> pontos = g.pontos();
    ASSERT_GE(pontos.size(), 5u);
    const QString corte = dir.path() + "/corte";
    ASSERT_TRUE(g.reconstrua(pontos.back(), Variante::Corte, corte)) << g.erroReconstrucao().toStdString();
    EXPECT_EQ(conteudo(corte + "/A.DAT"), "novoA!A");
    EXPECT_EQ(conteudo(corte + "/B.DAT"), "antigoB");
    EXPECT_FALSE(QFile::exists(corte + "/C.DAT"));
    EXPECT_EQ(conteudo(corte + "/D.DAT"), "d");
    EXPECT_FALSE(QFileInfo::exists(corte + "/SUB"));
    EXPECT_EQ(conteudo(corte + "/NOVA/G.TXT"), "linha\r\n");
    EXPECT_EQ(conteudo(corte + "/H.DAT"), "antigoH");
    // The removal's folder was never synced after it.
    EXPECT_TRUE(QFile::exists(corte + "/REMOVIDO.DAT"));
    EXPECT_EQ(QDir(corte).entryList(QDir::Files | QDir::Hidden).filter(".tmp~"), QStringList());

    const QString morte = dir.path() + "/morte";
    ASSERT_TRUE(g.reconstrua(pontos.back(), Variante::Morte, morte));
    EXPECT_EQ(conteudo(morte + "/B.DAT"), "novoB!B");
    EXPECT_EQ(conteudo(morte + "/C.DAT"), "c");
    EXPECT_EQ(conteudo(morte + "/SUB/E.DAT"), "e");
    EXPECT_EQ(conteudo(morte + "/H.DAT"), QByteArray(2000, 'h'));
    EXPECT_FALSE(QFile::exists(morte + "/REMOVIDO.DAT"));

    // Before the first sync the cut leaves the photo.
    const QString inicio = dir.path() + "/inicio";
    ASSERT_TRUE(g.reconstrua(pontos.front(), Variante::Corte, inicio));
    EXPECT_EQ(conteudo(inicio + "/A.DAT"), "antigoA");

    // A torn disk holds more than the cut and never more than the kill: each file one of the
    // states in between.
    for (uint32_t semente = 1; semente <= 20; ++semente) {
        const QString rasgado = dir.path() + "/rasgado" + QString::number(semente);
        ASSERT_TRUE(g.reconstrua(pontos.back(), Variante::Rasgado, rasgado, semente));
        EXPECT_EQ(conteudo(rasgado + "/A.DAT"), "novoA!A");
        const QByteArray h = conteudo(rasgado + "/H.DAT");
        EXPECT_TRUE(h == "antigoH" || h.isEmpty() || (h.size() % 512 == 0 && h.count('h') == h.size()) ||
                    h == QByteArray(2000, 'h'))
            << h.size();
    }
}

}  // namespace

namespace {

// Each durable writer: what it answered done is on the disk right after.
TEST(CorteEnergiaGravado, DISABLED_Duraveis) {
    const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
    if (raiz.isEmpty()) GTEST_SKIP();
    const QString r = raiz + '/';
    {
        QFile f(r + "CONTROLE.TMP");
        if (!f.open(QIODevice::WriteOnly)) std::exit(2);
        f.write("aprovada\r\n");
    }
    const bool movido = MovaArquivoSincronizado(r + "CONTROLE.TMP", r + "CONTROLE.TEF");
    const bool pasta = CriePastaSincronizada(r + "HISTORICO/ANO");
    {
        QFile f(r + "HISTORICO/ANO/COPIA.TXT");
        if (!f.open(QIODevice::WriteOnly)) std::exit(3);
        f.write("copia");
        f.flush();
        ::fdatasync(f.handle());
    }
    SincronizePastaDoArquivo(r + "HISTORICO/ANO/COPIA.TXT");
    const bool linha = anexeLinhasSincronizadas(r + "NOTA.TXT", {QStringLiteral("um"), QStringLiteral("dois")});
    Marque(raiz, QStringLiteral("respondido"));
    std::exit(movido && pasta && linha ? 0 : 4);
}

TEST(CorteEnergiaDuraveis, WhatTheDurableWritersAnsweredDoneIsOnTheDiskRightAfter) {
    QTemporaryDir dir;
    const QString raiz = dir.path() + "/raiz";
    ASSERT_TRUE(QDir().mkpath(raiz));
    // A torn line a cut left at the end of the note is not a line: the next one goes after the last whole one.
    escreva(raiz + "/NOTA.TXT", "zero\r\nmeia-lin");
    const QString depois = dir.path() + "/depois";
    ASSERT_EQ(DiscoAposMarca(raiz, "CorteEnergiaGravado.DISABLED_Duraveis", {}, "respondido", depois), QString());
    EXPECT_EQ(conteudo(depois + "/CONTROLE.TEF"), "aprovada\r\n");
    EXPECT_FALSE(QFile::exists(depois + "/CONTROLE.TMP"));
    EXPECT_EQ(conteudo(depois + "/HISTORICO/ANO/COPIA.TXT"), "copia");
    EXPECT_EQ(conteudo(depois + "/NOTA.TXT"), "zero\r\num\r\ndois\r\n");
}

}  // namespace
