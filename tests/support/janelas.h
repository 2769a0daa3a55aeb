#pragma once
// What a person sees of a window on a real display, checked offscreen: every control placed by a
// layout (a child outside one is drawn at its default size in a corner), every shown control
// inside the window, and the window's smallest size within a screen.
#include <QSize>
#include <QStringList>

class QWidget;

// The controls of the window (its own widgets, not the inner parts of Qt's compound widgets)
// that no layout places: "class name (object name)" each.
QStringList ControlesForaDeLayout(QWidget* janela);
// The shown controls that reach past the window's edges: "class name (object name) x,y wxh".
QStringList ControlesForaDaJanela(QWidget* janela);
// The shown labels whose text is wider or taller than the label (their text is cut).
QStringList RotulosCortados(QWidget* janela);
// The column titles of the shown lists and tables that their column cuts: "object name: title".
QStringList CabecalhosCortados(QWidget* janela);
// The cells of the shown tables whose text their column cuts: "object name row,column: text".
QStringList CelulasCortadas(QWidget* janela);
// The shown buttons narrower than their caption needs (their caption is cut).
QStringList BotoesCortados(QWidget* janela);
// The window laid out at that size (its minimum size must fit), with its events processed.
void DimensioneJanela(QWidget* janela, QSize tamanho);
