#pragma once
// The calculator of Alt+F9 ("Calculadora"): the four operations on the till's four-decimal
// values, typed from the keyboard or clicked. The rules without a screen; TfrmCalculadora shows
// them, through the operator.
#include "common/dialogs/formulario_modal.h"
#include "common/valor.h"

#include <QString>

class QLabel;

class Calculadora {
public:
    // A key as typed: a digit, "," or ".", "+", "-", "*", "/", "=" (Enter), "C" (clear), or
    // Backspace as "\b". Other keys are ignored.
    void tecla(QChar c);
    QString visor() const;
    Valor resultado() const { return atual_; }
    bool erro() const { return erro_; }

private:
    void aplique();

    QString digitado_;
    Valor atual_, acumulado_;
    QChar operacao_;
    bool erro_ = false;
};

class TfrmCalculadora final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmCalculadora";
    explicit TfrmCalculadora(Calculadora& logica);
    Calculadora& logica() { return logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override { return fechada_; }
    void escape() override;

private:
    void pressione(QChar c);

    Calculadora& logica_;
    QLabel* visor_ = nullptr;
    bool fechada_ = false;
};

// Shows the calculator until Esc; the last value it showed.
Valor ExibaCalculadora();
