#include "dfe/nfe/danfe_nfe.h"

#include <QPainter>

namespace {

// Code 128 symbols 0 to 105: bar, space, bar, space, bar, space widths in modules.
constexpr const char* PadroesCode128[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
constexpr int InicioCode128C = 105;
constexpr const char* ParadaCode128 = "2331112";

void acrescenteBarras(QList<int>& barras, const char* padrao) {
    for (const char* c = padrao; *c; ++c) barras << (*c - '0');
}

}  // namespace

QList<int> NFe_BarrasCode128C(const QString& texto) {
    QString digitos = texto;
    if (digitos.isEmpty()) return {};
    for (const QChar c : digitos)
        if (!c.isDigit()) return {};
    if (digitos.size() % 2) digitos.prepend(u'0');
    QList<int> barras;
    acrescenteBarras(barras, PadroesCode128[InicioCode128C]);
    int soma = InicioCode128C;
    for (qsizetype i = 0; i < digitos.size(); i += 2) {
        const int par = digitos.mid(i, 2).toInt();
        soma += par * int(i / 2 + 1);
        acrescenteBarras(barras, PadroesCode128[par]);
    }
    acrescenteBarras(barras, PadroesCode128[soma % 103]);
    acrescenteBarras(barras, ParadaCode128);
    return barras;
}

QImage NFe_ImagemCode128C(const QString& digitos, int modulo, int altura) {
    const QList<int> barras = NFe_BarrasCode128C(digitos);
    if (barras.isEmpty() || modulo <= 0 || altura <= 0) return {};
    constexpr int Silencio = 10;  // the quiet zone each side, in modules
    int modulos = 2 * Silencio;
    for (int b : barras) modulos += b;
    QImage imagem(modulos * modulo, altura, QImage::Format_Grayscale8);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    int x = Silencio * modulo;
    for (qsizetype i = 0; i < barras.size(); ++i) {
        if (i % 2 == 0) p.fillRect(x, 0, barras[i] * modulo, altura, Qt::black);
        x += barras[i] * modulo;
    }
    return imagem;
}
