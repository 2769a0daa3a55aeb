#pragma once
// The simulated microterminals as a person sees them: each terminal's two-line display and keypad,
// a switch that drops it and brings it back. The keyboard types on the terminal last clicked
// (digits, letters, Enter, Esc, Backspace, Delete).
#include "food/microterminais/microterminais_simulados.h"

#include <QLabel>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <memory>

class PainelMicroterminais : public QWidget {
public:
    explicit PainelMicroterminais(std::shared_ptr<MicroterminaisSimulados> barramento, QWidget* pai = nullptr);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QWidget* crieTerminal(int terminal);
    void atualize();
    void selecione(int terminal);

    std::shared_ptr<MicroterminaisSimulados> barramento_;
    QList<QLabel*> visores_;
    QList<QWidget*> quadros_;
    QTimer timer_;
    int selecionado_ = 0;
};
