#pragma once
// The shift summary's window: the figures of ResumoTurno on the left, the cash report on the
// right; shown modally through operador() as "TfrmCaixa_Resumo".
#include <QDialog>

#include <cstdint>

class ResumoTurno;

class QLabel;
class QPlainTextEdit;

class TfrmCaixa_Resumo final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmCaixa_Resumo";
    explicit TfrmCaixa_Resumo(ResumoTurno& logica, QWidget* pai = nullptr);
    // Builds the summary of the shift and shows it; nothing shows when the shift is missing.
    static void Execute(int32_t turno, const QString& caixa, const QString& responsavel);
    QLabel* maos() const { return maos_; }
    QPlainTextEdit* texto() const { return texto_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    ResumoTurno& logica_;
    QLabel* maos_ = nullptr;
    QPlainTextEdit* texto_ = nullptr;
};
