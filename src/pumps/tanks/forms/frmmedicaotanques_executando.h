#pragma once
// The small window of an automatic measurement run; a thin view over MedicaoTanquesExecutando.
// The run starts half a second after it shows; Escape before that closes it without measuring.
#include "pumps/tanks/medicao_automatica.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

class TfrmMedicaoTanques_ExecutandoForm final : public QDialog {
public:
    explicit TfrmMedicaoTanques_ExecutandoForm(QWidget* pai = nullptr);
    MedicaoTanquesExecutando& logica() { return logica_; }
    // The run itself, then the window closes with OK (what the StartUP timer does).
    void StartUPTimer();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void atualize();

    MedicaoTanquesExecutando logica_;
    QLabel *status_ = nullptr, *lastResp_ = nullptr, *tempo_ = nullptr;
    QProgressBar* barra_ = nullptr;
    QTimer *timer_ = nullptr, *timerMedicao_ = nullptr;
    int segundos_ = 0;
    bool iniciou_ = false;
};
