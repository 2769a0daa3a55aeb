#include "common/controles.h"
#include "support/textos_teste.h"
#include "support/impressao.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>

#include <stdexcept>

namespace {

using teste::s;

// Test texts in failure messages.

QColor corTexto(const QWidget& w) { return w.palette().color(QPalette::Text); }

}  // namespace

TEST(Controles, TextoEditValorWritesMoneyInTheWidth) {
    const struct {
        const char* texto;
        int largura, decimais;
        const char* resultado;
        bool negativo;
    } casos[] = {
        {"-1234,5", 12, 2, "   -1.234,50", true},
        {"abc", 12, 2, "        0,00", false},
        {"1234567,891", 5, 2, "67,89", false},  // cut on the left
        {"1.234,5", 9, 2, " 1.234,50", false},
        {"", 4, 2, "0,00", false},
        {"-0", 6, 2, "  0,00", false},
        {"1,2345", 10, 3, "     1,234", false},
        {"-0,5", 6, 3, "-0,500", true},
        {"9876543,2", 13, 3, "9.876.543,200", false},
    };
    for (const auto& c : casos) {
        bool negativo = !c.negativo;
        EXPECT_EQ(TextoEditValor(QString::fromLatin1(c.texto), c.largura, c.decimais, &negativo),
                  QString::fromLatin1(c.resultado)) << s(c.texto);
        EXPECT_EQ(negativo, c.negativo) << s(c.texto);
    }
}

TEST(Controles, FormateEditValorColoursAndMarksTheBox) {
    QLineEdit edit;
    edit.setText(QStringLiteral("-1234,5"));
    edit.setModified(true);
    FormateEditValor(&edit, 12);
    EXPECT_EQ(edit.text(), QStringLiteral("   -1.234,50"));
    EXPECT_EQ(corTexto(edit), QColor(Qt::red));
    EXPECT_FALSE(edit.isModified());

    edit.setText(QStringLiteral("abc"));
    FormateEditValor(&edit, 12);
    EXPECT_EQ(edit.text(), QStringLiteral("        0,00"));
    EXPECT_EQ(corTexto(edit), QColor(Qt::black));

    edit.setText(QStringLiteral("2,5"));
    FormateEditValor3Dec(&edit, 0);
    EXPECT_EQ(edit.text(), QString());
    FormateEditValor(nullptr, 5);
}

TEST(Controles, FormateLabelValorAndAjusteEditTexto) {
    QLabel label;
    FormateLabelValor(&label, Valor::deBruto(-50000));
    EXPECT_EQ(label.text(), QStringLiteral("-5,00"));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::red));
    FormateLabelValor(&label, Valor::deBruto(12345678));
    EXPECT_EQ(label.text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::black));

    QLineEdit edit;
    edit.setText(QStringLiteral("  abc \t"));
    edit.setModified(true);
    AjusteEditTexto(&edit);
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("abc"));
    EXPECT_FALSE(edit.isModified());
}

TEST(Controles, SinalizadorTakesTheStateColour) {
    const struct { int estado; bool ok; QColor cor; } casos[] = {
        {0, true, QColor(128, 255, 128)}, {1, true, QColor(255, 255, 0)},
        {2, true, QColor(255, 128, 128)}, {3, true, QColor(255, 255, 255)},
        {4, false, {}}, {-1, false, {}},
    };
    for (const auto& c : casos) {
        QColor cor;
        EXPECT_EQ(CorSinalizador(c.estado, cor), c.ok) << c.estado;
        if (c.ok) {
            EXPECT_EQ(cor, c.cor) << c.estado;
        }
    }
    QWidget forma;
    DefinaCorSinalizador(&forma, 1);
    EXPECT_EQ(forma.palette().color(QPalette::Window), QColor(255, 255, 0));
    DefinaCorSinalizador(&forma, 7);  // only repaints
    EXPECT_EQ(forma.palette().color(QPalette::Window), QColor(255, 255, 0));
}

TEST(Controles, ComboItemsByTextAndByCode) {
    const QStringList itens = {"RIO", "SAO PAULO", "SANTOS"};
    const struct { const char16_t* texto; int indice; } casos[] = {
        {u"sao paulo", 1}, {u"SANTOS", 2}, {u"xyz", 0}, {u"São Paulo", 0}, {u"", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IndiceItemCombo(itens, QString::fromUtf16(c.texto)), c.indice) << s(c.texto);
    EXPECT_EQ(IndiceItemCombo({}, QStringLiteral("x")), -1);

    QComboBox combo;
    SelecioneItemCombo(&combo, QStringLiteral("x"));  // nothing to select
    EXPECT_EQ(combo.currentIndex(), -1);
    combo.addItems(itens);
    SelecioneItemCombo(&combo, QStringLiteral("sao paulo"));
    EXPECT_EQ(combo.currentIndex(), 1);

    const QString nome200 = QString(200, u'N');
    const struct { QString item; int posicao; int32_t codigo; } codigos[] = {
        {"GASOLINA   000000123", 12, 123},
        {nome200 + "       45", 201, 45},
        {nome200 + " 12345678901", 201, 12345678},  // nine characters only
        {"ABC", 5, 0},
        {"  7", 0, 7},
    };
    for (const auto& c : codigos)
        EXPECT_EQ(CodigoItemCombo(c.item, c.posicao), c.codigo) << c.item.toStdString();

    combo.clear();
    combo.addItem(QStringLiteral("DINHEIRO      17"));
    combo.setCurrentIndex(0);
    EXPECT_EQ(ReturnCodigoItemCombo(&combo, 9), 17);
    combo.setCurrentIndex(-1);
    EXPECT_THROW(ReturnCodigoItemCombo(&combo, 9), std::out_of_range);
}

TEST(Controles, ProximaLinhaGridSearchesOnAndWraps) {
    const QStringList celulas = {"Abel", "Bruno", "bia"};
    const struct { int atual; const char* texto; int linha; } casos[] = {
        {0, "b", 1}, {1, "b", 1}, {2, "a", 0}, {-1, "B", 1}, {0, "z", -1}, {0, "", -1},
        {1, "a", 0}, {0, "ab", -1},  // the cells are not put in capitals
    };
    for (const auto& c : casos)
        EXPECT_EQ(ProximaLinhaGrid(celulas, c.atual, QString::fromLatin1(c.texto)), c.linha)
            << c.atual << s(c.texto);
    EXPECT_EQ(ProximaLinhaGrid({}, 0, QStringLiteral("a")), -1);
}

TEST(Controles, LocalizeLinhaGridLetraMovesTheSelection) {
    QTableWidget grade(3, 2);
    const char* nomes[] = {"Abel", "Bruno", "bia"};
    for (int r = 0; r < 3; ++r) {
        grade.setItem(r, 0, new QTableWidgetItem(QString::number(r)));
        grade.setItem(r, 1, new QTableWidgetItem(QString::fromLatin1(nomes[r])));
    }
    grade.setCurrentCell(0, 0);
    LocalizeLinhaGridLetra(&grade, u'b');
    EXPECT_EQ(grade.currentRow(), 1);
    LocalizeLinhaGridLetra(&grade, u'b');
    EXPECT_EQ(grade.currentRow(), 1);
    for (char16_t ignorada : {u'-', u'ç'}) {
        grade.setCurrentCell(2, 0);
        LocalizeLinhaGridLetra(&grade, ignorada);
        EXPECT_EQ(grade.currentRow(), 2);
    }
    LocalizeLinhaGrid(&grade, 0, QStringLiteral("0"));
    EXPECT_EQ(grade.currentRow(), 0);
}

TEST(Controles, ProcureNaArvorePorEstadoWalksTheTreeInOrder) {
    QTreeWidget arvore;
    EXPECT_EQ(ProcureNaArvorePorEstado(&arvore, 2), -1);
    auto* a = new QTreeWidgetItem(&arvore, QStringList{"A"});
    a->setData(0, PapelIndiceEstado, 0);
    auto* a1 = new QTreeWidgetItem(a, QStringList{"A1"});
    a1->setData(0, PapelIndiceEstado, 2);
    auto* b = new QTreeWidgetItem(&arvore, QStringList{"B"});
    b->setData(0, PapelIndiceEstado, 2);
    new QTreeWidgetItem(&arvore, QStringList{"C"});  // no state image
    EXPECT_EQ(ProcureNaArvorePorEstado(&arvore, 2), 1);
    EXPECT_EQ(ProcureNaArvorePorEstado(&arvore, 0), 0);
    EXPECT_EQ(ProcureNaArvorePorEstado(&arvore, 5), -1);
    EXPECT_EQ(ProcureNaArvorePorEstado(nullptr, 0), -1);
}

// An emptied layout's widgets are out of sight at once, before the event loop deletes them: a box
// opened right after shows none of them.
TEST(Controles, EsvazieLayoutHidesItsWidgetsAtOnce) {
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    QList<QPointer<QPushButton>> botoes;
    for (const char* t : {"F2 - A", "F3 - B", "F4 - C"}) {
        botoes << new QPushButton(QString::fromLatin1(t), &janela);
        layout->addWidget(botoes.last());
    }
    layout->addStretch(1);
    janela.show();
    EsvazieLayout(layout);
    EXPECT_EQ(layout->count(), 0);
    for (const QPointer<QPushButton>& b : botoes) {
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->isVisible()) << b->text().toStdString();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QPushButton>& b : botoes) EXPECT_FALSE(b);
}
