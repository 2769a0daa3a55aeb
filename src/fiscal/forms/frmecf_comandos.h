#pragma once
// The commands menu's window: the option grid; Enter or a double click runs the row's option,
// Esc closes.
#include <QDialog>

class ComandosECF;
class QTableWidget;

class TfrmECF_Comandos final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmECF_Comandos(ComandosECF& logica, QWidget* pai = nullptr);
    QTableWidget* grade() const { return grade_; }
    void btnExeClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    ComandosECF& logica_;
    QTableWidget* grade_;
};
