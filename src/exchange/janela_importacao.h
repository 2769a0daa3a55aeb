#pragma once
// The window of a run from an export folder (the data update, the initial load, the stock and
// balance update): the folder with its chooser, the start and cancel buttons, the progress panel
// with the step label and both gauges; a thin view over the run's logic, which it owns.
#include "exchange/progresso_importacao.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

class JanelaImportacao : public QDialog {
    Q_OBJECT
public:
    // What differs between the windows.
    struct Textos {
        const char* nomeForma;
        QString titulo;           // Label1
        QString instrucao;        // Label4
        QString iniciar;          // btnOk
        int modoPasta;            // the folder chooser's mode
        bool painel = true;       // the progress panel shows while the run goes on
    };
    void btnOkClick();

protected:
    JanelaImportacao(std::unique_ptr<ProgressoImportacao> logica, const Textos& textos, QWidget* pai);
    ProgressoImportacao& progresso() { return *logica_; }
    // The run's summary, once it ended.
    virtual void mostreResumo(const QStringList& linhas) = 0;
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

    QLineEdit* Path_ = nullptr;

private:
    void sincronize();
    std::unique_ptr<ProgressoImportacao> logica_;
    QPushButton *btnSelectDir_ = nullptr, *btnOk_ = nullptr, *btnCancel_ = nullptr;
    QWidget* Panel_ = nullptr;
    bool painel_ = true;
    QLabel *Titulo_ = nullptr, *Current_ = nullptr;
    QProgressBar *Barra_ = nullptr, *BarraTotal_ = nullptr;
};
