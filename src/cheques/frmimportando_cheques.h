#pragma once
// "Importando Cheques": the operator names the folder (or drive) of the back office's export and
// the returned-cheque base is rebuilt from it (cheques_devolvidos.h); the old base stays until
// the new one is whole.
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TfrmImportando_Cheques final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmImportando_Cheques";

    explicit TfrmImportando_Cheques(QWidget* parent = nullptr);

    QLineEdit* pasta() const { return pasta_; }
    // "Iniciar Importação": false, with the message shown, when nothing was imported.
    bool IniciarImportacao();

    // The form, modal, from the main menu.
    static void ExibaImportacao();

private:
    QLineEdit* pasta_ = nullptr;
    QPushButton* iniciar_ = nullptr;
    QProgressBar* barra_ = nullptr;
    QLabel* aviso_ = nullptr;
};
