// A till started stand-alone on a station without its stand-alone copy: the lost-connection screen
// comes up over the start, its hints whole on the 1024x768 display, and F10 typed at once (no click
// first) ends the program in order, noted once in the month's lost-connection log and told as the
// operator's at the end of the system log.
#include "e2e/caixa_e2e.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>

namespace {

QString LogPerda(const CaixaE2E& caixa) {
    const QDir logs(caixa.arquivo("LOG/PDV"));
    QString texto;
    for (const QString& nome : logs.entryList({"*PERDA CONEXAO BD.LOG"}, QDir::Files)) {
        QFile f(logs.filePath(nome));
        if (f.open(QIODevice::ReadOnly)) texto += QString::fromLatin1(f.readAll());
    }
    return texto;
}

// The rightmost column of a row band holding a text pixel (any bright one on the screen's dark
// ground), -1 when none.
int UltimaColunaDeTexto(const QImage& foto, int deLinha, int ateLinha) {
    int ultima = -1;
    for (int y = deLinha; y < ateLinha; ++y)
        for (int x = 0; x < foto.width(); ++x)
            if (qGray(foto.pixel(x, y)) > 110) ultima = std::max(ultima, x);
    return ultima;
}

TEST_F(CenarioE2E, TheLostConnectionScreenTakesF10AtOnceAndEndsTheStartOnce) {
    ASSERT_TRUE(caixa_->inicie({"/STANDALONE"}));
    // The start tells that neither database opens, box by box (Enter on each), and then the screen
    // comes up with the keyboard.
    QString respondida;
    ASSERT_TRUE(AguardeCondicao(
        [&] {
            if (LogPerda(*caixa_).contains(QStringLiteral("Tela de alerta exibida"))) return true;
            const QString ativa = tela_.janelaAtiva();
            if (!ativa.isEmpty() && ativa != respondida && tela_.tituloAtivo() == Janelas::Informacao) {
                tela_.tecle("Return");
                respondida = ativa;
            }
            return false;
        },
        LimiteEventoE2E))
        << "the lost-connection screen never came up: " << caixa_->caixasMostradas().join(" / ").toStdString();
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Caixa)) << "the screen came up without the keyboard";
    const QString janela = tela_.janelaAtiva();

    // Whole on the display, and each text ends inside its panel: a line cut by the window's edge
    // runs up to the last column text may take.
    int x = 0, y = 0, largura = 0, altura = 0;
    ASSERT_TRUE(tela_.geometria(janela, x, y, largura, altura));
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + largura, 1024);
    EXPECT_LE(y + altura, 768);
    const QByteArray pixels = tela_.imagem(janela, QRect(0, 0, largura, altura));
    ASSERT_EQ(pixels.size(), qsizetype(largura) * altura * 3);
    const QImage foto(reinterpret_cast<const uchar*>(pixels.constData()), largura, altura, largura * 3,
                      QImage::Format_RGB888);
    // The maroon border and the black panel's margin: text stays left of them, short of the edge.
    const int bordaEMargem = 8 + 9;
    const int limite = largura - bordaEMargem;
    // Text lines as bands of rows holding text; the last band is the footer, under the
    // right-aligned status line.
    int deLinha = -1, ateLinha = -1;
    for (int l = 8; l < altura - 8; ++l) {
        if (UltimaColunaDeTexto(foto, l, l + 1) < 0) continue;
        if (l > ateLinha + 1) deLinha = l;
        ateLinha = l;
    }
    ASSERT_GT(deLinha, altura / 2) << "no footer under the hints";
    EXPECT_LT(UltimaColunaDeTexto(foto, deLinha, ateLinha + 1), limite - 3) << "the footer is cut at the right edge";
    // Below it, the panel's margin: a text cut at the bottom reaches the border.
    EXPECT_LT(ateLinha, altura - bordaEMargem) << "the last hint is cut at the bottom";

    tela_.tecle("F10");
    EXPECT_EQ(caixa_->espereFim(LimiteEventoE2E), 0) << "F10 did not end the program";
    EXPECT_TRUE(AguardeCondicao([&] { return !caixa_->grupoVivo(); }, 10000)) << "a process the till started outlived it";
    EXPECT_EQ(LogPerda(*caixa_).count(QStringLiteral("USUARIO teclou F10 solicitando TERMINO IMEDIATO")), 1)
        << LogPerda(*caixa_).toStdString();
    // The end's line says who asked for it.
    QString sistema;
    for (const QString& nome : QDir(caixa_->arquivo("LOG/PDV")).entryList({"SYSTEM *.LOG"}, QDir::Files)) {
        QFile f(caixa_->arquivo("LOG/PDV/" + nome));
        if (f.open(QIODevice::ReadOnly)) sistema += QString::fromLatin1(f.readAll());
    }
    EXPECT_TRUE(sistema.contains(QStringLiteral("Fim do sistema (término imediato pedido pelo operador com F10")))
        << sistema.toStdString();
    EXPECT_FALSE(sistema.contains(QStringLiteral("sistema operacional"))) << sistema.toStdString();
}

}  // namespace
