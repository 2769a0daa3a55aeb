#pragma once
// The Movimento por ECF generation screen: printer number and serial, the period and the
// destination folder; F4 generates, Esc returns. The rules are MovimentoPorECF's.
#include <QDialog>

class MovimentoPorECF;
class QLineEdit;

class TfrmFiscal_MovimentoPorECF final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFiscal_MovimentoPorECF(MovimentoPorECF& logica, QWidget* pai = nullptr);
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    MovimentoPorECF& logica_;
    QLineEdit *numeroECF_, *numeroSerieECF_, *de_, *ate_, *pasta_;
};

// The screen's entry (commands menu option 913).
void ExibaMovimento();
