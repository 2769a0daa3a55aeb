#pragma once
// What the customer pick lists share on screen: the title bar, the grid of customers with its
// colours, and the pieces of the search panel (each window lays them out its own way).
#include <QStringList>

class QColor;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QTableWidget;
class QWidget;

// "   Lista de clientes" in Arial 16 bold; the window is dragged by it.
QLabel* CrieTopoListaClientes(QWidget* pai);
// Whole rows, one at a time, read only; the first column stretches, the others fit their contents.
// Its keys go to filtro.
QTableWidget* CrieGradeClientes(QWidget* pai, const QStringList& colunas, QObject* filtro);
// One customer's row, bold on the dark or the light colour; red when blocked, else white with the
// code (column 1) grey.
void PreenchaLinhaCliente(QTableWidget* grade, int linha, const QStringList& textos, bool escura, bool bloqueado);

struct BuscaClientes {
    QWidget* painel = nullptr;
    QLabel* localizar = nullptr;
    QLabel* rotuloNome = nullptr;
    QLineEdit* nome = nullptr;  // its keys go to filtro
    QPushButton* btnLocalizar = nullptr;
    QPushButton* btnRetornar = nullptr;
};
BuscaClientes CrieBuscaClientes(QWidget* pai, QObject* filtro);
