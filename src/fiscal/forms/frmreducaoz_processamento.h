#pragma once
// The window of the automatic processing of missing Z days: a thin view over
// ProcessamentoAutomaticoZ, opened modally by F10 of the Z register.
#include "fiscal/zreduction/processamento_automatico.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;

class TfrmReducaoZ_ProcessamentoAutomaticasSINTEGRA final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmReducaoZ_ProcessamentoAutomaticasSINTEGRA";
    explicit TfrmReducaoZ_ProcessamentoAutomaticasSINTEGRA(QWidget* pai = nullptr);
    static void Execute();
    ProcessamentoAutomaticoZ& logica() { return logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void atualize();
    void processe();

    ProcessamentoAutomaticoZ logica_;
    QStackedWidget* Pages_ = nullptr;
    QLineEdit* ECF_ = nullptr;
    QLabel* lDataINI_ = nullptr;
    QLineEdit* DataFIM_ = nullptr;
    QLabel* lDataAtual_ = nullptr;
    QProgressBar* Barra_ = nullptr;
    QPlainTextEdit* Info_ = nullptr;
};
