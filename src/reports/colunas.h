#pragma once
// Report lines of right-aligned figures in columns of fixed widths. A figure is never cut: one
// wider than its column takes the blanks on its left (one blank stays before it), and figures
// that would pass the line's width go to a line of their own, in the same columns.
#include <QList>
#include <QString>
#include <QStringList>

struct ColunaFigura {
    QString texto;
    int largura;
};

QStringList LinhasColunas(const QString& inicio, const QList<ColunaFigura>& colunas, int largura);

// The text broken between words into lines of the width; a word wider than the line stays whole.
QStringList LinhasQuebradas(const QString& texto, int largura);

// The text in the width, cut or padded on the right (descriptions and names).
QString TextoColuna(const QString& texto, int largura);
