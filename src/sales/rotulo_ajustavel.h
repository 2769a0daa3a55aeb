#pragma once
// A label of a bar shared by several: it has a fullest text and shorter forms of it. The bar
// steps it to a shorter form when the whole bar would not fit (AjusteRotulos); a text wider than
// its room is shortened with "..."; the whole text stays in its hint.
#include <QLabel>
#include <QList>
#include <QStringList>

class QLayout;

class RotuloAjustavel final : public QLabel {
public:
    using QLabel::QLabel;

    // The texts from the fullest to the shortest.
    void definaTextos(const QStringList& textos);
    int formas() const { return int(textos_.size()); }
    int forma() const { return forma_; }
    void definaForma(int forma);

    // The room of the form shown; at the least, the shortest form's first letters.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QSize tamanho(const QString& texto) const;
    void escolha();

    QStringList textos_;
    int forma_ = 0;
};

// A wrapped label's font, from `pontos` down to `minimo` points, at the largest size whose longest
// word fits the label's width (a word is never cut across lines).
void AjusteFonteAsPalavras(QLabel& rotulo, int pontos, int minimo);
// How many times the words of a label were measured since the program started (for tests).
int MedidasFonteAsPalavras();

// The labels of the bar's layout step, in the order given, to their shorter forms until the bar
// asks for no more than the width.
void AjusteRotulos(QLayout& barra, const QList<RotuloAjustavel*>& ordem, int largura);
