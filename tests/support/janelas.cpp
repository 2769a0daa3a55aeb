#include "support/janelas.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QLayout>
#include <QStyle>
#include <QTableWidget>
#include <QWidget>

namespace {

QString nome(const QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className()) + " (" + w->objectName() + ')';
}

bool noLayout(const QLayout* layout, const QWidget* w) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) return true;
        if (item->layout() && noLayout(item->layout(), w)) return true;
    }
    return false;
}

// Qt's compound widgets place their own parts (viewports, headers, scroll bars, buttons).
bool parteInterna(const QWidget* w, const QWidget* janela) {
    if (w->objectName().startsWith(QLatin1String("qt_"))) return true;
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

QList<QWidget*> controles(QWidget* janela) {
    QList<QWidget*> lista;
    for (QWidget* w : janela->findChildren<QWidget*>())
        if (!w->isWindow() && !parteInterna(w, janela)) lista << w;
    return lista;
}

}  // namespace

QStringList ControlesForaDeLayout(QWidget* janela) {
    QStringList fora;
    for (QWidget* w : controles(janela)) {
        const QWidget* pai = w->parentWidget();
        if (!pai || !pai->layout() || !noLayout(pai->layout(), w)) fora << nome(w);
    }
    return fora;
}

QStringList ControlesForaDaJanela(QWidget* janela) {
    QStringList fora;
    const QRect area = janela->rect();
    for (QWidget* w : controles(janela)) {
        if (!w->isVisibleTo(janela)) continue;
        const QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
        if (!area.contains(r))
            fora << QStringLiteral("%1 %2,%3 %4x%5").arg(nome(w)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return fora;
}

QStringList RotulosCortados(QWidget* janela) {
    QStringList cortados;
    for (QLabel* l : janela->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(janela) || l->text().isEmpty() || l->wordWrap() || parteInterna(l, janela)) continue;
        const QSize texto = l->fontMetrics().size(0, l->text());
        const QRect conteudo = l->contentsRect();
        if (texto.width() > conteudo.width() || texto.height() > conteudo.height())
            cortados << QStringLiteral("%1 \"%2\" %3x%4 in %5x%6")
                            .arg(nome(l), l->text())
                            .arg(texto.width())
                            .arg(texto.height())
                            .arg(conteudo.width())
                            .arg(conteudo.height());
    }
    return cortados;
}

QStringList CabecalhosCortados(QWidget* janela) {
    QStringList cortados;
    for (QAbstractItemView* v : janela->findChildren<QAbstractItemView*>()) {
        if (!v->isVisibleTo(janela) || !v->model()) continue;
        for (QHeaderView* h : v->findChildren<QHeaderView*>()) {
            if (h->orientation() != Qt::Horizontal || !h->isVisibleTo(janela)) continue;
            for (int c = 0; c < h->count(); ++c) {
                if (h->isSectionHidden(c)) continue;
                const QString titulo = v->model()->headerData(c, Qt::Horizontal).toString();
                if (titulo.isEmpty()) continue;
                // The title's widest line with the section's own margins.
                int linha = 0;
                for (const QString& parte : titulo.split(u'\n')) linha = qMax(linha, h->fontMetrics().horizontalAdvance(parte));
                const int preciso = linha + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
                if (h->sectionSize(c) < preciso)
                    cortados << QStringLiteral("%1: %2 (%3 in %4)").arg(v->objectName(), titulo).arg(preciso).arg(h->sectionSize(c));
            }
        }
    }
    return cortados;
}

QStringList CelulasCortadas(QWidget* janela) {
    QStringList cortados;
    for (QTableWidget* t : janela->findChildren<QTableWidget*>()) {
        if (!t->isVisibleTo(janela)) continue;
        // The item view's own margin on each side of a cell's text.
        const int margem = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c) {
                const QTableWidgetItem* item = t->item(r, c);
                if (t->isColumnHidden(c) || !item || item->text().isEmpty()) continue;
                const QFont fonte = item->data(Qt::FontRole).isValid() ? item->font() : t->font();
                const int preciso = QFontMetrics(fonte).horizontalAdvance(item->text()) + margem;
                if (t->columnWidth(c) < preciso)
                    cortados << QStringLiteral("%1 %2,%3: %4 (%5 in %6)")
                                    .arg(t->objectName())
                                    .arg(r)
                                    .arg(c)
                                    .arg(item->text())
                                    .arg(preciso)
                                    .arg(t->columnWidth(c));
            }
    }
    return cortados;
}

QStringList BotoesCortados(QWidget* janela) {
    QStringList cortados;
    for (QPushButton* b : janela->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(janela) || b->text().isEmpty() || parteInterna(b, janela)) continue;
        if (b->sizeHint().width() > b->width())
            cortados << QStringLiteral("%1 \"%2\" %3 in %4").arg(nome(b), b->text()).arg(b->sizeHint().width()).arg(b->width());
    }
    return cortados;
}

void DimensioneJanela(QWidget* janela, QSize tamanho) {
    janela->resize(tamanho);
    if (!janela->isVisible()) janela->show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}
