#pragma once
// The dialog "Leitura de cheques": the reader types the cheque's line into the edit box (or the
// operator does); the rules are LeituraCheque's.
#include "cheques/leitora_cheques.h"

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTimer;

class TfrmLeitoraCheques_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmLeitoraCheques_Main";

    explicit TfrmLeitoraCheques_Main(bool obrigatoria, QWidget* parent = nullptr);

    LeituraCheque& logica() { return logica_; }
    bool digitacaoManual() const { return manual_; }
    QLineEdit* campo() const { return edit_; }
    QLabel* rotuloErro() const { return erro_; }

    // The line ended in the box (Enter or "Ç"); for the reader and the tests alike.
    void termineLinha();
    void CodExit();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void mostreEstado();

    LeituraCheque logica_;
    bool manual_ = false;
    QLabel* titulo_ = nullptr;
    QLabel* aviso_ = nullptr;
    QLabel* erro_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QTimer* piscar_ = nullptr;
    QTimer* esconderErro_ = nullptr;
    QTimer* dispositivo_ = nullptr;
};
