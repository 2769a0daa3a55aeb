#pragma once
// The aligned edit box of the till's forms: an edit box with one background colour while it has
// the focus and another while it does not.
#include <QColor>
#include <QLineEdit>

class EditAlinhado : public QLineEdit {
    Q_OBJECT
public:
    explicit EditAlinhado(QWidget* pai = nullptr);

    QColor corFocado() const { return corFocado_; }
    QColor corSemFoco() const { return corSemFoco_; }
    void definaCores(const QColor& focado, const QColor& semFoco);

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void pinteFundo();
    QColor corFocado_{Qt::white};
    QColor corSemFoco_{Qt::white};
};
