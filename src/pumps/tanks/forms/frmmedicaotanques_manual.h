#pragma once
// The dipstick readings' window; a thin view over MedicaoTanquesManual. It has no close button:
// the only way out is registering (F4).
#include "pumps/tanks/medicao_manual.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

class TfrmMedicaoTanques_ManualForm final : public QDialog {
public:
    explicit TfrmMedicaoTanques_ManualForm(QWidget* pai = nullptr);
    MedicaoTanquesManual& logica() { return logica_; }
    void mostreLista();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override {}

private:
    void abraMedida(const QString& inicio);
    void confirmeMedida();
    void btnGoClick();

    MedicaoTanquesManual logica_;
    QLabel *turno_ = nullptr, *responsavel_ = nullptr, *instrucao_ = nullptr;
    QTableWidget* lista_ = nullptr;
    QWidget *pnMedida_ = nullptr, *pnPAF_Info_ = nullptr;
    QLineEdit* valor_ = nullptr;
};
