#pragma once
// The style changes a screen's widgets get while a test drives it. Qt repolishes a widget (and
// the widgets in it) each time a style sheet is set, even the one it already has: a change under
// an unchanged sheet is work the screen's update did for nothing.
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class SondaEstilos : public QObject {
public:
    // Watches every widget inside the screen (not the screen itself).
    explicit SondaEstilos(QWidget* tela) {
        for (QWidget* w : tela->findChildren<QWidget*>()) {
            folhas_[w] = w->styleSheet();
            w->installEventFilter(this);
        }
    }
    // The widgets restyled under the sheet they had, by object and class name, in order.
    QStringList repetidas;
    // Style changes under a new sheet.
    int mudancas = 0;
    // A new count from here.
    void recomece() {
        repetidas.clear();
        mudancas = 0;
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() != QEvent::StyleChange || !w) return false;
        if (folhas_.value(w) == w->styleSheet()) repetidas << w->objectName() + ' ' + w->metaObject()->className();
        else ++mudancas;
        folhas_[w] = w->styleSheet();
        return false;
    }

private:
    QHash<QWidget*, QString> folhas_;
};
