#pragma once
// The closing-totalizer reading's screen: the nozzles' grid with the totals; F4 confirms the
// reading through LeituraEncerrantes (closing with OK when the Z may go on), Esc cancels.
#include <QDialog>

class LeituraEncerrantes;
class QLabel;
class QPushButton;
class QTableWidget;

class TfrmReducaoZ_LeituraEncerrantes final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReducaoZ_LeituraEncerrantes(LeituraEncerrantes& leitura, QWidget* pai = nullptr);
    LeituraEncerrantes& logica() { return leitura_; }
    void btnOkClick();
    void btnCancelClick();
    void mostre();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    LeituraEncerrantes& leitura_;
    QTableWidget* grade_;
    QLabel *totalVendas_, *totalAfericao_, *remanescente_;
    QPushButton *ok_, *cancelar_;
};
