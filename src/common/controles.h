#pragma once
// Single controls of the forms: money in edit boxes and labels, status shapes, combo boxes whose
// items carry a code, and the search of grid rows and tree nodes. The rules are plain functions;
// the widget helpers apply them.
#include "common/valor.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <Qt>

#include <cstdint>

class QAbstractItemView;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QTreeWidget;
class QWidget;

// Money in an edit box: the text read with 2 (or 3) decimals, written with the mask
// "###,###,###,###,##0.00" (".000"), padded with blanks on the left to the width or cut on the
// left when longer. negativo tells a negative value (shown in red).
QString TextoEditValor(const QString& texto, int largura, int decimais, bool* negativo);
void FormateEditValor(QLineEdit* edit, int largura);
void FormateEditValor3Dec(QLineEdit* edit, int largura);
// The value cut to two decimals with the mask; red when negative, black otherwise.
void FormateLabelValor(QLabel* label, Valor valor);
// Trims the text; black, unmodified, all selected.
void AjusteEditTexto(QLineEdit* edit);

// Status shapes: 0 light green, 1 yellow, 2 light red, 3 white. False for any other state.
bool CorSinalizador(int estado, QColor& cor);
// Fills the shape with the state's colour; other states only repaint it.
void DefinaCorSinalizador(QWidget* forma, int estado);

// The widget's style sheet, set only when it differs: a sheet set again repolishes the widget and
// its children even when it is the one it has, so a screen updated on every key sets only a change.
void DefinaEstilo(QWidget* w, const QString& estilo);

// Index of the first item equal to the text in capitals; 0 when none is; -1 for no items.
int IndiceItemCombo(const QStringList& itens, const QString& texto);
void SelecioneItemCombo(QComboBox* combo, const QString& texto);
// The integer of the nine characters of the item from posicao (from 1), trimmed.
int32_t CodigoItemCombo(const QString& item, int posicao);
// The code of the selected item; throws std::out_of_range when no item is selected.
int32_t ReturnCodigoItemCombo(QComboBox* combo, int posicao);

// The next row after atual (wrapping to the first) whose cell begins with the text in capitals,
// the cells compared as they are; -1 when none does.
int ProximaLinhaGrid(const QStringList& celulas, int atual, const QString& texto);
void LocalizeLinhaGrid(QAbstractItemView* grade, int coluna, const QString& texto);
// The key in capitals; keys that FiltreTeclaAlfanumerica drops are ignored; then the next row
// whose second column begins with it.
void LocalizeLinhaGridLetra(QAbstractItemView* grade, QChar tecla);

// The role of a tree node's state image index, in its first column.
inline constexpr int PapelIndiceEstado = Qt::UserRole + 1;
// Index (in tree order) of the first node with that state image index; -1 when none.
int ProcureNaArvorePorEstado(QTreeWidget* arvore, int estado);

// Empties a layout: its widgets out of sight at once and deleted when the event loop comes back
// (one of them may be running this), its items deleted. A box opened meanwhile shows none of them.
void EsvazieLayout(QLayout* layout);
