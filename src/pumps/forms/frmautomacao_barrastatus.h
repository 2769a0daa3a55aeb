#pragma once
// The automation status bar's window ("Automação de bombas"): a strip under the open registers
// with the nozzle bands (number, pending count, last value) and the filling points' states, over
// BarraStatusAutomacao, refreshed once a second.
#include "pumps/barra_status_automacao.h"

#include <QFrame>

class QLabel;
class QTableWidget;
class QTimer;

class TfrmAutomacao_BarraStatus final : public QFrame {
public:
    // The bar for the open registers list; nullptr without the pump reading or without nozzles.
    static QWidget* Execute(QWidget* pai);

    explicit TfrmAutomacao_BarraStatus(QWidget* pai = nullptr);
    BarraStatusAutomacao& logica() { return logica_; }
    void desenhe();
    // Off while the automatic printing runs a pass.
    void ligueTimer(bool ligado);

private:
    BarraStatusAutomacao logica_;
    QLabel *lBicos_ = nullptr, *lPontos_ = nullptr;
    QTableWidget *bicos_ = nullptr, *pontos_ = nullptr;
    QTimer* timer_ = nullptr;
    bool pausada_ = false;
};
