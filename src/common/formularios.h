#pragma once
// Chores that many forms share: clear, check or colour every input field of a form, centre it,
// keep it on top. Fields are walked in creation order; the edit boxes inside combo and spin
// boxes are parts of those boxes, not fields of the form.
#include <QColor>
#include <QPoint>
#include <QSize>

class QWidget;

// Clears every plain and aligned edit box (the ones without an input mask).
void LimpeEdits(QWidget* form);
// Clears every masked edit box.
void LimpeMaskEdits(QWidget* form);
void MarqueCheckBoxes(QWidget* form, bool marcado);
// Selects the index in every combo box and closes its drop-down list.
void DefinaIndiceCombos(QWidget* form, int indice);
// Background of every edit box and combo box; aligned edit boxes get it focused and unfocused.
// A null form does nothing.
void DefinaCorCampos(QWidget* form, const QColor& cor);

// Where a form of that size stands centred on a screen of that size: never left of or above 0.
QPoint PosicaoCentralizada(QSize tela, QSize form);
void CentralizeForm(QWidget* form);
// Above every window (true) or back among the others, without moving or resizing it, and without
// hiding a shown one (a dialog inside exec() stays open). False for a null form.
bool DefinaFormSempreVisivel(QWidget* form, bool noTopo);
