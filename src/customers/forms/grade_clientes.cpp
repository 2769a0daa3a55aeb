#include "customers/forms/grade_clientes.h"

#include "common/texto.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
const QColor CorLinhaEscura(0x11, 0x1A, 0x21);  // $00211A11
const QColor CorLinhaClara(0x22, 0x3A, 0x4C);   // $004C3A22
}  // namespace

QLabel* CrieTopoListaClientes(QWidget* pai) {
    auto* topo = new QLabel(QStringLiteral("   Lista de clientes"), pai);
    topo->setObjectName(QStringLiteral("pnTOP"));
    topo->setFont(FonteArial(16, true));
    return topo;
}

QTableWidget* CrieGradeClientes(QWidget* pai, const QStringList& colunas, QObject* filtro) {
    auto* grade = new QTableWidget(0, int(colunas.size()), pai);
    grade->setObjectName(QStringLiteral("bLista"));
    grade->setHorizontalHeaderLabels(colunas);
    grade->verticalHeader()->hide();
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < colunas.size(); ++c) grade->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    grade->installEventFilter(filtro);
    return grade;
}

void PreenchaLinhaCliente(QTableWidget* grade, int linha, const QStringList& textos, bool escura, bool bloqueado) {
    const QColor texto = bloqueado ? QColor(Qt::red) : QColor(Qt::white);
    for (int c = 0; c < textos.size(); ++c) {
        auto* item = new QTableWidgetItem(textos.at(c));
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        item->setBackground(escura ? CorLinhaEscura : CorLinhaClara);
        item->setForeground(c == 1 && !bloqueado ? QColor(Qt::lightGray) : texto);
        grade->setItem(linha, c, item);
    }
}

BuscaClientes CrieBuscaClientes(QWidget* pai, QObject* filtro) {
    BuscaClientes b;
    b.painel = new QWidget(pai);
    b.painel->setObjectName(QStringLiteral("pnBusca"));
    b.localizar = new QLabel(QStringLiteral("   Localizar"), b.painel);
    b.rotuloNome = new QLabel(QStringLiteral("Nome do(a) cliente :"), b.painel);
    b.nome = new QLineEdit(b.painel);
    b.nome->setObjectName(QStringLiteral("pnBusca_Nome"));
    b.nome->setMaxLength(40);
    b.nome->installEventFilter(filtro);
    b.btnLocalizar = new QPushButton(QStringLiteral("F4 - Localizar"), b.painel);
    b.btnRetornar = new QPushButton(QStringLiteral("ESC - Retornar"), b.painel);
    return b;
}
