#include "sales/rotulo_ajustavel.h"

#include <QFontMetrics>
#include <QLayout>
#include <QRegularExpression>
#include <QResizeEvent>

namespace {

// The shortest form still says something: a few letters before the ellipsis.
constexpr int LetrasMinimas = 4;

// What a label's font was last fitted to (its text, room, sizes and resulting font).
constexpr char PropriedadeAjuste[] = "pdvAjusteFontePalavras";

int g_medidas = 0;

}  // namespace

void RotuloAjustavel::definaTextos(const QStringList& textos) {
    if (textos == textos_) return;
    textos_ = textos;
    forma_ = qBound(0, forma_, qMax(0, int(textos_.size()) - 1));
    setToolTip(textos_.value(0));
    updateGeometry();
    escolha();
}

void RotuloAjustavel::definaForma(int forma) {
    forma = qBound(0, forma, qMax(0, formas() - 1));
    if (forma == forma_) return;
    forma_ = forma;
    updateGeometry();
    escolha();
}

QSize RotuloAjustavel::tamanho(const QString& texto) const {
    const QMargins m = contentsMargins();
    const QSize s = fontMetrics().size(0, texto.isEmpty() ? QStringLiteral(" ") : texto);
    return QSize(s.width() + m.left() + m.right() + 2 * margin(), s.height() + m.top() + m.bottom() + 2 * margin());
}

QSize RotuloAjustavel::sizeHint() const { return tamanho(textos_.value(forma_)); }

QSize RotuloAjustavel::minimumSizeHint() const {
    const QString ultimo = textos_.isEmpty() ? QString() : textos_.last();
    return tamanho(ultimo.size() > LetrasMinimas ? ultimo.left(LetrasMinimas) + QStringLiteral("…") : ultimo);
}

void RotuloAjustavel::resizeEvent(QResizeEvent* evento) {
    QLabel::resizeEvent(evento);
    escolha();
}

void RotuloAjustavel::escolha() {
    const QString texto = textos_.value(forma_);
    const int largura = contentsRect().width() - 2 * margin();
    const QFontMetrics medida = fontMetrics();
    setText(medida.size(0, texto).width() <= largura ? texto : medida.elidedText(texto, Qt::ElideRight, largura));
}

int MedidasFonteAsPalavras() { return g_medidas; }

void AjusteFonteAsPalavras(QLabel& rotulo, int pontos, int minimo) {
    const int largura = rotulo.contentsRect().width() - 2 * rotulo.margin();
    if (largura <= 0) return;
    // The screen's update runs at every key: the words are shaped again only when the text, the
    // room, the sizes or the font changed since the last fit.
    const auto chave = [&] {
        return QStringLiteral("%1|%2|%3|%4|").arg(largura).arg(pontos).arg(minimo).arg(rotulo.font().toString()) +
               rotulo.text();
    };
    if (rotulo.property(PropriedadeAjuste).toString() == chave()) return;
    ++g_medidas;
    static const QRegularExpression espacos(QStringLiteral("\\s+"));
    const QStringList palavras = rotulo.text().split(espacos, Qt::SkipEmptyParts);
    QFont fonte = rotulo.font();
    int p = pontos;
    for (; p > minimo; --p) {
        fonte.setPointSize(p);
        const QFontMetrics medida(fonte);
        int maior = 0;
        for (const QString& palavra : palavras) maior = qMax(maior, medida.horizontalAdvance(palavra));
        if (maior <= largura) break;
    }
    if (rotulo.font().pointSize() != p) {
        fonte.setPointSize(p);
        rotulo.setFont(fonte);
    }
    rotulo.setProperty(PropriedadeAjuste, chave());
}

void AjusteRotulos(QLayout& barra, const QList<RotuloAjustavel*>& ordem, int largura) {
    for (RotuloAjustavel* r : ordem) r->definaForma(0);
    const auto cabe = [&] {
        barra.invalidate();
        return barra.sizeHint().width() <= largura;
    };
    for (RotuloAjustavel* r : ordem)
        while (!cabe() && r->forma() + 1 < r->formas()) r->definaForma(r->forma() + 1);
}
